/*
 * Turns a menu number into a running game through one constant table that ties each number to a
 * class name, a scene factory and a values row. FindMiniGame searches the table, and StartMiniGame
 * goes through that search first, so a number with no row changes nothing. No game is built until
 * its factory is called. From 7 on the class numbers run apart from the menu: number 8 starts
 * MiniGame9.
 */
#include "minigames/MiniGameDispatch.h"

#include "minigames/MiniGame10.h"
#include "minigames/MiniGame12.h"
#include "minigames/MiniGame13.h"
#include "minigames/MiniGame15.h"
#include "minigames/MiniGame18.h"
#include "minigames/MiniGame19.h"
#include "minigames/MiniGame2.h"
#include "minigames/MiniGame22.h"
#include "minigames/MiniGame23.h"
#include "minigames/MiniGame9.h"
#include "minigames/MiniGame_4ForstBite.h"
#include "minigames/Minigame1.h"
#include "minigames/Minigame11_TeasureDive.h"
#include "minigames/Minigame20_RockingRabbit.h"
#include "minigames/Minigame21.h"
#include "minigames/Minigame3.h"
#include "minigames/Minigame5.h"
#include "minigames/Minigame6.h"
#include "minigames/Minigame8.h"
#include "minigames/Minigame_16DiggingForWorms.h"

namespace {

// Each game's row is the one place that names it: its number, class, scene
// and values row.
const MiniGameRow kGames[] = {
    {1, "Minigame1", Minigame1::createScene, &Minigame1::Values},
    {2, "MiniGame2", MiniGame2::createScene, &MiniGame2::Values},
    {3, "Minigame3", Minigame3::createScene, &Minigame3::Values},
    {4, "MiniGame_4ForstBite", MiniGame_4ForstBite::createScene, &MiniGame_4ForstBite::Values},
    {5, "Minigame5", Minigame5::createScene, &Minigame5::Values},
    {6, "Minigame6", Minigame6::createScene, &Minigame6::Values},
    {7, "Minigame8", Minigame8::createScene, &Minigame8::Values},
    {8, "MiniGame9", MiniGame9::createScene, &MiniGame9::Values},
    {9, "MiniGame10", MiniGame10::createScene, &MiniGame10::Values},
    {10, "Minigame11_TeasureDive", Minigame11_TeasureDive::createScene, &Minigame11_TeasureDive::Values},
    {11, "MiniGame12", MiniGame12::createScene, &MiniGame12::Values},
    {12, "MiniGame13", MiniGame13::createScene, &MiniGame13::Values},
    {13, "MiniGame15", MiniGame15::createScene, &MiniGame15::Values},
    {14, "Minigame_16DiggingForWorms", Minigame_16DiggingForWorms::createScene, &Minigame_16DiggingForWorms::Values},
    {15, "MiniGame18", MiniGame18::createScene, &MiniGame18::Values},
    {16, "MiniGame19", MiniGame19::createScene, &MiniGame19::Values},
    {17, "Minigame20_RockingRabbit", Minigame20_RockingRabbit::createScene, &Minigame20_RockingRabbit::Values},
    {18, "Minigame21", Minigame21::createScene, &Minigame21::Values},
    {19, "MiniGame22", MiniGame22::createScene, &MiniGame22::Values},
    {20, "MiniGame23", MiniGame23::createScene, &MiniGame23::Values},
};

} // namespace

// The span views the static table itself, so it and the row pointers stay valid for the whole run.
std::span<const MiniGameRow> MiniGameTable()
{
    return kGames;
}

const MiniGameRow* FindMiniGame(int number)
{
    // The match is on the number field, not the array position, so moving a row does not change
    // which game a number starts.
    for (const MiniGameRow& row : kGames)
        if (row.number == number)
            return &row;
    return nullptr;
}

void StartMiniGame(int number)
{
    // The director swaps scenes at its next frame, so a caller inside the old scene can still
    // finish its handler.
    if (const MiniGameRow* row = FindMiniGame(number))
        Director::getInstance()->replaceScene(row->createScene());
}
