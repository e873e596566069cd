// Frame loop and touch dispatch over the sprite field (sprite_field.h).
#include <benchmark/benchmark.h>

#include "sprite_field.h"

#include "platform/actions.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"

using namespace lumen;
using bench::kFrame;
using bench::kSprites;
using bench::SpriteField;

namespace {

void dispatchTouch(EventDispatcher* dispatcher, Touch* touch, EventTouch::EventCode code, const Vec2& p)
{
    // The second point is the same spot with y counted from the opposite edge of the 768-high
    // window: (333, 222) also goes in as (333, 546).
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
    // The field comes first because its constructor resets the Director; a dispatcher fetched
    // earlier would belong to the instance before the reset.
    SpriteField field;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        // One Touch object carries the whole began, moved, ended sequence, so it is released only
        // after the last dispatch. A sprite within 4 units of the start point claims it and is
        // moved along; (340, 230) is already about 10.6 units from (333, 222), out of reach for
        // the next pass.
        Touch* touch = new Touch();
        dispatchTouch(dispatcher, touch, EventTouch::EventCode::BEGAN, Vec2(333, 222));
        dispatchTouch(dispatcher, touch, EventTouch::EventCode::MOVED, Vec2(340, 230));
        dispatchTouch(dispatcher, touch, EventTouch::EventCode::ENDED, Vec2(350, 240));
        touch->release();
    }
    state.counters["listeners"] = static_cast<double>(dispatcher->listenerCount());
}
BENCHMARK(BM_TouchDispatch10kListeners)->Unit(benchmark::kMicrosecond);
