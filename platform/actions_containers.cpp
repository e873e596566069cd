// Containers: sequence, spawn, repeat, repeat-forever and speed.
#include "platform/actions.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/actions_support.h"

namespace lumen {

using namespace action_support;

// ---- Sequence ---------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    Sequence* sequence = new (std::nothrow) Sequence();
    // The null check keeps initWithActions off a failed nothrow allocation; finish() then gets
    // false along with the null pointer.
    return finish(sequence, sequence && sequence->initWithActions(actions));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    // Goes through the vector form, which skips nulls, instead of the variadic one, where a null
    // ends the list: a null first with a real second still yields a sequence of one part.
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    releaseAll(_parts);
    _total = 0;
    for (FiniteTimeAction* part : actions) {
        if (!part)
            continue;
        _parts.push_back(part);
        // Summed in double, in the same order in which update() adds up _nextStart, so the part
        // boundaries and the total agree; the base class gets a copy rounded to float.
        _total += part->getDuration();
    }
    retainAll(_parts);
    return ActionInterval::initWithDuration(static_cast<float>(_total));
}

Sequence::~Sequence() { releaseAll(_parts); }

Sequence* Sequence::clone() const { return copyOfParts<Sequence>(_parts, false); }

Sequence* Sequence::reverse() const { return copyOfParts<Sequence>(_parts, true); }

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Rewinds the cursor without starting a part. Each part starts in update() when its turn
    // comes, so a "to" kind reads the node as the earlier parts left it.
    _next = 0;
    _nextStart = 0;
    _nextStarted = false;
}

void Sequence::update(float t)
{
    const bool atEnd = t >= 1;
    const double time = timeAt(t, _total);
    const std::size_t count = _parts.size();
    // Several parts can finish in one step. With parts of 1 s, 0 s and 2 s and a time of 1.5 s,
    // the first two are each started, completed and stopped, and the third starts and gets (1.5 -
    // 1) / 2 = 0.25.
    while (_next < count && _target) {
        FiniteTimeAction* part = _parts[_next];
        // An ease may pull progress back before the current part's start. That part then gets no
        // update in this step, and finished parts are not replayed, since _next goes down only on
        // a restart.
        if (!atEnd && !timeReached(time, _nextStart))
            return;
        if (!_nextStarted) {
            // Set before the start call, so that a stop() or detach coming from inside it still
            // reaches this part.
            _nextStarted = true;
            part->startWithTarget(_target);
        }
        const double duration = part->getDuration();
        const bool last = _next + 1 == count;
        // A last part with a length is not completed here: it gets its final progress below and
        // its stop from Sequence::stop(). Zero-length parts complete here even in last place,
        // which also keeps the division below away from zero.
        if (duration <= 0 || (!last && (atEnd || timeReached(time, _nextStart + duration)))) {
            part->update(1);
            if (!_target)
                return;  // stopped or dropped from inside the part
            if (part->needsMoreSteps())
                return;  // a repeated instant: its next round comes next step
            // The cursor moves on before the part is stopped, so a stop() of the whole sequence
            // from inside part->stop() cannot stop the same part twice.
            _nextStarted = false;
            ++_next;
            _nextStart += duration;
            part->stop();
            continue;
        }
        // Exactly 1 is passed on as 1, because the quotient could round to just below it and miss
        // the end value.
        part->update(t == 1 ? 1.0f : static_cast<float>((time - _nextStart) / duration));
        return;
    }
}

bool Sequence::needsMoreSteps() const { return _target && _next < _parts.size() && _nextStarted && _parts[_next]->needsMoreSteps(); }

void Sequence::stop()
{
    // At most one part is running: those before _next were stopped when passed, and those after it
    // have not started.
    if (_nextStarted && _next < _parts.size()) {
        _nextStarted = false;
        _parts[_next]->stop();
    }
    ActionInterval::stop();
}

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

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    releaseAll(_parts);
    _total = 0;
    for (FiniteTimeAction* part : actions) {
        if (!part)
            continue;
        _parts.push_back(part);
        // Widening a float to double is exact, so a longest part compares equal to _total in
        // update().
        _total = std::max(_total, static_cast<double>(part->getDuration()));
    }
    retainAll(_parts);
    // Runs parallel to _parts; the loops below index both with the same i, so the two sizes must
    // match.
    _running.assign(_parts.size(), 0);
    return ActionInterval::initWithDuration(static_cast<float>(_total));
}

