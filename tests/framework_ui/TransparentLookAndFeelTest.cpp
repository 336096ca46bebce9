/*
 * Checks that the shared zt::TransparentLookAndFeel hides stock JUCE widgets without disabling
 * them. The first test looks up each colour id in a table and expects a registered value of zero.
 * The second paints a real button into an off-screen image in its different states, then hit-tests
 * and clicks that same button. Both tests use the one shared instance, so a colour changed on it
 * in one test would still be changed in the other.
 */
#include "framework_ui/TransparentLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    // JUCE's stock widget colours, as this JUCE version numbers them.
    const int stockColourIds[] = {
        juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
        juce::TextButton::textColourOnId, juce::TextButton::textColourOffId,
        juce::ToggleButton::textColourId, juce::ToggleButton::tickColourId, juce::ToggleButton::tickDisabledColourId,
        juce::TextEditor::backgroundColourId, juce::TextEditor::textColourId, juce::TextEditor::highlightColourId,
        juce::TextEditor::highlightedTextColourId, juce::TextEditor::outlineColourId,
        juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId, juce::CaretComponent::caretColourId,
        juce::Label::backgroundColourId, juce::Label::textColourId, juce::Label::outlineColourId,
        juce::ScrollBar::backgroundColourId, juce::ScrollBar::thumbColourId,
        juce::TreeView::linesColourId, juce::TreeView::backgroundColourId, juce::TreeView::dragAndDropIndicatorColourId,
        juce::TreeView::selectedItemBackgroundColourId, juce::TreeView::oddItemsColourId, juce::TreeView::evenItemsColourId,
        juce::PopupMenu::backgroundColourId, juce::PopupMenu::textColourId, juce::PopupMenu::headerTextColourId,
        juce::PopupMenu::highlightedBackgroundColourId, juce::PopupMenu::highlightedTextColourId,
        juce::ComboBox::backgroundColourId, juce::ComboBox::textColourId, juce::ComboBox::outlineColourId,
        juce::ComboBox::buttonColourId, juce::ComboBox::arrowColourId,
        juce::PropertyComponent::backgroundColourId, juce::PropertyComponent::labelTextColourId,
        juce::TextPropertyComponent::backgroundColourId, juce::TextPropertyComponent::textColourId,
        juce::TextPropertyComponent::outlineColourId,
        juce::BooleanPropertyComponent::backgroundColourId, juce::BooleanPropertyComponent::outlineColourId,
        juce::ListBox::backgroundColourId, juce::ListBox::outlineColourId, juce::ListBox::textColourId,
        juce::Slider::backgroundColourId, juce::Slider::thumbColourId, juce::Slider::trackColourId,
        juce::Slider::rotarySliderFillColourId, juce::Slider::rotarySliderOutlineColourId,
        juce::Slider::textBoxTextColourId, juce::Slider::textBoxBackgroundColourId,
        juce::Slider::textBoxHighlightColourId, juce::Slider::textBoxOutlineColourId,
        juce::ResizableWindow::backgroundColourId, juce::DocumentWindow::textColourId,
        juce::AlertWindow::backgroundColourId, juce::AlertWindow::textColourId, juce::AlertWindow::outlineColourId,
        juce::ProgressBar::backgroundColourId, juce::ProgressBar::foregroundColourId,
        juce::TooltipWindow::backgroundColourId, juce::TooltipWindow::textColourId, juce::TooltipWindow::outlineColourId,
        juce::TabbedComponent::backgroundColourId, juce::TabbedComponent::outlineColourId,
        juce::TabbedButtonBar::tabOutlineColourId, juce::TabbedButtonBar::frontOutlineColourId,
        juce::Toolbar::backgroundColourId, juce::Toolbar::separatorColourId, juce::Toolbar::buttonMouseOverBackgroundColourId,
        juce::Toolbar::buttonMouseDownBackgroundColourId, juce::Toolbar::labelTextColourId,
        juce::Toolbar::editingModeOutlineColourId,
        juce::DrawableButton::textColourId, juce::DrawableButton::textColourOnId,
        juce::DrawableButton::backgroundColourId, juce::DrawableButton::backgroundOnColourId,
        juce::HyperlinkButton::textColourId,
        juce::GroupComponent::outlineColourId, juce::GroupComponent::textColourId,
        juce::BubbleComponent::backgroundColourId, juce::BubbleComponent::outlineColourId,
        juce::DirectoryContentsDisplayComponent::highlightColourId, juce::DirectoryContentsDisplayComponent::textColourId,
        juce::LassoComponent<int>::lassoFillColourId, juce::LassoComponent<int>::lassoOutlineColourId,
        0x1005000, 0x1005001, 0x1005002, 0x1005003, 0x1005004, 0x1005005, 0x1005006, 0x1005007, 0x1005008,  // keyboard
        0x1004500, 0x1004502, 0x1004503, 0x1004504, 0x1004505,  // code editor
        0x1007000, 0x1007001,                                   // colour selector
        0x100ad00, 0x100ad01,                                   // key mapping editor
        0x1004100,                                              // search path list
        0x1000850,                                              // file chooser dialog
    };

    // Renders the button in its current toggle and mouse state at its own size. Painting uses the
    // button's local coordinates, so its position in the parent does not matter and no desktop
    // window is needed.
    juce::Image paintedButton (juce::TextButton& button)
    {
        // The last argument clears the image, so each pixel starts at 0 and a non-zero one
        // afterwards can only come from the painting.
        juce::Image canvas (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (canvas);
        button.paintEntireComponent (g, false);
        return canvas;
    }

    // Compares the whole ARGB value, so even a faint trace of alpha fails. An image without pixels
    // would pass, so callers need a button with a real size; the one below gives 255 x 45 = 11475
    // pixels.
    bool isClear (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getARGB() != 0)
                    return false;

        return true;
    }
}

