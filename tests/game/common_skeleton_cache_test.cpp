// The skeleton data cache: hits, misses, the slot limit, the launch reset and
// keys that outlive the data they point at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SkeletonCache.h"
#include "common/SkeletonHelpers.h"
#include "harness/harness.h"
#include "platform/layer.h"
#include "platform/skeleton/skeleton_animation.h"
#include "tests/game/common_test_skeleton.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

// One settings write as the observer saw it, kept in order so tests can check the sequence as well
// as the result.
struct Write {
    std::string key;
    std::string value;
};

// Fixture that starts each test with an empty table, a reset settings list and two skeletons on
// disk. The first atlas a test builds therefore takes slot 1 and list key 1000.
class SkeletonCacheTest : public HarnessTest {
protected:
    // The harness must be up before the settings are used, and the cache is installed before its
    // launch reset. Writes and log are cleared last, so a test sees just what its own builds
    // cause.
    void SetUp() override
    {
        common_test::forgetCachedSkeletons();
        HarnessTest::SetUp();
        InstallSkeletonCache();
        SkeletonCache_ResetForLaunch();
        settings()->setObserver(
            [this](const std::string&, const std::string& key, const std::string& value) {
                writes.push_back({key, value});
            });
        cat = common_test::writeSkeleton(writableDir(), "Cat");
        dog = common_test::writeSkeleton(writableDir(), "Dog");
        writes.clear();
        clearLog();
    }

    // The observer holds a pointer to this fixture, so it is removed before the teardown steps
    // that might still write settings. Cached skeletons are dropped so the next test begins clean.
    void TearDown() override
    {
        settings()->setObserver(nullptr);
        common_test::forgetCachedSkeletons();
        HarnessTest::TearDown();
    }

    // Returns a counted reference, so a test can hold a node without giving it a parent. When the
    // result is dropped, the autorelease pool still holds the node until it is cleared.
    RefPtr<SkeletonAnimation> build(const common_test::SkeletonFiles& files, float scale = 1)
    {
        return RefPtr<SkeletonAnimation>(SkeletonAnimation::createWithJsonFile(files.json, files.atlas, scale));
    }

    // Each test skeleton has a slot named after it, such as Only_Cat, so this tells whose data a
    // node really carries.
    bool hasSlot(SkeletonAnimation* node, const std::string& name)
    {
        return node->getSkeletonData()->findSlot(name) != nullptr;
    }

    // Must match the key the cache builds: the prefix followed by the full atlas path.
    std::string flagKey(const std::string& atlas) { return "SpineDataFlag_" + atlas; }
    std::string indexKey(const std::string& atlas) { return "SpineDataIndexNumber_" + atlas; }

    common_test::SkeletonFiles cat, dog;
    std::vector<Write> writes;
};

// The cache owns the parsed data, so neither node may free it. The log shows one build from file
// and one from the cache.
TEST_F(SkeletonCacheTest, SecondNodeOfAnAtlasSharesTheFirstParse)
{
    auto first = build(cat);
    auto second = build(cat);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    EXPECT_EQ(SkeletonCache_ParseCount(), 1);
    EXPECT_FALSE(first->ownsSkeletonData());
    EXPECT_FALSE(second->ownsSkeletonData());
    EXPECT_EQ(logCount("1 Created From File index"), 1);
    EXPECT_EQ(logCount(cat.atlas + " Created From Cache Animations "), 1);
}

TEST_F(SkeletonCacheTest, FirstUseWritesTheKeysInOrderAndFlushesEach)
{
    build(cat);
    std::vector<std::string> keys;
    for (const Write& w : writes)
        keys.push_back(w.key);
    // The flag and slot number come first, then the next free slot, the list entry and the list's
    // bound. The entry's key is the old bound, 1000, and the bound then moves to 1001, where the
    // next atlas goes.
    EXPECT_EQ(keys, (std::vector<std::string>{flagKey(cat.atlas), indexKey(cat.atlas), "SpineIndex", "1000",
                                              "SpineResetData"}));
    EXPECT_TRUE(settings()->getBoolForKey(flagKey(cat.atlas)));
    EXPECT_EQ(settings()->getIntegerForKey(indexKey(cat.atlas)), 1);
    EXPECT_EQ(settings()->getIntegerForKey("SpineIndex"), 2);
    EXPECT_EQ(settings()->getIntegerForKey("SpineResetData"), 1001);
    EXPECT_EQ(settings()->getStringForKey("1000"), cat.atlas);
    EXPECT_EQ(SkeletonCache_AtlasInSlot(1), cat.atlas);
    EXPECT_EQ(SkeletonCache_JsonInSlot(1), cat.json);
}

