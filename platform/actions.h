// The action kinds: moves, jumps, scales, turns, skews, fades, tints, blinks,
// delays, sequences, spawns, repeats, instant steps, progress, eases and speed.
//
// Every `create` returns an autoreleased action, or null when its arguments
// cannot make one (a null inner action). `clone` gives a fresh copy that has
// not started; `reverse` gives the action that undoes it, or null for kinds
// that have none (the "to" kinds, remove-self, call-function).
//
// What the game may rely on:
// - "To" kinds read their start values from the node when they start (for a
//   part of a sequence: when the sequence reaches it) and end exactly on the
//   value asked for.
// - Moves and jumps stack: each step adds the change of its own progress to
//   the node's current position, so two moves on one node add up and a
//   position set from outside shifts the rest of the move.
// - Fades set whole bytes, truncated: a 7 s fade from 254 to 255 reads 254
//   until its last step.
// - A sequence runs its parts one after another; when a part ends it gets
//   update(1) and stop() before the next one starts, in the same step even
//   when one frame jumps across several parts. Zero-duration parts in a row
//   all run in one step. A spawn runs its parts together and lasts as long as
//   its longest part; a shorter part gets update(1) and stop() when it ends.
// - Repeat runs its inner action n times (n up to 4294967295), stopping and
//   restarting it between rounds. RepeatForever never finishes; an inner
//   action of zero duration runs once per frame.
// - Eases map progress through a curve that gives exactly 0 at 0 and exactly
//   1 at 1; in between they may overshoot (back, elastic).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/action.h"

namespace lumen {

class ProgressTimer;

// ---- moves and jumps ---------------------------------------------------------

class MoveBy : public ActionInterval {
public:
    MoveBy() = default;
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
    // Set by MoveTo: the last step lands exactly here unless something else
    // moved the node meanwhile.
    bool _hasEnd = false;
    bool _shifted = false;
    Vec2 _endPosition;
};

// Moves to a point; an outside position change during the move shifts it.
class MoveTo : public MoveBy {
public:
    MoveTo() = default;
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;
};

// Jumps: y adds height * 4 f (1 - f), f being the phase within the current jump.
class JumpBy : public ActionInterval {
public:
    JumpBy() = default;
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta;
    float _height = 0;
    int _jumps = 1;
    Vec2 _startPosition;
    Vec2 _previousPosition;
    bool _hasEnd = false;
    bool _shifted = false;
    Vec2 _endPosition;
};

class JumpTo : public JumpBy {
public:
    JumpTo() = default;
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;
};

// ---- scale, rotation, skew -----------------------------------------------------

class ScaleTo : public ActionInterval {
public:
    ScaleTo() = default;
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _endX = 1, _endY = 1;
    float _startX = 1, _startY = 1;
};

// Multiplies the scale the node has when it starts.
class ScaleBy : public ScaleTo {
public:
    ScaleBy() = default;
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    float _byX = 1, _byY = 1;
};

// Turns the short way round (at most 180 degrees) and ends on the angle given.
class RotateTo : public ActionInterval {
public:
    RotateTo() = default;
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, float angleX, float angleY);
    bool initWithDuration(float duration, float angleX, float angleY);
    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool _uniform = true;
    float _endX = 0, _endY = 0;
    float _startX = 0, _startY = 0;
    float _diffX = 0, _diffY = 0;
};

class RotateBy : public ActionInterval {
public:
    RotateBy() = default;
    static RotateBy* create(float duration, float angle);
    static RotateBy* create(float duration, float angleX, float angleY);
    bool initWithDuration(float duration, float angleX, float angleY);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool _uniform = true;
    float _byX = 0, _byY = 0;
    float _startX = 0, _startY = 0;
};

class SkewTo : public ActionInterval {
public:
    SkewTo() = default;
    static SkewTo* create(float duration, float skewX, float skewY);
    bool initWithDuration(float duration, float skewX, float skewY);
    SkewTo* clone() const override;
    SkewTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _endX = 0, _endY = 0;
    float _startX = 0, _startY = 0;
};

class SkewBy : public SkewTo {
public:
    SkewBy() = default;
    static SkewBy* create(float duration, float deltaX, float deltaY);
    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    float _byX = 0, _byY = 0;
};

// ---- opacity, colour, visibility ---------------------------------------------------

