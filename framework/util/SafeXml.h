#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace zt
{

/** The deepest element nesting an outside document may have. None of ours
    comes near it (a bank holds presets that hold states: a handful of
    levels), and the dependency's XML parser recurses once per level, so a
    document thousands of levels deep would overflow the stack. */
constexpr int maximumXmlNesting = 256;

/** True when the text is a plain XML document nested at most maximumDepth
    levels deep, read the way the XML parser reads it: an optional header,
    comments and processing instructions, one root element whose attribute
    values are quoted, text, comments, CDATA sections, and only the five
    predefined entities and numeric character references. Processing
    instructions stand only before and after the root: inside an element
    followed by text, the parser reads them again and again for ever.

    Text that is not well-formed UTF-8 is refused (see isValidUtf8Text).
    Anything beyond the plain form is refused too, since the parser would follow it in
    ways a depth count cannot foresee: a document type declaration (its
    entities expand into elements and into each other, and can name files to
    read), other entities (the parser skips to the next semicolon wherever
    it is) and malformed markup (the parser carries on after an error). What
    follows the root element is not read by the parser and is not looked at.
*/
bool isPlainXmlWithin (const juce::String& text, int maximumDepth = maximumXmlNesting);

/** A text from a document as a message quotes it: its first 32 characters,
    and "..." when there were more. A value megabytes long would make the
    message unreadable where it is shown. */
juce::String excerptForMessage (const juce::String& text);

/** For numbers in documents from outside: empty when the attribute is
    absent or a finite number from minimum to maximum, else the message
    'invalid "<name>" attribute: expected a number from <minimum> to
    <maximum>, got "<text>"', the text quoted as excerptForMessage gives it. */
juce::String checkNumberAttribute (const juce::XmlElement& xml, const juce::String& name, double minimum, double maximum);

/** True when the bytes are well-formed UTF-8 without a zero byte: only such
    text may become a juce::String that the dependency's text functions walk
    safely. */
bool isValidUtf8Text (const void* data, size_t numBytes);

/** Removes every text element below the element. Our documents hold no
    text, and the dependency's single-line writer (its binary form among
    them) crashes on an element that follows text. */
void removeTextElements (juce::XmlElement& element);

/** juce::parseXML for text from outside: null unless isPlainXmlWithin and
    the parse succeeds. Every text that becomes XML goes through here: no
    other code of the program calls the dependency's parser (a test keeps
    the sources to that). */
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text);

/** The same for a file's whole contents (a UTF-8 byte order mark is skipped). */
std::unique_ptr<juce::XmlElement> parseXmlFileSafely (const juce::File& file);

/** juce::AudioProcessor::getXmlFromBinary for blobs from outside: the same
    binary form, refused unless its text is plain XML within the nesting limit
    and its length is that of the bytes after it (a final zero byte aside). */
std::unique_ptr<juce::XmlElement> getXmlFromBinarySafely (const void* data, int sizeInBytes);

/** A juce::PropertiesFile on the file. A properties file reads its file with
    the dependency's parser as it is made, writes each stored element again
    in the single-line form (which crashes on an element after text), and
    parses again every value that begins as markup when it saves. So a file
    there that is not plain XML within the nesting limit, holds text, or
    holds a value that would not pass the guard is moved to `aside` first,
    and the properties start empty. When it cannot be moved, the properties
    file is made on no file at all, so that nothing reads or writes it:
    getFile() then differs from the file asked for. */
std::unique_ptr<juce::PropertiesFile> openPropertiesFile (const juce::File& file, const juce::PropertiesFile::Options& options,
                                                          const juce::File& aside);

} // namespace zt
