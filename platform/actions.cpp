/*
 * Animates nodes through small action objects: an interval action typically reads its starting
 * values from the node in startWithTarget, and update(t) then writes the blend for progress t,
 * where 1 is the end. Sequence, Spawn, Repeat and the eases hold references to inner actions, turn
 * their own t into progress for them and pass start, stop and detach down, while RepeatForever and
 * Speed forward step times instead. A callback or removal inside an inner action can end the whole
 * tree, so containers look at _target again after running one. The create functions return
 * autoreleased objects or null, and a part that cannot be cloned or reversed makes the container's
 * copy null too.
 */
#include "platform/actions.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/progress_timer.h"

namespace lumen {

namespace {

// Hands a freshly built action to the autorelease pool, or frees it when its
// init failed.
template <class T>
T* finish(T* action, bool ok)
{
    if (action && ok) {
        action->autorelease();
        return action;
    }
    // Deleting null does nothing, so a failed allocation can take this path as well as a failed
    // init.
    delete action;
    return nullptr;
}

// Two-phase construction: allocate without throwing, then run T's initWithDuration with the
// forwarded arguments. The && skips the init when the allocation returned null, and finish turns
// either failure into a null result.
template <class T, class... Args>
T* build(Args&&... args)
{
    T* action = new (std::nothrow) T();
    return finish(action, action && action->initWithDuration(std::forward<Args>(args)...));
}

// Linear blend that lands exactly on `b` at t = 1.
float lerp(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }

// Blends one colour or opacity channel. The subtraction is done in float because b may be smaller
// than a, and the result is cut down, not rounded: 0 to 255 at t = 0.5 gives 127.5, stored as 127.
// The clamp matters when an ease passes t below 0 or above 1, where the blend can leave the byte
// range.
uint8_t lerpByte(uint8_t a, uint8_t b, float t)
{
    if (t == 1)
        return b;
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<uint8_t>(clampf(v, 0.0f, 255.0f));
}

// Turns progress into seconds. Containers work in double here because they compare the result with
// sums and products of part durations.
double timeAt(float t, double total) { return t == 1 ? total : static_cast<double>(t) * total; }

// Does not check for null, so callers filter the list first, as both initWithActions methods do.
template <class T>
void retainAll(const std::vector<T*>& list)
{
    for (T* a : list)
        a->retain();
}

// Clears the list after releasing, so a reference given back here cannot be released a second time
// by the destructor.
template <class T>
void releaseAll(std::vector<T*>& list)
{
    for (T* a : list)
        a->release();
    list.clear();
}

// Takes a reference to the new inner action before dropping the old one, so
// re-initialising with the same inner action keeps it alive.
template <class T>
void holdInner(T*& slot, T* action)
{
    action->retain();
    if (slot)
        slot->release();
    slot = action;
}

// The slot is still null when an init was refused for lack of an inner action, and the destructor
// then runs with nothing to release.
template <class T>
void dropInner(T*& slot)
{
    if (slot)
        slot->release();
    slot = nullptr;
}

// Carries a position change made from outside since the last step into the
// start of a move or jump, so it shifts the rest of the motion.
void followOutsideMoves(const Node* target, const Vec2& previous, Vec2& start, bool& shifted)
{
    const Vec2& current = target->getPosition();
    if (current != previous) {
        // Example: the last step wrote x = 30 from a start of 0 and the node is now at 50. The
        // start becomes 20, so the next step carries on from 50 instead of pulling the node back.
        start += current - previous;
        shifted = true;
    }
}

// Clones (or reverses) every part; false when one of them has none.
bool mapParts(const std::vector<FiniteTimeAction*>& parts, bool reversed, std::vector<FiniteTimeAction*>& out)
{
    out.clear();
    for (FiniteTimeAction* part : parts) {
        FiniteTimeAction* copy = reversed ? part->reverse() : part->clone();
        // The actions in this code hand out copies that are already autoreleased, so giving up
        // halfway leaves no copy to free by hand.
        if (!copy)
            return false;
        out.push_back(copy);
    }
    // A reversed sequence must play its last part first. For a spawn this only changes the order
    // in which the parts are started and updated.
    if (reversed)
        std::reverse(out.begin(), out.end());
    return true;
}

// Builds a new container of type T around copied parts, which T::create retains. One part without
// a reverse, such as a MoveTo, makes the whole result null.
template <class T>
T* copyOfParts(const std::vector<FiniteTimeAction*>& parts, bool reversed)
{
    std::vector<FiniteTimeAction*> copies;
    return mapParts(parts, reversed, copies) ? T::create(copies) : nullptr;
}

} // namespace

// ---- MoveBy / MoveTo --------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return build<MoveBy>(duration, delta); }

bool MoveBy::initWithDuration(float duration, const Vec2& delta)
{
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

// Start and previous position begin equal, so the first update sees no outside move. Clearing
// _shifted here lets the same action be run again, for example by Repeat, without the earlier
// run's shift affecting where it lands.
void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = _previousPosition = target->getPosition();
    _shifted = false;
}

void MoveBy::update(float t)
{
    if (!_target)
        return;
    followOutsideMoves(_target, _previousPosition, _startPosition, _shifted);
    // Normally the position is start plus a share of the delta: from x = 10 with a delta of 100, t
    // = 0.5 gives 60. At the end an action with a fixed goal uses that goal itself, because start
    // + (end - start) may differ from it by a rounding error. Once something else has moved the
    // node, the goal is dropped and the node ends at the goal plus that shift.
    Vec2 position = (t == 1 && _hasEnd && !_shifted) ? _endPosition : _startPosition + _delta * t;
    _target->setPosition(position);
    // Without this record the next step would take the action's own movement for one made from
    // outside.
    _previousPosition = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return build<MoveTo>(duration, position); }

// Only the goal is known at this point. _hasEnd tells the inherited update that there is an exact
// point to land on, and _delta is filled in at start.
bool MoveTo::initWithDuration(float duration, const Vec2& position)
{
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    _hasEnd = true;
    return true;
}

// Copies the goal and not _delta, which depends on where the node stood when this action was last
// started.
MoveTo* MoveTo::clone() const { return create(_duration, _endPosition); }
// The way back would need the node's starting position, which is unknown until the action runs.
// The null result also makes a Sequence, Spawn, Repeat or ease around it irreversible.
MoveTo* MoveTo::reverse() const { return nullptr; }

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Measured on each start, so a second run that begins at the goal has a zero delta and the
    // node stays there.
    _delta = _endPosition - target->getPosition();
}

