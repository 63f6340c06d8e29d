#include "sdl/platform/WindowLoop.h"

#include <algorithm>
#include <cmath>

#include <SDL_image.h>

#include "sdl/platform/AudioStartup.h"
#include "sdl/platform/HeadlessLoop.h"
#include "sdl/render/SdlBackend.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"

namespace zw::sdl {
namespace {

int units(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

// The largest window of the design's shape that fits 90% of the usable desktop.
void initialWindowSize(const Size& design, int& w, int& h) {
    w = units(design.width);
    h = units(design.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    double fit = std::min(0.9 * usable.w / w, 0.9 * usable.h / h);
    if (fit >= 1.0) return;
    w = std::max(1, static_cast<int>(w * fit));
    h = std::max(1, static_cast<int>(h * fit));
}

void setWindowIcon(SDL_Window* window, const std::string& name) {
    if (name.empty()) return;
    const std::string path = FileUtils::instance().fullPathForFilename(name);
    SDL_Surface* icon = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!icon) {
        log("window: no icon from %s (%s)", name.c_str(), path.empty() ? "not found" : IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

WindowLoop::WindowLoop(Application& app, const RunOptions& options, std::vector<ScriptCommand> script,
                       bool hasScript)
    : app_(app), options_(options), script_(std::move(script)), hasScript_(hasScript) {}

bool WindowLoop::start() {
    // Fingers arrive as finger events and the mouse as mouse events, never both.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        log("window: SDL video did not start (%s)", SDL_GetError());
        return false;
    }
    if (!createWindow()) return false;
    startAudio(false);
    return true;
}

bool WindowLoop::createWindow() {
    // The drawing surface: 8 bits per colour channel and alpha, depth 24, stencil 8.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
    // In a page: an opaque canvas (nothing behind it to blend with) and no depth or
    // stencil buffers, which the drawing never uses (clipping is done on the CPU).
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
#endif
    int w = 0, h = 0;
    initialWindowSize(options_.designSize, w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        log("window: no window (%s)", SDL_GetError());
        return false;
    }
    setWindowIcon(window_, options_.iconFile);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        log("window: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        log("window: no renderer at all (%s)", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_RenderSetLogicalSize(renderer_, units(options_.designSize.width), units(options_.designSize.height));
    attachRenderer(renderer_, nullptr);
    updateContentScale();
    return true;
}

void WindowLoop::shutDown() {
    Director::instance().reset();
    if (renderer_) {
        attachRenderer(nullptr, nullptr);
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    stopAudio();
    SDL_Quit();
}

int WindowLoop::run() {
    if (!begin()) return 1;
    while (frame()) waitForNextFrame();
    return finish();
}

bool WindowLoop::begin() {
    if (!start()) {
        shutDown();
        return false;
    }
    chooseAssetSet(options_);
    if (!app_.applicationDidFinishLaunching()) {
        log("window: the game did not launch");
        shutDown();
        return false;
    }
    runner_.emplace(std::move(script_), Director::instance().getWinSize());
    lastCounter_ = startCounter_ = SDL_GetPerformanceCounter();
    return true;
}

bool WindowLoop::frame() {
    bool running = true;
    SDL_Event e;
    while (running && SDL_PollEvent(&e)) running = handle(e);
    int stepped = 0;
    if (running) running = stepFrames(stepped);
    if (running) drawAndPresent(stepped);
    return running;
}

int WindowLoop::finish() {
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    log("window: %llu frames presented in %.1f s, %.2f ms apart lately (vsync %s)", framesPresented_, seconds,
        medianPresentGap() * 1000.0, vsync_ ? "offered" : "not offered");
    int code = std::max(runner_->exitCode(), driverCode_.value_or(0));
    shutDown();
    return code;
}

bool WindowLoop::stepFrames(int& stepped) {
    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    Director& director = Director::instance();
    for (int frames = clock_.addElapsed(elapsed); frames > 0; --frames) {
        if (hasScript_ && !runner_->beginFrame()) return false;
        if (options_.frameDriver && (driverCode_ = options_.frameDriver())) return false;
        director.stepFrame(Director::kFrameInterval);
        ++stepped;
        if (director.isQuitRequested()) return false;
    }
    return true;
}

// Nothing new to show without a step; a frame that shows what the screen already
// shows is not presented again (the window keeps it).
bool WindowLoop::drawAndPresent(int stepped) {
    if (background_ || (stepped == 0 && !redraw_)) return false;
    if (redraw_) redrawNextFrame();
    redraw_ = false;
    if (!drawFrame()) return false;
    SDL_RenderPresent(renderer_);
    notePresent();
    ++framesPresented_;
    return true;
}

// The real time between presents, kept for the last second or so: where the
// driver returns from present at once (the offscreen driver, a virtual X server,
// some compositors, whatever vsync flag they report) it is the loop's own pacing
// that holds the window to 60 frames a second.
void WindowLoop::notePresent() {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent_ != 0) {
        const double gap = static_cast<double>(now - lastPresent_) / static_cast<double>(SDL_GetPerformanceFrequency());
        if (presentGaps_.size() < kGapsKept) presentGaps_.push_back(gap);
        else presentGaps_[framesPresented_ % kGapsKept] = gap;
    }
    lastPresent_ = now;
}

double WindowLoop::medianPresentGap() const {
    if (presentGaps_.empty()) return 0.0;
    std::vector<double> gaps = presentGaps_;
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
}

// A frame is drawn only once the clock has paid for it, so the window never draws
// faster than the game moves (60 frames a second) nor faster than the display
// takes them where present waits for it. Until the next frame is due the loop
// sleeps (rounded up, so the wake finds the frame due) instead of spinning.
void WindowLoop::waitForNextFrame() {
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    double sinceLast = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / freq;
    double wait = FrameClock::kStep - clock_.pending() - sinceLast;
    if (wait > 0.0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000.0)));
}

bool WindowLoop::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT: handleWindowEvent(e.window); break;
        case SDL_APP_WILLENTERBACKGROUND: toBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: toForeground(); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: redraw_ = true; break;
        case SDL_KEYDOWN: handleKey(e.key); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: handlePointer(e); break;
        default: break;
    }
    return true;
}

void WindowLoop::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED: toBackground(); break;
#ifdef __EMSCRIPTEN__
        case SDL_WINDOWEVENT_HIDDEN: toBackground(); break;  // the page went out of sight
#endif
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: toForeground(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: deliver(pointers_.cancel()); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateContentScale();
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
        default: break;
    }
}

namespace {

// The game's key for an SDL key; nothing for the keys the game ignores.
std::optional<Key> gameKey(SDL_Keycode sym) {
    if (sym >= SDLK_0 && sym <= SDLK_9) return digitKey(sym - SDLK_0);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return digitKey(sym - SDLK_KP_1 + 1);
    switch (sym) {
        case SDLK_KP_0: return Key::Digit0;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return std::nullopt;
    }
}

}  // namespace

void WindowLoop::handleKey(const SDL_KeyboardEvent& e) {
    if (e.repeat) return;
    bool altEnter = (e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT);
    if (e.keysym.sym == SDLK_F11 || altEnter) {
        toggleFullscreen();
        return;
    }
    if (auto key = gameKey(e.keysym.sym)) Director::instance().getEventDispatcher().keyPressed(*key);
}

// The logical size makes SDL report mouse positions in design units and finger
// positions as fractions of the design area (both with y down).
void WindowLoop::handlePointer(const SDL_Event& e) {
    const Size& design = options_.designSize;
    using P = PointerTracker::Pointer;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            Vec2 at = windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y), design);
            deliver(e.type == SDL_MOUSEBUTTONDOWN ? pointers_.down(P::mouse(), at) : pointers_.up(P::mouse(), at));
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
            deliver(pointers_.move(P::mouse(), windowToDesign(static_cast<float>(e.motion.x),
                                                              static_cast<float>(e.motion.y), design)));
            return;
        default: break;
    }
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    P finger{e.tfinger.touchId, e.tfinger.fingerId};
    Vec2 at = windowToDesign(e.tfinger.x * design.width, e.tfinger.y * design.height, design);
    if (e.type == SDL_FINGERDOWN) deliver(pointers_.down(finger, at));
    else if (e.type == SDL_FINGERMOTION) deliver(pointers_.move(finger, at));
    else deliver(pointers_.up(finger, at));
}

