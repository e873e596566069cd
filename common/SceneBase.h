// What every scene of the game shares: the one way a scene is made.
#pragma once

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
