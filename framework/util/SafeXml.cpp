#include "framework/util/SafeXml.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace zt
{
namespace
{
/** Follows the text as the XML parser would read a plain document, counting
    the depth instead of recursing. Any deviation from the plain form fails. */
class PlainXmlScanner
{
public:
    PlainXmlScanner (const juce::String& text, int maximumDepthToAllow)
        : cursor (text.getCharPointer()), maximumDepth (maximumDepthToAllow)
    {
    }

    bool scanDocument()
    {
        skipMisc();

        if (! startsWith ("<") || startsWith ("<!") || startsWith ("</"))
            return false;

        int depth = 0;

        do
        {
            if (! scanMarkupInContent (depth))
                return false;

            if (depth > maximumDepth)
                return false;
        }
        while (depth > 0 && scanTextUpToMarkup());

        return depth == 0;
    }

private:
    /** White space, comments and processing instructions, as before and around the root. */
    void skipMisc()
    {
        for (;;)
        {
            cursor.incrementToEndOfWhitespace();

            if (startsWith ("<!--"))
            {
                if (! skipPast (4, "-->"))
                    return;
            }
            else if (startsWith ("<?"))
            {
                if (! skipPast (2, "?>"))
                    return;
            }
            else
            {
                return;
            }
        }
    }

    /** At a '<' inside an element (or the root): one piece of markup. */
    bool scanMarkupInContent (int& depth)
    {
        if (startsWith ("<!--"))
            return skipPast (4, "-->");

        if (startsWith ("<![CDATA["))
            return depth > 0 && skipPast (9, "]]>");


        if (startsWith ("</"))
        {
            cursor += 2;

            if (! skipName())
                return false;

            cursor.incrementToEndOfWhitespace();

            if (*cursor != '>')
                return false;

            ++cursor;
            --depth;
            return true;
        }

        ++cursor;

        if (! skipName())
            return false;

        for (;;)
        {
            const bool spaced = skipWhitespace();

            if (startsWith ("/>"))
            {
                cursor += 2;
                return true;
            }

            if (*cursor == '>')
            {
                ++cursor;
                ++depth;
                return true;
            }

            if (! spaced || ! skipName())
                return false;

            cursor.incrementToEndOfWhitespace();

            if (*cursor != '=')
                return false;

            ++cursor;
            cursor.incrementToEndOfWhitespace();

            if (! skipQuoted())
                return false;
        }
    }

    /** Text inside an element, up to the next markup; false at the end of the text. */
    bool scanTextUpToMarkup()
    {
        return skipCharacterDataUpTo ('<');
    }

    bool skipQuoted()
    {
        const auto quote = *cursor;

        if (quote != '"' && quote != '\'')
            return false;

        ++cursor;

        if (! skipCharacterDataUpTo (quote))
            return false;

        ++cursor;
        return true;
    }

    /** Characters and entities up to the terminator, which stays; false at the end of the text. */
    bool skipCharacterDataUpTo (juce::juce_wchar terminator)
    {
        for (;;)
        {
            const auto c = *cursor;

            if (c == 0)
                return false;

            if (c == terminator)
                return true;

            if (c == '&')
            {
                if (! skipEntity())
                    return false;

                continue;
            }

            ++cursor;
        }
    }

    /** "&amp;", "&quot;", "&apos;", "&lt;", "&gt;", "&#digits;" or "&#xhex;", with
        the lengths the parser reads; anything else fails. */
    bool skipEntity()
    {
        for (const char* name : { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" })
        {
            if (startsWith (name))
            {
                cursor += (int) std::strlen (name);
                return true;
            }
        }

        if (! startsWith ("&#"))
            return false;

        cursor += 2;
        const bool hex = *cursor == 'x';
        const int maximumDigits = hex ? 8 : 12;

        if (hex)
            ++cursor;

        int digits = 0;

        while (hex ? juce::CharacterFunctions::getHexDigitValue (*cursor) >= 0
                   : (*cursor >= '0' && *cursor <= '9'))
        {
            if (++digits > maximumDigits)
                return false;

            ++cursor;
        }

        if (digits == 0 || *cursor != ';')
            return false;

        ++cursor;
        return true;
    }

    /** An element or attribute name in the parser's identifier characters. */
    bool skipName()
    {
        const auto start = cursor;

        while (isNameCharacter (*cursor))
            ++cursor;

        return cursor != start;
    }

    static bool isNameCharacter (juce::juce_wchar c) noexcept
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool skipWhitespace()
    {
        const auto start = cursor;
        cursor.incrementToEndOfWhitespace();
        return cursor != start;
    }

    bool startsWith (const char* token) const
    {
        auto probe = cursor;

        for (auto* t = token; *t != 0; ++t, ++probe)
            if (*probe != (juce::juce_wchar) (unsigned char) *t)
                return false;

        return true;
    }

    bool skipPast (int openingLength, const char* terminator)
    {
        cursor += openingLength;
        const auto found = cursor.indexOf (juce::CharPointer_ASCII (terminator));

        if (found < 0)
            return false;

        cursor += found + (int) std::strlen (terminator);
        return true;
    }

    juce::String::CharPointerType cursor;
    const int maximumDepth;
};

/** The file's bytes as text, when they are strict UTF-8 (after an optional
    byte order mark): the bytes are checked before any text function walks them. */
bool readUtf8File (const juce::File& file, juce::String& text)
{
    juce::MemoryBlock data;

    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return false;

    const auto* bytes = static_cast<const char*> (data.getData());
    auto size = data.getSize();

    if (size >= 3 && std::memcmp (bytes, "\xef\xbb\xbf", 3) == 0)
        bytes += 3, size -= 3;

    if (! isValidUtf8Text (bytes, size))
        return false;

    text = juce::String::fromUTF8 (bytes, (int) size);
    return true;
}

/** A document without a single text element: none of the settings files we write holds one. */
bool holdsNoText (const juce::XmlElement* element)
{
    if (element == nullptr || element->isTextElement())
        return false;

    for (auto* child : element->getChildIterator())
        if (! holdsNoText (child))
            return false;

    return true;
}
} // namespace

bool isValidUtf8Text (const void* data, size_t numBytes)
{
    // The dependency's text functions step over a malformed sequence by what
    // its first byte claims, past the end of the text, and size an overlong
    // one by its value but copy all its bytes; an embedded zero would cut the
    // text short of what was checked. So: strict UTF-8 (RFC 3629), no zero.
    const auto* bytes = static_cast<const unsigned char*> (data);

    if (numBytes > (size_t) std::numeric_limits<int>::max())
        return false;

    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = bytes[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The continuation bytes, and the range of the first one that keeps
        // the sequence shortest and out of the surrogates.
        int continuations = 0;
        unsigned char low = 0x80, high = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)       continuations = 1;
        else if (lead == 0xe0)                  continuations = 2, low = 0xa0;
        else if (lead == 0xed)                  continuations = 2, high = 0x9f;
        else if (lead >= 0xe1 && lead <= 0xef)  continuations = 2;
        else if (lead == 0xf0)                  continuations = 3, low = 0x90;
        else if (lead >= 0xf1 && lead <= 0xf3)  continuations = 3;
        else if (lead == 0xf4)                  continuations = 3, high = 0x8f;
        else                                    return false;

        if (numBytes - i <= (size_t) continuations)
            return false;

        for (int k = 1; k <= continuations; ++k)
        {
            const auto next = bytes[i + (size_t) k];

            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf))
                return false;
        }

        i += (size_t) continuations + 1;
    }

    return true;
}

