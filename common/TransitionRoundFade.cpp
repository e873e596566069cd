/*
 * Changes scenes behind a scaling mask. The mask shrinks during the first half, the scenes are
 * swapped while it is smallest, and it grows again before the transition finishes.
 */
#include "common/TransitionRoundFade.h"

#include <new>

#include "platform/actions.h"
#include "platform/director.h"
#include "platform/sprite.h"

using namespace lumen;

namespace {
constexpr int kMaskZ = 2;
}

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* scene)
{
    return create(duration, scene, Color3B::BLACK);
}

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* scene, const Color3B& color)
{
    auto* transition = new (std::nothrow) TransitionRoundFade();
    if (transition && transition->initWithDuration(duration, scene, color)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

TransitionRoundFade::~TransitionRoundFade() = default;

bool TransitionRoundFade::initWithDuration(float duration, Scene* scene, const Color3B& color)
{
    if (!TransitionScene::initWithDuration(duration, scene))
        return false;
    _color = Color4B(color, 0);
    return true;
}

void TransitionRoundFade::onEnter()
{
    TransitionScene::onEnter();
    _inScene->setVisible(false);

    Size win = Director::getInstance()->getWinSize();
    Sprite* mask = Sprite::create(kMaskFile);
    mask->setPosition(Vec2(win.width / 2, win.height / 2));
    mask->setScale(kMaskOpenScale);
    addChild(mask, kMaskZ, int(kMaskTag));

    float half = _duration / 2;
    // With a duration of 1 s the mask goes from scale 17 to 1 by 0.5 s, the scenes swap, and
    // finish() runs at 1 s with the mask back at 17.
    mask->runAction(Sequence::create(ScaleTo::create(half, 1.0f), CallFunc::create([this] { hideOutShowIn(); }),
                                     ScaleTo::create(half, kMaskOpenScale), CallFunc::create([this] { finish(); })));
}

void TransitionRoundFade::onExit()
{
    TransitionScene::onExit();
    // The cast must match the one in onEnter(), since the unsigned tag does not fit an int and is
    // compared in its converted form.
    removeChildByTag(int(kMaskTag), false);
}
