// The scenes the shared layers lead to without knowing them: the rooms of the
// home by room number, the hospital hall, the mini-game menu and the level
// screen. The shell fills the table in (app/SceneMakerTable.cpp), so the cat
// layer, the top bar and the exit popup include no room or screen.
#pragma once

#include "platform/scene.h"

using SceneMaker = lumen::Scene* (*)();

struct SceneMakers {
    // By room number (Which_Level's numbering): 1 bathroom, 2 kitchen,
    // 3 living room, 4 bedroom; entry 0 is unused.
    SceneMaker room[5];
    SceneMaker hospitalHall;
    SceneMaker miniGameMenu;
    SceneMaker levelScreen;
};

extern const SceneMakers Scene_Makers;

// A new scene for the top bar's room number: 1 to 4 the rooms of the home,
// 5 the mini-game menu; null for any other number.
lumen::Scene* MakeRoomScene(int number);