// ---- JumpBy / JumpTo -------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    return build<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps)
{
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

// Same setup as a move: equal start and previous positions, so that the first update finds no
// outside change.
void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = _previousPosition = target->getPosition();
    _shifted = false;
}

void JumpBy::update(float t)
{
    if (!_target)
        return;
    followOutsideMoves(_target, _previousPosition, _startPosition, _shifted);
    Vec2 position;
    if (t == 1 && _hasEnd && !_shifted) {
        position = _endPosition;
    } else {
        // Progress within the current hop. With 2 jumps, t = 0.25 gives 0.5, the middle of the
        // first hop, and at t = 1 it wraps to 0, so the node is back on the ground. With 0 jumps
        // it stays 0 and the node slides without lifting.
        float phase = std::fmod(t * static_cast<float>(_jumps), 1.0f);
        // The parabola 4p(1 - p) is 0 at both ends of a hop and 1 in the middle, so _height is the
        // peak of each hop above the straight path.
        float lift = _height * 4 * phase * (1 - phase);
        position = _startPosition + Vec2(_delta.x * t, _delta.y * t + lift);
    }
    _target->setPosition(position);
    _previousPosition = position;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    return build<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps)
{
    // The zero delta only holds the place until startWithTarget measures the real distance to the
    // goal.
    JumpBy::initWithDuration(duration, Vec2::ZERO, height, jumps);
    _endPosition = position;
    _hasEnd = true;
    return true;
}

JumpTo* JumpTo::clone() const { return create(_duration, _endPosition, _height, _jumps); }
JumpTo* JumpTo::reverse() const { return nullptr; }

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    // Runs after the base start, which has saved the position the delta is measured from.
    _delta = _endPosition - target->getPosition();
}

// ---- ScaleTo / ScaleBy --------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return build<ScaleTo>(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) { return build<ScaleTo>(duration, scaleX, scaleY); }

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY)
{
    ActionInterval::initWithDuration(duration);
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }
ScaleTo* ScaleTo::reverse() const { return nullptr; }

// The starting scale is read here and not at creation, so inside a Sequence the action begins from
// whatever the earlier parts left behind.
void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!_target)
        return;
    _target->setScaleX(lerp(_startX, _endX, t));
    _target->setScaleY(lerp(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

// The inherited init stores the factors as end values, but startWithTarget overwrites those with
// absolute scales. The copies in _byX and _byY keep the factors, so that clone, reverse and later
// starts can still use them.
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    ScaleBy* action = build<ScaleBy>(duration, scaleX, scaleY);
    if (action) {
        action->_byX = scaleX;
        action->_byY = scaleY;
    }
    return action;
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _byX, _byY); }
// Undoing a multiplication takes the reciprocal: a factor of 2 is reversed by 0.5. This needs
// factors other than 0.
ScaleBy* ScaleBy::reverse() const { return create(_duration, 1 / _byX, 1 / _byY); }

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // The base start must have filled _startX and _startY first. From a scale of 1.5 a factor of 2
    // ends at 3, and a repeated round then goes from 3 to 6.
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

// ---- RotateTo / RotateBy -------------------------------------------------------------

namespace {
// The turn from `from` to `to` the short way, in -180..180.
float shortestTurn(float from, float to)
{
    // fmod keeps the sign of its first argument and stays strictly within -360..360, so one
    // correction by a full turn is enough. From 350 to 10 the difference is -340, which becomes
    // +20; from 10 to 350 it becomes -20. A half turn keeps its sign.
    float diff = std::fmod(to - from, 360.0f);
    if (diff > 180)
        diff -= 360;
    if (diff < -180)
        diff += 360;
    return diff;
}

// In uniform mode both axes go through the single rotation setter and y is ignored. Otherwise each
// axis is written on its own.
void setRotationOf(Node* node, bool uniform, float x, float y)
{
    if (uniform) {
        node->setRotation(x);
    } else {
        node->setRotationSkewX(x);
        node->setRotationSkewY(y);
    }
}
} // namespace

RotateTo* RotateTo::create(float duration, float angle) { return build<RotateTo>(duration, angle, angle); }

// Clearing _uniform after the build makes start and update treat the two axes separately, even if
// the two angles happen to be equal.
RotateTo* RotateTo::create(float duration, float angleX, float angleY)
{
    RotateTo* action = build<RotateTo>(duration, angleX, angleY);
    if (action)
        action->_uniform = false;
    return action;
}

bool RotateTo::initWithDuration(float duration, float angleX, float angleY)
{
    ActionInterval::initWithDuration(duration);
    _endX = angleX;
    _endY = angleY;
    return true;
}

