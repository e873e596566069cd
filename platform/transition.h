// Scene transitions. A transition is a scene holding the incoming and the
// outgoing scene; the director runs it like any scene. The event dispatcher is
// off for the whole transition and on again when it finishes, whatever it was
// before. The incoming scene's timers and actions run during it.
#pragma once

#include "platform/scene.h"

namespace lumen {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    virtual bool initWithDuration(float duration, Scene* scene);

    // Makes the incoming scene the running scene and switches input back on.
    void finish();
    // Hides the outgoing scene and shows the incoming one.
    void hideOutShowIn();

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    // Whether the incoming scene is drawn above the outgoing one.
    virtual bool isInSceneOnTop() const { return true; }

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0;
    bool _isInSceneOnTop = true;
    bool _isSendCleanupToScene = false;
};

// Fades to a colour (black by default) and back to the new scene.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    void onEnter() override;
    void onExit() override;

protected:
    TransitionFade() = default;
    Color3B _fadeColor = Color3B::BLACK;
};

// The incoming scene slides in from the right edge.
class TransitionMoveInR : public TransitionScene {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);
    void onEnter() override;

protected:
    TransitionMoveInR() = default;
};

// The outgoing scene fades out over the incoming one.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

protected:
    TransitionCrossFade() = default;
};

} // namespace lumen
