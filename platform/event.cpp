/*
 * Registers listeners and hands touch, key and accelerometer events to them in a computed order.
 * Adding a listener files it under its node or in the fixed list and marks the order dirty; the
 * next outermost dispatch then rebuilds one delivery list per event type from those lists and the
 * running scene's tree. A touch's began walks the touch list and records who claimed it, and its
 * later events go through those claims instead. dispatchDepth ties this together: while it is
 * above zero the delivery lists stay as they are and removed listeners stay allocated. Each
 * dispatch that raises it must finish with endDispatch.
 */
#include "platform/event.h"

#include <algorithm>
#include <unordered_map>

#include "platform/director.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/scene.h"

namespace lumen {

// ---- Touch -------------------------------------------------------------------

void Touch::setTouchInfo(int id, const Vec2& glPoint, const Vec2& viewPoint)
{
    _id = id;
    // On the first call start, previous and current all become the same point, so getDelta() is
    // zero. With calls at (10,10) and then (13,14), the start stays (10,10), the previous point is
    // (10,10) and the delta is (3,4).
    if (!_started) {
        _started = true;
        _startPoint = _prevPoint = glPoint;
        _startViewPoint = _prevViewPoint = viewPoint;
    } else {
        // Must run before _point and _viewPoint are overwritten below, or the delta would always
        // be zero.
        _prevPoint = _point;
        _prevViewPoint = _viewPoint;
    }
    _point = glPoint;
    _viewPoint = viewPoint;
}

// ---- listeners -----------------------------------------------------------------

namespace {

template <class T>
T* autoreleased(T* object)
{
    // The creation reference goes to the autorelease pool, so a caller that keeps the object has
    // to retain it or add it to a dispatcher, which retains it.
    object->autorelease();
    return object;
}

} // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone()
{
    // Only the callbacks and the swallow flag carry over. Registration, node, priority, pause and
    // enabled state and claimed touches start at their defaults, so the copy can be added on its
    // own.
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->setSwallowTouches(_swallow);
    return copy;
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard()); }