// The choice of overload carries _uniform over to the copy, because the one with two angles clears
// the flag.
RotateTo* RotateTo::clone() const { return _uniform ? create(_duration, _endX) : create(_duration, _endX, _endY); }
RotateTo* RotateTo::reverse() const { return nullptr; }

// A uniform turn takes the x rotation as the start of both axes. The turns are worked out once
// here, so each axis goes the short way round from where the node stands now.
void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getRotationSkewX();
    _startY = _uniform ? _startX : target->getRotationSkewY();
    _diffX = shortestTurn(_startX, _endX);
    _diffY = shortestTurn(_startY, _endY);
}

void RotateTo::update(float t)
{
    if (!_target)
        return;
    // The last step writes the requested angle and not start plus turn. Going from 350 to 10, the
    // steps in between climb towards 370, and the end then sets 10, which is the same direction.
    if (t == 1)
        setRotationOf(_target, _uniform, _endX, _endY);
    else
        setRotationOf(_target, _uniform, _startX + _diffX * t, _startY + _diffY * t);
}

RotateBy* RotateBy::create(float duration, float angle) { return build<RotateBy>(duration, angle, angle); }

RotateBy* RotateBy::create(float duration, float angleX, float angleY)
{
    RotateBy* action = build<RotateBy>(duration, angleX, angleY);
    if (action)
        action->_uniform = false;
    return action;
}

bool RotateBy::initWithDuration(float duration, float angleX, float angleY)
{
    ActionInterval::initWithDuration(duration);
    _byX = angleX;
    _byY = angleY;
    return true;
}

RotateBy* RotateBy::clone() const { return _uniform ? create(_duration, _byX) : create(_duration, _byX, _byY); }
// A relative turn needs no knowledge of the start, so negated angles undo it. The overload again
// keeps the uniform mode.
RotateBy* RotateBy::reverse() const { return _uniform ? create(_duration, -_byX) : create(_duration, -_byX, -_byY); }

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getRotationSkewX();
    _startY = _uniform ? _startX : target->getRotationSkewY();
}

void RotateBy::update(float t)
{
    if (!_target)
        return;
    // The angle is not shortened as in RotateTo, so a turn by 720 makes two full rounds.
    setRotationOf(_target, _uniform, lerp(_startX, _startX + _byX, t), lerp(_startY, _startY + _byY, t));
}

// ---- SkewTo / SkewBy ------------------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY) { return build<SkewTo>(duration, skewX, skewY); }

bool SkewTo::initWithDuration(float duration, float skewX, float skewY)
{
    ActionInterval::initWithDuration(duration);
    _endX = skewX;
    _endY = skewY;
    return true;
}

SkewTo* SkewTo::clone() const { return create(_duration, _endX, _endY); }
SkewTo* SkewTo::reverse() const { return nullptr; }

void SkewTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getSkewX();
    _startY = target->getSkewY();
}

void SkewTo::update(float t)
{
    if (!_target)
        return;
    _target->setSkewX(lerp(_startX, _endX, t));
    _target->setSkewY(lerp(_startY, _endY, t));
}

// Keeps the deltas apart from the end values for the same reason as ScaleBy: the end skew is
// recomputed from the node on every start.
SkewBy* SkewBy::create(float duration, float deltaX, float deltaY)
{
    SkewBy* action = build<SkewBy>(duration, deltaX, deltaY);
    if (action) {
        action->_byX = deltaX;
        action->_byY = deltaY;
    }
    return action;
}

SkewBy* SkewBy::clone() const { return create(_duration, _byX, _byY); }
SkewBy* SkewBy::reverse() const { return create(_duration, -_byX, -_byY); }

void SkewBy::startWithTarget(Node* target)
{
    SkewTo::startWithTarget(target);
    // Needs the start skew just saved by the base call. A start of 10 and a delta of 5 end at 15,
    // and the next round would run from 15 to 20.
    _endX = _startX + _byX;
    _endY = _startY + _byY;
}

// ---- fades, tint, blink -------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return build<FadeTo>(duration, opacity); }

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(_duration, _toOpacity); }
FadeTo* FadeTo::reverse() const { return nullptr; }

// A fade begins at the node's current opacity. This also applies to FadeIn, so a node that is
// already opaque does not first drop to 0.
void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (_target)
        _target->setOpacity(lerpByte(_fromOpacity, _toOpacity, t));
}

FadeIn* FadeIn::create(float duration) { return build<FadeIn>(duration, uint8_t{255}); }
FadeIn* FadeIn::clone() const { return create(_duration); }
// The reverse fades all the way to 0, not back to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) { return build<FadeOut>(duration, uint8_t{0}); }
FadeOut* FadeOut::clone() const { return create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) { return build<TintTo>(duration, color); }

bool TintTo::initWithDuration(float duration, const Color3B& color)
{
    ActionInterval::initWithDuration(duration);
    _to = color;
    return true;
}

TintTo* TintTo::clone() const { return create(_duration, _to); }
TintTo* TintTo::reverse() const { return nullptr; }

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

// The three channels are blended independently, each with the rounding and clamping of lerpByte.
void TintTo::update(float t)
{
    if (_target)
        _target->setColor(Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}

Blink* Blink::create(float duration, int blinks) { return build<Blink>(duration, blinks); }

bool Blink::initWithDuration(float duration, int blinks)
{
    ActionInterval::initWithDuration(duration);
    _blinks = blinks;
    return true;
}

Blink* Blink::clone() const { return create(_duration, _blinks); }
// Blinking has no direction, so the reverse is a plain copy.
Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Remembered for stop, since the updates overwrite the node's visibility.
    _originalVisible = target->isVisible();
}

