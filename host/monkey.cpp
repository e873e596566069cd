/*
 * Turns a seed into a stream of touches and key events, sends them through the hooks and records
 * them as a script. The host calls advance once a frame with a time that does not go back; it
 * delivers a due foreground, starts the next event once the last is over, then steps the fingers.
 * startEvent injects keys at once but only plans touches, which advance carries out. The random
 * draws share one generator, so adding, dropping or reordering a draw changes what follows for the
 * same seed.
 */
#include "host/monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plumtuft::host {

namespace {

constexpr double kWindowWidth = 1024, kWindowHeight = 768;
// Frame times are sums of rounded steps, so a due time may be missed by a hair; comparisons allow
// for this much.
constexpr double kTimeSlack = 1e-9;
// Far from the game's own seeding, so the two streams never line up.
constexpr uint64_t kStreamSalt = 0x6d6f6e6b65792121ull;

// Seventeen significant digits bring a double back exactly, so a replay gets the same coordinates
// and waits.
std::string number(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

const char* phaseName(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::Down: return "down";
    case TouchPhase::Move: return "move";
    case TouchPhase::Up: return "up";
    case TouchPhase::Cancel: return "cancel";
    }
    return "?";
}

} // namespace

MonkeyRandom::MonkeyRandom(uint64_t seed) : _state(seed ^ kStreamSalt) {}

