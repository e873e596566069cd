// The bedroom, in its minimal form until the room itself is built: the scene
// that the need bubble and the top bar open; its set-up names room 4 and
// builds the room's shared layers (top bar, two hint layers, particle layer,
// cat, dirt overlay without its dimming sheet), but none of its props.
#pragma once

#include "common/GameCommon.h"

class Common_DirtView;
class HintAnimation;
class HUDLayer;
class ParticleSetup;
class UILayer;

class SleepingView : public Layer {
public:
    // A new scene holding one new SleepingView.
    static Scene* createScene();
    CREATE_FUNC(SleepingView)

    ~SleepingView() override;
    bool init() override;

    Sprite* Img_Bg = nullptr;
    UILayer* Ui_Layer = nullptr;
    HintAnimation* Hint_Layer = nullptr;
    HintAnimation* Hint_Layer2 = nullptr;
    ParticleSetup* Particle_Layer = nullptr;
    HUDLayer* Hud_Layer = nullptr;
    Common_DirtView* Dirt_Layer = nullptr;

protected:
    SleepingView() = default;
};
