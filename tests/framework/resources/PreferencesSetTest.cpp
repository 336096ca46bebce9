/*
 * Drives zt::PreferencesSet through a real preferences.xml and checks what ends up on disk, in
 * memory and at its listeners. A test usually registers defaults, names the storage file and then
 * loads, so a stored value can be judged against the type of its default. The helpers read and
 * write the XML without going through the set, which lets a test plant damaged values or see what
 * was really saved. Tests of delayed saves and of write retries run the message loop, because that
 * work happens on a timer. Listener order is checked through one log shared by several recording
 * listeners.
 */
#include "framework/resources/PreferencesSet.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedTmpfs.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // The listener log shows these ids as bare hex digits, so userScale appears as "2000001". The
    // id 0x3000000 must stay unused here, because a test below relies on it never being added.
    constexpr int confirmOverwriting = 0x1000000;
    constexpr int lastDirectory = 0x1000002;
    constexpr int userScale = 0x2000001;
    constexpr int gain = 0x2000005;

    // Has to run before load(): the type of each default decides which stored values are accepted.
    // There is one bool, one string, one int and one double, so the tests cover each of these
    // kinds. A further entry would also change the count of four that the round-trip test expects.
    void registerDefaults (zt::PreferencesSet& set)
    {
        set.add (confirmOverwriting, "confirmOverwritingPreset", true, false);
        set.add (lastDirectory, "lastDialogDirectory", "/home/someone/Desktop", false);
        set.add (userScale, "userScalePercent", 100, false);
        set.add (gain, "gain", 0.5, false);
    }

    // The stored JSON texts, by key, as juce::PropertiesFile wrote them.
    juce::StringPairArray storedTexts (const juce::File& file)
    {
        // Stays empty when the file is absent or does not parse. Looking up a missing key then
        // gives an empty string, so a test comparing texts fails normally instead of crashing.
        juce::StringPairArray texts;

        if (auto xml = juce::parseXML (file))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                texts.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));

        return texts;
    }

    // Plants raw texts as a hand edit would, without any JSON encoding. It returns void because
    // ASSERT_TRUE needs that. A failed assertion leaves this helper but not the test that called
    // it.
    void writeStoredTexts (const juce::File& file, const juce::StringPairArray& texts)
    {
        juce::XmlElement root ("PROPERTIES");

        for (const auto& key : texts.getAllKeys())
        {
            auto* value = root.createNewChildElement ("VALUE");
            value->setAttribute ("name", key);
            // The XML writer escapes quotes and angle brackets, so a JSON text such as "150" with
            // its quotes comes back unchanged.
            value->setAttribute ("val", texts[key]);
        }

        ASSERT_TRUE (root.writeTo (file));
    }

    struct RecordingListener : zt::PreferencesSet::Listener
    {
        RecordingListener (const char* listenerName, std::vector<juce::String>& callLog)
            : name (listenerName), log (callLog) {}

        void preferenceChanged (zt::PreferencesSet& set, int id) override
        {
            // The call is logged before the listener removes itself, so the notification during
            // which it leaves still shows up in the log.
            log.push_back (name + ":" + juce::String::toHexString (id));

            if (removeSelf)
                set.removeListener (this);
        }

        juce::String name;
        // A reference, so that several listeners append to the same vector and their relative
        // order can be read from it. The vector must outlive the listeners.
        std::vector<juce::String>& log;
        bool removeSelf = false;
    };

    class PreferencesSetFile : public ::testing::Test
    {
    protected:
        // Must be declared before file, which is built from it: members are initialised in order
        // of declaration. GoogleTest makes a new fixture for each test, so no test sees the
        // preferences of another.
        const qs::test::TemporaryFolder temporary { "qs_preferences" };
        const juce::File file = temporary.getChildFile ("preferences.xml");
    };
}

