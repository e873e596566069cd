// Helpers the action files share (internal to the engine layer; the game
// never includes this).
#pragma once

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "platform/actions.h"
#include "platform/math.h"

namespace lumen::action_support {

// Hands a freshly built action to the autorelease pool, or frees it when its
// init failed.
template <class T>
T* finish(T* action, bool ok)
{
    if (action && ok) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

template <class T, class... Args>
T* build(Args&&... args)
{
    T* action = new (std::nothrow) T();
    return finish(action, action && action->initWithDuration(std::forward<Args>(args)...));
}

// Linear blend that lands exactly on `b` at t = 1.
inline float lerp(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }

inline uint8_t lerpByte(uint8_t a, uint8_t b, float t)
{
    if (t == 1)
        return b;
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<uint8_t>(clampf(v, 0.0f, 255.0f));
}

inline double timeAt(float t, double total) { return t == 1 ? total : static_cast<double>(t) * total; }

template <class T>
inline void retainAll(const std::vector<T*>& list)
{
    for (T* a : list)
        a->retain();
}

template <class T>
inline void releaseAll(std::vector<T*>& list)
{
    for (T* a : list)
        a->release();
    list.clear();
}

// Takes a reference to the new inner action before dropping the old one, so
// re-initialising with the same inner action keeps it alive.
template <class T>
inline void holdInner(T*& slot, T* action)
{
    action->retain();
    if (slot)
        slot->release();
    slot = action;
}

template <class T>
inline void dropInner(T*& slot)
{
    if (slot)
        slot->release();
    slot = nullptr;
}

// Carries a position change made from outside since the last step into the
// start of a move or jump, so it shifts the rest of the motion.
inline void followOutsideMoves(const Node* target, const Vec2& previous, Vec2& start, bool& shifted)
{
    const Vec2& current = target->getPosition();
    if (current != previous) {
        start += current - previous;
        shifted = true;
    }
}

// Clones (or reverses) every part; false when one of them has none.
inline bool mapParts(const std::vector<FiniteTimeAction*>& parts, bool reversed, std::vector<FiniteTimeAction*>& out)
{
    out.clear();
    for (FiniteTimeAction* part : parts) {
        FiniteTimeAction* copy = reversed ? part->reverse() : part->clone();
        if (!copy)
            return false;
        out.push_back(copy);
    }
    if (reversed)
        std::reverse(out.begin(), out.end());
    return true;
}

template <class T>
T* copyOfParts(const std::vector<FiniteTimeAction*>& parts, bool reversed)
{
    std::vector<FiniteTimeAction*> copies;
    return mapParts(parts, reversed, copies) ? T::create(copies) : nullptr;
}

} // namespace lumen::action_support
