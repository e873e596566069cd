// Mini-game 3 of the menu, the seesaw: the cat sits on one end, a monkey on
// the other. Pulling the cat upward tilts the seesaw; letting go drops the cat
// back, snaps the seesaw down and throws the monkey along an arc whose length
// follows the pull. A monkey landing in the tub splashes and fills a star; the
// tub moves after every throw. Three splashes win. There is no loss.
#pragma once

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"

class ParticleSetup;

class Minigame3 : public MiniGameFrame {
public:
    static constexpr int kStars = 3;
    static constexpr int kClouds = 3;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(Minigame3)
    const MiniGameValues& values() const override { return Values; }

    ~Minigame3() override;
    // The pull while the cat is held, then the splash test.
    void update(float dt) override;
    // Takes hold of the seated cat when the touch is on it.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // The held cat's standing copy follows the finger.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Letting go of the cat throws the monkey.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // Every 0.5 s: the bird's next crossing when it is not flying.
    void moveBird(float dt);
    // The player's outfit on both cats.
    void setDressup();
    void HideDressup();
    // After every throw: the tub to a new place, scoring armed again.
    void ValueChange(float dt);

    ParticleSetup* Particle_Layer = nullptr;
    ParticleSystemQuad* Prtcl_Water = nullptr;
    Sprite* Img_Seesaw = nullptr;
    Sprite* Img_Seesaw_Base = nullptr;
    Sprite* Img_Star_Empty[kStars] = {};
    Sprite* Img_Star_Full[kStars] = {};
    Sprite* Img_Tub_Front = nullptr;
    Sprite* Img_Tub_Target = nullptr;
    Sprite* Img_Tub = nullptr;
    Sprite* Img_Tub_Inner = nullptr;
    SkeletonAnimation* Cat_Seated = nullptr;
    SkeletonAnimation* Cat_Standing = nullptr;
    SkeletonAnimation* Monkey_Seated = nullptr;
    SkeletonAnimation* Monkey_Flying = nullptr;
    bool Is_Scored = false;
    int Tub_X = 0;
    int Star_Count = 0;
    Sprite* Img_Bg = nullptr;
    Sprite* Img_Cloud[kClouds] = {};
    Sprite* Img_Shadow = nullptr;
    Sprite* Img_Bird = nullptr;
    float Pull_Start_Y = 0;
    Vec2 Cloud_Start[kClouds];
    float Pull = 0;

protected:
    Minigame3() = default;
    void buildGame() override;
    std::vector<Sprite*> squeezedSprites() override { return {Img_Bg}; }
    void scheduleGame() override;
    void afterStep(InitStep step) override;

private:
    void buildScenery();
    void buildSeesaw();
    void buildTub();
    void buildCats();
    void buildMonkeys();
    void buildStars();
    OverlayStarRow starRow();
    bool isHeld() const;
    void pullStep();
    void splashStep();
    void throwMonkey(float downTime);
    void win();
};