// Each blink takes an equal slice of the progress, hidden in its first half and visible in its
// second. With 2 blinks a slice is 0.5, so t = 0.1 hides the node and t = 0.3 shows it. A count of
// 0 or less leaves the node alone and avoids dividing by zero.
void Blink::update(float t)
{
    if (!_target || _blinks <= 0)
        return;
    float slice = 1.0f / static_cast<float>(_blinks);
    float within = std::fmod(t, slice);
    _target->setVisible(within > slice / 2);
}

void Blink::stop()
{
    // The final update can leave the node hidden: with 2 blinks, t = 1 falls at the start of a
    // slice. Putting the saved visibility back needs _target, so it comes before the base stop.
    if (_target)
        _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

// ---- DelayTime ------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return build<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(_duration); }
DelayTime* DelayTime::reverse() const { return create(_duration); }
// Nothing to write to the node. The delay comes only from the duration, which an enclosing
// Sequence counts before it starts the next part.
void DelayTime::update(float) {}

// ---- Sequence ---------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    Sequence* sequence = new (std::nothrow) Sequence();
    return finish(sequence, sequence && sequence->initWithActions(actions));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create(std::vector<FiniteTimeAction*>{first, second});
}

// Null entries are dropped, so the other methods can use every part without checking, and an empty
// list gives a sequence of length 0. The sum is kept in double for placing the part boundaries,
// while the base class gets it as a float.
bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    releaseAll(_parts);
    _total = 0;
    for (FiniteTimeAction* part : actions) {
        if (!part)
            continue;
        _parts.push_back(part);
        _total += part->getDuration();
    }
    retainAll(_parts);
    return ActionInterval::initWithDuration(static_cast<float>(_total));
}

Sequence::~Sequence() { releaseAll(_parts); }

Sequence* Sequence::clone() const { return copyOfParts<Sequence>(_parts, false); }

Sequence* Sequence::reverse() const { return copyOfParts<Sequence>(_parts, true); }

// Only the cursor is reset; no part is started yet. Each one starts when update reaches it, so a
// MoveTo in second place measures its distance from where the first part left the node.
void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _next = 0;
    _nextStart = 0;
    _nextStarted = false;
}

// Walks the cursor forward as far as the time allows, so a long step can finish several parts and
// enter another. With parts of 1 s and 2 s, t = 0.5 means 1.5 s: the first part gets its final
// update and is stopped, then the second starts and receives (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t)
{
    const bool atEnd = t >= 1;
    const double time = timeAt(t, _total);
    const std::size_t count = _parts.size();
    while (_next < count && _target) {
        FiniteTimeAction* part = _parts[_next];
        // An ease can send progress back to before the current part's start, as when backEaseIn
        // returns a negative value. The part then stays as it is until time catches up.
        if (!atEnd && !timeReached(time, _nextStart))
            return;
        if (!_nextStarted) {
            _nextStarted = true;
            part->startWithTarget(_target);
        }
        const double duration = part->getDuration();
        const bool last = _next + 1 == count;
        // Instants finish as soon as they are reached, and other parts when their time is over. A
        // timed last part is left running, so it can follow progress beyond 1 from an ease, and it
        // is stopped together with the sequence.
        if (duration <= 0 || (!last && (atEnd || timeReached(time, _nextStart + duration)))) {
            part->update(1);
            if (!_target)
                return;  // stopped or dropped from inside the part
            if (part->needsMoreSteps())
                return;  // a repeated instant: its next round comes next step
            // The cursor moves on before the part is stopped. If that stop leads back into
            // Sequence::stop, the cleared flag keeps the same part from being stopped twice.
            _nextStarted = false;
            ++_next;
            _nextStart += duration;
            part->stop();
            continue;
        }
        // At the end the last part gets exactly 1 instead of a quotient that may be rounded,
        // because the actions compare t with 1 to land on their goals.
        part->update(t == 1 ? 1.0f : static_cast<float>((time - _nextStart) / duration));
        return;
    }
}

// Passes the answer of the current part upwards, so an enclosing container can also wait for a
// repeated instant nested in this sequence.
bool Sequence::needsMoreSteps() const { return _target && _next < _parts.size() && _nextStarted && _parts[_next]->needsMoreSteps(); }

// Only the part in progress needs stopping: earlier ones were stopped when they finished and later
// ones have not been started. The flag is cleared first, so a nested call finds nothing left to
// stop.
void Sequence::stop()
{
    if (_nextStarted && _next < _parts.size()) {
        _nextStarted = false;
        _parts[_next]->stop();
    }
    ActionInterval::stop();
}

// As in stop, only a part that has been started and not yet finished is told.
void Sequence::detachFromTarget()
{
    if (_nextStarted && _next < _parts.size())
        _parts[_next]->detachFromTarget();
    ActionInterval::detachFromTarget();
}

// ---- Spawn ---------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    Spawn* spawn = new (std::nothrow) Spawn();
    return finish(spawn, spawn && spawn->initWithActions(actions));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create(std::vector<FiniteTimeAction*>{first, second});
}

// Parts run side by side, so the length is that of the longest: 1 s and 3 s give 3 s. Null entries
// are dropped before the list is retained.
bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    releaseAll(_parts);
    _total = 0;
    for (FiniteTimeAction* part : actions) {
        if (!part)
            continue;
        _parts.push_back(part);
        _total = std::max(_total, static_cast<double>(part->getDuration()));
    }
    retainAll(_parts);
    // One flag per part at the same index. Both lists must keep the same length, because the loops
    // below index them together.
    _running.assign(_parts.size(), 0);
    return ActionInterval::initWithDuration(static_cast<float>(_total));
}

