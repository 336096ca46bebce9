// Preset and bank XML documents: building, round trips and the checks that
// keep foreign, newer or damaged documents out of the database.

#include "framework/presets/Base64.h"
#include "tests/framework/presets/PresetTestSupport.h"

namespace
{

using namespace presets_test;
using zt::PresetManager;

// Gives null for text that is not well-formed XML. Tests that expect a refusal should check for
// that, since importPreset refuses null as well.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    return juce::parseXML (text);
}

// Keeps the order of the attributes in the element, so comparing the joined names checks their
// order as well as their presence.
juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;

    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));

    return names;
}

// Two managers on separate files: documents are exported from source and imported into target, so
// nothing can be carried over except through the XML. Source starts with "Warm:6" and an empty
// slot, target with a bank that has no slots.
struct PresetDocuments : public ::testing::Test
{
    void SetUp() override
    {
        // A manager knows its file before it is opened, so the database can be created through
        // getDatabaseFile() first.
        for (auto* m : { &source, &target })
        {
            ASSERT_TRUE (PresetManager::createDatabase (m->getDatabaseFile()));
            ASSERT_TRUE (m->open (true, false));
            ASSERT_TRUE (m->insertBank (0, "Bank", {}, false));
        }

        ASSERT_TRUE (source.insertPreset (0, 0, "Warm", 6, &blob, true, false));
        ASSERT_TRUE (source.insertEmptyPreset (0, 1, false));
    }

    juce::String base64Of (const juce::MemoryBlock& block) const { return zt::Base64::encode (block); }

    // Has to come before the managers, whose initialisers take their paths from it. The blob may
    // come last because only SetUp and the tests use it.
    TemporaryFolder temp;
    PresetManager source { productName, 0, temp.getChildFile ("source.db") };
    PresetManager target { productName, 0, temp.getChildFile ("target.db") };
    juce::MemoryBlock blob { stateBlob ("warm") };
};

TEST_F (PresetDocuments, Base64PresetRoundTripKeepsTheBytes)
{
    // The last argument selects the form of the content: false writes the bytes as Base64 into an
    // attribute, true puts the state document in as a child element.
    auto xml = source.exportPresetXml (0, 0, false);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (attributeNames (*xml).joinIntoString (","), "manager_format_version,name,flag,product_name,content");
    EXPECT_EQ (xml->getStringAttribute ("manager_format_version"), "1");
    EXPECT_EQ (xml->getStringAttribute ("flag"), "6");
    EXPECT_EQ (xml->getStringAttribute ("product_name"), productName);
    EXPECT_EQ (xml->getNumChildElements(), 0);

    // Through text, as a file or the clipboard carries it.
    ASSERT_TRUE (target.importPreset (true, 0, 0, parse (xml->toString()), {}, false));
    EXPECT_EQ (describePresets (target, 0), "Warm:6");

    juce::MemoryBlock copied;
    ASSERT_TRUE (target.getPresetContent (0, 0, copied));
    // The Base64 form has to bring back identical bytes, unlike the inline form, which is only
    // compared as XML.
    EXPECT_EQ (copied, blob);
}

TEST_F (PresetDocuments, InlinePresetRoundTripKeepsTheDocument)
{
    auto xml = source.exportPresetXml (0, 0, true);
    ASSERT_NE (xml, nullptr);
    // The state must be in the document once only, as a child and not also as an attribute.
    EXPECT_FALSE (xml->hasAttribute ("content"));
    ASSERT_EQ (xml->getNumChildElements(), 1);
    EXPECT_TRUE (xml->getFirstChildElement()->hasTagName ("setup"));

    ASSERT_TRUE (target.importPreset (true, 0, 0, parse (xml->toString()), {}, false));
    juce::MemoryBlock copied;
    ASSERT_TRUE (target.getPresetContent (0, 0, copied));
    auto state = juce::AudioProcessor::getXmlFromBinary (copied.getData(), static_cast<int> (copied.getSize()));
    ASSERT_NE (state, nullptr);
    auto original = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
    // The inline state is turned into binary again on import, so elements are compared instead of
    // bytes. With false, a different order of attributes counts as a difference.
    EXPECT_TRUE (state->isEquivalentTo (original.get(), false));
}

TEST_F (PresetDocuments, ContentThatIsNoDocumentFallsBackToBase64)
{
    // Four bytes that hold no state document. The length is given explicitly, so they are not read
    // as a terminated string.
    const juce::MemoryBlock raw ("\x01\x02\x03\xff", 4);
    ASSERT_TRUE (source.setPresetContent (0, 0, raw, false));

    // Asks for the inline form, which is impossible here, so the bytes end up in the attribute
    // after all. 01 02 03 becomes "AQID", and the single byte ff becomes "/w==".
    auto xml = source.exportPresetXml (0, 0, true);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 0);
    EXPECT_EQ (xml->getStringAttribute ("content"), "AQID/w==");
}