EventListenerKeyboard* EventListenerKeyboard::clone()
{
    auto* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

EventListenerAcceleration* EventListenerAcceleration::create(
    const std::function<void(Acceleration*, Event*)>& callback)
{
    auto* listener = autoreleased(new EventListenerAcceleration());
    listener->onAccelerationEvent = callback;
    return listener;
}

EventListenerAcceleration* EventListenerAcceleration::clone() { return create(onAccelerationEvent); }

// ---- Device --------------------------------------------------------------------

namespace {
// Starts off, so dispatchAccelerationEvent drops everything until setAccelerometerEnabled(true) is
// called.
bool g_accelerometerEnabled = false;
float g_accelerometerInterval = 1.0f / 60;
} // namespace

void Device::setAccelerometerEnabled(bool enabled) { g_accelerometerEnabled = enabled; }

bool Device::isAccelerometerEnabled() { return g_accelerometerEnabled; }

void Device::setAccelerometerInterval(float seconds) { g_accelerometerInterval = seconds; }

// ---- EventDispatcher -----------------------------------------------------------------

struct EventDispatcher::Impl {
    // Registration number of every registered listener (ties among fixed priorities).
    std::unordered_map<EventListener*, uint64_t> registered;
    uint64_t nextSeq = 1;
    // Scene-graph listeners by node, in registration order.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    // Fixed-priority listeners in registration order.
    std::vector<EventListener*> fixed;

    // Delivery order per type, rebuilt when listeners or the graph change.
    std::vector<EventListener*> touchOrder, keyboardOrder, accelerationOrder;
    // Starts true so that the first dispatch builds the lists.
    bool orderDirty = true;
    // This and orderScene record what the lists were built from; orderStale compares them with the
    // current state.
    uint64_t orderGraphVersion = 0;
    const Scene* orderScene = nullptr;

    // Number of dispatches now on the stack: 0 when idle, 2 when a handler dispatches another
    // event.
    int dispatchDepth = 0;
    // Listeners already unregistered whose dispatcher reference is still held, because the
    // delivery lists and claims may point to them until the outermost dispatch ends.
    std::vector<EventListener*> releaseAfterDispatch;
    // A live touch (retained) and the listeners that claimed it, in claim order.
    struct Claim {
        // Holds one reference, taken in claim(). Whoever removes the entry must release it.
        Touch* touch = nullptr;
        std::vector<EventListenerTouchOneByOne*> listeners;
    };
    // Keyed by touch id. An entry exists only while it has at least one listener; forgetClaims
    // erases those it empties.
    std::unordered_map<int, Claim> claimants;
    // The touch whose event is being dispatched (-1: none).
    int dispatchingTouch = -1;
    // Claims taken back when input went off, their cancels still to be delivered.
    std::vector<Claim> cancelled;

    std::vector<EventListener*>& orderFor(EventListener::Type type)
    {
        switch (type) {
        case EventListener::Type::TOUCH_ONE_BY_ONE: return touchOrder;
        case EventListener::Type::KEYBOARD: return keyboardOrder;
        case EventListener::Type::ACCELERATION: break;
        }
        return accelerationOrder;
    }

    struct GraphEntry {
        float globalZ;
        std::size_t visitIndex;
        EventListener* listener;
    };

    // Numbers the nodes that have listeners in draw order: children below local z 0, then the
    // node, then the rest. It relies on getChildren() being sorted by local z, since the first
    // loop stops at the first child not below 0. For a parent P with children A (z -1) and B (z
    // 0), A gets 0, P gets 1 and B gets 2, and the reversed sort in rebuildOrder delivers B, P, A.
    void collect(const Node* node, std::vector<GraphEntry>& entries, std::size_t& visitIndex)
    {
        const auto& children = node->getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            collect(children[i], entries, visitIndex);
        auto it = byNode.find(node);
        if (it != byNode.end()) {
            // All listeners of a node share one index, so they compare equal and the stable sort
            // leaves them in registration order.
            const std::size_t index = visitIndex++;
            for (EventListener* l : it->second)
                entries.push_back({node->getGlobalZOrder(), index, l});
        }
        for (; i < children.size(); ++i)
            collect(children[i], entries, visitIndex);
    }

    bool orderStale(const Scene* running) const
    {
        return orderDirty || orderGraphVersion != Node::graphVersion() || orderScene != running;
    }

    // Fills each list in three parts: negative fixed priorities, the scene graph, then fixed
    // priorities from 0 up. Fixed listeners with priorities 5, -1 and 0 end up as -1, scene
    // listeners, 0, 5.
    void rebuildOrder()
    {
        const Scene* running = Director::getInstance()->getRunningScene();
        touchOrder.clear();
        keyboardOrder.clear();
        accelerationOrder.clear();

        // Sorting a copy leaves the member list in registration order, which the stable sort uses
        // to settle equal priorities.
        std::vector<EventListener*> sortedFixed = fixed;
        std::stable_sort(sortedFixed.begin(), sortedFixed.end(), [](EventListener* a, EventListener* b) {
            return a->getFixedPriority() < b->getFixedPriority();
        });
        for (EventListener* l : sortedFixed)
            if (l->getFixedPriority() < 0)
                orderFor(l->getType()).push_back(l);

        // Only nodes reachable from the running scene are collected. Listeners on detached nodes
        // stay registered but are in no delivery list.
        if (running && !byNode.empty()) {
            std::vector<GraphEntry> entries;
            std::size_t visitIndex = 0;
            collect(running, entries, visitIndex);
            // Front to back: higher global z first, then the later drawn first;
            // a node's own listeners keep their registration order.
            std::stable_sort(entries.begin(), entries.end(), [](const GraphEntry& a, const GraphEntry& b) {
                // For (z 0, index 0), (z 1, index 1) and (z 0, index 2) the result is index 1,
                // then 2, then 0.
                if (a.globalZ != b.globalZ)
                    return a.globalZ > b.globalZ;
                return a.visitIndex > b.visitIndex;
            });
            for (const GraphEntry& e : entries)
                orderFor(e.listener->getType()).push_back(e.listener);
        }

        for (EventListener* l : sortedFixed)
            if (l->getFixedPriority() >= 0)
                orderFor(l->getType()).push_back(l);

        orderDirty = false;
        orderGraphVersion = Node::graphVersion();
        orderScene = running;
    }

    void prepareOrder()
    {
        // Never rebuilds inside a dispatch, because the outer loops hold a reference to a list and
        // a count taken at their start. A listener added by a handler is therefore first
        // considered once the outermost dispatch has ended.
        if (dispatchDepth == 0 && orderStale(Director::getInstance()->getRunningScene()))
            rebuildOrder();
    }

    // Asked just before each call rather than when the order is built, so removing, disabling or
    // pausing a listener inside a handler takes effect for the rest of the same event. A fixed
    // listener has no node and skips the running test.
    static bool usable(const EventListener* l)
    {
        if (!l->isRegistered() || !l->isEnabled() || l->isPaused())
            return false;
        const Node* node = l->getAssociatedNode();
        return !node || node->isRunning();
    }

    // Must run before the listener's last reference goes, since claims hold plain pointers. A
    // touch left without claimants is released and its entry erased.
    void forgetClaims(EventListener* l)
    {
        for (auto it = claimants.begin(); it != claimants.end();) {
            auto& list = it->second.listeners;
            list.erase(std::remove(list.begin(), list.end(), l), list.end());
            if (list.empty()) {
                it->second.touch->release();
                it = claimants.erase(it);
            } else {
                ++it;
            }
        }
        // Entries emptied here stay queued, because deliverCancels still has to release their
        // touch.
        for (Claim& claim : cancelled)
            claim.listeners.erase(std::remove(claim.listeners.begin(), claim.listeners.end(), l),
                                  claim.listeners.end());
    }

    void claim(Touch* touch, EventListenerTouchOneByOne* l)
    {
        // Creates the entry for the first claimant. The touch is retained once, however many
        // listeners claim it.
        Claim& entry = claimants[touch->getID()];
        if (!entry.touch) {
            entry.touch = touch;
            touch->retain();
        }
        entry.listeners.push_back(l);
        l->claimedTouches.push_back(touch->getID());
    }

    // The touch's claims end: no listener hears of it again. Returns them.
    Claim unclaim(std::unordered_map<int, Claim>::iterator it)
    {
        // Moved out before the erase destroys it. The touch reference passes to the caller along
        // with the entry.
        Claim entry = std::move(it->second);
        claimants.erase(it);
        for (EventListenerTouchOneByOne* l : entry.listeners)
            l->claimedTouches.erase(std::remove(l->claimedTouches.begin(), l->claimedTouches.end(), entry.touch->getID()),
                                    l->claimedTouches.end());
        return entry;
    }

    void unclaim(int id)
    {
        // An id that nobody claimed is a normal case and does nothing.
        auto it = claimants.find(id);
        if (it != claimants.end())
            unclaim(it).touch->release();
    }

    // Input went off: every claimed touch but the one being dispatched is
    // taken back, to be cancelled once the current step is done.
    void takeBackClaims()
    {
        // Ids are gathered first because unclaim erases from the map being walked, and sorted
        // because an unordered_map has no dependable order. With claims on 7, 2 and 4 while 4 is
        // being dispatched, 2 and then 7 are queued and 4 keeps its claim.
        std::vector<int> ids;
        for (const auto& [id, entry] : claimants)
            if (id != dispatchingTouch)
                ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        for (int id : ids)
            cancelled.push_back(unclaim(claimants.find(id)));
    }

    // Each taken-back touch reaches its claimants' cancel, at its last point.
    void deliverCancels()
    {
        // Tests the queue again on each pass, since a cancel handler may switch input on and off
        // and queue more. It runs with dispatchDepth above zero, so a listener removed by a
        // handler stays allocated while entry.listeners still points to it.
        while (!cancelled.empty()) {
            Claim entry = std::move(cancelled.front());
            cancelled.erase(cancelled.begin());
            auto* event = new EventTouch();
            event->setEventCode(EventTouch::EventCode::CANCELLED);
            event->setTouches({entry.touch});
            const int outer = dispatchingTouch;
            dispatchingTouch = entry.touch->getID();
            for (EventListenerTouchOneByOne* l : entry.listeners) {
                if (!usable(l))
                    continue;
                event->setCurrentTarget(l->getAssociatedNode());
                // Calls a copy, so the handler may replace or clear its own callback while
                // running.
                if (auto call = l->onTouchCancelled)
                    call(entry.touch, event);
                if (l->isSwallowTouches() || event->isStopped())
                    break;
            }
            dispatchingTouch = outer;
            entry.touch->release();
            event->release();
        }
    }

    // Takes over the dispatcher's reference to a listener that is already unregistered. It is
    // released at once when idle, otherwise by endDispatch.
    void dropListener(EventListener* l)
    {
        if (dispatchDepth > 0) {
            releaseAfterDispatch.push_back(l);
            return;
        }
        forgetClaims(l);
        l->release();
    }

    void endDispatch()
    {
        // Tested before the decrement so that the cancel handlers still run inside a dispatch.
        // Nested dispatches leave the queue to the outermost one.
        if (dispatchDepth == 1)
            deliverCancels();
        if (--dispatchDepth > 0)
            return;
        // Releasing a listener can destroy objects its callbacks captured, which may call back
        // into the dispatcher, so the loop runs over a local list.
        std::vector<EventListener*> drop;
        drop.swap(releaseAfterDispatch);
        for (EventListener* l : drop) {
            forgetClaims(l);
            l->release();
        }
    }
};

EventDispatcher::EventDispatcher() : _impl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher()
{
    // Clearing the flag lets a listener that someone else still retains join another dispatcher.
    // One removed and added again during a dispatch is both here and in releaseAfterDispatch, with
    // a reference for each.
    for (auto& [listener, seq] : _impl->registered) {
        listener->setRegistered(false);
        listener->release();
    }
    for (EventListener* l : _impl->releaseAfterDispatch)
        l->release();
    for (auto& [id, entry] : _impl->claimants)
        entry.touch->release();
    for (Impl::Claim& entry : _impl->cancelled)
        entry.touch->release();
}

namespace {
// A listener joins once, and only with a callback set; logs why not.
template <class Registered>
bool canAdd(const Registered& registered, EventListener* listener)
{
    // The flag lives on the listener, so it also rejects one that is held by another dispatcher.
    if (listener->isRegistered() || registered.count(listener)) {
        log("EventDispatcher: a listener can be added only once");
        return false;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener has no callback set; not added");
        return false;
    }
    return true;
}
} // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!listener || !node)
        return;
    if (!canAdd(_impl->registered, listener))
        return;
    // Creates the list if the node has none. It must come after canAdd, or a rejected listener
    // would leave behind an empty list, which validate() reports.
    auto& list = _impl->byNode[node];
    bool joinPaused = std::any_of(list.begin(), list.end(), [](EventListener* l) { return l->isPaused(); });
    // The first listener takes its pause state from whether the node is running. Later ones join
    // paused if any listener already there is paused, so an explicit pause of the node also covers
    // newcomers.
    listener->setPaused(list.empty() ? !node->isRunning() : joinPaused);
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    listener->setRegistered(true);
    // This reference is given up through dropListener, or in the destructor.
    listener->retain();
    list.push_back(listener);
    _impl->registered[listener] = _impl->nextSeq++;
    _impl->orderDirty = true;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (!listener)
        return;
    if (!canAdd(_impl->registered, listener))
        return;
    // A null node is what marks a listener as fixed: removeEventListener uses it to choose the
    // list to search.
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setPaused(false);
    listener->setRegistered(true);
    listener->retain();
    _impl->fixed.push_back(listener);
    _impl->registered[listener] = _impl->nextSeq++;
    _impl->orderDirty = true;
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !_impl->registered.count(listener))
        return;
    // Cleared first, so usable() refuses the listener at once even though a running dispatch still
    // has it in its list.
    listener->setRegistered(false);
    _impl->registered.erase(listener);
    if (const Node* node = listener->getAssociatedNode()) {
        auto it = _impl->byNode.find(node);
        if (it != _impl->byNode.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), listener), list.end());
            // No empty list may stay behind; validate() checks this.
            if (list.empty())
                _impl->byNode.erase(it);
        }
    } else {
        auto& list = _impl->fixed;
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    }
    // The delivery lists still contain the removed pointer, so the next outermost dispatch has to
    // rebuild them.
    _impl->orderDirty = true;
    _impl->dropListener(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target)
        return;
    auto it = _impl->byNode.find(target);
    if (it != _impl->byNode.end()) {
        // Works on a copy because each removal shrinks the node's list, and the last one erases
        // the map entry.
        std::vector<EventListener*> list = it->second;
        for (EventListener* l : list)
            removeEventListener(l);
    }
    if (recursive)
        for (Node* child : target->getChildren())
            removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type)
{
    // Collected first, since removeEventListener erases from the map this loop walks.
    std::vector<EventListener*> matching;
    for (auto& [listener, seq] : _impl->registered)
        if (listener->getType() == type)
            matching.push_back(listener);
    for (EventListener* l : matching)
        removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners()
{
    std::vector<EventListener*> all;
    for (auto& [listener, seq] : _impl->registered)
        all.push_back(listener);
    for (EventListener* l : all)
        removeEventListener(l);
}

namespace {
// Overwrites the pause flag of the listeners on the node and, if recursive, on its descendants.
// Fixed listeners have no node and are not reached. The order need not be marked dirty, because
// usable() reads the flag at each call.
template <class ByNode>
void setPausedForTarget(const ByNode& byNode, Node* target, bool recursive, bool paused)
{
    if (!target)
        return;
    auto it = byNode.find(target);
    if (it != byNode.end())
        for (EventListener* l : it->second)
            l->setPaused(paused);
    if (recursive)
        for (Node* child : target->getChildren())
            setPausedForTarget(byNode, child, true, paused);
}
} // namespace

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(_impl->byNode, target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(_impl->byNode, target, recursive, false);
}

// Returns a copy, so the caller can add or remove listeners while going through it. The copy holds
// no references.
std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* target) const
{
    auto it = _impl->byNode.find(target);
    return it == _impl->byNode.end() ? std::vector<EventListener*>{} : it->second;
}