Spawn::~Spawn() { releaseAll(_parts); }

Spawn* Spawn::clone() const { return copyOfParts<Spawn>(_parts, false); }

Spawn* Spawn::reverse() const { return copyOfParts<Spawn>(_parts, true); }

// All parts start at once. The flag is set before each start, so a stop triggered from inside
// reaches that part too, and the check of _target ends the loop when that has happened.
void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < _parts.size() && _target; ++i) {
        _running[i] = 1;
        _parts[i]->startWithTarget(target);
    }
}

void Spawn::update(float t)
{
    const double time = timeAt(t, _total);
    for (std::size_t i = 0; i < _parts.size() && _target; ++i) {
        if (!_running[i])
            continue;
        FiniteTimeAction* part = _parts[i];
        const double duration = part->getDuration();
        // Part lengths are compared with the maximum taken from the same values, so the longest
        // parts match exactly. They are stopped in stop() and not here, which lets an ease carry
        // them beyond 1. The test for a positive duration sends instants to the branch below, even
        // when the whole spawn has length 0.
        if (duration >= _total && duration > 0) {
            part->update(t);  // a longest part follows the spawn's own progress
            continue;
        }
        // A shorter part gets one final update at its own end and is then skipped. In a 2 s spawn,
        // a 1 s part is at 0.5 when t = 0.25 and finishes at t = 0.5.
        if (duration <= 0 || t >= 1 || timeReached(time, duration)) {
            part->update(1);
            if (!_target)
                return;
            // The part keeps its running flag, so the next update gives a repeated instant its
            // next round while the other parts carry on.
            if (part->needsMoreSteps())
                continue;
            _running[i] = 0;
            part->stop();
            continue;
        }
        part->update(static_cast<float>(time / duration));
    }
}

