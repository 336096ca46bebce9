// XML from outside: only plain documents within the nesting limit reach the
// recursive parser, and numbers are checked against their ranges.
#include "framework/util/SafeXml.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Checks the guards between outside XML and the recursive parser: isPlainXmlWithin judges the raw
// text, while parseXmlSafely and getXmlFromBinarySafely return null for what they refuse. Separate
// tests cover strict UTF-8 and number attributes, whose check returns an error text that is empty
// on success. The second half scans the program's own sources: comments are stripped, each line is
// matched against patterns for raw parser calls, and hits outside the two guard files fail the
// test.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}
} // namespace

TEST (SafeXml, PlainDocumentsPassAndEverythingTheParserCouldMisfollowIsRefused)
{
    // The check has to follow quotes, comments and CDATA as the parser would: a "/>" or "<x>"
    // inside them is text and opens or closes nothing. Once it has lost step with the parser, its
    // depth count means nothing, which is why malformed markup is refused and not skipped.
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

    for (const auto& c : cases)
        EXPECT_EQ (zt::isPlainXmlWithin (c.text), c.plain) << c.name;

    // An explicit limit replaces the default and is inclusive: depth 3 passes a limit of 3, depth
    // 4 does not.
    EXPECT_TRUE (zt::isPlainXmlWithin (nested (3), 3));
    EXPECT_FALSE (zt::isPlainXmlWithin (nested (4), 3));
}

TEST (SafeXml, DocumentsWrittenByTheDependencyArePlain)
{
    // Every text a note or a name may hold, as the writer escapes it.
    juce::XmlElement root ("setup");
    auto* child = root.createNewChildElement ("scribble");
    // Mixes the characters that must be escaped in an attribute with a tab, a line break, a
    // two-byte character and a control character. If the guard refused any form the writer gives
    // them, the program could not read back its own documents.
    child->setAttribute ("text", juce::String::fromUTF8 ("quotes \" ' <tags> & amps\ttab\nline \xc3\xa9\x01"));
    child->addTextElement ("a < b & c > d");
    root.createNewChildElement ("empty");

    const auto text = root.toString();
    ASSERT_TRUE (zt::isPlainXmlWithin (text)) << text;

    auto parsed = zt::parseXmlSafely (text);
    ASSERT_NE (parsed, nullptr);
    // False makes the order of attributes count too, so the round trip must reproduce the element
    // exactly.
    EXPECT_TRUE (parsed->isEquivalentTo (&root, false));
}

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
    // Nine bytes are long enough to hold those integers, so this one is refused for its content
    // and not for its length.
    EXPECT_EQ (zt::getXmlFromBinarySafely ("ZT_NODATA", 9), nullptr);

    juce::MemoryBlock deep;
    {
        // The stream needs its own scope: the block is trimmed to the bytes written when the
        // stream is destroyed, and only then is deep.getSize() right.
        juce::MemoryOutputStream out (deep, false);
        const auto text = nested (50000);
        out.writeInt (0x21324356);
        // The length must be the true one, or the blob could be refused for that and not for its
        // depth. Each level takes 7 bytes, "<a>" and "</a>", so 50000 levels give 350000.
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
    }
    EXPECT_EQ (zt::getXmlFromBinarySafely (deep.getData(), (int) deep.getSize()), nullptr);
}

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

    EXPECT_FALSE (zt::isValidUtf8Text ("a\0b", 3)) << "an embedded zero";
    // A null pointer is accepted as long as the length is zero.
    EXPECT_TRUE (zt::isValidUtf8Text (nullptr, 0));
}

