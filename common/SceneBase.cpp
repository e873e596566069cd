/*
 * Gives a layer its back-key listener and a timed lock on the director's one event dispatcher.
 * LockInput switches dispatch off and schedules endLock, which restores it through Touch_Enable;
 * onExit restores it early if that timer is still pending.
 */
#include "common/SceneBase.h"

#include "platform/director.h"

namespace {

constexpr const char* kLockKey = "InputLock";

} // namespace

void SceneBase::EnabledKeyBack(float)
{
    if (!Key_Listener)
        AddBackKey(true);
    Key_Listener->setEnabled(true);
}

void SceneBase::DisableKeyBack()
{
    if (Key_Listener)
        Key_Listener->setEnabled(false);
}

void SceneBase::Touch_Enable(float)
{
    lumen::Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void SceneBase::Touch_Disable()
{
    lumen::Director::getInstance()->getEventDispatcher()->setEnabled(false);
}

void SceneBase::LockInput(float seconds)
{
    Touch_Disable();
    // Dropping the older timer restarts the wait: a 3 s lock taken 1 s into a 2 s lock ends at 4
    // s, not at 2.
    unschedule(kLockKey);
    _lockPending = true;
    scheduleOnce([this](float dt) { endLock(dt); }, seconds, kLockKey);
}

void SceneBase::endLock(float dt)
{
    _lockPending = false;
    Touch_Enable(dt);
}

void SceneBase::onExit()
{
    // The lock's switch-on is this layer's timer and would die with it.
    if (_lockPending) {
        unschedule(kLockKey);
        _lockPending = false;
        // Goes straight to the dispatcher, so an override of Touch_Enable does not run while the
        // layer is leaving.
        lumen::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    }
    lumen::Layer::onExit();
}

void SceneBase::AddBackKey(bool enabled)
{
    Key_Listener = BindBackKey(this);
    Key_Listener->setEnabled(enabled);
}

void SceneBase::EnableBackKeyAfter(float seconds)
{
    scheduleOnce(schedule_selector(SceneBase::EnabledKeyBack), seconds);
}