TEST_F (PresetDocuments, EmptySlotsExportNothing)
{
    // Slot 1 exists but is empty, and slot 9 is beyond the list. Both give null, and so does
    // asking for the empty slot by its id.
    EXPECT_EQ (source.exportPresetXml (0, 1, false), nullptr);
    EXPECT_EQ (source.exportPresetXml (0, 9, false), nullptr);
    EXPECT_EQ (source.exportPresetXmlById (source.getPresetId (0, 1), true), nullptr);
}

TEST_F (PresetDocuments, PresetChecksAcceptAndRefuse)
{
    const auto content = base64Of (blob);

    // The start of each label decides the expected result. The version 4294967297 is 2^32 + 1,
    // which cut to 32 bits would be 1 and pass as supported. "AAAA*AAA" has a character outside
    // the Base64 alphabet, and the fifth character of "AAAAA" carries just 6 bits, too few for a
    // byte. Rows without content are not refused for that reason, since a preset may lack it.
    const std::pair<const char*, juce::String> cases[] =
    {
        { "accepted",                   "<preset manager_format_version=\"1\" name=\"n\" flag=\"2\" product_name=\"Qor Sorvalen\" content=\"" + content + "\"/>" },
        { "accepted without version",   "<preset name=\"n\" flag=\"2\" product_name=\"Qor Sorvalen\" content=\"" + content + "\"/>" },
        { "refused: newer version",     "<preset manager_format_version=\"2\" name=\"n\" flag=\"2\" product_name=\"Qor Sorvalen\"/>" },
        { "refused: wrapping version",  "<preset manager_format_version=\"4294967297\" name=\"n\" flag=\"2\" product_name=\"Qor Sorvalen\"/>" },
        { "refused: other tag",         "<bank manager_format_version=\"1\" name=\"n\" flag=\"2\" product_name=\"Qor Sorvalen\"/>" },
        { "refused: no name",           "<preset manager_format_version=\"1\" flag=\"2\" product_name=\"Qor Sorvalen\"/>" },
        { "refused: no flag",           "<preset manager_format_version=\"1\" name=\"n\" product_name=\"Qor Sorvalen\"/>" },
        { "refused: no product",        "<preset manager_format_version=\"1\" name=\"n\" flag=\"2\"/>" },
        { "refused: other product",     "<preset manager_format_version=\"1\" name=\"n\" flag=\"2\" product_name=\"Qor Other\" content=\"" + content + "\"/>" },
        { "refused: not Base64",        "<preset manager_format_version=\"1\" name=\"n\" flag=\"2\" product_name=\"Qor Sorvalen\" content=\"AAAA*AAA\"/>" },
        { "refused: lone Base64 char",  "<preset manager_format_version=\"1\" name=\"n\" flag=\"2\" product_name=\"Qor Sorvalen\" content=\"AAAAA\"/>" },
    };

    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE (what);
        const bool accepted = juce::String (what).startsWith ("accepted");
        EXPECT_EQ (target.importPreset (true, 0, 0, parse (text), {}, false), accepted);
        // Target starts each row without slots, so an empty description means that a refused
        // document left no slot behind, not even an empty one.
        EXPECT_EQ (describePresets (target, 0), accepted ? "n:2" : "");

        if (accepted)
        {
            juce::MemoryBlock copied;
            ASSERT_TRUE (target.getPresetContent (0, 0, copied));
            EXPECT_EQ (copied, blob);
            // Takes the accepted preset out again so that the next row finds the bank without
            // slots.
            ASSERT_TRUE (target.removePreset (0, 0, false));
        }
    }

    // A null document, which is what a failed parse hands over, is refused like any other bad one.
    EXPECT_FALSE (target.importPreset (true, 0, 0, nullptr, {}, false));
}

TEST_F (PresetDocuments, APresetWithoutContentIsANamedSlotWithoutState)
{
    // A flag that is not a number reads as 0 and does not make the document invalid, whereas a
    // missing flag does.
    auto document = target.parsePresetXml (parse ("<preset name=\"bare\" flag=\"x\" product_name=\"Qor Sorvalen\"/>"), {});
    ASSERT_TRUE (document.valid);
    EXPECT_EQ (document.flag, 0);
    EXPECT_TRUE (document.content.isEmpty());

    ASSERT_TRUE (target.writePreset (true, 0, 0, document, false));
    // A slot with a name but no state is not an empty slot: it is shown as "bare" and not as "-".
    EXPECT_EQ (describePresets (target, 0), "bare");

    // Filled beforehand, so that an empty block afterwards proves the call replaced the old bytes
    // and did not just leave the block alone.
    juce::MemoryBlock read ("old", 3);
    ASSERT_TRUE (target.getPresetContent (0, 0, read));
    EXPECT_TRUE (read.isEmpty());
}

