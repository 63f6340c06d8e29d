// The gallery's frame time, page by page, at both phone sizes, on the two
// renderers the program uses without a display: the headless software renderer
// over an XRGB8888 picture and OpenGL through SDL's offscreen video driver. Each
// frame steps the director 1/60 s and draws; the GPU path waits for a one-pixel
// read-back so whole frames are timed. Besides the frame times each reports the
// process CPU per second of play (cpu_ms_per_s) and the C++ allocations per frame.
// Also: building a page (the labels' layout and glyphs, warm caches) and laying out
// a wrapped Japanese paragraph.
//   build/release/bench/bench_gallery
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "frame_timing.h"
#include "gallery/GalleryPages.h"
#include "gallery/GalleryScene.h"
#include "zw/Director.h"
#include "zw/Label.h"
#include "zw/Ref.h"
#include "zw/Scene.h"
#include "zw/Texture.h"

namespace {

const zw::Size kDesign{640.f, 1136.f};

void pageFrames(benchmark::State& state, benchkit::Opener open) {
    benchkit::Target t;
    if (!benchkit::openOrSkip(state, t, open, 1)) return;
    benchkit::attachEngine(t);
    zw::Director& director = zw::Director::instance();
    director.runWithScene(gallery::GalleryScene::create(static_cast<int>(state.range(0))));
    for (int i = 0; i < 30; ++i) {  // textures uploaded, animations under way
        director.stepFrame(1.f / 60.f);
        zw::sdl::drawFrame();
    }
    benchkit::timeFrames(state, t.renderer, benchkit::engineFrame);
    director.reset();  // the page goes with its renderer
}

void BM_GalleryFrameSoftware(benchmark::State& state) { pageFrames(state, benchkit::openSoftware); }
void BM_GalleryFrameOffscreenGL(benchmark::State& state) { pageFrames(state, benchkit::openOffscreen); }
// Arguments: the page (0-based), the screen size (0: 640x1136, 1: 1080x1920).
BENCHMARK(BM_GalleryFrameSoftware)
    ->ArgsProduct({benchmark::CreateDenseRange(0, gallery::GalleryScene::kPageCount - 1, 1), {0, 1}})
    ->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFrameOffscreenGL)
    ->ArgsProduct({benchmark::CreateDenseRange(0, gallery::GalleryScene::kPageCount - 1, 1), {0, 1}})
    ->Iterations(300)->Unit(benchmark::kMillisecond);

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
