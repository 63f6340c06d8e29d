// The championship flight's frame time: the jump scene with a launch power of 150
// (a 15 s parabola, the camera and the clouds following her up, the read-out
// changing every frame), from the launch until the result board would come
// (8.9 s, 534 frames), at 640x1136 and 1080x1920, on the two renderers the program
// uses without a display: SDL's software renderer over an XRGB8888 picture and
// OpenGL through SDL's offscreen video driver.
//
// In the same run the same flight is drawn by a bare SDL loop: the sprites of each
// frame (recorded from the engine's frame before timing starts: texture, source
// and destination rectangles, angle, colour) issued one SDL call each (a copy, a
// rotated copy, or a fill), on the same renderer with the same textures. Counters:
// engine and raw median and p99 frame times in ms, and speed = raw median / engine
// median (1 means our drawing keeps pace with the bare loop); sprites and fill_mpx
// say how much each frame draws.
//   build/release/bench/bench_jump
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CharacterSprite.h"
#include "Common.h"
#include "DataManager.h"
#include "ZwoopScene.h"
#include "frame_timing.h"
#include "sdl/render/SdlBackend.h"
#include "zw/Audio.h"
#include "zw/Device.h"
#include "zw/Director.h"
#include "zw/DrawList.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Random.h"
#include "zw/Scene.h"
#include "zw/Settings.h"
#include "zw/Texture.h"

namespace {

constexpr float kLaunchPower = 150.f;
constexpr int kFlightFrames = 534;  // 8.9 s: the apex at 7.5 s, the turn, one second
constexpr int kFlights = 3;         // timed flights of each kind per run
constexpr float kFrame = 1.f / 60.f;

struct Size2 {
    int w, h;
};

// One call of the bare loop.
struct RawSprite {
    SDL_Texture* texture = nullptr;  // nullptr: a fill
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0.0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};
};
using RawFrame = std::vector<RawSprite>;

void openSoftware(benchkit::Target& t, Size2 s) {
    t.surface = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_XRGB8888);
    t.renderer = t.surface ? SDL_CreateSoftwareRenderer(t.surface) : nullptr;
}

void openOffscreen(benchkit::Target& t, Size2 s) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    }
    t.window = SDL_CreateWindow("bench", 0, 0, s.w, s.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    t.renderer = t.window ? SDL_CreateRenderer(t.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (t.renderer) SDL_RenderSetLogicalSize(t.renderer, s.w, s.h);
}

// A fresh game on championship day with the launch power stored, in a folder of its own.
class Game {
public:
    Game() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zwoop_bench_XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern + "/";
        zw::FileUtils::instance().setWritablePath(dir_);
        zw::Settings::instance().open(dir_ + "settings.sqlite");
        zw::Audio::instance().setBackend(std::make_unique<zw::RecordingAudio>());
        zw::setLanguageOverride("en");
        zw::setRandomSource(zw::makeSeededSource(14));
        DataManager::destroyForTests();
        DataManager* game = DataManager::sharedManager();
        game->setPower(120);
        game->setHeart(60);
        game->setDay(30);
    }
    ~Game() {
        DataManager::destroyForTests();
        zw::Settings::instance().close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

private:
    std::string dir_;
};

// The jump scene launched at once (a stored launch power skips the card and the gauge).
void startFlight(Size2 s) {
    zw::Director& director = zw::Director::instance();
    director.reset();
    director.setDesignSize(zw::Size(static_cast<float>(s.w), static_cast<float>(s.h)));
    CharacterSprite::resetLastSeenState();
    DataManager::sharedManager()->setScore(kLaunchPower);
    director.runWithScene(ZwoopScene::createScene());
    director.stepFrame(kFrame);
}

// The sprites the engine drew this frame, one bare SDL call each.
RawFrame recordFrame(float height) {
    zw::DrawList list;
    zw::Director::instance().visitFrame(list);
    RawFrame out;
    const auto& v = list.vertices();
    for (const zw::DrawBatch& b : list.batches()) {
        if (b.vertexCount % 4 != 0) continue;  // the flight draws quads only
        for (uint32_t q = b.firstVertex; q + 3 < b.firstVertex + b.vertexCount; q += 4) {
            const zw::Vertex* c = &v[q];  // bottom-left, bottom-right, top-right, top-left
            if (c[0].color.a == 0) continue;
            RawSprite s;
            s.color = {c[0].color.r, c[0].color.g, c[0].color.b, c[0].color.a};
            const zw::Vec2 right = c[1].pos - c[0].pos, up = c[3].pos - c[0].pos;
            const float w = std::hypot(right.x, right.y), h = std::hypot(up.x, up.y);
            const zw::Vec2 mid = (c[0].pos + c[2].pos) * 0.5f;
            s.dst = {mid.x - w / 2.f, height - mid.y - h / 2.f, w, h};
            s.angle = -std::atan2(right.y, right.x) * 180.0 / M_PI;
            if (b.texture) {
                s.texture = static_cast<SDL_Texture*>(b.texture->handle());
                const float tw = static_cast<float>(b.texture->getPixelsWide());
                const float th = static_cast<float>(b.texture->getPixelsHigh());
                const float u0 = std::min(c[0].uv.x, c[1].uv.x), u1 = std::max(c[0].uv.x, c[1].uv.x);
                const float v0 = std::min(c[0].uv.y, c[3].uv.y), v1 = std::max(c[0].uv.y, c[3].uv.y);
                s.src = {static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                         static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
                int flip = SDL_FLIP_NONE;
                if (c[1].uv.x < c[0].uv.x) flip |= SDL_FLIP_HORIZONTAL;
                if (c[3].uv.y > c[0].uv.y) flip |= SDL_FLIP_VERTICAL;
                s.flip = static_cast<SDL_RendererFlip>(flip);
                if (!s.texture) continue;
            }
            out.push_back(s);
        }
    }
    return out;
}

void drawRaw(SDL_Renderer* r, const RawFrame& frame) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const RawSprite& s : frame) {
        if (!s.texture) {
            SDL_SetRenderDrawColor(r, s.color.r, s.color.g, s.color.b, s.color.a);
            SDL_RenderFillRectF(r, &s.dst);
            continue;
        }
        SDL_SetTextureColorMod(s.texture, s.color.r, s.color.g, s.color.b);
        SDL_SetTextureAlphaMod(s.texture, s.color.a);
        if (s.angle == 0.0 && s.flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(r, s.texture, &s.src, &s.dst);
        } else {
            SDL_RenderCopyExF(r, s.texture, &s.src, &s.dst, s.angle, nullptr, s.flip);
        }
    }
}

