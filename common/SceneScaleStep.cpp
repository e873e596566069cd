/*
 * Resets the outgoing scene and scales the incoming one, as a hook the director runs.
 */
#include "common/SceneScaleStep.h"

#include "platform/director.h"
#include "platform/scene.h"
#include "platform/settings.h"

using namespace lumen;

void ApplySceneScaleRatio(Scene* running, Scene* next)
{
    if (running) {
        running->stopAllActions();
        running->setScaleY(1.0f);
    }
    // Read afresh on each call, so a ratio stored during play takes effect at the next scene
    // change.
    float ratio = UserDefault::getInstance()->getFloatForKey("Scale_Ratio");
    if (next && next->getScaleY() != ratio)
        next->setScaleY(ratio);
}

void InstallSceneScaleStep()
{
    Director::getInstance()->setSceneChangeHook(ApplySceneScaleRatio);
}