// Input going off also ends the touches the listeners hold: each claimed
// touch but the one whose handler switched input off is cancelled (it ends
// like a lift at its last point) once the event being dispatched, or the
// frame step that switched input off, is done, in the same frame; its later
// moves and lift are dropped. This departs from "while it is off no touch or
// key listener of any layer receives events" only by that one cancel: without
// it a finger held through a lock or a transition would leave its scene
// holding a thing no lift will ever release. A listener's own
// setEnabled(false) cancels nothing.
void EventDispatcher::setEnabled(bool enabled)
{
    // Setting the same value again neither takes back claims nor calls the observer.
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    if (!enabled)
        _impl->takeBackClaims();
    if (_enabledObserver)
        _enabledObserver(enabled);
    // Delivers right away only when nothing else will: inside a dispatch endDispatch does it, and
    // inside a frame the director's call to deliverCancelledTouches does.
    if (!enabled && _impl->dispatchDepth == 0 && !Director::getInstance()->isInFrame())
        deliverCancelledTouches();
}

void EventDispatcher::deliverCancelledTouches()
{
    if (_impl->dispatchDepth > 0 || _impl->cancelled.empty())
        return;
    // Raises the depth to 1 so that endDispatch treats the cancels as a dispatch of their own and
    // afterwards releases the listeners their handlers removed.
    ++_impl->dispatchDepth;
    _impl->endDispatch();
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
    if (!event)
        return;
    Impl& impl = *_impl;
    if (!_enabled) {
        // Dropped; a touch that ends meanwhile is no one's any more.
        const auto code = event->getEventCode();
        // This also clears the touch whose own handler switched input off, which takeBackClaims
        // left claimed. Otherwise its entry would go on holding the touch after the lift.
        if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED)
            for (Touch* touch : event->getTouches())
                impl.unclaim(touch->getID());
        return;
    }
    impl.prepareOrder();
    ++impl.dispatchDepth;
    // Keeps the event alive if a handler releases it; the touch list is copied in case a handler
    // calls setTouches.
    event->retain();
    const std::vector<Touch*> touches = event->getTouches();
    // Saved because a handler may dispatch another touch event, which must put this id back when
    // it returns.
    const int outerTouch = impl.dispatchingTouch;
    for (Touch* touch : touches) {
        if (event->isStopped())
            break;
        const int id = touch->getID();
        impl.dispatchingTouch = id;
        if (event->getEventCode() == EventTouch::EventCode::BEGAN) {
            // A new touch with a reused id starts with no claimants.
            impl.unclaim(id);
            const std::vector<EventListener*>& order = impl.touchOrder;
            // The count stays valid for the whole loop, since prepareOrder does not rebuild at
            // this depth.
            const std::size_t count = order.size();
            for (std::size_t i = 0; i < count; ++i) {
                auto* l = static_cast<EventListenerTouchOneByOne*>(order[i]);
                if (!Impl::usable(l))
                    continue;
                event->setCurrentTarget(l->getAssociatedNode());
                const bool claimed = l->onTouchBegan && l->onTouchBegan(touch, event);
                // A listener that removed itself while handling began gets no claim. Swallowing
                // counts only together with a claim: if A claims, B claims and swallows, and C
                // comes after them, C gets no began and the claimants are A and B.
                if (claimed && l->isRegistered()) {
                    impl.claim(touch, l);
                    if (l->isSwallowTouches())
                        break;
                }
                if (event->isStopped())
                    break;
            }
            continue;
        }
        const auto code = event->getEventCode();
        for (std::size_t i = 0;; ++i) {
            // Looked up again for each listener, because the last handler may have changed the
            // claims, for example through a nested dispatch. If the entry is gone the loop ends.
            auto it = impl.claimants.find(id);
            if (it == impl.claimants.end() || i >= it->second.listeners.size())
                break;
            EventListenerTouchOneByOne* l = it->second.listeners[i];
            // A skipped listener keeps its claim, so one that is paused and later resumed hears
            // the touch's further events.
            if (!Impl::usable(l))
                continue;
            event->setCurrentTarget(l->getAssociatedNode());
            const std::function<void(Touch*, Event*)>* handler = nullptr;
            switch (code) {
            case EventTouch::EventCode::MOVED: handler = &l->onTouchMoved; break;
            case EventTouch::EventCode::ENDED: handler = &l->onTouchEnded; break;
            case EventTouch::EventCode::CANCELLED: handler = &l->onTouchCancelled; break;
            case EventTouch::EventCode::BEGAN: break;
            }
            if (handler && *handler) {
                auto call = *handler; // the listener may be removed inside
                call(touch, event);
            }
            if (l->isSwallowTouches() || event->isStopped())
                break;
        }
        // The claim ends here whether or not a handler ran, which frees the id for the next touch.
        if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED)
            impl.unclaim(id);
    }
    impl.dispatchingTouch = outerTouch;
    // Cleared so that an event someone keeps does not go on pointing to a node.
    event->setCurrentTarget(nullptr);
    event->release();
    impl.endDispatch();
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event)
{
    if (!_enabled || !event)
        return;
    Impl& impl = *_impl;
    impl.prepareOrder();
    ++impl.dispatchDepth;
    event->retain();
    const std::vector<EventListener*>& order = impl.keyboardOrder;
    const std::size_t count = order.size();
    for (std::size_t i = 0; i < count && !event->isStopped(); ++i) {
        auto* l = static_cast<EventListenerKeyboard*>(order[i]);
        if (!Impl::usable(l))
            continue;
        event->setCurrentTarget(l->getAssociatedNode());
        // A listener may have just one of the two callbacks; the empty one is skipped below. The
        // copy lets the handler replace its callback.
        auto call = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (call)
            call(event->getKeyCode(), event);
    }
    event->setCurrentTarget(nullptr);
    event->release();
    impl.endDispatch();
}

