// Mini-game 11 of the menu, rocket swap: five rockets stand in five columns,
// five shapes sink from the top, one over each column. Tapping two rockets
// swaps them; when every rocket stands under its own shape the shapes burst
// in fireworks, a star lights and a new turn begins. Shapes that reach the
// rockets first lose every star. Five stars in a row win.
#pragma once

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"

class MiniGame12 : public MiniGameFrame {
public:
    static constexpr int kRockets = 5;
    static constexpr int kStars = 5;
    // The draws of a turn: the column x of shapes 1..5.
    static constexpr int kArrangements = 4;
    static const float kArrangementX[kArrangements][kRockets];

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame12)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame12() override;
    // Empty and never scheduled.
    void update(float dt) override;
    // Picks a rocket; the second pick swaps the two.
    bool onTouchesBegan(Touch* touch, Event* event) override;

    // The lights, rockets, stars, fireworks and shapes, then the first turn.
    void Create_PlayArea();
    // A turn starts: the shapes drawn into new columns, sinking for 15 s.
    void randomPosition();
    // Every frame: the shapes reaching the rockets lose the turn and every star.
    void Intersactwithshape(float dt);
    // Every frame (paused 2 s after a match): every rocket under its shape.
    void Viewcompleted(float dt);
    // Every 5 s: one random rocket plays its idle variation.
    void Randanimation(float dt);
    // 0.8 s after the win: the result screen.
    void ViewCallFunction(float dt);

    Sprite* Img_Bg = nullptr;
    Sprite* Img_Light[kRockets] = {};
    SkeletonAnimation* Skl_Rocket[kRockets] = {};
    Sprite* Img_Star[kStars] = {};
    ParticleSystemQuad* Prtcl_Fire[kRockets] = {};
    Sprite* Img_Shape[kRockets] = {};
    Vec2 Rocket_Pos[kRockets];
    Vec2 Shape_Pos[kRockets];
    int Pick_First = 0;
    int Pick_Second = 0;
    Vec2 Pick_Pos;
    Vec2 Pick_Prev_Pos;
    int Pick_Count = 0;
    int Star_Count = 0;
    bool Turn_Decided = false;

protected:
    MiniGame12() = default;
    void buildGame() override;
    std::vector<Sprite*> squeezedSprites() override { return {Img_Bg}; }
    void scheduleGame() override;

private:
    StarRow starRow();
    void buildRockets();
    // Whether every shape k stands in the column of rocket k.
    bool rocketsUnderShapes() const;
    // The rocket kind (1..5) the point picks, 0 for none.
    int pickableRocketAt(const Vec2& point) const;
    void swapPicked();
    void turnMatched();
    void turnLost();
    void win();
    void scheduleNextTurn(float delay);
};
