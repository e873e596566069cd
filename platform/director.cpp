/*
 * Runs the frame loop and owns the scenes, the view and the shared services. Host input enters
 * through GLView, is stored as closures by queueInput, and reaches the event dispatcher when
 * mainLoop runs them. Scene calls change _sceneStack and set _nextScene; setNextScene later makes
 * that scene the running one. The stack and _runningScene each hold their own reference, while
 * _nextScene holds none and relies on the stack. g_inFrame decides whether starting the first
 * scene or ending takes effect at once or waits for the end of the frame.
 */
#include "platform/director.h"

#include <unordered_map>

#include "platform/action.h"
#include "platform/log.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/scheduler.h"
#include "platform/settings.h"
#include "platform/texture.h"
#include "platform/transition.h"

namespace lumen {

// ---- GLView ------------------------------------------------------------------

GLView::~GLView()
{
    // The map holds one reference to each touch that has begun but not ended.
    for (auto& [id, touch] : _touches)
        touch->release();
}

void GLView::dispatchTouch(TouchPhase phase, int id, const Vec2& glPoint, const Vec2& viewPoint)
{
    Touch* touch = nullptr;
    auto it = _touches.find(id);
    if (phase == TouchPhase::BEGAN) {
        // A second begin for an id still in the map means its end was not seen. The old touch is
        // discarded without an event and a new one takes its place.
        if (it != _touches.end()) {
            it->second->release();
            _touches.erase(it);
        }
        touch = new Touch();
        _touches[id] = touch;
    } else {
        if (it == _touches.end())
            return; // no begin seen for this id
        touch = it->second;
    }
    touch->setTouchInfo(id, glPoint, viewPoint);
    // This extra reference keeps the touch alive through the dispatch, because an end or cancel
    // gives up the map's reference just below. It also covers a handler that causes the map entry
    // to be replaced.
    touch->retain();
    if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED) {
        _touches.erase(id);
        touch->release();
    }
    // Indexed by the numeric value of TouchPhase, so the two orders must match.
    static const EventTouch::EventCode codes[] = {EventTouch::EventCode::BEGAN, EventTouch::EventCode::MOVED,
                                                  EventTouch::EventCode::ENDED, EventTouch::EventCode::CANCELLED};
    EventTouch* event = new EventTouch();
    event->setEventCode(codes[static_cast<int>(phase)]);
    event->setTouches({touch});
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(event);
    event->release();
    touch->release();
}

// Input is dispatched at the start of the next frame; the view is kept
// alive until then.
void GLView::queueTouch(TouchPhase phase, int id, float x, float y)
{
    const Vec2 viewPoint(x, y);
    // The position is converted on arrival, so a later change of frame or design size does not
    // move a touch that is already queued.
    const Vec2 glPoint = convertViewToGL(viewPoint);
    RefPtr<GLView> self(this);
    Director::getInstance()->queueInput(
        [self, phase, id, glPoint, viewPoint] { self->dispatchTouch(phase, id, glPoint, viewPoint); });
}

GLView* GLView::create(const std::string& name)
{
    GLView* view = new GLView();
    view->_name = name;
    // The new view belongs to the autorelease pool, so a caller that wants to keep it must retain
    // it, or pass it to setOpenGLView, before the pool drains.
    view->autorelease();
    return view;
}

GLView* GLView::createWithRect(const std::string& name, const Rect& rect)
{
    GLView* view = create(name);
    view->setFrameSize(rect.size.width, rect.size.height);
    return view;
}

void GLView::setFrameSize(float width, float height) { _frameSize = Size(width, height); }

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    _designSize = Size(width, height);
    _policy = policy;
}

// Each axis scales separately, then y is flipped. With a 2048x1536 frame and a 1024x768 design,
// window point (512, 384) becomes (256, 768 - 192) = (256, 576). A frame dimension of zero or less
// uses scale 1 to avoid dividing by it.
Vec2 GLView::convertViewToGL(const Vec2& viewPoint) const
{
    const float sx = _frameSize.width > 0 ? _designSize.width / _frameSize.width : 1;
    const float sy = _frameSize.height > 0 ? _designSize.height / _frameSize.height : 1;
    return Vec2(viewPoint.x * sx, _designSize.height - viewPoint.y * sy);
}

