// Mini-game 14 of the menu, worm digging: one worm at a time comes up at a
// random spot of the sand and goes again; every few seconds a coin sparkle
// shows for a second. The player drags a shovel and lets go to dig at its
// point: a worm dug out flies away, a worm that gets away takes back the last
// star, and coins dug light the next of five stars. Five stars win.
#pragma once

#include <vector>

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"

class Minigame_16DiggingForWorms : public MiniGameFrame {
public:
    static constexpr int kStars = 5;
    static constexpr int kFirstWormTag = 1000;
    static constexpr int kCoinTag = 500;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(Minigame_16DiggingForWorms)
    const MiniGameValues& values() const override { return Values; }

    ~Minigame_16DiggingForWorms() override;
    // Keeps the banner hidden and the scene's vertical scale at 1.
    void update(float dt) override;
    // The shovel follows the finger, tilting as it goes.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Digs at the shovel's point.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // The next worm; first 1 s after init.
    void wormAction();
    // A coin sparkle, and the next one 3 to 5 s later.
    void coinCollection();

    Sprite* Img_Bg = nullptr;
    Sprite* Img_Sand = nullptr;
    Sprite* Img_Grass = nullptr;
    Sprite* Img_Digger = nullptr;
    Sprite* Img_Dig_Point = nullptr;
    Vec2 Pivot_Pos;
    std::vector<Sprite*> Img_Star_Empty;
    std::vector<Sprite*> Img_Star_Full;
    int Star_Index = 0;
    int Worm_Tag = 0;

protected:
    Minigame_16DiggingForWorms() = default;
    void beforeStep(InitStep step) override;
    void buildGame() override;
    void afterStep(InitStep step) override;

private:
    OverlayStarRow starRow();
    void escape();
    bool digWorms(const Vec2& d);
    void digCoins(const Vec2& d);
};
