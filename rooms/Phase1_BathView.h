// The bathroom, in its minimal form until the room itself is built: the scene
// that the need bubble and the top bar open; its set-up names room 1.
#pragma once

#include "common/GameCommon.h"

class Phase1_BathView : public Layer {
public:
    // A new scene holding one new Phase1_BathView.
    static Scene* createScene();
    CREATE_FUNC(Phase1_BathView)

    ~Phase1_BathView() override;
    bool init() override;

    Sprite* Img_Bg = nullptr;

protected:
    Phase1_BathView() = default;
};
