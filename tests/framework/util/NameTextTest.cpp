/*
 * Checks the cleaning of names that users type or paste, for use as text, as file names and in a
 * text field. The helpers at the top judge a result on their own terms: one decodes the UTF-8 byte
 * by byte, the other looks for control characters. Inputs are built from raw bytes or from code
 * points, so that the tests can also feed in text no well-formed string would hold. The same
 * cleaning is then followed into file names and into an editor with a length limit.
 */
#include "framework/util/NameText.h"

#include <gtest/gtest.h>

namespace
{
/** True when the bytes are UTF-8 as the standard has it: no overlong forms,
    no surrogates, nothing past U+10FFFF. */
bool isStrictUtf8 (const juce::String& text)
{
    const auto* p = reinterpret_cast<const juce::uint8*> (text.toRawUTF8());

    while (*p != 0)
    {
        const auto lead = *p++;
        int extra = 0;
        // The smallest code point that needs a sequence of this length; anything below it was
        // written with too many bytes. The bytes c0 af decode to 0x2f, under the minimum of 0x80,
        // and are refused.
        juce::uint32 c = lead, minimum = 0;

        if (lead < 0x80)                 { extra = 0; }
        else if ((lead & 0xe0) == 0xc0)  { extra = 1; c = lead & 0x1f; minimum = 0x80; }
        else if ((lead & 0xf0) == 0xe0)  { extra = 2; c = lead & 0x0f; minimum = 0x800; }
        else if ((lead & 0xf8) == 0xf0)  { extra = 3; c = lead & 0x07; minimum = 0x10000; }
        else                             { return false; }

        for (int i = 0; i < extra; ++i, ++p)
        {
            // The terminating zero is no continuation byte either, so a sequence cut off at the
            // end of the text stops here and the loop never reads past it.
            if ((*p & 0xc0) != 0x80)
                return false;

            c = (c << 6) | (*p & 0x3f);
        }

        // The length bits alone let too much through: f7 bf bf bf gives 0x1fffff, above the last
        // code point, and ed a0 80 gives 0xd800, a surrogate.
        if (c < minimum || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            return false;
    }

    return true;
}

bool hasControlCharacter (const juce::String& text)
{
    // Walks by characters, not bytes. The guitar emoji below is stored as f0 9f 8e b8, and its
    // bytes 9f and 8e would look like C1 controls.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (const auto c = p.getAndAdvance(); c < 0x20 || (c >= 0x7f && c <= 0x9f))
            return true;

    return false;
}

// The length comes from strlen, so the bytes may be anything but zero.
juce::String fromBytes (const char* bytes)
{
    return juce::String::fromUTF8 (bytes, (int) std::strlen (bytes));
}

// Names each code point directly, which allows values such as 0xd800 that no valid UTF-8 literal
// can express.
juce::String fromCharacters (std::initializer_list<juce::juce_wchar> characters)
{
    juce::String text;

    for (const auto c : characters)
        text += juce::String::charToString (c);

    return text;
}

TEST (NameText, CleanedNamesAreValidTextThatEveryXmlDocumentCanHold)
{
    struct Case { const char* what; juce::String input; juce::String expected; };
    // Three outcomes are told apart: line breaks and tabs become spaces, other controls and
    // direction marks vanish, and code points not fit for text become U+FFFD. The row of
    // neighbours holds the edges of the removed ranges: 0x2029 and 0x202f enclose 202a to 202e,
    // 0x2065 and 0x206a enclose 2066 to 2069. Some literals are split because a hex escape
    // swallows any hex digits after it: "\x01B" would be a single character.
    const Case cases[] = {
        { "plain text stays",             "Drum Smash",                                   "Drum Smash" },
        { "accents and emoji stay",       juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xf0\x9f\x8e\xb8")),
                                          juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xf0\x9f\x8e\xb8")) },
        { "line breaks and tabs: spaces", "Drum\nSmash\tTwo\r",                           "Drum Smash Two " },
        { "other C0 controls go",         fromBytes ("A\x01" "B\x1b" "C\x7f" "D"),        "ABCD" },
        { "C1 controls go",               fromCharacters ({ 'A', 0x85, 0x9f, 'B' }),      "AB" },
        { "a lone surrogate is replaced", fromCharacters ({ 'A', 0xd800, 'B' }),          fromCharacters ({ 'A', 0xfffd, 'B' }) },
        { "non-characters are replaced",  fromCharacters ({ 0xfffe, 0xffff }),            fromCharacters ({ 0xfffd, 0xfffd }) },
        { "past U+10FFFF is replaced",    fromCharacters ({ 'A', 0x110000 }),             fromCharacters ({ 'A', 0xfffd }) },
        { "bidirectional overrides go",   fromCharacters ({ 'x', 0x202e, 'p', 'f', 'k', '.', 'e', 'x', 'e' }), "xpfk.exe" },
        { "every embedding and isolate",  fromCharacters ({ 'A', 0x202a, 0x202b, 0x202c, 0x202d, 0x202e, 0x2066, 0x2067, 0x2068, 0x2069, 'B' }), "AB" },
        { "their neighbours stay",        fromCharacters ({ 0x2029, 0x202f, 0x2065, 0x206a, 0x200f }),
                                          fromCharacters ({ 0x2029, 0x202f, 0x2065, 0x206a, 0x200f }) },
        { "empty stays empty",            {},                                             {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto cleaned = zt::cleanNameText (c.input);
        EXPECT_EQ (cleaned, c.expected);
        EXPECT_TRUE (isStrictUtf8 (cleaned));
    }

    // Bytes that are no UTF-8, as the clipboard of another program may hold them.
    for (const auto* bytes : { "ab\xff" "cd", "ab\xc0\xaf" "cd", "ab\xed\xa0\x80" "cd", "ab\xf7\xbf\xbf\xbf" "cd", "ab\xe2\x82" })
    {
        // The inputs are a stray byte, an overlong form, an encoded surrogate, a value past the
        // last code point and a sequence cut short. Only properties of the result are checked, so
        // how many replacement characters appear is left open.
        const auto cleaned = zt::cleanNameText (fromBytes (bytes));
        EXPECT_TRUE (isStrictUtf8 (cleaned)) << juce::String::toHexString (bytes, (int) std::strlen (bytes));
        EXPECT_FALSE (hasControlCharacter (cleaned));
        EXPECT_TRUE (cleaned.startsWith ("ab"));

        // A document holding the name is read back whole by an XML parser.
        juce::XmlElement preset ("preset");
        preset.setAttribute ("name", cleaned);
        const auto parsed = juce::parseXML (preset.toString());
        ASSERT_NE (parsed, nullptr);
        EXPECT_EQ (parsed->getStringAttribute ("name"), cleaned);
        // JUCE writes a control character in an attribute as a numeric reference, for example to
        // character 27 for an escape. XML 1.0 forbids most of these, so the text is searched even
        // though JUCE's own parser has read it back.
        for (int control = 1; control < 0x20; ++control)
            EXPECT_FALSE (preset.toString().contains ("&#" + juce::String (control) + ";")) << "no reference to a control character";
    }
}

TEST (NameText, FileNamesFromNamesStayInTheirFolderAndAreNeverHidden)
{
    struct Case { const char* name; const char* expected; };
    // Separators, colons and quotes are dropped and so are dots and spaces at the front:
    // "../../../../x/evil" loses its slashes and then its eight leading dots, leaving "xevil". A
    // dot further in stays, as in "v1.2". When nothing is left, the second argument is the name.
    const Case cases[] = {
        { "Bass",                "Bass" },
        { "A/B: \"test\"",       "AB test" },
        { "../../../../x/evil",  "xevil" },
        { ".hidden",             "hidden" },
        { " . .x",               "x" },
        { "...",                 "Untitled" },
        { "",                    "Untitled" },
        { "Lead\x01Synth",       "LeadSynth" },
        { "v1.2",                "v1.2" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zt::fileNameForName (c.name, "Untitled"), c.expected) << c.name;

    // A right-to-left override would show "Drums <RLO>pfk.exe" as "Drums exe.kfp".
    const auto spoof = juce::String ("Drums ") + juce::String::charToString (0x202e) + "pfk.exe";
    EXPECT_EQ (zt::fileNameForName (spoof, "Untitled"), "Drums pfk.exe");
    // Two direction marks and nothing else: the name is empty once they are removed, so the
    // fallback applies.
    EXPECT_EQ (zt::fileNameForName (juce::String::charToString (0x2067) + juce::String::charToString (0x2069), "Untitled"), "Untitled");
}

TEST (NameText, ANameFieldTakesCleanTextUpToItsLimitWhereTheUserSeesIt)
{
    // The editors below are JUCE components and need its GUI side running for as long as they
    // exist.
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto seventy = juce::String::repeatedString ("x", 70);

    struct Case
    {
        const char* what;
        juce::String before;      // the field's text when the dialog opens
        // An empty range only places the caret; a longer one is what the typed text replaces.
        juce::Range<int> selected;
        juce::String typed;       // typed or pasted: both insert at the caret
        juce::String expected;
    };

    // The limit is 63 throughout. Sixty letters leave room for three more, so "bcdef" arrives as
    // "bcd". Pasting over all eight characters of "Old name" frees their room first, so the full
    // 63 fit.
    const Case cases[] = {
        { "a long proposal is cut when shown", seventy,                            {}, {},                           seventy.substring (0, 63) },
        { "typing stops at the limit",         seventy.substring (0, 63),          { 63, 63 }, "y",              seventy.substring (0, 63) },
        { "a paste fills up to the limit",     juce::String::repeatedString ("a", 60), { 60, 60 }, "bcdef",      juce::String::repeatedString ("a", 60) + "bcd" },
        { "a paste over the selection",        "Old name",                         { 0, 8 }, seventy,            seventy.substring (0, 63) },
        { "control bytes of a paste go",       {},                                 {}, "Lead\x01" "\x02 Synth\n",  "Lead Synth " },
        { "a proposal is cleaned too",         "Bad\x1b" "Name",                   { 7, 7 }, {},                 "BadName" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::TextEditor field;
        field.setText (c.before, false);
        // Called after the text is set, so it must also clean and cut what the field already
        // holds. The selection follows because its positions count in the cleaned text: "BadName"
        // has 7 characters, one fewer than the proposal.
        zt::prepareNameField (field, 63);
        field.setHighlightedRegion (c.selected);

        if (c.typed.isNotEmpty())
            field.insertTextAtCaret (c.typed);

        EXPECT_EQ (field.getText(), c.expected);
    }

    juce::TextEditor unlimited;
    // A limit of 0 means none: all 70 letters stay and only the control character is lost.
    zt::prepareNameField (unlimited, 0);
    unlimited.insertTextAtCaret (seventy + "\x01");
    EXPECT_EQ (unlimited.getText(), seventy) << "no limit: only the cleaning";
}
} // namespace
