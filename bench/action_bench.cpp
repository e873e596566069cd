// Action stepping speed: one action-manager step over 10,000 sprites that
// each run a repeat-forever sequence of move, scale and fade.
#include <benchmark/benchmark.h>

#include "platform/actions.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace {

using namespace lumen;

void BM_ActionStep10kSprites(benchmark::State& state)
{
    Director::reset();
    setLogToStderr(false);
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);
    for (int i = 0; i < 10000; ++i) {
        Sprite* sprite = Sprite::create();
        sprite->setPosition(static_cast<float>(i % 100) * 10, static_cast<float>(i / 100) * 7);
        scene->addChild(sprite);
        // Different lengths so rounds end on different frames.
        float length = 0.5f + static_cast<float>(i % 7) * 0.1f;
        sprite->runAction(RepeatForever::create(Sequence::create(MoveBy::create(length, Vec2(5, 3)),
                                                                 ScaleTo::create(length, 1.2f),
                                                                 FadeTo::create(length, 100), nullptr)));
    }
    director->mainLoop(1.0f / 60);  // first steps
    ActionManager* manager = director->getActionManager();
    for (auto _ : state)
        manager->update(1.0f / 60);
    state.counters["actions"] = static_cast<double>(manager->getNumberOfRunningActions());
    Director::reset();
    setLogToStderr(true);
}
BENCHMARK(BM_ActionStep10kSprites)->Unit(benchmark::kMicrosecond);

} // namespace
