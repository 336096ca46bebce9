// The failed-load processor's answers and its editor's drawing.
#include "framework/core/FailedAudioProcessor.h"
#include "framework/core/FailedAudioProcessorEditor.h"

#include <gtest/gtest.h>

namespace
{
/** A wrapped processor that answers layouts its own way and tells when it dies. */
class WrappedProcessor : public juce::AudioProcessor
{
public:
    // Keeps a reference to the caller's flag and writes to it on destruction, so the flag must
    // outlive the processor.
    explicit WrappedProcessor (bool& deletedFlag) : deleted (deletedFlag) {}
    ~WrappedProcessor() override { deleted = true; }

    // The answers below are chosen to differ from what the failed processor should say, for
    // example 4 programs against 1 and a tail of 1 second against 0. An answer passed through from
    // here would be noticed.
    const juce::String getName() const override { return "wrapped"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 1.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 4; }
    int getCurrentProgram() override { return 2; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "program"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& block) override { block.append ("x", 1); }
    void setStateInformation (const void*, int) override {}

protected:
    bool isBusesLayoutSupported (const BusesLayout& layout) const override
    {
        // Accepts only 5.1 input, the opposite of the mono or stereo rule that applies without a
        // wrapped processor, so the result tells which of the two rules decided.
        return layout.getMainInputChannelSet() == juce::AudioChannelSet::create5point1();
    }

private:
    bool& deleted;
};

// Draws the component into an image, with no window needed. The image starts out fully
// transparent, so a pixel with alpha 0 was never painted. Each side is at least 1, because an
// image can't be empty.
juce::Image paintEditor (juce::Component& editor)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, editor.getWidth()), juce::jmax (1, editor.getHeight()), true);
    juce::Graphics g (image);
    editor.paintEntireComponent (g, false);
    return image;
}
} // namespace

TEST (FailedAudioProcessor, AnswersTheHostAndOwnsTheWrappedProcessor)
{
    bool deleted = false;
    auto failed = std::make_unique<zt::FailedAudioProcessor> (std::make_unique<WrappedProcessor> (deleted));

    EXPECT_EQ (failed->getName(), juce::String());
    EXPECT_EQ (failed->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (failed->acceptsMidi());
    EXPECT_FALSE (failed->producesMidi());
    EXPECT_TRUE (failed->hasEditor());
    EXPECT_EQ (failed->getNumPrograms(), 1);
    EXPECT_EQ (failed->getCurrentProgram(), 0);
    EXPECT_EQ (failed->getProgramName (0), juce::String());

    juce::MemoryBlock state;
    failed->getStateInformation (state);
    EXPECT_EQ (state.getSize(), 0u);

    const auto surround = juce::AudioChannelSet::create5point1();
    const auto stereo = juce::AudioChannelSet::stereo();
    // Layouts are the one question passed on to the wrapped processor: surround is accepted and
    // stereo refused, the reverse of what the failed processor decides alone.
    EXPECT_TRUE (failed->checkBusesLayoutSupported ({ { surround }, { surround } }));
    EXPECT_FALSE (failed->checkBusesLayoutSupported ({ { stereo }, { stereo } }));

    // Destroying the failed processor must take the wrapped one with it, which sets the flag.
    failed.reset();
    EXPECT_TRUE (deleted);
}

TEST (FailedAudioProcessor, WithoutAWrappedProcessorOnlyMatchingMonoOrStereoIsSupported)
{
    zt::FailedAudioProcessor failed (nullptr);
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    EXPECT_TRUE (failed.checkBusesLayoutSupported ({ { mono }, { mono } }));
    EXPECT_TRUE (failed.checkBusesLayoutSupported ({ { stereo }, { stereo } }));
    // Each side would be fine on its own; the layout is refused because input and output differ.
    EXPECT_FALSE (failed.checkBusesLayoutSupported ({ { mono }, { stereo } }));
    EXPECT_FALSE (failed.checkBusesLayoutSupported ({ { juce::AudioChannelSet::create5point1() }, { juce::AudioChannelSet::create5point1() } }));
}

TEST (FailedAudioProcessor, OutputsSilenceAndLeavesMidiAlone)
{
    zt::FailedAudioProcessor failed (nullptr);
    juce::AudioBuffer<float> buffer (2, 128);

    // Starts from a signal that is not silent, as a zeroed buffer would pass even if processBlock
    // did nothing.
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, 128);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.5f), 5);
    failed.processBlock (buffer, midi);

    // This form of getMagnitude takes the peak over all channels, so one call covers both.
    EXPECT_EQ (buffer.getMagnitude (0, 128), 0.0f);
    EXPECT_EQ (midi.getNumEvents(), 1);
}

