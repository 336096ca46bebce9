// qs_make_manual_pictures: draws the pictures of the user manual from the real
// editor, started on the staged installation with a user folder of its own:
// the toolbar and both panels, each with its controls named beside it. Each
// picture is written as a one-page PDF that groff's PDF device embeds, and a
// groff file names them with their sizes.
//
//   qs_make_manual_pictures --share <stage>/share --fonts <Open Sans folder> --out <folder>
#include "engine/product/Core.h"
#include "framework/core/ParameterAddress.h"
#include "framework/core/PluginFactories.h"
#include "framework/core/PluginSetup.h"
#include "framework/resources/PlatformFolders.h"
#include "product_ui/Editor.h"
#include "product_ui/ProductUi.h"
#include "tools/ToolOutput.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_cryptography/juce_cryptography.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>
#include <vector>

namespace
{
    using qs::tools::writeIfChanged;

    // The product's factories that the framework calls back.
    [[gnu::used]] constexpr PluginFactories productFactories { &createPluginFilter, &createPluginResources, &createPluginSetup };

    // Everything is drawn at twice the editor's size, for print.
    constexpr float pictureScale = 2.0f;
    constexpr int labelBand = 60;   // editor pixels above and below a picture for the names
    const juce::Colour inkColour (0xff2a2a2c), leaderColour (0xff6b6963), paperColour (juce::Colours::white);

    // control is measured from the editor's corner, and drawPicture takes the picture's own
    // position off it. labelX is only scaled, so it counts from the picture's left edge; the
    // pictures here start at x 0, where the two agree.
    struct Callout
    {
        const char* name;
        juce::Point<int> control;   // in editor pixels
        bool above;
        int labelX;                 // where the name's centre goes, in editor pixels
    };

    struct Picture
    {
        const char* id;
        juce::Rectangle<int> area;  // of the editor, in editor pixels
        std::vector<Callout> callouts;
    };

    // Gives the word after the option, or an empty string when the option is absent or comes last.
    // The word is not examined, so another option standing there is returned as the value.
    juce::String argumentAfter (const juce::StringArray& args, const juce::String& option)
    {
        const auto index = args.indexOf (option);
        return index >= 0 && index + 1 < args.size() ? args[index + 1] : juce::String();
    }

    // Falls back to JUCE's default font at the same height when the file cannot be read or yields
    // no typeface, so a font problem changes the lettering but does not stop the run.
    juce::Font loadFont (const juce::File& file, float height)
    {
        juce::MemoryBlock data;

        if (! file.loadFileAsData (data))
            return juce::Font (height);

        if (auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()))
            return juce::Font (typeface).withHeight (height);

