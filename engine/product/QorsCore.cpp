/*
 * Handles whole states for a plug-in core: the default and initial files at start, the two compare
 * slots and saving to a file. It also edits the setup's notes and tells the listeners. States
 * travel as binary blocks, in presetStateMode for files written here and in hostStateMode for the
 * compare buffer. The constructor depends on its order: the factory default is captured before
 * anything is loaded, and the compare buffer is filled last. Note edits share one path: find the
 * note, leave if nothing changes, mark the state dirty, then notify if asked.
 */
#include "engine/product/QorsCore.h"

#include "engine/product/QorsSetup.h"
#include "framework/presets/PresetManager.h"
#include "framework/resources/PluginResources.h"
#include "framework/util/FileReplacement.h"
#include "framework/util/StartupNotices.h"

#include "ProductIdentity.h"

#include <cmath>

const char* const QorsCore::initialPresetName = "Initial Preset";

QorsCore::QorsCore (const Settings& settings, bool startFromFirstPreset)
    : zt::PluginCore (settings)
{
    // Without resources there is no setup: the product shows the failed processor.
    if (! areResourcesInitialised() || getCurrentSetup() == nullptr)
        return;

    setLoadStateIntoCurrentSetup (true);
    setLockCallbackWhileLoading (false);

    const auto userFolder = zt::PluginResources::getInstance()->getUserFolder();
    defaultFile = userFolder.getChildFile ("default.bin");
    initialFile = userFolder.getChildFile ("initial.bin");

    // Captured before any file or preset is loaded. The same block later fills a missing or empty
    // initial file and replaces one that does not load.
    juce::MemoryBlock factoryDefault;
    writeStateToBinary (presetStateMode, factoryDefault);

    // Rewritten at every start, so it always holds this version's factory default.
    saveStateToFile (defaultFile, true, initialPresetName, {});

    // An empty file is what a copy cut short by a kill leaves: made again like a missing one.
    if (! initialFile.exists() || (initialFile.existsAsFile() && initialFile.getSize() == 0))
        zt::FileReplacement::writeData (initialFile, factoryDefault.getData(), factoryDefault.getSize());

    // The save above named the state after the initial preset; the setup's source preset name is
    // cleared again before the start state is chosen.
    getCurrentSetup()->setSourcePresetName ({});

    // When no user preset is found, the state simply remains the factory default.
    if (startFromFirstPreset)
        loadFirstUserPreset();
    else if (initialFile.existsAsFile() && initialFile.getSize() > 0)
        loadInitialState (factoryDefault);

    // Both compare slots start equal.
    writeStateToBinary (hostStateMode, compareBuffer);
}

QorsCore::~QorsCore() = default;

int QorsCore::getBuildNumber() const
{
    return 0;
}

juce::String QorsCore::getBuildHash() const
{
    return {};
}

// Tries the initial file and, if it is refused, swaps it for the factory default. The file is
// moved aside before the new one is written, so the refused state is not overwritten.
void QorsCore::loadInitialState (const juce::MemoryBlock& factoryDefault)
{
    const auto error = loadStateFromFile (initialFile, initialPresetName, {});

    if (error.isEmpty())
        return;

    // A state this build cannot load (damaged, or saved by a newer version)
    // is kept for the user under a dated name; the factory default takes its
    // place, so the next start is sound and the message comes once.
    const auto kept = zt::FileReplacement::moveAside (initialFile, "rejected");

    // With no kept copy, the file is neither replaced nor reported, which leaves the user's data
    // where it was.
    if (kept == juce::File())
        return;

    zt::FileReplacement::writeData (initialFile, factoryDefault.getData(), factoryDefault.getSize());
    zt::StartupNotices::post (QS_PRODUCT_NAME " error",
                              "The initial preset could not be loaded:\n" + error + "\n\nIt has been kept as:\n"
                                  + kept.getFullPathName() + "\n\nThe factory default has taken its place.");
}

// Walks the banks in order and loads the first slot that is not empty. If bank 0 is empty and bank
// 1 has its first preset in slot 1, bank 1, slot 1 is loaded.
void QorsCore::loadFirstUserPreset()
{
    auto* presets = zt::PluginResources::getInstance()->getUserPresetManager();

    if (presets == nullptr || ! presets->isOpen())
        return;

    for (int bank = 0; bank < presets->getNumBanks(); ++bank)
    {
        for (int slot = 0; slot < presets->getNumPresets (bank); ++slot)
        {
            if (! presets->isPresetEmpty (bank, slot))
            {
                loadPreset (*presets, bank, slot);
                return;
            }
        }
    }
}