// One running part with rounds left is enough to keep the whole spawn waiting.
bool Spawn::needsMoreSteps() const
{
    for (std::size_t i = 0; i < _parts.size(); ++i)
        if (_running[i] && _parts[i]->needsMoreSteps())
            return true;
    return false;
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < _parts.size(); ++i)
        if (_running[i]) {
            // Cleared before the call, so a stop that comes back into this method skips the part.
            _running[i] = 0;
            _parts[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::detachFromTarget()
{
    for (std::size_t i = 0; i < _parts.size(); ++i)
        if (_running[i])
            _parts[i]->detachFromTarget();
    ActionInterval::detachFromTarget();
}

// ---- Repeat -------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    Repeat* repeat = new (std::nothrow) Repeat();
    return finish(repeat, repeat && repeat->initWithAction(action, times));
}

// Without an inner action the init fails and create returns null, so a Repeat handed out by create
// always has an _inner. The total length is the inner length times the count, and 0 times gives 0.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times)
{
    if (!action)
        return false;
    holdInner(_inner, action);
    _times = times;
    return ActionInterval::initWithDuration(
        static_cast<float>(static_cast<double>(action->getDuration()) * static_cast<double>(times)));
}

Repeat::~Repeat() { dropInner(_inner); }

Repeat* Repeat::clone() const
{
    // The inner action holds its own running state, so the copy needs an inner action of its own
    // and cannot share this one.
    FiniteTimeAction* copy = _inner->clone();
    return copy ? create(copy, _times) : nullptr;
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* copy = _inner->reverse();
    return copy ? create(copy, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _round = 0;
    // With a count of 0 the inner action is not started, and the false flag keeps stop and
    // detachFromTarget away from it.
    _innerRunning = _times > 0;
    if (_innerRunning)
        _inner->startWithTarget(target);
}

// Finds the round that the time falls in, closing every round passed on the way. With a 2 s action
// repeated 3 times, t = 0.5 means 3 s: round 0 gets its final update and is stopped, then round 1
// starts and receives (3 - 2) / 2 = 0.5.
void Repeat::update(float t)
{
    const double duration = _inner->getDuration();
    // Instants cannot be placed by time, and the division below needs a positive duration.
    if (duration <= 0) {
        runInstantRound();
        return;
    }
    const double total = duration * static_cast<double>(_times);
    const double time = timeAt(t, total);
    while (_round < _times && _target) {
        if (!_innerRunning) {
            _innerRunning = true;
            _inner->startWithTarget(_target);
        }
        const bool last = _round + 1 == _times;
        const double roundStart = static_cast<double>(_round) * duration;
        // The last round is not closed here. It receives the remaining progress, including values
        // above 1 from an ease, and ends when the Repeat itself is stopped.
        if (duration <= 0 || (!last && (t >= 1 || timeReached(time, roundStart + duration)))) {
            _inner->update(1);
            if (!_target)
                return;
            // The round is counted and marked as ended before the inner action is stopped, so a
            // stop from inside does not reach it twice.
            _innerRunning = false;
            ++_round;
            _inner->stop();
            continue;
        }
        _inner->update(t == 1 ? 1.0f : static_cast<float>((time - roundStart) / duration));
        return;
    }
}

// One round of a zero-duration inner action (one a step, see the header).
void Repeat::runInstantRound()
{
    if (_round >= _times || !_target)
        return;
    if (!_innerRunning) {
        _innerRunning = true;
        _inner->startWithTarget(_target);
    }
    _inner->update(1);
    // The round counts only when the inner action has no rounds of its own left, as with one
    // instant Repeat inside another. Until then it stays running and is updated again on the next
    // call.
    if (!_target || _inner->needsMoreSteps())
        return;
    _innerRunning = false;
    ++_round;
    _inner->stop();
}

// Makes an enclosing Sequence or Spawn hold on to an instant Repeat. For a CallFunc repeated 3
// times this is true after the first and second updates and false after the third, so the function
// runs once in each of three updates.
bool Repeat::needsMoreSteps() const { return _target && _inner->getDuration() <= 0 && _round < _times; }

void Repeat::stop()
{
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::detachFromTarget()
{
    if (_innerRunning)
        _inner->detachFromTarget();
    ActionInterval::detachFromTarget();
}

// ---- RepeatForever ----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    RepeatForever* repeat = new (std::nothrow) RepeatForever();
    return finish(repeat, repeat && repeat->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action)
{
    if (!action)
        return false;
    holdInner(_inner, action);
    // The loop has no end, so no length is passed on. The step method drives the inner action
    // directly and does not use the base class's timing.
    return ActionInterval::initWithDuration(0);
}

RepeatForever::~RepeatForever() { dropInner(_inner); }

RepeatForever* RepeatForever::clone() const
{
    ActionInterval* copy = _inner->clone();
    return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* copy = _inner->reverse();
    return copy ? create(copy) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

// Runs the inner action on its own clock and restarts it as often as the step requires. With a 1 s
// round whose elapsed time has reached 1.25 s, the next round starts and is given the 0.25 s left
// over, so the loop does not drift behind. A carry longer than a round brings the while loop round
// again.
void RepeatForever::step(float dt)
{
    if (!_target)
        return;
    _inner->step(dt);
    const double duration = _inner->getDuration();
    // The time past the end of a round starts the next one in the same step.
    while (_target && _inner->isDone()) {
        // Must be read before the inner action is stopped and started again, since the overrun
        // belongs to the round just finished.
        const double carry = _inner->getElapsedExact() - duration;
        _inner->stop();
        // The checks of _target cover an inner action that ends the loop while being stopped or
        // stepped.
        if (!_target)
            return;
        _inner->startWithTarget(_target);
        if (duration <= 0)
            return;  // a zero-length round runs once per frame
        _inner->step(0);
        if (carry <= 0 || !_target)
            return;
        _inner->step(static_cast<float>(carry));
    }
}

void RepeatForever::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::detachFromTarget()
{
    _inner->detachFromTarget();
    ActionInterval::detachFromTarget();
}

// ---- Speed ----------------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed)
{
    Speed* wrapper = new (std::nothrow) Speed();
    return finish(wrapper, wrapper && wrapper->initWithAction(action, speed));
}

// No duration is set, because the wrapper only changes how fast time reaches the inner action, and
// isDone asks that action directly.
bool Speed::initWithAction(ActionInterval* action, float speed)
{
    if (!action)
        return false;
    holdInner(_inner, action);
    _speed = speed;
    return true;
}

Speed::~Speed() { dropInner(_inner); }

Speed* Speed::clone() const
{
    ActionInterval* copy = _inner->clone();
    return copy ? create(copy, _speed) : nullptr;
}

Speed* Speed::reverse() const
{
    ActionInterval* copy = _inner->reverse();
    return copy ? create(copy, _speed) : nullptr;
}

bool Speed::isDone() const { return _inner->isDone(); }

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

// Scales the time and not the progress: at speed 2 a step of 0.1 s counts as 0.2 s, so the inner
// action takes half as long. At speed 0 the inner action gets no time and holds still.
void Speed::step(float dt)
{
    if (_target)
        _inner->step(dt * _speed);
}

void Speed::stop()
{
    _inner->stop();
    Action::stop();
}

void Speed::detachFromTarget()
{
    _inner->detachFromTarget();
    Action::detachFromTarget();
}

// ---- progress ---------------------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percent) { return build<ProgressTo>(duration, percent); }

bool ProgressTo::initWithDuration(float duration, float percent)
{
    ActionInterval::initWithDuration(duration);
    _to = percent;
    return true;
}

ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }
ProgressTo* ProgressTo::reverse() const { return nullptr; }

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // On a node that is not a ProgressTimer the cast gives null. The action then still takes its
    // full time, but its updates change nothing.
    _timer = dynamic_cast<ProgressTimer*>(target);
    _from = _timer ? _timer->getPercentage() : 0;
}

void ProgressTo::update(float t)
{
    if (_target && _timer)
        _timer->setPercentage(lerp(_from, _to, t));
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent)
{
    return build<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercent, float toPercent)
{
    ActionInterval::initWithDuration(duration);
    _from = fromPercent;
    _to = toPercent;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(_duration, _from, _to); }
// Both ends are given by the caller, so unlike ProgressTo this one can be reversed by swapping
// them.
ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

// The timer's current percentage is not read. The bar jumps to the given start value with the
// first update.
void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _timer = dynamic_cast<ProgressTimer*>(target);
}

void ProgressFromTo::update(float t)
{
    if (_target && _timer)
        _timer->setPercentage(lerp(_from, _to, t));
}

// ---- instant steps -------------------------------------------------------------------------------------

namespace {
// Instants have no duration to initialise, so only the allocation can fail. Each create function
// sets its own field afterwards, before the action is started.
template <class T>
T* buildInstant()
{
    T* action = new (std::nothrow) T();
    return finish(action, action != nullptr);
}
} // namespace

CallFunc* CallFunc::create(std::function<void()> function)
{
    CallFunc* action = buildInstant<CallFunc>();
    if (action)
        action->_function = std::move(function);
    return action;
}

// Copies the function object, so state captured by value is duplicated, while captured pointers
// and references still lead to the same objects.
CallFunc* CallFunc::clone() const { return create(_function); }
// An arbitrary function has no known inverse, so a Sequence that contains one cannot be reversed
// either.
CallFunc* CallFunc::reverse() const { return nullptr; }

// Calls the function once per update, whatever t is. A Sequence or Spawn gives an instant one
// final update for each run, so the function runs once. An empty function is skipped, because
// calling it would throw.
void CallFunc::update(float)
{
    if (_function)
        _function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    CallFuncN* action = buildInstant<CallFuncN>();
    if (action)
        action->_function = std::move(function);
    return action;
}

CallFuncN* CallFuncN::clone() const { return create(_function); }
CallFuncN* CallFuncN::reverse() const { return nullptr; }

// The node is handed to the function, so this version needs a target as well as a function.
void CallFuncN::update(float)
{
    if (_function && _target)
        _function(_target);
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    RemoveSelf* action = buildInstant<RemoveSelf>();
    if (action)
        action->_cleanup = cleanup;
    return action;
}

RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
RemoveSelf* RemoveSelf::reverse() const { return nullptr; }

// Removing the node can end the action tree that is being updated. This is one reason containers
// test _target right after an inner update.
void RemoveSelf::update(float)
{
    if (_target)
        _target->removeFromParentAndCleanup(_cleanup);
}

Show* Show::create() { return buildInstant<Show>(); }
Show* Show::clone() const { return create(); }
// The reverse hides the node even if it was already visible before Show ran.
ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float)
{
    if (_target)
        _target->setVisible(true);
}

