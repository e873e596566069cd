// The top bar every room of the home and every mini-game carries: the main
// progress bar, five need meters inside round need buttons, and the home,
// hospital and mini-game buttons.
//
// Meters are bar progress timers in percent, persisted in the float keys
// "SubProgress1".."SubProgress5" and "MainProgress". A meter (or the main bar)
// "animates" while its progress timer runs an action. The saved keys hold the
// shown value plus the amount, unclamped; the bar shows it clamped to 0..100.
// The shown meters sink by 0.0008 a frame without being saved.
//
// The bar's touch listener never swallows: the room below sees every touch too.
#pragma once

#include <cstdint>

#include "common/GameCommon.h"

class UILayer : public SceneBase {
public:
    // Room for ten per-button entries; entry i is need button i + 1 (1 to 5 used).
    static constexpr int kButtonSlots = 10;
    static constexpr int kNeedButtons = 5;

    CREATE_FUNC(UILayer)
    ~UILayer() override;
    // Empty and never scheduled.
    void update(float dt) override;
    // Builds the bar from the saved keys; counts a pending mini-game win (20 to meter 3).
    bool init() override;
    // The back key does nothing here.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Hit tests the home, hospital, mini-game and need buttons; a hidden bar or
    // a hidden button takes no tap. Always claims the touch.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    // Stores the point in Touch_Pos.
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // Stores the point and logs it.
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // Adds amount (percent) to need meter 1..5 over 0.5 s and saves the unclamped
    // sum; dropped entirely while that meter still animates. Meters 2, 3 and 4
    // left above 99 move the need ("PopupFlag") on by one, without wrapping.
    void AddLevelProgress(float amount, int32_t meter);
    // Adds amount to the main bar (animated only when the bar is free) and saves
    // the shown value plus amount; reaching 99 saves 0 at once and empties the
    // shown bar 0.7 s later.
    void AddMainProgress(float amount);
    // Every 0.2 s: hides the "empty" sign of each meter above 25.
    void ProgressChecker(float dt);
    // Every frame: each shown meter sinks by 0.0008; below 25 its "empty" sign shows.
    void decreaseLevelProgressContinue(float dt);
    // Hides every element of the bar; keeps the home button while a mini-game runs.
    void hideButton();
    // Shows every element of the bar again.
    void showButton();
    // Adds the (empty) back-key listener; run once 1 s after init.
    // Replaces the scene with the room of Navigation_Target (move-in from the right, 0.5 s).
    void NaviGation(float dt);
    // Opens the exit popup on the bar and pauses the activity beneath it.
    void redirect_To_Level();

    Vec2 Touch_Pos;
    Sprite* Img_Progress_Bar = nullptr;
    ProgressTimer* Main_Progress = nullptr;
    Vec2 Need_Btn_Pos[kButtonSlots];
    Sprite* Img_Empty[kButtonSlots] = {};
    Sprite* Btn_Need[kButtonSlots] = {};
    Sprite* Img_Need_Fill[kButtonSlots] = {};
    ProgressTimer* Level_Progress[kButtonSlots] = {};
    Sprite* Img_Need_Icon[kButtonSlots] = {};
    ParticleSystemQuad* Prtcl_Progress = nullptr;
    int32_t Navigation_Target = 0;
    Sprite* Btn_Home = nullptr;
    Sprite* Btn_Mini = nullptr;
    Sprite* Btn_Hospital = nullptr;

protected:
    UILayer() = default;

private:
    void buildMainBar();
    void buildNeedButtons();
    void loadSavedMeters();
    void buildActivityButtons();
    void registerTouches();
    // Shows or hides every element of the bar, buttons included.
    void setBarVisible(bool shown);

    bool tapHomeButton();
    bool tapHospitalButton();
    bool tapMiniGameButton();
    void tapNeedButtons();
    // The room (or mini-game) beneath stands still; all effects stop.
    void freezeActivityForSceneChange();
    bool isAnimating(Node* timer) const;
};
