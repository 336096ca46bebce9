#pragma once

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

    void save();
    void setStorageFile (const juce::File& file);

    /** Reads the stored values. A value whose JSON does not parse, or whose
        type is not that of the registered default, keeps the default. */
    void load();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    void timerCallback() override;
    void writeStorage();

    std::map<int, juce::var> values;
    std::map<int, juce::String> keys;
    std::unique_ptr<juce::PropertiesFile> storage;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (PreferencesSet)
};

} // namespace zt
