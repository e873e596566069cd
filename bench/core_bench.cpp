// Frame loop and touch dispatch over 10,000 sprites, each running a forever
// sequence of move, scale and fade, with one touch listener each.
#include <benchmark/benchmark.h>

#include "platform/actions.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"

using namespace lumen;

namespace {

constexpr int kSprites = 10000;
constexpr float kFrame = 1.0f / 60;

// A running scene of kSprites sprites spread over the window.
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

void dispatchTouch(EventDispatcher* dispatcher, Touch* touch, EventTouch::EventCode code, const Vec2& p)
{
    touch->setTouchInfo(0, p, Vec2(p.x, 768 - p.y));
    EventTouch event;
    event.retain(); // on the stack: never freed by a release
    event.setEventCode(code);
    event.setTouches({touch});
    dispatcher->dispatchTouchEvent(&event);
}

} // namespace

static void BM_FrameLoop10kSprites(benchmark::State& state)
{
    SpriteField field;
    Director* director = Director::getInstance();
    for (auto _ : state)
        director->mainLoop(kFrame);
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_FrameLoop10kSprites)->Unit(benchmark::kMicrosecond);

static void BM_TouchDispatch10kListeners(benchmark::State& state)
{
    SpriteField field;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        Touch* touch = new Touch();
        dispatchTouch(dispatcher, touch, EventTouch::EventCode::BEGAN, Vec2(333, 222));
        dispatchTouch(dispatcher, touch, EventTouch::EventCode::MOVED, Vec2(340, 230));
        dispatchTouch(dispatcher, touch, EventTouch::EventCode::ENDED, Vec2(350, 240));
        touch->release();
    }
    state.counters["listeners"] = static_cast<double>(dispatcher->listenerCount());
}
BENCHMARK(BM_TouchDispatch10kListeners)->Unit(benchmark::kMicrosecond);