void EventDispatcher::dispatchAccelerationEvent(EventAcceleration* event)
{
    if (!_enabled || !event || !Device::isAccelerometerEnabled())
        return;
    Impl& impl = *_impl;
    impl.prepareOrder();
    ++impl.dispatchDepth;
    event->retain();
    // One copy serves the whole dispatch: a value changed through the pointer is seen by the
    // listeners after it, while the event keeps its own.
    Acceleration acc = event->getAcceleration();
    const std::vector<EventListener*>& order = impl.accelerationOrder;
    const std::size_t count = order.size();
    for (std::size_t i = 0; i < count && !event->isStopped(); ++i) {
        auto* l = static_cast<EventListenerAcceleration*>(order[i]);
        if (!Impl::usable(l))
            continue;
        event->setCurrentTarget(l->getAssociatedNode());
        auto call = l->onAccelerationEvent;
        if (call)
            call(&acc, event);
    }
    event->setCurrentTarget(nullptr);
    event->release();
    impl.endDispatch();
}

// Checks that the lists, the registered flags and the registration map agree. It logs each failure
// and carries on, so one call reports them all.
bool EventDispatcher::validate() const
{
    bool ok = true;
    auto fail = [&](const char* what) {
        log("EventDispatcher::validate: %s", what);
        ok = false;
    };
    // Adds up all list sizes to compare with the map: 2 fixed listeners and nodes with 3 and 1
    // must give 6 registrations.
    std::size_t listed = _impl->fixed.size();
    for (const EventListener* l : _impl->fixed)
        if (!l->isRegistered() || l->getAssociatedNode() || !_impl->registered.count(const_cast<EventListener*>(l)))
            fail("fixed-priority listener not registered properly");
    for (const auto& [node, list] : _impl->byNode) {
        if (list.empty())
            fail("empty node list kept");
        listed += list.size();
        for (const EventListener* l : list)
            if (!l->isRegistered() || l->getAssociatedNode() != node ||
                !_impl->registered.count(const_cast<EventListener*>(l)))
                fail("scene-graph listener not registered properly");
    }
    if (listed != _impl->registered.size())
        fail("listener counts disagree");
    // Checked only when idle, because during a dispatch this list may rightly hold removed
    // listeners.
    if (_impl->dispatchDepth == 0 && !_impl->releaseAfterDispatch.empty())
        fail("removed listeners kept after dispatch");
    return ok;
}

std::size_t EventDispatcher::listenerCount() const { return _impl->registered.size(); }

} // namespace lumen
