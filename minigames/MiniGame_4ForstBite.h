// Mini-game 4 of the menu, the snowflakes: flakes fall all the time and an
// animal catches them on its tongue. The player drags the animal sideways and
// taps it to open or close its mouth; flakes that touch the tongue while it
// is open are eaten. One flake in fifteen is special, and closing the mouth
// after eating one earns a star. A wandering bee on the open tongue makes the
// animal spit and costs every star. The fifth star wins.
#pragma once

#include <vector>

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"
#include "minigames/TaggedSpawns.h"

class MiniGame_4ForstBite : public MiniGameFrame {
public:
    static constexpr int kStars = 5;
    static constexpr int kFirstFlakeTag = 1000;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame_4ForstBite)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame_4ForstBite() override;
    // Every frame: while the mouth is open, a flake and the bee on the tongue.
    void update(float dt) override;
    // A touch on the animal holds it for dragging; every touch keeps its x.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // The held animal follows the finger sideways, facing the way it moves.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Lets go of the animal; a tap on it opens or closes the mouth.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // Every 0.1 s: one flake from above the window.
    void createSnowFlakes(float dt);
    // Every frame: the idle animations the mouth's state asks for.
    void randomAnimation(float dt);
    // Only logs the mouth's new state.
    void changeAnimation();
    // One flight of the bee, its buzz started again; the next flight starts at its end.
    void insectAction(Node* bee);

    Sprite* Img_Bg = nullptr;
    SkeletonAnimation* Skl_Animal = nullptr;
    Sprite* Img_Tongue = nullptr;
    Sprite* Img_Bee = nullptr;
    unsigned Bee_Sound_Id = 0;
    std::vector<Sprite*> Img_Star_Empty;
    std::vector<Sprite*> Img_Star_Full;
    int Star_Count = 0;
    bool Is_Mouth_Open = false;
    bool Special_Eaten = false;
    int Next_Flake_Tag = kFirstFlakeTag;
    int Touch_Start_X = 0;
    Vec2 Animal_Last_Pos;

protected:
    MiniGame_4ForstBite() = default;
    void buildGame() override;
    std::vector<Sprite*> squeezedSprites() override;
    void scheduleGame() override;

private:
    void buildAnimal();
    void buildBee();
    void buildStars();
    OverlayStarRow starRow();
    Rect tongueBox() const;
    void eatFlake(Sprite* flake);
    void stingTongue();
    void openMouth();
    void closeMouth();
    void win();

    TaggedSpawns _flakes;
    int _touchEnds = 0;
};
