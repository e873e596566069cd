/*
 * Runs node updates sorted by priority, then timers that gather time until a delay or interval is
 * reached. A vector owns each entry and fixes the running order, and a map by target finds the
 * live ones. While update() walks the vectors, removal only marks an entry dead and takes it out
 * of its map, and new updates wait in a side list; the end of the pass deletes and merges. Frame
 * numbers keep a timer from counting the frame it was scheduled in. A separate queue under a mutex
 * takes functions from other threads.
 */
#include "platform/scheduler.h"

#include <cstdint>
#include <algorithm>
#include <unordered_map>

#include "platform/action.h"
#include "platform/log.h"

namespace lumen {

namespace {

// One scheduled callback, either a selector on a Ref or a func under a key; selector decides
// which, and key stays empty for a selector timer.
struct Timer {
    const void* target = nullptr;
    Ref* owner = nullptr; // kept alive during the callback when known
    std::string key;
    SEL_SCHEDULE selector = nullptr;
    SchedulerFunc func;
    double interval = 0;
    double delay = 0;
    // Runs beyond the first: 2 gives three calls, as countRun stops once timesExecuted exceeds it.
    unsigned int repeat = 0;
    bool forever = false;
    bool useDelay = false;
    double elapsed = 0;
    // The frame whose scheduler pass only starts this timer's clock (the
    // frame it was scheduled in), or -1 when it was scheduled between frames.
    int64_t clockFrame = -1;
    unsigned int timesExecuted = 0;
    bool paused = false;
    bool dead = false;

    // The !selector test keeps a keyed search from hitting a selector timer of the same target,
    // whose key is empty.
    bool matches(const void* t, const std::string& k) const { return !dead && target == t && !selector && key == k; }
    bool matches(const void* t, SEL_SCHEDULE s) const { return !dead && target == t && selector == s; }
};

struct UpdateEntry {
    Node* target = nullptr;
    int priority = 0;
    uint64_t seq = 0;
    bool paused = false;
    bool dead = false;
};

bool updateRunsBefore(const UpdateEntry* a, const UpdateEntry* b)
{
    if (a->priority != b->priority)
        return a->priority < b->priority;
    return a->seq < b->seq;
}

} // namespace

// Ownership: timers, updates and pendingUpdates own their entries, while liveTimers and
// liveUpdates only point at those not dead. An entry in updates is never also in pendingUpdates,
// so the destructor deletes each once.
struct Scheduler::Impl {
    std::vector<Timer*> timers; // registration order
    std::unordered_map<const void*, std::vector<Timer*>> liveTimers;
    std::vector<UpdateEntry*> updates; // by priority, then registration
    std::vector<UpdateEntry*> pendingUpdates; // added during update(), merged after it
    std::unordered_map<const void*, UpdateEntry*> liveUpdates;
    uint64_t nextSeq = 1;
    bool updating = false;
    int64_t frame = 0;
    bool frameOpen = false;

    ~Impl()
    {
        for (Timer* t : timers)
            delete t;
        for (UpdateEntry* e : updates)
            delete e;
        for (UpdateEntry* e : pendingUpdates)
            delete e;
    }

    Timer* findTimer(const void* target, const std::string& key) const
    {
        auto it = liveTimers.find(target);
        if (it == liveTimers.end())
            return nullptr;
        for (Timer* t : it->second)
            if (t->matches(target, key))
                return t;
        return nullptr;
    }

    Timer* findTimer(const void* target, SEL_SCHEDULE selector) const
    {
        auto it = liveTimers.find(target);
        if (it == liveTimers.end())
            return nullptr;
        for (Timer* t : it->second)
            if (t->matches(target, selector))
                return t;
        return nullptr;
    }

    // New entries join the paused state of the target's live entries; a
    // target with none takes the caller's flag (not sticky).
    bool pausedForNewTimer(const void* target, bool requested) const
    {
        auto it = liveTimers.find(target);
        if (it == liveTimers.end() || it->second.empty())
            return requested;
        // The first timer speaks for all of the target: pauseTarget and resumeTarget set the whole
        // list, and new timers copy its state.
        return it->second.front()->paused;
    }

    void addTimer(Timer* t)
    {
        // Outside a frame the timer gets -1 and counts the whole of the next pass; inside one it
        // gets the current number, and stepTimer skips it until the number changes.
        t->clockFrame = frameOpen ? frame : -1;
        timers.push_back(t);
        liveTimers[t->target].push_back(t);
    }

