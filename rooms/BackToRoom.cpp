/*
 * Replaces the running scene with the room for a level number, sliding it in, and gives a layer a
 * back button that runs a caller's navigation function. A tap switches the event dispatcher off,
 * and the transition that follows switches it on again when it ends.
 */
#include "rooms/BackToRoom.h"

#include "kitchen/KitchenView.h"
#include "rooms/LivingRoom.h"
#include "rooms/Phase1_BathView.h"
#include "rooms/SleepingView.h"

namespace {

constexpr int kPressedTag = 10;
constexpr float kPulse = 0.1f;

} // namespace

void ReplaceWithRoom(int level)
{
    // Slot 0 is a filler so that levels 1 to 4 index directly; the range check keeps it from being
    // called.
    Scene* (*const rooms[])() = {nullptr, Phase1_BathView::createScene, KitchenView::createScene,
                                 LivingRoom::createScene, SleepingView::createScene};
    if (level < 1 || level > 4)
        return;
    Director::getInstance()->replaceScene(TransitionMoveInR::create(0.5f, rooms[level]()));
}

Sprite* AddBackButton(Layer* layer, std::function<void()> navigation)
{
    Sprite* button = createSprite(layer, "Setting_prev.png", Vec2(70.0f - I5_Width, 710), 100);
    const float scale = DesignScale();
    button->setScale(scale);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [layer, button, scale, navigation](Touch* touch, Event*) {
        Vec2 point = layer->convertTouchToNodeSpace(touch);
        if (!button->getBoundingBox().containsPoint(point) || button->getTag() == kPressedTag)
            return false;
        // Navigation has to start a transition, or turn events on itself, since nothing here does.
        // It runs after both pulses, 0.2 seconds later.
        Director::getInstance()->getEventDispatcher()->setEnabled(false);
        button->setTag(kPressedTag);
        TapButtonSound();
        button->runAction(Sequence::create(ScaleTo::create(kPulse, 1.1f * scale), ScaleTo::create(kPulse, scale),
                                           CallFunc::create(navigation), nullptr));
        return true;
    };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return button;
}