// The inverse undoes the flip before scaling: in the same setup (256, 576) gives y = (768 - 576) *
// 2 = 384, and so returns to (512, 384).
Vec2 GLView::convertGLToView(const Vec2& glPoint) const
{
    const float sx = _designSize.width > 0 ? _frameSize.width / _designSize.width : 1;
    const float sy = _designSize.height > 0 ? _frameSize.height / _designSize.height : 1;
    return Vec2(glPoint.x * sx, (_designSize.height - glPoint.y) * sy);
}

void GLView::handleTouchBegin(int id, float x, float y) { queueTouch(TouchPhase::BEGAN, id, x, y); }

void GLView::handleTouchMove(int id, float x, float y) { queueTouch(TouchPhase::MOVED, id, x, y); }

void GLView::handleTouchEnd(int id, float x, float y) { queueTouch(TouchPhase::ENDED, id, x, y); }

void GLView::handleTouchCancel(int id, float x, float y) { queueTouch(TouchPhase::CANCELLED, id, x, y); }

void GLView::handleKey(EventKeyboard::KeyCode code, bool pressed)
{
    // Only plain values are captured, and the event is created when the closure runs. Unlike a
    // touch, a key needs no state from the view, so the view is not kept alive for it.
    Director::getInstance()->queueInput([code, pressed] {
        EventKeyboard* event = new EventKeyboard(code, pressed);
        Director::getInstance()->getEventDispatcher()->dispatchKeyboardEvent(event);
        event->release();
    });
}

void GLView::handleAcceleration(const Acceleration& acc)
{
    Director::getInstance()->queueInput([acc] {
        EventAcceleration* event = new EventAcceleration(acc);
        Director::getInstance()->getEventDispatcher()->dispatchAccelerationEvent(event);
        event->release();
    });
}

// ---- Director ------------------------------------------------------------------

namespace {
Director* g_director = nullptr;
// True while mainLoop is between its first and last steps. It blocks nested frames and makes end()
// wait.
bool g_inFrame = false;
} // namespace

Director* Director::getInstance()
{
    if (!g_director)
        g_director = new Director();
    return g_director;
}

// The global is set before the services are created, so a call to getInstance() from one of their
// constructors finds this object instead of building a second director.
Director::Director()
{
    // Services first: nodes made from here on pick them up.
    g_director = this;
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    _eventDispatcher = new EventDispatcher();
    _textureCache = new TextureCache();
}

Director::~Director()
{
    _textureCache->release();
    _eventDispatcher->release();
    _actionManager->release();
    _scheduler->release();
    if (_glView)
        _glView->release();
}

// The director object itself survives, so pointers to it stay valid, but pointers to its services
// do not. Scenes go first, while the services they may use in exit and cleanup still exist.
void Director::reset()
{
    Director* d = getInstance();
    // A purge put off by end() is no longer needed, since the scenes are purged right here.
    d->_purging = false;
    d->purgeScenes();
    d->_inputQueue.clear();
    AutoreleasePool& pool = AutoreleasePool::getInstance();
    // Draining the pool now frees objects that only it was holding, before the services are
    // emptied.
    pool.clear();
    d->_actionManager->removeAllActions();
    d->_scheduler->unscheduleAll();
    d->_eventDispatcher->removeAllEventListeners();
    d->_scheduler->runQueuedFunctions();
    d->_textureCache->removeAllTextures();
    pool.clear();

    // Nodes freed while the old services go see null services, not dying ones.
    Ref* old[] = {d->_textureCache, d->_eventDispatcher, d->_actionManager, d->_scheduler};
    d->_textureCache = nullptr;
    d->_eventDispatcher = nullptr;
    d->_actionManager = nullptr;
    d->_scheduler = nullptr;
    for (Ref* service : old)
        service->release();
    d->_scheduler = new Scheduler();
    d->_actionManager = new ActionManager();
    d->_eventDispatcher = new EventDispatcher();
    d->_textureCache = new TextureCache();
    if (d->_glView) {
        d->_glView->release();
        d->_glView = nullptr;
    }
    // The renderer is a borrowed pointer, so it is dropped without a release, unlike the view
    // above.
    d->_renderer = nullptr;
    d->_sceneChangeHook = nullptr;
    d->_sceneObserver = nullptr;
    d->_sendCleanupToScene = false;
    d->_paused = false;
    d->_resumedThisFrame = false;
    d->_displayStats = false;
    d->_animationInterval = 1.0 / 60;
    d->_totalTime = 0;
    d->_totalFrames = 0;
    d->_deltaTime = 0;
    Device::setAccelerometerEnabled(false);
    Node::markGraphChanged();
    pool.clear();
}

