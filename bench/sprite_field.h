// The scene the frame-loop and action benchmarks share: 10,000 sprites spread
// over the window on one layer, each running a forever sequence of move,
// scale and fade, with one touch listener each.
#pragma once

#include "platform/actions.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace bench {

using namespace lumen;

constexpr int kSprites = 10000;
constexpr float kFrame = 1.0f / 60;

// A running scene of kSprites sprites, one frame after its start.
class SpriteField {
public:
    SpriteField()
    {
        setLogToStderr(false);
        Director::reset();
        GLView* view = GLView::create("bench");
        view->setFrameSize(1024, 768);
        view->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
        Director* director = Director::getInstance();
        director->setOpenGLView(view);
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        EventDispatcher* dispatcher = director->getEventDispatcher();
        for (int i = 0; i < kSprites; ++i) {
            Sprite* sprite = Sprite::create();
            sprite->setContentSize(Size(16, 16));
            sprite->setPosition(Vec2(static_cast<float>((i * 37) % 1024), static_cast<float>((i * 53) % 768)));
            layer->addChild(sprite, i % 7);
            sprite->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.5f, Vec2(10, 5)), ScaleTo::create(0.5f, 1.2f), FadeTo::create(0.5f, 128))));
            auto* listener = EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [sprite](Touch* touch, Event*) {
                return sprite->getPosition().distance(touch->getLocation()) < 4.0f;
            };
            listener->onTouchMoved = [sprite](Touch* touch, Event*) { sprite->setPosition(touch->getLocation()); };
            listener->onTouchEnded = [](Touch*, Event*) {};
            dispatcher->addEventListenerWithSceneGraphPriority(listener, sprite);
        }
        director->runWithScene(scene);
        director->mainLoop(kFrame); // the first steps and the first listener order
    }
    ~SpriteField()
    {
        Director::reset();
        setLogToStderr(true);
    }
};

} // namespace bench
