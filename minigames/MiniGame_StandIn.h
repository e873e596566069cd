// The game that plays for every menu number whose game is not built yet: the
// mini-game frame (the top bar's home button, the back key doing nothing)
// around the number of the chosen game, with nothing to win. The home button
// and its exit popup lead back to the menu.
#pragma once

#include "minigames/MiniGameFrame.h"

class MiniGame_StandIn : public MiniGameFrame {
public:
    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame_StandIn)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame_StandIn() override;

    Sprite* Img_Bg = nullptr;
    Label* Lbl_Number = nullptr;

protected:
    MiniGame_StandIn() = default;
    void buildGame() override;
};
