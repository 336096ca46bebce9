// The core's undo history: its entries are state documents in undo mode.

#include "framework/core/PluginCore.h"

namespace zt
{
void PluginCore::resetHistory (const juce::String& entryName)
{
    history.clear();
    history.push (createStateXml (undoStateMode), entryName);
    notifyHistoryChanged();
}

void PluginCore::pushHistory (const juce::String& entryName)
{
    history.push (createStateXml (undoStateMode), entryName);
    notifyHistoryChanged();
}

void PluginCore::notifyHistoryChanged()
{
    callListeners ([this] (Listener& l) { l.historyChanged (this); });
}
} // namespace zt
