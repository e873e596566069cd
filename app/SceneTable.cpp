#include "app/SceneTable.h"

#include <vector>

#include "common/Globals.h"
#include "app/LanguageSelection.h"
#include "app/LevelScreen.h"
#include "app/MainScreen.h"
#include "app/Tutorial.h"

#include "kitchen/FoodSelectionPopup.h"
#include "kitchen/FoodTableView.h"
#include "kitchen/KitchenView.h"

#include "rooms/LivingRoom.h"
#include "rooms/Phase1_BathView.h"
#include "rooms/SleepingView.h"

#include "hospital/Hospital_MainView.h"
#include "hospital/Hospital_FeverView.h"
#include "hospital/Hospital_TailView.h"
#include "hospital/Hospital_TeethView.h"
#include "hospital/Hospital_XrayMachineView.h"
#include "hospital/Hospital_XrayView.h"

#include "minigames/CommonScreen.h"
#include "minigames/MiniGameDispatch.h"
#include "minigames/MinigameLevel_Screen.h"
#include "minigames/Minigame_HintView.h"

#include "pet/UILayer.h"
#include "platform/settings.h"

namespace {

// ---- application shell --------------------------------------------------

// The level screen's play leads to the tutorial only on the first play, and
// marks that play at once.
Scene* MakeTutorialAsFromLevelScreen()
{
    UserDefault::getInstance()->setBoolForKey("isFirst", true);
    UserDefault::getInstance()->flush();
    return Tutorial::createScene();
}

// The first top bar in the scene's tree, or null.
UILayer* FindTopBar(Node* node)
{
    if (auto* bar = dynamic_cast<UILayer*>(node))
        return bar;
    for (Node* child : node->getChildren())
        if (UILayer* bar = FindTopBar(child))
            return bar;
    return nullptr;
}

// What the top bar's home button ends in: the exit popup on the bar, the room paused.
void OpenExitPopupOverRoom(Scene* room)
{
    if (UILayer* bar = FindTopBar(room))
        bar->redirect_To_Level();
}

// The title screen's language button.
void OpenLanguagePopupOverTitle(Scene* title)
{
    if (auto* screen = dynamic_cast<MainScreen*>(title->getTopLayer()))
        screen->openLanguagePopup();
}

// ---- kitchen ------------------------------------------------------------

KitchenView* kitchenOf(Scene* room)
{
    return dynamic_cast<KitchenView*>(room->getTopLayer());
}

// The shelf as the fridge's food button opens it: on the table, z 1000, tag 222.
void openKitchenShelf(Scene* room)
{
    if (KitchenView* kitchen = kitchenOf(room))
        if (FoodSelectionPopup* shelf = FoodSelectionPopup::create())
            kitchen->Food_Table->addChild(shelf, 1000, 222);
}

// The dough popup as the fourth bowl on the cooking table opens it.
void openBurgerPopup(Scene* room)
{
    if (KitchenView* kitchen = kitchenOf(room))
        kitchen->open_Burger_Popup();
}

// ---- bathroom -----------------------------------------------------------

// The basin's touch: the hand wash over the bathroom.
void OpenHandWashOverBathroom(Scene* room)
{
    if (auto* bathroom = dynamic_cast<Phase1_BathView*>(room->getTopLayer()))
        bathroom->OpenHandWash();
}

// ---- living room --------------------------------------------------------

void openTreeDecoration(lumen::Scene* room)
{
    if (auto* living = dynamic_cast<LivingRoom*>(room->getTopLayer()))
        living->OpenTreeDecoration();
}

// ---- bedroom ------------------------------------------------------------

void openWardrobe(Scene* room)
{
    if (auto* bedroom = dynamic_cast<SleepingView*>(room->getTopLayer()))
        bedroom->OpenWardrobe();
}

// ---- hospital -----------------------------------------------------------

// A treatment opened on its own leads back, through the hall, to the bathroom.
template <class Room>
Scene* treatment()
{
    if (Which_Level == 0)
        Which_Level = 1;
    return Room::createScene();
}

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

// A game (or the result screen) started by name sets the number the menu's
// icon would, and a room to return to as the menu's own row does: without
// one, the menu's back button, reached through home and yes, would lead
// nowhere and leave input off.
template <int Number, class Game>
Scene* miniGame()
{
    Which_Minigame_Selected = Number;
    if (Which_Level < 1 || Which_Level > 4)
        Which_Level = 1;
    return Game::createScene();
}

Scene* dispatchedGame(const MiniGameRow& game)
{
    Which_Minigame_Selected = game.number;
    if (Which_Level < 1 || Which_Level > 4)
        Which_Level = 1;
    return game.createScene();
}

const NamedScene kNamedScenes[] = {
    // application shell
    {"MainScreen", [] { return MainScreen::createScene(); }, nullptr},
    {"LevelScreen", [] { return LevelScreen::createScene(); }, nullptr},
    {"Tutorial", MakeTutorialAsFromLevelScreen, nullptr},
    {"MainScreen/LanguageSelection", [] { return MainScreen::createScene(); }, OpenLanguagePopupOverTitle},
    {"KitchenView/ExitPopUp", [] { Which_Level = 2; return KitchenView::createScene(); },
     OpenExitPopupOverRoom},

    // kitchen
    {"KitchenView", [] { Which_Level = 2; return KitchenView::createScene(); }, nullptr},
    {"KitchenView/FoodSelectionPopup", [] { Which_Level = 2; return KitchenView::createScene(); }, openKitchenShelf},
    {"KitchenView/Kitchen_BurgurView", [] { Which_Level = 2; return KitchenView::createScene(); }, openBurgerPopup},

    // bathroom
    {"Phase1_BathView", [] { Which_Level = 1; return Phase1_BathView::createScene(); }, nullptr},
    {"Phase1_BathView/BathView_HandWash", [] { Which_Level = 1; return Phase1_BathView::createScene(); },
     OpenHandWashOverBathroom},

    // living room
    {"LivingRoom", [] { Which_Level = 3; return LivingRoom::createScene(); }, nullptr},
    {"LivingRoom/Tree_DecorationView", [] { Which_Level = 3; return LivingRoom::createScene(); }, openTreeDecoration},

    // bedroom
    {"SleepingView", [] { Which_Level = 4; return SleepingView::createScene(); }, nullptr},
    {"SleepingView/DressupView", [] { Which_Level = 4; return SleepingView::createScene(); }, openWardrobe},

    // hospital
    // Opened on its own, the hall leads back to the bathroom, as after the first play.
    {"Hospital_MainView", [] { if (Which_Level == 0) Which_Level = 1; return Hospital_MainView::createScene(); },
     nullptr},
    {"Hospital_TeethView", [] { if (Which_Level == 0) Which_Level = 1; return Hospital_TeethView::createScene(); },
     nullptr},
    {"Hospital_XrayMachineView", treatment<Hospital_XrayMachineView>, nullptr},
    {"Hospital_XrayView", treatment<Hospital_XrayView>, nullptr},
    {"Hospital_FeverView", treatment<Hospital_FeverView>, nullptr},
    {"Hospital_TailView", treatment<Hospital_TailView>, nullptr},

    // mini-games
    {"MinigameLevel_Screen", miniGameMenu, nullptr},
    {"MinigameLevel_Screen/Minigame_HintView", miniGameMenu, openMiniGameHint},
    {"CommonScreen", miniGame<2, CommonScreen>, nullptr},
};

std::vector<NamedScene> allNamedScenes()
{
    std::vector<NamedScene> rows(std::begin(kNamedScenes), std::end(kNamedScenes));
    for (const MiniGameRow& game : MiniGameTable())
        rows.push_back({game.className, [&game] { return dispatchedGame(game); }, nullptr});
    return rows;
}

} // namespace

std::span<const NamedScene> NamedScenes()
{
    static const std::vector<NamedScene> rows = allNamedScenes();
    return rows;
}

const NamedScene* FindNamedScene(std::string_view name)
{
    for (const NamedScene& row : NamedScenes())
        if (name == row.name)
            return &row;
    return nullptr;
}
