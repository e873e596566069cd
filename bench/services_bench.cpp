// Settings store speed: one set plus flush, and reading 1,000 keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace {

using lumen::FileUtils;
using lumen::UserDefault;

// A fresh writable directory for one benchmark, removed afterwards.
class TempStore {
public:
    TempStore()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "plumtuft-bench-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        // mkdtemp replaces the six trailing X characters in place, so it needs a writable,
        // null-terminated buffer.
        buf.push_back('\0');
        _dir = mkdtemp(buf.data());
        // Drops any instance opened earlier, so the next getInstance starts after the writable
        // path points at the new directory.
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(_dir);
    }
    ~TempStore()
    {
        // The store goes before its directory does. The error_code overload keeps a failed removal
        // from throwing out of the destructor.
        UserDefault::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    // Asks for the instance on each call, since a pointer kept across destroyInstance would be
    // dangling.
    UserDefault* store() { return UserDefault::getInstance(); }

private:
    std::string _dir;
};

std::vector<std::string> numberedKeys(const char* prefix, int n)
{
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back(prefix + std::to_string(i));
    return keys;
}

void BM_SettingsSetFlush(benchmark::State& state)
{
    TempStore temp;
    UserDefault* store = temp.store();
    int value = 0;
    for (auto _ : state) {
        // The value changes on every pass, so each flush follows a real change.
        store->setIntegerForKey("Food_Item_7", ++value);
        store->flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetFlush);

void BM_SettingsRead1000(benchmark::State& state)
{
    TempStore temp;
    UserDefault* store = temp.store();
    auto keys = numberedKeys("SubProgress", 1000);
    for (size_t i = 0; i < keys.size(); ++i)
        store->setIntegerForKey(keys[i], static_cast<int>(i));
    // Flushed here so that the writes of the setup stay out of the timed reads.
    store->flush();
    for (auto _ : state) {
        long sum = 0;
        for (const auto& key : keys)
            sum += store->getIntegerForKey(key);
        // Using the sum keeps the compiler from dropping the reads. It comes to 499,500, which
        // fits even a 32-bit long.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SettingsRead1000);

// Opening a store of 1,000 keys (the launch cost).
void BM_SettingsOpen1000(benchmark::State& state)
{
    TempStore temp;
    auto keys = numberedKeys("Tree_Deco_Item_Tag", 1000);
    for (const auto& key : keys)
        temp.store()->setStringForKey(key, "Tree_Ball_3.png");
    // Drops the instance that was just filled, so the first timed pass has to open the store like
    // the later ones.
    UserDefault::destroyInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(temp.store()->getStringForKey(keys[999]));
        UserDefault::destroyInstance();
    }
}
BENCHMARK(BM_SettingsOpen1000);

} // namespace
