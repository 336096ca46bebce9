/*
 * Turns button clicks into moves through the core's history and keeps the button's enabled state
 * in step. The state and the click both rest on getTargetIndex. A successful click loads the
 * entry, then moves the index, then notifies, so listeners see the new position.
 */
#include "framework_ui/UndoRedoButtonCarer.h"

namespace zt
{

UndoRedoButtonCarer::UndoRedoButtonCarer (PluginCore* coreToCarry, juce::Button* buttonToCarry, bool isRedo)
    : PluginWidgetCarer (coreToCarry), button (buttonToCarry), redo (isRedo)
{
    jassert (button != nullptr);
    button->addListener (this);
}

UndoRedoButtonCarer::~UndoRedoButtonCarer()
{
    // The button must outlive this object, which does not own it.
    button->removeListener (this);
}

void UndoRedoButtonCarer::historyChanged (PluginCore*)
{
    refresh();
}

void UndoRedoButtonCarer::stateLoaded (PluginCore*, int)
{
    refresh();
}

// With 3 entries and index 1, redo gives 2 and undo 0; at index 2 redo gives -1.
int UndoRedoButtonCarer::getTargetIndex() const
{
    const auto& history = core->getHistory();
    const auto index = history.getCurrentIndex();

    if (redo)
        return history.getNumEntries() > 0 && index < history.getNumEntries() - 1 ? index + 1 : -1;

    return index >= 1 ? index - 1 : -1;
}

void UndoRedoButtonCarer::updateWidget()
{
    button->setEnabled (getTargetIndex() >= 0);
}

void UndoRedoButtonCarer::buttonClicked (juce::Button* clicked)
{
    const auto target = getTargetIndex();

    if (clicked != button || target < 0)
        return;

    const auto* entry = core->getHistory().getEntry (target);

    if (entry == nullptr)
        return;

    // The position moves only once the entry has loaded: a rejected entry
    // leaves the history pointing at the state that is really there.
    if (core->loadStateXml (*entry, PluginCore::undoStateMode).isNotEmpty())
        return;

    core->getHistory().setCurrentIndex (target);
    core->notifyHistoryChanged();
}

} // namespace zt
