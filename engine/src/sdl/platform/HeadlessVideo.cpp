// The offscreen drawing target: an XRGB8888 picture of the design size with SDL's
// software renderer on it. Opaque pixels keep screenshots free of stray alpha.
#include <SDL.h>

#include <cmath>
#include <filesystem>

#include "sdl/render/SdlBackend.h"
#include "zw/Headless.h"
#include "zw/Log.h"
#include "zw/Printable.h"

namespace zw {
namespace {

// Both pointers are set or both are null. The renderer draws into the surface's memory, so it must
// be destroyed before the surface.
struct HeadlessTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};
HeadlessTarget g_target;

int pixels(float units) {
    long v = std::lround(units);
    return v < 1 ? 1 : (v > 16384 ? 16384 : static_cast<int>(v));
}

}  // namespace

bool startHeadlessVideo(const Size& design) {
    // An earlier target is released first, so a second start does not leak it and a failed one
    // leaves no target.
    stopHeadlessVideo();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixels(design.width), pixels(design.height), 32, SDL_PIXELFORMAT_XRGB8888);
    if (!surface) {
        log("headless video: no offscreen picture (%s)", SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("headless video: no software renderer (%s)", SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    g_target = {surface, renderer};
    sdl::attachRenderer(renderer, surface);
    return true;
}

void stopHeadlessVideo() {
    if (!g_target.renderer) return;
    // Another renderer may have been attached since; only this one is detached, before it is
    // destroyed, so that no dangling pointer stays current.
    if (sdl::currentRenderer() == g_target.renderer) sdl::attachRenderer(nullptr, nullptr);
    SDL_DestroyRenderer(g_target.renderer);
    SDL_FreeSurface(g_target.surface);
    g_target = {};
}

bool isHeadlessVideoRunning() { return g_target.renderer != nullptr; }

// Draws on whichever renderer is attached, not necessarily the offscreen one. SDL batches its
// drawing, so the flush is needed before the pixels are read.
bool renderFrame() {
    SDL_Renderer* r = sdl::currentRenderer();
    if (!r) return false;
    sdl::drawFrame();
    SDL_RenderFlush(r);
    return true;
}

bool saveScreenshot(const std::string& path) {
    if (!renderFrame()) {
        log("screenshot %s: nothing to draw on", printable(path).c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    // The path is absolute by now, so a bare file name has the working directory as its parent. An
    // existing folder is no error, and a failure of either call is caught by the test below.
    if (!ec && full.has_parent_path()) std::filesystem::create_directories(full.parent_path(), ec);
    if (ec) {
        log("screenshot %s: no folder for it (%s)", printable(path).c_str(), ec.message().c_str());
        return false;
    }
    return sdl::writeScreenshot(full.string());
}

// Takes y upwards from the bottom edge, while rows count down from the top: in a picture 480 high,
// y = 0.5 gives row 479 and y = 480 gives row 0.
Color4B readHeadlessPixel(const Vec2& p) {
    SDL_Surface* s = g_target.surface;
    if (!s || !std::isfinite(p.x) || !std::isfinite(p.y)) return Color4B::TRANSPARENT;
    double col = std::floor(p.x), row = std::floor(static_cast<double>(s->h) - p.y);
    // The range is tested on doubles, because casting a huge value to int first would be
    // undefined.
    if (col < 0 || row < 0 || col >= s->w || row >= s->h) return Color4B::TRANSPARENT;
    SDL_RenderFlush(g_target.renderer);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return Color4B::TRANSPARENT;
    // The pitch is in bytes and may exceed the pixels' own width, so the row is found bytewise
    // before it is read as 32-bit pixels.
    const auto* line = static_cast<const uint8_t*>(s->pixels) + static_cast<int>(row) * s->pitch;
    uint32_t px = reinterpret_cast<const uint32_t*>(line)[static_cast<int>(col)];
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    Color4B c;
    SDL_GetRGB(px, s->format, &c.r, &c.g, &c.b);
    // The format stores no alpha; full opacity keeps a pixel that was read apart from the
    // TRANSPARENT returned otherwise.
    c.a = 255;
    return c;
}

}  // namespace zw
