/*
 * Supplies a JUCE look-and-feel for widgets that should take input without being painted. JUCE
 * components call their look-and-feel when they paint, lay themselves out or build child parts,
 * and those calls arrive here through the virtual functions, grouped below by the widget that
 * makes them. The class adds no fields, so its only state is what the base class holds, such as
 * the colour table filled on construction. The overridden functions are pure virtual in JUCE, so
 * dropping one makes the class abstract and stops it from being instantiated.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** A look-and-feel that draws nothing and answers every question with a
    neutral value, so a widget given it stays invisible yet keeps working: a
    button over a picture still takes its clicks.

    Every operation this JUCE version leaves abstract is a no-op here; the
    four with a body of their own (typefaces, mouse cursors, graphics
    contexts, the alert sound) keep JUCE's behaviour, so a widget's own mouse
    cursor still shows. The widget colours of the stock widgets are all
    transparent. Whatever would create a window, caret, text box or button
    returns none, so only a plain button can use it.
*/
class TransparentLookAndFeel : public juce::LookAndFeel
{
public:
    /** Every stock widget colour id set to transparent black. */
    TransparentLookAndFeel();
    // A component refers to its look-and-feel without owning it, and JUCE asserts in debug builds
    // when one is destroyed while still in use. Widgets given an instance of their own need
    // setLookAndFeel (nullptr) before that instance goes.
    ~TransparentLookAndFeel() override;

    /** The instance of the process, built on first use; never changed after. */
    static TransparentLookAndFeel& getSharedInstance();

    // LookAndFeel
    void drawSpinningWaitAnimation (juce::Graphics&, const juce::Colour&, int, int, int, int) override;
    // The float is the wanted height. The path is returned by value, and an empty path fills no
    // pixels, so callers need no special case for it.
    juce::Path getTickShape (float) override;
    juce::Path getCrossShape (float) override;
    // The caller owns the result. Null is a legal answer and means the component gets no shadow.
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;
    // Same contract as the shadower: the caller owns the object, and null leaves the focused
    // component without an outline.
    std::unique_ptr<juce::FocusOutline> createFocusOutlineForComponent (juce::Component&) override;