TEST_F (PreferencesSetFile, ValuesRoundTripAsJsonWithTheirTypes)
{
    {
        // This set lives in its own scope and is destroyed before the second one loads, so the
        // values checked at the end can only have come from the file.
        zt::PreferencesSet set;
        registerDefaults (set);
        set.setStorageFile (file);
        // There is no file yet. Loading leaves the defaults in place, and the save that follows
        // writes them out.
        set.load();
        set.save();

        const auto texts = storedTexts (file);
        EXPECT_EQ (texts["confirmOverwritingPreset"], "true");
        EXPECT_EQ (texts["userScalePercent"], "100");
        // The quotes belong to the stored text: a string is kept as a JSON string, which is how it
        // can be told from a number or a bool on loading.
        EXPECT_EQ (texts["lastDialogDirectory"], "\"/home/someone/Desktop\"");
        // All four preferences are written, although none has been changed from its default.
        EXPECT_EQ (texts.size(), 4);

        EXPECT_TRUE (set.setAndSave (confirmOverwriting, false, true, true));
        EXPECT_TRUE (set.setAndSave (userScale, 150, true, true));
        // Backslashes and quotes have to survive two layers of escaping, JSON inside an XML
        // attribute.
        EXPECT_TRUE (set.setAndSave (lastDirectory, "C:\\odd \"quoted\" path", true, true));
        EXPECT_TRUE (set.setAndSave (gain, 0.125, true, true));
    }

    zt::PreferencesSet set;
    registerDefaults (set);
    set.setStorageFile (file);
    set.load();

    // The type is checked apart from the value because juce::var converts freely: an int 0 would
    // also pass the cast to bool in the next check.
    EXPECT_TRUE (set.get (confirmOverwriting).isBool());
    EXPECT_FALSE ((bool) set.get (confirmOverwriting));
    EXPECT_TRUE (set.get (userScale).isInt());
    EXPECT_EQ ((int) set.get (userScale), 150);
    EXPECT_TRUE (set.get (lastDirectory).isString());
    EXPECT_EQ (set.get (lastDirectory).toString(), "C:\\odd \"quoted\" path");
    EXPECT_TRUE (set.get (gain).isDouble());
    EXPECT_DOUBLE_EQ ((double) set.get (gain), 0.125);
}

// A hand-edited value of the wrong type (or no JSON at all) keeps the default
// instead of reaching the code that reads it.
TEST_F (PreferencesSetFile, HandEditedValuesOfTheWrongTypeKeepTheDefault)
{
    struct Case
    {
        int id;
        const char* key;
        // The raw attribute text, before any JSON parsing. It is a juce::String because the deeply
        // nested cases are built at run time.
        juce::String stored;
        juce::var expected;
    };

    // Types must match the default, with one widening: the whole number 2 is accepted for the
    // double gain and becomes 2.0. Nothing narrows, so 150.5 leaves the int at 100, and 0 does not
    // count as false for a bool. The last case nests 1 + 2 * 50000 = 100001 levels, mixing arrays
    // and objects.
    const std::vector<Case> cases {
        { userScale, "userScalePercent", "150", 150 },
        { userScale, "userScalePercent", "\"150\"", 100 },
        { userScale, "userScalePercent", "true", 100 },
        { userScale, "userScalePercent", "150.5", 100 },
        { userScale, "userScalePercent", "[150]", 100 },
        { userScale, "userScalePercent", "not json", 100 },
        { userScale, "userScalePercent", "", 100 },
        { userScale, "userScalePercent", "null", 100 },
        { confirmOverwriting, "confirmOverwritingPreset", "false", false },
        { confirmOverwriting, "confirmOverwritingPreset", "0", true },
        { confirmOverwriting, "confirmOverwritingPreset", "\"false\"", true },
        { lastDirectory, "lastDialogDirectory", "\"/tmp/elsewhere\"", "/tmp/elsewhere" },
        { lastDirectory, "lastDialogDirectory", "42", "/home/someone/Desktop" },
        { lastDirectory, "lastDialogDirectory", "{\"path\": \"/tmp\"}", "/home/someone/Desktop" },
        { gain, "gain", "2", 2.0 },
        { gain, "gain", "0.25", 0.25 },
        { gain, "gain", "\"loud\"", 0.5 },
        // The parser recurses once per level: it never sees this.
        { userScale, "userScalePercent", juce::String::repeatedString ("[", 100000), 100 },
        { userScale, "userScalePercent", "[" + juce::String::repeatedString ("{\"a\": [", 50000), 100 },
    };

    for (const auto& testCase : cases)
    {
        juce::StringPairArray texts;
        texts.set (testCase.key, testCase.stored);
        writeStoredTexts (file, texts);

        zt::PreferencesSet set;
        registerDefaults (set);
        set.setStorageFile (file);
        set.load();

        const auto& value = set.get (testCase.id);
        // A plain var comparison would treat the string "150" and the int 150 as equal, and so
        // would hide a value loaded with the wrong type.
        EXPECT_TRUE (value.equalsWithSameType (testCase.expected))
            << testCase.key << " = " << testCase.stored << " loaded " << juce::JSON::toString (value, true);
    }
}

