// Mini-game 8 of the menu, fishing: the cat sits in a boat, its line hangs
// into the sea where ten fish of four kinds swim to and fro. The player moves
// the hook up and down; a free hook that meets a fish's catch point reels it
// in. Each ordinary fish lights the next of five stars; the shark clears them
// all. The fifth star wins.
#pragma once

#include <string>

#include "minigames/MiniGameFrame.h"

class MiniGame9 : public MiniGameFrame {
public:
    static constexpr int kStars = 5;
    static constexpr int kFish = 10;
    static constexpr int kKinds = 4;
    static constexpr int kShark = 3;
    static constexpr int kPassTag = 120;
    // The skeletons' base names by kind.
    static constexpr const char* kFishNames[kKinds] = {"Fish_1", "Fish_3", "Fish_05", "Fish"};

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame9)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame9() override;
    // Empty, never scheduled.
    void update(float dt) override;
    // A free, idle hook glides to the finger's height (465 at most). Always claims the touch.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // A free, idle hook follows the finger's height; the top bar hides meanwhile.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Logs the touch and shows the top bar again.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // The cat without its outfit: skin "1", the default eyes.
    void HideDressup();
    // One pass of a fish across the sea, turning it about (the shark keeps its way).
    void GenerateFish(SkeletonAnimation* fish);
    // Every frame: the line reaches the hook; a free hook catches the fish it meets.
    void CheckFishing(float dt);
    // At once and every 6 s: a passing cloud.
    void GenerateCloudAnimation(float dt);
    // 2.5 s after the fifth star: the result screen, cross-faded.
    void ViewCompleted(float dt);

    Sprite* Img_Sky = nullptr;          // its running action is the hook sound's cool-down
    Sprite* Img_Boat = nullptr;
    SkeletonAnimation* Skl_Cat = nullptr;
    Sprite* Img_Line = nullptr;
    Sprite* Img_Hook = nullptr;         // opacity 255 free, 254 while a catch is reeled in
    Sprite* Img_Water_Front = nullptr;
    std::string Fish_Names[kKinds] = {kFishNames[0], kFishNames[1], kFishNames[2], kFishNames[3]};
    SkeletonAnimation* Skl_Fish[kFish] = {};   // kind = 255 - opacity
    Sprite* Img_Catch_Point[kFish] = {};
    SkeletonAnimation* Skl_Hooked_Fish[kKinds] = {};
    Sprite* Img_Star[kStars] = {};
    int Star_Count = 0;

protected:
    MiniGame9() = default;
    void buildGame() override;
    void scheduleGame() override;

private:
    void buildScenery();
    void buildBoat();
    void buildFish();
    void buildHookedFish();
    void buildWater();
    void buildStars();
    bool hookIsIdle() const;
    void catchFish(int i);
    void starStep();
};
