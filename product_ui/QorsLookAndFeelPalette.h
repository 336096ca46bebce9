#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The family's colours and faces, shared by the family look-and-feels and
    the family editor's preferences window.

    The faces come from the resource repository of the resources singleton.
    Without resources, or when the archive lacks a face, a font falls back to
    JUCE's default font, so a missing face never crashes a paint call.
*/
struct QorsLookAndFeelPalette
{
    static inline const juce::Colour background { 0xff000000 };      // windows, alerts, menus
    static inline const juce::Colour fill { 0xff282828 };            // buttons and fields
    static inline const juce::Colour text { 0xffbcbbb5 };
    static inline const juce::Colour accent { 0xffeb6046 };          // pressed or selected fill
    static inline const juce::Colour textOnAccent { 0xff282828 };
    static inline const juce::Colour disabledFill { 0xff161616 };    // also an inactive title bar
    static inline const juce::Colour disabledText { 0xff40403e };

    static constexpr const char* regularFace = "Myriad Pro Regular";
    static constexpr const char* semiboldFace = "Myriad Pro Semibold";

    /** The named face of the resources' repository at the height. */
    static juce::Font getFont (const juce::String& faceName, float height);
};
