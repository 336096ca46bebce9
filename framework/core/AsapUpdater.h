#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

namespace zt
{
/** An asynchronous updater that does not wait when it need not: triggered on
    the message thread, without a message manager, or while the watched
    processor renders offline, it runs its handler at once on the calling
    thread; otherwise it posts the update as usual.
*/
class AsapUpdater : public juce::AsyncUpdater
{
public:
    explicit AsapUpdater (juce::AudioProcessor* processorToWatch = nullptr) noexcept;

    void setProcessor (juce::AudioProcessor* processorToWatch) noexcept { processor = processorToWatch; }
    juce::AudioProcessor* getProcessor() const noexcept { return processor; }

    void triggerAsapUpdate();

    void handleAsyncUpdate() override;
    virtual void handleAsapUpdate() = 0;

protected:
    /** True when a trigger from this thread now would be posted rather than run at once. */
    bool wouldPost() const noexcept;

private:
    juce::AudioProcessor* processor = nullptr;
};
} // namespace zt
