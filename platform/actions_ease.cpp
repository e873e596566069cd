// Ease curves and the ease actions that wrap an inner action.
#include "platform/actions.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/actions_support.h"

namespace lumen {

using namespace action_support;

// ---- ease curves ---------------------------------------------------------------------------------------

namespace tween {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas share the factor 7.5625 and are shifted so that neighbours meet at 1, where the
// bounce touches its goal. The added constants are the low points between touches. For t = 0.5 the
// second branch applies: t becomes about -0.0455 and the result is 0.0156 + 0.75 = 0.7656.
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

// Most curves below return these two values untouched because their formulas can miss them
// slightly. At t = 1 expoEaseOut would otherwise give 1 - 2^-10, about 0.999.
bool atEdge(float t) { return t == 0 || t == 1; }
} // namespace

float easeIn(float t, float rate) { return std::pow(t, rate); }
// The inverse of easeIn at the same rate: with rate 2, easeIn maps 0.5 to 0.25 and easeOut maps
// 0.25 back to 0.5. The rate has to be positive for the ends to stay at 0 and 1.
float easeOut(float t, float rate) { return std::pow(t, 1 / rate); }

float easeInOut(float t, float rate)
{
    // Doubling t lets each branch cover one half. With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125
    // and t = 0.75 gives 1 - 0.125 = 0.875; the branches meet at 0.5.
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
    // The bracket is negative until t reaches about 0.63, so the inner action is first driven
    // behind its start. At t = 0.5 the result is 0.25 * (1.3508 - 1.7016), about -0.088.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float backEaseOut(float t)
{
    if (atEdge(t))
        return t;
    // Shifting t to -1..0 makes this the mirror 1 - backEaseIn(1 - t), so it overshoots the goal
    // instead: about 1.088 at t = 0.5.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

float backEaseInOut(float t)
{
    if (atEdge(t))
        return t;
    const float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1)
        return t * t * ((s + 1) * t - s) / 2;
    t -= 2;
    return t * t * ((s + 1) * t + s) / 2 + 1;
}

float elasticEaseIn(float t, float period)
{
    if (atEdge(t))
        return t;
    // A shift of a quarter period puts the sine at -1 when the shifted t is 0, so the negated
    // product lands on 1 at the end. The period is a divisor and must not be zero.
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
    // Maps t to -1..1: the swing grows up to the midpoint and decays after it. At 0 the sine is
    // -1, so the second branch starts at 0.5.
    t = t * 2 - 1;
    if (t < 0)
        return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5f + 1;
}

float bounceEaseIn(float t) { return atEdge(t) ? t : 1 - bounceTime(1 - t); }
float bounceEaseOut(float t) { return atEdge(t) ? t : bounceTime(t); }

float bounceEaseInOut(float t)
{
    if (atEdge(t))
        return t;
    // The first half is the mirrored bounce at half size, the second the plain one. With
    // bounceTime(0.5) = 0.7656, t = 0.25 gives about 0.117 and t = 0.75 about 0.883.
    if (t < 0.5f)
        return (1 - bounceTime(1 - t * 2)) * 0.5f;
    return bounceTime(t * 2 - 1) * 0.5f + 0.5f;
}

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
    // Paired with dropInner in the destructor. The lifecycle methods below use _inner without a
    // check, so they rely on this step having run.
    holdInner(_inner, action);
    // Taking over the inner duration makes the ease and its inner action span the same time.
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
    // Exact 0 and 1 bypass the curve, so inner actions that test t == 1, such as MoveTo, see that
    // value and can write their exact end. In between, a curve may hand over values outside 0..1.
    if (_target)
        _inner->update(t == 0 || t == 1 ? t : ease(t));
}

void ActionEase::stop()
{
    // Forwarded so that an inner action with its own ending work, such as Blink restoring
    // visibility, gets to do it.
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
    _rate = rate;
    return ActionEase::initWithAction(action);
}

bool EaseElastic::initWithAction(ActionInterval* action, float period)
{
    _period = period;
    return ActionEase::initWithAction(action);
}

namespace {
template <class T, class... Args>
T* buildEase(ActionInterval* action, Args... args)
{
    // A failed allocation yields null, and the && then skips the init call.
    T* ease = new (std::nothrow) T();
    return finish(ease, ease && ease->initWithAction(action, args...));
}

// Null passes through: an inner action without a reverse, such as MoveTo, leaves the ease without
// one too.
template <class T, class... Args>
T* reversedEase(const ActionInterval* inner, Args... args)
{
    ActionInterval* reversed = inner ? inner->reverse() : nullptr;
    return reversed ? T::create(reversed, args...) : nullptr;
}
} // namespace

// Clones copy the inner action as well, so the two eases do not drive the same one. Reversing
// needs both halves: the inner action is reversed and the curve is swapped for its Reverse
// partner.
#define LUMEN_DEFINE_EASE(Name, Reverse, Curve)                                                   \
    Name* Name::create(ActionInterval* action) { return buildEase<Name>(action); }                \
    Name* Name::clone() const { return _inner ? create(_inner->clone()) : nullptr; }               \
    ActionEase* Name::reverse() const { return reversedEase<Reverse>(_inner); }                    \
    float Name::ease(float t) const { return Curve(t); }

// Same as above for curves with a parameter. Member carries it unchanged into the curve, the clone
// and the reverse.
#define LUMEN_DEFINE_EASE_WITH(Name, Reverse, Curve, Param, Member)                                        \
    Name* Name::create(ActionInterval* action, float Param) { return buildEase<Name>(action, Param); }       \
    Name* Name::clone() const { return _inner ? create(_inner->clone(), Member) : nullptr; }                \
    ActionEase* Name::reverse() const { return reversedEase<Reverse>(_inner, Member); }                     \
    float Name::ease(float t) const { return Curve(t, Member); }

// In and Out types name each other as Reverse, while InOut types name themselves. A new ease must
// follow this pairing for a double reverse to return to its own type.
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
