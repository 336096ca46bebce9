#pragma once

#include "framework/util/FileReplacement.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <map>
#include <memory>

namespace zt
{

/** The user's choices that are not part of a plug-in state. Each preference
    has an integer id, a key (its property name in the file) and a value; the
    file is a juce::PropertiesFile in XML form whose values are JSON texts.

    Used on the message thread only; the delayed save runs on its timer.
*/
class PreferencesSet : private juce::Timer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void preferenceChanged (PreferencesSet& set, int id) = 0;
    };

    /** Binds preferences to something that shows them; registers itself with
        the set and shows nothing until refresh() is called. */
    class Carer : public Listener
    {
    public:
        explicit Carer (PreferencesSet& owner);
        ~Carer() override;

        void preferenceChanged (PreferencesSet& set, int id) override = 0;
        virtual void refresh();
        virtual void updateWidget() = 0;

    protected:
        /** The delay a change from the widget is saved with: now, or with the next save. */
        int getSaveDelay() const noexcept { return saveAtOnce ? 0 : -1; }

        PreferencesSet& preferences;
        // A change the user makes is on disk before anything else can happen:
        // a program that ends without its shutdown keeps it.
        bool saveAtOnce = true;

    private:
        JUCE_DECLARE_NON_COPYABLE (Carer)
    };

    /** A carer of one preference, refreshed when that preference changes. */
    class SinglePreferenceCarer : public Carer
    {
    public:
        SinglePreferenceCarer (PreferencesSet& owner, int idToCarry);

        void preferenceChanged (PreferencesSet& set, int id) override;

    protected:
        const int preferenceId;
    };

    /** Calls a function whenever its preference changes (and on refresh). */
    class LambdaPreferenceCarer : public SinglePreferenceCarer
    {
    public:
        LambdaPreferenceCarer (PreferencesSet& owner, int idToCarry, std::function<void()> functionToCall);

        void updateWidget() override;

    private:
        std::function<void()> function;
    };

    // Carers that bind widgets live with the editor framework.
    class ComboBoxCarer;
    class SwitchCarer;

    PreferencesSet();
    ~PreferencesSet() override;

    /** Registers a preference with its default, replacing an earlier one of the id. */
    void add (int id, const juce::String& key, const juce::var& defaultValue, bool saveNow);

    /** The current value; an empty var for an id that was never added. */
    const juce::var& get (int id) const;

    /** Changes a value. A positive delay saves once that many milliseconds
        after the last such call, 0 saves now, a negative delay leaves it to
        the next save. True when the value changed. */
    bool set (int id, const juce::var& value, int saveDelayMs, bool notify);
    bool setAndSave (int id, const juce::var& value, bool saveNow, bool notify);

    /** Writes the values; a write that fails (a full disk) is tried again
        every writeRetryMilliseconds until one succeeds. */
    void save();
    void setStorageFile (const juce::File& file);

    /** Reads the stored values. A value whose JSON does not parse, or whose
        type is not that of the registered default, keeps the default; the
        file as it was is then copied aside (see getLoadReport). */
    void load();

    /** What setStorageFile and load found wrong with the file, for the
        start-up messages: nothing when it was sound. */
    struct LoadReport
    {
        /** Where the file as it was is kept; empty when nothing was kept. */
        juce::File keptAs;
        /** The file could not be read and not be moved aside: it is left as
            it is, unread and unsaved. */
        bool leftUnread = false;
        /** The keys whose stored values could not be read and are back at their defaults. */
        juce::StringArray resetKeys;

        bool isSound() const noexcept { return keptAs == juce::File() && ! leftUnread && resetKeys.isEmpty(); }
    };

    const LoadReport& getLoadReport() const noexcept { return loadReport; }

    /** The file the values are written to; empty without storage. */
    juce::File getStorageFile() const;

    /** How the last write of the file went: replaced when it worked (or none was tried). */
    FileReplacement::Outcome getLastWriteOutcome() const noexcept { return lastWriteOutcome; }

    static constexpr int writeRetryMilliseconds = 2000;

    /** The name beside the file under which it is kept as damaged: "preferences.xml.damaged". */
    static juce::File getDamagedName (const juce::File& file);

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    void timerCallback() override;
    void writeStorage();

    std::map<int, juce::var> values;
    std::map<int, juce::String> keys;
    std::unique_ptr<juce::PropertiesFile> storage;
    juce::Array<Listener*> listeners;
    LoadReport loadReport;
    FileReplacement::Outcome lastWriteOutcome = FileReplacement::Outcome::replaced;

    JUCE_DECLARE_NON_COPYABLE (PreferencesSet)
};

} // namespace zt
