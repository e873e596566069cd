// The mini-game menu, in its minimal form until the menu itself is built: the
// scene that the need bubble, the top bar and the exit popup open, with the
// globals its set-up sets (the room to return to, no mini-game selected).
#pragma once

#include "common/GameCommon.h"

class MinigameLevel_Screen : public Layer {
public:
    // A new scene holding one new MinigameLevel_Screen.
    static Scene* createScene();
    CREATE_FUNC(MinigameLevel_Screen)

    ~MinigameLevel_Screen() override;
    bool init() override;

    // Back to the room of Which_Level_From_Minigame.
    static void NaviGation();

    Sprite* Img_Bg = nullptr;
    Sprite* Btn_Back = nullptr;

protected:
    MinigameLevel_Screen() = default;
};
