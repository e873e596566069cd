/*
 * Runs the app's launch against a settings store whose writes are recorded, then checks which keys
 * are written, in what order, and the state left behind: language, layout flags, director,
 * localisation dictionary, first scene and audio volumes. The helpers build expected write lists
 * block by block, and the tests compare them with the recorded ones or read the values back
 * through the store. A test prepares the store, the clock or a global first and then launches,
 * since launch is the moment these are read. Values set by hand are flushed before the next start,
 * because a new process drops whatever was not.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/MainScreen.h"
#include "app/SplashScreen.h"
#include "launch_fixture.h"

namespace {

using Writes = std::vector<SettingsWrite>;

// Builds one numbered key; numbered("Food_Item_%d", 7) gives "Food_Item_7". The format must hold
// exactly one int conversion. snprintf cuts an overlong result to the buffer instead of
// overrunning it, and the longest key built here, "Character_Dressup_Item5", takes 23 of the 64
// bytes.
std::string numbered(const char* format, int a)
{
    char key[64];
    std::snprintf(key, sizeof key, format, a);
    return key;
}

// The 30 writes that mark every spot dirty, five rooms of six spots. Room and spot digits are
// joined without a separator, so room 2, spot 3 is IsDayChangedLevel23; this stays unambiguous
// while both are single digits. The nesting matters, because the lists are compared element by
// element: 11 to 16 come before 21.
Writes dirtWrites()
{
    Writes out;
    for (int room = 1; room <= 5; ++room)
        for (int spot = 1; spot <= 6; ++spot)
            out.push_back({"bool", "IsDayChangedLevel" + std::to_string(room) + std::to_string(spot), "true"});
    return out;
}

// The defaults of a store that has never seen a launch, in writing order: 9 fixed keys, 40 foods,
// 14 bottles mixed with 5 dress-up items, and the flag, 69 writes in all.
Writes firstLaunchWrites()
{
    // The tool numbers jump from 4 to 7. Tools 5 and 6 get no default, and the read-back test
    // relies on Tool5 being absent.
    Writes out = {
        {"int", "Lv_Room_Char_Photo", "0"},
        {"int", "Lv_Room_Window", "1"},
        {"int", "Sv_Room_Window", "1"},
        {"int", "Tree_Deco_Use_Item_Tool1", "0"},
        {"int", "Tree_Deco_Use_Item_Tool2", "0"},
        {"int", "Tree_Deco_Use_Item_Tool3", "0"},
        {"int", "Tree_Deco_Use_Item_Tool4", "0"},
        {"int", "Tree_Deco_Use_Item_Tool7", "0"},
        {"int", "Tree_Deco_Total_Item_Tag", "10000"},
    };
    for (int food = 1; food <= 40; ++food)
        out.push_back({"int", numbered("Food_Item_%d", food), "0"});
    // Bottles and dress-up items alternate while k is at most 5: Bottle_Item_1,
    // Character_Dressup_Item1, Bottle_Item_2 and so on. Bottles 6 to 14 then follow alone. Two
    // separate loops would give the same keys in the wrong order.
    for (int k = 1; k <= 14; ++k) {
        out.push_back({"int", numbered("Bottle_Item_%d", k), "0"});
        if (k <= 5)
            out.push_back({"int", numbered("Character_Dressup_Item%d", k), "0"});
    }
    // The flag closes the block, after all the defaults. A later launch writes neither it nor the
    // food defaults again.
    out.push_back({"bool", "IsAppLaunch_FirstTime", "true"});
    return out;
}

// The skeleton cache's counters as each launch leaves them. They come after the atlas flags have
// been cleared, hence the tail, and are written whether or not there was a flag to clear.
const Writes kSkeletonResetTail = {
    {"int", "SpineIndex", "1"},
    {"bool", "IsAppOpenFirsTime_Spine", "false"},
    {"int", "SpineResetData", "1000"},
};

// The writes of keys other than the skeleton cache's atlas flags.
Writes withoutAtlasFlags(const Writes& writes)
{
    Writes out;
    // rfind with position 0 can match only at the start, which makes it a prefix test:
    // "SpineDataFlag_Cat.atlas" is dropped while "SpineIndex" stays.
    for (const auto& w : writes)
        if (w.key.rfind("SpineDataFlag_", 0) != 0)
            out.push_back(w);
    return out;
}

// The closing writes of a launch, the same on a fresh and a used store. Values are recorded as
// text, so the float 1.0 appears as "1".
const Writes kEveryLaunchWrites = {
    {"float", "AdScaleRatio", "1"},
    {"float", "Scale_Ratio", "1"},
    {"bool", "Ad_Gravity_Bottom", "true"},
};

// Joins the blocks in argument order, repeats included, so that a test can spell out a launch as a
// sequence of named parts.
Writes concat(std::initializer_list<Writes> parts)
{
    Writes out;
    for (const Writes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

} // namespace

class LaunchTest : public FreshProcess {};

// Pins the complete write log of a first launch, 107 entries, including its order.
TEST_F(LaunchTest, FreshStoreWritesEveryStepsKeysInOrder)
{
    ASSERT_TRUE(launch());
    // Vector equality fails on a missing, extra or swapped write as well as on a wrong value.
    // Isday is 3 because the fixture's clock starts on the third of the month.
    Writes expected = concat({dirtWrites(),
                              {{"int", "Isday", "3"}, {"bool", "IsBath", "true"}},
                              kSkeletonResetTail,
                              firstLaunchWrites(),
                              kEveryLaunchWrites});
    EXPECT_EQ(writes, expected);
}

TEST_F(LaunchTest, FreshStoreReadsBackTheDefaultsFromDisk)
{
    ASSERT_TRUE(launch());
    startProcess();  // drops anything unflushed
    for (int room = 1; room <= 5; ++room)
        for (int spot = 1; spot <= 6; ++spot)
            EXPECT_TRUE(store()->getBoolForKey("IsDayChangedLevel" + std::to_string(room) + std::to_string(spot)))
                << room << spot;
    EXPECT_EQ(store()->getIntegerForKey("Isday"), 3);
    EXPECT_TRUE(store()->getBoolForKey("IsBath"));
    EXPECT_EQ(store()->getIntegerForKey("Lv_Room_Window"), 1);
    EXPECT_EQ(store()->getIntegerForKey("Sv_Room_Window"), 1);
    EXPECT_EQ(store()->getIntegerForKey("Tree_Deco_Total_Item_Tag"), 10000);
    // hasKey is needed here because a stored 0 reads the same as a missing integer. The last
    // number of each run must exist, and the checks on Item6 and Tool5 show that the runs stop
    // where they should.
    EXPECT_TRUE(store()->hasKey("Food_Item_40"));
    EXPECT_TRUE(store()->hasKey("Bottle_Item_14"));
    EXPECT_TRUE(store()->hasKey("Character_Dressup_Item5"));
    EXPECT_FALSE(store()->hasKey("Character_Dressup_Item6"));
    EXPECT_FALSE(store()->hasKey("Tree_Deco_Use_Item_Tool5"));
    EXPECT_TRUE(store()->getBoolForKey("IsAppLaunch_FirstTime"));
    EXPECT_FLOAT_EQ(store()->getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_TRUE(store()->getBoolForKey("Ad_Gravity_Bottom"));
}

TEST_F(LaunchTest, SecondLaunchOnTheSameDayWritesNoDirtKeyAndKeepsThePlayersCleaning)
{
    ASSERT_TRUE(launch());
    // Each value is the opposite of what a launch would write, so a repeated default would change
    // the stored value as well as show in the log.
    store()->setBoolForKey("IsDayChangedLevel23", false);
    store()->setBoolForKey("IsBath", false);
    store()->setIntegerForKey("Food_Item_7", 4);
    store()->flush();

    ASSERT_TRUE(relaunchOn(2024, 5, 3));
    EXPECT_TRUE(writesOfKeyPrefix("IsDayChangedLevel").empty());
    // The prefix is case-sensitive: "Isday" does not match "IsDayChangedLevel", so this looks at
    // the stored day alone.
    EXPECT_TRUE(writesOfKeyPrefix("Isday").empty());
    EXPECT_TRUE(writesOfKeyPrefix("IsBath").empty());
    EXPECT_TRUE(writesOfKeyPrefix("Food_Item_").empty()) << "first-launch defaults are written once";
    EXPECT_TRUE(writesOfKeyPrefix("IsAppLaunch_FirstTime").empty());
    EXPECT_FALSE(store()->getBoolForKey("IsDayChangedLevel23"));
    EXPECT_FALSE(store()->getBoolForKey("IsBath"));
    EXPECT_EQ(store()->getIntegerForKey("Food_Item_7"), 4);
    // Atlas flags are left out because their number depends on what the first run put in the
    // skeleton cache. What remains must be exactly these two blocks.
    EXPECT_EQ(withoutAtlasFlags(writes), concat({kSkeletonResetTail, kEveryLaunchWrites}));
}

TEST_F(LaunchTest, AnotherDayOfTheMonthSetsEveryDirtKeyAgain)
{
    ASSERT_TRUE(launch());
    // Two spots in different rooms and the bath are marked clean, so their return to true can only
    // come from the second launch.
    store()->setBoolForKey("IsDayChangedLevel11", false);
    store()->setBoolForKey("IsDayChangedLevel46", false);
    store()->setBoolForKey("IsBath", false);
    store()->flush();

    ASSERT_TRUE(relaunchOn(2024, 5, 4));
    // All 30 keys are written again, not just the two that had been cleared.
    EXPECT_EQ(writesOfKeyPrefix("IsDayChangedLevel"), dirtWrites());
    EXPECT_EQ(writesOfKeyPrefix("Isday"), (Writes{{"int", "Isday", "4"}}));
    EXPECT_TRUE(store()->getBoolForKey("IsDayChangedLevel11"));
    EXPECT_TRUE(store()->getBoolForKey("IsDayChangedLevel46"));
    EXPECT_TRUE(store()->getBoolForKey("IsBath"));
}

// An earlier launch date, a later one, and whether the later launch should count as a new day. The
// name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct DayCase {
    const char* name;
    int lastYear, lastMonth, lastDay;
    int year, month, day;
    bool newDay;
};

// A case as a test line names it.
void PrintTo(const DayCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class NewDayTest : public FreshProcess, public ::testing::WithParamInterface<DayCase> {};

// Only the day number counts. Launching on 3 April and again on 3 May compares 3 with 3: nothing
// is written and the cleared spot stays clean. From 20 May to 2 June the numbers differ, so the
// spots are dirty again and Isday becomes 2.
TEST_P(NewDayTest, ComparesOnlyTheDayOfTheMonth)
{
    const DayCase& c = GetParam();
    // The clock is set before the first launch, so that launch stores lastDay as the day to
    // compare with.
    lumen::Clock::setToday(c.lastYear, c.lastMonth, c.lastDay);
    ASSERT_TRUE(launch());
    store()->setBoolForKey("IsDayChangedLevel35", false);
    store()->flush();

    ASSERT_TRUE(relaunchOn(c.year, c.month, c.day));
    // A new day writes all 5 x 6 = 30 dirt keys; any other launch writes none of them.
    EXPECT_EQ(writesOfKeyPrefix("IsDayChangedLevel").size(), c.newDay ? 30u : 0u);
    EXPECT_EQ(store()->getBoolForKey("IsDayChangedLevel35"), c.newDay);
    EXPECT_EQ(store()->getIntegerForKey("Isday"), c.newDay ? c.day : c.lastDay);
}

// EarlierDayOfTheMonth and MonthEndToFirst go to a smaller day number, which shows that the test
// is for a different day and not a later one.
INSTANTIATE_TEST_SUITE_P(
    Calendar, NewDayTest,
    ::testing::Values(DayCase{"SameDay", 2024, 5, 3, 2024, 5, 3, false},
                      DayCase{"NextDay", 2024, 5, 3, 2024, 5, 4, true},
                      DayCase{"ThirdAfterThirdOfLastMonth", 2024, 4, 3, 2024, 5, 3, false},
                      DayCase{"SameDayAYearLater", 2023, 5, 3, 2024, 5, 3, false},
                      DayCase{"MonthEndToFirst", 2024, 5, 31, 2024, 6, 1, true},
                      DayCase{"EarlierDayOfTheMonth", 2024, 5, 20, 2024, 6, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, ComingBackFromTheBackgroundOnAnotherDayIsNoNewDay)
{
    ASSERT_TRUE(launch());
    // The launch itself wrote all 30 dirt keys, so the log has to be emptied before checking that
    // the return writes none.
    writes.clear();
    app().applicationDidEnterBackground();
    lumen::Clock::setToday(2024, 5, 9);
    app().applicationWillEnterForeground();
    // Half a second of frames gives anything scheduled by the return a chance to run before the
    // check.
    advance(0.5f);
    EXPECT_TRUE(writesOfKeyPrefix("IsDayChangedLevel").empty());
    EXPECT_EQ(store()->getIntegerForKey("Isday"), 3);
}

// Whether the player chose a language, the stored id, and the id the launch must end up with.
struct LanguageCase {
    bool chosen;
    int storedId;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it for a failing case, which then
// reads "chosen 5 -> 5" instead of a dump of bytes.
void PrintTo(const LanguageCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << (c.chosen ? "chosen " : "unchosen ") << c.storedId << " -> " << c.expected;
}

class LanguageTest : public FreshProcess, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTest, TakesTheChosenLanguageOnlyWhenThePlayerChoseOne)
{
    const LanguageCase& c = GetParam();
    store()->setBoolForKey("IsLocalAppLanguage", c.chosen);
    store()->setIntegerForKey("MyMultiLanguageID", c.storedId);
    store()->flush();
    // LanguageID is a global that outlives a test. No case expects -1, so a launch that left it
    // alone would fail.
    LanguageID = -1;
    ASSERT_TRUE(launch());
    EXPECT_EQ(LanguageID, c.expected);
}

// Without a choice the result is 13 whatever id is stored. With one, 0 is taken as a real id and
// not as "nothing stored".
INSTANTIATE_TEST_SUITE_P(Choices, LanguageTest,
                         ::testing::Values(LanguageCase{false, 5, 13}, LanguageCase{false, 0, 13},
                                           LanguageCase{true, 5, 5}, LanguageCase{true, 0, 0},
                                           LanguageCase{true, 13, 13}));

// The cache list is a run of numbered keys starting at 1000, each naming an atlas. Launch reads
// 1000 (Cat) and 1001 (Bird), clears their flags, and stops at 1002, which is not stored.
TEST_F(LaunchTest, ClearsThePreviousRunsSkeletonFlagsAndResetsTheCounters)
{
    store()->setStringForKey("1000", "Cat.atlas");
    store()->setStringForKey("1001", "Bird.atlas");
    store()->setIntegerForKey("SpineResetData", 1002);
    store()->setIntegerForKey("SpineIndex", 3);
    store()->setBoolForKey("SpineDataFlag_Cat.atlas", true);
    store()->setBoolForKey("SpineDataFlag_Bird.atlas", true);
    // This atlas has a flag but no numbered entry, so the walk cannot reach it and the flag must
    // survive.
    store()->setBoolForKey("SpineDataFlag_NotListed.atlas", true);
    store()->setBoolForKey("IsAppOpenFirsTime_Spine", true);
    store()->flush();
    writes.clear();

    ASSERT_TRUE(launch());
    Writes cacheWrites;
    // The "Spine" prefix covers the atlas flags and both counters; the third reset key begins
    // differently and is matched by its full name.
    for (const auto& w : writes)
        if (w.key.rfind("Spine", 0) == 0 || w.key == "IsAppOpenFirsTime_Spine")
            cacheWrites.push_back(w);
    // The walk ends at the first entry the store does not hold (key 1002);
    // then the counters, in their fixed order.
    EXPECT_EQ(cacheWrites, concat({{{"bool", "SpineDataFlag_Cat.atlas", "false"},
                                    {"bool", "SpineDataFlag_Bird.atlas", "false"}},
                                   kSkeletonResetTail}));
    EXPECT_FALSE(store()->getBoolForKey("SpineDataFlag_Cat.atlas"));
    EXPECT_FALSE(store()->getBoolForKey("SpineDataFlag_Bird.atlas"));
    EXPECT_TRUE(store()->getBoolForKey("SpineDataFlag_NotListed.atlas")) << "only the list is walked";
    EXPECT_EQ(store()->getIntegerForKey("SpineIndex"), 1);
    EXPECT_EQ(store()->getIntegerForKey("SpineResetData"), 1000);
    EXPECT_FALSE(store()->getBoolForKey("IsAppOpenFirsTime_Spine"));
}

TEST_F(LaunchTest, SkeletonCounters_AreResetOnEveryLaunch)
{
    // A fresh store, the same day again, then another day: the reset depends on neither the first
    // launch nor a new day.
    for (int day : {3, 3, 4}) {
        ASSERT_TRUE(relaunchOn(2024, 5, day));
        EXPECT_EQ(store()->getIntegerForKey("SpineIndex"), 1) << day;
        EXPECT_EQ(store()->getIntegerForKey("SpineResetData"), 1000) << day;
        EXPECT_FALSE(store()->getBoolForKey("IsAppOpenFirsTime_Spine")) << day;
        // Both counters are moved off their reset values, so the next pass has something to undo.
        store()->setIntegerForKey("SpineIndex", 7);
        store()->setIntegerForKey("SpineResetData", 1003);
        store()->flush();
    }
}

TEST_F(LaunchTest, ScaleRatioAndLayoutFlagsAreSetBeforeTheFirstSceneRuns)
{
    Writes atFirstScene;
    bool flagsAtFirstScene = false;
    bool seen = false;
    // The observer can be called for later scenes too, so `seen` keeps the first snapshot. Log and
    // flags are copied inside the callback, because reading them after launch() would not show
    // that they were set before the scene.
    lumen::Director::getInstance()->setSceneObserver([&](lumen::Scene*) {
        if (seen)
            return;
        seen = true;
        atFirstScene = writes;
        flagsAtFirstScene = isIphone5 && I5_Width == 132 && BtnScaleY == 0.8f;
    });
    ASSERT_TRUE(launch());
    advance(0.1f);
    ASSERT_TRUE(seen);
    ASSERT_FALSE(atFirstScene.empty());
    // The ratios must be the last three writes at that moment, so the settings work is finished
    // before any scene runs.
    EXPECT_EQ(Writes(atFirstScene.end() - 3, atFirstScene.end()), kEveryLaunchWrites);
    EXPECT_TRUE(flagsAtFirstScene);
    EXPECT_FLOAT_EQ(lumen::Director::getInstance()->getRunningScene()->getScaleY(), 1.0f);
}

TEST_F(LaunchTest, LayoutFlagsAreFixedWhateverTheScreen)
{
    for (auto [w, h] : {std::pair{2340.0f, 1080.0f}, {1024.0f, 768.0f}, {800.0f, 1280.0f}}) {
        // Each size starts from a new process with its own view, installed before the launch
        // because launch keeps a view it finds.
        startProcess();
        lumen::GLView* view = lumen::GLView::create("device");
        view->setFrameSize(w, h);
        lumen::Director::getInstance()->setOpenGLView(view);
        ASSERT_TRUE(launch());
        EXPECT_TRUE(isIphone5);
        EXPECT_EQ(I5_Width, 132);
        EXPECT_FLOAT_EQ(BtnScaleY, 0.8f);
        EXPECT_EQ(lumen::Director::getInstance()->getWinSize().width, 1024.0f) << w;
        EXPECT_EQ(lumen::Director::getInstance()->getWinSize().height, 768.0f) << h;
    }
}

TEST_F(LaunchTest, RunsAtSixtyFramesWithAnExactFitDesignResolution)
{
    // Switched on beforehand, so finding the stats off afterwards shows that launch turned them
    // off.
    lumen::Director::getInstance()->setDisplayStats(true);
    ASSERT_TRUE(launch());
    lumen::Director* director = lumen::Director::getInstance();
    ASSERT_NE(director->getOpenGLView(), nullptr) << "a GL view is created when there is none";
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize().width, 1024.0f);
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize().height, 768.0f);
    EXPECT_EQ(director->getOpenGLView()->getResolutionPolicy(), lumen::ResolutionPolicy::EXACT_FIT);
}

TEST_F(LaunchTest, KeepsTheHostsGLView)
{
    lumen::GLView* view = lumen::GLView::create("host");
    lumen::Director::getInstance()->setOpenGLView(view);
    ASSERT_TRUE(launch());
    // Compares pointers: the host's own view must still be installed, not an equal one made by
    // launch.
    EXPECT_EQ(lumen::Director::getInstance()->getOpenGLView(), view);
}

TEST_F(LaunchTest, RunsTheSplashAsTheFirstScene)
{
    ASSERT_TRUE(launch());
    // A few frames let the director bring in the scene. The cast gives null if the top layer is of
    // another type.
    advance(0.1f);
    EXPECT_NE(dynamic_cast<SplashScreen*>(topLayer()), nullptr);
}

TEST_F(LaunchTest, LoadsTheLocalisationDictionary)
{
    // Each key maps to an array of strings picked by position. The arrays may differ in length:
    // "Play" has two entries, "Yes" one.
    writeAsset("MultiLanguage.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Play</key><array><string>p0</string><string>p1</string></array>
<key>Yes</key><array><string>y0</string></array>
</dict></plist>)");
    ASSERT_TRUE(launch());
    ASSERT_EQ(towerPositions.size(), 2u);
    EXPECT_EQ(towerPositions.at("Play").asValueVector().at(1).asString(), "p1");
    EXPECT_EQ(towerPositions.at("Yes").asValueVector().at(0).asString(), "y0");
}

TEST_F(LaunchTest, AMissingDictionaryLeavesItEmpty)
{
    // A leftover entry shows that the dictionary is emptied even when there is no file to load,
    // instead of keeping what it held.
    towerPositions["stale"] = lumen::Value(1);
    ASSERT_TRUE(launch());
    EXPECT_TRUE(towerPositions.empty());
}

TEST_F(LaunchTest, BackgroundPausesTheDirectorAndEffectsAndMutesButKeepsTheMusicPlaying)
{
    ASSERT_TRUE(launch());
    lumen::SimpleAudioEngine::getInstance()->playBackgroundMusic("Level Screen.mp3", true);
    // Drops the calls made by the launch and by starting the music, so the log holds only what
    // going to the background does.
    audio->clear();
    app().applicationDidEnterBackground();
    EXPECT_TRUE(lumen::Director::getInstance()->isPaused());
    std::vector<std::string> kinds;
    for (const auto& call : audio->calls())
        kinds.push_back(call.kind);
    // The list is complete and in order. It holds no call that pauses the music, which keeps
    // playing at volume 0.
    EXPECT_EQ(kinds, (std::vector<std::string>{"pauseAllEffects", "setEffectsVolume", "setMusicVolume"}));
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.0f);
    EXPECT_TRUE(lumen::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio->isMusicPaused());
}

// The two sound switches, 1 for on and 0 for off, and the volume each should give after the
// return.
struct SwitchCase {
    int music;
    int effects;
    float musicVolume;
    float effectsVolume;
};

// A case as a test line names it.
void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << "music " << c.music << ", effects " << c.effects << ", musicVolume " << c.musicVolume << ", effectsVolume " << c.effectsVolume;
}

class ForegroundTest : public FreshProcess, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ForegroundTest, RestoresTheVolumesTheSoundSwitchesAllow)
{
    const SwitchCase& c = GetParam();
    ASSERT_TRUE(launch());
    // The switches are globals, set after the launch so that nothing done during it can replace
    // them.
    music = c.music;
    effects = c.effects;
    app().applicationDidEnterBackground();
    advance(1.0f);
    audio->clear();
    app().applicationWillEnterForeground();
    EXPECT_FALSE(lumen::Director::getInstance()->isPaused());
    ASSERT_FALSE(audio->calls().empty());
    // Effects are resumed first, before any volume is set.
    EXPECT_EQ(audio->calls().front().kind, "resumeAllEffects");
    EXPECT_FLOAT_EQ(audio->musicVolume(), c.musicVolume);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), c.effectsVolume);
}

// All four combinations, so a mix-up of the two switches shows in the cases where they differ.
INSTANTIATE_TEST_SUITE_P(Switches, ForegroundTest,
                         ::testing::Values(SwitchCase{1, 1, 1.0f, 1.0f}, SwitchCase{0, 1, 0.0f, 1.0f},
                                           SwitchCase{1, 0, 1.0f, 0.0f}, SwitchCase{0, 0, 0.0f, 0.0f}));
