// The living room, in its minimal form until the room itself is built: the
// scene that the need bubble and the top bar open; its set-up names room 3,
// marks the room as built and builds the room's shared layers (top bar,
// particle layer, cat, dirt overlay, two hint layers), but none of its props.
// It carries the sofa members the cat layer reaches (none built yet, so the
// cat layer's sofa play stays off here).
#pragma once

#include "common/GameCommon.h"

class Common_DirtView;
class HintAnimation;
class HUDLayer;
class ParticleSetup;
class UILayer;
#include "pet/HUDLayerSofaRoom.h"

class LivingRoom : public Layer, public HUDSofaRoom {
public:
    // A new scene holding one new LivingRoom.
    static Scene* createScene();
    CREATE_FUNC(LivingRoom)

    ~LivingRoom() override;
    bool init() override;

    Sprite* Img_Bg = nullptr;
    UILayer* Ui_Layer = nullptr;
    ParticleSetup* Particle_Layer = nullptr;
    HUDLayer* Hud_Layer = nullptr;
    Common_DirtView* Dirt_Layer = nullptr;
    HintAnimation* Hint_Layer = nullptr;
    HintAnimation* Hint_Layer2 = nullptr;

protected:
    LivingRoom() = default;
};
