// The skeleton cache's point: a cat node built from a cached atlas costs no
// file reading or parsing. Building the placeholder cat through the cache
// (a hit) against building it with every node parsing its own files.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/SkeletonCache.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/ref.h"
#include "platform/settings.h"
#include "platform/skeleton/skeleton_animation.h"

namespace {

using namespace lumen;

const std::string kCatJson = std::string(PLUMTUFT_GENERATED_ASSETS) + "/Cat.json";
const std::string kCatAtlas = std::string(PLUMTUFT_GENERATED_ASSETS) + "/Cat.atlas";

// A fresh settings store in a temporary directory, quiet logs, for one benchmark.
class CacheBench {
public:
    CacheBench()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plumtuft-cache-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        _dir = mkdtemp(buffer.data());
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(_dir);
        setLogToStderr(false);
        SkeletonCache_ResetForLaunch();
    }
    ~CacheBench()
    {
        SkeletonAnimation::setFileDataProvider(nullptr);
        SkeletonCache_Empty();
        AutoreleasePool::getInstance().clear();
        UserDefault::destroyInstance();
        setLogToStderr(true);
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

private:
    std::string _dir;
};

void buildCats(benchmark::State& state)
{
    for (auto _ : state) {
        SkeletonAnimation* cat = SkeletonAnimation::createWithJsonFile(kCatJson, kCatAtlas, 1);
        benchmark::DoNotOptimize(cat);
        AutoreleasePool::getInstance().clear();
    }
}

void BM_CatNodeFromCachedAtlas(benchmark::State& state)
{
    CacheBench bench;
    InstallSkeletonCache();
    SkeletonAnimation::createWithJsonFile(kCatJson, kCatAtlas, 1); // the first parse fills the slot
    buildCats(state);
}
BENCHMARK(BM_CatNodeFromCachedAtlas)->Unit(benchmark::kMicrosecond);

void BM_CatNodeParsedAfresh(benchmark::State& state)
{
    CacheBench bench;
    SkeletonAnimation::setFileDataProvider(nullptr);
    buildCats(state);
}
BENCHMARK(BM_CatNodeParsedAfresh)->Unit(benchmark::kMicrosecond);

} // namespace
