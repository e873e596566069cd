// Random input storms (`--monkey N`): N events of a child's play drawn from a
// generator of the monkey's own, seeded from --seed, so the game's random
// draws do not depend on it and a seed replays exactly.
//
// The mix: tap 40 %; drag 25 % (0 to 600 units over 0.05 to 1.5 s); long
// press 10 % (0.8 to 3 s); a second finger down while the first is held 10 %;
// a drag cancelled halfway 3 %; the back key 5 %; background, then
// foreground 0.1 to 5 s later 2 %; idle 0.5 to 3 s 5 %; 0 to 0.3 s between
// events. Half the points are uniform over the window, half inside the world
// box of a visible node of the running scene (its anchor point when the box
// is empty, where nothing may be hit).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/script_player.h"

namespace plumtuft::host {

// The monkey's own generator (splitmix64): small, fast, the same everywhere.
class MonkeyRandom {
public:
    explicit MonkeyRandom(uint64_t seed);
    uint64_t next();
    double uniform();                      // [0, 1)
    double between(double low, double high); // [low, high)

private:
    uint64_t _state;
};

struct MonkeyHooks {
    std::function<void(TouchPhase phase, double x, double y, int id)> touch;
    std::function<void()> back;
    std::function<void()> background;
    std::function<void()> foreground;
    // A point inside a visible node of the running scene, both chosen with
    // `random`; false when the scene shows nothing.
    std::function<bool(MonkeyRandom& random, double& x, double& y)> nodePoint;
    // Each injected event, as the trace's `inject` details ("down 0 X Y", "back").
    std::function<void(const std::string& details)> injected;
    // Each event as it starts: "tap", "drag", "press", "two-fingers", "cancel",
    // "back", "background" or "idle" (optional).
    std::function<void(const char* kind)> started;
};

class Monkey {
public:
    static constexpr double kStartDelay = 1.0; // seconds in the first scene before the first event

    Monkey(long events, uint64_t seed, MonkeyHooks hooks);

    // Runs what is due at time `now` (seconds since the launch), at the start of a frame.
    void advance(double now);
    // Every event injected and every finger lifted.
    bool finished() const;
    long eventsStarted() const { return _started; }
    // The injected events as a host script (waits between frames, touch ids,
    // cancels) that --script replays.
    std::string recording() const { return _recording; }
    // Puts a line of its own in the recording (the host's re-entry of the start scene).
    void record(const std::string& line, double now);

private:
    struct Finger {
        int id = 0;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        double start = 0, end = 0;
        bool down = false;
        bool cancel = false;
    };

    void startEvent(double now);
    void pickPoint(double& x, double& y);
    void inject(TouchPhase phase, double x, double y, int id, double now);
    void injectKey(const char* what, double now);
    void addFinger(int id, double x0, double y0, double x1, double y1, double start, double end, bool cancel);

    long _events;
    long _started = 0;
    MonkeyRandom _random;
    MonkeyHooks _hooks;
    std::vector<Finger> _fingers;
    double _nextEventAt = kStartDelay;
    double _foregroundAt = -1; // a pending foreground, or -1
    double _busyUntil = 0;     // idle and background pauses
    std::string _recording;
    double _recordedUntil = 0;
};

} // namespace plumtuft::host