TEST (TransparentLookAndFeel, EveryStockWidgetColourIsTransparentBlack)
{
    // Bound by reference because the next line compares addresses: two calls must return the very
    // same object, not two equal ones.
    auto& look = zt::TransparentLookAndFeel::getSharedInstance();
    EXPECT_EQ (&look, &zt::TransparentLookAndFeel::getSharedInstance());

    // Pins the table's length, so adding or removing an id means changing this number too. A
    // mismatch ends the test here, while the EXPECT checks in the loop carry on and report each
    // failing id in one run.
    ASSERT_EQ (std::size (stockColourIds), 108u);

    for (const auto colourId : stockColourIds)
    {
        // Asked separately from the value because findColour falls back to opaque black for an id
        // nobody registered; this line tells a missing id from one set to a wrong colour.
        EXPECT_TRUE (look.isColourSpecified (colourId)) << juce::String::toHexString (colourId);
        EXPECT_EQ (look.findColour (colourId).getARGB(), 0u) << juce::String::toHexString (colourId);
    }
}

TEST (TransparentLookAndFeel, AButtonPaintsNothingYetTakesItsClicks)
{
    // The parent never goes on the desktop. Its visible flag is still needed, because
    // getComponentAt finds nothing inside an invisible component.
    juce::Component picture;
    picture.setSize (300, 60);
    picture.setVisible (true);

    juce::TextButton button ("Vocal Mod");
    button.setLookAndFeel (&zt::TransparentLookAndFeel::getSharedInstance());
    button.setBounds (6, 4, 255, 45);
    // Makes a click flip the toggle state, which the last toggle check below relies on.
    button.setClickingTogglesState (true);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    picture.addAndMakeVisible (button);

    // Two toggle states times three mouse states give six paintings. The toggle state matters
    // because JUCE's text button picks different background and text colour ids when it is on.
    for (const auto toggled : { false, true })
    {
        button.setToggleState (toggled, juce::dontSendNotification);

        for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
        {
            button.setState (state);
            EXPECT_TRUE (isClear (paintedButton (button))) << "state " << (int) state << (toggled ? " toggled" : "");
        }
    }

    // The loop ends with the button held in its down state, so it is put back before the click is
    // tested.
    button.setState (juce::Button::buttonNormal);
    // Hit-testing goes by bounds and visibility, not by painted pixels. The button covers x 6 to
    // 260 and y 4 to 48 in the parent, so (100, 20) lies inside it.
    EXPECT_EQ (picture.getComponentAt (100, 20), &button);

    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    // Only posts a message; the click handler runs once the dispatch loop below gets to it, so
    // checking the count right here would still see 0.
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (clicks, 1);
    // The painting loop left the toggle on, so the single click must have turned it off.
    EXPECT_FALSE (button.getToggleState());

    // JUCE's own cursor lookup stays, so the widget's cursor shows.
    EXPECT_EQ (zt::TransparentLookAndFeel::getSharedInstance().getMouseCursorFor (button),
               juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // The button does not own the look and feel, so it drops its link to the shared object before
    // going out of scope.
    button.setLookAndFeel (nullptr);
}
