// The hospital hall, in its minimal form until the hall itself is built: the
// scene that the need bubble and the top bar open, with what its set-up does
// that they rely on. Entering it marks the cat as in the hospital and builds
// the hall's cat layer with its bubble silenced; a visit after a finished
// treatment names the teeth as the next ailment and moves the need on.
#pragma once

#include "common/GameCommon.h"

class HUDLayer;

class Hospital_MainView : public Layer {
public:
    // A new scene holding one new Hospital_MainView.
    static Scene* createScene();
    CREATE_FUNC(Hospital_MainView)

    ~Hospital_MainView() override;
    bool init() override;

    // The back button's action: out of the hospital, back to the room of Which_Level.
    static void NaviGation();

    Sprite* Img_Bg = nullptr;
    Sprite* Btn_Back = nullptr;
    HUDLayer* Hud_Layer = nullptr;

protected:
    Hospital_MainView() = default;

private:
    // Whether any treatment (entries 1 to 4) has just been finished.
    static bool ReturnsFromTreatment();
};