void WindowLoop::deliver(const std::optional<PointerTracker::TouchEvent>& touch) {
    if (!touch) return;
    EventDispatcher& events = Director::instance().getEventDispatcher();
    using Ph = PointerTracker::Phase;
    switch (touch->phase) {
        case Ph::Began: events.touchBegan(touch->location); break;
        case Ph::Moved: events.touchMoved(touch->location); break;
        case Ph::Ended: events.touchEnded(touch->location); break;
        case Ph::Cancelled: events.touchCancelled(); break;
    }
}

// Minimising and the system's own notice can both arrive: each trip counts once.
void WindowLoop::toBackground() {
    if (background_) return;
    background_ = true;
    deliver(pointers_.cancel());
    app_.applicationDidEnterBackground();
}

void WindowLoop::toForeground() {
    if (!background_) return;
    background_ = false;
    redraw_ = true;
    clock_.reset();
    lastCounter_ = SDL_GetPerformanceCounter();
    app_.applicationWillEnterForeground();
}

void WindowLoop::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log("window: full screen could not be switched (%s)", SDL_GetError());
}

// Screen pixels per design unit, for text drawn at the real resolution.
void WindowLoop::updateContentScale() {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
    const Size& d = options_.designSize;
    float sx = static_cast<float>(ow) / d.width, sy = static_cast<float>(oh) / d.height;
    Director::instance().setContentScale(std::min(sx, sy));
}

}  // namespace zw::sdl
