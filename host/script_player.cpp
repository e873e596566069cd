/*
 * Feeds the script's commands to the hooks, driven by one advance() call a frame. Each call first
 * continues what an earlier frame left open, a tap's release or a running drag, and then
 * runUntilBlocked plays commands until a wait that is not yet due, a tap, a drag or a quit stops
 * it. _waitUntil is the gate the queue must pass; _cursor is the script time the next wait counts
 * from.
 */
#include "host/script_player.h"

#include <algorithm>

namespace plumtuft::host {

namespace {
// Frame times are exact multiples of 1/60 headless; this absorbs rounding.
constexpr double kTimeSlack = 1e-9;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, ScriptHooks hooks)
    : _commands(std::move(commands)), _hooks(std::move(hooks))
{
}

void ScriptPlayer::advance(double now)
{
    _lastNow = now;
    if (_quit)
        return;
    // The release moves the script's time to this frame, so a wait after a tap counts from the up:
    // down at 1.0, up at 1.017, then "wait 1" ends at 2.017.
    if (_tapUpPending) {
        _tapUpPending = false;
        _hooks.touch(TouchPhase::Up, _tapX, _tapY, 0);
        _cursor = now;
    }
    if (_dragging) {
        // A drag of no duration counts as complete, which also avoids dividing by zero. Halfway
        // through, at 0.25 s of 0.5 s, a drag from x 100 to 300 sends 200.
        double progress = _dragDuration > 0 ? (now - _dragStart) / _dragDuration : 1.0;
        if (progress + kTimeSlack < 1.0) {
            _hooks.touch(TouchPhase::Move, _from[0] + (_to[0] - _from[0]) * progress,
                         _from[1] + (_to[1] - _from[1]) * progress, 0);
            return;
        }
        _dragging = false;
        // Frames seldom fall on the exact end, so a last move puts the finger there before it
        // lifts.
        _hooks.touch(TouchPhase::Move, _to[0], _to[1], 0);
        _hooks.touch(TouchPhase::Up, _to[0], _to[1], 0);
        _cursor = now;
    }
    runUntilBlocked(now);
}

void ScriptPlayer::runUntilBlocked(double now)
{
    while (_next < _commands.size() && now + kTimeSlack >= _waitUntil) {
        // _next moves on before the command runs, so the returns below never play it twice.
        const ScriptCommand& command = _commands[_next++];
        const auto& n = command.numbers;
        switch (command.kind) {
        case CommandKind::Wait:
            // Waits follow the script's own schedule, so late frames do not add up.
            _cursor = std::max(_cursor, _waitUntil);
            // "wait 1" then "wait 2" from the start end at 1 and 3, even if the first was noticed
            // at 1.016. Commands such as back leave _cursor alone and take no script time.
            _waitUntil = _cursor + n[0];
            _cursor = _waitUntil;
            break;
        case CommandKind::Tap:
            _hooks.touch(TouchPhase::Down, n[0], n[1], 0);
            _tapUpPending = true;
            _tapX = n[0];
            _tapY = n[1];
            return;
        case CommandKind::Down:
            _hooks.touch(TouchPhase::Down, n[0], n[1], command.touchId);
            break;
        case CommandKind::Move:
            _hooks.touch(TouchPhase::Move, n[0], n[1], command.touchId);
            break;
        case CommandKind::Up:
            _hooks.touch(TouchPhase::Up, n[0], n[1], command.touchId);
            break;
        case CommandKind::Cancel:
            _hooks.touch(TouchPhase::Cancel, n[0], n[1], command.touchId);
            break;
        case CommandKind::Drag:
            _hooks.touch(TouchPhase::Down, n[0], n[1], 0);
            _dragging = true;
            _dragStart = now;
            _dragDuration = n[4];
            _from[0] = n[0];
            _from[1] = n[1];
            _to[0] = n[2];
            _to[1] = n[3];
            return;
        case CommandKind::Back:
            _hooks.back();
            break;
        case CommandKind::Background:
            _hooks.background();
            break;
        case CommandKind::Foreground:
            _hooks.foreground();
            break;
        case CommandKind::Screenshot:
            _hooks.screenshot(command.file);
            break;
        case CommandKind::Reenter:
            // This is the one hook that may be left empty; calling any of the others empty would
            // throw.
            if (_hooks.reenter)
                _hooks.reenter();
            break;
        case CommandKind::Quit:
            _quit = true;
            _hooks.quit();
            return;
        }
    }
}

bool ScriptPlayer::finished() const
{
    // The last test makes a closing wait count: a script that ends in "wait 2" is not finished
    // until advance() has been given that time.
    return _quit || (_next >= _commands.size() && !_tapUpPending && !_dragging && _lastNow + kTimeSlack >= _waitUntil);
}

} // namespace plumtuft::host
