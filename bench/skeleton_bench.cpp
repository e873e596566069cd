// Skeleton runtime speed: a frame of 100 animated cats, and building a node
// on shared data against parsing the files the first time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_json.h"

using namespace lumen;

namespace {

// A cat-sized rig: 60 bones in limbs of five, a slot on each, and a looping
// walk that keys rotation and translation of every bone with bezier curves.
std::string sixtyBoneCat()
{
    // Each JSON section grows in its own string and they are joined at the end. Bone b0 is the
    // root and is written first.
    std::string bones = R"([{"name":"b0"})", slots = "[", skins = "{", timelines = "{";
    for (int i = 1; i < 60; ++i) {
        // A new limb starts at the root whenever i % 5 is 1: b1 hangs on b0, b2 to b5 each on the
        // bone before, and b6 on b0 again. The last limb, b56 to b59, has four bones. A parent's
        // number is always lower, so it is listed before its children.
        int parent = (i % 5 == 1) ? 0 : i - 1;
        bones += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"b)" + std::to_string(parent) +
                 R"(","length":40,"x":30,"y":)" + std::to_string(i % 7) + R"(,"rotation":)" + std::to_string(i * 6) + "}";
    }
    bones += "]";
    for (int i = 0; i < 60; ++i) {
        std::string n = std::to_string(i);
        slots += std::string(i ? "," : "") + R"({"name":"s)" + n + R"(","bone":"b)" + n + R"(","attachment":"a"})";
        skins += std::string(i ? "," : "") + R"("s)" + n + R"(":{"a":{"width":40,"height":20,"x":20}})";
        std::string keys;
        // Five keys at 0, 0.25, 0.5, 0.75 and 1 second. The angle goes -10, 10, -10, 10, -10, so
        // the rotation ends where it began and loops without a jump. The same keys serve both
        // timelines: angle is there for rotate, x and y for translate.
        for (int k = 0; k <= 4; ++k) {
            keys += std::string(k ? "," : "") + R"({"time":)" + std::to_string(k * 0.25) + R"(,"angle":)" +
                    std::to_string((k % 2) * 20 - 10) + R"(,"x":)" + std::to_string(k % 3) +
                    R"(,"y":1,"curve":[0.25,0,0.75,1]})";
        }
        timelines += std::string(i ? "," : "") + R"("b)" + n + R"(":{"rotate":[)" + keys + R"(],"translate":[)" + keys + "]}";
    }
    slots += "]";
    skins += "}";
    timelines += "}";
    return R"({"skeleton":{"spine":"3.8.99"},"bones":)" + bones + R"(,"slots":)" + slots +
           R"(,"skins":{"default":)" + skins + R"(},"animations":{"walk":{"bones":)" + timelines + "}}}";
}

void BM_Skeleton100Cats(benchmark::State& state)
{
    // The cast gives the null a type, which selects the constructor taking an Atlas.
    SkeletonJson reader(static_cast<Atlas*>(nullptr));
    RefPtr<SkeletonData> data(reader.readSkeletonData(sixtyBoneCat(), "bench.json"));
    // The count matters as well as the parse, because the timed loop reads bone 59 by index.
    if (!data || data->bones.size() != 60) {
        state.SkipWithError("bench skeleton did not parse");
        return;
    }
    // All the cats share one SkeletonData, but each has its own pose and its own animation state.
    std::vector<std::unique_ptr<Skeleton>> skeletons;
    std::vector<std::unique_ptr<AnimationState>> states;
    for (int i = 0; i < 100; ++i) {
        skeletons.push_back(std::make_unique<Skeleton>(data.get()));
        states.push_back(std::make_unique<AnimationState>(data.get()));
        states.back()->setAnimation(1, "walk", true);
        states.back()->update(0.01f * float(i)); // spread the cats over the cycle
    }
    for (auto _ : state) {
        // The order counts: update advances the time, apply poses the bones for that time, and the
        // world transforms are then worked out from the pose. Computing them earlier would leave
        // them a frame behind.
        for (int i = 0; i < 100; ++i) {
            states[std::size_t(i)]->update(1.0f / 60);
            states[std::size_t(i)]->apply(*skeletons[std::size_t(i)]);
            skeletons[std::size_t(i)]->updateWorldTransform();
        }
        benchmark::DoNotOptimize(skeletons[99]->getBones()[59].worldX);
    }
    // Skeletons and states were built on a raw pointer to the data, so they go before the last
    // reference to it.
    skeletons.clear();
    states.clear();
    data.reset();
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_Skeleton100Cats)->Unit(benchmark::kMicrosecond);

const std::string kCatJson = std::string(PLUMTUFT_GENERATED_ASSETS) + "/Cat.json";
const std::string kCatAtlas = std::string(PLUMTUFT_GENERATED_ASSETS) + "/Cat.atlas";

void BM_SkeletonFirstParse(benchmark::State& state)
{
    for (auto _ : state) {
        SkeletonSource source = SkeletonAnimation::readFiles(kCatJson, kCatAtlas, 1);
        if (!source.data) {
            // After SkipWithError the loop must be left at once, hence the break.
            state.SkipWithError("placeholder cat missing");
            break;
        }
        benchmark::DoNotOptimize(source.data.get());
        // Freeing is inside the timed loop, so a pass includes the teardown and leaves no pooled
        // objects for the next.
        source.data.reset();
        AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_SkeletonFirstParse)->Unit(benchmark::kMicrosecond);

void BM_SkeletonSharedBuild(benchmark::State& state)
{
    // Parsed once, before the timing. The RefPtr keeps the data alive through the pool clears in
    // the loop.
    RefPtr<SkeletonData> shared(SkeletonAnimation::readFiles(kCatJson, kCatAtlas, 1).data);
    if (!shared) {
        state.SkipWithError("placeholder cat missing");
        return;
    }
    for (auto _ : state) {
        SkeletonAnimation* node = SkeletonAnimation::createWithData(shared.get(), false);
        benchmark::DoNotOptimize(node);
        // Releases the pass's node; otherwise the nodes would pile up for the whole run.
        AutoreleasePool::getInstance().clear();
    }
    shared.reset();
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_SkeletonSharedBuild)->Unit(benchmark::kMicrosecond);

} // namespace
