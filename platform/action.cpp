/*
 * Turns elapsed time into progress for single actions, and keeps the per-target entries from which
 * the manager steps them. addAction files an action in its target's entry and starts it; update()
 * steps the live, unpaused entries in order and takes out what reports done. Removal has a fixed
 * order: slot out, stop or detach, queue the release, then compact and flush. While update() holds
 * the lock, the last two steps return at once and are made up for at its end, so callbacks may add
 * and remove actions during a step.
 */
#include "platform/action.h"

#include <algorithm>
#include <unordered_map>

#include "platform/log.h"

namespace lumen {

// ---- Action ------------------------------------------------------------------

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target)
{
    // Kept through stop() and detachFromTarget(), which clear only _target; removeAction looks the
    // entry up by it.
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

void Action::detachFromTarget() { _target = nullptr; }

// ---- ActionInterval ------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration)
{
    // Written so that NaN becomes 0 as well as a negative value; a duration of 0 ends on the first
    // step.
    _duration = duration > 0 ? duration : 0;
    _elapsed = 0;
    _elapsedExact = 0;
    _firstTick = true;
    _done = false;
    return true;
}

// A part with rounds left is not done even when its progress has reached 1, so the manager keeps
// stepping it.
bool ActionInterval::isDone() const { return _done && !needsMoreSteps(); }

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _elapsed = 0;
    _elapsedExact = 0;
    _firstTick = true;
    _done = false;
}

void ActionInterval::step(float dt)
{
    // The first step ignores dt and shows the start state. An action of 0.1 s at 60 frames a
    // second therefore takes seven steps: one at 0 and six that add 1/60 s each.
    if (_firstTick)
        _firstTick = false;
    else
        _elapsedExact += static_cast<double>(dt) * _amplitudeRate;
    _elapsed = static_cast<float>(_elapsedExact);

    // Stays 1 for a zero duration, which also avoids the division, and at the end, so the last
    // update gets exactly 1. Halfway, 0.25 s of 0.5 s gives 0.5. The lower bound holds t at 0 if
    // the elapsed time goes negative.
    float t = 1;
    if (_duration > 0 && !timeReached(_elapsedExact, _duration))
        t = std::max(0.0f, static_cast<float>(_elapsedExact / _duration));
    _done = t >= 1;
    update(t);
}

// ---- ActionInstant -------------------------------------------------------------

bool ActionInstant::isDone() const { return _done; }

void ActionInstant::step(float)
{
    _done = true;
    update(1);
}

void ActionInstant::update(float) {}

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    // Lets an instance that has already run be started again.
    _done = false;
}

// ---- ActionManager -------------------------------------------------------------
//
// Entries live in one vector in the order their targets arrived. While
// update() runs, removals only null the slots and mark entries dead; the
// vectors are compacted once nothing iterates them.

namespace {

struct Element {
    Node* target = nullptr;         // retained while the entry is alive
    std::vector<Action*> actions;   // retained; null slots wait for compaction
    // Number of non-null slots. An entry whose count falls to 0 is killed at once, so a live entry
    // holds at least one action once addAction is through.
    std::size_t live = 0;
    bool paused = false;
    bool dead = false;
    bool hasHoles = false;
};

} // namespace

struct ActionManager::Impl {
    std::vector<Element*> elements;
    // Live entries only: kill() erases the key at once, so a target that gets a new action
    // afterwards gets a new entry at the end of the vector.
    std::unordered_map<const Node*, Element*> byTarget;
    std::vector<Ref*> pendingRelease;
    std::size_t deadCount = 0;
    bool locked = false;
    bool hasHoles = false;