TEST_F (PreferencesSetFile, MissingKeysKeepTheirDefaultsAndLoadingNotifiesNobody)
{
    juce::StringPairArray texts;
    texts.set ("userScalePercent", "200");
    texts.set ("confirmOverwritingPreset", "false");
    // A key that was never registered has to be passed over without disturbing the others.
    texts.set ("unknownKey", "1");
    writeStoredTexts (file, texts);

    zt::PreferencesSet set;
    registerDefaults (set);
    std::vector<juce::String> log;
    RecordingListener listener ("A", log);
    // Added before load(), otherwise the empty log further down would prove nothing.
    set.addListener (&listener);

    set.setStorageFile (file);
    set.load();

    EXPECT_EQ ((int) set.get (userScale), 200);
    EXPECT_FALSE ((bool) set.get (confirmOverwriting));
    EXPECT_EQ (set.get (lastDirectory).toString(), "/home/someone/Desktop");
    EXPECT_TRUE (log.empty());
    // The listener is declared after the set and so is destroyed first. Removing it here keeps the
    // set from holding a dangling pointer in between.
    set.removeListener (&listener);
}

TEST_F (PreferencesSetFile, SavesNowLaterOrAtExit)
{
    // Reads the file again on every call, so it reports what is on disk and not what the set holds
    // in memory.
    auto storedScale = [this] { return storedTexts (file)["userScalePercent"]; };

    {
        zt::PreferencesSet set;
        registerDefaults (set);
        set.setStorageFile (file);
        set.save();
        ASSERT_EQ (storedScale(), "100");

        // Saved before setAndSave returns.
        EXPECT_TRUE (set.setAndSave (userScale, 110, true, false));
        EXPECT_EQ (storedScale(), "110");

        // Negative delay: held until the next save of any kind.
        EXPECT_TRUE (set.set (userScale, 120, -1, false));
        EXPECT_EQ (storedScale(), "110");
        set.save();
        EXPECT_EQ (storedScale(), "120");

        // A delay saves once when the timer fires on the message thread.
        EXPECT_TRUE (set.set (userScale, 130, 50, false));
        EXPECT_TRUE (set.set (userScale, 140, 50, false));
        // Both delayed changes are pending. The message loop has not run since they were made, so
        // the timer had no chance to fire and the file still holds 120.
        EXPECT_EQ (storedScale(), "120");

        // Returns as soon as the file shows 140; the 5000 ms are just a ceiling. The result is
        // ignored because the next check fails anyway after a timeout.
        qs::test::runMessageLoopUntil ([&] { return storedScale() == "140"; }, 5000);

        EXPECT_EQ (storedScale(), "140");

        // Held back, then written by the destructor.
        EXPECT_TRUE (set.set (userScale, 150, -1, false));
        EXPECT_EQ (storedScale(), "140");
    }

    EXPECT_EQ (storedScale(), "150");
}

