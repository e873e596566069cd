#include "app/SceneTable.h"

#include "app/Globals.h"
#include "app/LanguageSelection.h"
#include "app/LevelScreen.h"
#include "app/MainScreen.h"
#include "app/Tutorial.h"

#include "kitchen/KitchenView.h"

#include "rooms/LivingRoom.h"
#include "rooms/Phase1_BathView.h"
#include "rooms/SleepingView.h"

#include "hospital/Hospital_MainView.h"

#include "minigames/CommonScreen.h"
#include "minigames/MiniGame2.h"
#include "minigames/MiniGame_StandIn.h"
#include "minigames/MinigameLevel_Screen.h"
#include "minigames/Minigame_HintView.h"

namespace {

// ---- application shell --------------------------------------------------

// ---- kitchen ------------------------------------------------------------

// ---- bathroom -----------------------------------------------------------

// ---- living room --------------------------------------------------------

// ---- bedroom ------------------------------------------------------------

// ---- hospital -----------------------------------------------------------

// ---- mini-games ---------------------------------------------------------

// The menu is always opened from a room of the home; started by name it
// returns to the bathroom.
Scene* miniGameMenu()
{
    if (Which_Level < 1 || Which_Level > 4)
        Which_Level = 1;
    return MinigameLevel_Screen::createScene();
}

// The popup of game 2, opened the way an icon opens it.
void openMiniGameHint(Scene* room)
{
    auto* menu = dynamic_cast<MinigameLevel_Screen*>(room->getTopLayer());
    if (!menu)
        return;
    Which_Minigame_Selected = 2;
    menu->Img_Bg->setTag(10);
    if (Minigame_HintView* popup = Minigame_HintView::create(menu))
        menu->addChild(popup, 1000, 222);
}

template <int Number, class Game>
Scene* miniGame()
{
    Which_Minigame_Selected = Number;
    return Game::createScene();
}

const NamedScene kNamedScenes[] = {
    // application shell
    {"MainScreen", [] { return MainScreen::createScene(); }, nullptr},
    {"LevelScreen", [] { return LevelScreen::createScene(); }, nullptr},
    {"Tutorial", [] { return Tutorial::createScene(); }, nullptr},

    // kitchen
    {"KitchenView", [] { Which_Level = 2; return KitchenView::createScene(); }, nullptr},

    // bathroom
    {"Phase1_BathView", [] { Which_Level = 1; return Phase1_BathView::createScene(); }, nullptr},

    // living room
    {"LivingRoom", [] { Which_Level = 3; return LivingRoom::createScene(); }, nullptr},

    // bedroom
    {"SleepingView", [] { Which_Level = 4; return SleepingView::createScene(); }, nullptr},

    // hospital
    {"Hospital_MainView", [] { return Hospital_MainView::createScene(); }, nullptr},

    // mini-games
    {"MinigameLevel_Screen", miniGameMenu, nullptr},
    {"MinigameLevel_Screen/Minigame_HintView", miniGameMenu, openMiniGameHint},
    {"CommonScreen", miniGame<2, CommonScreen>, nullptr},
    {"MiniGame_StandIn", miniGame<1, MiniGame_StandIn>, nullptr},
    {"MiniGame2", miniGame<2, MiniGame2>, nullptr},
};

} // namespace

std::span<const NamedScene> NamedScenes()
{
    return kNamedScenes;
}

const NamedScene* FindNamedScene(std::string_view name)
{
    for (const NamedScene& row : kNamedScenes)
        if (name == row.name)
            return &row;
    return nullptr;
}
