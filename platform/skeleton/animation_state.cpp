/*
 * Plays a chain of animations on each track and reports what happens to them through callbacks.
 * update moves the clocks and hands over to queued entries, then apply poses a skeleton from the
 * times reached. Changes do not call back directly: they append notices to _queue, and drain
 * delivers them in order once the tracks are consistent again. Entries that leave a track go to
 * _disposed and are deleted at the end of drain, after the notices that point to them, so a
 * pointer to a replaced entry must not be kept.
 */
#include "platform/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/skeleton/skeleton.h"

namespace lumen {

float TrackEntry::getDuration() const
{
    return _animation ? _animation->duration : 0;
}

float TrackEntry::getAnimationTime() const
{
    float d = getDuration();
    float t = std::max(_trackTime, 0.0f);
    // An animation without length has only the pose at 0, and fmod by zero would give NaN.
    if (d <= 0)
        return 0;
    // With duration 2 a track time of 5 plays at 1 when looping, and stays at 2 when not. A track
    // time of exactly 4 wraps to 0.
    if (_loop)
        return std::fmod(t, d);
    return std::min(t, d);
}

bool TrackEntry::isComplete() const
{
    return !_loop && _trackTime >= getDuration();
}

AnimationState::AnimationState(const SkeletonData* data) : _data(data) {}

AnimationState::~AnimationState()
{
    // An entry is owned either by its track's chain or by _disposed, so freeing both lists deletes
    // it once. No callbacks run here.
    for (TrackEntry* e : _tracks) {
        while (e) {
            TrackEntry* next = e->_next;
            delete e;
            e = next;
        }
    }
    for (TrackEntry* e : _disposed)
        delete e;
}

const Animation* AnimationState::find(const std::string& name) const
{
    const Animation* a = _data ? _data->findAnimation(name) : nullptr;
    if (!a) {
        std::string file = _data ? _data->name : std::string();
        logOnce("skeleton-animation:" + file + ":" + name,
                "Skeleton '" + file + "': animation '" + name + "' not found");
    }
    return a;
}

bool AnimationState::validTrack(int track) const
{
    if (track >= 0 && track < kMaxTracks)
        return true;
    logOnce("skeleton-track:" + std::to_string(track), "Skeleton track " + std::to_string(track) + " out of range");
    return false;
}

TrackEntry* AnimationState::newEntry(int track, const Animation* animation, bool loop, float delay)
{
    auto* e = new TrackEntry();
    e->_animation = animation;
    e->_track = track;
    e->_loop = loop;
    e->_requestedDelay = delay;
    return e;
}

// Puts the entry on the track without disposing of the one it replaces; callers do that first.
void AnimationState::makeCurrent(int track, TrackEntry* entry)
{
    if (std::size_t(track) >= _tracks.size())
        _tracks.resize(std::size_t(track) + 1, nullptr);
    _tracks[std::size_t(track)] = entry;
    _queue.push_back({Kind::Start, entry, nullptr});
    // The follower's start is measured on this entry's clock, so it can only be worked out now.
    if (entry->_next)
        scheduleNext(entry);
}

void AnimationState::scheduleNext(TrackEntry* previous)
{
    TrackEntry* next = previous->_next;
    float requested = next->_requestedDelay;
    // A positive delay counts from the start of the previous entry. Zero or less counts from its
    // end: duration 2 with delay -0.5 starts the next at 1.5.
    if (requested > 0) {
        next->_delay = requested;
        return;
    }
    float d = previous->getDuration();
    // A non-looping entry that has already ended (held on its last pose) hands
    // over on its next step, without the held time counting into the next one.
    float end = std::max(d, previous->_trackTime);
    // A looping entry ends at its next cycle boundary. With duration 2 and track time 5 that is (2
    // + 1) * 2 = 6.
    if (previous->_loop && d > 0)
        end = (std::floor(std::max(previous->_trackTime, 0.0f) / d) + 1) * d;
    next->_delay = std::max(end + requested, 0.0f);
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop)
{
    const Animation* a = find(name);
    return a ? setAnimation(track, a, loop) : nullptr;
}

TrackEntry* AnimationState::setAnimation(int track, const Animation* animation, bool loop)
{
    if (!animation || !validTrack(track))
        return nullptr;
    if (std::size_t(track) < _tracks.size() && _tracks[std::size_t(track)]) {
        TrackEntry* old = _tracks[std::size_t(track)];
        // Only the current entry gets an end notice; those queued behind it never started and are
        // dropped silently.
        _queue.push_back({Kind::End, old, nullptr});
        disposeChain(old);
    }
    TrackEntry* entry = newEntry(track, animation, loop, 0);
    makeCurrent(track, entry);
    drain();
    return entry;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay)
{
    const Animation* a = find(name);
    return a ? addAnimation(track, a, loop, delay) : nullptr;
}

TrackEntry* AnimationState::addAnimation(int track, const Animation* animation, bool loop, float delay)
{
    if (!animation || !validTrack(track))
        return nullptr;
    TrackEntry* entry = newEntry(track, animation, loop, delay);
    TrackEntry* last = getCurrent(track);
    if (!last) {
        entry->_delay = delay > 0 ? delay : 0;
        // With nothing to follow, the delay becomes a wait that update counts down. Until it is
        // over, apply skips the entry.
        entry->_wait = entry->_delay;
        makeCurrent(track, entry);
        drain();
        return entry;
    }
    while (last->_next)
        last = last->_next;
    last->_next = entry;
    // Only the entry right behind the current one knows its start yet.
    if (last == _tracks[std::size_t(track)])
        scheduleNext(last);
    return entry;
}

void AnimationState::clearTrack(int track)
{
    if (track < 0 || std::size_t(track) >= _tracks.size() || !_tracks[std::size_t(track)])
        return;
    TrackEntry* old = _tracks[std::size_t(track)];
    // The track is emptied before drain, so an end callback already finds it free.
    _tracks[std::size_t(track)] = nullptr;
    _queue.push_back({Kind::End, old, nullptr});
    disposeChain(old);
    drain();
}

void AnimationState::clearTracks()
{
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        if (!_tracks[i])
            continue;
        _queue.push_back({Kind::End, _tracks[i], nullptr});
        disposeChain(_tracks[i]);
        _tracks[i] = nullptr;
    }
    drain();
}