    Element* find(const Node* target) const
    {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Queued; flushReleases() releases once nothing iterates.
    void releaseLater(Ref* object) { pendingRelease.push_back(object); }

    void flushReleases()
    {
        if (locked)
            return;
        // A release may free an object whose destructor calls back in.
        while (!pendingRelease.empty()) {
            // Taken off the queue before the release, since a destructor that calls back in may
            // flush again and would otherwise release the same object twice.
            Ref* object = pendingRelease.back();
            pendingRelease.pop_back();
            object->release();
        }
    }

    // Takes slot `index` out of the entry; returns the action (still retained
    // by the caller's reference from the entry).
    Action* takeSlot(Element* e, std::size_t index)
    {
        Action* action = e->actions[index];
        // Erasing here would shift the next action into the slot update() is working on, and its
        // loop would pass over that action. A null slot keeps the indices valid.
        if (locked) {
            e->actions[index] = nullptr;
            e->hasHoles = true;
            hasHoles = true;
        } else {
            e->actions.erase(e->actions.begin() + static_cast<std::ptrdiff_t>(index));
        }
        --e->live;
        if (e->live == 0)
            kill(e);
        return action;
    }

    // Ends the entry for lookups but leaves its memory to compact(), so callers may still read the
    // entry until then.
    void kill(Element* e)
    {
        if (e->dead)
            return;
        e->dead = true;
        ++deadCount;
        byTarget.erase(e->target);
        releaseLater(e->target);
        e->target = nullptr;
    }

    // Squeezes out null slots and dead entries. Outside update() dead entries
    // wait until they are half of all, so tearing down n targets stays O(n).
    void compact(bool force = false)
    {
        if (locked)
            return;
        if (hasHoles) {
            for (Element* e : elements) {
                if (!e->hasHoles)
                    continue;
                std::erase(e->actions, nullptr);
                e->hasHoles = false;
            }
            hasHoles = false;
        }
        // With ten entries, five dead ones wait (10 is not above 10) and the sixth triggers the
        // sweep.
        if (deadCount > 0 && (force || deadCount * 2 > elements.size())) {
            std::erase_if(elements, [](Element* e) {
                if (!e->dead)
                    return false;
                delete e;
                return true;
            });
            deadCount = 0;
        }
    }

    // Returns the number of slots when the action is not there. Pass no null: it would match an
    // emptied slot.
    std::size_t indexOf(const Element* e, const Action* action) const
    {
        for (std::size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i] == action)
                return i;
        return e->actions.size();
    }
};

ActionManager::ActionManager() : _impl(std::make_unique<Impl>()) {}

ActionManager::~ActionManager()
{
    // Goes through the normal removal so that the references to actions and targets are given
    // back.
    removeAllActions();
    _impl->compact();
    for (Element* e : _impl->elements)
        delete e;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;
    Element* e = _impl->find(target);
    if (!e) {
        e = new Element();
        e->target = target;
        // Taken over only for a new entry; an existing one keeps its own state.
        e->paused = paused;
        target->retain();
        _impl->elements.push_back(e);
        _impl->byTarget.emplace(target, e);
    }
    // A second copy would be stepped twice a frame. A new entry has no slots and cannot end up
    // here, so returning leaves no empty entry behind.
    if (_impl->indexOf(e, action) != e->actions.size()) {
        log("ActionManager: action already running on this target");
        return;
    }
    action->retain();
    e->actions.push_back(action);
    ++e->live;
    // Comes last, when the action is already filed and counted, so code run by the start finds a
    // complete entry.
    action->startWithTarget(target);
}