bool isPlainXmlWithin (const juce::String& text, int maximumDepth)
{
    const auto* raw = text.toRawUTF8();

    if (! isValidUtf8Text (raw, std::strlen (raw)))
        return false;

    return PlainXmlScanner (text, maximumDepth).scanDocument();
}

juce::String excerptForMessage (const juce::String& text)
{
    constexpr int maxLength = 32;
    return text.length() > maxLength ? text.substring (0, maxLength) + "..." : text;
}

juce::String checkNumberAttribute (const juce::XmlElement& xml, const juce::String& name, double minimum, double maximum)
{
    if (! xml.hasAttribute (name))
        return {};

    const auto number = xml.getDoubleAttribute (name);

    if (std::isfinite (number) && number >= minimum && number <= maximum)
        return {};

    const auto limit = [] (double bound)
    {
        return std::abs (bound) < 1.0e15 && bound == std::floor (bound) ? juce::String ((juce::int64) bound) : juce::String (bound);
    };

    return "invalid \"" + name + "\" attribute: expected a number from " + limit (minimum) + " to " + limit (maximum)
         + ", got \"" + excerptForMessage (xml.getStringAttribute (name)) + "\"";
}

void removeTextElements (juce::XmlElement& element)
{
    for (auto* child = element.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();

        if (child->isTextElement())
            element.removeChildElement (child, true);
        else
            removeTextElements (*child);

        child = next;
    }
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text)
{
    if (! isPlainXmlWithin (text))
        return nullptr;

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> parseXmlFileSafely (const juce::File& file)
{
    // Read as text first: the parser given a file would also read the files a
    // document type declaration names.
    juce::String text;
    return readUtf8File (file, text) ? parseXmlSafely (text) : nullptr;
}

std::unique_ptr<juce::XmlElement> getXmlFromBinarySafely (const void* data, int sizeInBytes)
{
    // The binary form of juce::AudioProcessor::copyXmlToBinary: a magic
    // number, the text's length and the text in UTF-8.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (textLength <= 0)
        return nullptr;

    // The writer ends the text with a zero byte, which the length leaves out.
    // A length that disagrees with the bytes there is damage either way: one
    // too small would cut the text, one too large claims text that is not there.
    const auto* text = static_cast<const char*> (data) + 8;
    const auto available = sizeInBytes - 8;

    if (textLength != available && ! (textLength == available - 1 && text[textLength] == 0))
        return nullptr;

    auto length = (size_t) textLength;

    if (length > 0 && text[length - 1] == 0)
        --length;

    if (! isValidUtf8Text (text, length))
        return nullptr;

    return parseXmlSafely (juce::String::fromUTF8 (text, (int) length));
}

std::unique_ptr<juce::PropertiesFile> openPropertiesFile (const juce::File& file, const juce::PropertiesFile::Options& options,
                                                          const juce::File& aside)
{
    // The properties file's own reader parses whatever it finds, following
    // document type declarations and recursing once per level, and writes each
    // stored element again in the single-line form, which crashes on an
    // element that follows text. An empty file holds nothing it could misread.
    juce::String text;
    const auto plain = ! file.existsAsFile() || file.getSize() == 0 || (readUtf8File (file, text) && holdsNoText (parseXmlSafely (text).get()));

    if (plain)
    {
        auto properties = std::make_unique<juce::PropertiesFile> (file, options);

        // Its writer parses again every value that begins as markup: an
        // escaped document in an attribute would reach the parser unguarded,
        // and come back as an element the reader writes again.
        const auto& values = properties->getAllProperties().getAllValues();
        const auto unsafe = std::any_of (values.begin(), values.end(), [] (const juce::String& value)
        {
            return value.trimStart().startsWithChar ('<') && ! holdsNoText (parseXmlSafely (value).get());
        });

        if (! unsafe)
            return properties;
    }

    if (! file.moveFileTo (aside))
        return std::make_unique<juce::PropertiesFile> (juce::File(), options);

    return std::make_unique<juce::PropertiesFile> (file, options);
}

} // namespace zt
