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

// The pictures read: the full-size set, the half-size one (TextureCache::setHalfSet),
// or the one the screen's pixels call for.
enum class AssetSet { Full, Half, Auto };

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
    // Chosen once the window (or the offscreen surface) is made, before the game
    // launches. Auto: the half set when the screen shows at most `halfSetMaxScale`
    // of its pixels per design unit, the full set otherwise.
    AssetSet assets = AssetSet::Full;
    float halfSetMaxScale = 1.f;
};

// Whether `options` read the half set on a screen of `pixelsPerUnit` screen pixels
// per design unit.
bool usesHalfSet(const RunOptions& options, float pixelsPerUnit);

// Runs the application until it quits; returns the process exit code.
int runApplication(Application& app, const RunOptions& options);

}  // namespace zw
