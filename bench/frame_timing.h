// What the frame benchmarks share: the two renderers that need no display (SDL's
// software renderer over an XRGB8888 picture of the design size, and OpenGL
// through SDL's offscreen video driver), the two screen sizes every frame
// benchmark runs at, a wait for the renderer to finish, and the figures reported:
// the median and 99th-percentile frame times, the CPU the whole process spent per
// second of play (60 frames), and the C++ allocations made per frame.
// Include from exactly one file of a benchmark program (it brings the counting
// allocator).
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "counting_alloc.h"
#include "sdl/render/SdlBackend.h"
#include "zw/Director.h"

namespace benchkit {

struct ScreenSize {
    int width, height;
};

// The phone screens the game is made for; benchmarks take the index as an argument.
inline constexpr ScreenSize kSizes[] = {{640, 1136}, {1080, 1920}};
inline constexpr int kSizeCount = 2;

inline ScreenSize sizeArg(const benchmark::State& state, int arg = 0) {
    return kSizes[static_cast<std::size_t>(state.range(arg)) % kSizeCount];
}

inline std::string sizeName(ScreenSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// A renderer with its picture or window; on the way out it detaches the engine's
// backend and frees all three.
struct Target {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    ScreenSize size{0, 0};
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

using Opener = void (*)(Target&, ScreenSize);

inline void openSoftware(Target& t, ScreenSize size) {
    t.size = size;
    t.surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_XRGB8888);
    t.renderer = t.surface ? SDL_CreateSoftwareRenderer(t.surface) : nullptr;
}

inline void openOffscreen(Target& t, ScreenSize size) {
    t.size = size;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    }
    t.window = SDL_CreateWindow("bench", 0, 0, size.width, size.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    t.renderer = t.window ? SDL_CreateRenderer(t.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (t.renderer) SDL_RenderSetLogicalSize(t.renderer, size.width, size.height);
}

// Opens `t` with `open` at the size the benchmark's argument `arg` names; false,
// with the benchmark skipped, when there is no renderer.
inline bool openOrSkip(benchmark::State& state, Target& t, Opener open, int arg = 0) {
    const ScreenSize size = sizeArg(state, arg);
    state.SetLabel(sizeName(size));
    open(t, size);
    if (t.ok()) return true;
    state.SkipWithError(SDL_GetError());
    return false;
}

// A fresh director of the target's size drawing on `t`.
inline void attachEngine(const Target& t) {
    zw::Director& director = zw::Director::instance();
    director.reset();
    director.setDesignSize(zw::Size(static_cast<float>(t.size.width), static_cast<float>(t.size.height)));
    zw::sdl::attachRenderer(t.renderer, t.surface);
}

// Waits for the renderer to finish (a one-pixel read-back) so the GPU path is
// timed as completed frames, not queued commands.
inline void finish(SDL_Renderer* r) {
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

// CPU seconds of the whole process (the renderer's own threads included).
inline double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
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
// and reports the frame times, cpu_ms_per_s (process CPU per 60 frames) and
// allocs_per_frame.
inline void timeFrames(benchmark::State& state, SDL_Renderer* renderer, const std::function<void()>& frame) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    const double cpu0 = processCpuSeconds();
    const std::uint64_t allocs0 = allocations();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        finish(renderer);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const std::uint64_t allocs = allocations() - allocs0;
    const double cpu = processCpuSeconds() - cpu0;
    if (!ms.empty()) {
        const auto frames = static_cast<double>(ms.size());
        state.counters["cpu_ms_per_s"] = cpu * 1000.0 / (frames / 60.0);
        state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    }
    report(state, ms);
}

// One engine frame: a 1/60 s step and the drawing.
inline void engineFrame() {
    zw::Director::instance().stepFrame(1.f / 60.f);
    zw::sdl::drawFrame();
}

}  // namespace benchkit
