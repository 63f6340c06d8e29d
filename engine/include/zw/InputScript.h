// The input script: a small text file of commands that drives the game without
// a player (scripted play, screenshots, CI). One command per line; '#' starts a
// comment that runs to the end of the line; blank lines are ignored.
//     wait S              S seconds of frames (rounded to whole 1/60 s frames)
//     tap X Y             touch began at (X, Y), one frame, touch ended
//     touch down|move|up X Y
//     key NAME            one key press: space, enter, escape, left, right, up, down, 0..9
//     tap "TEXT"          taps the centre of the front-most shown node with that text
//     expect "TEXT"       the run fails (exit 1) unless a shown node has that text
//     expect-not "TEXT"   the run fails if one has
//     wait-until "TEXT" [S]  frames pass until it is shown; fails after S seconds (10)
//     shot FILE           PNG of the current frame (relative to the working folder)
//     dump                the running scene's node tree on stdout
//     quit
// Texts are in double quotes (\" and \\ inside), in either language, and match a
// node's whole text first, else a part of it (zw/SceneText.h).
// X and Y are design units, origin bottom left; "50%" is half the design width
// (for X) or height (for Y).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zw/Event.h"
#include "zw/Math.h"

namespace zw {

// A coordinate as written: design units, or a percentage of the design size.
struct ScriptCoord {
    float value = 0.f;
    bool percent = false;
    float resolve(float extent) const { return percent ? value * extent / 100.f : value; }
};

struct ScriptCommand {
    enum class Kind {
        Wait, Tap, TouchDown, TouchMove, TouchUp, Key, TapText, Expect, ExpectNot, WaitUntil, Shot, Dump, Quit
    };
    Kind kind = Kind::Quit;
    int line = 0;            // 1-based line in the script
    double seconds = 0.0;    // Wait, WaitUntil
    ScriptCoord x, y;        // Tap, TouchDown, TouchMove, TouchUp
    std::string file;        // Shot, as written
    Key key = Key::Space;    // Key
    std::string text;        // TapText, Expect, ExpectNot, WaitUntil

    Vec2 point(const Size& design) const { return {x.resolve(design.width), y.resolve(design.height)}; }
};

struct ScriptError {
    int line = 0;  // 0: the file itself could not be read
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;  // set: nothing of the script may run
};

// The longest single wait, in seconds (a day); longer waits are malformed.
inline constexpr double kMaxScriptWait = 86400.0;
// How long wait-until waits when the script does not say.
inline constexpr double kDefaultWaitUntil = 10.0;

ParsedScript parseInputScript(std::string_view text);
// Reads and parses a script file; an unreadable file is an error with line 0.
ParsedScript loadInputScript(const std::string& path);

// Whole 1/60 s frames a wait of `seconds` lasts: the nearest whole number, and at
// least one for any positive wait.
long long scriptWaitFrames(double seconds);

}  // namespace zw
