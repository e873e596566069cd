// Which animation plays on which track, and when queued ones start.
//
// Rules the game relies on:
// - setAnimation replaces the track's current entry at once and drops its queue.
// - addAnimation on an empty track starts at once (delay <= 0) or after
//   `delay` seconds. Behind other entries it starts when the last one ends:
//   a looping one at the end of the cycle it is running when the entry is
//   queued behind it, a non-looping one at its duration (delay <= 0 is added
//   to that end); a delay > 0 counts from the start of the entry before it.
// - An ended non-looping entry stays current, holding its last pose, until it
//   is replaced or cleared. Clearing leaves the pose as it is.
// - Several short entries passing within one update land on the right one,
//   with the time left over carried into it. There is no mixing.
// - An unknown animation name changes nothing, returns null and logs once.
// Listeners run after the state has changed, never in the middle of it, and
// may set or add animations themselves. A TrackEntry pointer stays valid
// while its entry is current or queued, and during the listener calls about it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lumen {

class Animation;
class Skeleton;
class SkeletonData;
struct EventData;
struct EventKey;

class TrackEntry {
public:
    const Animation* getAnimation() const { return _animation; }
    int getTrackIndex() const { return _track; }
    bool getLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    // Seconds the entry has played (its own time scale applied).
    float getTrackTime() const { return _trackTime; }
    // Seconds into the animation now: wrapped for a loop, held at the end otherwise.
    float getAnimationTime() const;
    float getDuration() const;
    // Seconds (in the previous entry's track time) at which this entry starts; for the first entry on an empty track the wait.
    float getDelay() const { return _delay; }
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }
    // The entry queued behind this one, or null.
    TrackEntry* getNext() const { return _next; }
    // A non-looping entry that has reached its end.
    bool isComplete() const;

private:
    friend class AnimationState;
    const Animation* _animation = nullptr;
    int _track = 0;
    bool _loop = false;
    float _requestedDelay = 0;
    float _delay = 0;
    float _wait = 0; // left of the start delay on an empty track
    float _trackTime = 0;
    float _lastTime = -1;
    float _timeScale = 1;
    TrackEntry* _next = nullptr;
};

class AnimationState {
public:
    using Listener = std::function<void(TrackEntry*)>;
    using EventListener = std::function<void(TrackEntry*, const EventData&, const EventKey&)>;
    static constexpr int kMaxTracks = 64;

    explicit AnimationState(const SkeletonData* data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // By name (null, logged once, nothing changed when unknown) or by animation.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* addAnimation(int track, const Animation* animation, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();

    TrackEntry* getCurrent(int track) const;
    // Whether an entry waits behind the track's current one.
    bool hasQueued(int track) const;
    int getTrackCount() const { return int(_tracks.size()); }

    // Advances every track by dt seconds times the time scale.
    void update(float dt);
    // Poses the skeleton from the current entries (bones start from the setup
    // pose); false, with the skeleton untouched, when no track plays.
    bool apply(Skeleton& skeleton) const;

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void setStartListener(Listener l) { _onStart = std::move(l); }
    // An entry stopped being current (replaced, cleared or followed by the next one).
    void setEndListener(Listener l) { _onEnd = std::move(l); }
    // An entry finished a loop cycle, or a non-looping one reached its end.
    void setCompleteListener(Listener l) { _onComplete = std::move(l); }
    void setEventListener(EventListener l) { _onEvent = std::move(l); }

private:
    enum class Kind { Start, End, Complete, Event };
    struct Queued {
        Kind kind;
        TrackEntry* entry;
        const EventKey* key;
    };

    const Animation* find(const std::string& name) const;
    bool validTrack(int track) const;
    TrackEntry* newEntry(int track, const Animation* animation, bool loop, float delay);
    void makeCurrent(int track, TrackEntry* entry);
    void scheduleNext(TrackEntry* previous);
    void advance(TrackEntry* entry, float delta);
    void queueEvents(TrackEntry* entry, float from, float to);
    void disposeChain(TrackEntry* entry);
    void drain();

    const SkeletonData* _data;
    std::vector<TrackEntry*> _tracks;
    float _timeScale = 1;
    Listener _onStart, _onEnd, _onComplete;
    EventListener _onEvent;
    std::vector<Queued> _queue;
    std::vector<TrackEntry*> _disposed;
    bool _draining = false;
};

} // namespace lumen
