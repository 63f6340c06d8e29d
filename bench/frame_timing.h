// What the frame benchmarks share: the two renderers that need no display (SDL's
// software renderer over an XRGB8888 picture of the design size, and OpenGL
// through SDL's offscreen video driver), a wait for the renderer to finish, and
// the median and 99th-percentile frame times.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "sdl/render/SdlBackend.h"
#include "zw/Director.h"

namespace benchkit {

constexpr int kDesignWidth = 640, kDesignHeight = 1136;

// A renderer with its picture or window; on the way out it detaches the engine's
// backend and frees all three.
struct Target {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool ok() const { return renderer != nullptr; }
    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target() {
        zw::sdl::attachRenderer(nullptr, nullptr);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
    }
};

inline void openSoftware(Target& t) {
    t.surface = SDL_CreateRGBSurfaceWithFormat(0, kDesignWidth, kDesignHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    t.renderer = t.surface ? SDL_CreateSoftwareRenderer(t.surface) : nullptr;
}

inline void openOffscreen(Target& t) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    }
    t.window = SDL_CreateWindow("bench", 0, 0, kDesignWidth, kDesignHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    t.renderer = t.window ? SDL_CreateRenderer(t.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (t.renderer) SDL_RenderSetLogicalSize(t.renderer, kDesignWidth, kDesignHeight);
}

// Opens `t` with `open`; false, with the benchmark skipped, when there is no renderer.
inline bool openOrSkip(benchmark::State& state, Target& t, void (*open)(Target&)) {
    open(t);
    if (t.ok()) return true;
    state.SkipWithError(SDL_GetError());
    return false;
}

// A fresh director of the design size drawing on `t`.
inline void attachEngine(const Target& t) {
    zw::Director& director = zw::Director::instance();
    director.reset();
    director.setDesignSize(zw::Size(kDesignWidth, kDesignHeight));
    zw::sdl::attachRenderer(t.renderer, t.surface);
}

// Waits for the renderer to finish (a one-pixel read-back) so the GPU path is
// timed as completed frames, not queued commands.
inline void finish(SDL_Renderer* r) {
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

// Counters median_ms and p99_ms of the frame times (ms); nothing when there are none.
inline void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    const auto p99 = static_cast<std::size_t>(std::ceil(static_cast<double>(ms.size()) * 0.99));
    state.counters["p99_ms"] = ms[std::min(ms.size(), std::max<std::size_t>(p99, 1)) - 1];
}

// Times `frame` once per benchmark iteration, up to the renderer having finished,
// and reports the frame times.
inline void timeFrames(benchmark::State& state, SDL_Renderer* renderer, const std::function<void()>& frame) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        finish(renderer);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    report(state, ms);
}

}  // namespace benchkit
