// The living room, in its minimal form until the room itself is built: the
// scene that the need bubble and the top bar open; its set-up names room 3 and
// marks the room as built. It carries the sofa members the cat layer reaches
// (none built yet, so the cat layer's sofa play stays off here).
#pragma once

#include "common/GameCommon.h"
#include "pet/HUDLayerSofaRoom.h"

class LivingRoom : public Layer, public HUDSofaRoom {
public:
    // A new scene holding one new LivingRoom.
    static Scene* createScene();
    CREATE_FUNC(LivingRoom)

    ~LivingRoom() override;
    bool init() override;

    Sprite* Img_Bg = nullptr;

protected:
    LivingRoom() = default;
};
