/*
 * Brings the stored settings, the global variables and the director into their starting state, and
 * later pauses or resumes the game and its sound. The launch steps are free functions that share
 * no object of their own; they work through the settings store, the globals and the director. Two
 * of them guard themselves with a stored value, the day and the first-launch flag, so they can be
 * called at every launch and write only when due. EnsureGLView must come before ConfigureDirector,
 * which uses the view.
 */
#include "app/LaunchSequence.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "bridge/demoClass.h"
#include "common/SkeletonCache.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/settings.h"

using namespace lumen;

namespace {

constexpr int kEnglish = 13;
constexpr int kDirtRooms = 5;
constexpr int kDirtSpots = 6;
constexpr int kFoodItems = 40;
constexpr int kBottleItems = 14;
constexpr int kOutfitItems = 5;

UserDefault* store() { return UserDefault::getInstance(); }

void storeBool(const std::string& key, bool value)
{
    store()->setBoolForKey(key, value);
    store()->flush();
}

void storeInt(const std::string& key, int value)
{
    store()->setIntegerForKey(key, value);
    store()->flush();
}

void storeFloat(const std::string& key, float value)
{
    store()->setFloatForKey(key, value);
    store()->flush();
}

// The text is copied into the returned string, so the local buffer may go. A key longer than 63
// characters would be cut.
std::string keyWithNumber(const char* format, int n)
{
    char key[64];
    std::snprintf(key, sizeof key, format, n);
    return key;
}

// Room and spot are written side by side, so room 2, spot 3 gives "IsDayChangedLevel23". One-digit
// numbers keep the keys distinct; with larger ones, room 1 spot 11 and room 11 spot 1 would share
// a key.
std::string dirtKey(int room, int spot)
{
    char key[64];
    std::snprintf(key, sizeof key, "IsDayChangedLevel%d%d", room, spot);
    return key;
}

// The int defaults of the first launch, in the order they are written.
std::vector<std::pair<std::string, int>> firstLaunchDefaults()
{
    std::vector<std::pair<std::string, int>> rows = {
        {"Lv_Room_Char_Photo", 0},
        {"Lv_Room_Window", 1},
        {"Sv_Room_Window", 1},
    };
    for (int tool : {1, 2, 3, 4, 7})
        rows.emplace_back(keyWithNumber("Tree_Deco_Use_Item_Tool%d", tool), 0);
    rows.emplace_back("Tree_Deco_Total_Item_Tag", 10000);
    for (int food = 1; food <= kFoodItems; ++food)
        rows.emplace_back(keyWithNumber("Food_Item_%d", food), 0);
    // Outfit key k follows bottle key k.
    for (int k = 1; k <= kBottleItems; ++k) {
        rows.emplace_back(keyWithNumber("Bottle_Item_%d", k), 0);
        if (k <= kOutfitItems)
            rows.emplace_back(keyWithNumber("Character_Dressup_Item%d", k), 0);
    }
    // 3 + 5 + 1 + 40 + 14 + 5 = 68 rows.
    return rows;
}

} // namespace

void EnsureGLView()
{
    Director* director = Director::getInstance();
    if (!director->getOpenGLView())
        director->setOpenGLView(GLView::create("Plumtuft"));
}

bool ApplyNewDay()
{
    int today = Clock::dayOfMonth();
    if (today == store()->getIntegerForKey("Isday"))
        return false;
    for (int room = 1; room <= kDirtRooms; ++room)
        for (int spot = 1; spot <= kDirtSpots; ++spot)
            storeBool(dirtKey(room, spot), true);
    storeInt("Isday", today);
    storeBool("IsBath", true);
    return true;
}

void ChooseLanguage()
{
    LanguageID = store()->getBoolForKey("IsLocalAppLanguage") ? store()->getIntegerForKey("MyMultiLanguageID")
                                                                : kEnglish;
    demoClass::My_LanguageCodeIs(LanguageID);
}

void ResetSkeletonCache()
{
    SkeletonCache_ResetForLaunch();
}

void LoadLocalisation()
{
    towerPositions = FileUtils::getInstance()->getValueMapFromFile("MultiLanguage.plist");
}

bool ApplyFirstLaunchDefaults()
{
    if (store()->getBoolForKey("IsAppLaunch_FirstTime"))
        return false;
    for (const auto& [key, value] : firstLaunchDefaults())
        storeInt(key, value);
    // Written after all the defaults, so a launch cut short before this point writes them again
    // next time.
    storeBool("IsAppLaunch_FirstTime", true);
    return true;
}

void StoreEveryLaunchKeys()
{
    storeFloat("AdScaleRatio", 1.0f);
    storeFloat("Scale_Ratio", 1.0f);
    storeBool("Ad_Gravity_Bottom", true);
}

void SetLayoutFlags()
{
    isIphone5 = true;
    I5_Width = 132;
    BtnScaleY = 0.8f;
}

void ConfigureDirector()
{
    Director* director = Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->getOpenGLView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
}

// Only the volumes change; the music and effects switches are left alone, so EnterForeground can
// still tell which volume to restore.
void EnterBackground()
{
    Director::getInstance()->pause();
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->pauseAllEffects();
    audio->setEffectsVolume(0.0f);
    audio->setBackgroundMusicVolume(0.0f);
}

void EnterForeground()
{
    Director::getInstance()->resume();
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->resumeAllEffects();
    // A switch that is off keeps the volume 0 that EnterBackground set.
    if (music == 1)
        audio->setBackgroundMusicVolume(1.0f);
    if (effects == 1)
        audio->setEffectsVolume(1.0f);
}