    // Ends a timer at once for lookups, but frees it only outside a pass: stepTimer reads t->dead
    // after the callback, and the loop in update() walks timers by index, so neither may lose the
    // object or see the vector shift.
    void killTimer(Timer* t)
    {
        if (t->dead)
            return;
        t->dead = true;
        auto it = liveTimers.find(t->target);
        if (it != liveTimers.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), t), list.end());
            if (list.empty())
                liveTimers.erase(it);
        }
        if (!updating)
            purgeTimers();
    }

    // Covers entries still in pendingUpdates too: the map does not tell the two vectors apart, and
    // purgeUpdates clears the dead out of both.
    void killUpdate(const void* target)
    {
        auto it = liveUpdates.find(target);
        if (it == liveUpdates.end())
            return;
        it->second->dead = true;
        liveUpdates.erase(it);
        if (!updating)
            purgeUpdates();
    }

    void purgeTimers()
    {
        // The partition keeps the survivors in order of registration, which is their running
        // order, and leaves the dead ones intact behind them to be deleted; remove_if would leave
        // unspecified pointers there.
        auto dead = std::stable_partition(timers.begin(), timers.end(), [](Timer* t) { return !t->dead; });
        for (auto it = dead; it != timers.end(); ++it)
            delete *it;
        timers.erase(dead, timers.end());
    }

    void purgeUpdates()
    {
        auto keep = [](UpdateEntry* e) { return !e->dead; };
        auto dead = std::stable_partition(updates.begin(), updates.end(), keep);
        for (auto it = dead; it != updates.end(); ++it)
            delete *it;
        updates.erase(dead, updates.end());
        auto deadPending = std::stable_partition(pendingUpdates.begin(), pendingUpdates.end(), keep);
        for (auto it = deadPending; it != pendingUpdates.end(); ++it)
            delete *it;
        pendingUpdates.erase(deadPending, pendingUpdates.end());
        if (updating)
            return;
        for (UpdateEntry* e : pendingUpdates)
            updates.insert(std::upper_bound(updates.begin(), updates.end(), e, updateRunsBefore), e);
        pendingUpdates.clear();
    }

    // Holds a reference to the owner across the call, so a callback that removes its node does not
    // free the object it is running in. The cast back to Ref* fits because only the selector
    // overload of schedule sets selector, and it stores a Ref* as target.
    static void trigger(Timer* t, float dt)
    {
        Ref* owner = t->owner;
        if (owner)
            owner->retain();
        if (t->selector)
            (static_cast<Ref*>(const_cast<void*>(t->target))->*(t->selector))(dt);
        else if (t->func)
            t->func(dt);
        if (owner)
            owner->release();
    }

    // Returns false when the timer has run its course.
    bool countRun(Timer* t)
    {
        ++t->timesExecuted;
        // timesExecuted already includes this run: with repeat 0 the first run gives 1 > 0 and
        // ends the timer.
        if (!t->forever && t->timesExecuted > t->repeat) {
            killTimer(t);
            return false;
        }
        return true;
    }

    // Advances one timer by dt and makes the runs that are due. The first run after a delay is
    // handled apart, then comes either the every-frame case or the interval loop. After each
    // trigger dead is checked, since the callback may have unscheduled its own timer.
    void stepTimer(Timer* t, double dt)
    {
        if (t->clockFrame == frame)
            return; // scheduled during this frame: its clock starts now
        t->elapsed += dt;
        if (t->useDelay) {
            if (!timeReached(t->elapsed, t->delay))
                return;
            // The callback gets the nominal delay, not the time really passed; the surplus stays
            // in elapsed. A delay of 0.5 reached at 0.6 passes 0.5 and leaves 0.1 towards the
            // interval.
            trigger(t, static_cast<float>(t->delay));
            if (t->dead)
                return;
            t->elapsed -= t->delay;
            t->useDelay = false;
            if (!countRun(t))
                return;
            // Leftover time is kept: if 0.01 remains and the next frame adds 0.02, the every-frame
            // branch passes 0.03.
            if (t->interval <= 0)
                return; // an every-frame timer runs again next frame
        }
        if (t->interval <= 0) {
            trigger(t, static_cast<float>(t->elapsed));
            if (t->dead)
                return;
            t->elapsed = 0;
            countRun(t);
            return;
        }
        // A long frame makes up for missed runs: interval 0.1 with 0.35 gathered gives three calls
        // of 0.1 and leaves 0.05, unless the repeat count ends the timer sooner.
        while (timeReached(t->elapsed, t->interval)) {
            trigger(t, static_cast<float>(t->interval));
            if (t->dead)
                return;
            t->elapsed -= t->interval;
            if (!countRun(t))
                return;
        }
    }
};

