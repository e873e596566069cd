// The bathroom, in its minimal form until the room itself is built: the scene
// that the need bubble and the top bar open; its set-up names room 1 and
// builds the room's shared layers (three hint layers, cat, dirt overlay, top
// bar), but none of its props or tools.
#pragma once

#include "common/GameCommon.h"

class Common_DirtView;
class HintAnimation;
class HUDLayer;
class UILayer;

class Phase1_BathView : public Layer {
public:
    // A new scene holding one new Phase1_BathView.
    static Scene* createScene();
    CREATE_FUNC(Phase1_BathView)

    ~Phase1_BathView() override;
    bool init() override;

    Sprite* Img_Bg = nullptr;
    HintAnimation* Hint_Toilet = nullptr;
    HintAnimation* Hint_Basin = nullptr;
    HintAnimation* Hint_Tub = nullptr;
    HUDLayer* Hud_Layer = nullptr;
    Common_DirtView* Dirt_Layer = nullptr;
    UILayer* Ui_Layer = nullptr;

protected:
    Phase1_BathView() = default;
};
