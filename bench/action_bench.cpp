// The action step alone (ActionManager::update) over the same scene as
// BM_FrameLoop10kSprites: 10,000 sprites each running a forever sequence of
// move, scale and fade (sprite_field.h).
#include <benchmark/benchmark.h>

#include "sprite_field.h"

namespace {

void BM_ActionStep10kSprites(benchmark::State& state)
{
    bench::SpriteField field;
    lumen::ActionManager* manager = lumen::Director::getInstance()->getActionManager();
    for (auto _ : state)
        manager->update(bench::kFrame);
    state.counters["actions"] = static_cast<double>(manager->getNumberOfRunningActions());
}
BENCHMARK(BM_ActionStep10kSprites)->Unit(benchmark::kMicrosecond);

} // namespace
