/*
 * Runs the game without a display: it starts SDL's events, the offscreen picture and sound,
 * launches the application, then steps the director by a fixed interval until something ends the
 * run. The script and the frame driver act before the step, so their effects belong to that same
 * frame. A failed start or launch passes through the same shutdown as a normal end and gives exit
 * code 1.
 */
#include "sdl/platform/HeadlessLoop.h"

#include <SDL.h>

#include <algorithm>

#include "sdl/platform/AudioStartup.h"
#include "sdl/render/SdlBackend.h"
#include "zw/Director.h"
#include "zw/Headless.h"
#include "zw/Log.h"
#include "zw/ScriptRunner.h"

namespace zw::sdl {

HeadlessLoop::HeadlessLoop(Application& app, const RunOptions& options, std::vector<ScriptCommand> script,
                           bool hasScript)
    : app_(app), options_(options), script_(std::move(script)), hasScript_(hasScript) {}

bool HeadlessLoop::start() {
    // Events only for the quit signal; no video subsystem, so no display is needed.
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        log("headless: SDL did not start (%s)", SDL_GetError());
        return false;
    }
    if (!startHeadlessVideo(options_.designSize)) return false;
    startAudio(true);
    return true;
}

// Also runs after a partial start, so each step must cope with something that never began. The
// director is reset while the renderer still exists, and SDL goes last because the steps before it
// call SDL.
void HeadlessLoop::shutDown() {
    Director::instance().reset();
    stopHeadlessVideo();
    stopAudio();
    SDL_Quit();
}

// Empties the whole queue, so events nobody reads here do not pile up from frame to frame.
bool HeadlessLoop::quitEventSeen() {
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
    return quit;
}

int HeadlessLoop::run() {
    if (!start()) {
        shutDown();
        return 1;
    }
    chooseAssetSet(options_);
    if (!app_.applicationDidFinishLaunching()) {
        log("headless: the game did not launch");
        shutDown();
        return 1;
    }
    Director& director = Director::instance();
    ScriptRunner runner(std::move(script_), director.getWinSize());
    // The counter rises from 0 and never meets -1, which therefore means no limit.
    const auto frameLimit =
        hasScript_ || options_.headlessSeconds < 0 ? -1 : scriptWaitFrames(options_.headlessSeconds);
    std::optional<int> driverCode;
    for (long long frame = 0; frame != frameLimit; ++frame) {
        if (quitEventSeen()) break;
        if (hasScript_ && !runner.beginFrame()) break;
        // The assignment is meant: any returned code ends the run, even 0, while an empty optional
        // lets the frame go on.
        if (options_.frameDriver && (driverCode = options_.frameDriver())) break;
        director.stepFrame(Director::kFrameInterval);
        // Without drawing every frame, a frame a screenshot asks for is drawn.
        if (options_.drawEveryFrame) drawFrame();
        else drawFrameWhenSeen();
        if (director.isQuitRequested()) break;
    }
    shutDown();
    // The larger code wins, so a driver's 0 does not hide a script's 1.
    return std::max(runner.exitCode(), driverCode.value_or(0));
}

}  // namespace zw::sdl
