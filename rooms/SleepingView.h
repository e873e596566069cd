// The bedroom, in its minimal form until the room itself is built: the scene
// that the need bubble and the top bar open; its set-up names room 4.
#pragma once

#include "common/GameCommon.h"

class SleepingView : public Layer {
public:
    // A new scene holding one new SleepingView.
    static Scene* createScene();
    CREATE_FUNC(SleepingView)

    ~SleepingView() override;
    bool init() override;

    Sprite* Img_Bg = nullptr;

protected:
    SleepingView() = default;
};