//==============================================================================
TEST_F (PresetDocuments, BankExportListsFilledSlotsWithTheirIndex)
{
    ASSERT_TRUE (source.insertPreset (0, 2, "Cold", 0, &blob, true, false));

    // Banks are exported by id, not by their index in the list.
    auto xml = source.exportBankXml (source.getBankId (0), false);
    ASSERT_NE (xml, nullptr);
    // allow_condition is written even though this bank has none, so the set of attributes stays
    // the same for each bank.
    EXPECT_EQ (attributeNames (*xml).joinIntoString (","), "manager_format_version,name,product_name,created_with,allow_condition");
    EXPECT_EQ (xml->getStringAttribute ("created_with"), "65801");
    // Only the two filled slots of three are written. Their index attribute is what keeps the gap:
    // on import, 0 and 2 make slot 1 an empty slot again, giving "Warm:6,-,Cold".
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("index"), "0");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("index"), "2");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("name"), "Cold");

    ASSERT_TRUE (target.importBank (0, parse (xml->toString()), {}, false));
    // Bank names need not be unique. The imported one goes in at index 0, before the bank of the
    // same name.
    EXPECT_EQ (describeBanks (target), "Bank,Bank");
    EXPECT_EQ (describePresets (target, 0), "Warm:6,-,Cold");
}

TEST_F (PresetDocuments, BankOfEmptySlotsExportsNoChildren)
{
    ASSERT_TRUE (source.insertBank (1, "Empty", "cond", false));
    ASSERT_TRUE (source.insertEmptyPreset (1, 0, false));

    auto xml = source.exportBankXml (source.getBankId (1), true);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 5);
    EXPECT_EQ (xml->getStringAttribute ("allow_condition"), "cond");
    EXPECT_EQ (xml->getNumChildElements(), 0);
    // An unknown id gives null, whereas a bank with nothing but empty slots still gives a
    // document, just without children.
    EXPECT_EQ (source.exportBankXml (-5, false), nullptr);
}

TEST_F (PresetDocuments, BankParsingKeepsTheFirstOfEachSlot)
{
    const auto content = base64Of (blob);
    // Builds one child element. A null index leaves the attribute out altogether.
    const auto preset = [&] (const char* name, const char* index)
    {
        return juce::String ("<preset name=\"") + name + "\" flag=\"0\" product_name=\"Qor Sorvalen\" content=\"" + content + "\""
             + (index != nullptr ? juce::String (" index=\"") + index + "\"" : juce::String()) + "/>";
    };

    const auto text = "<bank manager_format_version=\"1\" name=\"Imported\" product_name=\"Qor Sorvalen\">"
                    + preset ("three", "3") + preset ("again", "3") + preset ("one", "1") + preset ("unindexed", nullptr)
                    + preset ("negative", "-1")
                    + "<preset manager_format_version=\"2\" name=\"newer\" flag=\"0\" product_name=\"Qor Sorvalen\" index=\"0\"/>"
                    + "</bank>";

    // Slot 3 is claimed twice and the first, "three", keeps it. The children without an index,
    // with a negative one or in a newer format are skipped, and the bank itself stays valid. That
    // leaves slots 1 and 3.
    auto document = target.parseBankXml (parse (text), {}, false);
    ASSERT_TRUE (document.valid);
    // The document has no created_with, so this number is filled in; it is the one source writes
    // in its own exports.
    EXPECT_EQ (document.createdWithVersionCode, 65801);
    EXPECT_EQ (document.allowCondition, "");
    ASSERT_EQ (document.presets.size(), 2u);
    EXPECT_EQ (document.presets.at (1).name, "one");
    EXPECT_EQ (document.presets.at (3).name, "three");

    ActionMessages messages (target);
    // Index -1 appends after the existing bank, so the new one is at 1. Its four slots are covered
    // by the one bank message.
    ASSERT_TRUE (target.writeBank (-1, document, true));
    EXPECT_EQ (describePresets (target, 1), "-,one,-,three");
    EXPECT_EQ (target.getBankVersionCode (1), 65801);
    EXPECT_EQ (messages.take(), "pm_bi;1");
}

