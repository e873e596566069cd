// Instant actions: call-function steps, show, hide, place, flip, remove-self.
#include "platform/actions.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/actions_support.h"

namespace lumen {

using namespace action_support;

// ---- instant steps -------------------------------------------------------------------------------------

namespace {
// These actions have no init step that could fail, so allocation alone decides success. Factories
// with parameters fill their fields afterwards, and only on a non-null result.
template <class T>
T* buildInstant()
{
    T* action = new (std::nothrow) T();
    return finish(action, action != nullptr);
}
} // namespace

CallFunc* CallFunc::create(std::function<void()> function)
{
    CallFunc* action = buildInstant<CallFunc>();
    if (action)
        action->_function = std::move(function);
    return action;
}

CallFunc* CallFunc::clone() const { return create(_function); }
// An arbitrary call has no known opposite, so callers must handle null.
CallFunc* CallFunc::reverse() const { return nullptr; }

void CallFunc::update(float)
{
    // Invoking an empty std::function would throw, so a CallFunc without a function does nothing.
    if (_function)
        _function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    CallFuncN* action = buildInstant<CallFuncN>();
    if (action)
        action->_function = std::move(function);
    return action;
}

CallFuncN* CallFuncN::clone() const { return create(_function); }
CallFuncN* CallFuncN::reverse() const { return nullptr; }

void CallFuncN::update(float)
{
    // The callback receives the node itself, so it is skipped when there is no target.
    if (_function && _target)
        _function(_target);
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    RemoveSelf* action = buildInstant<RemoveSelf>();
    if (action)
        action->_cleanup = cleanup;
    return action;
}

RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
RemoveSelf* RemoveSelf::reverse() const { return nullptr; }

void RemoveSelf::update(float)
{
    // Removal is the last thing done here; nothing reads _target or a member after it.
    if (_target)
        _target->removeFromParentAndCleanup(_cleanup);
}

Show* Show::create() { return buildInstant<Show>(); }
Show* Show::clone() const { return create(); }
// The opposite step, not a restore: the earlier visibility is not recorded, so reversing Show
// hides a node that was visible all along.
ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float)
{
    if (_target)
        _target->setVisible(true);
}

Hide* Hide::create() { return buildInstant<Hide>(); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float)
{
    if (_target)
        _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return buildInstant<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

// The progress value is ignored and each call flips the state, so a second call undoes the first.
// That is also why the action is its own reverse.
void ToggleVisibility::update(float)
{
    if (_target)
        _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position)
{
    Place* action = buildInstant<Place>();
    if (action)
        action->_position = position;
    return action;
}

Place* Place::clone() const { return create(_position); }
// The position being replaced is not stored, so there is nothing to go back to.
Place* Place::reverse() const { return nullptr; }

void Place::update(float)
{
    if (_target)
        _target->setPosition(_position);
}

} // namespace lumen
