// The level screen between the title and the home: one big play button and a
// home button. Play opens the tutorial on the very first play ("isFirst"
// false) and the bathroom on every later one; home and the back key return
// to the title screen without a transition. Each time it is built it re-arms
// the rooms' first-visit hints and resets the ailment the hospital treats.
//
// The busy flag is the tag of Img_Bg: 10 once a button has been taken (no
// further tap counts), 1 after the language popup opened; while Img_Bg runs
// an action (its 2 s opening delay) every tap is ignored.
#pragma once

#include "common/GameCommon.h"

class LevelScreen : public SceneBase {
public:
    static constexpr int kBusyTag = 10;
    static constexpr int kPopupTag = 222;

    // A new scene holding one new level-screen layer.
    static Scene* createScene();
    CREATE_FUNC(LevelScreen);

    ~LevelScreen() override;
    // Builds the screen; false only when the layer set-up fails.
    bool init() override;
    // The back key replaces the scene with the title screen at once; other keys are ignored.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // The screen's taps; always true.
    bool onTouchesBegan(Touch* touch, Event* event);
    void onTouchesMoved(Touch* touch, Event* event);
    void onTouchesEnded(Touch* touch, Event* event);

    // 1 s after init: shows the host's more-apps button, switches input on,
    // starts the home button's pulse.
    void Start_Vocal(float dt);

    Sprite* Img_Bg = nullptr;
    Vec2 Touch_Pos;
    Sprite* Btn_Play = nullptr;
    Sprite* Btn_Language = nullptr;
    Sprite* Btn_Home = nullptr;

protected:
    LevelScreen() = default;

private:
    void resetVisitFlags();
    void pressPlay();
    void pressHome();
    void pressLanguage();
};