//==============================================================================
void QorsCore::addQorsListener (QorsCoreListener* listener)
{
    if (listener != nullptr)
        qorsListeners.addIfNotAlreadyThere (listener);
}

void QorsCore::removeQorsListener (QorsCoreListener* listener)
{
    qorsListeners.removeFirstMatchingValue (listener);
}

void QorsCore::callQorsListeners (const std::function<void (QorsCoreListener&)>& callback)
{
    // Walking backwards lets a listener remove itself without another being skipped: with three
    // listeners, the one at index 2 leaves and the walk goes on at index 1.
    for (int i = qorsListeners.size(); --i >= 0;)
    {
        // Listeners removed during a call shorten the list under the walk.
        i = juce::jmin (i, qorsListeners.size() - 1);

        // If that call had emptied the list, the clamp gives -1 and the walk ends here instead of
        // reading a removed entry.
        if (i < 0)
            break;

        callback (*qorsListeners.getUnchecked (i));
    }
}

//==============================================================================
void QorsCore::setCompareSlot (bool slotA, bool notify)
{
    // Asking for the slot already in use must do nothing, since the code below swaps whatever slot
    // is named.
    if (slotA == compareSlotA)
        return;

    // The running state has to be saved first because the load overwrites it. Going from A to B,
    // this block takes A, the buffer's B is loaded, and the buffer then receives A.
    juce::MemoryBlock currentState;
    writeStateToBinary (hostStateMode, currentState);

    const auto error = loadStateFromBinary (compareBuffer.getData(), compareBuffer.getSize(), hostStateMode);

    if (error.isNotEmpty())
    {
        // The other slot's state did not take: put back what was there and
        // keep both slots, so neither state is lost by the swap.
        loadStateFromBinary (currentState.getData(), currentState.getSize(), hostStateMode);
        // The compare buffer has not been touched yet, so leaving here keeps the other slot's
        // state, and no listener is called.
        return;
    }

    // Replaced only after the load succeeded, because the load reads from this same buffer.
    compareBuffer = std::move (currentState);
    compareSlotA = slotA;

    if (notify)
        callQorsListeners ([this] (QorsCoreListener& l) { l.compareSlotChanged (this); });
}

// Leaves the slot flag alone. Both slots are equal afterwards, so a swap made straight away
// changes the slot but not the state.
void QorsCore::storeCompareState()
{
    writeStateToBinary (hostStateMode, compareBuffer);
}

//==============================================================================
QorsSetup* QorsCore::getCurrentQorsSetup() noexcept
{
    // Null when there is no setup or when it is not a QorsSetup; the note methods check for this
    // before using it.
    return dynamic_cast<QorsSetup*> (getCurrentSetup());
}

int QorsCore::addScribble (const juce::String& text, int centreX, int centreY, bool notify, float height)
{
    auto* setup = getCurrentQorsSetup();

    if (setup == nullptr)
        return 0;

    const auto id = setup->addScribble (text, centreX, centreY, height);

    // 0: the ids are used up and no note was added.
    if (id == 0)
        return 0;

    setDirty (true, notify);

    if (notify)
        callQorsListeners ([this, id] (QorsCoreListener& l) { l.scribbleAdded (this, id); });

    return id;
}

void QorsCore::removeScribble (int id, bool notify)
{
    auto* setup = getCurrentQorsSetup();

    // An unknown id ends here, so a failed removal neither marks the state dirty nor reaches the
    // listeners.
    if (setup == nullptr || ! setup->removeScribble (id))
        return;

    setDirty (true, notify);

    // The note is already gone when listeners hear of it, so they can use the id to drop their own
    // view but not to look the note up.
    if (notify)
        callQorsListeners ([this, id] (QorsCoreListener& l) { l.scribbleRemoved (this, id); });
}

void QorsCore::setScribbleText (int id, const juce::String& text, bool notify)
{
    auto* setup = getCurrentQorsSetup();
    auto* note = setup != nullptr ? setup->findScribble (id) : nullptr;

    // Writing back the same text must not mark the state dirty or call the listeners.
    if (note == nullptr || note->text == text)
        return;

    note->text = text;
    setDirty (true, notify);

    if (notify)
        callQorsListeners ([this, id] (QorsCoreListener& l) { l.scribbleTextChanged (this, id); });
}

void QorsCore::setScribbleHeight (int id, float height, bool notify)
{
    auto* setup = getCurrentQorsSetup();
    auto* note = setup != nullptr ? setup->findScribble (id) : nullptr;

    // An exact comparison: even the smallest difference in height counts as a change.
    if (note == nullptr || note->height == height)
        return;

    note->height = height;
    setDirty (true, notify);

    if (notify)
        callQorsListeners ([this, id] (QorsCoreListener& l) { l.scribbleHeightChanged (this, id); });
}