TrackEntry* AnimationState::getCurrent(int track) const
{
    if (track < 0 || std::size_t(track) >= _tracks.size())
        return nullptr;
    return _tracks[std::size_t(track)];
}

bool AnimationState::hasQueued(int track) const
{
    TrackEntry* e = getCurrent(track);
    return e && e->_next;
}

void AnimationState::disposeChain(TrackEntry* entry)
{
    while (entry) {
        TrackEntry* next = entry->_next;
        // Cutting the link leaves _disposed as the sole owner of each entry.
        entry->_next = nullptr;
        _disposed.push_back(entry);
        entry = next;
    }
}

void AnimationState::queueEvents(TrackEntry* entry, float from, float to)
{
    const Animation* a = entry->_animation;
    float d = a->duration;
    std::vector<const EventKey*> keys;
    if (!entry->_loop || d <= 0) {
        a->collectEvents(from, std::min(to, std::max(d, 0.0f)), keys);
    } else {
        // Splits the times into whole cycles and a rest. A negative `from` means nothing has
        // played yet and is kept, so that a key at 0 still counts.
        float cycleFrom = std::floor(std::max(from, 0.0f) / d);
        float cycleTo = std::floor(to / d);
        float localFrom = from < 0 ? from : from - cycleFrom * d;
        // A step over the loop's end is collected in two parts: with duration 2, going from 1.5 to
        // 2.5 takes (1.5, 2] and then the start up to 0.5. The -1 lets a key at 0 fire again.
        if (cycleTo > cycleFrom) {
            a->collectEvents(localFrom, d, keys);
            a->collectEvents(-1, to - cycleTo * d, keys);
        } else {
            a->collectEvents(localFrom, to - cycleFrom * d, keys);
        }
    }
    for (const EventKey* k : keys)
        _queue.push_back({Kind::Event, entry, k});

    // Completion: each finished cycle of a loop, or the end of a non-looping entry (once).
    bool complete = false;
    // One call adds at most one completion. Without a loop only the step that crosses the end
    // qualifies, such as 1.9 to 2.1 with duration 2; later steps start past it.
    if (d <= 0)
        complete = from < 0 && to >= 0;
    else if (entry->_loop)
        complete = std::floor(std::max(from, 0.0f) / d) < std::floor(to / d);
    else
        complete = from < d && to >= d;
    if (complete)
        _queue.push_back({Kind::Complete, entry, nullptr});
}

