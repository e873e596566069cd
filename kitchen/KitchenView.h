// The kitchen, in its minimal form until the room itself is built: the scene
// that the need bubble and the top bar open; its set-up names room 2.
#pragma once

#include "common/GameCommon.h"

class KitchenView : public Layer {
public:
    // A new scene holding one new KitchenView.
    static Scene* createScene();
    CREATE_FUNC(KitchenView)

    ~KitchenView() override;
    bool init() override;

    Sprite* Img_Bg = nullptr;

protected:
    KitchenView() = default;
};
