// Interval actions: moves, jumps, scales, rotations, skews, fades, tint,
// blink, delay and progress.
#include "platform/actions.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/progress_timer.h"

#include "platform/actions_support.h"

namespace lumen {

using namespace action_support;

// ---- MoveBy / MoveTo --------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return build<MoveBy>(duration, delta); }

bool MoveBy::initWithDuration(float duration, const Vec2& delta)
{
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
// The same distance the other way, again relative to wherever the node stands at that start.
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

// The target must not be null. Its position is sampled on each start, so one action can be run
// again from a different place.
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
    // _previousPosition holds what this action wrote last, so the helper can compare it with the
    // node's present position. It runs first because the lines below use _startPosition and
    // _shifted.
    followOutsideMoves(_target, _previousPosition, _startPosition, _shifted);
    // A move with a fixed end writes that end itself at t = 1, free of rounding from start +
    // delta. Once _shifted is set the sum is used to the last step, so the displacement is kept.
    Vec2 position = (t == 1 && _hasEnd && !_shifted) ? _endPosition : _startPosition + _delta * t;
    _target->setPosition(position);
    _previousPosition = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return build<MoveTo>(duration, position); }

bool MoveTo::initWithDuration(float duration, const Vec2& position)
{
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    // Turns on the exact final step in MoveBy::update; plain MoveBy leaves the flag alone in its
    // own init.
    _hasEnd = true;
    return true;
}

MoveTo* MoveTo::clone() const { return create(_duration, _endPosition); }
// Only the end is known when the action is built, so no reverse can be made. The other To actions
// in this section return null for the same reason.
MoveTo* MoveTo::reverse() const { return nullptr; }

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // The distance depends on where the node is now: from x = 10 to an end at x = 100, the delta
    // is 90. MoveBy::update then does the rest.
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
// The height keeps its sign, so the way back still arcs in the same direction.
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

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
        // The fractional part restarts at 0 for each jump. With 2 jumps, t = 0.25 gives phase 0.5,
        // the top of the first jump.
        float phase = std::fmod(t * static_cast<float>(_jumps), 1.0f);
        // A parabola that is 0 at both ends of a jump and reaches _height at phase 0.5, since 4 *
        // 0.5 * 0.5 = 1. At t = 1 a whole number of jumps gives phase 0, so the node lands without
        // lift.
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
    // The delta is only a placeholder here; startWithTarget replaces it once the node's position
    // is known.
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
    // Must be set on each start, before the first update, because JumpBy::startWithTarget leaves
    // _delta as it was.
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

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The scale is read at start rather than at creation, so changes made by earlier actions
    // count.
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!_target)
        return;
    // Each axis runs from its own start to its own end, so an uneven scale can become even and the
    // reverse.
    _target->setScaleX(lerp(_startX, _endX, t));
    _target->setScaleY(lerp(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    // The init used here stores the factors as end scales. They are kept in _byX and _byY too,
    // because startWithTarget overwrites the end scales while clone and reverse still need the
    // factors.
    ScaleBy* action = build<ScaleBy>(duration, scaleX, scaleY);
    if (action) {
        action->_byX = scaleX;
        action->_byY = scaleY;
    }
    return action;
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _byX, _byY); }
ScaleBy* ScaleBy::reverse() const { return create(_duration, 1 / _byX, 1 / _byY); }

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Needs the start scales that ScaleTo::startWithTarget has just read. A start of 2 with a
    // factor of 1.5 gives an end of 3, which ScaleTo::update then approaches.
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

// ---- RotateTo / RotateBy -------------------------------------------------------------