// The state only moves by a fixed odd step, wrapping at 64 bits, so it visits all 2^64 values
// before repeating. The mixing works on a copy and does not feed back.
uint64_t MonkeyRandom::next()
{
    uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double MonkeyRandom::uniform()
{
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The largest
    // result is 1 - 2^-53, so 1 is not reached.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double MonkeyRandom::between(double low, double high)
{
    return low + (high - low) * uniform();
}

Monkey::Monkey(long events, uint64_t seed, MonkeyHooks hooks)
    : _events(events), _random(seed), _hooks(std::move(hooks))
{
}

bool Monkey::finished() const
{
    // A trailing idle pause does not hold this back; a lifted finger and a delivered foreground
    // are required.
    return _started >= _events && _fingers.empty() && _foregroundAt < 0;
}

void Monkey::record(const std::string& line, double now)
{
    // Waits in the script are relative, and _recordedUntil is the time it has reached. Lines at
    // 1.0, 1.0 and 1.5 give "wait 1", both lines, "wait 0.5" and the third; lines of one frame get
    // no wait between them.
    if (now > _recordedUntil + kTimeSlack) {
        _recording += "wait " + number(now - _recordedUntil) + "\n";
        _recordedUntil = now;
    }
    _recording += line + "\n";
}

void Monkey::inject(TouchPhase phase, double x, double y, int id, double now)
{
    _hooks.touch(phase, x, y, id);
    // The trace text has the id before the coordinates, the script line has it after them.
    std::string details = std::string(phaseName(phase)) + " " + std::to_string(id) + " " + number(x) + " " + number(y);
    if (_hooks.injected)
        _hooks.injected(details);
    record(std::string(phaseName(phase)) + " " + number(x) + " " + number(y) + " " + std::to_string(id), now);
}

void Monkey::injectKey(const char* what, double now)
{
    if (std::string(what) == "back")
        _hooks.back();
    else if (std::string(what) == "background")
        _hooks.background();
    else
        _hooks.foreground();
    if (_hooks.injected)
        _hooks.injected(what);
    record(what, now);
}

void Monkey::pickPoint(double& x, double& y)
{
    // Without the hook, or when it finds no node, the point falls back to the whole window.
    if (_random.uniform() < 0.5 && _hooks.nodePoint && _hooks.nodePoint(_random, x, y))
        return;
    x = _random.between(0, kWindowWidth);
    y = _random.between(0, kWindowHeight);
}

void Monkey::addFinger(int id, double x0, double y0, double x1, double y1, double start, double end, bool cancel)
{
    Finger f;
    f.id = id;
    f.x0 = x0, f.y0 = y0, f.x1 = x1, f.y1 = y1;
    f.start = start;
    f.end = end;
    f.cancel = cancel;
    _fingers.push_back(f);
}

void Monkey::startEvent(double now)
{
    ++_started;
    double x, y;
    // The point is drawn before the kind of event, so even a key or an idle pause uses up these
    // draws.
    pickPoint(x, y);
    double roll = _random.uniform();
    double end = now;
    auto announce = [this](const char* kind) {
        if (_hooks.started)
            _hooks.started(kind);
    };
    // A finger slides at most to the window's edge.
    auto clampToWindow = [](double& px, double& py) {
        px = std::clamp(px, 0.0, kWindowWidth);
        py = std::clamp(py, 0.0, kWindowHeight);
    };
    auto dragTo = [&](double& tx, double& ty) {
        // Each axis is clamped by itself, so a drag over the edge may change direction: from x =
        // 1000, length 100 at angle 0 aims at 1100 and ends at 1024.
        double length = _random.between(0, 600), angle = _random.between(0, 2 * M_PI);
        tx = x + length * std::cos(angle);
        ty = y + length * std::sin(angle);
        clampToWindow(tx, ty);
    };
    // The limits add up: a roll from 0.40 to below 0.65 is a drag, which makes 25 %.
    if (roll < 0.40) { // tap: up on the next frame
        announce("tap");
        addFinger(0, x, y, x, y, now, now, false);
    } else if (roll < 0.65) { // drag
        announce("drag");
        double tx, ty;
        dragTo(tx, ty);
        end = now + _random.between(0.05, 1.5);
        addFinger(0, x, y, tx, ty, now, end, false);
    } else if (roll < 0.75) { // long press
        announce("press");
        end = now + _random.between(0.8, 3.0);
        addFinger(0, x, y, x, y, now, end, false);
    } else if (roll < 0.85) { // a second finger while the first is held or dragged
        announce("two-fingers");
        double tx = x, ty = y;
        if (_random.uniform() < 0.5)
            dragTo(tx, ty);
        end = now + _random.between(0.3, 2.0);
        addFinger(0, x, y, tx, ty, now, end, false);
        double sx, sy, ex, ey;
        pickPoint(sx, sy);
        ex = sx, ey = sy;
        if (_random.uniform() < 0.5) {
            double length = _random.between(0, 400), angle = _random.between(0, 2 * M_PI);
            ex = sx + length * std::cos(angle);
            ey = sy + length * std::sin(angle);
            clampToWindow(ex, ey);
        }
        // The second finger lands while the first is down but may outlast it by up to 0.5 s: with
        // a hold from 10 to 12 and a landing at 11, it lifts between 11 and 12.5.
        double secondStart = _random.between(now, end);
        double secondEnd = _random.between(secondStart, end + 0.5);
        addFinger(1, sx, sy, ex, ey, secondStart, secondEnd, false);
        end = std::max(end, secondEnd);
    } else if (roll < 0.88) { // a drag the system cancels halfway
        announce("cancel");
        double tx, ty;
        dragTo(tx, ty);
        double full = _random.between(0.1, 1.5);
        // Half the time for half the way keeps the speed of the full drag.
        end = now + full / 2;
        // The finger stops where the drag's half point lies.
        addFinger(0, x, y, x + (tx - x) / 2, y + (ty - y) / 2, now, end, true);
    } else if (roll < 0.93) {
        announce("back");
        injectKey("back", now);
    } else if (roll < 0.95) {
        announce("background");
        injectKey("background", now);
        // A value of 0 or more marks the game as in the background, which holds back both new
        // events and finished().
        _foregroundAt = now + _random.between(0.1, 5.0);
        end = _foregroundAt;
    } else {
        end = now + _random.between(0.5, 3.0);
        announce("idle");
    }
    _busyUntil = end;
    _nextEventAt = end + _random.between(0, 0.3);
}

void Monkey::advance(double now)
{
    // Comes before the start of a new event, so no touch begins while the foreground is still
    // pending.
    if (_foregroundAt >= 0 && now + kTimeSlack >= _foregroundAt) {
        _foregroundAt = -1;
        injectKey("foreground", now);
    }
    if (_started < _events && _fingers.empty() && _foregroundAt < 0 && now + kTimeSlack >= _nextEventAt &&
        now + kTimeSlack >= _busyUntil)
        startEvent(now);
    for (auto it = _fingers.begin(); it != _fingers.end();) {
        Finger& f = *it;
        if (!f.down) {
            if (now + kTimeSlack < f.start) {
                ++it;
                continue;
            }
            f.down = true;
            // Also makes progress count from the real touch-down. A tap with start and end at 1.0
            // goes down in that frame and, at 60 frames a second, lifts near 1.017.
            f.start = now; // the frame it went down in; it lifts on a later one
            inject(TouchPhase::Down, f.x0, f.y0, f.id, now);
            ++it;
            continue;
        }
        if (now + kTimeSlack >= f.end && now > f.start + kTimeSlack) {
            // Lifts at the exact end point, whatever the last move reached. erase then gives the
            // next finger, and f must not be used after it.
            inject(f.cancel ? TouchPhase::Cancel : TouchPhase::Up, f.x1, f.y1, f.id, now);
            it = _fingers.erase(it);
            continue;
        }
        if (f.x1 != f.x0 || f.y1 != f.y0) {
            double span = f.end - f.start;
            // From x = 100 to 300 over 1 s, a frame 0.25 s in gives 150. A span of 0 or less, left
            // when the touch-down came late, counts as complete instead of dividing by it.
            double progress = span > 0 ? std::clamp((now - f.start) / span, 0.0, 1.0) : 1.0;
            inject(TouchPhase::Move, f.x0 + (f.x1 - f.x0) * progress, f.y0 + (f.y1 - f.y0) * progress, f.id, now);
        }
        ++it;
    }
}

} // namespace plumtuft::host