TEST_F (PresetDocuments, WriteBankFillsTheGapsBeforeEachPreset)
{
    PresetManager::BankDocument document;
    document.name = "Gaps";
    document.createdWithVersionCode = 65536;
    document.productName = productName;
    // The keys are slot indexes. Each flag repeats its key, so the description shows that the
    // right preset reached the right slot.
    document.presets[1] = { "one", 1, blob, productName, true };
    document.presets[4] = { "four", 4, blob, productName, true };
    document.valid = true;

    ASSERT_TRUE (target.writeBank (0, document, false));
    EXPECT_EQ (describeBanks (target), "Gaps,Bank");
    // Slots 0, 2 and 3 are created empty to bring the presets to 1 and 4. The bank ends with its
    // last preset and gets no slots after it.
    EXPECT_EQ (describePresets (target, 0), "-,one:1,-,-,four:4");
    EXPECT_EQ (target.getBankVersionCode (0), 65536);
}

TEST_F (PresetDocuments, UntrustedBanksAreRefusedWholeAndChangeNothing)
{
    const auto content = base64Of (blob);
    // The first child is always a good one at slot 0. Only the second child or the attributes of
    // the bank vary, so a bank imported in part would show up as an extra bank or preset row.
    const auto bank = [&] (const juce::String& attributes, const juce::String& index, const juce::String& presetContent)
    {
        return "<bank name=\"Evil\" " + attributes + ">"
               "<preset name=\"ok\" flag=\"0\" product_name=\"Qor Sorvalen\" index=\"0\" content=\"" + content + "\"/>"
               "<preset name=\"x\" flag=\"0\" product_name=\"Qor Sorvalen\" index=\"" + index + "\" content=\"" + presetContent + "\"/>"
               "</bank>";
    };

    // Index 4294967297 cut to 32 bits would be 1, a free slot, and must be refused before that can
    // happen. Damaged Base64 in one child refuses the whole bank, whereas a child in a newer
    // format is merely skipped.
    const std::pair<const char*, juce::String> cases[] =
    {
        { "huge slot index",     bank ("product_name=\"Qor Sorvalen\"", "2000000000", content) },
        { "wrapping slot index", bank ("product_name=\"Qor Sorvalen\"", "4294967297", content) },
        { "not Base64",          bank ("product_name=\"Qor Sorvalen\"", "1", "QUJD@QUJD") },
        { "other product",       bank ("product_name=\"Qor Other\"", "1", content) },
        { "newer format",        bank ("manager_format_version=\"2\" product_name=\"Qor Sorvalen\"", "1", content) },
        { "no product",          bank ({}, "1", content) },
        { "wrong tag",           "<banks name=\"x\" product_name=\"Qor Sorvalen\"/>" },
    };

    ActionMessages messages (target);

    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE (what);
        auto xml = parse (text);
        // Makes sure that the text is well-formed, so the refusal comes from the import and not
        // from the parser.
        ASSERT_NE (xml, nullptr);
        EXPECT_FALSE (target.importBank (-1, std::move (xml), {}, true));
        EXPECT_EQ (describeBanks (target), "Bank");
    }

    // The listener is shared by all rows, so this one check covers the lot. The only bank in
    // target has no slots, which means that any row in the table would be a leftover of a refused
    // import.
    EXPECT_EQ (messages.take(), "");
    EXPECT_EQ (joined (sql (target.getDatabaseFile(), "SELECT COUNT(1) FROM presets")), "0");

    // Up to 10000 empty slots beyond its two presets a document may ask for.
    EXPECT_FALSE (target.importBank (-1, parse (bank ("product_name=\"Qor Sorvalen\"", "10002", content)), {}, false));
    // Index 10001 means 10002 slots, of which two are filled and 10000 are empty, exactly the
    // limit. Index 10002 above needs one empty slot more and is refused.
    EXPECT_TRUE (target.importBank (-1, parse (bank ("product_name=\"Qor Sorvalen\"", "10001", content)), {}, false));
    EXPECT_EQ (target.getNumPresets (1), 10002);
}

TEST (FixedSlotDocuments, SlotsBeyondTheCountAreDropped)
{
    TemporaryFolder temp;
    PresetManager manager (productName, 4, temp.getChildFile ("fixed.db"));
    ASSERT_TRUE (PresetManager::createDatabase (manager.getDatabaseFile()));
    ASSERT_TRUE (manager.open (true, false));

    const auto content = zt::Base64::encode (stateBlob ("s"));
    // With four slots the valid indexes are 0 to 3, so "two" stays and "four" is dropped. The
    // import as a whole still succeeds.
    const auto text = "<bank name=\"F\" product_name=\"Qor Sorvalen\" created_with=\"1\">"
                      "<preset name=\"two\" flag=\"0\" product_name=\"Qor Sorvalen\" index=\"2\" content=\"" + content + "\"/>"
                      "<preset name=\"four\" flag=\"0\" product_name=\"Qor Sorvalen\" index=\"4\" content=\"" + content + "\"/>"
                      "</bank>";

    ASSERT_TRUE (manager.importBank (0, parse (text), {}, false));
    EXPECT_EQ (describePresets (manager, 0), "-,-,two,-");
    // A created_with found in the document is kept instead of being replaced by the default.
    EXPECT_EQ (manager.getBankVersionCode (0), 1);
}

