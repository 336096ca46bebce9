#pragma once

#include "framework_ui/FixedLookAndFeel.h"
#include "product_ui/IconInProperties.h"

#include <memory>

/** The product's look for standard JUCE widgets: dark rounded buttons with a
    red outline and orange text states, icon buttons drawn from the
    repository, a gradient knob, orange-highlighted menus, window frames and
    title bars, alert boxes and a tooltip with a title line.

    The product resources make one while they initialise and keep it in the
    repository under "/interface". Components may set "withHole" (drawn 2
    pixels inside their bounds, for widgets sitting in a hole of their panel),
    "font-height" (a text button's font height) and the icon properties of
    IconInProperties.

    Faces or drawables missing from the repository never crash: fonts fall
    back to JUCE's default font and missing drawables draw nothing.
*/
class AppLookAndFeel : public zt::FixedLookAndFeel,
                       public IconInProperties
{
public:
    explicit AppLookAndFeel (const zt::StuffRepository* repository);
    ~AppLookAndFeel() override;

    /** A new look on the repository: the factory the product resources use. */
    static std::unique_ptr<juce::LookAndFeel> create (zt::StuffRepository& repository);

    /** Makes the product resources build this look. */
    static void installAsProductLook();

    /** The component's "withHole" property; false when it has none. */
    static bool hasHole (const juce::Component& component);

    /** The knob's angle: the start or end angle itself at positions 0 and 1. */
    static float getRotaryAngle (float position, float startAngle, float endAngle);

    /** A tooltip's styled text from its markup "*title* text | remark": the
        title line in orange, the text in black and the remark in red on a
        line of its own, each trimmed. A text without the markers is one
        black paragraph; a single leading star stays in the text. */
    juce::AttributedString createTooltipText (const juce::String& text) const;

    /** That text laid out at most 300 wide. */
    juce::TextLayout layoutTooltipText (const juce::String& text) const;

    bool areScrollbarButtonsVisible() override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isPressed) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isPressed) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOver, bool isPressed) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isMouseOver, bool isPressed) override;

    /** The alert's text buttons sit in holes. */
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    /** The bold face of the archive, 1.1 times the message font: JUCE would
        bolden the message font by name and so fall back to a system face. */
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isPressed,
                       int arrowX, int arrowY, int arrowWidth, int arrowHeight, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float position, float startAngle, float endAngle, juce::Slider&) override;

    /** At the position, kept inside the parent area. */
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isDragging) override;
    void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    /** A close button only, drawn from the repository's close drawables. */
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

private:
    juce::Font font (const char* faceName, float height) const;
    void drawDrawable (juce::Graphics&, const juce::String& name, juce::Rectangle<float> area, int placement) const;
    static void paintWindowBackground (juce::Graphics&, int w, int h);

    const juce::Font textButtonFont;
    const juce::Font toggleButtonFont;
    const juce::Font comboBoxFont;
    const juce::Font popupMenuFont;
    const juce::Font windowTitleFont;
    const juce::Font alertFont;
    const juce::Font alertTitleFont;
    const juce::Font tooltipTitleFont;
    const juce::Font tooltipTextFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppLookAndFeel)
};
