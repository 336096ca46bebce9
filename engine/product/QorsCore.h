#pragma once

#include "engine/product/QorsCoreListener.h"
#include "framework/core/PluginCore.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class QorsSetup;

/** The family's plug-in core: two compare slots (A and B) that swap the whole
    state, the scribble notes of the current setup, the factory default state
    rewritten to "default.bin" at every start and the editable initial state
    "initial.bin" loaded as "Initial Preset".

    Every state is loaded in place on the message thread, without holding the
    callback lock. Message thread only.
*/
class QorsCore : public zt::PluginCore
{
public:
    class Automation;

    /** The name of the initial state, and a preset name the toolbar reserves. */
    static const char* const initialPresetName;

    QorsCore (const Settings& settings, bool startFromFirstPreset);
    ~QorsCore() override;

    virtual int getBuildNumber() const;
    virtual juce::String getBuildHash() const;

    /** A listener already present is not added again. Listeners are called
        from the last added to the first and may remove themselves. Named
        apart from the core's own listener list, so that a class hearing both
        registers without casts. */
    void addQorsListener (QorsCoreListener* listener);
    void removeQorsListener (QorsCoreListener* listener);

    //==============================================================================
    // A/B compare

    /** True for A. */
    bool isCompareSlotA() const noexcept { return compareSlotA; }

    /** Swaps the state with the other slot's. When the other slot's state does
        not load, the state stays as it was and so does the slot. */
    void setCompareSlot (bool slotA, bool notify);

    /** Copies the current state into the other slot. */
    void storeCompareState();

    //==============================================================================
    // Scribble notes of the current setup; each change marks the state dirty

    /** The new note's id; 0 when nothing was added. */
    int addScribble (const juce::String& text, int centreX, int centreY, bool notify, float height);
    void removeScribble (int id, bool notify);
    void setScribbleText (int id, const juce::String& text, bool notify);
    void setScribbleHeight (int id, float height, bool notify);
    void setScribblePosition (int id, int centreX, int centreY, bool notify);

    QorsSetup* getCurrentQorsSetup() noexcept;

    //==============================================================================

    /** "1.1.9 (App, Intel 64-bit, #2403)", with the build hash before ")" when detailed. */
    juce::String getVersionDescription (bool detailed) const;

    /** Writes the state (preset form) to the file; the error text, empty on
        success. A failed write keeps the previous file. With markAsSaved the
        state then counts as coming from that file under the given name. */
    juce::String saveStateToFile (const juce::File& file, bool markAsSaved, const juce::String& name, const juce::String& id);

    const juce::File& getDefaultFile() const noexcept { return defaultFile; }
    const juce::File& getInitialFile() const noexcept { return initialFile; }

    /** The wrapper's name in the version text, by the processor's wrapper type. */
    static juce::String getWrapperName (int wrapperType);

protected:
    /** From the last listener added to the first; a listener may remove itself
        or others during the call. */
    void callQorsListeners (const std::function<void (QorsCoreListener&)>& callback);

    /** The other slot's state, in the host-state form. */
    juce::MemoryBlock& getCompareBuffer() noexcept { return compareBuffer; }

private:
    void loadInitialState (const juce::MemoryBlock& factoryDefault);
    void loadFirstUserPreset();

    juce::File defaultFile;
    juce::File initialFile;
    bool compareSlotA = true;
    juce::MemoryBlock compareBuffer;
    juce::Array<QorsCoreListener*> qorsListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorsCore)
};

/** The label the product shows instead of its editor when the editor's
    graphics cannot be loaded: bold white text on dark red, 40 pixels of border. */
std::unique_ptr<juce::Label> createErrorMessageLabel (const juce::String& text);

/** Width and height in whole pixels of the text's lines in the font; a final
    line break ends the last line without starting another. */
juce::Point<int> measureTextBlock (const juce::String& text, const juce::Font& font);