        return juce::Font (height);
    }

    /** The part of the editor with a band of names above and below it, each joined to its control by a line. */
    juce::Image drawPicture (const juce::Image& editorShot, const Picture& picture, const juce::Font& font)
    {
        const auto s = pictureScale;
        const auto band = (int) (labelBand * s);
        const auto area = (picture.area.toFloat() * s).toNearestInt();
        // At scale 2 each band is 120 pixels high, so the 930 by 40 toolbar gives an image of 1860
        // by 320, and a 930 by 541 panel one of 1860 by 1322.
        juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight() + 2 * band, true);
        juce::Graphics g (image);
        g.fillAll (paperColour);
        g.drawImageAt (editorShot.getClippedImage (area), 0, band);
        g.setFont (font);

        for (const auto& callout : picture.callouts)
        {
            // Moves the point into the picture, scales it, then steps past the upper band. Dry at
            // (208, 122) on a panel that starts at y 40 becomes (208, 82), then (416, 164), then
            // (416, 284).
            const auto control = ((callout.control - picture.area.getPosition()).toFloat() * s) + juce::Point<float> (0.0f, (float) band);
            const auto width = (float) font.getStringWidth (callout.name) + 8.0f;
            const auto textY = callout.above ? 10.0f * s : (float) image.getHeight() - 10.0f * s - font.getHeight();
            const auto text = juce::Rectangle<float> (width, font.getHeight()).withCentre ({ (float) callout.labelX * s, textY + font.getHeight() / 2.0f });
            const auto from = juce::Point<float> (text.getCentreX(), callout.above ? text.getBottom() + 2.0f * s : text.getY() - 2.0f * s);

            g.setColour (leaderColour);
            g.drawLine ({ from, control }, 1.2f * s);
            g.fillEllipse (juce::Rectangle<float> (4.0f * s, 4.0f * s).withCentre (control));
            g.setColour (inkColour);
            g.drawText (callout.name, text, juce::Justification::centred, false);
        }

        return image;
    }

    /** One page holding the image at its pixel size, in points: the embedding sets the printed size. */
    juce::MemoryBlock makePdf (const juce::Image& image)
    {
        juce::MemoryOutputStream pixels;
        {
            // windowBitsRaw is -15, so the sum is 0, which JUCE takes as the default window with a
            // zlib header. FlateDecode needs that header. The stream writes its last bytes when it
            // is destroyed, so the inner block must close before pixels is measured.
            juce::GZIPCompressorOutputStream zlib (pixels, 9, juce::GZIPCompressorOutputStream::windowBitsRaw + 15);
            const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < image.getHeight(); ++y)
            {
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    // Rows run from the top and each pixel gives three bytes, red, green and blue,
                    // without padding, as DeviceRGB at 8 bits expects.
                    const auto c = data.getPixelColour (x, y);
                    const juce::uint8 rgb[] { c.getRed(), c.getGreen(), c.getBlue() };
                    zlib.write (rgb, 3);
                }
            }
        }

        const auto w = image.getWidth(), h = image.getHeight();
        // PDF draws an image into a unit square; this matrix stretches it to w by h, the size of
        // the page's MediaBox, so it fills the page.
        const auto content = "q " + juce::String (w) + " 0 0 " + juce::String (h) + " 0 0 cm /Im0 Do Q";
        // Object numbers come from the order in this vector: index 0 is object 1. References such
        // as 4 0 R for the image and 5 0 R for the content are written by hand, so an object put
        // in between means renumbering them.
        std::vector<juce::MemoryBlock> objects;
        const auto text = [] (const juce::String& s) { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); };

        objects.push_back (text ("<< /Type /Catalog /Pages 2 0 R >>"));
        objects.push_back (text ("<< /Type /Pages /Kids [3 0 R] /Count 1 >>"));
        objects.push_back (text ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + juce::String (w) + " " + juce::String (h)
                                 + "] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>"));
        auto imageObject = text ("<< /Type /XObject /Subtype /Image /Width " + juce::String (w) + " /Height " + juce::String (h)
                                 + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length "
                                 + juce::String ((int) pixels.getDataSize()) + " >>\nstream\n");
        imageObject.append (pixels.getData(), pixels.getDataSize());
        // The 10 counts the line break and the nine letters, without the terminating zero. These
        // bytes are not part of the stream's Length.
        imageObject.append ("\nendstream", 10);
        objects.push_back (imageObject);
        objects.push_back (text ("<< /Length " + juce::String (content.length()) + " >>\nstream\n" + content + "\nendstream"));

        juce::MemoryOutputStream pdf;
        pdf << "%PDF-1.4\n";
        std::vector<juce::int64> offsets;

        for (size_t i = 0; i < objects.size(); ++i)
        {
            // Taken before the object's number is written, because the xref table must point at
            // the first byte of that number.
            offsets.push_back (pdf.getPosition());
            pdf << juce::String ((int) i + 1) << " 0 obj\n";
            pdf.write (objects[i].getData(), objects[i].getSize());
            pdf << "\nendobj\n";
        }

        const auto xref = pdf.getPosition();
        // The count includes the free entry 0, so five objects give 6. An entry must be exactly 20
        // bytes, which is why a space stands before the line break and offsets are padded to ten
        // digits.
        pdf << "xref\n0 " << juce::String ((int) objects.size() + 1) << "\n0000000000 65535 f \n";

        for (const auto offset : offsets)
            pdf << juce::String (offset).paddedLeft ('0', 10) << " 00000 n \n";

        pdf << "trailer\n<< /Size " << juce::String ((int) objects.size() + 1) << " /Root 1 0 R >>\nstartxref\n"
            << juce::String (xref) << "\n%%EOF\n";
        return pdf.getMemoryBlock();
    }

    // Runs the message loop for 400 ms so that timers and posted messages can act before a
    // snapshot. The time is fixed; nothing checks whether work is still pending.
    void settle()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    }
} // namespace

