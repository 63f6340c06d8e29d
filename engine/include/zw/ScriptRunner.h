// Plays a parsed input script against the running game, one frame at a time.
// The loop calls beginFrame() at the start of every 1/60 s frame, before the
// director steps; commands run until one needs time to pass:
//   wait S   holds for scriptWaitFrames(S) frames (0 s holds for none);
//   tap      delivers touch began, holds for one frame, and delivers touch ended
//            at the start of the next one;
//   key      delivers one key press and holds for one frame;
//   tap "T"  like tap, at the centre of the front-most node showing T;
//   expect / expect-not take no time; wait-until holds frames until T is shown.
//   A text that is not there (or is, for expect-not) or a wait-until that runs
//   out fails the run: one log line with the script's line and the texts on
//   screen (each text and path quoted cut to 80 characters, control bytes
//   escaped), the script ends, and the exit code is 1.
//   touch down|move|up, shot and dump take no time (put a wait between the moves
//            of a drag); quit and the end of the script finish the run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "zw/InputScript.h"
#include "zw/Math.h"

namespace zw {

class ScriptRunner {
public:
    // Where the commands go. Unset hooks use the defaults: the director's event
    // dispatcher, saveScreenshot() and the running scene's dump on stdout.
    struct Hooks {
        std::function<void(const Vec2&)> touchBegan, touchMoved, touchEnded;
        std::function<void(Key)> keyPressed;
        // Where a shown text is (design units), or nothing; and every text on screen.
        std::function<std::optional<Vec2>(const std::string& text)> findText;
        std::function<std::string()> screenTexts;
        std::function<bool(const std::string& path)> shot;
        std::function<void()> dump;
    };

    // `design` resolves percentages; the runner keeps its own copy of the commands.
    ScriptRunner(std::vector<ScriptCommand> commands, const Size& design, Hooks hooks = {});

    // Runs the commands due at the start of this frame. True: step this frame;
    // false: the script has finished and the program should end now.
    bool beginFrame();
    bool isFinished() const { return finished_; }
    // Shots that could not be written; the program then ends with exit code 1.
    int failedShots() const { return failedShots_; }
    bool hasFailed() const { return failed_; }
    int exitCode() const { return failedShots_ > 0 || failed_ ? 1 : 0; }

private:
    bool runNext();
    // Ends the run as failed, with the line and what is on screen.
    void fail(const ScriptCommand& cmd, const std::string& what);

    std::vector<ScriptCommand> commands_;
    Size design_;
    Hooks hooks_;
    std::size_t next_ = 0;
    long long holdFrames_ = 0;  // frames still to wait after this one
    bool tapPending_ = false;
    Vec2 tapPoint_;
    bool finished_ = false;
    bool failed_ = false;
    int failedShots_ = 0;
    long long waitedFrames_ = 0;  // of the wait-until in progress
};

}  // namespace zw
