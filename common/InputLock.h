// The input lock of the kitchen's scenes: all input off for a moment.
#pragma once

#include "platform/node.h"

// Switches the engine's event dispatcher off now and owner->Touch_Enable on
// `seconds` later, once; a switch-on still pending on the owner is dropped
// first, so the last lock asked for decides when input comes back.
template <class Owner>
void LockInput(Owner* owner, float seconds)
{
    owner->getEventDispatcher()->setEnabled(false);
    owner->unschedule(schedule_selector(Owner::Touch_Enable));
    owner->scheduleOnce(schedule_selector(Owner::Touch_Enable), seconds);
}
