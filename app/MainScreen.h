// The title screen. For now a bare layer that the splash leads to; the
// title screen's own content replaces it.
#pragma once

#include "common/GameCommon.h"

class MainScreen : public Layer {
public:
    // A new scene holding one new title-screen layer.
    static Scene* createScene();
    CREATE_FUNC(MainScreen);

    bool init() override;

protected:
    MainScreen() = default;
};
