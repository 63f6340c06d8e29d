// The game's application object and the platform loop that drives it. The loop
// (window or headless) is the only place that reads a clock; it steps the director
// in 1/60 s frames and calls these three call-backs.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "zw/Math.h"

namespace zw {

class Application {
public:
    virtual ~Application() = default;
    // The window (or the offscreen surface), audio and search paths are ready.
    // Returns false to end the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

struct RunOptions {
    bool headless = false;
    bool fullscreen = false;
    Size designSize{640.f, 1136.f};
    std::string title = "Zwoop";
    // The window's icon, a picture found through the search paths; empty or
    // missing: the desktop's default (a log line when missing).
    std::string iconFile;
    std::string scriptPath;  // input script; empty = none
    // Headless without a script stops after this many seconds of virtual time
    // (< 0: run until quit is requested).
    double headlessSeconds = -1.0;
    // Headless: false skips drawing the frames nobody captures (a script's shots
    // still draw theirs).
    bool drawEveryFrame = true;
    // A driver of the game from outside (autoplay), called at the start of every
    // frame after the script and before the director steps. A returned code ends
    // the run with that exit code.
    std::function<std::optional<int>()> frameDriver;
};

// Runs the application until it quits; returns the process exit code.
int runApplication(Application& app, const RunOptions& options);

}  // namespace zw
