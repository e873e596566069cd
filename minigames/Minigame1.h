// Mini-game 1 of the menu, the fish cannon: the cat sits in a boat beside a
// heap of fish and a cannon. A fish dragged into the cannon's hole loads it;
// the next touch aims the barrel (0 to 50 degrees) and its lift fires the fish
// in an arc that grows with the angle. A crocodile surfaces somewhere new every
// 8 s; a fish that meets its mouth while it stands still is eaten and earns a
// star. Three eaten fish win. Nothing is lost.
#pragma once

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"

class ParticleSetup;

class Minigame1 : public MiniGameFrame {
public:
    static constexpr int kStars = 3;
    static constexpr int kHeap = 4;
    static constexpr float kMinAngle = 0;
    static constexpr float kMaxAngle = 50;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(Minigame1)
    const MiniGameValues& values() const override { return Values; }

    ~Minigame1() override;
    // Every frame: the aim and the crocodile's eat test.
    void update(float dt) override;
    // Picks a heap fish, or starts aiming while a fish is loaded.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // The dragged fish follows the finger and loads at the hole.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // A dragged fish glides away; an aimed, loaded cannon fires.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // Every 8 s: the crocodile sinks and rises at a new place.
    void RndValueGenetare(float dt);
    // Every 0.5 s: the bird's next flight when it is idle.
    void moveBird(float dt);
    // Once at the start, then every 6 s: one cloud.
    void GenerateCloudAnimation(float dt);
    // Every 1 s: one puff of smoke over the hill.
    void smokeParticle(float dt);
    void setDressup();
    void HideDressup();

    // The jump height of a shot at the angle: 250 up to 20, 220 up to 40, else 170.
    static float JumpHeight(float angle);
    // How far right of its launch point a shot at the angle lands.
    static float JumpLength(float angle) { return 18 * angle + 20; }
    // The rectangle a fish must meet to be eaten, from the crocodile's place.
    Rect MouthRect() const;

    ParticleSetup* Particle_Layer = nullptr;
    SkeletonAnimation* Skl_Cat = nullptr;
    SkeletonAnimation* Skl_Crocodile = nullptr;
    Sprite* Img_Cannon = nullptr;
    Sprite* Img_Cannon_Base = nullptr;
    Sprite* Img_Loaded_Fish = nullptr;
    Sprite* Img_Drag_Fish = nullptr;
    Sprite* Img_Flying_Fish = nullptr;
    Sprite* Img_Heap_Fish[kHeap] = {};
    Sprite* Img_Bird = nullptr;
    Sprite* Img_Croc_Ripple = nullptr;
    Sprite* Img_Star_Empty[kStars] = {};
    Sprite* Img_Star_Full[kStars] = {};
    ParticleSystemQuad* Prtcl_Water = nullptr;
    ParticleSystemQuad* Prtcl_Blast = nullptr;
    bool Is_Fish_Loaded = false;
    bool Is_Croc_Resting = false;
    float Shot_Angle = 0;
    int Star_Count = 0;

protected:
    Minigame1() = default;
    void buildGame() override;
    bool HoldsDrag() const override;
    void afterStep(InitStep step) override;

private:
    void buildSky();
    void buildCat();
    void buildCrocodile();
    void buildCannon();
    void buildHeapAndBoat();
    void buildStars();
    OverlayStarRow starRow();
    void aim();
    void eatTest();
    void fire();
    void letGoOfDraggedFish();
    // A ripple ring that plays once at 0.1 s a frame and removes itself.
    void ringOnce(const Vec2& at);
    void win();
};