TEST_F(SkeletonCacheTest, AtlasesTakeSlotsInTheOrderFirstParsed)
{
    auto a = build(dog);
    auto b = build(cat);
    EXPECT_EQ(SkeletonCache_DataInSlot(1), a->getSkeletonData());
    EXPECT_EQ(SkeletonCache_DataInSlot(2), b->getSkeletonData());
    // Slots count from 1, so slot 0 stays empty.
    EXPECT_EQ(SkeletonCache_DataInSlot(0), nullptr);
    EXPECT_EQ(settings()->getStringForKey("1001"), cat.atlas);
}

// The atlas path alone is the key. A hit returns the data as first parsed, so the scale of 2 has
// no effect on it, and the dog's json with the cat's atlas still gives the cat.
TEST_F(SkeletonCacheTest, HitIgnoresTheScaleAndTheJsonFile)
{
    auto first = build(cat, 1);
    auto scaled = build(cat, 2);
    EXPECT_EQ(scaled->getSkeletonData(), first->getSkeletonData());
    auto otherJson = build({dog.json, cat.atlas});
    EXPECT_EQ(otherJson->getSkeletonData(), first->getSkeletonData());
    EXPECT_TRUE(hasSlot(otherJson.get(), "Only_Cat"));
    EXPECT_FALSE(hasSlot(otherJson.get(), "Only_Dog"));
}

TEST_F(SkeletonCacheTest, FreedNodesLeaveTheDataCached)
{
    SkeletonData* data = build(cat)->getSkeletonData();
    // Clearing the pool frees the node built above. The plain data pointer stays good because the
    // cache, not the node, owns what it points at.
    AutoreleasePool::getInstance().clear();
    auto later = build(cat);
    EXPECT_EQ(later->getSkeletonData(), data);
    EXPECT_EQ(SkeletonCache_ParseCount(), 1);
}

TEST_F(SkeletonCacheTest, LaunchResetClearsListedFlagsAndStartsAgainAtSlotOne)
{
    build(dog);
    build(cat);
    // This flag has no entry in the list, so the reset cannot find it and leaves it set.
    settings()->setBoolForKey(flagKey("Unlisted.atlas"), true);
    SkeletonCache_ResetForLaunch();
    EXPECT_FALSE(settings()->getBoolForKey(flagKey(dog.atlas)));
    EXPECT_FALSE(settings()->getBoolForKey(flagKey(cat.atlas)));
    EXPECT_TRUE(settings()->getBoolForKey(flagKey("Unlisted.atlas")));
    EXPECT_EQ(settings()->getIntegerForKey("SpineIndex"), 1);
    EXPECT_EQ(settings()->getIntegerForKey("SpineResetData"), 1000);
    EXPECT_EQ(SkeletonCache_DataInSlot(1), nullptr);

    clearLog();
    auto again = build(cat);
    // Two parses happened before the reset, so a count of 1 shows that the reset also starts the
    // counter again.
    EXPECT_EQ(SkeletonCache_ParseCount(), 1);
    EXPECT_EQ(logCount("1 Created From File index"), 1);
    EXPECT_EQ(SkeletonCache_DataInSlot(1), again->getSkeletonData());
}

// The launch reset as the settings store sees it: the list is walked from
// key 1000 up to and including the stored bound (only when the bound is
// above 999) and ends at the first key the store does not hold, then the
// counters are written in their fixed order.
struct ResetCase {
    const char* name;
    int bound;
    std::vector<std::string> list;  // the string keys 1000, 1001, ... as stored
    // Atlases whose flags the reset must write as false, in list order.
    std::vector<std::string> clearedFlags;
};

