// What the cat layer needs of the room it stands in for its sofa play: the
// sofa and its two pillows, and the music notes over the TV. The living room
// derives from it; any other parent simply lacks it, and the cat layer then
// plays its sofa bout without touching a sofa.
#pragma once

#include "platform/particle.h"
#include "platform/sprite.h"

class HUDSofaRoom {
public:
    virtual ~HUDSofaRoom() = default;

    // Entry 0 the sofa, entries 1 and 2 the pillows; null until the room has built them.
    lumen::Sprite* Img_Sofa[3] = {nullptr, nullptr, nullptr};
    // The notes over the TV while the music plays; null until built.
    lumen::ParticleSystemQuad* Prtcl_Music = nullptr;
};
