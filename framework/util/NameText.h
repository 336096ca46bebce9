#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** The text as a name may hold it: tabs and line breaks become spaces, every
    other control character goes and so do the bidirectional embeddings,
    overrides and isolates (U+202A to U+202E, U+2066 to U+2069), which could
    make a name or a file name read as another; what is no Unicode character (a lone
    surrogate, a value past U+10FFFF, U+FFFE, U+FFFF) becomes U+FFFD. The
    result is valid UTF-8 and may stand in any XML document. Names pasted
    from other programs bring all of these along. */
juce::String cleanNameText (const juce::String& text);

/** A file name made from a name, cleaned as cleanNameText does: characters
    that file names cannot hold are removed, and so are dots and spaces at its start, so that a typed
    "../x" neither leaves the folder nor becomes a hidden file. whenEmpty
    when nothing is left. */
juce::String fileNameForName (const juce::String& name, const juce::String& whenEmpty);

/** Makes the text field of a name dialog fit for the user: what is typed or
    pasted is cleaned as cleanNameText does and stops at maxLength characters
    (0: no limit), and the text it holds now is cleaned and cut here, where
    the user sees it. Once the field's window is on screen the field takes
    the keyboard focus with its text selected, so typing replaces it: an
    alert window would give its first button the focus otherwise.
    Message thread only. */
void prepareNameField (juce::TextEditor& field, int maxLength);

} // namespace zt
