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

#include "minigames/MinigameLevel_Screen.h"

namespace {

// ---- application shell --------------------------------------------------

// ---- kitchen ------------------------------------------------------------

// ---- bathroom -----------------------------------------------------------

// ---- living room --------------------------------------------------------

void openTreeDecoration(lumen::Scene* room)
{
    if (auto* living = dynamic_cast<LivingRoom*>(room->getTopLayer()))
        living->OpenTreeDecoration();
}

// ---- bedroom ------------------------------------------------------------

// ---- hospital -----------------------------------------------------------

// ---- mini-games ---------------------------------------------------------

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
    {"LivingRoom/Tree_DecorationView", [] { Which_Level = 3; return LivingRoom::createScene(); }, openTreeDecoration},

    // bedroom
    {"SleepingView", [] { Which_Level = 4; return SleepingView::createScene(); }, nullptr},

    // hospital
    {"Hospital_MainView", [] { return Hospital_MainView::createScene(); }, nullptr},

    // mini-games
    {"MinigameLevel_Screen", [] { return MinigameLevel_Screen::createScene(); }, nullptr},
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
