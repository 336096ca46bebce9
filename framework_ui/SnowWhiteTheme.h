#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** The framework's light look for its own windows (dialogs, the new-version
    panel, the burger menu): flat, slightly raised or sunken shapes in a
    five-colour palette, with text in three faces of one sans-serif family held
    inside the program, so nothing depends on the fonts installed on the machine.

    One instance is shared (getInstance); message thread only.
*/
class SnowWhiteTheme : public juce::LookAndFeel_V2
{
public:
    /** The palette, as opaque ARGB. */
    struct Palette
    {
        static constexpr juce::uint32 lightBackground = 0xFFF1F0ED;
        static constexpr juce::uint32 lightGrey = 0xFFDEDDDB;
        static constexpr juce::uint32 darkText = 0xFF413B33;
        static constexpr juce::uint32 redAccent = 0xFFC1272D;
        static constexpr juce::uint32 windowGrey = 0xFF5A5A5A;   // the dialogs' background
    };

    enum class Face
    {
        regular,
        semibold,
        bold
    };

    SnowWhiteTheme();
    ~SnowWhiteTheme() override;

    /** The shared instance, built at first use and destroyed at exit. */
    static SnowWhiteTheme& getInstance();

    /** A font on one of the theme's faces; JUCE's default sans when the face
        could not be read. */
    juce::Font getFont (Face face, float height) const;

    /** Whether the face was read from the data held in the program. */
    bool hasTypeface (Face face) const noexcept;

    // Scroll bars
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    // Buttons
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;

    // Alert windows
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Text editors
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    // Popup menus
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    // Combo boxes
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    // Resizable and document windows
    void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;
    void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    // Call-out boxes
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image& cachedImage) override;

    /** The title-bar buttons' places in a bar: square, (height - 6) on a side,
        3 pixels below its top, side by side from the close button outwards.
        Absent buttons take no place. */
    static void positionTitleBarButtons (juce::Rectangle<int> titleBar, juce::Button* minimiseButton,
                                         juce::Button* maximiseButton, juce::Button* closeButton, bool onLeft);

private:
    const juce::Typeface::Ptr& faceFor (Face face) const noexcept;

    juce::Typeface::Ptr regularFace, semiboldFace, boldFace;
    juce::Font regular16, regular18, semibold16, semibold18;
    juce::Path tickShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnowWhiteTheme)
};

} // namespace zt