TEST (FailedAudioProcessorEditor, PaintsTheMessageScaledToTheWidthAndNothingWhenTiny)
{
    zt::FailedAudioProcessor failed (nullptr);
    // createEditor hands over ownership. The editor is declared after the processor and is
    // therefore destroyed first, as JUCE requires.
    std::unique_ptr<juce::AudioProcessorEditor> editor (failed.createEditor());
    auto* failedEditor = dynamic_cast<zt::FailedAudioProcessorEditor*> (editor.get());
    ASSERT_NE (failedEditor, nullptr);

    // The message box is for a display; the test only looks at the drawing.
    failedEditor->cancelPendingUpdate();

    EXPECT_EQ (editor->getWidth(), 300);
    EXPECT_EQ (editor->getHeight(), 200);
    EXPECT_EQ (editor->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    const auto painted = paintEditor (*editor);
    // Setting the low four bits of each colour channel on both sides makes the comparison coarse:
    // 0x20 to 0x2f all become 0x2f and match, while 0x1f stays 0x1f and fails. Small differences
    // in shade are tolerated this way.
    EXPECT_EQ (painted.getPixelAt (150, 1).getARGB() | 0x000f0f0fu, juce::Colour (0xff202020).getARGB() | 0x000f0f0fu);
    // The bottom row has to be clearly lighter than the dark top row checked above.
    EXPECT_GT (painted.getPixelAt (150, 199).getRed(), 0x70);

    // One size is too narrow and the other too low, so each limit is tested by itself. Nothing at
    // all may be drawn, not even the background.
    for (const auto& [w, h] : { std::pair { 9, 100 }, std::pair { 100, 4 } })
    {
        editor->setSize (w, h);
        const auto tiny = paintEditor (*editor);

        for (int y = 0; y < tiny.getHeight(); ++y)
            for (int x = 0; x < tiny.getWidth(); ++x)
                ASSERT_EQ (tiny.getPixelAt (x, y).getAlpha(), 0) << w << " x " << h;
    }
}

TEST (FailedAudioProcessorEditor, TextsSpanNinetyPercentOfTheWidth)
{
    for (const int width : { 300, 640 })
    {
        for (const auto& [text, style] : { std::pair { juce::String (zt::FailedAudioProcessorEditor::titleText), (int) juce::Font::bold },
                                           std::pair { juce::String (zt::FailedAudioProcessorEditor::linkText), (int) juce::Font::underlined } })
        {
            const auto font = zt::FailedAudioProcessorEditor::fitTextToWidth (text, style, width);

            // Without fonts every text measures 0 and there is nothing to scale, so the test is
            // skipped rather than failed.
            if (juce::Font (100.0f, style).getStringWidthFloat (text) <= 0.0f)
                GTEST_SKIP() << "no fonts on this machine";

            // For a width of 300 the text must measure 270, give or take 6; for 640 it is 576,
            // give or take 12.8. The margin grows with the width.
            EXPECT_NEAR (font.getStringWidthFloat (text), 0.9f * (float) width, 0.02f * (float) width) << text;
        }
    }

    // Text without width (no fonts, or no text) keeps the unscaled font instead of dividing by zero.
    const auto font = zt::FailedAudioProcessorEditor::fitTextToWidth ({}, juce::Font::bold, 300);
    // 100 is the height at which the text is measured before scaling, the same as in the font
    // check above.
    EXPECT_FLOAT_EQ (font.getHeight(), 100.0f);
}