// ---- scenes ------------------------------------------------------------------

void Director::applySceneChangeHook(Scene* next)
{
    if (_sceneChangeHook)
        _sceneChangeHook(_runningScene, next);
}

void Director::runWithScene(Scene* scene)
{
    if (!scene)
        return;
    // This hands over to replaceScene only when a scene runs or is stacked, and replaceScene hands
    // back only when neither holds, so the two cannot call each other endlessly.
    if (_runningScene || !_sceneStack.empty()) {
        log("Director::runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
    // Outside a frame (the usual start-up) the first scene enters at once.
    if (!g_inFrame)
        setNextScene();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene)
        return;
    if (!_runningScene && _sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    // Asking again for the scene that is already pending changes nothing, and the hook does not
    // run a second time.
    if (scene == _nextScene)
        return;
    // The pending scene is still held by the stack here, so it can be exited and cleaned up before
    // its stack reference is released further down.
    if (_nextScene) {
        // A change asked for earlier in this frame is dropped for this one.
        if (_nextScene->isRunning())
            _nextScene->onExit();
        _nextScene->cleanup();
        _nextScene = nullptr;
    }
    _sendCleanupToScene = true;
    // The new scene is retained before the old top is released, so replacing a scene with itself
    // does not free it. The running scene has a reference of its own and survives losing its place
    // on the stack.
    scene->retain();
    if (_sceneStack.empty()) {
        _sceneStack.push_back(scene);
    } else {
        _sceneStack.back()->release();
        _sceneStack.back() = scene;
    }
    _nextScene = scene;
    applySceneChangeHook(scene);
}

void Director::pushScene(Scene* scene)
{
    if (!scene)
        return;
    // The outgoing scene stays on the stack below the new one, so it must keep its actions and
    // timers for when it is popped back to.
    _sendCleanupToScene = false;
    scene->retain();
    _sceneStack.push_back(scene);
    _nextScene = scene;
    applySceneChangeHook(scene);
}

void Director::popScene()
{
    if (_sceneStack.empty())
        return;
    // If the popped scene is the running one, _runningScene still holds it, so the calling handler
    // can finish. With a menu below a game, popping leaves the menu as the next scene, and the
    // game is cleaned up when the change applies.
    _sceneStack.back()->release();
    _sceneStack.pop_back();
    // Popping the last scene leaves nothing to show, so it ends the director, and the scene-change
    // hook is not called.
    if (_sceneStack.empty()) {
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = _sceneStack.back();
    applySceneChangeHook(_nextScene);
}

void Director::popToRootScene()
{
    if (_sceneStack.size() <= 1)
        return;
    while (_sceneStack.size() > 1) {
        Scene* top = _sceneStack.back();
        _sceneStack.pop_back();
        // Scenes between the root and the top are finished off here because they will not pass
        // through setNextScene. The running scene is left for setNextScene to exit and clean up.
        if (top != _runningScene) {
            if (top->isRunning())
                top->onExit();
            top->cleanup();
        }
        top->release();
    }
    _sendCleanupToScene = true;
    _nextScene = _sceneStack.back();
    applySceneChangeHook(_nextScene);
}

void Director::setNextScene()
{
    Scene* next = _nextScene;
    if (!next)
        return;
    const bool runningIsTransition = dynamic_cast<TransitionScene*>(_runningScene) != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    Scene* old = _runningScene;
    // A transition takes over the running scene and lets it go when it ends.
    if (old && !nextIsTransition) {
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        // The flag is false after a push, so a covered scene exits but keeps its state; replace
        // and pop set it to true.
        if (_sendCleanupToScene)
            old->cleanup();
    }
    // Cleared before the new scene enters, so a change requested from its onEnter is kept and
    // applied in a later step instead of being wiped out.
    _nextScene = nullptr;
    // The incoming scene gets its reference before the old one is released, in case the old scene
    // was among its holders.
    next->retain();
    _runningScene = next;
    if (old)
        old->release();
    Node::markGraphChanged();
    // When a transition hands over to a scene that is already running, the enter calls are skipped
    // so that it does not enter twice. In the other cases the scene enters here.
    if (!runningIsTransition || !next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    if (_sceneObserver)
        _sceneObserver(next);
}

void Director::purgeScenes()
{
    _nextScene = nullptr;
    if (Scene* running = _runningScene) {
        // Cleared before the callbacks, so code called during exit or cleanup does not find a
        // running scene that is being torn down.
        _runningScene = nullptr;
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        running->release();
    }
    std::vector<Scene*> stack;
    // The stack is moved into a local first, so a callback that pushes or pops cannot disturb the
    // loop. A scene that was also running had two references, and the second is released here.
    stack.swap(_sceneStack);
    for (Scene* scene : stack) {
        if (scene->isRunning())
            scene->onExit();
        scene->cleanup();
        scene->release();
    }
    Node::markGraphChanged();
}

void Director::end()
{
    // Inside a frame, handlers of the running scene may still be on the call stack, so the purge
    // is left to mainLoop.
    if (g_inFrame) {
        _purging = true;
        return;
    }
    purgeScenes();
}

// ---- view and time ----------------------------------------------------------------

void Director::setOpenGLView(GLView* view)
{
    if (view == _glView)
        return;
    // The new view is retained before the old one is released. Null is accepted and detaches the
    // current view.
    if (view)
        view->retain();
    if (_glView)
        _glView->release();
    _glView = view;
}

Size Director::getWinSize() const { return _glView ? _glView->getDesignResolutionSize() : Size(1024, 768); }

Vec2 Director::convertToGL(const Vec2& viewPoint) const
{
    // Without a view there is no scaling, only the flip against the default height: y 100 becomes
    // 768 - 100 = 668.
    return _glView ? _glView->convertViewToGL(viewPoint) : Vec2(viewPoint.x, getWinSize().height - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const
{
    return _glView ? _glView->convertGLToView(glPoint) : Vec2(glPoint.x, getWinSize().height - glPoint.y);
}

void Director::pause()
{
    _paused = true;
}

void Director::resume()
{
    // A resume without a pause must not set the flag, or it would cost a running game one frame of
    // time.
    if (!_paused)
        return;
    _paused = false;
    _resumedThisFrame = true; // the next frame has dt 0
}

void Director::queueInput(std::function<void()> dispatch) { _inputQueue.push_back(std::move(dispatch)); }

bool Director::isInFrame() { return g_inFrame; }

void Director::mainLoop(float dt)
{
    // A call from inside a handler returns at once, so frames do not nest.
    if (g_inFrame)
        return;
    g_inFrame = true;
    // A reset() during the frame replaces _scheduler. Holding the original makes beginFrame and
    // endFrame act on the same object and keeps it alive until then.
    Scheduler* scheduler = _scheduler;
    scheduler->retain();
    scheduler->beginFrame();

    _scheduler->runQueuedFunctions();
    _eventDispatcher->deliverCancelledTouches();

    std::deque<std::function<void()>> input;
    // The queue is swapped out, so input queued by these handlers waits for the next frame and the
    // loop stays finite.
    input.swap(_inputQueue);
    for (auto& dispatch : input)
        dispatch();

    // Checked after input, so a resume from a handler takes effect in this same frame, with dt 0.
    // Frames with dt 0 still run actions and updates, while paused ones run neither.
    if (_paused) {
        _deltaTime = 0;
    } else {
        _deltaTime = _resumedThisFrame ? 0.0f : dt;
        _resumedThisFrame = false;
        _totalTime += _deltaTime;
        _actionManager->update(_deltaTime);
        _scheduler->update(_deltaTime);
        _eventDispatcher->deliverCancelledTouches();
    }

    // Outside the pause check, so scenes can also change while the director is paused.
    if (_nextScene) {
        setNextScene();
        _eventDispatcher->deliverCancelledTouches();
    }
    UserDefault::retryStagedFlush();
    scheduler->endFrame();
    scheduler->release();
    g_inFrame = false;
    // The purge waits until g_inFrame is false and comes before drawing, so the ended scene is not
    // drawn. A scene that was pending has entered by now and is purged too.
    if (_purging) {
        _purging = false;
        purgeScenes();
    }

    if (_renderer)
        drawScene();
    ++_totalFrames;
    // Drained last, so objects autoreleased during the frame remain valid through drawing. This
    // also happens on paused frames, which _totalFrames counts as well.
    AutoreleasePool::getInstance().clear();
}

void Director::drawScene()
{
    if (_renderer && _runningScene)
        _runningScene->visit(_renderer, AffineTransform::IDENTITY);
}

} // namespace lumen
