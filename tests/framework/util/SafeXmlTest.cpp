// XML from outside: only plain documents within the nesting limit reach the
// recursive parser, and numbers are checked against their ranges.
#include "framework/util/SafeXml.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>

namespace
{
// Puts all opening tags before all closing ones, so nested (2) gives "<a><a></a></a>". The depth
// counts the root element too, and the text takes seven bytes per level.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}
} // namespace

// "Plain" is narrower than well-formed XML in some places and looser in others. A processing
// instruction passes before and after the root but is refused inside it, and any document type or
// self-defined entity is refused. Text behind the root passes because reading ends there. Tags
// inside CDATA, comments or quoted values must not count as elements: the three <x> in the CDATA
// section are never closed, yet that document passes. In the malformed case, the byte 0xF0
// announces a four-byte character but a quote follows.
TEST (SafeXml, PlainDocumentsPassAndEverythingTheParserCouldMisfollowIsRefused)
{
    const struct
    {
        const char* name;
        juce::String text;
        bool plain;
    } cases[] {
        { "header, comments and instructions", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><?pi x?><r a=\"1\" b='2'><!-- <x> --></r><?after?>", true },
        { "text, CDATA and every entity we write",
          "<r t=\"&amp;&lt;&gt;&quot;&apos;&#10;&#x1F;\">a &amp; b<![CDATA[<x><x><x>]]><!-- <y> -->c</r>", true },
        { "a processing instruction inside an element", "<r><?p x?>text</r>", false },
        { "malformed UTF-8", juce::String::fromUTF8 ("<r a=\"\xf0\"/>"), false },
        { "empty elements beside each other", "<r>" + juce::String::repeatedString ("<p n=\"1\"/>", 1000) + "</r>", true },
        { "a slash inside a quoted value", "<r v=\"/>\"><s v='a>b'/></r>", true },
        { "text after the root is not read", "<r/>trailing <<< garbage", true },
        { "nested as deep as allowed", nested (256), true },
        { "one level deeper", nested (257), false },
        { "40000 levels", nested (40000), false },
        { "unclosed elements", juce::String::repeatedString ("<a>", 300), false },
        { "a document type", "<!DOCTYPE r [<!ENTITY e \"<a><a/></a>\">]><r>&e;</r>", false },
        { "a document type after the header", "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"/etc/passwd\"><r/>", false },
        { "a named entity", "<r>&e;</r>", false },
        { "an entity without its semicolon", "<r a=\"&amp\"/>", false },
        { "a character reference cut short", "<r a=\"&#x\"/>", false },
        { "a character reference that is too long", "<r a=\"&#x123456789;\"/>", false },
        { "an unquoted value", "<r a=1/>", false },
        { "a quote where a name belongs", "<r \"><a><a></a></a></r>", false },
        { "a stray markup declaration inside", "<r><!x <a><a>", false },
        { "no root", "just text", false },
        { "empty", "", false },
    };

    // No limit is passed here, so the nested cases pin the default: 256 levels pass and 257 do
    // not.
    for (const auto& c : cases)
        EXPECT_EQ (zt::isPlainXmlWithin (c.text), c.plain) << c.name;

    // A limit given by the caller is inclusive as well: with 3, three levels pass and the fourth
    // is refused.
    EXPECT_TRUE (zt::isPlainXmlWithin (nested (3), 3));
    EXPECT_FALSE (zt::isPlainXmlWithin (nested (4), 3));
}

// Guards against a check that is too strict: if it refused something the JUCE writer produces,
// saved data could not be read back. The text goes from the writer through the check to the parser
// and is then compared with the tree it came from.
TEST (SafeXml, DocumentsWrittenByTheDependencyArePlain)
{
    // Every text a note or a name may hold, as the writer escapes it.
    juce::XmlElement root ("setup");
    auto* child = root.createNewChildElement ("scribble");
    // Mixes markup characters, both kinds of quote, white space, a two-byte UTF-8 character and
    // the control character U+0001, which the writer has to express as a character reference.
    child->setAttribute ("text", juce::String::fromUTF8 ("quotes \" ' <tags> & amps\ttab\nline \xc3\xa9\x01"));
    child->addTextElement ("a < b & c > d");
    root.createNewChildElement ("empty");

    // By default toString() also writes the XML header, so the check sees a whole document and not
    // just the root element.
    const auto text = root.toString();
    ASSERT_TRUE (zt::isPlainXmlWithin (text)) << text;

    auto parsed = zt::parseXmlSafely (text);
    ASSERT_NE (parsed, nullptr);
    // The false means that the order of attributes counts too, so the comparison is the strict
    // one.
    EXPECT_TRUE (parsed->isEquivalentTo (&root, false));
}

