// The result screen every mini-game ends on when won: a "won" panel, play
// again (the same game, through the dispatch) and the list button (an
// interstitial, then the menu). Reaching it makes the next top bar count the
// win toward meter 3 (IsMiniGamePlayed).
#pragma once

#include "minigames/MiniGameFrame.h"

class CommonScreen : public MiniGameFrame {
public:
    static Scene* createScene();
    CREATE_FUNC(CommonScreen)

    ~CommonScreen() override;
    // Empty and never scheduled.
    void update(float dt) override;
    bool init() override;
    // Play again, then the list button; always claims the touch.
    bool onTouchesBegan(Touch* touch, Event* event) override;

    // The dispatch of Which_Minigame_Selected.
    static void redirect_To_Minigame();

    Sprite* Img_Bg = nullptr;
    Sprite* Img_Panel = nullptr;
    Sprite* Img_Won = nullptr;  // while LanguageID is 13
    Label* Lbl_Won = nullptr;   // otherwise
    Sprite* Btn_List = nullptr;
    Sprite* Btn_Play_Again = nullptr;

protected:
    CommonScreen() = default;

private:
    void buildLayout();
    void squeezeForWideScreen();
    bool tapPlayAgain();
    bool tapList();
    // Tags the button pressed, plays the tap sound and pulses it (0.2 smaller
    // and back, 0.1 s each way), then runs `then`.
    void press(Sprite* button, std::function<void()> then);
};
