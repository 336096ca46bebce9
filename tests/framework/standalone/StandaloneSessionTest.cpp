// The product's core in the standalone window: a saved session that this
// build does not load is never destroyed without a word.
#include "framework/standalone/PluginStandaloneWindow.h"
#include "framework/util/StartupNotices.h"
#include "tests/engine/product/CoreTestSupport.h"
#include "tests/support/Display.h"
#include "tests/support/StateDocuments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
using namespace qs::test;

juce::PropertiesFile::Options settingsOptions()
{
    // A negative delay turns the timed save off, so a changed value reaches the disk only through
    // an explicit save or when the PropertiesFile is destroyed.
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}


// Each case writes one spoiled session into an empty user folder and then opens the window twice.
// The first start must set the session aside and tell of it; the second must find a good session
// and stay silent.
TEST (StandaloneSession, ASessionThisBuildCannotLoadIsKeptAsideAndToldOnce)
{
    QS_REQUIRE_DISPLAY();

    // Outlives the windows below, which write their session as they are destroyed and still need
    // the folder then.
    ProductFolders folders;
    const auto settingsFile = folders.userFolder().getChildFile ("standalone.xml");

    // A session as this build saves it, to spoil case by case.
    std::unique_ptr<juce::XmlElement> saved;
    {
        auto core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
        saved = core->createStateXml (zt::PluginCore::hostStateMode);
    }

    // The spoiled versions are copies: saved itself must stay sound, since the byte count cases
    // further down encode it again.
    auto newer = std::make_unique<juce::XmlElement> (*saved);
    newer->setAttribute ("version", 999);

    auto nonFinite = std::make_unique<juce::XmlElement> (*saved);
    // The pointer leads into the nonFinite tree, so the change is part of what encodeState turns
    // into text later.
    auto* dry = findParameter (*nonFinite, "dry");
    ASSERT_NE (dry, nullptr);
    dry->setAttribute ("user_value", "nan");

    // A sound state behind a byte count that disagrees with its text, in
    // either direction: the count is the second word of the blob.
    const auto withCount = [&saved] (const std::function<juce::uint32 (juce::uint32)>& change)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*saved, block);
        // copyXmlToBinary writes a four-byte marker, then the four-byte length, then the XML text,
        // hence the offset of 4.
        auto* countBytes = juce::addBytesToPointer (block.getData(), 4);
        // The count is stored little-endian. It is read as such, changed as a plain number and
        // swapped back where the machine is big-endian, so a count of 1000 becomes 1005 on either
        // kind.
        const auto word = juce::ByteOrder::swapIfBigEndian (change (juce::ByteOrder::littleEndianInt (countBytes)));
        std::memcpy (countBytes, &word, sizeof (word));
        return block.toBase64Encoding();
    };

    const std::pair<const char*, juce::String> cases[] = {
        { "from a newer version", encodeState (*newer) },
        { "one value not finite", encodeState (*nonFinite) },
        { "not a state", juce::MemoryBlock ("garbage bytes", 13).toBase64Encoding() },
        { "a byte count 5 too large", withCount ([] (juce::uint32 count) { return count + 5; }) },
        { "a byte count of 0x7fffffff", withCount ([] (juce::uint32) { return 0x7fffffffu; }) },
        { "a byte count 5 too small", withCount ([] (juce::uint32 count) { return count - 5; }) },
    };

    for (const auto& [what, stored] : cases)
    {
        SCOPED_TRACE (what);
        // Starts each case from nothing. A rejected file left by the case before would make the
        // count of kept files 2 instead of 1.
        folders.userFolder().deleteRecursively();
        folders.userFolder().createDirectory();
        {
            // Scoped so that this object is gone before the window opens the same file.
            juce::PropertiesFile settings (settingsFile, settingsOptions());
            settings.setValue ("filterState", stored);
            ASSERT_TRUE (settings.save());
        }

        {
            zt::PluginStandaloneWindow window ("Qor Sorvalen", juce::Colour (0xffadd8e6));
            ASSERT_NE (dynamic_cast<zt::PluginCore*> (window.getProcessor()), nullptr);

            // Taken while the first window is open, so that the second start's check sees only
            // notices of its own.
            const auto notices = zt::StartupNotices::takeAll();
            ASSERT_EQ (notices.size(), 1u);
            EXPECT_TRUE (notices[0].text.startsWith ("The last session could not be restored:\n")) << notices[0].text;

            const auto kept = folders.userFolder().findChildFiles (juce::File::findFiles, false, "standalone-rejected-*.xml");
            ASSERT_EQ (kept.size(), 1);
            EXPECT_TRUE (notices[0].text.contains (kept[0].getFullPathName()));
            // Compares the stored text itself, so a file that was decoded and encoded again with
            // any difference would fail.
            EXPECT_EQ (juce::PropertiesFile (kept[0], settingsOptions()).getValue ("filterState"), stored) << "kept as it was";
        }

        // The session of this run was saved at exit and loads at the next start, without a word.
        {
            zt::PluginStandaloneWindow window ("Qor Sorvalen", juce::Colour (0xffadd8e6));
            EXPECT_TRUE (zt::StartupNotices::takeAll().empty());
        }

        // Still one file after the second start: the good session was not set aside as well.
        EXPECT_EQ (folders.userFolder().findChildFiles (juce::File::findFiles, false, "standalone-rejected-*.xml").size(), 1);
    }
}

TEST (StandaloneSession, ASessionSavedAtExitComesBackWhole)
{
    QS_REQUIRE_DISPLAY();

    ProductFolders folders;

    {
        zt::PluginStandaloneWindow window ("Qor Sorvalen", juce::Colour (0xffadd8e6));
        auto* core = dynamic_cast<zt::PluginCore*> (window.getProcessor());
        ASSERT_NE (core, nullptr);
        // The value is set on the running core only. It reaches the settings file when the window
        // is destroyed at the end of this block, which is why the second window must not be
        // created earlier.
        core->setParameterNormalised (dryAddress(), 0.3f, true, nullptr);
    }

    zt::PluginStandaloneWindow window ("Qor Sorvalen", juce::Colour (0xffadd8e6));
    auto* core = dynamic_cast<zt::PluginCore*> (window.getProcessor());
    ASSERT_NE (core, nullptr);
    // Read from the second window's core, so 0.3 can only have come by way of the saved session.
    EXPECT_FLOAT_EQ (core->getCurrentSetup()->getParameterNormalised (dryAddress()), 0.3f);
    EXPECT_TRUE (zt::StartupNotices::takeAll().empty());
}
} // namespace