// The part of `r` on a screen of `size`, in pixels (the rotated heroine's parts by
// their upright rectangle: they are small).
double onScreenArea(const SDL_FRect& r, Size2 size) {
    const double w = std::min<double>(r.x + r.w, size.w) - std::max<double>(r.x, 0.0);
    const double h = std::min<double>(r.y + r.h, size.h) - std::max<double>(r.y, 0.0);
    return w > 0.0 && h > 0.0 ? w * h : 0.0;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Median and p99 of `ms` (sorted in place).
std::pair<double, double> medianAndP99(std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    const auto p99 = static_cast<std::size_t>(std::ceil(static_cast<double>(ms.size()) * 0.99));
    return {ms[ms.size() / 2], ms[std::min(ms.size(), std::max<std::size_t>(p99, 1)) - 1]};
}

void flight(benchmark::State& state, void (*open)(benchkit::Target&, Size2), Size2 size) {
    zw::LogCapture quiet(true);
    Game game;
    benchkit::Target t;
    open(t, size);
    if (!t.ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    zw::Director& director = zw::Director::instance();
    director.reset();
    zw::sdl::attachRenderer(t.renderer, t.surface);

    // An untimed flight: textures made on this renderer, the frames recorded.
    std::vector<RawFrame> recorded;
    startFlight(size);
    for (int i = 0; i < kFlightFrames; ++i) {
        director.stepFrame(kFrame);
        zw::sdl::drawFrame();
        recorded.push_back(recordFrame(static_cast<float>(size.h)));
    }

    std::vector<double> engine, raw, step;
    for (auto _ : state) {
        for (int f = 0; f < kFlights; ++f) {
            // Frame by frame in turn, so both loops meet the same load on a shared machine.
            startFlight(size);
            for (const RawFrame& frame : recorded) {
                auto t0 = std::chrono::steady_clock::now();
                director.stepFrame(kFrame);
                step.push_back(msSince(t0));
                zw::sdl::drawFrame();
                benchkit::finish(t.renderer);
                engine.push_back(msSince(t0));
                t0 = std::chrono::steady_clock::now();
                drawRaw(t.renderer, frame);
                benchkit::finish(t.renderer);
                raw.push_back(msSince(t0));
            }
        }
    }
    // The recorded handles belong to this renderer: drop everything before it goes.
    director.reset();
    zw::TextureCache::instance().removeAll();

    std::size_t sprites = 0;
    double fill = 0.0;
    for (const RawFrame& frame : recorded) {
        sprites += frame.size();
        for (const RawSprite& s : frame) fill += onScreenArea(s.dst, size);
    }
    const auto [engineMedian, engineP99] = medianAndP99(engine);
    const auto [rawMedian, rawP99] = medianAndP99(raw);
    state.counters["median_ms"] = engineMedian;
    state.counters["p99_ms"] = engineP99;
    state.counters["raw_median_ms"] = rawMedian;
    state.counters["raw_p99_ms"] = rawP99;
    state.counters["speed"] = rawMedian / engineMedian;
    // The game's own part of a frame: actions, the camera, the read-out (no drawing).
    state.counters["step_median_ms"] = medianAndP99(step).first;
    state.counters["sprites"] = static_cast<double>(sprites) / static_cast<double>(recorded.size());
    // Megapixels blended per frame (destination rectangles cut to the screen): the
    // renderers' cost, which neither loop can lower.
    state.counters["fill_mpx"] = fill / static_cast<double>(recorded.size()) / 1e6;
}

void BM_Flight_Software_640x1136(benchmark::State& s) { flight(s, openSoftware, {640, 1136}); }
void BM_Flight_Software_1080x1920(benchmark::State& s) { flight(s, openSoftware, {1080, 1920}); }
void BM_Flight_OpenGL_640x1136(benchmark::State& s) { flight(s, openOffscreen, {640, 1136}); }
void BM_Flight_OpenGL_1080x1920(benchmark::State& s) { flight(s, openOffscreen, {1080, 1920}); }

}  // namespace

BENCHMARK(BM_Flight_Software_640x1136)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flight_Software_1080x1920)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flight_OpenGL_640x1136)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flight_OpenGL_1080x1920)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