Hide* Hide::create() { return buildInstant<Hide>(); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float)
{
    if (_target)
        _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return buildInstant<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling is its own inverse, as two toggles bring back the first state.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

void ToggleVisibility::update(float)
{
    if (_target)
        _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position)
{
    Place* action = buildInstant<Place>();
    if (action)
        action->_position = position;
    return action;
}

Place* Place::clone() const { return create(_position); }
// The position the node had before is not kept, so there is nothing to return to.
Place* Place::reverse() const { return nullptr; }

void Place::update(float)
{
    if (_target)
        _target->setPosition(_position);
}

// ---- ease curves ---------------------------------------------------------------------------------------

namespace tween {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas joined together. Each branch shifts t so that its low point lies at 0, and the
// added constants 0.75, 0.9375 and 0.984375 lift the later dips closer to 1. Neighbouring pieces
// both reach 1 where they meet, so the curve has no jumps, and it ends at 1.
float bounceTime(float t)
{
    if (t < 1 / 2.75f)
        return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The comparison is exact on purpose: only the true ends bypass the formulas, which do not all
// give 0 and 1 there.
bool atEdge(float t) { return t == 0 || t == 1; }
} // namespace

// With a rate of 2, t = 0.5 gives 0.25, a slow start. easeOut uses the inverse exponent and so
// undoes it, turning 0.25 back into 0.5; it needs a rate other than 0.
float easeIn(float t, float rate) { return std::pow(t, rate); }
float easeOut(float t, float rate) { return std::pow(t, 1 / rate); }

float easeInOut(float t, float rate)
{
    t *= 2;
    if (t < 1)
        return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

float sineEaseIn(float t) { return atEdge(t) ? t : 1 - std::cos(t * kPi / 2); }
float sineEaseOut(float t) { return atEdge(t) ? t : std::sin(t * kPi / 2); }
float sineEaseInOut(float t) { return atEdge(t) ? t : -0.5f * (std::cos(kPi * t) - 1); }

float backEaseIn(float t)
{
    if (atEdge(t))
        return t;
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float backEaseOut(float t)
{
    if (atEdge(t))
        return t;
    // Moves the end of the curve to 0, so the overshoot happens just before the finish and the
    // result goes above 1.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

float backEaseInOut(float t)
{
    if (atEdge(t))
        return t;
    // The larger overshoot makes up in part for each half curve being scaled down by 2. The halves
    // meet at 0.5.
    const float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1)
        return t * t * ((s + 1) * t - s) / 2;
    t -= 2;
    return t * t * ((s + 1) * t + s) / 2 + 1;
}

// A sine wave that grows towards the end. The shift s of a quarter period puts the wave at its
// extreme as t nears 1, so the curve meets 1 without a jump. The period is a divisor and must not
// be 0.
float elasticEaseIn(float t, float period)
{
    if (atEdge(t))
        return t;
    const float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}

float elasticEaseOut(float t, float period)
{
    if (atEdge(t))
        return t;
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}

float elasticEaseInOut(float t, float period)
{
    if (atEdge(t))
        return t;
    const float s = period / 4;
    // Maps t to -1..1, so the growing wave fills the first half and the fading one the second.
    // Both give 0.5 at the centre, thanks to the quarter-period shift.
    t = t * 2 - 1;
    if (t < 0)
        return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5f + 1;
}

// The mirror image of bounceEaseOut in both time and value, which puts the small bounces at the
// beginning.
float bounceEaseIn(float t) { return atEdge(t) ? t : 1 - bounceTime(1 - t); }
float bounceEaseOut(float t) { return atEdge(t) ? t : bounceTime(t); }

float bounceEaseInOut(float t)
{
    if (atEdge(t))
        return t;
    if (t < 0.5f)
        return (1 - bounceTime(1 - t * 2)) * 0.5f;
    return bounceTime(t * 2 - 1) * 0.5f + 0.5f;
}

// The edge test matters here: the formula alone gives 0.999 at t = 1, and expoEaseOut would also
// stop just short of 1.
float expoEaseIn(float t) { return atEdge(t) ? t : std::pow(2.0f, 10 * (t - 1)) - 0.001f; }
float expoEaseOut(float t) { return atEdge(t) ? t : 1 - std::pow(2.0f, -10 * t); }

float expoEaseInOut(float t)
{
    if (atEdge(t))
        return t;
    t *= 2;
    if (t < 1)
        return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

} // namespace tween

// ---- ActionEase and the eases ----------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action)
        return false;
    holdInner(_inner, action);
    // The ease keeps time with the inner action's length and feeds it through update, so the inner
    // action's own step is not used.
    return ActionInterval::initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() { dropInner(_inner); }

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::update(float t)
{
    // 0 and 1 go through untouched, because inner actions compare t with 1 to land exactly on
    // their goals. In between, a curve may return values outside 0..1.
    if (_target)
        _inner->update(t == 0 || t == 1 ? t : ease(t));
}

void ActionEase::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::detachFromTarget()
{
    _inner->detachFromTarget();
    ActionInterval::detachFromTarget();
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate)
{
    // Set before the base init, which alone decides whether the init succeeds. On failure
    // buildEase deletes the object.
    _rate = rate;
    return ActionEase::initWithAction(action);
}

bool EaseElastic::initWithAction(ActionInterval* action, float period)
{
    _period = period;
    return ActionEase::initWithAction(action);
}

namespace {
// A null action makes the init fail and gives null, so the clone functions can pass on the result
// of a failed inner clone without testing it.
template <class T, class... Args>
T* buildEase(ActionInterval* action, Args... args)
{
    T* ease = new (std::nothrow) T();
    return finish(ease, ease && ease->initWithAction(action, args...));
}

// Here T is the ease to use for the way back, wrapped around the reversed inner action. An inner
// action without a reverse, such as a MoveTo, gives null.
template <class T, class... Args>
T* reversedEase(const ActionInterval* inner, Args... args)
{
    ActionInterval* reversed = inner ? inner->reverse() : nullptr;
    return reversed ? T::create(reversed, args...) : nullptr;
}
} // namespace

// Writes the four methods of an ease without parameters. Reverse names the class returned by
// reverse(), and Curve is the tween function that shapes the progress.
#define LUMEN_DEFINE_EASE(Name, Reverse, Curve)                                                   \
    Name* Name::create(ActionInterval* action) { return buildEase<Name>(action); }                \
    Name* Name::clone() const { return _inner ? create(_inner->clone()) : nullptr; }               \
    ActionEase* Name::reverse() const { return reversedEase<Reverse>(_inner); }                    \
    float Name::ease(float t) const { return Curve(t); }

// The same for curves with one parameter. Member is the field that holds it, and its value is
// passed on to both the copy and the reverse.
#define LUMEN_DEFINE_EASE_WITH(Name, Reverse, Curve, Param, Member)                                        \
    Name* Name::create(ActionInterval* action, float Param) { return buildEase<Name>(action, Param); }       \
    Name* Name::clone() const { return _inner ? create(_inner->clone(), Member) : nullptr; }                \
    ActionEase* Name::reverse() const { return reversedEase<Reverse>(_inner, Member); }                     \
    float Name::ease(float t) const { return Curve(t, Member); }

// In and Out eases name each other as their reverse, while the InOut curves name themselves. A new
// pair needs both entries, or reverse() would return the wrong kind of ease.
LUMEN_DEFINE_EASE_WITH(EaseIn, EaseOut, tween::easeIn, rate, _rate)
LUMEN_DEFINE_EASE_WITH(EaseOut, EaseIn, tween::easeOut, rate, _rate)
LUMEN_DEFINE_EASE_WITH(EaseInOut, EaseInOut, tween::easeInOut, rate, _rate)
LUMEN_DEFINE_EASE(EaseSineIn, EaseSineOut, tween::sineEaseIn)
LUMEN_DEFINE_EASE(EaseSineOut, EaseSineIn, tween::sineEaseOut)
LUMEN_DEFINE_EASE(EaseSineInOut, EaseSineInOut, tween::sineEaseInOut)
LUMEN_DEFINE_EASE(EaseBackIn, EaseBackOut, tween::backEaseIn)
LUMEN_DEFINE_EASE(EaseBackOut, EaseBackIn, tween::backEaseOut)
LUMEN_DEFINE_EASE(EaseBackInOut, EaseBackInOut, tween::backEaseInOut)
LUMEN_DEFINE_EASE_WITH(EaseElasticIn, EaseElasticOut, tween::elasticEaseIn, period, _period)
LUMEN_DEFINE_EASE_WITH(EaseElasticOut, EaseElasticIn, tween::elasticEaseOut, period, _period)
LUMEN_DEFINE_EASE_WITH(EaseElasticInOut, EaseElasticInOut, tween::elasticEaseInOut, period, _period)
LUMEN_DEFINE_EASE(EaseBounceIn, EaseBounceOut, tween::bounceEaseIn)
LUMEN_DEFINE_EASE(EaseBounceOut, EaseBounceIn, tween::bounceEaseOut)
LUMEN_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut, tween::bounceEaseInOut)
LUMEN_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, tween::expoEaseIn)
LUMEN_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, tween::expoEaseOut)
LUMEN_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut, tween::expoEaseInOut)

#undef LUMEN_DEFINE_EASE
#undef LUMEN_DEFINE_EASE_WITH

} // namespace lumen