namespace {
// The turn from `from` to `to` the short way, in -180..180.
float shortestTurn(float from, float to)
{
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction
    // below is enough. From 350 to 10 the difference is -340, which becomes 20; from 10 to 350 it
    // is 340, which becomes -20.
    float diff = std::fmod(to - from, 360.0f);
    if (diff > 180)
        diff -= 360;
    if (diff < -180)
        diff += 360;
    return diff;
}

// In uniform mode y is ignored and one rotation is set; otherwise the two axes are written
// separately.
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

RotateTo* RotateTo::create(float duration, float angleX, float angleY)
{
    RotateTo* action = build<RotateTo>(duration, angleX, angleY);
    // Set after building, since both factories share one init. The flag, not a comparison of the
    // angles, tells clone which factory to use, so equal angles given separately stay separate.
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

RotateTo* RotateTo::clone() const { return _uniform ? create(_duration, _endX) : create(_duration, _endX, _endY); }
RotateTo* RotateTo::reverse() const { return nullptr; }

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getRotationSkewX();
    // Uniform mode takes one start for both axes, so the Y values follow X.
    _startY = _uniform ? _startX : target->getRotationSkewY();
    _diffX = shortestTurn(_startX, _endX);
    _diffY = shortestTurn(_startY, _endY);
}

void RotateTo::update(float t)
{
    if (!_target)
        return;
    // The last step writes the requested angle, not the sum. Going from 350 to 10 climbs towards
    // 370, and the node is then set to 10, the same heading within the usual range.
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
// Stays in the same mode as the original, with each turn negated.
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
    // The turn is not shortened as in RotateTo: a _byX of 720 gives two full turns.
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
    // Skew is blended between the raw values, with no search for the shorter way round as RotateTo
    // does.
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

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY)
{
    // As with ScaleBy, the shared init puts the deltas into the end fields for the time being, and
    // the separate copies survive the overwrite at start.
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
    // Skew adds up where scale multiplies: a start of 10 with a delta of 15 ends at 25, and the
    // reverse delta of -15 returns to 10.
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

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // FadeIn and FadeOut inherit this, so they too begin at the node's current opacity. A FadeIn
    // on a node already at 255 changes nothing visible.
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (_target)
        _target->setOpacity(lerpByte(_fromOpacity, _toOpacity, t));
}

FadeIn* FadeIn::create(float duration) { return build<FadeIn>(duration, uint8_t{255}); }
FadeIn* FadeIn::clone() const { return create(_duration); }
// Can be reversed although FadeTo cannot, because the opposite end is fixed. The way back ends at
// 0, whatever the opacity was before the fade in.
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
    // Taken when the action starts, so the blend begins with the colour the node shows then.
    _from = target->getColor();
}

void TintTo::update(float t)
{
    // The three channels are blended separately and written in one call.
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
// The pattern has no direction, so a copy serves as the reverse.
Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Remembered because the blinking overwrites visibility; stop puts it back.
    _originalVisible = target->isVisible();
}

void Blink::update(float t)
{
    // A count of zero or less would make the slice below meaningless, and zero would divide by
    // zero, so visibility is left alone.
    if (!_target || _blinks <= 0)
        return;
    float slice = 1.0f / static_cast<float>(_blinks);
    float within = std::fmod(t, slice);
    // Each slice is hidden first and visible after its middle. With 2 blinks a slice is 0.5: t =
    // 0.1 is hidden, t = 0.3 is visible, and t = 1 wraps to 0 and is hidden again, so the final
    // state depends on stop.
    _target->setVisible(within > slice / 2);
}

void Blink::stop()
{
    // Done before the base class stops, so it does not depend on what that call does to _target.
    // An ease around a Blink forwards its stop to reach this point.
    if (_target)
        _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

// ---- DelayTime ------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return build<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(_duration); }
DelayTime* DelayTime::reverse() const { return create(_duration); }
// Only the duration matters; the node is left untouched while the time passes.
void DelayTime::update(float) {}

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
    // Gives null for any other kind of node. The action then still runs its time, but update has
    // no effect.
    _timer = dynamic_cast<ProgressTimer*>(target);
    // The start value is read from the timer, which is why this action, unlike ProgressFromTo,
    // cannot build a reverse.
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
// Both ends are given at creation, so swapping them is enough: 20 to 80 becomes 80 to 20.
ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The timer's own percentage is not read; the first update moves it to the range given at
    // creation, even if it stood elsewhere.
    _timer = dynamic_cast<ProgressTimer*>(target);
}

void ProgressFromTo::update(float t)
{
    if (_target && _timer)
        _timer->setPercentage(lerp(_from, _to, t));
}

} // namespace lumen
