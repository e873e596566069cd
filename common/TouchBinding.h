// The listeners every scene, popup and shared layer binds: the one-by-one
// touch listener on its three touch operations (onTouchesBegan,
// onTouchesMoved, onTouchesEnded), and the back-key listener on onKeyReleased.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/event.h"
#include "platform/node.h"

// What a dragging owner tells its binding. While `holding` says it holds a
// dragged thing (a tool, an ornament, a food, the cat), the thing follows the
// one finger that took it: the owner claims no new touch, which goes on to
// the listeners below as an unclaimed one does (a swallowing owner still
// takes it, so nothing reaches what lies beneath, but hears nothing of it),
// and hears nothing of the other touches it had claimed before. `heardWhileHeld`,
// when set, names the new touches the owner still hears while holding (a
// close button that works whatever is held).
struct TouchHold {
    TouchHold() = default;
    TouchHold(std::function<bool()> holds, std::function<bool(lumen::Touch*)> heard = {})
        : holding(std::move(holds)), heardWhileHeld(std::move(heard))
    {
    }
    std::function<bool()> holding;
    std::function<bool(lumen::Touch*)> heardWhileHeld;
};

namespace touch_binding {

// The binding's record of who holds: the finger that took hold, and the
// touches claimed while something was held, which the owner never hears.
class HoldState {
public:
    explicit HoldState(TouchHold hold) : _hold(std::move(hold)) {}

    bool held() const { return _hold.holding && _hold.holding(); }

    // A new touch: whether the owner hears it at all.
    bool admits(lumen::Touch* touch)
    {
        ended(touch);  // a new touch, whatever became of one with its id
        if (!held()) {
            _finger = -1;
            return true;
        }
        if (_hold.heardWhileHeld && _hold.heardWhileHeld(touch))
            return true;
        _unheard.push_back(touch->getID());
        return false;
    }
    // A move or a lift of a claimed touch: whether the owner hears it.
    bool hears(lumen::Touch* touch) const
    {
        if (std::find(_unheard.begin(), _unheard.end(), touch->getID()) != _unheard.end())
            return false;
        return !held() || _finger < 0 || touch->getID() == _finger;
    }
    // After the owner heard the touch: it may have taken hold, or let go.
    void heard(lumen::Touch* touch)
    {
        if (!held())
            _finger = -1;
        else if (_finger < 0)
            _finger = touch->getID();
    }
    void ended(lumen::Touch* touch)
    {
        _unheard.erase(std::remove(_unheard.begin(), _unheard.end(), touch->getID()), _unheard.end());
    }

private:
    TouchHold _hold;
    int _finger = -1;
    std::vector<int> _unheard;
};

} // namespace touch_binding

// A new one-by-one listener on the three handlers, added with the node's
// scene-graph priority (the dispatcher holds it), and returned. A touch the
// system cancels ends like a lifted finger, so nothing stays held.
inline lumen::EventListenerTouchOneByOne* BindTouchHandlers(lumen::Node* node, bool swallow,
                                                           std::function<bool(lumen::Touch*, lumen::Event*)> began,
                                                           std::function<void(lumen::Touch*, lumen::Event*)> moved,
                                                           std::function<void(lumen::Touch*, lumen::Event*)> ended,
                                                           TouchHold hold = {})
{
    auto state = std::make_shared<touch_binding::HoldState>(std::move(hold));
    auto* listener = lumen::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The node is kept for the handler's length: a handler may remove it (a
    // popup closing), and what it holds is asked afterwards.
    listener->onTouchBegan = [state, began, swallow, node](lumen::Touch* touch, lumen::Event* event) {
        if (!state->admits(touch))
            return swallow;
        node->retain();
        const bool claimed = began(touch, event);
        state->heard(touch);
        node->release();
        return claimed;
    };
    listener->onTouchMoved = [state, moved, node](lumen::Touch* touch, lumen::Event* event) {
        if (!state->hears(touch))
            return;
        node->retain();
        moved(touch, event);
        state->heard(touch);
        node->release();
    };
    auto lifted = [state, ended, node](lumen::Touch* touch, lumen::Event* event) {
        if (state->hears(touch)) {
            node->retain();
            ended(touch, event);
            state->heard(touch);
            node->release();
        }
        state->ended(touch);
    };
    listener->onTouchEnded = lifted;
    listener->onTouchCancelled = lifted;
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

// Binds the owner's touch operations to a new one-by-one listener (see
// BindTouchHandlers); a dragging owner passes what it holds.
template <class Owner>
lumen::EventListenerTouchOneByOne* BindTouches(Owner* owner, bool swallow, TouchHold hold = {})
{
    return BindTouchHandlers(
        owner, swallow, [owner](lumen::Touch* touch, lumen::Event* event) { return owner->onTouchesBegan(touch, event); },
        [owner](lumen::Touch* touch, lumen::Event* event) { owner->onTouchesMoved(touch, event); },
        [owner](lumen::Touch* touch, lumen::Event* event) { owner->onTouchesEnded(touch, event); }, std::move(hold));
}

// Binds the owner's onKeyReleased to a new keyboard listener, added switched
// off with the owner's scene-graph priority, and returns it; the owner
// switches it on later (its EnabledKeyBack).
template <class Owner>
lumen::EventListenerKeyboard* BindBackKey(Owner* owner)
{
    auto* listener = lumen::EventListenerKeyboard::create();
    listener->onKeyReleased = [owner](lumen::EventKeyboard::KeyCode code, lumen::Event* event) {
        owner->onKeyReleased(code, event);
    };
    listener->setEnabled(false);
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}