TEST (SafeXml, NumberAttributesMustBeFiniteAndWithinTheirRange)
{
    // Both ends of the range belong to it: 1 and 1000 pass, 0.5 and 1000.01 do not. "nan" needs a
    // check of its own, since every ordering comparison with it is false and a plain test for too
    // small or too large would let it through.
    const struct
    {
        const char* value;
        bool accepted;
    } cases[] { { "120", true }, { "1", true }, { "1000", true }, { "0.5", false }, { "1000.01", false },
                { "nan", false }, { "inf", false }, { "-inf", false }, { "1e308", false } };

    for (const auto& c : cases)
    {
        juce::XmlElement xml ("setup");
        // Set as text, so the attribute holds exactly what a file could contain, including words
        // that are not digits.
        xml.setAttribute ("bpm", c.value);
        const auto error = zt::checkNumberAttribute (xml, "bpm", 1.0, 1000.0);
        EXPECT_EQ (error.isEmpty(), c.accepted) << c.value;

        if (! c.accepted)
        {
            // The limits 1.0 and 1000.0 appear without decimals, and the value is quoted as it was
            // written.
            EXPECT_EQ (error, "invalid \"bpm\" attribute: expected a number from 1 to 1000, got \"" + juce::String (c.value) + "\"");
        }
    }

    EXPECT_EQ (zt::checkNumberAttribute (juce::XmlElement ("setup"), "bpm", 1.0, 1000.0), "") << "an absent attribute is no error";

    // A value megabytes long is quoted by its start: the message must stay readable.
    juce::XmlElement huge ("setup");
    // Three million digits go in, and the message keeps the first 32 followed by three dots.
    huge.setAttribute ("bpm", juce::String::repeatedString ("9", 3000000));
    EXPECT_EQ (zt::checkNumberAttribute (huge, "bpm", 1.0, 1000.0),
               "invalid \"bpm\" attribute: expected a number from 1 to 1000, got \"" + juce::String::repeatedString ("9", 32) + "...\"");
}

namespace
{
/** The calls that hand text to the dependency's XML parser, or make a
    reader that does: only framework/util/SafeXml.cpp may make them, behind
    the nesting guard. */
const std::regex& rawParserCall()
{
    // The adjacent literals join into one alternation, built once on first use. Names that
    // continue before the bracket do not match, so getXmlFromBinarySafely passes where
    // getXmlFromBinary is caught. A bare PropertiesFile is no hit either: it must be constructed,
    // so a pointer type, a function returning one or PropertiesFile::Options stays allowed.
    static const std::regex pattern (
        R"(\bparseXML(IfTagMatches)?\s*\()"                                 // juce::parseXML, parseXMLIfTagMatches
        R"(|\bXmlDocument\b)"
        R"(|\bgetXmlFromBinary\s*\()"                                        // juce::AudioProcessor::getXmlFromBinary
        R"(|\bgetXmlValue\s*\()"                                             // juce::PropertySet::getXmlValue
        R"(|\bValueTree::(fromXml|readFromData|readFromGZIPData|readFromStream)\b)"
        R"(|\bPropertiesFile\s*>\s*\(|\bnew\s+(juce::)?PropertiesFile\b|\bPropertiesFile\s*[({]|\bPropertiesFile\s+\w+\s*[({])"
        R"(|\bApplicationProperties\b|\breadEntireXmlStream\b)"
        R"(|\bDrawable::createFrom(ImageData|ImageFile|SVGFile)\b)");
    return pattern;
}

/** The text without its comments, line breaks kept, so that a comment may name a call. */
std::string withoutComments (const std::string& text)
{
    std::string code;
    code.reserve (text.size());

    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text.compare (i, 2, "//") == 0)
        {
            // Stops on the line break without consuming it, so the copy at the end of the loop
            // keeps it.
            while (i < text.size() && text[i] != '\n')
                ++i;
        }
        else if (text.compare (i, 2, "/*") == 0)
        {
            for (i += 2; i < text.size() && text.compare (i, 2, "*/") != 0; ++i)
                if (text[i] == '\n')
                    code += '\n';

            // Steps from the star to the slash of the closing; the loop's own increment then moves
            // past it.
            ++i;
            continue;
        }

        // A line comment that ends the text without a line break leaves i at the end, where there
        // is nothing to copy.
        if (i < text.size())
            code += text[i];
    }

    return code;
}

/** The calls that hand text to the dependency's JSON parser: only
    framework/util/SafeJson.cpp may make them. */
const std::regex& rawJsonParserCall()
{
    static const std::regex pattern (R"(\bJSON::(parse|fromString)\s*\()");
    return pattern;
}

/** "path:line: text" of every call the pattern finds in the program's sources. */
std::vector<std::string> rawParserCallsIn (const juce::File& sourceRoot, const juce::String& folder, const std::regex& call)
{
    std::vector<std::string> found;

    for (const auto& entry : juce::RangedDirectoryIterator (sourceRoot.getChildFile (folder), true, "*.cpp;*.h", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        // Comments are removed from the whole file before it is split, because a block comment may
        // span several lines.
        std::istringstream code (withoutComments (file.loadFileAsString().toStdString()));
        std::string line;

        for (int number = 1; std::getline (code, line); ++number)
            if (std::regex_search (line, call))
                found.push_back (file.getRelativePathFrom (sourceRoot).toStdString() + ":" + std::to_string (number) + ": " + line);
    }

    return found;
}
} // namespace