//==============================================================================
TEST_F (PresetDocuments, ConvertersAreAskedForOtherProductsAndOldDocuments)
{
    // Changes the content in place, and the extra byte shows afterwards whether the converter has
    // run.
    struct AppendByte : public PresetManager::ContentConverter
    {
        bool convert (juce::MemoryBlock& content) override
        {
            content.append ("!", 1);
            return true;
        }
    };

    // convertsPreset decides whether the document is taken on, and convertPreset then owns the
    // element and hands it back. The context is the text passed to importPreset, used here as the
    // name to prove that it arrives.
    struct RenameOldTag : public PresetManager::DocumentConverter
    {
        bool convertsPreset (const juce::XmlElement& e, const juce::String&) override  { return e.hasTagName ("oldpreset"); }

        std::unique_ptr<juce::XmlElement> convertPreset (std::unique_ptr<juce::XmlElement> e, const juce::String& context) override
        {
            e->setTagName ("preset");
            e->setAttribute ("name", context);
            return e;
        }

        bool convertsBank (const juce::XmlElement&, const juce::String&, bool) override  { return false; }
        std::unique_ptr<juce::XmlElement> convertBank (std::unique_ptr<juce::XmlElement> e, const juce::String&, bool) override  { return e; }
    };

    // Registered for one product name. Without it, a document of "Qor Other" is refused, as the
    // preset checks show.
    target.addContentConverter ("Qor Other", std::make_unique<AppendByte>());
    target.setDocumentConverter (std::make_unique<RenameOldTag>());

    const auto content = base64Of (juce::MemoryBlock ("abc", 3));
    ASSERT_TRUE (target.importPreset (true, 0, 0, parse ("<preset manager_format_version=\"1\" name=\"n\" flag=\"0\" product_name=\"Qor Other\" content=\"" + content + "\"/>"), {}, false));
    ASSERT_TRUE (target.importPreset (true, 0, 1, parse ("<oldpreset name=\"?\" flag=\"0\" product_name=\"Qor Sorvalen\" content=\"" + content + "\"/>"), "from file", false));
    // The same old tag, but with a format version. The converter does not rescue such a document,
    // although its convertsPreset would say yes to the tag.
    EXPECT_FALSE (target.importPreset (true, 0, 2, parse ("<oldpreset manager_format_version=\"1\" name=\"?\" flag=\"0\" product_name=\"Qor Sorvalen\"/>"), {}, false));
    EXPECT_EQ (describePresets (target, 0), "n,from file");

    juce::MemoryBlock converted;
    ASSERT_TRUE (target.getPresetContent (0, 0, converted));
    // The bytes "abc" went in, so exactly one added byte means that the converter ran once.
    EXPECT_EQ (converted, juce::MemoryBlock ("abc!", 4));
}

} // namespace

namespace
{
// Text beside elements: the binary form's writer crashed on the element after the text.
TEST_F (PresetDocuments, AnInlineStateWithTextBesideItsElementsIsStoredWithoutTheText)
{
    // Text stands in three places: before the setup element, inside it before an element, and
    // between two elements.
    const juce::String text = "<preset name=\"Mixed\" flag=\"0\" product_name=\"" + juce::String (productName) + "\" manager_format_version=\"1\">"
                              "stray<setup version=\"1\">words<effect id=\"x\"/>more<scribbles/></setup></preset>";

    ASSERT_TRUE (target.importPreset (true, 0, 0, parse (text), {}, false));
    juce::MemoryBlock stored;
    ASSERT_TRUE (target.getPresetContent (0, 0, stored));
    auto state = juce::AudioProcessor::getXmlFromBinary (stored.getData(), static_cast<int> (stored.getSize()));
    ASSERT_NE (state, nullptr);
    // Written on a single line without the XML header so that the whole state can be compared as
    // one string. The elements keep their order and attributes, and only the text is gone.
    EXPECT_EQ (state->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<setup version=\"1\"><effect id=\"x\"/><scribbles/></setup>");
}
} // namespace
