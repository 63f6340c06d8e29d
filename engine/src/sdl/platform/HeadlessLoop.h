// The headless program: no display, a virtual clock stepped in 1/60 s frames as
// fast as the machine runs, every frame drawn offscreen (unless
// RunOptions::drawEveryFrame is off). Ends at the script's end or quit, when the
// game asks to quit, when the frame driver returns an exit code, after
// RunOptions::headlessSeconds of virtual time (without a script), or on SIGINT/SIGTERM.
#pragma once

#include <vector>

#include "zw/Application.h"
#include "zw/InputScript.h"

namespace zw::sdl {

// Sets which pictures TextureCache reads, by options.assets and the director's
// content scale (the screen's pixels a design unit); both loops call it once their
// surface is made, before the game launches. In RunApplication.cpp.
void chooseAssetSet(const RunOptions& options);

class HeadlessLoop {
public:
    HeadlessLoop(Application& app, const RunOptions& options, std::vector<ScriptCommand> script, bool hasScript);
    // Returns the process exit code.
    int run();

private:
    bool start();
    void shutDown();
    bool quitEventSeen();

    Application& app_;
    RunOptions options_;
    std::vector<ScriptCommand> script_;
    bool hasScript_;
};

}  // namespace zw::sdl
