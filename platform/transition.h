// Scene transitions. A transition is a scene holding the incoming and the
// outgoing scene; the director runs it like any scene, and it is the running
// scene until it finishes. The event dispatcher is off for the whole
// transition and on again when it finishes (or is cut short), whatever it was
// before. The incoming scene is built before and entered when the transition
// starts: its timers and actions run during it. The outgoing scene also keeps
// running until the transition ends; then it exits, is cleaned up (when the
// transition replaced it) and released.
//
// Deriving (the game's own transitions): override onEnter, call
// TransitionScene::onEnter first, run actions on a child, call hideOutShowIn
// and finally finish(); override onExit calling TransitionScene::onExit.
// The base class does nothing over time by itself, except when made with
// TransitionScene::create, which cuts to the new scene after the duration.
//
// Drawing: the scene behind, then the scene in front, then the transition's
// own children (a fade sheet, a mask), each layer above everything of the one
// before whatever its nodes' global z.
#pragma once

#include "platform/scene.h"

namespace lumen {

class RenderTexture;

class LayerColor;

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    virtual bool initWithDuration(float duration, Scene* scene);

    // Makes the incoming scene the running scene (at the end of the frame)
    // and switches input back on. Later calls do nothing.
    void finish();
    // Hides the outgoing scene and shows the incoming one.
    void hideOutShowIn();
    bool isFinished() const { return _finished; }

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
    virtual bool isInSceneOnTop() const { return _isInSceneOnTop; }
    // Runs `progress(t)` every frame for the duration, t from 0 to exactly 1,
    // on an internal child node (so stopping the scene's own actions does not
    // stop it).
    void runProgress(const std::function<void(float)>& progress);
    // Opacity factor (0..1) applied to the outgoing scene when it is drawn.
    float _outSceneAlpha = 1;

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0;
    bool _isInSceneOnTop = true;
    bool _isSendCleanupToScene = false;
    bool _finished = false;
    bool _cutAtEnd = false;
    Node* _driver = nullptr;
};

// Fades to a colour (black by default) and back to the new scene; the
// scenes swap at half time.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    void onEnter() override;
    void onExit() override;
    // The colour sheet while the transition runs (null otherwise).
    LayerColor* getFadeLayer() const { return _fadeLayer; }

protected:
    TransitionFade() = default;
    Color3B _fadeColor = Color3B::BLACK;
    LayerColor* _fadeLayer = nullptr;
};

// The incoming scene slides in from the right edge over the outgoing one
// (easing out, rate 2).
class TransitionMoveInR : public TransitionScene {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);
    void onEnter() override;

protected:
    TransitionMoveInR() = default;
};

// The outgoing scene fades out over the incoming one. With a drawing
// renderer each scene is drawn whole into a picture of the window and the
// two pictures are blended, so the outgoing scene's background never shows
// through its own characters; other renderers (recorders) get the scenes'
// own submissions with the outgoing ones' alpha scaled.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    // The outgoing scene's current opacity factor, 1 to 0.
    float getOutSceneAlpha() const { return _outSceneAlpha; }

protected:
    TransitionCrossFade() = default;
    ~TransitionCrossFade() override;
    // Draws both scenes into pictures and blends them; false when no picture can be made.
    bool visitThroughPictures(Renderer* renderer, const AffineTransform& world);
    RenderTexture* _inPicture = nullptr;
    RenderTexture* _outPicture = nullptr;
};

} // namespace lumen
