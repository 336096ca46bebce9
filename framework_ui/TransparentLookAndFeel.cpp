/*
 * Supplies a JUCE look that leaves stock widgets invisible, so that a component using it shows
 * just what it paints itself. The drawing hooks are empty, the size hooks return zero or empty
 * rectangles, and the hooks that create child components return null. Since some widgets paint
 * directly with colours they look up by id, the constructor also makes a table of colour ids fully
 * transparent. That colour table is the state the methods here set up, and getSharedInstance hands
 * out one object, so a colour changed on it changes for its other users too.
 */
#include "framework_ui/TransparentLookAndFeel.h"

namespace zt
{

namespace
{
    // The colour ids of JUCE's stock widgets, widget by widget.
    constexpr int clearedColourIds[] = {
        0x1000100, 0x1000101, 0x1000103, 0x1000102,                        // TextButton
        0x1006501, 0x1006502, 0x1006503,                                   // ToggleButton
        0x1000200, 0x1000201, 0x1000202, 0x1000203, 0x1000205, 0x1000206,  // TextEditor
        0x1000207, 0x1000204,                                              // ... and its caret
        0x1000280, 0x1000281, 0x1000282,                                   // Label
        0x1000300, 0x1000400,                                              // ScrollBar
        0x1000501, 0x1000500, 0x1000502, 0x1000503, 0x1000504, 0x1000505,  // TreeView
        0x1000700, 0x1000600, 0x1000601, 0x1000800, 0x1000900,             // PopupMenu
        0x1000d00, 0x1000c00, 0x1000a00, 0x1000b00, 0x1000e00,             // ComboBox
        0x1008300, 0x1008301, 0x100e401, 0x100e402, 0x100e403,             // property components
        0x100e801, 0x100e803,
        0x1002800, 0x1002810, 0x1002820,                                   // ListBox
        0x1001200, 0x1001300, 0x1001310, 0x1001311, 0x1001312, 0x1001400,  // Slider
        0x1001500, 0x1001600, 0x1001700,
        0x1005700, 0x1005701,                                              // ResizableWindow, DocumentWindow
        0x1001800, 0x1001810, 0x1001820,                                   // AlertWindow
        0x1001900, 0x1001a00,                                              // ProgressBar
        0x1001b00, 0x1001c00, 0x1001c10,                                   // TooltipWindow
        0x1005800, 0x1005801, 0x1005812, 0x1005814,                        // TabbedComponent, TabbedButtonBar
        0x1003200, 0x1003210, 0x1003220, 0x1003230, 0x1003240, 0x1003250,  // Toolbar
        0x1004010, 0x1004013, 0x1004011, 0x1004012,                        // DrawableButton
        0x1001f00,                                                         // HyperlinkButton
        0x1005400, 0x1005410,                                              // GroupComponent
        0x1000af0, 0x1000af1,                                              // BubbleComponent
        0x1000540, 0x1000541,                                              // DirectoryContentsDisplayComponent
        0x1000440, 0x1000441,                                              // LassoComponent
        0x1005000, 0x1005001, 0x1005002, 0x1005003, 0x1005004, 0x1005005,  // MidiKeyboardComponent
        0x1005006, 0x1005007, 0x1005008,
        0x1004500, 0x1004502, 0x1004503, 0x1004504, 0x1004505,             // CodeEditorComponent
        0x1007000, 0x1007001,                                              // ColourSelector
        0x100ad00, 0x100ad01,                                              // KeyMappingEditorComponent
        0x1004100,                                                         // FileSearchPathListComponent
        0x1000850,                                                         // FileChooserDialogBox
    };
}

// Clears colours as well as drawing, because JUCE widgets may call findColour in their own paint
// code without going through a look-and-feel hook. A colour set on a component itself still wins
// over the one registered here.
TransparentLookAndFeel::TransparentLookAndFeel()
{
    // An id missing from the table is not transparent by default: LookAndFeel::findColour falls
    // back to opaque black for an id it does not know. A new widget type therefore needs its ids
    // added above. setColour replaces an existing entry, so a repeated id does no harm.
    for (const auto colourId : clearedColourIds)
        setColour (colourId, juce::Colours::transparentBlack);
}

// JUCE components refer to their look without owning it, so they must be destroyed or given
// another look with setLookAndFeel (nullptr) before this object goes.
TransparentLookAndFeel::~TransparentLookAndFeel() = default;

// Returns a reference the caller must not delete. It stays valid until static objects are
// destroyed at exit, so components still using it should be gone by then.
TransparentLookAndFeel& TransparentLookAndFeel::getSharedInstance()
{
    // Built on the first call, not at program start, so the colour table is filled only if
    // something asks for this look. C++ guarantees a single construction even if two threads
    // arrive together.
    static TransparentLookAndFeel instance;
    return instance;
}

//==============================================================================
void TransparentLookAndFeel::drawSpinningWaitAnimation (juce::Graphics&, const juce::Colour&, int, int, int, int) {}
// An empty path has no outline to fill or stroke, so code that takes its tick from the look draws
// no mark even where it does its own painting.
juce::Path TransparentLookAndFeel::getTickShape (float) { return {}; }
juce::Path TransparentLookAndFeel::getCrossShape (float) { return {}; }
// A null pointer means the window gets no shadow object, and so none of the extra shadow windows
// that would otherwise follow it around.
std::unique_ptr<juce::DropShadower> TransparentLookAndFeel::createDropShadowerForComponent (juce::Component&) { return {}; }
std::unique_ptr<juce::FocusOutline> TransparentLookAndFeel::createFocusOutlineForComponent (juce::Component&) { return {}; }
// TextButton paints through this and drawButtonText. With both empty the button is invisible but
// still takes clicks and keeps its bounds.
void TransparentLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}
// A default-constructed juce::Font is a usable one, the default sans-serif at height 14, so
// callers that measure text with it still get real widths. The other getters here that return an
// empty initialiser as a font behave the same way.
juce::Font TransparentLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return {}; }
// TextButton uses this to size itself to its text, so changeWidthToFitText on such a button gives
// a width of 0. Set its bounds explicitly instead.
int TransparentLookAndFeel::getTextButtonWidthToFitText (juce::TextButton&, int) { return 0; }
void TransparentLookAndFeel::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
void TransparentLookAndFeel::drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) {}
// Unlike the text button's width above, this leaves the toggle's current size as it was.
void TransparentLookAndFeel::changeToggleButtonWidthToFitText (juce::ToggleButton&) {}
void TransparentLookAndFeel::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool, bool) {}
void TransparentLookAndFeel::drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool, bool) {}
void TransparentLookAndFeel::drawImageButton (juce::Graphics&, juce::Image*, int, int, int, int, const juce::Colour&, float, juce::ImageButton&) {}
void TransparentLookAndFeel::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&) {}
void TransparentLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}
// The text editor owns what this returns. Null leaves it with no caret component, so typing works
// but no insertion point is shown.
juce::CaretComponent* TransparentLookAndFeel::createCaretComponent (juce::Component*) { return nullptr; }
// The const pointer is not handed over to the caller. A version returning a real image must keep
// the Drawable alive itself, for example as a member.
const juce::Drawable* TransparentLookAndFeel::getDefaultFolderImage() { return nullptr; }
const juce::Drawable* TransparentLookAndFeel::getDefaultDocumentFileImage() { return nullptr; }
juce::AttributedString TransparentLookAndFeel::createFileChooserHeaderText (const juce::String&, const juce::String&) { return {}; }
void TransparentLookAndFeel::drawFileBrowserRow (juce::Graphics&, int, int, const juce::File&, const juce::String&, juce::Image*, const juce::String&, const juce::String&, bool, bool, int, juce::DirectoryContentsDisplayComponent&) {}
juce::Button* TransparentLookAndFeel::createFileBrowserGoUpButton() { return nullptr; }
// The child components keep the bounds they already have. A component that was never given bounds
// is 0 by 0, and so stays unseen.
void TransparentLookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*, juce::FilePreviewComponent*, juce::ComboBox*, juce::TextEditor*, juce::Button*) {}
void TransparentLookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>&, juce::Colour, bool, bool) {}
bool TransparentLookAndFeel::areLinesDrawnForTreeView (juce::TreeView&) { return false; }
// TreeView asks for this only when no indent was set on the tree itself. With 0, items at depth 1
// and depth 5 start at the same x position.
int TransparentLookAndFeel::getTreeViewIndentSize (juce::TreeView&) { return 0; }
void TransparentLookAndFeel::drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>&, const juce::Rectangle<float>&) {}
juce::AlertWindow* TransparentLookAndFeel::createAlertWindow (const juce::String&, const juce::String&, const juce::String&, const juce::String&, const juce::String&, juce::MessageBoxIconType, int, juce::Component*) { return nullptr; }
void TransparentLookAndFeel::drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>&, juce::TextLayout&) {}
// These are ComponentPeer style flags, so 0 asks for no title bar, drop shadow or other window
// decoration.
int TransparentLookAndFeel::getAlertBoxWindowFlags() { return 0; }
// Widths are matched to buttons by index. The empty array carries none, and juce::Array returns 0
// for an index outside its range.
juce::Array<int> TransparentLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) { return {}; }
int TransparentLookAndFeel::getAlertWindowButtonHeight() { return 0; }
juce::Font TransparentLookAndFeel::getAlertWindowTitleFont() { return {}; }
juce::Font TransparentLookAndFeel::getAlertWindowMessageFont() { return {}; }
juce::Font TransparentLookAndFeel::getAlertWindowFont() { return {}; }
void TransparentLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics&, int, int, const juce::PopupMenu::Options&) {}
void TransparentLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>&, bool, const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) {}
void TransparentLookAndFeel::drawPopupMenuSectionHeaderWithOptions (juce::Graphics&, const juce::Rectangle<int>&, const juce::String&, const juce::PopupMenu::Options&) {}
juce::Font TransparentLookAndFeel::getPopupMenuFont() { return {}; }
void TransparentLookAndFeel::drawPopupMenuUpDownArrowWithOptions (juce::Graphics&, int, int, bool, const juce::PopupMenu::Options&) {}
// The two int references are outputs. They are left untouched, so the item size stays at whatever
// the caller put there before the call.
void TransparentLookAndFeel::getIdealPopupMenuItemSizeWithOptions (const juce::String&, bool, int, int&, int&, const juce::PopupMenu::Options&) {}
// JUCE combines these flags with the ones it sets itself for a menu window, so 0 adds nothing,
// such as a shadow, but does not remove JUCE's own.
int TransparentLookAndFeel::getMenuWindowFlags() { return 0; }
void TransparentLookAndFeel::drawMenuBarBackground (juce::Graphics&, int, int, bool, juce::MenuBarComponent&) {}
int TransparentLookAndFeel::getDefaultMenuBarHeight() { return 0; }
int TransparentLookAndFeel::getMenuBarItemWidth (juce::MenuBarComponent&, int, const juce::String&) { return 0; }
juce::Font TransparentLookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&) { return {}; }
void TransparentLookAndFeel::drawMenuBarItem (juce::Graphics&, int, int, int, const juce::String&, bool, bool, bool, juce::MenuBarComponent&) {}
// Null makes the menu open as its own desktop window, even when the options name a parent
// component to hold it.
juce::Component* TransparentLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options&) { return nullptr; }
void TransparentLookAndFeel::preparePopupMenuWindow (juce::Component&) {}
bool TransparentLookAndFeel::shouldPopupMenuScaleWithTargetComponent (const juce::PopupMenu::Options&) { return false; }
int TransparentLookAndFeel::getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&) { return 0; }
void TransparentLookAndFeel::drawPopupMenuColumnSeparatorWithOptions (juce::Graphics&, const juce::Rectangle<int>&, const juce::PopupMenu::Options&) {}
int TransparentLookAndFeel::getPopupMenuColumnSeparatorWidthWithOptions (const juce::PopupMenu::Options&) { return 0; }
void TransparentLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}
juce::Font TransparentLookAndFeel::getComboBoxFont (juce::ComboBox&) { return {}; }
juce::Label* TransparentLookAndFeel::createComboBoxTextBox (juce::ComboBox&) { return nullptr; }
void TransparentLookAndFeel::positionComboBoxText (juce::ComboBox&, juce::Label&) {}
// Default options carry no target component, minimum width or item to keep visible, so the popup
// is placed from the mouse position and not lined up with the combo box.
juce::PopupMenu::Options TransparentLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) { return {}; }
void TransparentLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) {}
// Label hands its whole painting to this hook, so neither its text nor colours set on the label
// itself appear.
void TransparentLookAndFeel::drawLabel (juce::Graphics&, juce::Label&) {}
// The font set with Label::setFont is not consulted. Code that asks the look for the font, such as
// the label's inline editor, gets the default one.
juce::Font TransparentLookAndFeel::getLabelFont (juce::Label&) { return {}; }
juce::BorderSize<int> TransparentLookAndFeel::getLabelBorderSize (juce::Label&) { return {}; }
// Slider calls this for linear styles; the background and thumb hooks below are normally reached
// from inside it. Filling in just one of those two would show nothing unless this method calls it.
void TransparentLookAndFeel::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) {}
void TransparentLookAndFeel::drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) {}
void TransparentLookAndFeel::drawLinearSliderThumb (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) {}
int TransparentLookAndFeel::getSliderThumbRadius (juce::Slider&) { return 0; }
void TransparentLookAndFeel::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) {}
juce::Button* TransparentLookAndFeel::createSliderButton (juce::Slider&, bool) { return nullptr; }
juce::Label* TransparentLookAndFeel::createSliderTextBox (juce::Slider&) { return nullptr; }
// A null effect means the slider is painted straight to its target, with no filter pass over an
// intermediate image.
juce::ImageEffectFilter* TransparentLookAndFeel::getSliderEffect (juce::Slider&) { return nullptr; }
juce::Font TransparentLookAndFeel::getSliderPopupFont (juce::Slider&) { return {}; }
// The value is a bit mask of the sides where the value bubble may go, so 0 names none of them.
int TransparentLookAndFeel::getSliderPopupPlacement (juce::Slider&) { return 0; }
// Both rectangles in the layout, the track area and the text box area, are empty, so the slider
// has no region for either.
juce::Slider::SliderLayout TransparentLookAndFeel::getSliderLayout (juce::Slider&) { return {}; }
void TransparentLookAndFeel::drawCornerResizer (juce::Graphics&, int, int, bool, bool) {}
void TransparentLookAndFeel::drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&) {}
// Nothing fills the window behind its content, so the content has to cover the area itself.
void TransparentLookAndFeel::fillResizableWindowBackground (juce::Graphics&, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&) {}
void TransparentLookAndFeel::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&) {}
void TransparentLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int, const juce::Image*, bool) {}
juce::Button* TransparentLookAndFeel::createDocumentWindowButton (int) { return nullptr; }
void TransparentLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int, int, int, int, juce::Button*, juce::Button*, juce::Button*, bool) {}
juce::Rectangle<int> TransparentLookAndFeel::getTooltipBounds (const juce::String&, juce::Point<int>, juce::Rectangle<int>) { return {}; }
void TransparentLookAndFeel::drawTooltip (juce::Graphics&, const juce::String&, int, int) {}
int TransparentLookAndFeel::getTabButtonSpaceAroundImage() { return 0; }
int TransparentLookAndFeel::getTabButtonOverlap (int) { return 0; }
int TransparentLookAndFeel::getTabButtonBestWidth (juce::TabBarButton&, int) { return 0; }
juce::Rectangle<int> TransparentLookAndFeel::getTabButtonExtraComponentBounds (const juce::TabBarButton&, juce::Rectangle<int>&, juce::Component&) { return {}; }
void TransparentLookAndFeel::drawTabButton (juce::TabBarButton&, juce::Graphics&, bool, bool) {}
// Unlike the other font getters here, this one follows its argument: a requested height of 20
// gives the default face at 20, not at 14.
juce::Font TransparentLookAndFeel::getTabButtonFont (juce::TabBarButton&, float height) { return juce::Font (height); }
void TransparentLookAndFeel::drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool, bool) {}
void TransparentLookAndFeel::drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&) {}
void TransparentLookAndFeel::drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int) {}
// The path is an output and stays as passed in. Tab buttons also use it for hit testing near their
// edges, and an empty path contains no point.
void TransparentLookAndFeel::createTabButtonShape (juce::TabBarButton&, juce::Path&, bool, bool) {}
void TransparentLookAndFeel::fillTabButtonShape (juce::TabBarButton&, juce::Graphics&, const juce::Path&, bool, bool) {}
juce::Button* TransparentLookAndFeel::createTabBarExtrasButton() { return nullptr; }
void TransparentLookAndFeel::drawPropertyPanelSectionHeader (juce::Graphics&, const juce::String&, bool, int, int) {}
void TransparentLookAndFeel::drawPropertyComponentBackground (juce::Graphics&, int, int, juce::PropertyComponent&) {}
void TransparentLookAndFeel::drawPropertyComponentLabel (juce::Graphics&, int, int, juce::PropertyComponent&) {}
// The rectangle becomes the bounds of the property's editor component, which therefore shrinks to
// nothing.
juce::Rectangle<int> TransparentLookAndFeel::getPropertyComponentContentPosition (juce::PropertyComponent&) { return {}; }
int TransparentLookAndFeel::getPropertyPanelSectionHeaderHeight (const juce::String&) { return 0; }
juce::Button* TransparentLookAndFeel::createFilenameComponentBrowseButton (const juce::String&) { return nullptr; }
void TransparentLookAndFeel::layoutFilenameComponent (juce::FilenameComponent&, juce::ComboBox*, juce::Button*) {}
void TransparentLookAndFeel::drawGroupComponentOutline (juce::Graphics&, int, int, const juce::String&, const juce::Justification&, juce::GroupComponent&) {}
void TransparentLookAndFeel::drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) {}
void TransparentLookAndFeel::drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String&, int, int, int, bool, bool, int) {}
void TransparentLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) {}
// CallOutBox takes the larger of this value and its arrow size, so with 0 the arrow alone decides
// the margin around the content.
int TransparentLookAndFeel::getCallOutBoxBorderSize (const juce::CallOutBox&) { return 0; }
float TransparentLookAndFeel::getCallOutBoxCornerSize (const juce::CallOutBox&) { return 0.0f; }
void TransparentLookAndFeel::paintToolbarBackground (juce::Graphics&, int, int, juce::Toolbar&) {}
juce::Button* TransparentLookAndFeel::createToolbarMissingItemsButton (juce::Toolbar&) { return nullptr; }
void TransparentLookAndFeel::paintToolbarButtonBackground (juce::Graphics&, int, int, bool, bool, juce::ToolbarItemComponent&) {}
void TransparentLookAndFeel::paintToolbarButtonLabel (juce::Graphics&, int, int, int, int, const juce::String&, juce::ToolbarItemComponent&) {}
void TransparentLookAndFeel::drawConcertinaPanelHeader (juce::Graphics&, const juce::Rectangle<int>&, bool, bool, juce::ConcertinaPanel&, juce::Component&) {}
void TransparentLookAndFeel::drawProgressBar (juce::Graphics&, juce::ProgressBar&, int, int, double, const juce::String&) {}
// Must stay false while drawProgressBar paints nothing. An opaque component promises to cover its
// whole area, so JUCE would skip painting what lies behind it and leave stale pixels there.
bool TransparentLookAndFeel::isProgressBarOpaque (juce::ProgressBar&) { return false; }
void TransparentLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics&, int, int, bool, bool, bool) {}
void TransparentLookAndFeel::drawKeymapChangeButton (juce::Graphics&, int, int, juce::Button&, const juce::String&) {}
void TransparentLookAndFeel::drawLevelMeter (juce::Graphics&, int, int, float) {}
void TransparentLookAndFeel::drawLasso (juce::Graphics&, juce::Component&) {}
juce::Font TransparentLookAndFeel::getSidePanelTitleFont (juce::SidePanel&) { return {}; }
// Justification has no default constructor, so an empty initialiser would not compile and a value
// has to be named.
juce::Justification TransparentLookAndFeel::getSidePanelTitleJustification (juce::SidePanel&) { return juce::Justification::centred; }
juce::Path TransparentLookAndFeel::getSidePanelDismissButtonShape (juce::SidePanel&) { return {}; }
// With false, ScrollBar does not create its two end buttons at all, so drawScrollbarButton and the
// button size have nothing to act on.
bool TransparentLookAndFeel::areScrollbarButtonsVisible() { return false; }
void TransparentLookAndFeel::drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool) {}
void TransparentLookAndFeel::drawScrollbar (juce::Graphics&, juce::ScrollBar&, int, int, int, int, bool, int, int, bool, bool) {}
juce::ImageEffectFilter* TransparentLookAndFeel::getScrollbarEffect() { return nullptr; }
// With no minimum, the thumb is purely proportional: 10 units visible out of 1000 on a 200-pixel
// track give a thumb of 2 pixels.
int TransparentLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar&) { return 0; }
// A Viewport uses this unless it was given its own thickness, so by default its bars take no room
// from the content.
int TransparentLookAndFeel::getDefaultScrollbarWidth() { return 0; }
int TransparentLookAndFeel::getScrollbarButtonSize (juce::ScrollBar&) { return 0; }

} // namespace zt
