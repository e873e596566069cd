#include "common/SkeletonCache.h"

#include <algorithm>
#include <array>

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

struct CacheState {
    std::array<CacheSlot, kSkeletonCacheSlots> mydata;
    int parseCount = 0;
};

CacheState& state()
{
    static CacheState cache;
    return cache;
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
SkeletonData* lookUp(const std::string& atlasFile)
{
    UserDefault* store = UserDefault::getInstance();
    if (!store->getBoolForKey(flagKey(atlasFile)))
        return nullptr;
    int slot = store->getIntegerForKey(indexKey(atlasFile));
    if (!validSlot(slot))
        return nullptr;
    const CacheSlot& entry = state().mydata[slot];
    if (!entry.data || entry.atlasFile != atlasFile)
        return nullptr;
    return entry.data.get();
}

void store(SkeletonData* data, const std::string& jsonFile, const std::string& atlasFile, int slot)
{
    UserDefault* settings = UserDefault::getInstance();
    settings->setBoolForKey(flagKey(atlasFile), true);
    settings->flush();

    CacheSlot& entry = state().mydata[slot];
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

} // namespace

SkeletonSource SkeletonCache_Load(const std::string& jsonFile, const std::string& atlasFile, float scale)
{
    if (SkeletonData* cached = lookUp(atlasFile)) {
        log("%s Created From Cache Animations ", atlasFile.c_str());
        return SkeletonSource{cached, false};
    }
    ++state().parseCount;
    SkeletonSource source = SkeletonAnimation::readFiles(jsonFile, atlasFile, scale);
    if (!source.data)
        return source;

    UserDefault* settings = UserDefault::getInstance();
    if (!settings->getBoolForKey(flagKey(atlasFile))) {
        // Slot 0 is never handed out, even by a store the launch never reset.
        int slot = std::max(settings->getIntegerForKey("SpineIndex"), kFirstSlot);
        if (slot < kSkeletonCacheSlots) {
            store(source.data.get(), jsonFile, atlasFile, slot);
            source.ownsData = false;
        }
    }
    return source;
}

void SkeletonCache_ResetForLaunch()
{
    UserDefault* settings = UserDefault::getInstance();
    int end = settings->getIntegerForKey("SpineResetData");
    for (int entry = kFirstListEntry; entry < end; ++entry) {
        settings->setBoolForKey(flagKey(settings->getStringForKey(std::to_string(entry))), false);
        settings->flush();
    }
    settings->setIntegerForKey("SpineIndex", kFirstSlot);
    settings->flush();
    settings->setIntegerForKey("SpineResetData", kFirstListEntry);
    settings->flush();
    SkeletonCache_Empty();
}

void SkeletonCache_Empty()
{
    for (CacheSlot& entry : state().mydata)
        entry = CacheSlot();
    state().parseCount = 0;
}

SkeletonData* SkeletonCache_DataInSlot(int slot)
{
    return validSlot(slot) ? state().mydata[slot].data.get() : nullptr;
}

std::string SkeletonCache_AtlasInSlot(int slot)
{
    return validSlot(slot) ? state().mydata[slot].atlasFile : std::string();
}

std::string SkeletonCache_JsonInSlot(int slot)
{
    return validSlot(slot) ? state().mydata[slot].jsonFile : std::string();
}

int SkeletonCache_ParseCount()
{
    return state().parseCount;
}

void InstallSkeletonCache()
{
    SkeletonAnimation::setFileDataProvider(SkeletonCache_Load);
}
