// What every scene and popup of the game shares: the one way a scene is made,
// and the base layer with the back key, the touch binding, the input switch
// and the timed input lock.
//
// A scene or popup derives from SceneBase instead of Layer and, in its init:
//   AddBackKey(); EnableBackKeyAfter(2);    // the back key, on 2 s later
//   BindTouches(this, false);               // its three touch operations
// and takes a lock with LockInput(seconds). Its touch handlers read the touch
// in their own space with TouchPoint(touch). Its static layout is a table of
// PropRow built by BuildProps (common/PropTable.h).
#pragma once

#include "common/PropTable.h"
#include "common/TouchBinding.h"
#include "platform/layer.h"
#include "platform/scene.h"

// A new scene holding a new layer of type T whose init succeeded (the scene
// stays empty when it failed): every createScene of the game.
template <class T>
lumen::Scene* MakeScene()
{
    lumen::Scene* scene = lumen::Scene::create();
    if (T* layer = T::create())
        scene->addChild(layer);
    return scene;
}

class SceneBase : public lumen::Layer {
public:
    // The back-key listener, bound to onKeyReleased; null until AddBackKey.
    lumen::EventListenerKeyboard* Key_Listener = nullptr;

    // Key_Listener on (the one-shot EnableBackKeyAfter schedules), made now
    // when the scene made none; and off.
    void EnabledKeyBack(float dt = 0);
    void DisableKeyBack();

    // The engine's event dispatcher, every listener of every layer, on and
    // off. A lock's end switches it on through Touch_Enable, so a scene that
    // does more when input comes back overrides it.
    virtual void Touch_Enable(float dt = 0);
    void Touch_Disable();

    // The timed input lock: input off now and on again `seconds` later, or as
    // soon as this layer leaves the stage, whichever comes first (a popup
    // closed, or a scene replaced, within its lock must not leave input off
    // for good). A lock still pending is replaced: the last one decides.
    void LockInput(float seconds);

    // Ends a pending lock (input on) before the layer leaves.
    void onExit() override;

protected:
    // Key_Listener made and added with this layer's priority, on or off.
    void AddBackKey(bool enabled = false);
    // EnabledKeyBack once, `seconds` from now.
    void EnableBackKeyAfter(float seconds);
    // The touch in this layer's own space.
    lumen::Vec2 TouchPoint(lumen::Touch* touch) const { return convertTouchToNodeSpace(touch); }

private:
    void endLock(float dt);

    bool _lockPending = false;
};
