// Mini-game 10 of the menu, the treasure dive: a diver hangs on a rope from a
// boat over a tall sea that scrolls. Left alone the view sinks to the floor;
// each tap is a stroke that lifts the view and the diver; a finger steers the
// diver sideways. Low enough at the floor the diver picks up a bag of coins;
// brought up to the surface the coins fly to the chest and a star lights. A
// crossing shark takes the bag and every star, then leaves the diver alone
// for 4 s. Three stars win.
#pragma once

#include "minigames/MiniGameFrame.h"

class Minigame11_TeasureDive : public MiniGameFrame {
public:
    static constexpr int kStars = 3;
    static constexpr int kCoins = 20;
    static constexpr float kSurfaceY = -1550; // World_Layer's y with the view at the surface
    static constexpr float kFloorY = 0;       // and at the floor

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(Minigame11_TeasureDive)
    const MiniGameValues& values() const override { return Values; }

    ~Minigame11_TeasureDive() override;
    // A stroke, and the diver's new steering target.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // The steering target follows the finger.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Shows the top bar again.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // Every frame until the win: sinking, the shark, steering, the bounds, the
    // pick-up, the delivery, the shark hit and the rope.
    void checkBg_Position(float dt);
    // Places the shark on its next side.
    void move_Fish();
    // A delivery: the coins to the chest, the next star, the win.
    void coin_Particles();

    // The boxes the shark hit compares.
    Rect DiverBox() const;
    Rect SharkBox() const;

    Layer* World_Layer = nullptr;
    Layer* Front_Layer = nullptr;
    SkeletonAnimation* Skl_Diver = nullptr;
    SkeletonAnimation* Skl_Shark = nullptr;
    Sprite* Img_Sky = nullptr;
    Sprite* Img_Water = nullptr;
    Sprite* Img_Water_Top = nullptr;
    Sprite* Img_Rope = nullptr;
    Sprite* Img_Coin[kCoins] = {};
    Sprite* Img_Star_Empty[kStars] = {};
    Sprite* Img_Star_Full[kStars] = {};
    ParticleSystemQuad* Prtcl_Bubble = nullptr;
    float Target_X = 0;
    bool Is_Carrying = false;
    bool Is_Shark_Safe = false;
    bool Is_Won = false;
    int Shark_Passes = 0;
    unsigned Bubble_Sound_Id = 0;

protected:
    Minigame11_TeasureDive() = default;
    void buildGame() override;
    std::vector<Sprite*> squeezedSprites() override { return {Img_Sky, Img_Water, Img_Water_Top}; }
    void scheduleGame() override;

private:
    void buildSea();
    void buildDiver();
    void buildShark();
    void buildStars();
    // Both sea layers at y.
    void setSeaY(float y);
    void sink();
    void swimShark();
    void idle();
    void steer();
    void keepInBounds();
    void pickUp();
    void sharkHit();
    void hangRope();
    void coinBurst();
    // The diver plays the animation once on track 1, tagged busy until it ends.
    void playScripted(const char* animation);
    void win();
};
