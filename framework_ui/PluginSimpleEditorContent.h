#pragma once

#include "framework/core/PluginCore.h"
#include "framework/resources/PluginResources.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Base of an editor content: follows the core, refreshes the widgets after
    every state load, and once the content exists tells the user about broken
    preset databases, what else the start found (StartupNotices) and newly
    added factory banks before it reports that the content has started.

    Not a component itself: the derived class is one, and the start-up boxes
    attach to it. Message thread only.
*/
class PluginSimpleEditorContent : public PluginCore::Listener,
                                  public juce::AsyncUpdater
{
public:
    struct Options
    {
        /** Copies the factory banks newer than the user database into it. */
        bool updateFromFactory = false;
    };

    PluginSimpleEditorContent (PluginCore* core, Options options);
    ~PluginSimpleEditorContent() override;

    void stateLoaded (PluginCore* core, int stateMode) override;

    /** Called once, at the end of the first asynchronous update. */
    virtual void contentStarted() {}

    /** Called after every state load. */
    virtual void refreshWidgets (void* unused) { juce::ignoreUnused (unused); }

    void handleAsyncUpdate() override;

    /** What to tell the user about the user database the start left as the
        report says; empty when there is nothing to tell. fileToReveal is set
        to the file or folder the user must look at, or left empty. */
    static juce::String describeUserDatabase (const PluginResources::UserDatabaseReport& report,
                                              const juce::File& databaseFile, juce::File& fileToReveal);

    /** The number of banks the factory update added at construction, until announced. */
    int getNewBankCount() const noexcept { return newBankCount; }

    /** For tests: while it lives, no database message counts as shown yet;
        the claims from before come back after. */
    class ScopedMessageClaimsReset
    {
    public:
        ScopedMessageClaimsReset();
        ~ScopedMessageClaimsReset();

    private:
        int previousFactory = 0, previousUser = 0;

        JUCE_DECLARE_NON_COPYABLE (ScopedMessageClaimsReset)
    };

protected:
    /** Shows an asynchronous box with an "OK" button over the content. */
    virtual void showMessage (const juce::String& title, const juce::String& text);

    /** Shows the file or folder in the system's file manager. */
    virtual void revealToUser (const juce::File& file);

    PluginCore* const core;

private:
    void announceFactoryDatabaseFailure();
    void announceUserDatabase();

    const Options options;
    int newBankCount = 0;

    JUCE_DECLARE_NON_COPYABLE (PluginSimpleEditorContent)
};

} // namespace zt
