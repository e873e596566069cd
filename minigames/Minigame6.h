// Mini-game 6 of the menu, the runner: the cat runs up a gentle slope while
// wood pieces stream past. One obstacle at a time comes: a stone from the
// right, to be jumped over, or a bee from the left, to be ducked under. A
// touch high on the screen jumps, low ducks; a moving finger walks the cat.
// Each obstacle cleared lights the next of five stars; a hit puts out every
// lit star. The fifth star wins.
#pragma once

#include "minigames/MiniGameFrame.h"

class ParticleSetup;

class Minigame6 : public MiniGameFrame {
public:
    static constexpr int kStars = 5;
    static constexpr int kClouds = 3;
    static constexpr int kTrees = 3;
    static constexpr int kBeeTag = 10;
    static constexpr int kStoneTag = 20;
    // Cat_State values.
    static constexpr int kRunning = 0;
    static constexpr int kDucking = 1;
    static constexpr int kJumping = 2;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(Minigame6)
    const MiniGameValues& values() const override { return Values; }

    ~Minigame6() override;
    // The animation queue, the slope, the finger walk, the limits, the judging.
    void update(float dt) override;
    // After the entry run: low ducks, high jumps; the arrow shows.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // The finger walks the cat; the arrow follows.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // A duck ends; the cat walks back.
    void onTouchesEnded(Touch* touch, Event* event) override;

    void setDressup();
    void HideDressup();
    // Every frame: refills the cat's animation queue for its state.
    void PlayAnim();
    // Every 0.2 s: one wood piece, then Generate_Enemy.
    void Generate_Wood();
    // A stone or a bee when no obstacle exists.
    void Generate_Enemy();
    // Non-zero: the next star lights (five win); zero: every lit star goes out.
    void StarAction(int earned);

    ParticleSetup* Particle_Layer = nullptr;
    int Wood_Tag = 0;
    int Star_Count = 0;
    Sprite* Img_Bg = nullptr;
    Sprite* Img_Fence = nullptr;
    Sprite* Img_Cloud[kClouds] = {};
    Sprite* Img_Tree[kTrees] = {};
    Sprite* Img_Star[kStars] = {};
    Sprite* Img_Hit_Box = nullptr;
    Vec2 Prev_Touch_Pos;
    Vec2 Cloud_Start[kClouds];
    SkeletonAnimation* Skl_Cat = nullptr;
    int Cat_State = kRunning;
    unsigned Bee_Sound_Id = 0;
    int Return_X = 0;
    bool Is_Game_Started = false;
    Sprite* Img_Arrow = nullptr;
    bool Is_Finger_Moving = false;

protected:
    Minigame6() = default;
    void beforeStep(InitStep step) override;
    void buildGame() override;
    void scheduleGame() override;
    void afterStep(InitStep step) override;

private:
    void buildScenery();
    void buildStars();
    void buildCat();
    void slopeStep();
    void walkStep();
    void judgeBee(Sprite* bee);
    void judgeStone(Sprite* stone);
    bool inHitArea(Node* obstacle);
    bool jumpTouches(Node* stone) const;
    void makeStone();
    void makeBee();
    void duck();
    void jump();
    void putOutStar();
    void win();
};