Spawn::~Spawn() { releaseAll(_parts); }

Spawn* Spawn::clone() const { return copyOfParts<Spawn>(_parts, false); }

Spawn* Spawn::reverse() const { return copyOfParts<Spawn>(_parts, true); }

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Starting a part may end the spawn and clear _target; the remaining parts are then left
    // unstarted and unmarked.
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
        // A longest part is not marked finished here; it stays running until Spawn::stop().
        // Several parts may tie for longest.
        if (duration >= _total && duration > 0) {
            part->update(t);  // a longest part follows the spawn's own progress
            continue;
        }
        // With parts of 2 s and 4 s, at 1 s the short one gets 1 / 2 = 0.5; at 2 s it gets
        // update(1) and stop(), and later steps skip it while the long one goes on.
        if (duration <= 0 || t >= 1 || timeReached(time, duration)) {
            part->update(1);
            if (!_target)
                return;
            // Continues where Sequence returns: the other parts still need their update in this
            // step, and this one stays marked for another round.
            if (part->needsMoreSteps())
                continue;
            _running[i] = 0;
            part->stop();
            continue;
        }
        part->update(static_cast<float>(time / duration));
    }
}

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
            // Cleared before the call, so a nested stop() does not stop this part again.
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

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times)
{
    // The other methods use _inner without a null check, so a null action has to fail here.
    if (!action)
        return false;
    holdInner(_inner, action);
    _times = times;
    // Multiplied in double because a float cannot hold every count: 16777217 would turn into
    // 16777216 before the product.
    return ActionInterval::initWithDuration(
        static_cast<float>(static_cast<double>(action->getDuration()) * static_cast<double>(times)));
}

Repeat::~Repeat() { dropInner(_inner); }

Repeat* Repeat::clone() const
{
    FiniteTimeAction* copy = _inner->clone();
    return copy ? create(copy, _times) : nullptr;
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* copy = _inner->reverse();
    // An inner action without a reverse makes the whole reverse null; otherwise the count stays
    // the same.
    return copy ? create(copy, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _round = 0;
    // With a count of 0 the inner action is not started, and update() finds no round to run.
    _innerRunning = _times > 0;
    if (_innerRunning)
        _inner->startWithTarget(target);
}

void Repeat::update(float t)
{
    const double duration = _inner->getDuration();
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
        // Multiplied afresh rather than accumulated, so rounding errors do not build up over many
        // rounds. With 3 rounds of 2 s and a time of 4.5 s, rounds 0 and 1 finish and round 2 gets
        // (4.5 - 4) / 2 = 0.25.
        const double roundStart = static_cast<double>(_round) * duration;
        if (duration <= 0 || (!last && (t >= 1 || timeReached(time, roundStart + duration)))) {
            _inner->update(1);
            if (!_target)
                return;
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
    // A nested instant repeat keeps its round open until its own count is used up: 2 rounds of an
    // inner 3 take 6 steps.
    if (!_target || _inner->needsMoreSteps())
        return;
    _innerRunning = false;
    ++_round;
    _inner->stop();
}

// Tells the caller that progress 1 does not mean finished: with a zero-length inner action, the
// rounds left decide. A timed inner action runs its rounds from progress alone, so the answer is
// false.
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

void RepeatForever::step(float dt)
{
    if (!_target)
        return;
    _inner->step(dt);
    const double duration = _inner->getDuration();
    // The time past the end of a round starts the next one in the same step.
    while (_target && _inner->isDone()) {
        // Read before the stop and restart, while the inner clock still shows the finished round.
        // With a 1 s round stepped by 2.5 s, 1.5 s carries over, finishes the next round too, and
        // leaves 0.5 s for the one after.
        const double carry = _inner->getElapsedExact() - duration;
        _inner->stop();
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

// The inner clock alone decides: at speed 2, a 3 s action is done after 1.5 s.
bool Speed::isDone() const { return _inner->isDone(); }

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::step(float dt)
{
    // Scaled on each step, so setSpeed() applies from the next step on without moving the progress
    // already made; speed 0 holds the action where it is.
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

} // namespace lumen
