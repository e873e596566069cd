#include "minigames/MiniGameDispatch.h"

#include "minigames/MiniGame10.h"
#include "minigames/MiniGame12.h"
#include "minigames/MiniGame13.h"
#include "minigames/MiniGame18.h"
#include "minigames/MiniGame19.h"
#include "minigames/MiniGame2.h"
#include "minigames/Minigame1.h"
#include "minigames/Minigame11_TeasureDive.h"
#include "minigames/MiniGame_StandIn.h"

namespace {

Scene* standIn()
{
    return MiniGame_StandIn::createScene();
}

// Each game's row is the one place that names it: its number, class, scene
// and values row.
const MiniGameRow kGames[] = {
    {1, "Minigame1", Minigame1::createScene, false, &Minigame1::Values},
    {2, "MiniGame2", MiniGame2::createScene, false, &MiniGame2::Values},
    {3, "Minigame3", standIn, true, &MiniGame_StandIn::Values},
    {4, "MiniGame_4ForstBite", standIn, true, &MiniGame_StandIn::Values},
    {5, "Minigame5", standIn, true, &MiniGame_StandIn::Values},
    {6, "Minigame6", standIn, true, &MiniGame_StandIn::Values},
    {7, "Minigame8", standIn, true, &MiniGame_StandIn::Values},
    {8, "MiniGame9", standIn, true, &MiniGame_StandIn::Values},
    {9, "MiniGame10", MiniGame10::createScene, false, &MiniGame10::Values},
    {10, "Minigame11_TeasureDive", Minigame11_TeasureDive::createScene, false, &Minigame11_TeasureDive::Values},
    {11, "MiniGame12", MiniGame12::createScene, false, &MiniGame12::Values},
    {12, "MiniGame13", MiniGame13::createScene, false, &MiniGame13::Values},
    {13, "MiniGame15", standIn, true, &MiniGame_StandIn::Values},
    {14, "Minigame_16DiggingForWorms", standIn, true, &MiniGame_StandIn::Values},
    {15, "MiniGame18", MiniGame18::createScene, false, &MiniGame18::Values},
    {16, "MiniGame19", MiniGame19::createScene, false, &MiniGame19::Values},
    {17, "Minigame20_RockingRabbit", standIn, true, &MiniGame_StandIn::Values},
    {18, "Minigame21", standIn, true, &MiniGame_StandIn::Values},
    {19, "MiniGame22", standIn, true, &MiniGame_StandIn::Values},
    {20, "MiniGame23", standIn, true, &MiniGame_StandIn::Values},
};

} // namespace

std::span<const MiniGameRow> MiniGameTable()
{
    return kGames;
}

const MiniGameRow* FindMiniGame(int number)
{
    for (const MiniGameRow& row : kGames)
        if (row.number == number)
            return &row;
    return nullptr;
}

void StartMiniGame(int number)
{
    if (const MiniGameRow* row = FindMiniGame(number))
        Director::getInstance()->replaceScene(row->createScene());
}