// A case as a test line names it.
void PrintTo(const ResetCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

// Reuses the cache fixture's set-up and observer, and adds a stored state as parameter.
class SkeletonCacheResetTest : public SkeletonCacheTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(SkeletonCacheResetTest, WalksTheListUpToAndIncludingTheBoundThenWritesTheCountersInOrder)
{
    const ResetCase& c = GetParam();
    // SetUp has already run a reset, so the stored state is written over its results here, the
    // list from key 1000 upwards.
    for (std::size_t i = 0; i < c.list.size(); ++i)
        settings()->setStringForKey(std::to_string(1000 + i), c.list[i]);
    settings()->setIntegerForKey("SpineResetData", c.bound);
    // Values that differ from those the reset leaves, standing for a run that had used the cache.
    settings()->setIntegerForKey("SpineIndex", 9);
    settings()->setBoolForKey("IsAppOpenFirsTime_Spine", true);
    settings()->flush();
    writes.clear();

    SkeletonCache_ResetForLaunch();
    std::vector<std::string> seen;
    for (const Write& w : writes)
        seen.push_back(w.key + "=" + w.value);
    // The full expected sequence: a false for each cleared flag, then the three counters.
    // Comparing all of it also catches extra writes and a wrong order.
    std::vector<std::string> expected;
    for (const std::string& atlas : c.clearedFlags)
        expected.push_back("SpineDataFlag_" + atlas + "=false");
    expected.insert(expected.end(), {"SpineIndex=1", "IsAppOpenFirsTime_Spine=false", "SpineResetData=1000"});
    EXPECT_EQ(seen, expected);
}

// With bound 1002 and two entries, keys 1000 and 1001 are cleared and the missing 1002 ends the
// walk. With a third entry stored, 1002 is cleared too, as the bound itself is included. Bounds of
// 999 and below skip the list even when it holds something.
INSTANTIATE_TEST_SUITE_P(
    Bounds, SkeletonCacheResetTest,
    ::testing::Values(ResetCase{"FreshStore", 0, {}, {}},
                      ResetCase{"BoundBelowTheList", 999, {"Cat.atlas"}, {}},
                      ResetCase{"NegativeBound", -4, {"Cat.atlas"}, {}},
                      ResetCase{"NothingCachedLastRunStillReadsKey1000", 1000, {"Old.atlas"}, {"Old.atlas"}},
                      ResetCase{"TwoCachedAndTheMissingNextEntryEndsTheList", 1002, {"Cat.atlas", "Dog.atlas"},
                                {"Cat.atlas", "Dog.atlas"}},
                      // A damaged bound once made the launch write and flush two billion keys.
                      ResetCase{"DamagedBoundStopsAtTheFirstMissingEntry", 2147483647, {"Cat.atlas", "Dog.atlas"},
                                {"Cat.atlas", "Dog.atlas"}},
                      ResetCase{"DamagedBoundWithNoList", 2147483647, {}, {}},
                      ResetCase{"LeftoverEntryAtTheBound", 1002, {"Cat.atlas", "Dog.atlas", "Bird.atlas"},
                                {"Cat.atlas", "Dog.atlas", "Bird.atlas"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonCacheTest, FullTableParsesPerNodeAndWritesNothing)
{
    // Moves the next free slot to the last usable one, so a single build fills the table without
    // parsing an atlas for each slot.
    settings()->setIntegerForKey("SpineIndex", kSkeletonCacheSlots - 1);
    auto last = build(dog);
    EXPECT_EQ(SkeletonCache_DataInSlot(kSkeletonCacheSlots - 1), last->getSkeletonData());
    EXPECT_EQ(settings()->getIntegerForKey("SpineIndex"), kSkeletonCacheSlots);

    writes.clear();
    auto first = build(cat);
    // With no slot left, the same atlas is parsed again for each node, and each node owns its
    // data. No flag is written, so nothing claims that the atlas is cached. With the dog that
    // makes three parses.
    auto second = build(cat);
    EXPECT_TRUE(writes.empty());
    EXPECT_NE(first->getSkeletonData(), second->getSkeletonData());
    EXPECT_TRUE(first->ownsSkeletonData());
    EXPECT_FALSE(settings()->getBoolForKey(flagKey(cat.atlas)));
    EXPECT_EQ(SkeletonCache_ParseCount(), 3);
}

TEST_F(SkeletonCacheTest, FlagWhoseSlotIsEmptyParsesAfreshWithoutWriting)
{
    // The settings claim slot 5, but nothing was parsed into it in this run. The data in the slot
    // decides, not the flag.
    settings()->setBoolForKey(flagKey(cat.atlas), true);
    settings()->setIntegerForKey(indexKey(cat.atlas), 5);
    writes.clear();
    auto first = build(cat);
    auto second = build(cat);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->getSkeletonData(), second->getSkeletonData());
    EXPECT_TRUE(first->ownsSkeletonData());
    // The slot is not filled either, so each later build of this atlas parses again until a reset
    // clears the flag.
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(logCount("Created From Cache Animations"), 0);
}

TEST_F(SkeletonCacheTest, StaleFlagPointingAtAnotherAtlasSlotIsAMiss)
{
    // A previous run left the cat's flag on slot 1; this run the dog took slot 1.
    settings()->setBoolForKey(flagKey(cat.atlas), true);
    settings()->setIntegerForKey(indexKey(cat.atlas), 1);
    auto dogNode = build(dog);
    // Makes sure that the clash is real: the slot the cat's settings point at now holds the dog.
    ASSERT_EQ(SkeletonCache_AtlasInSlot(1), dog.atlas);

    auto catNode = build(cat);
    ASSERT_TRUE(catNode);
    // The cache compares the slot's atlas with the one asked for. Going by the flag alone would
    // give the cat node the dog's data.
    EXPECT_NE(catNode->getSkeletonData(), dogNode->getSkeletonData());
    EXPECT_TRUE(hasSlot(catNode.get(), "Only_Cat"));
    EXPECT_TRUE(catNode->ownsSkeletonData());
    EXPECT_EQ(logCount(cat.atlas + " Created From Cache Animations "), 0);
}

TEST_F(SkeletonCacheTest, TheTableGoesWithTheProviderItBelongsTo)
{
    build(cat);
    ASSERT_NE(SkeletonCache_DataInSlot(1), nullptr);
    // Frees the finished node first, so the drop in live objects below comes from the table
    // letting go of its data.
    AutoreleasePool::getInstance().clear();
    long before = Ref::liveCount();
    SkeletonAnimation::setFileDataProvider(nullptr);
    EXPECT_EQ(SkeletonCache_DataInSlot(1), nullptr);
    EXPECT_LT(Ref::liveCount(), before);

    // The same order as in SetUp: install, then reset. The log then shows slot 1 being filled
    // again, so nothing of the old table has remained.
    InstallSkeletonCache();
    SkeletonCache_ResetForLaunch();
    clearLog();
    build(cat);
    EXPECT_EQ(logCount("1 Created From File index"), 1);
}

// A failed load still gives a node, so callers need no null check for it, but the node has no
// slots. Nothing is written, so the failure is not remembered as a cached atlas.
TEST_F(SkeletonCacheTest, UnreadableFilesGiveAPlaceholderNodeAndNoKeys)
{
    auto missing = build({writableDir() + "none.json", writableDir() + "none.atlas"});
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->getSlotsData().empty());
    EXPECT_TRUE(writes.empty());
}

TEST_F(SkeletonCacheTest, HelperBuildsThroughTheCacheAtDataScaleOne)
{
    auto* layer = Layer::create();
    // The helper puts 0.4 on the node and leaves the data at scale 1. That is why this node and
    // the next one can have different sizes and still share one parse.
    SkeletonAnimation* first = createSkeletonAnimation(layer, cat.json, cat.atlas, 0.4f, Vec2(456, 100), 3);
    SkeletonAnimation* second = createSkeletonAnimation(layer, cat.json, cat.atlas, 0.5f, Vec2(1, 2), 4);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    EXPECT_EQ(first->getParent(), layer);
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(first->getScaleY(), 0.4f);
    EXPECT_EQ(first->getPosition(), Vec2(456, 100));
    EXPECT_EQ(first->getLocalZOrder(), 3);
    // The first node came from the file and the second from the cache, hence one line.
    EXPECT_EQ(logCount("Created From Cache Animations"), 1);
}

} // namespace
