/*
 * Fills the shared table of scene factories and builds a new scene from a number, so callers need
 * only that header, not each screen's own.
 */
#include "common/SceneMakers.h"

#include "app/LevelScreen.h"
#include "hospital/Hospital_MainView.h"
#include "kitchen/KitchenView.h"
#include "minigames/MinigameLevel_Screen.h"
#include "rooms/LivingRoom.h"
#include "rooms/Phase1_BathView.h"
#include "rooms/SleepingView.h"

const SceneMakers Scene_Makers = {
    .room = {nullptr, Phase1_BathView::createScene, KitchenView::createScene, LivingRoom::createScene,
             SleepingView::createScene},
    .hospitalHall = Hospital_MainView::createScene,
    .miniGameMenu = MinigameLevel_Screen::createScene,
    .levelScreen = LevelScreen::createScene,
};

// Slot 0 of the room array is null, so 0 must fail the range check.
lumen::Scene* MakeRoomScene(int number)
{
    if (number >= 1 && number <= 4)
        return Scene_Makers.room[number]();
    if (number == 5)
        return Scene_Makers.miniGameMenu();
    return nullptr;
}
