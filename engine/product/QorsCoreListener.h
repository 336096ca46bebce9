#pragma once

class QorsCore;

/** The family core's notifications, on the message thread; every one is
    empty by default. */
class QorsCoreListener
{
public:
    virtual ~QorsCoreListener();

    virtual void compareSlotChanged (QorsCore*) {}
    virtual void scribbleAdded (QorsCore*, int /*id*/) {}
    virtual void scribbleRemoved (QorsCore*, int /*id*/) {}
    virtual void scribbleTextChanged (QorsCore*, int /*id*/) {}
    virtual void scribbleHeightChanged (QorsCore*, int /*id*/) {}
    virtual void scribbleMoved (QorsCore*, int /*id*/) {}
};
