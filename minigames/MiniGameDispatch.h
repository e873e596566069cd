// The number-to-game dispatch: menu number 1..20 to the game's scene. The
// menu's play (through the instruction popup) and the result screen's play
// again both start games through it.
#pragma once

#include <span>

#include "common/GameCommon.h"

struct MiniGameValues;

struct MiniGameRow {
    int number;             // the menu number, 1..20
    const char* className;  // the game's class (numbered apart from the menu from 7 on)
    Scene* (*createScene)();
    const MiniGameValues* values; // the game's values row
};

// The twenty rows, in menu order.
std::span<const MiniGameRow> MiniGameTable();

// The row of a menu number, or null outside 1..20.
const MiniGameRow* FindMiniGame(int number);

// Replaces the running scene, without a transition, with a new scene of game
// `number`; any number outside 1..20 does nothing.
void StartMiniGame(int number);
