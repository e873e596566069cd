// Shared set-up of the mini-game tests: the screens fixture, the menu opened
// from a room and settled, the popup of a chosen game, and the scenes the
// dispatch starts.
#pragma once

#include "minigames/CommonScreen.h"
#include "minigames/MiniGame2.h"
#include "minigames/MinigameLevel_Screen.h"
#include "minigames/Minigame_HintView.h"
#include "pet/ExitPopUp.h"
#include "pet/UILayer.h"
#include "screens_fixture.h"

namespace minigames_test {

// Seconds until the menu takes taps (its opening lock).
constexpr double kMenuSettles = 2.05;
// Seconds until the popup takes taps.
constexpr double kPopupListens = 2.55;

class MiniGamesTest : public screens_test::ScreensTest {
public:
    // The scene becomes the running one: at once for the first, one frame later after another.
    void show(Scene* scene)
    {
        bool replacing = runningScene() != nullptr;
        run(scene);
        if (replacing)
            advance();
    }

    MinigameLevel_Screen* menu() const { return topLayer<MinigameLevel_Screen>(); }
    Minigame_HintView* popup() const
    {
        MinigameLevel_Screen* m = menu();
        return m ? dynamic_cast<Minigame_HintView*>(m->getChildByTag(222)) : nullptr;
    }

    // The menu entered from room `level`, past its opening lock.
    MinigameLevel_Screen* openMenu(int level = 1)
    {
        Which_Level = level;
        run(MinigameLevel_Screen::createScene());
        advanceSeconds(kMenuSettles);
        return menu();
    }

    // Taps icon k on the menu (its page must be shown) and lets the popup open.
    Minigame_HintView* chooseGame(int k)
    {
        tap(centreOnScreen(menu()->Img_Level[k - 1]));
        advanceSeconds(0.25);
        return popup();
    }

    // The menu on the page of game k, then its popup, listening.
    Minigame_HintView* openPopupOf(int k)
    {
        Level_Counter = (k - 1) / 3;
        openMenu();
        Minigame_HintView* hint = chooseGame(k);
        advanceSeconds(kPopupListens);
        return hint;
    }

    // The game started by the dispatch for menu number k (through the scene table's way in).
    template <class Game>
    Game* startGame(int k)
    {
        Which_Minigame_Selected = k;
        show(Game::createScene());
        return topLayer<Game>();
    }

    // Home, then yes on the exit popup over the game's top bar.
    void leaveThroughTheExitPopup(UILayer* bar)
    {
        tap(centreOnScreen(bar->Btn_Home));
        advanceSeconds(0.3);
        ExitPopUp* exit = plumtuft::test::findByType<ExitPopUp>(bar);
        ASSERT_NE(exit, nullptr);
        tap(centreOnScreen(exit->Btn_Yes));
        advanceSeconds(1.0);
    }
};

} // namespace minigames_test