void QorsCore::setScribblePosition (int id, int centreX, int centreY, bool notify)
{
    auto* setup = getCurrentQorsSetup();
    auto* note = setup != nullptr ? setup->findScribble (id) : nullptr;

    // A move along one axis is enough to count; both coordinates are stored before the listeners
    // are called.
    if (note == nullptr || (note->x == centreX && note->y == centreY))
        return;

    note->x = centreX;
    note->y = centreY;
    setDirty (true, notify);

    if (notify)
        callQorsListeners ([this, id] (QorsCoreListener& l) { l.scribbleMoved (this, id); });
}

//==============================================================================
juce::String QorsCore::getWrapperName (int wrapperType)
{
    switch (wrapperType)
    {
        case 0:  return "Undefined";
        case 1:  return "VST2";
        case 2:  return "VST3";
        case 3:  return "AU";
        case 5:  return "AAX";
        case 6:  return "App";
        // Numbers without a case, 4 among them, end up here.
        default: return "Unknown";
    }
}

// Builds the text from left to right and adds the closing bracket last, so the optional parts fall
// inside it. With this class's own build number 0 and empty hash, both parts are left out and the
// bracket ends after "64-bit".
juce::String QorsCore::getVersionDescription (bool detailed) const
{
    juce::String text (zt::PluginResources::programVersion);
    text << " (" << getWrapperName ((int) wrapperType) << ", " << "Intel " << "64-bit";

    if (const auto build = getBuildNumber(); build > 0)
        text << ", #" << build;

    if (const auto hash = getBuildHash(); detailed && hash.isNotEmpty())
        text << ", " << hash;

    return text + ")";
}

juce::String QorsCore::saveStateToFile (const juce::File& file, bool markAsSaved, const juce::String& name, const juce::String& id)
{
    const auto quotedPath = "\"" + file.getFullPathName() + "\"";

    if (file.isDirectory())
        return quotedPath + " already exists and is a directory";

    juce::MemoryBlock state;
    writeStateToBinary (presetStateMode, state);

    // Each failure returns its message before the marking below, so a state that was not written
    // keeps its dirty flag, source names and history.
    switch (zt::FileReplacement::writeData (file, state.getData(), state.getSize()))
    {
        case zt::FileReplacement::Outcome::replaced:      break;
        case zt::FileReplacement::Outcome::cannotCreate:  return "Unable to write to " + quotedPath;
        case zt::FileReplacement::Outcome::writeFailed:   return "An error occurred when writing to " + quotedPath;
        case zt::FileReplacement::Outcome::cannotReplace: return quotedPath + " already exists and cannot be replaced";
    }

    // Without markAsSaved the file is just a copy, and the core's record of where its state came
    // from does not change.
    if (markAsSaved)
    {
        setDirty (false, true);
        setSourceNames ({}, name, id, true);
        resetHistory (name);
    }

    return {};
}

//==============================================================================
juce::Point<int> measureTextBlock (const juce::String& text, const juce::Font& font)
{
    // For "a\nb\n" the split gives "a", "b" and an empty token; the last is dropped below, leaving
    // two lines. A blank line in the middle still counts towards the height.
    auto lines = juce::StringArray::fromTokens (text, "\n", {});

    // A final line break ends the last line without starting another.
    if (text.endsWithChar ('\n'))
        lines.remove (lines.size() - 1);

    if (text.isEmpty())
        lines.clear();

    float width = 0.0f;

    for (const auto& line : lines)
        width = juce::jmax (width, font.getStringWidthFloat (line));

    const auto height = font.getHeight() * (float) lines.size();
    // Rounded up so that a fraction of a pixel does not cut off the text; empty text gives 0 by 0.
    return { (int) std::ceil (width), (int) std::ceil (height) };
}

std::unique_ptr<juce::Label> createErrorMessageLabel (const juce::String& text)
{
    const juce::Font font (20.0f, juce::Font::bold);

    auto label = std::make_unique<juce::Label> ("error message", text);
    label->setFont (font);
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff8b0000));
    label->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    label->setBorderSize (juce::BorderSize<int> (40));
    label->setJustificationType (juce::Justification::centredLeft);

    const auto size = measureTextBlock (text, font);
    // The 80 is the border of 40 on both sides and must change along with it: text of 300 by 100
    // pixels gives a label of 380 by 180.
    label->setBounds (0, 0, size.x + 80, size.y + 80);
    return label;
}
