// The core's state documents: writing them for the host, presets and undo, and
// loading them into the current or a new setup.

#include "framework/core/PluginCore.h"

#include "framework/core/PluginAutomation.h"
#include "framework/core/PluginFactories.h"
#include "framework/util/SafeXml.h"

#include <cstring>
#include <limits>

namespace zt
{
// Writes the current setup as an XML document and loads such documents back, with stateMode
// choosing what the core adds. Host documents carry the dirty flag, source names and tempo
// settings, undo documents the tempo settings, and preset documents neither. Loading runs from
// loadStateFromBinary to loadStateXml, which fills the current setup or has loadIntoNewSetup build
// a successor and queue it. Errors travel back as text; an empty string means success.
const char* const PluginCore::noDataMarker = "ZT_NODATA";

void PluginCore::stateLoaded (int)
{
}

std::unique_ptr<juce::XmlElement> PluginCore::createStateXml (int stateMode)
{
    auto* setup = getCurrentSetup();

    if (setup == nullptr)
        return {};

    auto xml = setup->createXml();

    if (xml == nullptr)
        return {};

    if (stateMode == hostStateMode)
    {
        xml->setAttribute ("setup_dirty", dirty ? 1 : 0);
        xml->setAttribute ("source_bank_name", setup->getSourceBankName());
        xml->setAttribute ("source_preset_name", setup->getSourcePresetName());
        xml->setAttribute ("source_preset_id", setup->getSourcePresetId());
    }

    // The core's tempo and its source live outside the setup, so undo can restore them only if
    // they are added here.
    if (stateMode == hostStateMode || stateMode == undoStateMode)
    {
        xml->setAttribute ("core_bpm", (double) getCoreBpm());
        xml->setAttribute ("bpm_source", getBpmSource());
    }

    return xml;
}

void PluginCore::writeStateToBinary (int stateMode, juce::MemoryBlock& destData)
{
    if (auto xml = createStateXml (stateMode))
        copyXmlToBinary (*xml, destData);
    else
        destData.reset();
}

void PluginCore::saveStateToBinary (int stateMode, juce::MemoryBlock& destData)
{
    writeStateToBinary (stateMode, destData);
}

juce::String PluginCore::loadStateFromBinary (const void* data, size_t sizeInBytes, int stateMode)
{
    // Nothing to load counts as success and leaves the setup as it is.
    if (data == nullptr || sizeInBytes == 0)
        return {};

    const auto markerLength = std::strlen (noDataMarker);

    // The length test keeps memcmp inside the data. Only the start is compared, so bytes after the
    // marker do not matter.
    if (sizeInBytes >= markerLength && std::memcmp (data, noDataMarker, markerLength) == 0)
        return {};

    std::unique_ptr<juce::XmlElement> document;

    // The parser takes an int size; a larger block is not cast but leaves the document null and
    // gets the error below.
    if (sizeInBytes <= (size_t) std::numeric_limits<int>::max())
        document = getXmlFromBinarySafely (data, (int) sizeInBytes);

    if (document == nullptr)
        return "The state data is damaged or not a state of this product";

    return loadStateXml (*document, stateMode);
}

float PluginCore::getBpmForSource (const PluginSetup* setup) const
{
    switch (getBpmSource())
    {
        // The setup argument matters for this source alone; the others read the core's own values.
        case setupBpmSource: return setup != nullptr ? setup->getBpm() : defaultBpm;
        case coreBpmSource:  return getCoreBpm();
        case hostBpmSource:  return getHostBpm();
        default:             return defaultBpm;
    }
}

juce::String PluginCore::loadIntoNewSetup (const juce::XmlElement& document, int stateMode)
{
    auto fresh = createPluginSetup();

    if (fresh == nullptr)
        return "Unable to create a new setup";

    BusesLayout layout;
    layout.inputBuses = inputLayouts;
    layout.outputBuses = outputLayouts;
    // Layouts and rate come from the core's caches, so the engine is prepared before the setup is
    // handed over.
    fresh->setBusesLayout (layout);

    if (fresh->getSampleRate() != sampleRate)
    {
        fresh->setSampleRate (sampleRate);
        fresh->prepareEngine();
    }

    auto* engine = fresh->getEngine();
    auto* current = getCurrentSetup();

    if (engine != nullptr)
    {
        // The engine starts at the tempo in force now. With the setup as source, a current tempo
        // of 100 and a document that sets 140, it gets 100 here and 140 after the load.
        engine->setBpm (getBpmForSource (current));

        if (followHostPosition && getBpmSource() == hostBpmSource)
            engine->setPosition (getHostPosition());
    }

    // The running state is loaded first, so the document is applied on top of it and not on top of
    // the defaults.
    if (current != nullptr)
        if (auto own = current->createXml())
            fresh->loadFromXml (*own, hostStateMode);

    const auto error = fresh->loadFromXml (document, stateMode);

    if (engine != nullptr)
        engine->setBpm (getBpmForSource (fresh.get()));

    // A rejected document does not replace the running setup.
    if (error.isNotEmpty())
        return error;

    // Reason and setup are stored before the request, so that both are in place when the hand-off
    // is served.
    setupSlots->setChangeReason (stateMode);
    setupSlots->setPendingSetup (std::move (fresh));
    setupSlots->getHandOff().request (getProcessorForHostIfMade());
    return {};
}

void PluginCore::readHostAttributes (const juce::XmlElement& document)
{
    // Where the first attribute name is absent a second one is tried; with neither present the
    // state counts as not dirty.
    const bool wasDirty = document.hasAttribute ("setup_dirty") ? document.getBoolAttribute ("setup_dirty")
                                                                : document.getBoolAttribute ("_statedirty", false);
    setDirty (wasDirty, true);

    if (auto* setup = getCurrentSetup())
    {
        setup->setSourceBankName (document.getStringAttribute ("source_bank_name"));
        setup->setSourcePresetName (document.hasAttribute ("source_preset_name") ? document.getStringAttribute ("source_preset_name")
                                                                                 : document.getStringAttribute ("_statename"));
        setup->setSourcePresetId (document.hasAttribute ("source_preset_id") ? document.getStringAttribute ("source_preset_id")
                                                                             : document.getStringAttribute ("_stateId"));
    }
}

void PluginCore::readTempoAttributes (const juce::XmlElement& document)
{
    // loadStateXml has already checked the range of this value; a document without it gets
    // defaultBpm.
    coreBpm.store (document.hasAttribute ("core_bpm") ? (float) document.getDoubleAttribute ("core_bpm") : defaultBpm,
                   std::memory_order_relaxed);

    const int source = document.getIntAttribute ("bpm_source", hostBpmSource);
    // An unknown or missing source becomes the host's, so bpmSource holds one of the three values
    // getBpmForSource handles.
    bpmSource.store ((source == coreBpmSource || source == setupBpmSource) ? source : hostBpmSource,
                     std::memory_order_relaxed);
}

void PluginCore::reannounceAutomations()
{
    for (auto* automation : automations)
    {
        automation->beginChangeGesture();
        automation->updateFromEngine ({}, true);
        automation->endChangeGesture();
    }
}

juce::String PluginCore::loadStateXml (const juce::XmlElement& document, int stateMode)
{
    auto* setup = getCurrentSetup();

    if (setup == nullptr)
        return "There is no setup to load the state into";

    // The core's own tempo comes from outside documents too: a bad one refuses the whole load.
    if (stateMode == hostStateMode || stateMode == undoStateMode)
        if (const auto error = checkNumberAttribute (document, "core_bpm", PluginSetup::minimumBpm, PluginSetup::maximumBpm);
            error.isNotEmpty())
            return error;

    // Counts nested loads, so listeners hear one start and one end: a load begun by a listener
    // during this one raises the depth to 2 and stays quiet. The refusals above return before the
    // increment, which keeps the count balanced.
    if (stateLoadingDepth++ == 0)
        callListeners ([this] (Listener& l) { l.stateLoadingChanged (this, false); });

    juce::String error;

    // Undo goes into the running setup whatever loadStateIntoCurrentSetup says.
    if (loadStateIntoCurrentSetup || stateMode == undoStateMode)
    {
        if (lockCallbackWhileLoading)
        {
            // JUCE's plug-in wrappers hold this lock around processBlock, so no block renders from
            // a half-loaded setup.
            const juce::ScopedLock sl (getCallbackLock());
            error = setup->loadFromXml (document, stateMode);
        }
        else
        {
            error = setup->loadFromXml (document, stateMode);
        }
    }
    else
    {
        error = loadIntoNewSetup (document, stateMode);
    }

    // A rejected document leaves the dirty flag, the names, the tempo settings and the history alone.
    if (error.isEmpty())
    {
        // Undo leaves the history alone, as a reset would discard the other steps. Preset mode has
        // no branch here because loadPreset and loadStateFromFile do their own bookkeeping.
        if (stateMode == undoStateMode)
        {
            setDirty (true, true);
            readTempoAttributes (document);
        }
        else if (stateMode == hostStateMode)
        {
            readHostAttributes (document);
            // Read before the history is reset, so that its entry carries the loaded tempo settings.
            readTempoAttributes (document);
            resetHistory ("State loaded from host");
        }
    }

    // Runs after a rejected document too, so stateLoaded alone does not tell a listener that the
    // load succeeded.
    stateLoaded (stateMode);
    callListeners ([this, stateMode] (Listener& l) { l.stateLoaded (this, stateMode); });

    // Done before the depth drops, so these updates still fall between the start and end that
    // listeners are told of.
    reannounceAutomations();

    if (--stateLoadingDepth == 0)
        callListeners ([this] (Listener& l) { l.stateLoadingChanged (this, true); });

    return error;
}
} // namespace zt
