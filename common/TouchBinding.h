// The one-by-one touch listener every scene, popup and shared layer binds to
// its three touch operations (onTouchesBegan, onTouchesMoved, onTouchesEnded).
#pragma once

#include "platform/event.h"
#include "platform/node.h"

// Binds the owner's touch operations to a new one-by-one listener, added with
// the owner's scene-graph priority (the dispatcher holds it), and returns it.
// A touch the system cancels ends like a lifted finger, so nothing stays held.
template <class Owner>
lumen::EventListenerTouchOneByOne* BindTouches(Owner* owner, bool swallow)
{
    auto* listener = lumen::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [owner](lumen::Touch* touch, lumen::Event* event) {
        return owner->onTouchesBegan(touch, event);
    };
    listener->onTouchMoved = [owner](lumen::Touch* touch, lumen::Event* event) { owner->onTouchesMoved(touch, event); };
    listener->onTouchEnded = [owner](lumen::Touch* touch, lumen::Event* event) { owner->onTouchesEnded(touch, event); };
    listener->onTouchCancelled = [owner](lumen::Touch* touch, lumen::Event* event) {
        owner->onTouchesEnded(touch, event);
    };
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}
