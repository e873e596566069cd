// The hospital hall, in its minimal form until the hall itself is built: the
// scene that the need bubble and the top bar open, with the globals its set-up
// sets. Entering it marks the cat as in the hospital; a visit after a finished
// treatment names the teeth as the next ailment.
#pragma once

#include "common/GameCommon.h"

class Hospital_MainView : public Layer {
public:
    // A new scene holding one new Hospital_MainView.
    static Scene* createScene();
    CREATE_FUNC(Hospital_MainView)

    ~Hospital_MainView() override;
    bool init() override;

    Sprite* Img_Bg = nullptr;

protected:
    Hospital_MainView() = default;
};
