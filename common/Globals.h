// The game's shared run-time state: plain globals that live for the process.
//
// Every global starts at the value shown; the launch handler (AppDelegate)
// sets the layout flags and the language, the rooms and screens set the rest.
// All are touched only on the frame loop's thread: the host's native calls
// post their writes to the frame loop (bridge/AndroidJNI.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/value.h"

class MoreAppBTNCommon;

// ---- layout flags: set by the launch handler, read by every scene ----------
extern bool isIphone5;            // false; true from launch on
extern int I5_Width;              // 0; 132 from launch on (inset for edge-anchored items)
extern float BtnScaleY;           // 1.0; 0.8 from launch on (tutorial buttons' squeeze)

// ---- language and sound -----------------------------------------------------
extern int LanguageID;            // 13 (English)
extern int music;                 // 1: background music on, 0 off (title screen switch)
extern int effects;               // 1: sound effects on, 0 off (title screen switch)
extern lumen::ValueMap towerPositions;  // the localisation dictionary, loaded at launch

// ---- the cat and navigation -------------------------------------------------
extern std::string CurrentState;  // the cat's mood ("idel", "sad", ...); empty
extern int Which_Level;           // 0; 1 bathroom, 2 kitchen, 3 living room, 4 bedroom
extern int Which_Level_From_Minigame;  // 0; the room the mini-game menu returns to
extern int Which_Minigame_Selected;    // 0 in the rooms, 1..20 while a mini-game runs
extern int Which_Hospital_Popup;  // 1; the ailment to treat: 1 teeth, 2 x-ray, 3 tail, 4 fever
extern bool Is_Hospital_View_Done[10];  // all false; 1 teeth, 2 x-ray, 3 tail, 4 fever
extern bool IsHospitalView;       // false; the cat layer is inside the hospital
extern bool IsMiniGamePlayed;     // false; a mini-game reached its result screen
extern bool levelcompleted;       // false; the current mini-game was won
extern bool IstreeViewOpened;     // false; the tree decoration is open
extern int islevelcreated;        // 0; the living room has been built (0 or 1)
extern int RunningLevel;          // 0; 100 just after the wardrobe dressed the cat, -1 after
extern int isVisitedBathroom;     // 0; first-visit hints shown since the level screen
extern int isVisitedKitchen;      // 0
extern int isVisitedLiving;       // 0
extern int isVisitedSleeping;     // 0
extern bool isBannerAdHide;       // false; a scene hid the banner and keeps it hidden
extern bool isMiniGameLevelScreen;  // false; the exit popup returns to the mini-game menu
extern bool isMainScreen;         // false; the title screen has been built (never cleared)
extern int Level_Counter;         // 0; current page of the mini-game menu
extern int No_Of_Rows;            // 0; jigsaw rows
extern int No_Of_Columns;         // 0; jigsaw columns
extern MoreAppBTNCommon* MoreBTNExit;  // null; the exit popup's more-apps button

// ---- the feeding table ------------------------------------------------------
extern bool Is_Food_View_Table;   // false; the table shows foods (true) or bottles (false)
extern int cntFood[100];          // zeros; the shelf's copy of "Food_Item_%d", by kind 1..40
extern int cntBottle[100];        // zeros; the shelf's copy of "Bottle_Item_%d", by kind 1..14
// The effect tables of foods and bottles are fixed data: kitchen/FoodEffects.h.

// ---- written only by the host's native calls -------------------------------
extern std::string MoreAppPath;   // empty; image file of the more-apps button
extern bool isMoreAppShowFromService;             // false; the host allows the more-apps button
extern bool isshowFullAdAtLevelScreenFromService; // false; nothing reads it
extern bool FullAdClosed;                         // false; nothing reads it
extern std::vector<std::string> MoreAppImgPath;   // empty; nothing reads it
extern std::vector<std::string> MoreAppImgUrl;
extern std::vector<std::string> MoreAppBTNImgPath;
extern std::vector<std::string> MoreAppBTNImgUrl;
extern std::vector<int32_t> MoreAppExtras;
extern int32_t MoreInterstitialDisplayRate;       // 3
extern int32_t MoreInterstitialRefreshRate;       // 3
extern int32_t MoreBTNRefreshRate;                // 3
extern bool IsScaleWithAnimation;                 // false; the host passed a view scale
extern float ScalePixels;                         // 100.0; the view scale plus one

// Puts every global back to its start value (tests start each case from a fresh process state).
void ResetGlobalsForTest();
