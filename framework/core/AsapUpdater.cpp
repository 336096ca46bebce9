#include "framework/core/AsapUpdater.h"

namespace zt
{
AsapUpdater::AsapUpdater (juce::AudioProcessor* processorToWatch) noexcept
    : processor (processorToWatch)
{
}

bool AsapUpdater::wouldPost() const noexcept
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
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