TEST_F (PreferencesSetFile, AnUnchangedValueSavesNothingAndNotifiesNobody)
{
    zt::PreferencesSet set;
    registerDefaults (set);
    set.setStorageFile (file);

    std::vector<juce::String> log;
    RecordingListener listener ("A", log);
    set.addListener (&listener);

    // The default counts as the current value, so setting 100 again is no change, even though
    // nothing has been stored yet.
    EXPECT_FALSE (set.set (userScale, 100, 0, true));
    EXPECT_FALSE (set.setAndSave (confirmOverwriting, true, true, true));
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (log.empty());

    // Equal loosely but of another type: a change.
    EXPECT_TRUE (set.set (confirmOverwriting, 1, 0, true));
    // The new value replaces the bool together with its type. The type check seen on loading is
    // not applied by set().
    EXPECT_TRUE (set.get (confirmOverwriting).isInt());
    EXPECT_EQ (log, (std::vector<juce::String> { "A:1000000" }));
    // With a delay of 0 the file exists by the time set() returns, without any message loop
    // running.
    EXPECT_TRUE (file.exists());

    // Ids never added.
    EXPECT_TRUE (set.get (0x3000000).isVoid());
    EXPECT_FALSE (set.set (0x3000000, 1, 0, true));
    EXPECT_FALSE (set.setAndSave (0x3000000, 1, true, true));
    EXPECT_TRUE (set.get (0x3000000).isVoid());
    // Still the single entry from the change above: an unknown id neither stores a value nor
    // notifies.
    EXPECT_EQ (log.size(), 1u);

    set.removeListener (&listener);
}

TEST (PreferencesSet, NotifiesFromTheLastListenerToTheFirst)
{
    zt::PreferencesSet set;
    set.add (userScale, "userScalePercent", 100, false);

    std::vector<juce::String> log;
    RecordingListener a ("A", log), b ("B", log), c ("C", log);
    set.addListener (&a);
    set.addListener (&b);
    set.addListener (&c);
    // Adding B a second time must neither duplicate it nor move it. A duplicate would log B twice,
    // and a move to the end would log it before C.
    set.addListener (&b);

    EXPECT_TRUE (set.set (userScale, 101, -1, true));
    EXPECT_EQ (log, (std::vector<juce::String> { "C:2000001", "B:2000001", "A:2000001" }));

    // B leaves during its call: A is still called once.
    log.clear();
    b.removeSelf = true;
    EXPECT_TRUE (set.set (userScale, 102, -1, true));
    EXPECT_EQ (log, (std::vector<juce::String> { "C:2000001", "B:2000001", "A:2000001" }));

    log.clear();
    EXPECT_TRUE (set.set (userScale, 103, -1, true));
    EXPECT_EQ (log, (std::vector<juce::String> { "C:2000001", "A:2000001" }));

    // The last listener leaving during its call ends nothing early.
    log.clear();
    // The list shrinks from A and C to nothing within one notification. C is called first and
    // leaves, and A must still get its turn.
    c.removeSelf = true;
    a.removeSelf = true;
    EXPECT_TRUE (set.set (userScale, 104, -1, true));
    EXPECT_EQ (log, (std::vector<juce::String> { "C:2000001", "A:2000001" }));

    log.clear();
    EXPECT_TRUE (set.set (userScale, 105, -1, false));
    // Notification is switched on here, so the empty log shows that no listener is left, not just
    // that the call was silent.
    EXPECT_TRUE (set.set (userScale, 106, -1, true));
    EXPECT_TRUE (log.empty());
}

TEST (PreferencesSet, LambdaCarerFollowsItsOwnPreference)
{
    zt::PreferencesSet set;
    set.add (userScale, "userScalePercent", 100, false);
    set.add (confirmOverwriting, "confirmOverwritingPreset", true, false);

    int calls = 0;

    {
        // Constructing the carer does not run the callback. A caller that wants the initial value
        // applied calls refresh(), which runs it without any change having happened.
        zt::PreferencesSet::LambdaPreferenceCarer carer (set, userScale, [&calls] { ++calls; });
        EXPECT_EQ (calls, 0);

        carer.refresh();
        EXPECT_EQ (calls, 1);

        set.set (userScale, 120, -1, true);
        EXPECT_EQ (calls, 2);

        // Neither a change to another preference nor a change made with notification off reaches
        // the callback, so the count stays at 2.
        set.set (confirmOverwriting, false, -1, true);
        set.set (userScale, 130, -1, false);
        EXPECT_EQ (calls, 2);

        // A carer with an empty callback must get through a notification harmlessly, while the
        // first carer still counts the same change.
        zt::PreferencesSet::LambdaPreferenceCarer empty (set, userScale, {});
        set.set (userScale, 140, -1, true);
        EXPECT_EQ (calls, 3);
    }

    // Gone from the listeners with the carers.
    set.set (userScale, 150, -1, true);
    EXPECT_EQ (calls, 3);
}

