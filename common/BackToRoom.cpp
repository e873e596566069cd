/*
 * Builds the back button and runs its press: a hit test, a lock against further input, a pulse,
 * then the caller's navigation, which may be ReplaceWithRoom. A scene either gives the button its
 * own listener through AddBackButton or calls PressBackButton from its own touch handler.
 */
#include "common/BackToRoom.h"

#include "common/SceneMakers.h"

namespace {

constexpr int kPressedTag = 10;
constexpr float kPulse = 0.1f;

} // namespace

void ReplaceWithRoom(int level)
{
    if (level < 1 || level > 4)
        return;
    Director::getInstance()->replaceScene(TransitionMoveInR::create(0.5f, MakeRoomScene(level)));
}

Sprite* CreateBackButton(Layer* layer)
{
    Sprite* button = createSprite(layer, "Setting_prev.png", Vec2(70.0f - I5_Width, 710), 100);
    button->setScale(DesignScale());
    return button;
}

bool PressBackButton(Sprite* button, const Vec2& point, std::function<void()> navigation)
{
    // The null test must come first because the later ones use the button. The tag refuses a
    // second press while the pulse is still running.
    if (!button || !boxHoldsPoint(button->getBoundingBox(), point) || button->getTag() == kPressedTag)
        return false;
    const float scale = button->getScale();
    // Nothing in this file switches input on again; that is left to the navigation or the scene it
    // opens.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    button->setTag(kPressedTag);
    TapButtonSound();
    // The pulse is relative to the scale read above, so a button at 0.8 grows to 0.88 and returns
    // to 0.8; navigation runs after 0.2 s.
    button->runAction(Sequence::create(ScaleTo::create(kPulse, 1.1f * scale), ScaleTo::create(kPulse, scale),
                                       CallFunc::create(std::move(navigation)), nullptr));
    return true;
}

Sprite* AddBackButton(Layer* layer, std::function<void()> navigation)
{
    Sprite* button = CreateBackButton(layer);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [layer, button, navigation](Touch* touch, Event*) {
        // The button is the layer's child, so its bounding box and the converted touch share the
        // layer's space.
        return PressBackButton(button, layer->convertTouchToNodeSpace(touch), navigation);
    };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return button;
}