void AnimationState::advance(TrackEntry* entry, float delta)
{
    // The first step starts at -1 so that keys at time 0 are included. Setting _lastTime below
    // stops a second step from reporting them again, even if the first had no length.
    float from = entry->_lastTime < 0 && entry->_trackTime == 0 ? -1 : entry->_trackTime;
    entry->_trackTime += delta;
    entry->_lastTime = entry->_trackTime;
    queueEvents(entry, from, entry->_trackTime);
}

void AnimationState::update(float dt)
{
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        TrackEntry* entry = _tracks[i];
        if (!entry)
            continue;
        float delta = dt * _timeScale * entry->_timeScale;
        if (entry->_wait > 0) {
            entry->_wait -= delta;
            if (entry->_wait > 0)
                continue;
            // What is left of the step after the wait goes into the animation: a wait of 0.04 and
            // a step of 0.1 play 0.06.
            delta = -entry->_wait;
            entry->_wait = 0;
        }
        // The old entry advances first, so its events and completion are queued ahead of its end
        // notice.
        advance(entry, delta);
        // Hand over to queued entries whose start has come, carrying the time left over.
        while (entry->_next && entry->_trackTime >= entry->_next->_delay) {
            TrackEntry* next = entry->_next;
            float over = entry->_trackTime - next->_delay;
            // The leftover is turned back into unscaled time and then into the next entry's speed:
            // 0.1 left at scale 2 becomes 0.05 at scale 1. A scale of 0 cannot be divided out.
            if (entry->_timeScale > 0)
                over = over / entry->_timeScale * next->_timeScale;
            entry->_next = nullptr;
            _queue.push_back({Kind::End, entry, nullptr});
            _disposed.push_back(entry);
            // This also sets the start of the entry after next, which the loop condition reads.
            // Several short entries can therefore pass in one step.
            makeCurrent(int(i), next);
            advance(next, over);
            entry = next;
        }
    }
    // Callbacks wait until the loop is done, so they cannot change _tracks while it is being
    // walked.
    drain();
}

bool AnimationState::apply(Skeleton& skeleton) const
{
    bool any = false;
    for (TrackEntry* e : _tracks)
        if (e && e->_wait <= 0)
            any = true;
    if (!any)
        return false;
    // Animation::apply leaves unkeyed values alone, so without this reset a bone would keep the
    // pose of an animation that no longer plays. Tracks then go on in ascending order, and a
    // higher one overrides the same property.
    skeleton.setBonesToSetupPose();
    skeleton.setDrawOrderToSetupPose();
    for (TrackEntry* e : _tracks)
        if (e && e->_wait <= 0)
            e->_animation->apply(skeleton, e->getAnimationTime());
    return true;
}

void AnimationState::drain()
{
    // A callback may start or clear animations, which calls drain again. The inner call returns,
    // and the outer loop picks up the new notices because it rereads the queue's size.
    if (_draining)
        return;
    _draining = true;
    for (std::size_t i = 0; i < _queue.size(); ++i) {
        // Copied, because a callback that appends to _queue can move its storage.
        Queued q = _queue[i];
        switch (q.kind) {
        case Kind::Start:
            if (_onStart)
                _onStart(q.entry);
            break;
        case Kind::End:
            if (_onEnd)
                _onEnd(q.entry);
            break;
        case Kind::Complete:
            if (_onComplete)
                _onComplete(q.entry);
            break;
        case Kind::Event:
            if (_onEvent && _data)
                _onEvent(q.entry, _data->events[std::size_t(q.key->event)], *q.key);
            break;
        }
    }
    _queue.clear();
    std::vector<TrackEntry*> disposed;
    disposed.swap(_disposed);
    // All notices have been delivered by now, so no queued pointer to these entries is left.
    for (TrackEntry* e : disposed)
        delete e;
    _draining = false;
}

} // namespace lumen
