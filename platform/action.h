// Actions: timed changes of a node, run by the action manager once a frame.
//
// Rules the game relies on:
// - An action's first step takes elapsed time 0; each later step adds the
//   frame's dt. Which frame's action step is first depends on when the action
//   was run (a frame dispatches input, then steps actions, then runs updates
//   and timers, see director.h):
//     * from a touch or key handler (input of frame N): frame N's own step,
//       so an action of d seconds ends in frame N + d * 60 (60 frames a second);
//     * from an action's callback (during frame N's step): frame N's own step
//       when the target is the callback's own or one the step has still to
//       reach (targets step in the order they got their first action, so a
//       target with no action yet comes last): ending in frame N + d * 60;
//       a target the step has already passed: frame N + 1's step;
//     * from an update, a timer or a scene's init or onEnter: frame N + 1's
//       step, ending in frame N + 1 + d * 60 (a node not yet in the running
//       scene holds its actions paused until it enters);
//     * between frames (the launch, a test's set-up): the next frame's step.
//   A transition of d seconds is such an action inside its scene: it replaces
//   its scene d + 1/60 s after it starts.
// - A zero-duration action completes on its first step, and a sequence goes
//   straight on to the next part in the same step; a Repeat of a
//   zero-duration action runs one round a step.
// - A part inside a sequence takes its start values when the sequence reaches it.
// - Several actions on one node step in the order they were started.
// - getNumberOfRunningActions counts an action until its last step has run;
//   forever actions always count.
// - Stopping or removing from inside an action's own call-function step is safe.
// - Removing a node with cleanup (or stopAllActions) drops its actions without
//   calling their stop(); an action finishing or stopped by stopAction/stopActionByTag
//   gets stop().
// - An action stopped or dropped from inside its own step goes no further: a
//   sequence cut short by one of its call-function parts runs no later part.
// - Pause is per target and not sticky: pauseTarget pauses the actions the
//   target has now. A target with no actions when paused runs later ones
//   normally; actions added while it still has paused ones join them paused.
//   The target's entry goes when its last action ends, so a later action
//   starts unpaused.
// - Times are kept in double and a step within a microsecond of an action's
//   end counts as its end, so float rounding never costs a frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/node.h"

namespace lumen {

// Whether `time` has reached `mark` (seconds), allowing for the rounding of
// float durations and progress values.
inline bool timeReached(double time, double mark)
{
    double slack = 1e-6 + 2.5e-7 * (time < 0 ? -time : time);
    return time + slack >= mark;
}

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped by tag or pointer.
    virtual void stop();
    // One frame: dt in seconds.
    virtual void step(float dt);
    // Progress t in 0..1 (instant actions get 1; eases may pass values
    // outside while they overshoot, and always end with exactly 1).
    virtual void update(float t);
    // Forgets the target without stop(): the manager calls it when it drops
    // the action. Containers pass it on to the parts they run.
    virtual void detachFromTarget();

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

protected:
    Action() = default;
    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    // True while a zero-duration action still has rounds for later steps
    // after its update(1) (a Repeat of an instant action runs one round a
    // step); containers keep such a part running.
    virtual bool needsMoreSteps() const { return false; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float _duration = 0;
};

// An action with a duration, stepped once per frame. Custom actions derive
// from it: initWithDuration (0 allowed), startWithTarget, update(t), stop,
// clone and reverse.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    float getElapsed() const { return _elapsed; }
    // The same in double, as accumulated.
    double getElapsedExact() const { return _elapsedExact; }
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;
    // Time scaling applied to dt (used by Speed-like wrappers).
    void setAmplitudeRate(float amp) { _amplitudeRate = amp; }
    float getAmplitudeRate() const { return _amplitudeRate; }

protected:
    float _elapsed = 0;
    double _elapsedExact = 0;
    bool _firstTick = true;
    bool _done = false;
    float _amplitudeRate = 1;
};

// Zero-duration actions that act once (call-function, show, hide, place...).
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override;
    void step(float dt) override;
    void update(float t) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool _done = false;
};

// Runs every node's actions. One per director.
//
// Keeps one entry per target, in the order targets got their first action;
// an entry retains its target and its actions and goes when the last action
// ends. Adding and removing actions and targets during update() is safe: an
// action added during a step steps in the same update when the loop reaches
// its entry (see the first rules above); a target whose
// actions are dropped during the step is not touched again.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts the action on the target (startWithTarget runs now). `paused`
    // applies only when the target has no entry yet; otherwise the action
    // joins the entry's state (Node::runAction passes isTargetPaused).
    void addAction(Action* action, Node* target, bool paused);
    // Drops every action of every target, without stop().
    void removeAllActions();
    // Drops the target's actions without calling their stop().
    void removeAllActionsFromTarget(Node* target);
    // These stop() what they remove.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // The target's first running action with that tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
    std::size_t getNumberOfRunningActions() const;
    // Number of targets that have an entry (tests and benchmarks).
    std::size_t getTargetCount() const;

    // Pauses the actions the target has now; nothing when it has none.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // True while the target has an entry and it is paused.
    bool isTargetPaused(Node* target) const;

    // Steps every action once.
    void update(float dt);
    bool validate() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace lumen