// The properties file's parser recurses per level and expands document type
// entities, and its reader trips over text: such a file never reaches it. It is kept beside, and the
// preferences start from their defaults and save to a fresh file.
TEST_F (PreferencesSetFile, AFileThatIsNotPlainXmlIsSetAsideUnread)
{
    const juce::String deep = "<PROPERTIES>" + juce::String::repeatedString ("<VALUE>", 40000) + "</PROPERTIES>";
    // Apart from the document type this is a well-formed file that stores 150. Getting the default
    // 100 after loading therefore shows that the file was refused, not merely misread.
    const juce::String withDocumentType = "<!DOCTYPE PROPERTIES [<!ENTITY e \"x\">]>"
                                          "<PROPERTIES><VALUE name=\"userScalePercent\" val=\"150\"/></PROPERTIES>";
    // The reader writes a stored element again in a form that crashes on an element after text.
    const juce::String withText = "<PROPERTIES><VALUE name=\"gain\"><v>text<a><b/></a></v></VALUE></PROPERTIES>";

    for (const auto& text : { deep, withDocumentType, withText })
    {
        ASSERT_TRUE (file.replaceWithText (text));

        zt::PreferencesSet set;
        registerDefaults (set);
        set.setStorageFile (file);
        set.load();
        EXPECT_EQ ((int) set.get (userScale), 100);

        // Each round uses the same name, so a file set aside earlier has to be replaced by the
        // newest one. The exact comparison shows that the user's text is kept unaltered.
        const auto damaged = file.getSiblingFile ("preferences.xml.damaged");
        EXPECT_EQ (damaged.loadFileAsString(), text);

        EXPECT_TRUE (set.setAndSave (userScale, 125, true, false));
        EXPECT_EQ (storedTexts (file)["userScalePercent"], "125");
    }
}

// A full disk stops a save; the old file stays whole, and the set tries again
// by itself, so the change reaches the file once space returns, not at exit.
TEST (PreferencesSetDisk, AWriteThatFailsOnAFullDiskIsTriedAgainUntilSpaceReturns)
{
    using Outcome = zt::FileReplacement::Outcome;
    const qs::test::TemporaryFolder temporary ("qs_preferences_full");
    // Mounted on the temporary folder, so filling it affects nothing else. It is declared after
    // the folder and is therefore destroyed before it.
    qs::test::ScopedTmpfs disk (temporary.getFolder(), 256 * 1024);

    if (! disk.isMounted())
        GTEST_SKIP() << disk.whyNot();

    const auto file = temporary.getChildFile ("preferences.xml");
    zt::PreferencesSet set;
    registerDefaults (set);
    set.setStorageFile (file);
    set.save();
    ASSERT_EQ (set.getLastWriteOutcome(), Outcome::replaced);
    EXPECT_EQ (set.getStorageFile(), file);

    ASSERT_TRUE (disk.fillLeaving (0));
    // The result says that the value changed, not that it reached the disk. The outcome of the
    // write has to be asked for separately.
    EXPECT_TRUE (set.setAndSave (userScale, 150, true, false));
    EXPECT_EQ (set.getLastWriteOutcome(), Outcome::writeFailed);
    EXPECT_EQ (storedTexts (file)["userScalePercent"], "100") << "the old file stays whole";

    // Frees the space without touching the set. Nothing calls save() after this, so the new value
    // can reach the file only through the set's own retry.
    ASSERT_TRUE (temporary.getChildFile (".filler").deleteFile());
    // Four retry intervals leave room for an attempt that comes late or fails once more.
    EXPECT_TRUE (qs::test::runMessageLoopUntil ([&] { return storedTexts (file)["userScalePercent"] == "150"; },
                                                4 * zt::PreferencesSet::writeRetryMilliseconds));
    EXPECT_EQ (set.getLastWriteOutcome(), Outcome::replaced);
}
