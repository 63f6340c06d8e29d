// Frame drawing under stress: 200 rotated, alpha-blended 128 px sprites on the
// 640x1136 design screen, drawn by the engine (scene -> draw list -> SDL) and by a
// bare SDL loop issuing one rotated copy per sprite, on the same renderer in the
// same run. Two renderers: the headless software one over an XRGB8888 picture, and
// OpenGL through SDL's offscreen video driver (no display needed).
//
// Each benchmark reports the median and 99th percentile frame time in ms; the
// engine/raw ratio is median(engine) / median(raw) of the same renderer.
//   build/release/bench/bench_render
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame_timing.h"
#include "zw/Director.h"
#include "zw/Ref.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace {

constexpr int kSprites = 200;
constexpr int kSide = 128;
const zw::Size kDesign{640.f, 1136.f};

struct Placement {
    float x, y, degrees;
};

std::vector<Placement> placements() {
    std::vector<Placement> out;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kSprites; ++i) out.push_back({next() * kDesign.width, next() * kDesign.height, 5.f + next() * 350.f});
    return out;
}

// A soft disc: opaque in the middle, fading to transparent at the rim.
std::vector<uint8_t> discPixels() {
    std::vector<uint8_t> px(static_cast<std::size_t>(kSide * kSide * 4));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float d = std::hypot(static_cast<float>(x) - kSide / 2.f, static_cast<float>(y) - kSide / 2.f) / (kSide / 2.f);
            uint8_t* p = &px[static_cast<std::size_t>((y * kSide + x) * 4)];
            p[0] = static_cast<uint8_t>(40 + x);
            p[1] = static_cast<uint8_t>(200 - y);
            p[2] = 180;
            p[3] = static_cast<uint8_t>(std::clamp(1.f - d, 0.f, 1.f) * 255.f);
        }
    return px;
}

void engineFrames(benchmark::State& state, void (*open)(benchkit::Target&)) {
    benchkit::Target t;
    if (!benchkit::openOrSkip(state, t, open)) return;
    benchkit::attachEngine(t);
    zw::Director& director = zw::Director::instance();
    auto px = discPixels();
    zw::Texture* tex = zw::TextureCache::instance().addRGBA(px.data(), kSide, kSide, "bench_disc");
    zw::Scene* scene = zw::Scene::create();
    for (const Placement& p : placements()) {
        zw::Sprite* s = zw::Sprite::createWithTexture(tex);
        s->setPosition(p.x, p.y);
        s->setRotation(p.degrees);
        s->setOpacity(200);
        scene->addChild(s);
    }
    director.runWithScene(scene);
    director.stepFrame(1.f / 60.f);

    benchkit::timeFrames(state, t.renderer, [&director] {
        director.stepFrame(1.f / 60.f);
        zw::sdl::drawFrame();
    });
    director.reset();
    zw::TextureCache::instance().removeAll();
}

void rawFrames(benchmark::State& state, void (*open)(benchkit::Target&)) {
    benchkit::Target t;
    if (!benchkit::openOrSkip(state, t, open)) return;
    auto px = discPixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(t.renderer, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureAlphaMod(tex, 200);
    const auto where = placements();

    benchkit::timeFrames(state, t.renderer, [&] {
        SDL_SetRenderDrawColor(t.renderer, 0, 0, 0, 255);
        SDL_RenderClear(t.renderer);
        for (const Placement& p : where) {
            SDL_FRect dst{p.x - kSide / 2.f, kDesign.height - p.y - kSide / 2.f, kSide, kSide};
            SDL_RenderCopyExF(t.renderer, tex, nullptr, &dst, p.degrees, nullptr, SDL_FLIP_NONE);
        }
    });
    SDL_DestroyTexture(tex);
}

void BM_Software_Engine(benchmark::State& s) { engineFrames(s, benchkit::openSoftware); }
void BM_Software_RawSdl(benchmark::State& s) { rawFrames(s, benchkit::openSoftware); }
void BM_Offscreen_Engine(benchmark::State& s) { engineFrames(s, benchkit::openOffscreen); }
void BM_Offscreen_RawSdl(benchmark::State& s) { rawFrames(s, benchkit::openOffscreen); }

}  // namespace

BENCHMARK(BM_Software_Engine)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Software_RawSdl)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Offscreen_Engine)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Offscreen_RawSdl)->Iterations(300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
