// One manager shared by threads: changes on two threads, readers on others,
// and listeners that read the manager back while they are told. Meant for the
// thread-sanitizer build too, which sees any read of the caches that a
// change could free under it.

#include "tests/framework/presets/PresetTestSupport.h"

#include <atomic>
#include <future>
#include <thread>

namespace
{

using namespace presets_test;
using zt::PresetManager;

/** Reads the manager back from inside every notification, and meanwhile
    asks another thread to read it too: that read must not wait for the
    change that is being announced. */
class ReadingBackListener : public PresetManager::Listener
{
public:
    void bankInserted (PresetManager* m, int bank) override      { readBack (*m, bank, -1); }
    void bankChanged (PresetManager* m, int bank) override       { readBack (*m, bank, -1); }
    void bankDeleted (PresetManager* m, int) override            { readBack (*m, -1, -1); }
    void presetInserted (PresetManager* m, int bank, int slot) override { readBack (*m, bank, slot); }
    void presetChanged (PresetManager* m, int bank, int slot) override  { readBack (*m, bank, slot); }

    std::atomic<int> notifications { 0 }, strangeNames { 0 };

private:
    void readBack (PresetManager& manager, int bank, int slot)
    {
        ++notifications;

        // Another thread may have changed the lists since: any answer is one
        // the manager held, never a name half made or freed.
        if (bank >= 0 && ! isOneOfOurs (manager.getBankName (bank), "Bank "))
            ++strangeNames;

        if (slot >= 0 && ! isOneOfOurs (manager.getPresetName (bank, slot), "Preset "))
            ++strangeNames;

        // Were the manager still locked for the change, this read would wait
        // for the listener, and the listener for it, for ever.
        std::async (std::launch::async, [&manager] { return manager.getNumBanks(); }).get();
    }

public:
    static bool isOneOfOurs (const juce::String& name, const char* prefix)
    {
        return name.isEmpty() || name.startsWith (prefix);
    }
};

TEST (PresetManagerThreads, ListenersReadTheManagerBackWhileOtherThreadsReadAndChange)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("presets.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));
    ASSERT_TRUE (manager.insertBank (0, "Bank 0", {}, false));

    ReadingBackListener listener;
    manager.addListener (&listener);

    std::atomic<bool> stop { false };
    std::atomic<int> strangeReads { 0 };

    const auto read = [&]
    {
        juce::MemoryBlock content;

        while (! stop.load())
        {
            for (int bank = 0; bank < manager.getNumBanks(); ++bank)
            {
                if (! ReadingBackListener::isOneOfOurs (manager.getBankName (bank), "Bank "))
                    ++strangeReads;

                for (int slot = 0; slot < manager.getNumPresets (bank); ++slot)
                {
                    if (! ReadingBackListener::isOneOfOurs (manager.getPresetName (bank, slot), "Preset "))
                        ++strangeReads;

                    if (manager.getPresetContent (bank, slot, content) && blobMarker (content).isEmpty())
                        ++strangeReads;

                    manager.exportPresetXml (bank, slot, false);
                }
            }
        }
    };

    // A second writer beside this thread: its notifications come on its own thread.
    const auto write = [&manager] (int first)
    {
        for (int round = first; round < first + 12; ++round)
        {
            const auto blob = stateBlob ("m" + juce::String (round));
            manager.insertPreset (0, -1, "Preset " + juce::String (round), 0, &blob, true, true);
            manager.renamePreset (0, 0, "Preset renamed " + juce::String (round), true);
        }
    };

    std::thread reader1 (read), reader2 (read);
    std::thread writer (write, 100);

    for (int round = 1; round <= 12; ++round)
    {
        ASSERT_TRUE (manager.insertBank (-1, "Bank " + juce::String (round), {}, true));
        const auto blob = stateBlob ("b" + juce::String (round));
        ASSERT_TRUE (manager.insertPreset (manager.getNumBanks() - 1, -1, "Preset " + juce::String (round), 0, &blob, true, true));
        ASSERT_TRUE (manager.renameBank (manager.getNumBanks() - 1, "Bank renamed " + juce::String (round), true));

        if (round % 3 == 0)
        {
            ASSERT_TRUE (manager.deleteBank (1, true));
        }
    }

    writer.join();
    stop.store (true);
    reader1.join();
    reader2.join();
    manager.removeListener (&listener);

    EXPECT_EQ (listener.notifications.load(), 12 * 3 + 4 + 12 * 2);
    EXPECT_EQ (listener.strangeNames.load(), 0);
    EXPECT_EQ (strangeReads.load(), 0);
    EXPECT_EQ (manager.getNumBanks(), 1 + 12 - 4);
    EXPECT_EQ (manager.getNumPresets (0), 12);
}

} // namespace
