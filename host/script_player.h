// Plays a parsed script against the game, one frame at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/script.h"

namespace plumtuft::host {

enum class TouchPhase { Down, Move, Up, Cancel };

// What a script does to the game; the host supplies each.
struct ScriptHooks {
    std::function<void(TouchPhase phase, double x, double y, int id)> touch; // design coordinates; id: the finger
    std::function<void()> back;
    std::function<void()> background;
    std::function<void()> foreground;
    std::function<void(const std::string& file)> screenshot;
    std::function<void()> reenter;
    std::function<void()> quit;
};

class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptCommand> commands, ScriptHooks hooks);

    // Runs every command due at time `now` (seconds since the launch), at
    // the start of a frame. Waits count from the script's start (time 0) and
    // from each other, not from the frame that ran them. A tap's up comes on the next frame; a drag moves once a frame
    // and lets go at its end point when its time is up; a wait holds the
    // rest back until its time has passed.
    void advance(double now);
    // True once every command has run, every wait has passed and no touch is held.
    bool finished() const;
    bool quitRequested() const { return _quit; }

private:
    void runUntilBlocked(double now);

    std::vector<ScriptCommand> _commands;
    ScriptHooks _hooks;
    std::size_t _next = 0;
    double _waitUntil = 0;
    double _cursor = 0; // the script's own time: 0 at the start, then where its waits and touches left it
    double _lastNow = 0;
    bool _tapUpPending = false;
    double _tapX = 0, _tapY = 0;
    bool _dragging = false;
    double _dragStart = 0, _dragDuration = 0;
    double _from[2] = {0, 0}, _to[2] = {0, 0};
    bool _quit = false;
};

} // namespace plumtuft::host
