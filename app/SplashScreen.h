// The first scene of every run: one full-window picture for one second,
// then the title screen. Takes no input.
#pragma once

#include "common/GameCommon.h"

class SplashScreen : public SceneBase {
public:
    // A new scene holding one new splash layer.
    static Scene* createScene();
    CREATE_FUNC(SplashScreen);

    ~SplashScreen() override;
    bool init() override;

    // Leaves the splash for the title screen, without a transition.
    void RunMyScene(float dt);
    // Leaves the splash 0.5 s after the host reports its expansion files
    // ("isObbLoaded"); nothing schedules it.
    void CheckObbLoaded(float dt);

    Sprite* Img_Splash = nullptr;

protected:
    SplashScreen() = default;
};
