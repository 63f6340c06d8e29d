#include "sdl/platform/web/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "sdl/platform/WindowLoop.h"
#include "zw/Director.h"
#include "zw/Log.h"
#include "zw/Node.h"
#include "zw/Scene.h"
#include "zw/SceneText.h"
#include "zw/Settings.h"

namespace zw::sdl {
namespace {

// Defined by web/browser_save.js (linked as --pre-js).
EM_JS(void, flushSaveIfChanged, (), { if (Module.zwoopSave) Module.zwoopSave.flushIfChanged(); });
EM_JS(void, showGameEnded, (), { if (Module.zwoopEnded) Module.zwoopEnded(); });
EM_JS(void, showStartFailed, (), { if (Module.onAbort) Module.onAbort('the game did not start'); });
// The page's view of each frame: the milliseconds it took and the frames
// presented so far (the page takes its loading screen down at the first).
EM_JS(void, noteFrame, (double ms, double presented), { if (Module.zwoopFrame) Module.zwoopFrame(ms, presented); });
// For measurements (tests/web/measure.js): the frame waits for its drawing to be
// done, as a native benchmark's frame does (reading a pixel back waits for the
// GPU, where the browser's finish() may not); off unless the page asks.
EM_JS(void, finishDrawingIfAsked, (), {
    if (!Module.zwoopFinishFrames || typeof GLctx === 'undefined' || !GLctx) return;
    GLctx.readPixels(0, 0, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, new Uint8Array(4));
});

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
    const double start = emscripten_get_now();
    const bool running = loop->frame();
    finishDrawingIfAsked();
    noteFrame(emscripten_get_now() - start, static_cast<double>(loop->framesPresented()));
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
        showStartFailed();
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

// What the browser test (tests/web) reads of the running game, through ccall.
// Each answer stays valid until the next call.
namespace {

std::string centreOf(zw::Node* node) {
    if (!node) return {};
    const zw::Size s = node->getContentSize();
    const zw::Vec2 at = node->convertToWorldSpace({s.width / 2.f, s.height / 2.f});
    return std::to_string(at.x) + " " + std::to_string(at.y);
}

}  // namespace

extern "C" {

// "x y": the centre of the front-most shown node with that text (either
// language), in design units with the origin at the bottom left; "" when none.
EMSCRIPTEN_KEEPALIVE const char* zwoop_find_text(const char* text) {
    static std::string answer;
    answer = centreOf(zw::findShownText(text ? text : ""));
    return answer.c_str();
}

// The same for the first node of the running scene (or the host's overlay)
// with that name, shown or not.
EMSCRIPTEN_KEEPALIVE const char* zwoop_find_named(const char* name) {
    static std::string answer;
    zw::Director& director = zw::Director::instance();
    const std::string wanted = name ? name : "";
    zw::Node* node = director.getRunningScene() ? director.getRunningScene()->findDescendantByName(wanted) : nullptr;
    if (!node && director.getOverlay()) node = director.getOverlay()->findDescendantByName(wanted);
    answer = centreOf(node);
    return answer.c_str();
}

// Every text on screen, one per line, quoted.
EMSCRIPTEN_KEEPALIVE const char* zwoop_shown_texts() {
    static std::string answer;
    answer = zw::describeShownTexts();
    return answer.c_str();
}

// "w h": the design size the window letterboxes.
EMSCRIPTEN_KEEPALIVE const char* zwoop_design_size() {
    static std::string answer;
    const zw::Size s = zw::Director::instance().getWinSize();
    answer = std::to_string(s.width) + " " + std::to_string(s.height);
    return answer.c_str();
}

// A stored setting as text ("" when absent).
EMSCRIPTEN_KEEPALIVE const char* zwoop_setting(const char* key) {
    static std::string answer;
    answer.clear();
    if (auto v = zw::Settings::instance().getValueForKey(key ? key : "")) answer = v->asString();
    return answer.c_str();
}

}  // extern "C"
