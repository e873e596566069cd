// Mini-game 5 of the menu, the balloon flight: the cat, with a propeller cap
// of one of three colours, hangs under a carrier the player drags around the
// sky. Every 3 s a balloon of a random colour falls; only the newest can be
// caught. A balloon of the cap's colour fills a star and recolours the cap;
// one of another colour empties the row. Three stars win. A helicopter sound
// loops for the whole game.
#pragma once

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"

class ParticleSetup;
class SkeletonSprite;

class Minigame5 : public MiniGameFrame {
public:
    static constexpr int kStars = 3;
    static constexpr int kColours = 3;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(Minigame5)
    const MiniGameValues& values() const override { return Values; }

    ~Minigame5() override;
    // The flight while the carrier is held, then the catch test.
    void update(float dt) override;
    // Takes hold of the carrier when the touch is on it.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // Keeps the finger and its previous place; the top bar hides.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Lets go of the carrier, which stands upright again.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // The star row.
    void Create_PlayArea();
    // The player's outfit on the cat.
    void setDressup();
    void HideDressup();
    // Every frame: the cloud's next fall when it is idle.
    void Rand_Cloud_Value(float dt);
    // Every 3 s: a new balloon, the only one that can be caught.
    void CreateBallon(float dt);
    // Every 10 s: one of six idle animations.
    void RandomAnimation(float dt);

    unsigned Heli_Sound_Id = 0;
    ParticleSetup* Particle_Layer = nullptr;
    Sprite* Img_Carrier = nullptr;
    SkeletonAnimation* Skl_Cat = nullptr;
    SkeletonSprite* Img_Fan = nullptr;
    SkeletonSprite* Img_Cap = nullptr;
    Sprite* Img_Balloon = nullptr;
    Sprite* Img_Catch_Box = nullptr;
    Sprite* Img_Bg = nullptr;
    Vec2 Prev_Touch_Pos;
    Sprite* Img_Star_Empty[kStars] = {};
    Sprite* Img_Star_Full[kStars] = {};
    int Star_Count = 0;
    Sprite* Img_Cloud = nullptr;
    int Balloon_Colour = 0;
    ParticleSystemQuad* Prtcl_Balloon_Blast = nullptr;

protected:
    Minigame5() = default;
    void buildGame() override;
    void beforeStep(InitStep step) override;
    void scheduleGame() override;
    void afterStep(InitStep step) override;

private:
    void buildCat();
    OverlayStarRow starRow();
    bool isHeld() const;
    void flightStep();
    void catchStep();
    void blast();
    void match();
    void mismatch();
    void win();
};
