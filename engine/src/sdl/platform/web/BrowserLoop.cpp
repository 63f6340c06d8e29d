#include "sdl/platform/web/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include "sdl/platform/WindowLoop.h"
#include "zw/Log.h"
#include "zw/Settings.h"

namespace zw::sdl {
namespace {

// Defined by web/browser_save.js (linked as --pre-js).
EM_JS(void, flushSaveIfChanged, (), { if (Module.zwoopSave) Module.zwoopSave.flushIfChanged(); });
EM_JS(void, showGameEnded, (), { if (Module.zwoopEnded) Module.zwoopEnded(); });

// A hidden page gets no animation frames, so the game goes to the background as
// the browser says so, not at its next frame, and the save is flushed then.
int watchVisibility(void* arg, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN) {
        static_cast<WindowLoop*>(arg)->enterBackground();
        flushSaveIfChanged();
    }
    return 1;
}

void browserFrame(void* arg) {
    auto* loop = static_cast<WindowLoop*>(arg);
    const bool running = loop->frame();
    flushSaveIfChanged();
    if (running) return;
    emscripten_cancel_main_loop();
    const int code = loop->finish();
    Settings::instance().close();
    flushSaveIfChanged();
    log("browser: the game ended (code %d)", code);
    showGameEnded();
}

}  // namespace

int runInBrowser(Application& app, const RunOptions& options, std::vector<ScriptCommand> script, bool hasScript) {
    // Lives for the page: the browser calls its frames after this returns to it.
    auto* loop = new WindowLoop(app, options, std::move(script), hasScript);
    if (!loop->begin()) {
        delete loop;
        flushSaveIfChanged();
        return 1;
    }
    flushSaveIfChanged();  // what the launch wrote (a first game, repairs)
    SDL_AddEventWatch(watchVisibility, loop);
    // fps 0: one frame per animation frame, paced by the browser; the call does
    // not return (main's objects stay alive under the loop).
    emscripten_set_main_loop_arg(browserFrame, loop, 0, 1);
    return 0;
}

}  // namespace zw::sdl
