#include "framework/resources/PreferencesSet.h"

#include "framework/util/FileReplacement.h"
#include "framework/util/SafeJson.h"
#include "framework/util/SafeXml.h"

namespace zt
{

namespace
{
    // Whether a value read from the file may stand in for the registered
    // default: a hand-edited value of another type keeps the default.
    bool fitsDefault (const juce::var& defaultValue, juce::var& loaded)
    {
        if (loaded.isVoid() || loaded.isUndefined())
            return false;

        if (defaultValue.isVoid() || defaultValue.isUndefined())
            return true;

        if (defaultValue.isBool())
            return loaded.isBool();

        if (defaultValue.isString())
            return loaded.isString();

        if (defaultValue.isInt())
            return loaded.isInt();

        if (defaultValue.isInt64())
        {
            if (loaded.isInt())
                loaded = (juce::int64) loaded;

            return loaded.isInt64();
        }

        if (defaultValue.isDouble())
        {
            if (loaded.isInt() || loaded.isInt64())
                loaded = (double) loaded;

            return loaded.isDouble();
        }

        if (defaultValue.isArray())
            return loaded.isArray();

        if (defaultValue.isObject())
            return loaded.isObject();

        return false;
    }
}

//==============================================================================
PreferencesSet::Carer::Carer (PreferencesSet& owner)
    : preferences (owner)
{
    preferences.addListener (this);
}

PreferencesSet::Carer::~Carer()
{
    preferences.removeListener (this);
}

void PreferencesSet::Carer::refresh()
{
    updateWidget();
}

PreferencesSet::SinglePreferenceCarer::SinglePreferenceCarer (PreferencesSet& owner, int idToCarry)
    : Carer (owner), preferenceId (idToCarry)
{
}

void PreferencesSet::SinglePreferenceCarer::preferenceChanged (PreferencesSet&, int changedId)
{
    if (changedId == preferenceId)
        refresh();
}

PreferencesSet::LambdaPreferenceCarer::LambdaPreferenceCarer (PreferencesSet& owner, int idToCarry,
                                                              std::function<void()> functionToCall)
    : SinglePreferenceCarer (owner, idToCarry), function (std::move (functionToCall))
{
}

void PreferencesSet::LambdaPreferenceCarer::updateWidget()
{
    if (function)
        function();
}

//==============================================================================
PreferencesSet::PreferencesSet() = default;

PreferencesSet::~PreferencesSet()
{
    // Values set without a save delay reach the file here at the latest.
    save();
    storage.reset();
}

void PreferencesSet::add (int id, const juce::String& key, const juce::var& defaultValue, bool saveNow)
{
    keys[id] = key;
    values[id] = defaultValue;

    if (saveNow)
        save();
}

const juce::var& PreferencesSet::get (int id) const
{
    static const juce::var none;
    const auto found = values.find (id);
    return found != values.end() ? found->second : none;
}

bool PreferencesSet::set (int id, const juce::var& value, int saveDelayMs, bool notify)
{
    const auto found = values.find (id);

    if (found == values.end())
        return false;

    // Loose equality would take 1 for true: only a value of the same type is "unchanged".
    if (found->second.equalsWithSameType (value))
        return false;

    found->second = value;

    if (saveDelayMs == 0)
        save();
    else if (saveDelayMs > 0)
        startTimer (saveDelayMs);

    if (notify)
    {
        // From the last listener to the first; a listener may remove itself
        // (or a later one) during its call without making the walk skip,
        // repeat or run past the end.
        for (int i = listeners.size() - 1; i >= 0;)
        {
            listeners.getUnchecked (i)->preferenceChanged (*this, id);

            if (i == 0)
                break;

            i = juce::jmin (i, listeners.size()) - 1;
        }
    }

    return true;
}

bool PreferencesSet::setAndSave (int id, const juce::var& value, bool saveNow, bool notify)
{
    return set (id, value, saveNow ? 0 : -1, notify);
}

void PreferencesSet::save()
{
    stopTimer();

    if (storage == nullptr)
        return;

    for (const auto& [id, value] : values)
    {
        const auto key = keys.find (id);

        if (key != keys.end() && key->second.isNotEmpty())
            storage->setValue (key->second, juce::JSON::toString (value));
    }

    writeStorage();
}

void PreferencesSet::writeStorage()
{
    if (storage == nullptr || ! storage->needsToBeSaved())
        return;

    // Through the program's one safe writer; a failed write (a full disk) is
    // tried again by the timer until space returns, not only at the next change.
    if (auto document = storage->createXml ("PROPERTIES"))
    {
        lastWriteOutcome = FileReplacement::writeText (storage->getFile(), document->toString());

        if (lastWriteOutcome == FileReplacement::Outcome::replaced)
            storage->setNeedsToBeSaved (false);
        else
            startTimer (writeRetryMilliseconds);
    }
}

juce::File PreferencesSet::getStorageFile() const
{
    return storage != nullptr ? storage->getFile() : juce::File();
}

juce::File PreferencesSet::getDamagedName (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".damaged");
}

void PreferencesSet::setStorageFile (const juce::File& file)
{
    if (storage != nullptr)
    {
        writeStorage();
        storage.reset();
    }

    if (file == juce::File())
        return;

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1;
    options.ignoreCaseOfKeyNames = false;
    // Written by writeStorage only, never by the properties file itself.
    options.doNotSave = true;

    // A file that is not plain XML is set aside as damaged before it can be
    // read; one that cannot be set aside is not used at all.
    loadReport = {};
    const auto aside = getDamagedName (file);
    const auto existed = file.existsAsFile();
    storage = openPropertiesFile (file, options, aside);

    // Moved aside: the file is gone from its place.
    if (existed && ! file.existsAsFile())
        loadReport.keptAs = aside;

    if (storage->getFile() != file)
    {
        storage.reset();
        loadReport.leftUnread = true;
    }
}

void PreferencesSet::load()
{
    if (storage == nullptr)
        return;

    for (auto& [id, value] : values)
    {
        const auto key = keys.find (id);

        if (key == keys.end() || ! storage->containsKey (key->second))
            continue;

        auto loaded = parseJsonSafely (storage->getValue (key->second));

        if (fitsDefault (value, loaded))
            value = loaded;
        else
            loadReport.resetKeys.add (key->second);
    }

    // The next save writes the defaults over what the user had: the file as
    // it was is kept first.
    if (! loadReport.resetKeys.isEmpty() && loadReport.keptAs == juce::File())
    {
        const auto copy = getDamagedName (storage->getFile());

        if (FileReplacement::copy (storage->getFile(), copy) == FileReplacement::Outcome::replaced)
            loadReport.keptAs = copy;
    }
}

void PreferencesSet::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void PreferencesSet::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void PreferencesSet::timerCallback()
{
    save();
}

} // namespace zt
