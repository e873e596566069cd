// Mini-game 13 of the menu, platform-jumper: the character bounces upward
// from platform to platform while the player steers it sideways by dragging.
// Each landing on the next platform scrolls the world down one step; winged
// fruits sit on some platforms, and each fruit eaten lights one of five
// stars. Five fruits win. A character that misses the next platform in time
// falls, and the game starts again in a fresh scene.
#pragma once

#include "minigames/MiniGameFrame.h"

class MiniGame15 : public MiniGameFrame {
public:
    static constexpr int kStars = 5;
    static constexpr int kPlatforms = 20;
    static constexpr int kFruits = 20;
    static constexpr int kFallActionTag = 150;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame15)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame15() override;
    // Empty.
    void update(float dt) override;
    // Switches the accelerometer off unless a fresh game took it over.
    void onExit() override;
    // Only logs the reading.
    void onAcceleration(Acceleration* reading, Event* event);
    // The first touch starts the bouncing. Always claims the touch.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // Steers the character toward the finger's x.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Shows the top bar again and logs the touch.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // Places a platform at the top of the column, sometimes with a fruit.
    void GenratePlateform(Sprite* platform);
    // Every frame from the first touch: the landing and the eating tests.
    void StepChecker(float dt);
    // At each landing: the lower bounce, the world's scroll and the fall timer.
    void PerformStep();
    // 0.5 s after each landing: one platform and one background recycled.
    void CheckplateForm(float dt);
    // The result screen after a win, else a fresh game (both cross-faded).
    void ViewCompleted(float dt);

    Sprite* Img_Background[3] = {};
    Sprite* Img_Ground = nullptr;           // opacity 255 until it scrolled away, then 254
    Sprite* Img_Platform[kPlatforms] = {};
    Sprite* Img_Fruit[kFruits] = {};        // visible = available
    Sprite* Img_Wing[2 * kFruits] = {};
    SkeletonAnimation* Jumper_Skeleton = nullptr; // opacity 255 rising, 254 falling; tag 10 while a steer is pending
    float Next_Platform_Y = 0;
    float Platform_Step = 0;
    int Target_Platform = 0;
    int Next_Fruit = 0;
    int Step_Count = 0;
    Sprite* Img_Star[kStars] = {};
    int Star_Count = 0;

protected:
    MiniGame15() = default;
    void buildGame() override;
    void beforeStep(InitStep step) override;

private:
    void buildBackgrounds();
    void buildFruits();
    void buildPlatforms();
    void buildJumper();
    void buildStars();
    void startBouncing();
    bool landsOn(Sprite* platform) const;
    void land(Sprite* platform);
    void eat(Sprite* fruit);
    void fall();
    void win();
    void switchAccelerometerOn();

    bool _holdsAccelerometer = false;
};