void ActionManager::removeAllActions()
{
    // A copy, because removal may compact the vector. A target whose entry has gone in the
    // meantime is merely not found.
    std::vector<Node*> targets;
    for (const Element* e : _impl->elements)
        if (!e->dead)
            targets.push_back(e->target);
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Element* e = _impl->find(target);
    if (!e)
        return;
    // Backwards, so that erasing a slot leaves the indices still to come unchanged. Taking the
    // last action kills the entry, but its memory lasts until compact() below.
    for (std::size_t i = e->actions.size(); i-- > 0;) {
        if (!e->actions[i])
            continue;
        Action* action = _impl->takeSlot(e, i);
        action->detachFromTarget();
        _impl->releaseLater(action);
    }
    _impl->compact();
    _impl->flushReleases();
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    Element* e = _impl->find(action->getOriginalTarget());
    if (!e)
        return;
    std::size_t index = _impl->indexOf(e, action);
    if (index == e->actions.size())
        return;
    // Out of the entry before stop(), so whatever stop() calls no longer finds it running; the
    // entry's reference, released later, keeps the action alive meanwhile.
    _impl->takeSlot(e, index);
    action->stop();
    _impl->releaseLater(action);
    _impl->compact();
    _impl->flushReleases();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Element* e = _impl->find(target);
    if (!e)
        return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        Action* action = e->actions[i];
        if (action && action->getTag() == tag) {
            // Return straight after this: the removal may have shifted the slots or freed the
            // entry.
            removeAction(action);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    // Each stop() may change the entry, so look it up afresh every time.
    for (;;) {
        Element* e = _impl->find(target);
        if (!e)
            return;
        Action* found = nullptr;
        for (Action* action : e->actions)
            if (action && action->getTag() == tag) {
                found = action;
                break;
            }
        if (!found)
            return;
        removeAction(found);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    const Element* e = _impl->find(target);
    if (!e)
        return nullptr;
    for (Action* action : e->actions)
        if (action && action->getTag() == tag)
            return action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const Element* e = _impl->find(target);
    // Uses the count rather than the vector's size, which during update() still includes emptied
    // slots.
    return e ? e->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const
{
    const Element* e = _impl->find(target);
    if (!e)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [tag](Action* a) { return a && a->getTag() == tag; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const
{
    std::size_t count = 0;
    for (const Element* e : _impl->elements)
        if (!e->dead)
            count += e->live;
    return count;
}

std::size_t ActionManager::getTargetCount() const { return _impl->byTarget.size(); }

void ActionManager::pauseTarget(Node* target)
{
    if (Element* e = _impl->find(target))
        e->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* e = _impl->find(target))
        e->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const
{
    const Element* e = _impl->find(target);
    return e && e->paused;
}

void ActionManager::update(float dt)
{
    Impl& impl = *_impl;
    // A call from inside a step does nothing; otherwise actions would step twice in one frame.
    if (impl.locked)
        return;
    // Forced, so the loop starts without dead entries, even when they are fewer than half.
    impl.compact(true);
    impl.locked = true;
    // The sizes are read again at every turn: an action added during the
    // steps, to this entry or to one still ahead (a new target comes last),
    // steps in this update when the loop reaches it.
    for (std::size_t i = 0; i < impl.elements.size(); ++i) {
        Element* e = impl.elements[i];
        if (e->dead || e->paused)
            continue;
        // No retain needed here: while locked, whatever is dropped is only
        // queued for release, so targets and actions outlive the loop, and
        // entries are freed only by compact().
        for (std::size_t k = 0; k < e->actions.size() && !e->dead && !e->paused; ++k) {
            Action* action = e->actions[k];
            if (!action)
                continue;
            action->step(dt);
            // If the step removed its own action, the slot is now null and the removal has already
            // been dealt with; taking it again would count it down and release it twice.
            if (e->actions[k] == action && action->isDone()) {
                impl.takeSlot(e, k);
                action->stop();
                impl.releaseLater(action);
            }
        }
    }
    // Unlock first, or the two calls below would return at once. Compacting before flushing means
    // destructors that call back in meet tidy vectors.
    impl.locked = false;
    impl.compact();
    impl.flushReleases();
}

// Checks the bookkeeping without changing it: slot counts, the index by target and each action's
// original target. It logs every mismatch it meets instead of stopping at the first.
bool ActionManager::validate() const
{
    bool ok = true;
    std::size_t alive = 0;
    for (const Element* e : _impl->elements) {
        if (e->dead)
            continue;
        ++alive;
        std::size_t live = static_cast<std::size_t>(std::count_if(
            e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
        if (live != e->live || live == 0) {
            log("ActionManager: entry with %zu actions counts %zu", live, e->live);
            ok = false;
        }
        if (_impl->find(e->target) != e) {
            log("ActionManager: entry not indexed by its target");
            ok = false;
        }
        for (Action* a : e->actions)
            if (a && a->getOriginalTarget() != e->target) {
                log("ActionManager: action held by the wrong target");
                ok = false;
            }
    }
    // Catches keys left in the index without a live entry, which the loop over the entries cannot
    // see.
    if (alive != _impl->byTarget.size()) {
        log("ActionManager: %zu live entries, %zu indexed", alive, _impl->byTarget.size());
        ok = false;
    }
    return ok;
}

} // namespace lumen