Scheduler::Scheduler() : _impl(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

namespace {

// A negative interval or delay becomes 0, which means every frame or no delay; NaN does too, as it
// fails the comparison.
Timer* makeTimer(const void* target, float interval, unsigned int repeat, float delay, bool paused)
{
    Timer* t = new Timer();
    t->target = target;
    t->interval = interval > 0 ? interval : 0;
    t->repeat = repeat;
    t->forever = repeat == CC_REPEAT_FOREVER;
    t->delay = delay > 0 ? delay : 0;
    t->useDelay = delay > 0;
    t->paused = paused;
    return t;
}

} // namespace

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key)
{
    // A second call for the same target and key changes the interval alone; callback, repeat,
    // delay and paused are dropped, so the first callback stays in force.
    if (Timer* existing = _impl->findTimer(target, key)) {
        existing->interval = interval > 0 ? interval : 0;
        return;
    }
    Timer* t = makeTimer(target, interval, repeat, delay, _impl->pausedForNewTimer(target, paused));
    t->key = key;
    t->func = callback;
    _impl->addTimer(t);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key)
{
    schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

// Differs from the keyed schedule by setting owner, which trigger retains; a plain void* target
// offers nothing to retain.
void Scheduler::scheduleForNode(const SchedulerFunc& callback, Node* target, float interval, unsigned int repeat,
                                float delay, bool paused, const std::string& key)
{
    void* key_target = target;
    if (Timer* existing = _impl->findTimer(key_target, key)) {
        existing->interval = interval > 0 ? interval : 0;
        return;
    }
    Timer* t = makeTimer(key_target, interval, repeat, delay, _impl->pausedForNewTimer(key_target, paused));
    t->key = key;
    t->func = callback;
    t->owner = target;
    _impl->addTimer(t);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused)
{
    if (!selector || !target)
        return;
    if (Timer* existing = _impl->findTimer(target, selector)) {
        existing->interval = interval > 0 ? interval : 0;
        return;
    }
    Timer* t = makeTimer(target, interval, repeat, delay, _impl->pausedForNewTimer(target, paused));
    t->selector = selector;
    t->owner = target;
    _impl->addTimer(t);
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused)
{
    if (!target)
        return;
    auto it = _impl->liveUpdates.find(target);
    if (it != _impl->liveUpdates.end()) {
        // The same priority leaves the entry where it is. Another one replaces it with a new seq,
        // so it moves behind the entries already at that priority, and its paused state wins over
        // the argument.
        if (it->second->priority == priority)
            return;
        paused = it->second->paused;
        _impl->killUpdate(target);
    }
    UpdateEntry* e = new UpdateEntry();
    e->target = target;
    e->priority = priority;
    e->seq = _impl->nextSeq++;
    e->paused = paused;
    _impl->liveUpdates[target] = e;
    // Inserting now would shift the vector that update() is walking, so the entry waits and first
    // runs in the next pass.
    if (_impl->updating)
        _impl->pendingUpdates.push_back(e);
    else
        _impl->updates.insert(std::upper_bound(_impl->updates.begin(), _impl->updates.end(), e, updateRunsBefore), e);
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    if (Timer* t = _impl->findTimer(target, key))
        _impl->killTimer(t);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target)
{
    if (Timer* t = _impl->findTimer(target, selector))
        _impl->killTimer(t);
}

void Scheduler::unscheduleUpdate(void* target) { _impl->killUpdate(target); }

void Scheduler::unscheduleAllForTarget(void* target)
{
    auto it = _impl->liveTimers.find(target);
    if (it != _impl->liveTimers.end()) {
        // A copy, because killTimer erases from this very list and drops the map node with its
        // last timer.
        std::vector<Timer*> list = it->second;
        for (Timer* t : list)
            _impl->killTimer(t);
    }
    _impl->killUpdate(target);
}

void Scheduler::unscheduleAll()
{
    for (Timer* t : _impl->timers)
        t->dead = true;
    for (UpdateEntry* e : _impl->updates)
        e->dead = true;
    for (UpdateEntry* e : _impl->pendingUpdates)
        e->dead = true;
    _impl->liveTimers.clear();
    _impl->liveUpdates.clear();
    if (!_impl->updating) {
        _impl->purgeTimers();
        _impl->purgeUpdates();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    return _impl->findTimer(target, key) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const
{
    return _impl->findTimer(target, selector) != nullptr;
}

bool Scheduler::isUpdateScheduled(const void* target) const { return _impl->liveUpdates.count(target) != 0; }

void Scheduler::pauseTarget(void* target)
{
    auto it = _impl->liveTimers.find(target);
    if (it != _impl->liveTimers.end())
        for (Timer* t : it->second)
            t->paused = true;
    auto u = _impl->liveUpdates.find(target);
    if (u != _impl->liveUpdates.end())
        u->second->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    auto it = _impl->liveTimers.find(target);
    if (it != _impl->liveTimers.end())
        for (Timer* t : it->second)
            t->paused = false;
    auto u = _impl->liveUpdates.find(target);
    if (u != _impl->liveUpdates.end())
        u->second->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const
{
    auto it = _impl->liveTimers.find(target);
    if (it != _impl->liveTimers.end() && !it->second.empty() && it->second.front()->paused)
        return true;
    auto u = _impl->liveUpdates.find(target);
    return u != _impl->liveUpdates.end() && u->second->paused;
}

void Scheduler::beginFrame()
{
    ++_impl->frame;
    _impl->frameOpen = true;
}

void Scheduler::endFrame() { _impl->frameOpen = false; }

void Scheduler::update(float frameDt)
{
    if (_impl->updating)
        return; // not re-entrant
    // Driven without a director (benchmarks, direct tests): one pass is one frame.
    const bool ownFrame = !_impl->frameOpen;
    if (ownFrame)
        beginFrame();
    const float dt = frameDt * _timeScale;
    _impl->updating = true;
    for (std::size_t i = 0; i < _impl->updates.size(); ++i) {
        UpdateEntry* e = _impl->updates[i];
        if (e->dead || e->paused)
            continue;
        Node* target = e->target;
        target->retain();
        target->update(dt);
        target->release();
    }
    // The size is taken before the loop, so timers added by callbacks are not visited in this
    // pass; the index stays valid when push_back moves the storage.
    const std::size_t timerCount = _impl->timers.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer* t = _impl->timers[i];
        if (t->dead || t->paused)
            continue;
        _impl->stepTimer(t, dt);
    }
    _impl->updating = false;
    _impl->purgeTimers();
    _impl->purgeUpdates();
    if (ownFrame)
        endFrame();
}

void Scheduler::performFunctionInCocosThread(std::function<void()> function)
{
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queued.push_back(std::move(function));
}

void Scheduler::runQueuedFunctions()
{
    // The queue is taken over under the lock and run without it, so a function may queue another
    // one without deadlock; that one waits for the next call.
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        functions.swap(_queued);
    }
    for (auto& f : functions)
        if (f)
            f();
}

bool Scheduler::validate() const
{
    bool ok = true;
    auto fail = [&](const char* what) {
        log("Scheduler::validate: %s", what);
        ok = false;
    };
    // Each live timer must be in its target's list and the totals must match, so no list can hold
    // one that timers lacks.
    std::size_t live = 0;
    for (const Timer* t : _impl->timers) {
        if (t->dead) {
            if (!_impl->updating)
                fail("dead timer kept outside update");
            continue;
        }
        ++live;
        auto it = _impl->liveTimers.find(t->target);
        if (it == _impl->liveTimers.end() || std::find(it->second.begin(), it->second.end(), t) == it->second.end())
            fail("live timer missing from its target's list");
    }
    std::size_t listed = 0;
    for (const auto& [target, list] : _impl->liveTimers) {
        if (list.empty())
            fail("empty target list kept");
        listed += list.size();
        for (const Timer* t : list) {
            if (t->target != target || t->dead)
                fail("target list holds a foreign or dead timer");
            if (t->paused != list.front()->paused)
                fail("timers of one target disagree on pause");
        }
    }
    if (listed != live)
        fail("timer counts disagree");
    for (std::size_t i = 1; i < _impl->updates.size(); ++i)
        if (!updateRunsBefore(_impl->updates[i - 1], _impl->updates[i]))
            fail("updates out of order");
    std::size_t liveUpdates = 0;
    for (const UpdateEntry* e : _impl->updates)
        if (!e->dead)
            ++liveUpdates;
    for (const UpdateEntry* e : _impl->pendingUpdates)
        if (!e->dead)
            ++liveUpdates;
    if (liveUpdates != _impl->liveUpdates.size())
        fail("update counts disagree");
    for (const auto& [target, e] : _impl->liveUpdates)
        if (e->target != target || e->dead)
            fail("update map holds a foreign or dead entry");
    return ok;
}

// Counts the maps, not the vectors, so entries dead but not yet purged are left out.
std::size_t Scheduler::entryCount() const
{
    std::size_t n = _impl->liveUpdates.size();
    for (const auto& entry : _impl->liveTimers)
        n += entry.second.size();
    return n;
}

} // namespace lumen
