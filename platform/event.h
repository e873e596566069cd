// Input: touches, keys, accelerometer, and the one event dispatcher.
//
// Dispatcher rules the game relies on:
// - setEnabled(false) switches all input off: no touch, key or accelerometer
//   listener of any node receives anything, and events arriving meanwhile are
//   dropped (never delivered later). The flag is read when an event starts to
//   be dispatched and persists across scene changes. The one exception: the
//   touches listeners have claimed, but the one whose handler switched input
//   off, are cancelled (see setEnabled).
// - One-by-one touch listeners: onTouchBegan returns true to claim the touch;
//   moved, ended and cancelled reach only the listeners that claimed it. A
//   claiming listener that swallows stops the began from reaching the rest.
// - Scene-graph priority: front to back in draw order (higher global z first;
//   within one global z, children with local z >= 0 before their parent,
//   below 0 after it; among equals the later-added first). Fixed-priority
//   listeners with priority < 0 come before the scene graph, > 0 after it.
// - Listeners pause and resume with their node (Node::pause) and are removed
//   at cleanup. Adding or removing listeners during dispatch is safe: changes
//   take effect for the next event.
// Coordinates: a touch's location is in GL space (design units, origin
// bottom-left, y up); its location in view is in window pixels, y down.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace lumen {

class Node;

class Touch : public Ref {
public:
    Touch() = default;
    int getID() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prevPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    Vec2 getDelta() const { return _point - _prevPoint; }
    Vec2 getLocationInView() const { return _viewPoint; }
    Vec2 getPreviousLocationInView() const { return _prevViewPoint; }
    Vec2 getStartLocationInView() const { return _startViewPoint; }
    // Sets the touch: GL location and view location. The first call also sets the start.
    void setTouchInfo(int id, const Vec2& glPoint, const Vec2& viewPoint);

private:
    int _id = 0;
    bool _started = false;
    Vec2 _point, _prevPoint, _startPoint;
    Vec2 _viewPoint, _prevViewPoint, _startViewPoint;
};

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, CUSTOM };
    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called now (scene-graph listeners).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode code) { _code = code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _code = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
public:
    enum class KeyCode {
        KEY_NONE, KEY_BACK, KEY_ESCAPE, KEY_BACKSPACE, KEY_MENU, KEY_ENTER, KEY_SPACE,
        KEY_LEFT_ARROW, KEY_RIGHT_ARROW, KEY_UP_ARROW, KEY_DOWN_ARROW, KEY_OTHER
    };
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), _keyCode(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _keyCode;
    bool _pressed;
};

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), _acc(acc) {}
    const Acceleration& getAcceleration() const { return _acc; }

private:
    Acceleration _acc;
};

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, ACCELERATION };
    Type getType() const { return _type; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isPaused() const { return _paused; }
    void setPaused(bool paused) { _paused = paused; }
    bool isRegistered() const { return _registered; }
    void setRegistered(bool registered) { _registered = registered; }
    Node* getAssociatedNode() const { return _node; }
    void setAssociatedNode(Node* node) { _node = node; }
    int getFixedPriority() const { return _fixedPriority; }
    void setFixedPriority(int priority) { _fixedPriority = priority; }
    virtual EventListener* clone() = 0;
    virtual bool checkAvailable() = 0;

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    Type _type;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr; // not retained; the dispatcher drops listeners at node cleanup
    int _fixedPriority = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    EventListenerTouchOneByOne* clone() override;
    bool checkAvailable() override { return static_cast<bool>(onTouchBegan); }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Touch ids this listener claimed and still tracks.
    std::vector<int> claimedTouches;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

private:
    bool _swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard* clone() override;
    bool checkAvailable() override { return onKeyPressed || onKeyReleased; }

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

protected:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventListenerAcceleration : public EventListener {
public:
    static EventListenerAcceleration* create(const std::function<void(Acceleration*, Event*)>& callback);
    EventListenerAcceleration* clone() override;
    bool checkAvailable() override { return static_cast<bool>(onAccelerationEvent); }
    std::function<void(Acceleration*, Event*)> onAccelerationEvent;

protected:
    EventListenerAcceleration() : EventListener(Type::ACCELERATION) {}
};

// The accelerometer switch; events reach listeners only while it is on.
struct Device {
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    static void setAccelerometerInterval(float seconds);
};

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // The dispatcher retains the listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // Listeners registered for the node (not its children).
    std::vector<EventListener*> getListenersForTarget(const Node* target) const;

    // Switching off cancels the claimed touches (event.cpp says when).
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Delivers the cancels input going off left pending; the director calls it
    // after each step of a frame, and the dispatcher after each event.
    void deliverCancelledTouches();
    // Called whenever the enabled flag actually changes (traces print it).
    void setEnabledObserver(std::function<void(bool)> observer) { _enabledObserver = std::move(observer); }

    // Dispatch now (the director calls these for queued input).
    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void dispatchAccelerationEvent(EventAcceleration* event);

    bool validate() const;
    std::size_t listenerCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _enabled = true;
    std::function<void(bool)> _enabledObserver;
};

} // namespace lumen
