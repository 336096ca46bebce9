#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The family's popup menus: black, borderless, with an accent bar under
    the highlighted item, a dot for a ticked item and a filled arrow for a
    sub-menu. */
class QorsPopupMenuLookAndFeel : public juce::LookAndFeel_V2
{
public:
    QorsPopupMenuLookAndFeel();
    ~QorsPopupMenuLookAndFeel() override;

    /** The process-wide instance, made on the first call (after the resources
        exist). Never deleted by users. */
    static QorsPopupMenuLookAndFeel& getInstance();

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    /** The width a text needs, but never more than half the width of the
        main screen; a longer text is drawn shortened. */
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

private:
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorsPopupMenuLookAndFeel)
};