// From the opacity the node has when it starts to `opacity`, in whole bytes.
class FadeTo : public ActionInterval {
public:
    FadeTo() = default;
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

// To 255 from the current opacity.
class FadeIn : public FadeTo {
public:
    FadeIn() = default;
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

// To 0 from the current opacity.
class FadeOut : public FadeTo {
public:
    FadeOut() = default;
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

// From the current colour to `color`, channel by channel in whole bytes.
class TintTo : public ActionInterval {
public:
    TintTo() = default;
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);
    TintTo* clone() const override;
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B _to;
    Color3B _from;
};

// Hides and shows the node `blinks` times; on stop the node gets back the
// visibility it had when the blink started.
class Blink : public ActionInterval {
public:
    Blink() = default;
    static Blink* create(float duration, int blinks);
    bool initWithDuration(float duration, int blinks);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    int _blinks = 1;
    bool _originalVisible = true;
};

// ---- time ----------------------------------------------------------------------------

class DelayTime : public ActionInterval {
public:
    DelayTime() = default;
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;
};

namespace detail {
// Collects variadic create arguments up to the first null.
inline void appendUntilNull(std::vector<FiniteTimeAction*>& list, bool& ended, FiniteTimeAction* action)
{
    if (!action)
        ended = true;
    else if (!ended)
        list.push_back(action);
}
} // namespace detail

// Parts one after another. `create(a, b, c, nullptr)` and `create(a, b)` both
// work; a null argument ends the list. An empty list makes a sequence that
// does nothing.
class Sequence : public ActionInterval {
public:
    Sequence() = default;
    template <class... Actions>
        requires(sizeof...(Actions) > 0 && (std::is_convertible_v<Actions, FiniteTimeAction*> && ...))
    static Sequence* create(Actions... actions)
    {
        std::vector<FiniteTimeAction*> list;
        bool ended = false;
        (detail::appendUntilNull(list, ended, actions), ...);
        return create(list);
    }
    // Null entries are skipped.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void detachFromTarget() override;
    bool needsMoreSteps() const override;
    const std::vector<FiniteTimeAction*>& getActions() const { return _parts; }

protected:
    std::vector<FiniteTimeAction*> _parts;
    double _total = 0;
    // Parts before _next have finished; _next starts at _nextStart seconds.
    std::size_t _next = 0;
    double _nextStart = 0;
    bool _nextStarted = false;
};

// Parts together; as long as the longest part. Same create forms as Sequence.
class Spawn : public ActionInterval {
public:
    Spawn() = default;
    template <class... Actions>
        requires(sizeof...(Actions) > 0 && (std::is_convertible_v<Actions, FiniteTimeAction*> && ...))
    static Spawn* create(Actions... actions)
    {
        std::vector<FiniteTimeAction*> list;
        bool ended = false;
        (detail::appendUntilNull(list, ended, actions), ...);
        return create(list);
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void detachFromTarget() override;
    bool needsMoreSteps() const override;
    const std::vector<FiniteTimeAction*>& getActions() const { return _parts; }

protected:
    std::vector<FiniteTimeAction*> _parts;
    std::vector<uint8_t> _running;  // 1 while the part has started and not stopped
    double _total = 0;
};

// The inner action `times` times. A zero-duration inner action (an instant)
// runs one round a step, so a huge count cannot freeze a frame.
class Repeat : public ActionInterval {
public:
    Repeat() = default;
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void detachFromTarget() override;
    bool needsMoreSteps() const override;
    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned int getTimes() const { return _times; }

protected:
    void runInstantRound();
    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 1;
    uint64_t _round = 0;  // rounds finished
    bool _innerRunning = false;
};

class RepeatForever : public ActionInterval {
public:
    RepeatForever() = default;
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    void detachFromTarget() override;
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    ActionInterval* _inner = nullptr;
};

// Runs an interval action at `speed` times its pace.
class Speed : public Action {
public:
    Speed() = default;
    static Speed* create(ActionInterval* action, float speed);
    bool initWithAction(ActionInterval* action, float speed);
    ~Speed() override;

    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    void detachFromTarget() override;
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    ActionInterval* _inner = nullptr;
    float _speed = 1;
};

// ---- progress timers ---------------------------------------------------------------

// From the timer's percentage when it starts to `percent`. Does nothing on a
// node that is not a ProgressTimer.
class ProgressTo : public ActionInterval {
public:
    ProgressTo() = default;
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTimer* _timer = nullptr;
    float _to = 0;
    float _from = 0;
};

class ProgressFromTo : public ActionInterval {
public:
    ProgressFromTo() = default;
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool initWithDuration(float duration, float fromPercent, float toPercent);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTimer* _timer = nullptr;
    float _from = 0;
    float _to = 0;
};

// ---- instant steps -----------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    CallFunc() = default;
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    std::function<void()> _function;
};

// Calls the function with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    CallFuncN() = default;
    static CallFuncN* create(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    std::function<void(Node*)> _function;
};

// Removes the node from its parent (with cleanup by default: its actions are
// dropped, so a sequence holding this step ends here).
class RemoveSelf : public ActionInstant {
public:
    RemoveSelf() = default;
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    void update(float t) override;

protected:
    bool _cleanup = true;
};

class Show : public ActionInstant {
public:
    Show() = default;
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    Hide() = default;
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    ToggleVisibility() = default;
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;
};

// Sets the position at once.
class Place : public ActionInstant {
public:
    Place() = default;
    static Place* create(const Vec2& position);
    Place* clone() const override;
    Place* reverse() const override;
    void update(float t) override;

protected:
    Vec2 _position;
};

// ---- eases -----------------------------------------------------------------------------

// The curves, t in 0..1 (exactly 0 at 0 and 1 at 1).
namespace tween {
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineEaseIn(float t);
float sineEaseOut(float t);
float sineEaseInOut(float t);
float backEaseIn(float t);
float backEaseOut(float t);
float backEaseInOut(float t);
float elasticEaseIn(float t, float period);
float elasticEaseOut(float t, float period);
float elasticEaseInOut(float t, float period);
float bounceEaseIn(float t);
float bounceEaseOut(float t);
float bounceEaseInOut(float t);
float expoEaseIn(float t);
float expoEaseOut(float t);
float expoEaseInOut(float t);
} // namespace tween

// Wraps an interval action and feeds it eased progress. The game may derive
// its own ease and override ease(t).
class ActionEase : public ActionInterval {
public:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    ~ActionEase() override;
    ActionInterval* getInnerAction() const { return _inner; }
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void detachFromTarget() override;
    // The eased progress; update() passes 0 and 1 through unchanged.
    virtual float ease(float t) const { return t; }

protected:
    ActionInterval* _inner = nullptr;
};

class EaseRateAction : public ActionEase {
public:
    EaseRateAction() = default;
    bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return _rate; }
    void setRate(float rate) { _rate = rate; }

protected:
    float _rate = 2;
};

class EaseElastic : public ActionEase {
public:
    EaseElastic() = default;
    bool initWithAction(ActionInterval* action, float period = 0.3f);
    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }

protected:
    float _period = 0.3f;
};

