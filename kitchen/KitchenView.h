// The kitchen, in its minimal form until the room itself is built: the scene
// that the need bubble and the top bar open; its set-up names room 2 and
// builds the room's shared layers (cat, top bar, dirt overlay, two hint
// layers), but none of its props.
#pragma once

#include "common/GameCommon.h"

class Common_DirtView;
class HintAnimation;
class HUDLayer;
class UILayer;

class KitchenView : public Layer {
public:
    // A new scene holding one new KitchenView.
    static Scene* createScene();
    CREATE_FUNC(KitchenView)

    ~KitchenView() override;
    bool init() override;

    Sprite* Img_Bg = nullptr;
    UILayer* Ui_Layer = nullptr;
    HUDLayer* Hud_Layer = nullptr;
    Common_DirtView* Dirt_Layer = nullptr;
    HintAnimation* Hint_Fridge = nullptr;
    HintAnimation* Hint_CupBoard = nullptr;

protected:
    KitchenView() = default;
};
