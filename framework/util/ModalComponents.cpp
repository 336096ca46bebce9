/*
 * Tags components with an id and ends modal ones, starting with the frontmost.
 */
#include "framework/util/ModalComponents.h"

namespace zt
{

void setModalId (juce::Component& component, int id)
{
    component.getProperties().set ("zt_modalId", id);
}

void exitCurrentModalComponent (int result)
{
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState (result);
}

void exitAllModalComponents (int result)
{
    juce::Component* previous = nullptr;

    // Ending the front component makes the one beneath it current: with B over A, B ends first,
    // then A.
    while (auto* modal = juce::Component::getCurrentlyModalComponent())
    {
        // A component that stays modal after exitModalState would loop forever.
        if (modal == previous)
            break;

        modal->exitModalState (result);
        previous = modal;
    }
}

} // namespace zt