// A blob is a four-byte magic number, a four-byte length and then the XML as UTF-8. It is refused
// when the header does not fit or when the text inside fails the same check as any other document.
TEST (SafeXml, TheHostBlobFormRoundTripsAndRefusesWhatIsNotPlain)
{
    juce::XmlElement root ("setup");
    root.setAttribute ("version", 1);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (root, blob);

    auto parsed = zt::getXmlFromBinarySafely (blob.getData(), (int) blob.getSize());
    ASSERT_NE (parsed, nullptr);
    EXPECT_TRUE (parsed->isEquivalentTo (&root, false));

    // Cut short, wrong magic, and a text that is too deep.
    EXPECT_EQ (zt::getXmlFromBinarySafely (blob.getData(), 8), nullptr);
    // Nine bytes are enough for the eight-byte header, so this must be refused for its first four
    // bytes, which are not the magic number.
    EXPECT_EQ (zt::getXmlFromBinarySafely ("ZT_NODATA", 9), nullptr);

    juce::MemoryBlock deep;
    {
        // The false makes the stream start at the beginning of the block instead of appending. The
        // block gets its final size when the stream is destroyed, so the inner scope has to end
        // before getSize() is used.
        juce::MemoryOutputStream out (deep, false);
        const auto text = nested (50000);
        // The same magic number that copyXmlToBinary writes. With a correct header, the depth of
        // the text is what is left to refuse.
        out.writeInt (0x21324356);
        // The length counts bytes without a terminating zero, here 50000 * 7 = 350000.
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
    }
    EXPECT_EQ (zt::getXmlFromBinarySafely (deep.getData(), (int) deep.getSize()), nullptr);
}

// The refused sequences each break a different rule of UTF-8. E0 8B 9A would decode to U+02DA,
// which fits in two bytes, and C0 AF to a slash, which fits in one. ED A0 80 would be U+D800, the
// first surrogate, and F4 90 80 80 would be U+110000, one past the last code point.
TEST (SafeXml, OnlyStrictUtf8IsText)
{
    const struct
    {
        const char* bytes;
        bool valid;
    } cases[] {
        { "plain", true }, { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", true },
        { "\xc3", false },                 // cut short
        { "\xe0\x8b\x9a", false },         // overlong
        { "\xc0\xaf", false },             // overlong slash
        { "\xed\xa0\x80", false },         // a surrogate
        { "\xf4\x90\x80\x80", false },     // beyond U+10FFFF
        { "\x80", false },                 // a lone continuation
        { "\xf8\x88\x80\x80\x80", false }, // five bytes
    };

    for (const auto& c : cases)
        EXPECT_EQ (zt::isValidUtf8Text (c.bytes, std::strlen (c.bytes)), c.valid) << c.bytes;

    // The length is written out because strlen would stop at the zero and pass only the valid "a".
    EXPECT_FALSE (zt::isValidUtf8Text ("a\0b", 3)) << "an embedded zero";
    // Empty text is valid, and with a length of zero the pointer may be null.
    EXPECT_TRUE (zt::isValidUtf8Text (nullptr, 0));
}

// Both ends of the range belong to it: 1 and 1000 pass, 0.5 and 1000.01 do not. NaN needs care
// because every ordered comparison with it is false, so a test for "below or above" alone would
// let it through. 1e308 is finite as a double and fails only on the range.
TEST (SafeXml, NumberAttributesMustBeFiniteAndWithinTheirRange)
{
    const struct
    {
        // Kept as text so that the check has to parse "nan" and "inf" itself, as it would when
        // they come from a document.
        const char* value;
        bool accepted;
    } cases[] { { "120", true }, { "1", true }, { "1000", true }, { "0.5", false }, { "1000.01", false },
                { "nan", false }, { "inf", false }, { "-inf", false }, { "1e308", false } };

    for (const auto& c : cases)
    {
        juce::XmlElement xml ("setup");
        xml.setAttribute ("bpm", c.value);
        // The result is the error text, and an empty string means that the value was accepted.
        const auto error = zt::checkNumberAttribute (xml, "bpm", 1.0, 1000.0);
        EXPECT_EQ (error.isEmpty(), c.accepted) << c.value;

        if (! c.accepted)
        {
            // The message quotes the attribute as it was written, not as it was parsed, and shows
            // whole limits without decimals.
            EXPECT_EQ (error, "invalid \"bpm\" attribute: expected a number from 1 to 1000, got \"" + juce::String (c.value) + "\"");
        }
    }

    // A caller that needs the attribute has to test for its presence itself.
    EXPECT_EQ (zt::checkNumberAttribute (juce::XmlElement ("setup"), "bpm", 1.0, 1000.0), "") << "an absent attribute is no error";
}
