// Host scripts: one command a line, driving the game as a player would.
//
//   wait S                  let S seconds of game time pass
//   tap X Y                 finger down at (X, Y), up on the next frame
//   down X Y | move X Y | up X Y
//   drag X1 Y1 X2 Y2 S      down at 1, one move a frame towards 2 for S seconds, up at 2
//   back                    the back key (pressed and released)
//   background | foreground the app leaves the screen / comes back
//   screenshot FILE         save the frame as PNG once it is drawn
//   quit                    end the run
//
// Coordinates are design units: x right, y up, origin bottom-left. `#`
// starts a comment; blank lines are ignored.
#pragma once

#include <string>
#include <vector>

namespace plumtuft::host {

enum class CommandKind { Wait, Tap, Down, Move, Up, Drag, Back, Background, Foreground, Screenshot, Quit };

struct ScriptCommand {
    CommandKind kind = CommandKind::Wait;
    std::vector<double> numbers; // wait: S; tap/down/move/up: X Y; drag: X1 Y1 X2 Y2 S
    std::string file;            // screenshot
    int line = 0;                // 1-based line in the script
};

struct Script {
    std::vector<ScriptCommand> commands;
    std::string error; // "NAME:LINE: what is wrong"; empty when the script is good
    bool ok() const { return error.empty(); }
};

// Parses script text; `name` prefixes error messages. Stops at the first bad line.
Script parseScript(const std::string& text, const std::string& name);
// Reads and parses a file; an unreadable file is an error too.
Script loadScript(const std::string& path);

// The command's name as written in scripts.
const char* commandName(CommandKind kind);

} // namespace plumtuft::host