// Returns 2 for bad arguments, 1 when the editor does not start or a PDF or the groff file cannot
// be written, and 0 otherwise.
int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const juce::File share (argumentAfter (args, "--share")), fonts (argumentAfter (args, "--fonts")), out (argumentAfter (args, "--out"));

    if (! share.isDirectory() || ! fonts.isDirectory() || out == juce::File())
    {
        std::cerr << "usage: qs_make_manual_pictures --share <stage>/share --fonts <Open Sans folder> --out <folder>\n";
        return 2;
    }

    // Drawn off screen only: a display would lend the pictures its scale,
    // and its connection ends badly when no window was ever shown. JUCE
    // tries ":0" when none is named, so a display that is never there is named.
    setenv ("DISPLAY", ":65000", 1);
    // JUCE takes a program with a creator function set as a standalone application. This one
    // returns null, since main runs everything itself and uses no application object.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    installProductUi();
    juce::ScopedJuceInitialiser_GUI juce;
    int result = 0;
    {
        const juce::TemporaryFile userFolder;
        userFolder.getFile().createDirectory();
        const zt::PlatformFolders::ScopedOverride folders (userFolder.getFile(), share);

        // The AudioProcessor constructor picks up this type, so it must be set before
        // createPluginFilter. It is put back afterwards, or a later processor would take it too.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        auto* core = dynamic_cast<Core*> (processor.get());
        // content owns the editor, while core and editor only point into processor and content. A
        // failed cast at either step ends as a null editor, so the one test below covers both.
        auto content = core != nullptr ? core->createEditorContent() : nullptr;
        auto* editor = dynamic_cast<Editor*> (content.get());

        if (editor == nullptr)
        {
            std::cerr << "qs_make_manual_pictures: the product's editor did not start on " << share.getFullPathName() << "\n";
            return 1;
        }

        editor->handleUpdateNowIfNeeded();
        settle();
        const auto white = editor->createComponentSnapshot (editor->getLocalBounds(), true, pictureScale);
        // The same editor shows both models, so the white shot must be taken before this switch.
        // The normalised value 1 is the top of the range, the "180" model.
        core->setParameterNormalised (zt::ParameterAddress (0, "model"), 1.0f, true, nullptr);
        editor->handleUpdateNowIfNeeded();
        settle();
        const auto black = editor->createComponentSnapshot (editor->getLocalBounds(), true, pictureScale);

        const Picture toolbar { "toolbar", { 0, 0, 930, 40 }, {
            { "Power", { 20, 20 }, true, 30 },
            { "Previous, next preset", { 70, 20 }, false, 90 },
            { "Preset name: the preset menu", { 235, 20 }, true, 215 },
            { "SAVE", { 380, 12 }, true, 380 },
            { "SAVE AS", { 400, 29 }, false, 330 },
            { "A", { 457, 20 }, true, 470 },
            { "Copy A to B", { 489, 20 }, false, 470 },
            { "B", { 519, 20 }, true, 525 },
            { "Undo", { 554, 20 }, false, 580 },
            { "Redo", { 587, 20 }, true, 600 },
            { "Burger menu", { 910, 20 }, true, 870 } } };

        // The area starts at y 40, just below the toolbar. Each knob's x is 54 more than its x in
        // PanelArt.cpp, for example 208 against 154 for Dry, so a knob moved there needs its point
        // moved here.
        const Picture whitePanel { "panel-361", { 0, 40, 930, 541 }, {
            { "Model switch", { 103, 111 }, true, 103 },
            { "Dry", { 208, 122 }, true, 220 },
            { "Wet", { 317, 122 }, true, 320 },
            { "Compression", { 426, 122 }, true, 430 },
            { "Level", { 532, 122 }, true, 540 },
            { "Vocal Mod (cassette)", { 710, 109 }, true, 720 },
            { "The model shown", { 862, 218 }, true, 850 },
            { "The four bands", { 625, 420 }, false, 625 } } };

        const Picture blackPanel { "panel-180", { 0, 40, 930, 541 }, {
            { "Model switch", { 103, 111 }, true, 103 },
            { "Dry", { 261, 122 }, true, 250 },
            { "Wet", { 371, 122 }, true, 370 },
            { "Level", { 479, 122 }, true, 490 },
            { "Level meter", { 683, 108 }, true, 690 },
            { "The model shown", { 862, 218 }, true, 850 },
            { "Output against input", { 625, 430 }, false, 625 } } };

        const auto font = loadFont (fonts.getChildFile ("OpenSans-Semibold.ttf"), 17.0f * pictureScale);
        out.createDirectory();
        juce::String names (".\\\" made by qs_make_manual_pictures: each picture's file and its height per unit of width\n");

        for (const auto& [picture, shot] : { std::pair { &toolbar, &white }, std::pair { &whitePanel, &white }, std::pair { &blackPanel, &black } })
        {
            const auto image = drawPicture (*shot, *picture, font);
            const auto file = out.getChildFile (juce::String (picture->id) + ".pdf");
            const auto pdf = makePdf (image);

            // The digest makes this file change whenever a picture does, so the manual is made again.
            names << ".\\\" " << picture->id << " " << juce::MD5 (pdf).toHexString() << "\n";

            if (! writeIfChanged (file, pdf))
            {
                std::cerr << "qs_make_manual_pictures: cannot write " << file.getFullPathName() << "\n";
                result = 1;
            }

            // Beside it for review; the manual takes the PDF.
            juce::MemoryOutputStream png;
            juce::PNGImageFormat().writeImageToStream (image, png);
            writeIfChanged (out.getChildFile (juce::String (picture->id) + ".png"), png.getMemoryBlock());

            // groff registers hold whole numbers, so the aspect is in thousandths: 320 over 1860
            // gives 172 for the toolbar, and 1322 over 1860 gives 711 for a panel.
            names << ".ds pic-" << picture->id << "-file " << file.getFullPathName() << "\n"
                  << ".nr pic-" << picture->id << "-aspect " << juce::String (juce::roundToInt (1000.0 * image.getHeight() / image.getWidth())) << "\n";
        }

        if (! writeIfChanged (out.getChildFile ("pictures.ms"), juce::MemoryBlock (names.toRawUTF8(), names.getNumBytesAsUTF8())))
        {
            std::cerr << "qs_make_manual_pictures: cannot write " << out.getChildFile ("pictures.ms").getFullPathName() << "\n";
            result = 1;
        }

        // The editor content goes before the processor it came from, and both go before the folder
        // override ends and JUCE shuts down.
        content.reset();
        processor.reset();
    }

    return result;
}
