// The built-in demo the host shows until the game's own application object
// (its app delegate) is part of the build: a few sprites, a label, a turning
// node, and taps that play a sound, write a setting and lock input briefly,
// so every trace kind shows up. The back key fades to a fresh demo scene.
#pragma once

#include "platform/application.h"
#include "platform/layer.h"

namespace lumen {
class Scene;
class Sprite;
class Label;
}

namespace plumtuft::host {

class DemoLayer : public lumen::Layer {
public:
    LUMEN_CREATE_FUNC(DemoLayer)
    static lumen::Scene* createScene();
    bool init() override;
    void onKeyReleased(lumen::EventKeyboard::KeyCode keyCode, lumen::Event* event) override;

    // What a tap at `point` (design space) does.
    void handleTap(const lumen::Vec2& point);
    int tapCount() const { return _taps; }

private:
    lumen::Sprite* _marker = nullptr;
    lumen::Label* _caption = nullptr;
    int _taps = 0;
};

class DemoApplication : public lumen::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace plumtuft::host
