// The gallery's frame time, page by page, on the two renderers the program uses
// without a display: the headless software renderer over an XRGB8888 picture and
// OpenGL through SDL's offscreen video driver. Each frame steps the director 1/60 s
// and draws; the GPU path waits for a one-pixel read-back so whole frames are timed.
// Also: building a page (the labels' layout and glyphs, warm caches) and laying out
// a wrapped Japanese paragraph.
//   build/release/bench/bench_gallery
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "gallery/GalleryPages.h"
#include "gallery/GalleryScene.h"
#include "sdl/render/SdlBackend.h"
#include "zw/Director.h"
#include "zw/Label.h"
#include "zw/Ref.h"
#include "zw/Scene.h"
#include "zw/Texture.h"

namespace {

const zw::Size kDesign{640.f, 1136.f};

void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    std::size_t p99 = static_cast<std::size_t>(std::ceil(static_cast<double>(ms.size()) * 0.99));
    state.counters["p99_ms"] = ms[std::min(ms.size(), std::max<std::size_t>(p99, 1)) - 1];
}

void finish(SDL_Renderer* r) {
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

struct Target {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool ok() const { return renderer != nullptr; }
    ~Target() {
        zw::Director::instance().reset();
        zw::sdl::attachRenderer(nullptr, nullptr);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
    }
};

void openSoftware(Target& t) {
    t.surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_XRGB8888);
    t.renderer = t.surface ? SDL_CreateSoftwareRenderer(t.surface) : nullptr;
}

void openOffscreen(Target& t) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    }
    t.window = SDL_CreateWindow("bench", 0, 0, 640, 1136, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    t.renderer = t.window ? SDL_CreateRenderer(t.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (t.renderer) SDL_RenderSetLogicalSize(t.renderer, 640, 1136);
}

void pageFrames(benchmark::State& state, void (*open)(Target&)) {
    Target t;
    open(t);
    if (!t.ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    zw::Director& director = zw::Director::instance();
    director.reset();
    director.setDesignSize(kDesign);
    zw::sdl::attachRenderer(t.renderer, t.surface);
    director.runWithScene(gallery::GalleryScene::create(static_cast<int>(state.range(0))));
    for (int i = 0; i < 30; ++i) {  // textures uploaded, animations under way
        director.stepFrame(1.f / 60.f);
        zw::sdl::drawFrame();
    }
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        director.stepFrame(1.f / 60.f);
        zw::sdl::drawFrame();
        finish(t.renderer);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    report(state, ms);
}

void BM_GalleryFrameSoftware(benchmark::State& state) { pageFrames(state, openSoftware); }
void BM_GalleryFrameOffscreenGL(benchmark::State& state) { pageFrames(state, openOffscreen); }
BENCHMARK(BM_GalleryFrameSoftware)->DenseRange(0, gallery::GalleryScene::kPageCount - 1)->Iterations(600)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFrameOffscreenGL)->DenseRange(0, gallery::GalleryScene::kPageCount - 1)->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// Building the text page: some forty labels laid out, glyph textures cached.
void BM_BuildTextPage(benchmark::State& state) {
    zw::Director::instance().reset();
    zw::Director::instance().setDesignSize(kDesign);
    for (auto _ : state) {
        zw::RefPtr<zw::Node> page(gallery::createTextPage(kDesign));
        benchmark::DoNotOptimize(page.get());
        zw::ReleasePool::instance().drain();
    }
}
BENCHMARK(BM_BuildTextPage)->Unit(benchmark::kMillisecond);

// One typewriter text: a wrapped Japanese paragraph set into a label again.
void BM_SetJapaneseParagraph(benchmark::State& state) {
    zw::RefPtr<zw::Label> label(zw::Label::create("", "fonts/body.otf", 40.f, zw::Size(590.f, 0.f)));
    const std::string text = "今日はもう帰ろうかな。「また来てね〜♪」と店主が言った。ドキドキ！ムキムキ！"
                             "肉体改造、する？（危険度：★★☆）体が軽くなった気がする！ありがとう、おじさん！";
    for (auto _ : state) {
        label->setString(text);
        zw::ReleasePool::instance().drain();
    }
    state.counters["letters"] = static_cast<double>(label->getChildrenCount());
}
BENCHMARK(BM_SetJapaneseParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