#define LUMEN_DECLARE_EASE(Name, Base, Params) \
    class Name : public Base {                  \
    public:                                     \
        static Name* create Params;             \
        Name* clone() const override;           \
        ActionEase* reverse() const override;   \
        float ease(float t) const override;     \
        Name() = default;                       \
    };

LUMEN_DECLARE_EASE(EaseIn, EaseRateAction, (ActionInterval* action, float rate))
LUMEN_DECLARE_EASE(EaseOut, EaseRateAction, (ActionInterval* action, float rate))
LUMEN_DECLARE_EASE(EaseInOut, EaseRateAction, (ActionInterval* action, float rate))
LUMEN_DECLARE_EASE(EaseSineIn, ActionEase, (ActionInterval* action))
LUMEN_DECLARE_EASE(EaseSineOut, ActionEase, (ActionInterval* action))
LUMEN_DECLARE_EASE(EaseSineInOut, ActionEase, (ActionInterval* action))
LUMEN_DECLARE_EASE(EaseBackIn, ActionEase, (ActionInterval* action))
LUMEN_DECLARE_EASE(EaseBackOut, ActionEase, (ActionInterval* action))
LUMEN_DECLARE_EASE(EaseBackInOut, ActionEase, (ActionInterval* action))
LUMEN_DECLARE_EASE(EaseElasticIn, EaseElastic, (ActionInterval* action, float period = 0.3f))
LUMEN_DECLARE_EASE(EaseElasticOut, EaseElastic, (ActionInterval* action, float period = 0.3f))
LUMEN_DECLARE_EASE(EaseElasticInOut, EaseElastic, (ActionInterval* action, float period = 0.3f))
LUMEN_DECLARE_EASE(EaseBounceIn, ActionEase, (ActionInterval* action))
LUMEN_DECLARE_EASE(EaseBounceOut, ActionEase, (ActionInterval* action))
LUMEN_DECLARE_EASE(EaseBounceInOut, ActionEase, (ActionInterval* action))
LUMEN_DECLARE_EASE(EaseExponentialIn, ActionEase, (ActionInterval* action))
LUMEN_DECLARE_EASE(EaseExponentialOut, ActionEase, (ActionInterval* action))
LUMEN_DECLARE_EASE(EaseExponentialInOut, ActionEase, (ActionInterval* action))

#undef LUMEN_DECLARE_EASE

} // namespace lumen

// Callback binders for CallFunc and friends, as the game writes them.
#ifndef CC_CALLBACK_0
#define CC_CALLBACK_0(__selector__, __target__, ...) std::bind(&__selector__, __target__, ##__VA_ARGS__)
#define CC_CALLBACK_1(__selector__, __target__, ...) \
    std::bind(&__selector__, __target__, std::placeholders::_1, ##__VA_ARGS__)
#define CC_CALLBACK_2(__selector__, __target__, ...) \
    std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2, ##__VA_ARGS__)
#endif