TEST (SafeXml, TheRawParserCallsAreRecognised)
{
    // Tests the pattern itself on sample lines. A pattern that missed a call would let the source
    // scan below pass without a word, and one that was too broad would reject the guarded
    // functions.
    const struct
    {
        const char* line;
        bool raw;
    } cases[] {
        { "auto xml = juce::parseXML (text);", true },
        { "auto xml = juce::parseXMLIfTagMatches (file, \"bank\");", true },
        { "juce::XmlDocument document (text);", true },
        { "auto state = juce::AudioProcessor::getXmlFromBinary (data, size);", true },
        { "auto setup = settings->getXmlValue (\"audioSetup\");", true },
        { "auto tree = juce::ValueTree::fromXml (text);", true },
        { "auto tree = juce::ValueTree::readFromData (data, size);", true },
        { "storage = std::make_unique<juce::PropertiesFile> (file, options);", true },
        { "juce::PropertiesFile settings (file, options);", true },
        { "return juce::PropertiesFile (file, options).getValue (key);", true },
        { "auto image = juce::Drawable::createFromImageData (data, size);", true },
        { "auto xml = zt::parseXmlSafely (text);", false },
        { "auto state = getXmlFromBinarySafely (data, size);", false },
        { "juce::PropertiesFile::Options options;", false },
        { "std::unique_ptr<juce::PropertiesFile> openCheckFile (const juce::File& file);", false },
        { "std::unique_ptr<juce::PropertiesFile> settings;", false },
        { "auto drawable = juce::Drawable::createFromSVG (*xml);", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (std::regex_search (c.line, rawParserCall()), c.raw) << c.line;

    EXPECT_TRUE (std::regex_search ("auto parsed = juce::JSON::parse (json);", rawJsonParserCall()));
    EXPECT_TRUE (std::regex_search ("auto value = juce::JSON::fromString (text);", rawJsonParserCall()));
    EXPECT_FALSE (std::regex_search ("storage->setValue (key, juce::JSON::toString (value));", rawJsonParserCall()));
    EXPECT_FALSE (std::regex_search ("auto value = parseJsonSafely (text);", rawJsonParserCall()));

    // The blanks around each comment stay, and so does the line break inside the block comment, so
    // three lines go in and three come out.
    EXPECT_EQ (withoutComments ("a // parseXML (x)\nb /* XmlDocument\n */ c"), "a \nb \n c");
}

// Outside text becomes XML or JSON only through the nesting guards: a new
// call to a raw parser anywhere in the program fails here with its place.
TEST (SafeXml, NothingButTheGuardsCallTheRawParsers)
{
    const juce::File sourceRoot (QS_SOURCE_DIR);
    const struct
    {
        const std::regex& call;
        // A path prefix with the colon that ends the file name, so a file whose name merely begins
        // the same way is not taken for the guard.
        std::string guard;
    } guards[] {
        { rawParserCall(), "framework/util/SafeXml.cpp:" },
        { rawJsonParserCall(), "framework/util/SafeJson.cpp:" },
    };

    for (const auto& g : guards)
    {
        std::vector<std::string> calls;

        // The tests folder is not scanned: the sample lines above name these calls inside string
        // literals, which withoutComments keeps, and they would be reported as hits.
        for (const auto* folder : { "app", "engine", "framework", "framework_ui", "product_ui", "tools", "bench" })
            for (auto& call : rawParserCallsIn (sourceRoot, folder, g.call))
                calls.push_back (std::move (call));

        // rfind with position 0 can match only at the start, so this is a prefix test.
        const auto inGuard = [&] (const std::string& call) { return call.rfind (g.guard, 0) == 0; };
        // An empty result would look like success if the root were wrong or the pattern broken.
        // The guard's own call must therefore be found before the absence of others means
        // anything.
        EXPECT_GE (std::count_if (calls.begin(), calls.end(), inGuard), 1) << g.guard << " calls the parser itself: the scan read the sources";
        calls.erase (std::remove_if (calls.begin(), calls.end(), inGuard), calls.end());

        // ADD_FAILURE does not end the test, so one run lists all the remaining calls for both
        // parsers.
        for (const auto& call : calls)
            ADD_FAILURE() << "a raw parser call outside " << g.guard << " " << call;
    }
}
