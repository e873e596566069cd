// The director: the running scene, the frame loop and the services.
//
// One frame (mainLoop(dt)), in this order:
//   1. functions queued from other threads (Scheduler::runOnFrameLoop);
//   2. queued input events, dispatched in arrival order;
//   3. unless paused: actions step, then updates and timers (scheduler.h);
//   4. a pending scene change (asked for by replace/push/pop during the frame);
//   5. drawing, when a renderer is set;
//   6. the autorelease pool drains.
// A paused director advances no game time and runs no update, timer or
// action; input still dispatches. The first frame after resume has dt 0.
//
// Scene changes asked for during a frame apply at its end: the rest of the
// handler runs on the old scene. The old scene then exits, is cleaned up (all
// its actions, timers and listeners dropped) and released; none of its
// callbacks runs afterwards. The incoming scene is built (its init runs)
// before the change is asked for. The scene-change hook runs inside every
// push, replace, pop and pop-to-root once the next scene is chosen.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/event.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace lumen {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class TextureCache;
class Renderer;

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

// Stand-in for the platform's GL view: frame (window) size in pixels, design
// resolution, view-to-GL conversion (y flips), and the input entry points the
// host calls. Input is queued and dispatched at the start of the next frame.
class GLView : public Ref {
public:
    static GLView* create(const std::string& name);
    static GLView* createWithRect(const std::string& name, const Rect& rect);

    void setFrameSize(float width, float height);
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const { return _designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Window pixels (y down) to design space (y up), and back.
    Vec2 convertViewToGL(const Vec2& viewPoint) const;
    Vec2 convertGLToView(const Vec2& glPoint) const;

    // Input from the host, in window pixels (y down).
    void handleTouchBegin(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchEnd(int id, float x, float y);
    void handleTouchCancel(int id, float x, float y);
    void handleKey(EventKeyboard::KeyCode code, bool pressed);
    void handleAcceleration(const Acceleration& acc);
    // Same, in design coordinates (tests and scripts).
    void handleTouchBeginGL(int id, const Vec2& p) { auto v = convertGLToView(p); handleTouchBegin(id, v.x, v.y); }
    void handleTouchMoveGL(int id, const Vec2& p) { auto v = convertGLToView(p); handleTouchMove(id, v.x, v.y); }
    void handleTouchEndGL(int id, const Vec2& p) { auto v = convertGLToView(p); handleTouchEnd(id, v.x, v.y); }

    bool isOpenGLReady() const { return true; }
    void end() {}
    // Touches between their begin and end (tests).
    std::size_t activeTouchCount() const { return _touches.size(); }

private:
    GLView() = default;
    ~GLView() override;
    enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };
    void queueTouch(TouchPhase phase, int id, float x, float y);
    void dispatchTouch(TouchPhase phase, int id, const Vec2& glPoint, const Vec2& viewPoint);

    std::string _name;
    std::unordered_map<int, Touch*> _touches;
    Size _frameSize{1024, 768};
    Size _designSize{1024, 768};
    ResolutionPolicy _policy = ResolutionPolicy::EXACT_FIT;
};

class Director : public Ref {
public:
    static Director* getInstance();
    // Tears everything down (scenes, timers, actions, listeners, textures) and
    // starts afresh; tests call it between cases.
    static void reset();

    // ---- scenes ------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    // Null before the first scene; a transition scene while one runs.
    Scene* getRunningScene() const { return _runningScene; }
    Scene* getNextScene() const { return _nextScene; }
    std::size_t getSceneStackSize() const { return _sceneStack.size(); }
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    // Runs inside push, replace, pop and pop-to-root after the next scene is chosen, with
    // the running scene (may be null) and the next one.
    void setSceneChangeHook(std::function<void(Scene* running, Scene* next)> hook) { _sceneChangeHook = std::move(hook); }
    // Called whenever a new scene becomes the running one (traces print it).
    void setSceneObserver(std::function<void(Scene*)> observer) { _sceneObserver = std::move(observer); }

    // ---- view and time -----------------------------------------------------
    GLView* getOpenGLView() const { return _glView; }
    void setOpenGLView(GLView* view);
    Size getWinSize() const;
    Size getWinSizeInPixels() const { return getWinSize(); }
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    // Whether a frame (mainLoop) is under way.
    static bool isInFrame();
    // Seconds of game time so far (paused frames add nothing).
    double getTotalTime() const { return _totalTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    // One frame of dt seconds.
    void mainLoop(float dt);
    // Ends the director: the running scene exits and is freed.
    void end();

    // ---- services ----------------------------------------------------------
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    TextureCache* getTextureCache() const { return _textureCache; }
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    // Draws the running scene into the renderer now (also done by mainLoop).
    void drawScene();

    // Queued input (GLView feeds it).
    void queueInput(std::function<void()> dispatch);

private:
    Director();
    ~Director() override;
    void setNextScene();
    void applySceneChangeHook(Scene* next);
    // Exits, cleans up and releases every scene (end, reset).
    void purgeScenes();

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    std::vector<Scene*> _sceneStack;
    bool _sendCleanupToScene = false;
    bool _paused = false;
    bool _resumedThisFrame = false;
    bool _displayStats = false;
    bool _purging = false;
    double _animationInterval = 1.0 / 60;
    double _totalTime = 0;
    unsigned int _totalFrames = 0;
    float _deltaTime = 0;

    GLView* _glView = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    TextureCache* _textureCache = nullptr;
    Renderer* _renderer = nullptr;
    std::deque<std::function<void()>> _inputQueue;
    std::function<void(Scene*, Scene*)> _sceneChangeHook;
    std::function<void(Scene*)> _sceneObserver;

    friend class TransitionScene;
};

} // namespace lumen
