/*
 * Implements the scene tree's basic element: a parent holds a reference to each child, passes
 * life-cycle calls down and draws the subtree in z order. Sorting and the local transform are
 * lazy: changes set a dirty flag, and the next reader does the work and caches it. Timers, actions
 * and event listeners live in services taken from the director; a node registers itself there,
 * paused until onEnter resumes it. onExit pauses those entries again, while cleanup drops them.
 * Walks that run callbacks use a retained snapshot and check the parent link again, since a
 * callback may rearrange the tree.
 */
#include "platform/node.h"

#include <algorithm>
#include <cstdio>

#include "platform/action.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/scheduler.h"

namespace lumen {

namespace {

// One counter serves all parents. Each insertion or reorder takes the next number, so a higher one
// means a later arrival among siblings of equal z.
unsigned int g_nextOrderOfArrival = 1;

// Children retained for the length of a walk, so callbacks may add, remove or
// free nodes while it runs.
class ChildSnapshot {
public:
    // The vector is copied as well as retained, so changes to the original list cannot invalidate
    // the walk.
    explicit ChildSnapshot(const std::vector<Node*>& children) : _nodes(children)
    {
        for (Node* n : _nodes)
            n->retain();
    }
    ~ChildSnapshot()
    {
        // This may free a node that was removed during the walk, so snapshot pointers must not be
        // used beyond the snapshot's life.
        for (Node* n : _nodes)
            n->release();
    }
    const std::vector<Node*>& nodes() const { return _nodes; }

private:
    std::vector<Node*> _nodes;
};

// Lower z comes first, then earlier arrival. A child with z -1 and arrival 12 precedes one with z
// 0 and arrival 7, which precedes one with z 0 and arrival 9.
bool drawsBefore(const Node* a, const Node* b)
{
    if (a->getLocalZOrder() != b->getLocalZOrder())
        return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

} // namespace

Node::Node()
{
    Director* director = Director::getInstance();
    // The pointers are cached for the node's life, so a director reset can leave them stale. The
    // destructor compares them with the current services before using them.
    _scheduler = director->getScheduler();
    _actionManager = director->getActionManager();
    _eventDispatcher = director->getEventDispatcher();
}

Node::~Node()
{
    // A node freed while still registered (never cleaned up) must leave no
    // dangling entries behind. Services replaced by Director::reset are gone.
    Director* director = Director::getInstance();
    if (_scheduler && _scheduler == director->getScheduler())
        _scheduler->unscheduleAllForTarget(this);
    if (_actionManager && _actionManager == director->getActionManager())
        _actionManager->removeAllActionsFromTarget(this);
    if (_eventDispatcher && _eventDispatcher == director->getEventDispatcher())
        _eventDispatcher->removeEventListenersForTarget(this);
    for (Node* child : _children) {
        // A child may outlive its parent through another reference, so its link is cut before the
        // release.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    if (_userObject)
        _userObject->release();
    markGraphChanged();
}

Node* Node::create()
{
    Node* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    // Reached when allocation or init fails; deleting null does nothing.
    delete node;
    return nullptr;
}

bool Node::init() { return true; }

// ---- hierarchy ---------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG); }

// The child's tag is read before the full overload can reject null, hence the test here.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child)
        return;
    if (child->_parent) {
        log("Node::addChild: child already has a parent (%s)", child->describe().c_str());
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    // From here on the child is accepted; the refusals above leave it unchanged.
    child->_tag = tag;
    insertChild(child, localZOrder);
    // A child joining a running parent has missed the parent's onEnter walk and is entered here.
    // If the parent's transition is still going on, the later onEnterTransitionDidFinish walk will
    // reach the child.
    if (_running) {
        child->onEnter();
        // onEnter may have removed the child again, in which case the second call must not follow.
        if (_transitionFinished && child->_parent == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child)
        return;
    child->_name = name;
    addChild(child, localZOrder, child->_tag);
}

void Node::insertChild(Node* child, int z)
{
    // This reference belongs to the list entry and is given back by detachChild or the parent's
    // destructor.
    child->retain();
    child->_localZOrder = z;
    child->_orderOfArrival = g_nextOrderOfArrival++;
    child->_parent = this;
    // Comparing with the last child is enough while the list is sorted. Adding z 0 after z 0 needs
    // no sort, as the new arrival number is higher, but adding z 0 after z 5 sets the flag.
    if (!_children.empty() && !drawsBefore(_children.back(), child))
        _reorderChildDirty = true;
    _children.push_back(child);
    markGraphChanged();
}

Node* Node::getChildByTag(int tag) const
{
    // Sorting first makes duplicates predictable: of several children with the same tag, the one
    // drawn first is returned.
    sortAllChildren();
    for (Node* child : _children)
        if (child->_tag == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    sortAllChildren();
    for (Node* child : _children)
        if (child->_name == name)
            return child;
    return nullptr;
}

// Returns the live list, not a copy. Adding or removing children while iterating over it
// invalidates the iterators.
const std::vector<Node*>& Node::getChildren() const
{
    sortAllChildren();
    return _children;
}

// Runs from const readers, so it changes the order and the flag but not which children are held.
void Node::sortAllChildren() const
{
    if (!_reorderChildDirty)
        return;
    std::stable_sort(_children.begin(), _children.end(), drawsBefore);
    _reorderChildDirty = false;
}

Scene* Node::getScene() const
{
    const Node* node = this;
    while (node->_parent)
        node = node->_parent;
    // The topmost ancestor, or the node itself if it has no parent, counts only if it is a Scene.
    // A detached subtree gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent)
        _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->_parent != this)
        return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end())
        return;
    detachChild(child, static_cast<std::size_t>(it - _children.begin()), cleanup);
}

void Node::detachChild(Node* child, std::size_t /*index*/, bool cleanup)
{
    // The exit callbacks may change the child list (or remove this very child
    // again), so the child is held and looked up afresh afterwards.
    child->retain();
    // The exit calls and cleanup run while the child is still linked, so they can still reach the
    // parent.
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the timers and actions stay registered but paused, so the child can be added
    // again and carry on.
    if (cleanup)
        child->cleanup();
    auto it = std::find(_children.begin(), _children.end(), child);
    // A nested removal from a callback may already have done this part. Skipping it then keeps the
    // list's reference from being released twice.
    if (it != _children.end() && child->_parent == this) {
        _children.erase(it);
        child->_parent = nullptr;
        child->release();
        markGraphChanged();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    ChildSnapshot snapshot(_children);
    // The parent test skips children that an earlier child's exit callbacks have already removed.
    for (Node* child : snapshot.nodes())
        if (child->_parent == this)
            removeChild(child, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->_parent != this)
        return;
    child->_localZOrder = localZOrder;
    // A fresh arrival number puts the child in front of its siblings of equal z, even when its z
    // stays the same.
    child->_orderOfArrival = g_nextOrderOfArrival++;
    _reorderChildDirty = true;
    markGraphChanged();
}

void Node::setUserObject(Ref* object)
{
    // Retaining first keeps the object alive when the same one is set again.
    if (object)
        object->retain();
    if (_userObject)
        _userObject->release();
    _userObject = object;
}

// ---- transform -----------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    _position = position;
    markTransformDirty();
}

void Node::setNormalizedPosition(const Vec2& p)
{
    // The fraction is converted once, from the parent's present size. (0.5, 0.25) in an 800 by 600
    // parent gives (400, 150), and a later resize does not move the node. Without a parent the
    // result is (0, 0).
    Size size = _parent ? _parent->getContentSize() : Size::ZERO;
    setPosition(Vec2(p.x * size.width, p.y * size.height));
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    _anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const
{
    // The anchor is a fraction of the content size: (0.5, 0.5) of a 100 by 40 node is (50, 20).
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setContentSize(const Size& size)
{
    _contentSize = size;
    // The anchor's offset in points depends on the size, so resizing also changes the transform.
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    _scaleX = _scaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY)
{
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX)
{
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degreesClockwise)
{
    // Equal angles make a plain rotation; setting the two axes apart skews the node.
    _rotationX = _rotationY = degreesClockwise;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees)
{
    _rotationX = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees)
{
    _rotationY = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees)
{
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees)
{
    _skewY = degrees;
    markTransformDirty();
}

void Node::setLocalZOrder(int z)
{
    if (_parent) {
        // An unchanged z is ignored, so the node keeps its place among equals. A real change goes
        // through the parent, whose list needs sorting.
        if (z != _localZOrder)
            _parent->reorderChild(this, z);
        return;
    }
    // Without a parent the value is just stored, and addChild without a z argument picks it up
    // later.
    _localZOrder = z;
    markGraphChanged();
}

void Node::setGlobalZOrder(float z)
{
    if (_globalZOrder == z)
        return;
    _globalZOrder = z;
    markGraphChanged();
}

// Maps a point p of the node's space to the parent's:
//   translate(position [+ anchor when placed by the lower-left corner])
//   * rotate-scale * skew * translate(-anchor).
const AffineTransform& Node::getNodeToParentTransform() const
{
    // The cache holds only while each change to an input calls markTransformDirty. The returned
    // reference is to that cache and changes with the next recalculation.
    if (!_transformDirty)
        return _transform;
    const Vec2 anchor = getAnchorPointInPoints();
    // Angles are given clockwise while cos and sin count anticlockwise, hence the minus. At 90
    // degrees the point (1, 0) maps to (0, -1).
    const float radX = -degreesToRadians(_rotationX);
    const float radY = -degreesToRadians(_rotationY);
    const float cx = std::cos(radX), sx = std::sin(radX);
    const float cy = std::cos(radY), sy = std::sin(radY);
    AffineTransform rs{cy * _scaleX, sy * _scaleX, -sx * _scaleY, cx * _scaleY, 0, 0};
    if (_skewX != 0 || _skewY != 0) {
        AffineTransform skew{1, std::tan(degreesToRadians(_skewY)), std::tan(degreesToRadians(_skewX)), 1, 0, 0};
        rs = rs * skew;
    }
    // The anchor is carried through rotation and scale so that it lands on the position. A 100 by
    // 40 node with middle anchor, scale 2 and position (300, 200) gets offset (-100, -40), which
    // puts its corner at (200, 160).
    Vec2 offset = rs.apply(-anchor);
    Vec2 origin = _position;
    // Adding the unscaled anchor places an unrotated node of scale 1 by its lower-left corner,
    // while scaling and rotation still turn about the anchor.
    if (_ignoreAnchorPointForPosition)
        origin += anchor;
    rs.tx = origin.x + offset.x;
    rs.ty = origin.y + offset.y;
    _transform = rs;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measures from the anchor instead of the corner: node point (60, 30) with its anchor at (50,
    // 20) becomes (10, 10).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

Rect Node::getBoundingBox() const
{
    // Covers the node's own content size, not its children. The result is in the parent's space,
    // which is why Menu converts a touch to menu space before testing items.
    Rect content(0, 0, _contentSize.width, _contentSize.height);
    return RectApplyAffineTransform(content, getNodeToParentTransform());
}

// ---- appearance ------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) { _opacity = opacity; }

void Node::setColor(const Color3B& color) { _color = color; }

void Node::setVisible(bool visible) { _visible = visible; }

// ---- life cycle --------------------------------------------------------------------

void Node::onEnter()
{
    // Cleared so that children added during the transition do not get the finished call early.
    _transitionFinished = false;
    // Set before the walk, so a child added by a callback is entered by addChild. The walk skips
    // children already running, which avoids entering one twice.
    _running = true;
    resume();
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        if (child->_parent == this && !child->_running)
            child->onEnter();
    markGraphChanged();
}

void Node::onEnterTransitionDidFinish()
{
    // Set before the snapshot is walked: a child added during the walk is not in the snapshot and
    // gets its call from addChild instead.
    _transitionFinished = true;
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        if (child->_parent == this)
            child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        if (child->_parent == this)
            child->onExitTransitionDidStart();
}

void Node::onExit()
{
    pause();
    // Cleared before the children exit, so a child added by one of their callbacks is not entered
    // into a node that is leaving.
    _running = false;
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        if (child->_parent == this && child->_running)
            child->onExit();
    markGraphChanged();
}

void Node::cleanup()
{
    // Unlike onExit, which pauses, this removes the registrations, so entering the node again does
    // not bring them back.
    stopAllActions();
    unscheduleAllCallbacks();
    if (_eventDispatcher)
        _eventDispatcher->removeEventListenersForTarget(this);
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        if (child->_parent == this)
            child->cleanup();
}

// ---- scheduling --------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

// A node that is not running registers as paused, and resume in onEnter starts it. This lets init
// code schedule safely ahead of time.
void Node::scheduleUpdateWithPriority(int priority) { _scheduler->scheduleUpdate(this, priority, !_running); }

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, CC_REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, CC_REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

// A repeat count of 0 asks for no further call after the first.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { _scheduler->unschedule(selector, this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const { return _scheduler->isScheduled(selector, this); }

void Node::schedule(const std::function<void(float)>& callback, const std::string& key)
{
    schedule(callback, 0.0f, CC_REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    schedule(callback, interval, CC_REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key)
{
    // Function objects cannot be compared with each other, so the key is what identifies this
    // callback to unschedule and isScheduled.
    _scheduler->scheduleForNode(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

// ---- actions -----------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action)
        return nullptr;
    // An action started before the node is entered waits, paused, until onEnter. The same pointer
    // is returned so the caller can pass it to stopAction.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { _actionManager->removeAction(action); }

void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return _actionManager->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const { return _actionManager->getNumberOfRunningActionsInTarget(this); }

// ---- pause -------------------------------------------------------------------------

void Node::pause()
{
    // The three services are paused together and no count is kept, so one resume undoes several
    // pauses. Entering the tree also resumes a node that was paused by hand.
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pauseRecursive()
{
    pause();
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        child->pauseRecursive();
}

void Node::resumeRecursive()
{
    resume();
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        child->resumeRecursive();
}

// ---- services ----------------------------------------------------------------------

Scheduler* Node::getScheduler() const { return _scheduler; }

ActionManager* Node::getActionManager() const { return _actionManager; }

EventDispatcher* Node::getEventDispatcher() const { return _eventDispatcher; }

// ---- drawing -----------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld)
{
    // A hidden node hides its whole subtree, whatever the children's own flags say.
    if (!_visible)
        return;
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    // The index loops below read _children directly and need it sorted, with the negative z values
    // at the front.
    sortAllChildren();
    std::size_t i = 0;
    // Children with negative z are drawn behind the node and the others in front. With z -1, 0 and
    // 2 the order is -1, the node itself, 0, 2.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < _children.size(); ++i)
        _children[i]->visit(renderer, world);
}

void Node::draw(Renderer*, const AffineTransform&) {}

// ---- checks ------------------------------------------------------------------------

bool Node::validate() const
{
    bool ok = true;
    // Logs the problem and lets the check go on, so one run can report several.
    auto fail = [&](const std::string& what, const Node* node) {
        log("Node::validate: %s (%s)", what.c_str(), node->describe().c_str());
        ok = false;
    };
    if (getReferenceCount() == 0)
        fail("reference count is zero", this);
    // Reads the raw list, since getChildren would sort it and hide an ordering error.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        const Node* child = _children[i];
        if (child->_parent != this)
            fail("child whose parent link is wrong", child);
        if (child->getReferenceCount() == 0)
            fail("child with no reference", child);
        if (child->_running && !_running)
            fail("running child of a node that is not running", child);
        // An unsorted list is legal while the reorder flag is set, so order is checked only when
        // it is clear.
        if (!_reorderChildDirty && i > 0 && !drawsBefore(_children[i - 1], child))
            fail("children out of order without the reorder flag", child);
        for (std::size_t j = i + 1; j < _children.size(); ++j)
            if (_children[j] == child)
                fail("child listed twice", child);
        // Called regardless of earlier failures, so problems deeper in the tree are logged too.
        if (!child->validate())
            ok = false;
    }
    return ok;
}

std::string Node::describe() const
{
    char buffer[256];
    // A long name is cut off at the buffer's size, and the text still ends with its terminator.
    std::snprintf(buffer, sizeof buffer, "Node tag=%d name=\"%s\" pos=(%.1f,%.1f) z=%d children=%zu", _tag,
                  _name.c_str(), _position.x, _position.y, _localZOrder, _children.size());
    return buffer;
}

std::string Node::describeAs(const char* className) const
{
    // The qualified call keeps an override of describe that uses this helper from recursing. With
    // "Label", a text starting "Node tag=3" becomes "Label tag=3".
    std::string text = Node::describe();
    if (text.rfind("Node", 0) == 0)
        text.replace(0, 4, className);
    return text;
}

} // namespace lumen
