#include "framework/core/AsapUpdater.h"

#include "framework/util/MessageThread.h"

namespace zt
{
AsapUpdater::AsapUpdater (juce::AudioProcessor* processorToWatch) noexcept
    : processor (processorToWatch)
{
}

bool AsapUpdater::wouldPost() const noexcept
{
    // The audio thread asks too: no lock may be taken here.
    if (! isOffTheMessageThread())
        return false;

    return processor == nullptr || ! processor->isNonRealtime();
}

void AsapUpdater::triggerAsapUpdate()
{
    if (wouldPost())
    {
        triggerAsyncUpdate();
        return;
    }

    cancelPendingUpdate();
    handleAsyncUpdate();
}

void AsapUpdater::handleAsyncUpdate()
{
    handleAsapUpdate();
}
} // namespace zt
