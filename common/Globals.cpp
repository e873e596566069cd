/*
 * Defines the game's process-wide state with its start values; code elsewhere reads and writes the
 * variables directly, with no accessor in between. ResetGlobalsForTest repeats each start value by
 * hand, so a new global or a changed start value must be entered in both places, or a test will
 * begin with what the one before it left behind.
 */
#include "common/Globals.h"
#include "bridge/AndroidJNI.h"

#include <algorithm>

bool isIphone5 = false;
int I5_Width = 0;
float BtnScaleY = 1.0f;

int LanguageID = 13;
int music = 1;
int effects = 1;
lumen::ValueMap towerPositions;

std::string CurrentState;
int Which_Level = 0;
int Which_Level_From_Minigame = 0;
int Which_Minigame_Selected = 0;
// Starts at 1, not 0, so it names an ailment even before one is chosen.
int Which_Hospital_Popup = 1;
// Shares its index with the ailment numbers of Which_Hospital_Popup, so 1 to 4 are the slots in
// use.
bool Is_Hospital_View_Done[10] = {};
bool IsHospitalView = false;
bool IsMiniGamePlayed = false;
bool levelcompleted = false;
bool IstreeViewOpened = false;
int islevelcreated = 0;
int RunningLevel = 0;
int isVisitedBathroom = 0;
int isVisitedKitchen = 0;
int isVisitedLiving = 0;
int isVisitedSleeping = 0;
bool isBannerAdHide = false;
bool isMiniGameLevelScreen = false;
bool isMainScreen = false;
int Level_Counter = 0;
int No_Of_Rows = 0;
int No_Of_Columns = 0;
// The class is only forward-declared here, so this file can hold and clear the pointer but not
// call through it.
MoreAppBTNCommon* MoreBTNExit = nullptr;

bool Is_Food_View_Table = false;
// Indexed directly by kind, so a kind must stay below 100.
int cntFood[100] = {};
int cntBottle[100] = {};

std::string MoreAppPath;
bool isMoreAppShowFromService = false;
bool isshowFullAdAtLevelScreenFromService = false;
bool FullAdClosed = false;
std::vector<std::string> MoreAppImgPath;
std::vector<std::string> MoreAppImgUrl;
std::vector<std::string> MoreAppBTNImgPath;
std::vector<std::string> MoreAppBTNImgUrl;
std::vector<int32_t> MoreAppExtras;
int32_t MoreInterstitialDisplayRate = 3;
int32_t MoreInterstitialRefreshRate = 3;
int32_t MoreBTNRefreshRate = 3;
bool IsScaleWithAnimation = false;
float ScalePixels = 100.0f;

void ResetGlobalsForTest()
{
    // The first-scene mark is kept by the bridge, not among these globals. Left set, it would make
    // a ScaleMyView call in the next test count as coming after the first scene.
    ResetFirstSceneMarkForTest();
    isIphone5 = false;
    I5_Width = 0;
    BtnScaleY = 1.0f;
    LanguageID = 13;
    music = 1;
    effects = 1;
    // Leaves the dictionary empty, so a test that needs localised texts has to load them after the
    // reset.
    towerPositions.clear();
    CurrentState.clear();
    Which_Level = 0;
    Which_Level_From_Minigame = 0;
    Which_Minigame_Selected = 0;
    Which_Hospital_Popup = 1;
    std::fill(std::begin(Is_Hospital_View_Done), std::end(Is_Hospital_View_Done), false);
    IsHospitalView = false;
    IsMiniGamePlayed = false;
    levelcompleted = false;
    IstreeViewOpened = false;
    islevelcreated = 0;
    RunningLevel = 0;
    isVisitedBathroom = 0;
    isVisitedKitchen = 0;
    isVisitedLiving = 0;
    isVisitedSleeping = 0;
    isBannerAdHide = false;
    isMiniGameLevelScreen = false;
    isMainScreen = false;
    Level_Counter = 0;
    No_Of_Rows = 0;
    No_Of_Columns = 0;
    // Only forgets the button; nothing is released.
    MoreBTNExit = nullptr;
    Is_Food_View_Table = false;
    // Inside the loop each table is a plain pointer that has lost its length, so the 100 is
    // written out and must match both array definitions.
    for (int* table : {cntFood, cntBottle})
        std::fill(table, table + 100, 0);
    MoreAppPath.clear();
    isMoreAppShowFromService = false;
    isshowFullAdAtLevelScreenFromService = false;
    FullAdClosed = false;
    MoreAppImgPath.clear();
    MoreAppImgUrl.clear();
    MoreAppBTNImgPath.clear();
    MoreAppBTNImgUrl.clear();
    MoreAppExtras.clear();
    MoreInterstitialDisplayRate = 3;
    MoreInterstitialRefreshRate = 3;
    MoreBTNRefreshRate = 3;
    IsScaleWithAnimation = false;
    ScalePixels = 100.0f;
}
