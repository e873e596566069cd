#include "minigames/MiniGameDispatch.h"

#include "minigames/MiniGame2.h"
#include "minigames/MiniGame_StandIn.h"

namespace {

Scene* standIn()
{
    return MiniGame_StandIn::createScene();
}

// Each game order replaces its row's stand-in with its own createScene.
const MiniGameRow kGames[] = {
    {1, "Minigame1", standIn, true},
    {2, "MiniGame2", MiniGame2::createScene, false},
    {3, "Minigame3", standIn, true},
    {4, "MiniGame_4ForstBite", standIn, true},
    {5, "Minigame5", standIn, true},
    {6, "Minigame6", standIn, true},
    {7, "Minigame8", standIn, true},
    {8, "MiniGame9", standIn, true},
    {9, "MiniGame10", standIn, true},
    {10, "Minigame11_TeasureDive", standIn, true},
    {11, "MiniGame12", standIn, true},
    {12, "MiniGame13", standIn, true},
    {13, "MiniGame15", standIn, true},
    {14, "Minigame_16DiggingForWorms", standIn, true},
    {15, "MiniGame18", standIn, true},
    {16, "MiniGame19", standIn, true},
    {17, "Minigame20_RockingRabbit", standIn, true},
    {18, "Minigame21", standIn, true},
    {19, "MiniGame22", standIn, true},
    {20, "MiniGame23", standIn, true},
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
