// The listeners every scene, popup and shared layer binds: the one-by-one
// touch listener on its three touch operations (onTouchesBegan,
// onTouchesMoved, onTouchesEnded), and the back-key listener on onKeyReleased.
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
