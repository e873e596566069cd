// Mini-game 2 of the menu, apple catching: apples drop one by one from eight
// places in a tree; the player drags a bird left and right under it. A falling
// apple that meets the bird is carried; letting go over the basket puts it in,
// lights the next of ten stars and has the count spoken; elsewhere it falls to
// the ground. The tenth apple in the basket wins. There is no loss.
#pragma once

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"

class MiniGame2 : public MiniGameFrame {
public:
    static constexpr int kApples = 10;
    static constexpr int kDropPlaces = 8;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame2)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame2() override;
    // Empty and never scheduled.
    void update(float dt) override;
    // Starts a drag when the touch is on the bird.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // The dragged bird follows the finger sideways, facing the way it moves.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Lets go of the bird: its apple goes in the basket or to the ground.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // The clouds, apple tree, bird, basket, count and star row.
    void Create_PlayArea();
    // 3 s after init: the intro, then the catch test every frame.
    void Start_Vocal(float dt) override;
    // Every 3.5 s until the win: one apple from a random place.
    void DropApple(float dt);
    // Every frame from 3 s: the bird takes the falling apple it meets.
    void CollectApple(float dt);
    void BirdframeanimationWithoutapple();
    void BirdframeanimationWithapple();
    // 1 s after the win: the drops stop and the result screen follows 1 s later.
    void popupopen(float dt);

    Sprite* Img_Bg = nullptr;
    Sprite* Img_Tree[2] = {};
    Sprite* Img_Cloud[2] = {};
    Sprite* Img_Apple_Tree = nullptr;
    Sprite* Img_Bird = nullptr;
    Sprite* Img_Bird_Shadow = nullptr;
    Sprite* Img_Basket_Back = nullptr;
    Sprite* Img_Basket_Front = nullptr;
    Sprite* Img_Basket_Shadow = nullptr;
    Sprite* Img_Basket_Apple[kApples] = {};
    Sprite* Img_Falling_Apple = nullptr;
    Sprite* Img_Dropped_Apple = nullptr;
    Label* Lbl_Count = nullptr;
    Sprite* Img_Star[kApples] = {};
    Vec2 Drop_Pos[kDropPlaces];
    int Apple_Count = 0;
    bool Is_Dragging = false;
    bool Is_Carrying = false;
    Vec2 Bird_Last_Pos;

protected:
    MiniGame2() = default;
    void buildGame() override;
    bool HoldsDrag() const override { return Is_Dragging; }
    void scheduleGame() override;

private:
    void buildBackground();
    void buildClouds();
    void buildBird();
    void buildBasket();
    void buildStars();
    StarRow starRow();
    // The apple the bird lets go, falling from its beak to `groundY` at z.
    void dropFromBeak(float groundY, int z);
    void putInBasket();
    void dropOnGround();
    void win();
    void runBirdFrames(const char* const* frames);
};
