// The scene-graph node.
//
// Life of a node, implemented once here:
//   create -> init -> (addChild to a running parent) onEnter ->
//   onEnterTransitionDidFinish -> frames (update, timers, actions, touches) ->
//   onExitTransitionDidStart -> onExit -> cleanup (on removal with cleanup) -> freed
//   when the last reference goes.
// Children are kept sorted by local z-order, then by arrival (order of adding).
// Adding, removing or reparenting while the tree is walked, or from inside a
// node's own callback, is safe: walks iterate over a retained snapshot.
//
// Geometry: position is the anchor point's place in the parent; rotation is in
// degrees clockwise; scale may be negative; skew in degrees. A node whose
// `isIgnoreAnchorPointForPosition()` is true (layers and scenes) is placed by
// its lower-left corner but still scales and turns about its anchor.
//
// Opacity is a byte read back exactly as set and does not cascade to children.
// A hidden node keeps running its actions and still receives touches.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace lumen {

class Action;
class ActionManager;
class Scheduler;
class EventDispatcher;
class Renderer;
class Touch;
class Scene;

// A member-function callback for the scheduler, e.g. schedule_selector(Foo::tick).
using SEL_SCHEDULE = void (Ref::*)(float);
#define schedule_selector(_SELECTOR) static_cast<lumen::SEL_SCHEDULE>(&_SELECTOR)
#define CC_SCHEDULE_SELECTOR(_SELECTOR) schedule_selector(_SELECTOR)

constexpr unsigned int CC_REPEAT_FOREVER = 0xFFFFFFFE;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- hierarchy -------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in draw order (sorted by local z, then arrival).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    Scene* getScene() const;

    // Removal with cleanup drops the node's actions (without calling their
    // stop), timers and listeners, recursively.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);

    // ---- identity ----------------------------------------------------------
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    // The user object is retained with the node.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // ---- transform ---------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const { *x = _position.x; *y = _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Position in the parent's content box, both coordinates in 0..1.
    void setNormalizedPosition(const Vec2& p);

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // X when X and Y differ.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return _rotationX; }
    void setRotationSkewX(float degrees);
    void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return _rotationX; }
    float getRotationSkewY() const { return _rotationY; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setZOrder(int z) { setLocalZOrder(z); }
    int getZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return _globalZOrder; }
    // Order of arrival among siblings (ties in local z).
    unsigned int getOrderOfArrival() const { return _orderOfArrival; }

    // Node space -> parent space, including anchor, scale, rotation and skew.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;
    // The axis-aligned box of the content rectangle under the node-to-parent
    // transform, in the parent's space. Children are not included.
    virtual Rect getBoundingBox() const;

    // ---- appearance --------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    uint8_t getDisplayedOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    const Color3B& getDisplayedColor() const { return _color; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    // Stored for callers that set it; opacity never cascades in this engine.
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }

    // ---- life cycle --------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Drops all actions (without their stop), timers and listeners of this
    // node and its children.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // ---- scheduling (see scheduler.h for the rules) -----------------------
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;

    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // ---- actions -----------------------------------------------------------
    // The node retains the action; its first step follows the rules of action.h.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    // The node's own running actions (not its children's).
    std::size_t getNumberOfRunningActions() const;

    // ---- pause ------------------------------------------------------------
    // Suspends what this node has registered now: timers, update, actions and
    // listeners. Not sticky: see scheduler.h.
    virtual void pause();
    virtual void resume();
    void pauseRecursive();
    void resumeRecursive();

    // ---- services ----------------------------------------------------------
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // ---- drawing -----------------------------------------------------------
    // Visits the subtree in draw order: children with z < 0, this node, the rest.
    // `parentToWorld` maps the parent's space to the renderer's (window) space.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    // Draws this node alone; `nodeToWorld` maps its space to window space.
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld);

    // ---- checks ------------------------------------------------------------
    // Checks the subtree's invariants (parent links, ordering, reference counts);
    // returns false and logs what is wrong.
    bool validate() const;
    // Human-readable one-line description used by tests and traces.
    virtual std::string describe() const;

    // Bumped by every change that can alter listener order (add, remove,
    // reorder, z changes, scene changes); the dispatcher caches against it.
    static uint64_t graphVersion() { return s_graphVersion; }
    static void markGraphChanged() { ++s_graphVersion; }

protected:
    Node();
    void sortAllChildren() const;
    void markTransformDirty() { _transformDirty = true; }
    virtual void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    // Node::describe() with `className` in place of "Node", for subclasses' describe().
    std::string describeAs(const char* className) const;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotationX = 0, _rotationY = 0;
    float _skewX = 0, _skewY = 0;
    int _localZOrder = 0;
    float _globalZOrder = 0;
    unsigned int _orderOfArrival = 0;
    bool _ignoreAnchorPointForPosition = false;

    uint8_t _opacity = 255;
    Color3B _color;
    bool _visible = true;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;

    int _tag = INVALID_TAG;
    std::string _name;
    Ref* _userObject = nullptr;
    void* _userData = nullptr;

    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _reorderChildDirty = false;
    bool _running = false;
    bool _transitionFinished = false;

    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;

    static inline uint64_t s_graphVersion = 1;

    friend class Director;
};

} // namespace lumen