    // Button
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    // The int, here and in the width query below, is the button's height, from which a drawing
    // look-and-feel derives the text size.
    juce::Font getTextButtonFont (juce::TextButton&, int) override;
    int getTextButtonWidthToFitText (juce::TextButton&, int) override;
    // A TextButton paints in two calls, drawButtonBackground first and then this one, so both must
    // stay empty for the button to disappear. The two bools are the highlighted and the pressed
    // state.
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) override;
    // Unlike getTextButtonWidthToFitText this returns nothing: an implementation is expected to
    // resize the button itself. Doing nothing leaves the bounds the owner has set.
    void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;
    // The floats are x, y, width and height; the bools are ticked, enabled, highlighted and down,
    // in that order.
    void drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool, bool) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool, bool) override;

    // ImageButton
    void drawImageButton (juce::Graphics&, juce::Image*, int, int, int, int, const juce::Colour&, float, juce::ImageButton&) override;

    // TextEditor
    void fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override;
    // The text editor takes ownership of the returned caret. The argument is the component that
    // holds the keyboard focus.
    juce::CaretComponent* createCaretComponent (juce::Component*) override;

    // FileBrowserComponent
    const juce::Drawable* getDefaultFolderImage() override;
    // This and the folder image above return pointers the caller does not delete, unlike the
    // create functions. A real drawable returned here would need an owner that outlives its use.
    const juce::Drawable* getDefaultDocumentFileImage() override;
    juce::AttributedString createFileChooserHeaderText (const juce::String&, const juce::String&) override;
    void drawFileBrowserRow (juce::Graphics&, int, int, const juce::File&, const juce::String&, juce::Image*, const juce::String&, const juce::String&, bool, bool, int, juce::DirectoryContentsDisplayComponent&) override;
    // Ownership passes to the file browser, which later hands the same button to
    // layoutFileBrowserComponent as the last pointer.
    juce::Button* createFileBrowserGoUpButton() override;
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*, juce::FilePreviewComponent*, juce::ComboBox*, juce::TextEditor*, juce::Button*) override;

    // TreeView
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>&, juce::Colour, bool, bool) override;
    bool areLinesDrawnForTreeView (juce::TreeView&) override;
    int getTreeViewIndentSize (juce::TreeView&) override;

    // BubbleComponent
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>&, const juce::Rectangle<float>&) override;

    // AlertWindow
    juce::AlertWindow* createAlertWindow (const juce::String&, const juce::String&, const juce::String&, const juce::String&, const juce::String&, juce::MessageBoxIconType, int, juce::Component*) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>&, juce::TextLayout&) override;
    // The value is a combination of juce::ComponentPeer style flags, not a size; 0 sets none of
    // them.
    int getAlertBoxWindowFlags() override;
    // JUCE reads one width per button, in the order of the buttons passed in. juce::Array answers
    // an index past its end with a default value, so an empty array reads as width 0 for each
    // button.
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // PopupMenu
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int, int, const juce::PopupMenu::Options&) override;
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>&, bool, const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;
    void drawPopupMenuSectionHeaderWithOptions (juce::Graphics&, const juce::Rectangle<int>&, const juce::String&, const juce::PopupMenu::Options&) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrowWithOptions (juce::Graphics&, int, int, bool, const juce::PopupMenu::Options&) override;
    // The results go back through the two int references, width first and then height. The bool
    // says whether the item is a separator, and the int before the references is the standard item
    // height.
    void getIdealPopupMenuItemSizeWithOptions (const juce::String&, bool, int, int&, int&, const juce::PopupMenu::Options&) override;
    int getMenuWindowFlags() override;
    void drawMenuBarBackground (juce::Graphics&, int, int, bool, juce::MenuBarComponent&) override;
    int getDefaultMenuBarHeight() override;
    int getMenuBarItemWidth (juce::MenuBarComponent&, int, const juce::String&) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&) override;
    void drawMenuBarItem (juce::Graphics&, int, int, int, const juce::String&, bool, bool, bool, juce::MenuBarComponent&) override;
    // Null means the menu has no parent component and opens as a window of its own on the desktop.
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;
    void preparePopupMenuWindow (juce::Component&) override;
    bool shouldPopupMenuScaleWithTargetComponent (const juce::PopupMenu::Options&) override;
    int getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&) override;
    void drawPopupMenuColumnSeparatorWithOptions (juce::Graphics&, const juce::Rectangle<int>&, const juce::PopupMenu::Options&) override;
    int getPopupMenuColumnSeparatorWidthWithOptions (const juce::PopupMenu::Options&) override;

    // ComboBox
    void drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    // The combo box takes ownership of the label and uses it at once, also when its look-and-feel
    // changes. A null label therefore rules out giving this look-and-feel to a ComboBox.
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;

    // Label
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::BorderSize<int> getLabelBorderSize (juce::Label&) override;

    // Slider
    void drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) override;
    // A Slider itself calls only drawLinearSlider; this function and the thumb one below are
    // helpers that a drawing implementation calls from there. The three floats are the current,
    // minimum and maximum thumb positions in pixels.
    void drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    // The floats differ from the linear ones: first the value as a proportion from 0 to 1, then
    // the start and end angles in radians. A proportion of 0.5 lies midway between the two angles.
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
    // The bool is true for the increment button and false for the decrement one. The slider owns
    // what is returned.
    juce::Button* createSliderButton (juce::Slider&, bool) override;
    // The slider owns this label and configures it straight after creation, so null does not suit
    // a slider that shows a text box.
    juce::Label* createSliderTextBox (juce::Slider&) override;
    // The slider does not take ownership of the filter; null means it is painted without an
    // effect.
    juce::ImageEffectFilter* getSliderEffect (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;
    // The layout holds two rectangles, one for the slider and one for its text box. Both are empty
    // in a default-constructed layout, which leaves the slider no area to work in.
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // ResizableWindow
    void drawCornerResizer (juce::Graphics&, int, int, bool, bool) override;
    void drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&) override;
    void fillResizableWindowBackground (juce::Graphics&, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&) override;
    void drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&) override;

    // DocumentWindow
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int, const juce::Image*, bool) override;
    // The int is one of the juce::DocumentWindow title bar button values, so the function is
    // called once for each button the window needs. The window owns the result.
    juce::Button* createDocumentWindowButton (int) override;
    // The three buttons come in the order minimise, maximise, close. A pointer is null when the
    // window lacks that button, so an implementation has to check each one.
    void positionDocumentWindowButtons (juce::DocumentWindow&, int, int, int, int, juce::Button*, juce::Button*, juce::Button*, bool) override;

    // TooltipWindow
    juce::Rectangle<int> getTooltipBounds (const juce::String&, juce::Point<int>, juce::Rectangle<int>) override;
    void drawTooltip (juce::Graphics&, const juce::String&, int, int) override;

    // TabbedButtonBar
    int getTabButtonSpaceAroundImage() override;
    int getTabButtonOverlap (int) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int) override;
    // The rectangle is a non-const reference because an implementation may shrink the text area to
    // make room for the extra component.
    juce::Rectangle<int> getTabButtonExtraComponentBounds (const juce::TabBarButton&, juce::Rectangle<int>&, juce::Component&) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool, bool) override;
    juce::Font getTabButtonFont (juce::TabBarButton&, float height) override;
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool, bool) override;
    void drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int) override;
    // The shape is written into the path argument. JUCE also asks for it when hit-testing near a
    // tab's edges, so an empty path affects clicks there and not just painting.
    void createTabButtonShape (juce::TabBarButton&, juce::Path&, bool, bool) override;
    void fillTabButtonShape (juce::TabBarButton&, juce::Graphics&, const juce::Path&, bool, bool) override;
    juce::Button* createTabBarExtrasButton() override;

    // PropertyComponent
    void drawPropertyPanelSectionHeader (juce::Graphics&, const juce::String&, bool, int, int) override;
    void drawPropertyComponentBackground (juce::Graphics&, int, int, juce::PropertyComponent&) override;
    void drawPropertyComponentLabel (juce::Graphics&, int, int, juce::PropertyComponent&) override;
    juce::Rectangle<int> getPropertyComponentContentPosition (juce::PropertyComponent&) override;
    int getPropertyPanelSectionHeaderHeight (const juce::String&) override;

    // FilenameComponent
    juce::Button* createFilenameComponentBrowseButton (const juce::String&) override;
    void layoutFilenameComponent (juce::FilenameComponent&, juce::ComboBox*, juce::Button*) override;

    // GroupComponent
    void drawGroupComponentOutline (juce::Graphics&, int, int, const juce::String&, const juce::Justification&, juce::GroupComponent&) override;

    // TableHeaderComponent
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String&, int, int, int, bool, bool, int) override;

    // CallOutBox
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;
    float getCallOutBoxCornerSize (const juce::CallOutBox&) override;

    // Toolbar
    void paintToolbarBackground (juce::Graphics&, int, int, juce::Toolbar&) override;
    // The toolbar takes ownership of the button and shows it when some items do not fit.
    juce::Button* createToolbarMissingItemsButton (juce::Toolbar&) override;
    void paintToolbarButtonBackground (juce::Graphics&, int, int, bool, bool, juce::ToolbarItemComponent&) override;
    void paintToolbarButtonLabel (juce::Graphics&, int, int, int, int, const juce::String&, juce::ToolbarItemComponent&) override;

    // ConcertinaPanel
    void drawConcertinaPanelHeader (juce::Graphics&, const juce::Rectangle<int>&, bool, bool, juce::ConcertinaPanel&, juce::Component&) override;

    // ProgressBar
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int, int, double, const juce::String&) override;
    // An opaque component promises to cover its whole area, and JUCE then skips painting what lies
    // behind it. True would not fit a drawProgressBar that paints nothing, as stale pixels could
    // stay visible.
    bool isProgressBarOpaque (juce::ProgressBar&) override;

    // StretchableLayoutResizerBar
    void drawStretchableLayoutResizerBar (juce::Graphics&, int, int, bool, bool, bool) override;

    // KeyMappingEditorComponent
    void drawKeymapChangeButton (juce::Graphics&, int, int, juce::Button&, const juce::String&) override;

    // AudioDeviceSelectorComponent
    void drawLevelMeter (juce::Graphics&, int, int, float) override;

    // LassoComponent
    void drawLasso (juce::Graphics&, juce::Component&) override;

    // SidePanel
    juce::Font getSidePanelTitleFont (juce::SidePanel&) override;
    juce::Justification getSidePanelTitleJustification (juce::SidePanel&) override;
    juce::Path getSidePanelDismissButtonShape (juce::SidePanel&) override;

    // ScrollBar
    bool areScrollbarButtonsVisible() override;
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool) override;
    // The four ints are the bounds of the track; the two after the vertical flag are the thumb's
    // start position and its size, in pixels along the bar.
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int, int, int, int, bool, int, int, bool, bool) override;
    juce::ImageEffectFilter* getScrollbarEffect() override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;
    // This length is taken from both ends of the track for the arrow buttons, so it belongs
    // together with areScrollbarButtonsVisible.
    int getScrollbarButtonSize (juce::ScrollBar&) override;

private:
    // Copying is ruled out, so a slip such as auto laf = getSharedInstance() fails to compile
    // instead of making a second object.
    JUCE_DECLARE_NON_COPYABLE (TransparentLookAndFeel)
};

} // namespace zt
