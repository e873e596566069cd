// Host scripts: one command a line, driving the game as a player would.
//
//   wait S                  let S seconds of game time pass
//   tap X Y                 finger down at (X, Y), up on the next frame
//   down X Y [ID] | move X Y [ID] | up X Y [ID]
//                           one finger's phases; ID names the finger (default 0)
//   cancel X Y [ID]         the system takes the touch away (it ends without an up)
//   drag X1 Y1 X2 Y2 S      down at 1, one move a frame towards 2 for S seconds, up at 2
//   back                    the back key (pressed and released)
//   background | foreground the app leaves the screen / comes back
//   screenshot FILE         save the frame as PNG once it is drawn
//   reenter                 a new instance of the --scene scene (what a monkey run did; see --monkey-record)
//   quit                    end the run
//
// Coordinates are design units: x right, y up, origin bottom-left. Numbers
// are decimal (1, -2.5, 1e3); a touch ID is a whole number from 0. `#`
// starts a comment; blank lines and a UTF-8 byte-order mark are ignored.
#pragma once

#include <string>
#include <vector>

namespace plumtuft::host {

enum class CommandKind {
    Wait, Tap, Down, Move, Up, Cancel, Drag, Back, Background, Foreground, Screenshot, Reenter, Quit
};

struct ScriptCommand {
    CommandKind kind = CommandKind::Wait;
    std::vector<double> numbers; // wait: S; tap/down/move/up/cancel: X Y; drag: X1 Y1 X2 Y2 S
    int touchId = 0;             // down/move/up/cancel
    std::string file;            // screenshot
    int line = 0;                // 1-based line in the script
};

struct Script {
    std::vector<ScriptCommand> commands;
    std::string error; // "NAME:LINE: what is wrong"; empty when the script is good
    bool ok() const { return error.empty(); }
};

// Parses script text; `name` prefixes error messages. Stops at the first bad
// line; what it echoes of the line has control bytes escaped (\x01).
Script parseScript(const std::string& text, const std::string& name);
// Reads and parses a file; an unreadable file is an error too.
Script loadScript(const std::string& path);

// The command's name as written in scripts.
const char* commandName(CommandKind kind);

} // namespace plumtuft::host
