#include "common/SkeletonCache.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "platform/log.h"
#include "platform/ref.h"
#include "platform/settings.h"

using namespace lumen;

namespace {

constexpr int kFirstSlot = 1;
constexpr int kFirstListEntry = 1000;

// One parsed skeleton (it keeps the atlas it was read with) and the names
// it was read from.
struct CacheSlot {
    RefPtr<SkeletonData> data;
    std::string atlasFile;
    std::string jsonFile;
};

struct CacheTable {
    std::array<CacheSlot, kSkeletonCacheSlots> mydata;
    int parseCount = 0;
};

// The table belongs to the installed provider: it lives as long as the
// provider stays installed (the whole process once the launch installs it),
// and goes with it when a test resets the skeleton nodes' provider.
std::weak_ptr<CacheTable>& installedTable()
{
    static std::weak_ptr<CacheTable> table;
    return table;
}

std::string flagKey(const std::string& atlas)
{
    return "SpineDataFlag_" + atlas;
}

std::string indexKey(const std::string& atlas)
{
    return "SpineDataIndexNumber_" + atlas;
}

bool validSlot(int slot)
{
    return slot >= 0 && slot < kSkeletonCacheSlots;
}

// The cached data of the atlas, or null when the flag is clear or its slot
// does not hold this atlas.
SkeletonData* lookUp(const CacheTable& table, const std::string& atlasFile)
{
    UserDefault* store = UserDefault::getInstance();
    if (!store->getBoolForKey(flagKey(atlasFile)))
        return nullptr;
    int slot = store->getIntegerForKey(indexKey(atlasFile));
    if (!validSlot(slot))
        return nullptr;
    const CacheSlot& entry = table.mydata[slot];
    if (!entry.data || entry.atlasFile != atlasFile)
        return nullptr;
    return entry.data.get();
}

void store(CacheTable& table, SkeletonData* data, const std::string& jsonFile, const std::string& atlasFile, int slot)
{
    UserDefault* settings = UserDefault::getInstance();
    settings->setBoolForKey(flagKey(atlasFile), true);
    settings->flush();

    CacheSlot& entry = table.mydata[slot];
    entry.data = data;
    entry.atlasFile = atlasFile;
    entry.jsonFile = jsonFile;

    settings->setIntegerForKey(indexKey(atlasFile), slot);
    settings->flush();
    log("%d Created From File index", settings->getIntegerForKey(indexKey(atlasFile)));
    settings->setIntegerForKey("SpineIndex", slot + 1);
    settings->flush();
    int entryNumber = settings->getIntegerForKey("SpineResetData");
    settings->setStringForKey(std::to_string(entryNumber), atlasFile);
    settings->flush();
    settings->setIntegerForKey("SpineResetData", entryNumber + 1);
    settings->flush();
}

SkeletonSource load(CacheTable& table, const std::string& jsonFile, const std::string& atlasFile, float scale)
{
    if (SkeletonData* cached = lookUp(table, atlasFile)) {
        log("%s Created From Cache Animations ", atlasFile.c_str());
        return SkeletonSource{cached, false};
    }
    ++table.parseCount;
    SkeletonSource source = SkeletonAnimation::readFiles(jsonFile, atlasFile, scale);
    if (!source.data || source.placeholder)
        return source;  // files that do not load leave no keys behind

    UserDefault* settings = UserDefault::getInstance();
    if (!settings->getBoolForKey(flagKey(atlasFile))) {
        // Slot 0 is never handed out, even by a store the launch never reset.
        int slot = std::max(settings->getIntegerForKey("SpineIndex"), kFirstSlot);
        if (slot < kSkeletonCacheSlots) {
            store(table, source.data.get(), jsonFile, atlasFile, slot);
            source.ownsData = false;
        }
    }
    return source;
}

} // namespace

SkeletonSource SkeletonCache_Load(const std::string& jsonFile, const std::string& atlasFile, float scale)
{
    if (std::shared_ptr<CacheTable> table = installedTable().lock())
        return load(*table, jsonFile, atlasFile, scale);
    return SkeletonAnimation::readFiles(jsonFile, atlasFile, scale);
}

void SkeletonCache_ResetForLaunch()
{
    UserDefault* settings = UserDefault::getInstance();
    // Entries from 1000 up to and including the stored bound, the bound read
    // again after each; nothing is walked while the bound is below 1000. The
    // cache writes its entries one after another, so the first missing one
    // ends the list: a damaged bound (2147483647) must not walk two billion keys.
    for (int entry = kFirstListEntry; entry <= settings->getIntegerForKey("SpineResetData"); ++entry) {
        std::string key = std::to_string(entry);
        if (!settings->hasKey(key))
            break;
        settings->setBoolForKey(flagKey(settings->getStringForKey(key)), false);
        settings->flush();
        if (entry == std::numeric_limits<int>::max())
            break;
    }
    settings->setIntegerForKey("SpineIndex", kFirstSlot);
    settings->flush();
    settings->setBoolForKey("IsAppOpenFirsTime_Spine", false);
    settings->flush();
    settings->setIntegerForKey("SpineResetData", kFirstListEntry);
    settings->flush();
    SkeletonCache_Empty();
}

void SkeletonCache_Empty()
{
    if (std::shared_ptr<CacheTable> table = installedTable().lock())
        *table = CacheTable();
}

namespace {

const CacheSlot* slotEntry(int slot)
{
    std::shared_ptr<CacheTable> table = installedTable().lock();
    return table && validSlot(slot) ? &table->mydata[slot] : nullptr;
}

} // namespace

SkeletonData* SkeletonCache_DataInSlot(int slot)
{
    const CacheSlot* entry = slotEntry(slot);
    return entry ? entry->data.get() : nullptr;
}

std::string SkeletonCache_AtlasInSlot(int slot)
{
    const CacheSlot* entry = slotEntry(slot);
    return entry ? entry->atlasFile : std::string();
}

std::string SkeletonCache_JsonInSlot(int slot)
{
    const CacheSlot* entry = slotEntry(slot);
    return entry ? entry->jsonFile : std::string();
}

int SkeletonCache_ParseCount()
{
    std::shared_ptr<CacheTable> table = installedTable().lock();
    return table ? table->parseCount : 0;
}

void InstallSkeletonCache()
{
    auto table = std::make_shared<CacheTable>();
    installedTable() = table;
    SkeletonAnimation::setFileDataProvider(
        [table](const std::string& json, const std::string& atlas, float scale) {
            return load(*table, json, atlas, scale);
        });
}
