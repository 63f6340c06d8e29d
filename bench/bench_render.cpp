// Our drawing against a bare SDL loop drawing the same sprites, on the same
// renderer in the same run, at both phone sizes:
//   Stress  200 turning, alpha-blended 128 px discs; the bare loop makes one
//           rotated copy per disc and turns them by the same angle each frame.
//   Room    a full scene: the room picture, the top bar, the heroine, the action
//           menu's five tabs, the typewriter box with a Japanese text, and the
//           banner; the bare loop replays the frame's sprites one SDL call each
//           (bench/raw_replay.h).
// Two renderers: the headless software one over an XRGB8888 picture, and OpenGL
// through SDL's offscreen video driver (no display needed).
//
// Each benchmark reports the median and 99th percentile frame time in ms, the CPU
// per second of play and the C++ allocations per frame; at the end a table gives
// median(ours) / median(bare SDL) for each pair.
//   build/release/bench/bench_render
//   BENCH_SHOT_DIR=/tmp/shots build/release/bench/bench_render   (also a PNG of each scene)
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CharacterSprite.h"
#include "DataManager.h"
#include "TopBarSprite.h"
#include "TypeWriteSprite.h"
#include "frame_timing.h"
#include "host/DesktopHost.h"
#include "raw_replay.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/FileUtils.h"
#include "zw/Menu.h"
#include "zw/Ref.h"
#include "zw/Scene.h"
#include "zw/Settings.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace {

constexpr int kSprites = 200;
constexpr int kSide = 128;
// The engine side passes this as rotateBy(1.f, 1.5 * 60), which is 90 degrees per second, while
// the bare loop adds 1.5 per drawn frame. The two match at 60 frames per second, so change the
// rate here and not on one side.
constexpr float kDegreesPerFrame = 1.5f;

// Centre of a disc in pixels with y counted upwards from the bottom, as the engine places sprites;
// the bare loop flips y itself.
struct Placement {
    float x, y, degrees;
};

// The fixed seed gives both sides of a pair the same discs at a given size, without which their
// times could not be compared. The unsigned arithmetic wraps at 32 bits by design. Dropping the
// low 8 bits leaves 24, which a float holds exactly, so next() stays in 0 to just below 1.
std::vector<Placement> placements(benchkit::ScreenSize size) {
    std::vector<Placement> out;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Braced initialisers are evaluated left to right, so each disc takes its x, y and angle from
    // the sequence in that order. Angles lie between 5 and 355 degrees.
    for (int i = 0; i < kSprites; ++i)
        out.push_back({next() * static_cast<float>(size.width), next() * static_cast<float>(size.height),
                       5.f + next() * 350.f});
    return out;
}

// A soft disc: opaque in the middle, fading to transparent at the rim.
std::vector<uint8_t> discPixels() {
    std::vector<uint8_t> px(static_cast<std::size_t>(kSide * kSide * 4));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Distance from the middle as a share of the radius, 64: pixel (64, 64) gives 0 and
            // alpha 255, (96, 64) gives 0.5 and alpha 127, and the corner (0, 0) gives about 1.41,
            // which the clamp below turns into alpha 0.
            float d = std::hypot(static_cast<float>(x) - kSide / 2.f, static_cast<float>(y) - kSide / 2.f) / (kSide / 2.f);
            uint8_t* p = &px[static_cast<std::size_t>((y * kSide + x) * 4)];
            // Red runs from 40 to 167 and green from 200 down to 73, so neither leaves the byte
            // range at this side length. A larger kSide could make them wrap.
            p[0] = static_cast<uint8_t>(40 + x);
            p[1] = static_cast<uint8_t>(200 - y);
            p[2] = 180;
            p[3] = static_cast<uint8_t>(std::clamp(1.f - d, 0.f, 1.f) * 255.f);
        }
    return px;
}

// Medians by benchmark name, for the ratio table at the end.
std::map<std::string, double>& medians() {
    // Being a map, it also sorts the final table by name.
    static std::map<std::string, double> m;
    return m;
}

// Has to follow the timing, since it looks up the finished median_ms counter. A run without that
// counter stores nothing, and printRatios then leaves its pair out. A repeated run overwrites the
// earlier value.
void remember(benchmark::State& state, const std::string& name) {
    auto it = state.counters.find("median_ms");
    if (it != state.counters.end())
        medians()[name + "/" + benchkit::sizeName(benchkit::sizeArg(state))] = it->second.value;
}

// Does nothing unless BENCH_SHOT_DIR is set and not empty. Callers draw at least one frame first
// and call it before the timed loop, so the read-back and PNG writing stay out of the figures.
void shoot(const std::string& name, const benchkit::Target& t) {
    const char* dir = std::getenv("BENCH_SHOT_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(t.renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s && SDL_RenderReadPixels(t.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0) {
        std::string path = std::string(dir) + "/" + name + "_" + benchkit::sizeName(t.size) + ".png";
        IMG_SavePNG(s, path.c_str());
    }
    if (s) SDL_FreeSurface(s);
}

// ---- the stress scene --------------------------------------------------------

void stressEngine(benchmark::State& state, benchkit::Opener open, const char* name) {
    benchkit::Target t;
    if (!benchkit::openOrSkip(state, t, open)) return;
    benchkit::attachEngine(t);
    zw::Director& director = zw::Director::instance();
    auto px = discPixels();
    zw::Texture* tex = zw::TextureCache::instance().addRGBA(px.data(), kSide, kSide, "bench_disc");
    zw::Scene* scene = zw::Scene::create();
    for (const Placement& p : placements(t.size)) {
        zw::Sprite* s = zw::Sprite::createWithTexture(tex);
        s->setPosition(p.x, p.y);
        s->setRotation(p.degrees);
        s->setOpacity(200);
        // Each disc has its own endless action, so the timed frames include the engine's work of
        // stepping 200 actions as well as the drawing.
        s->runAction(zw::repeatForever(zw::rotateBy(1.f, kDegreesPerFrame * 60.f)));
        scene->addChild(s);
    }
    director.runWithScene(scene);
    for (int i = 0; i < 3; ++i) benchkit::engineFrame();
    shoot(name, t);
    benchkit::timeFrames(state, t.renderer, benchkit::engineFrame);
    remember(state, name);
    // The scene is let go before the texture cache is emptied, because its sprites were made from
    // that texture.
    director.reset();
    zw::TextureCache::instance().removeAll();
}

// The counterpart of stressEngine: same pixels, placements, alpha of 200 and turn per frame, but
// no scene or actions behind them.
void stressRaw(benchmark::State& state, benchkit::Opener open, const char* name) {
    benchkit::Target t;
    if (!benchkit::openOrSkip(state, t, open)) return;
    auto px = discPixels();
    // SDL does not copy the pixels here, so px must outlive the surface. The texture made next has
    // its own copy, which is why the surface can be freed at once.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(t.renderer, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureAlphaMod(tex, 200);
    auto where = placements(t.size);
    const auto height = static_cast<float>(t.size.height);
    // The engine's angles turn clockwise; SDL's too (y down).
    benchkit::timeFrames(state, t.renderer, [&] {
        SDL_SetRenderDrawColor(t.renderer, 0, 0, 0, 255);
        SDL_RenderClear(t.renderer);
        for (Placement& p : where) {
            p.degrees += kDegreesPerFrame;
            // Turns a centre with y up into a top-left corner with y down. On a screen 1136 high,
            // a disc at y 100 gets its top at 1136 - 100 - 64 = 972, and so its centre at 1036.
            SDL_FRect dst{p.x - kSide / 2.f, height - p.y - kSide / 2.f, kSide, kSide};
            SDL_RenderCopyExF(t.renderer, tex, nullptr, &dst, p.degrees, nullptr, SDL_FLIP_NONE);
        }
    });
    remember(state, name);
    SDL_DestroyTexture(tex);
}

// ---- the room: a full scene ----------------------------------------------------

const std::string& dataFolder() {
    // The process id keeps runs going on side by side apart. The trailing slash is needed because
    // openGameState appends the database's file name directly.
    static const std::string dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() / ("zwoop-bench-render-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string() + "/";
    }();
    return dir;
}

// Runs once per process, so all the room benchmarks share one set of game state. The paths and the
// settings database are set up before the DataManager is first asked for.
void openGameState() {
    static bool opened = false;
    if (opened) return;
    opened = true;
    zw::FileUtils::instance().setWritablePath(dataFolder());
    zw::FileUtils::instance().addSearchPath("res");
    zw::Settings::instance().open(dataFolder() + "settings.sqlite");
    host::DesktopHost::install();
    DataManager::sharedManager();
}

zw::Scene* roomScene(benchkit::ScreenSize screen) {
    const zw::Size size(static_cast<float>(screen.width), static_cast<float>(screen.height));
    zw::Scene* scene = zw::Scene::create();
    zw::Sprite* room = zw::Sprite::create("room.png");
    const zw::Size pic = room->getContentSize();
    // The larger ratio makes the picture cover the screen both ways. A 640x960 picture on
    // 1080x1920 would get max(1.69, 2) = 2 and become 1280 wide, with 200 of that off screen; the
    // smaller ratio would leave bare strips.
    room->setScale(std::max(size.width / pic.width, size.height / pic.height));
    room->setPosition(size.width / 2.f, size.height / 2.f);
    scene->addChild(room);

    CharacterSprite* heroine = CharacterSprite::create(CrothesEveryday);
    heroine->setPosition(size.width * 0.5f, size.height * 0.3f);
    heroine->boneAnimate();
    scene->addChild(heroine);

    // The bar takes the top eighth of the screen, and its position is half that height below the
    // top edge.
    TopBarSprite* bar = TopBarSprite::create(zw::Size(size.width, size.height * 0.125f));
    bar->setPosition(size.width / 2.f, size.height - size.height * 0.0625f);
    scene->addChild(bar);

    std::vector<zw::MenuItem*> tabs;
    for (int i = 0; i < 5; ++i)
        tabs.push_back(zw::MenuItemSprite::create("tab_en_" + std::to_string(i) + ".png", ""));
    zw::Menu* menu = zw::Menu::createWithArray(tabs);
    menu->alignItemsHorizontally(0.f);
    // Each tab becomes 1/5.8 of the screen's width, taking the first as the measure for all. At
    // 640 wide that is about 110 per tab and 552 for the five, leaving a margin at the sides.
    menu->setScale(size.width / (tabs[0]->getContentSize().width * 5.8f));
    menu->setPosition(size.width / 2.f, size.height * 0.3f);
    scene->addChild(menu);

    TypeWriteSprite* box = TypeWriteSprite::create(
        size.width, {"今日はもう帰ろうかな。「また来てね〜♪」と店主が言った。ドキドキ！ムキムキ！"});
    box->setPosition(size.width / 2.f, box->getContentSize().height / 2.f + 100.f);
    scene->addChild(box);
    box->startTypewrite();
    return scene;
}

// The room after `seconds` of play: the text typed out, the banner up.
void openRoom(const benchkit::Target& t, float seconds) {
    // Must come before roomScene, which loads pictures through the search path and builds the
    // game's own sprites.
    openGameState();
    benchkit::attachEngine(t);
    zw::Director::instance().runWithScene(roomScene(t.size));
    host::DesktopHost::install().showBannerFromFirstFrame();
    // Steps frames as fast as they draw instead of waiting: 5 seconds become 300 frames, all
    // before the timing starts.
    for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) benchkit::engineFrame();
}

void roomEngine(benchmark::State& state, benchkit::Opener open, const char* name) {
    benchkit::Target t;
    if (!benchkit::openOrSkip(state, t, open)) return;
    openRoom(t, 5.f);
    shoot(name, t);
    benchkit::timeFrames(state, t.renderer, benchkit::engineFrame);
    remember(state, name);
    zw::Director::instance().reset();
}

// Builds the same room through the engine and only then makes the replay, which needs the finished
// frame to work from. The timed lambda calls nothing but draw(), so stepping the director counts
// on the engine's side alone.
void roomRaw(benchmark::State& state, benchkit::Opener open, const char* name) {
    benchkit::Target t;
    if (!benchkit::openOrSkip(state, t, open)) return;
    openRoom(t, 5.f);
    benchkit::RawReplay replay(t.renderer, static_cast<float>(t.size.height));
    // Draws once so that the picture saved next is the replay's own and not the engine's last
    // frame.
    replay.draw();
    shoot(name, t);
    benchkit::timeFrames(state, t.renderer, [&replay] { replay.draw(); });
    state.counters["sdl_calls"] = static_cast<double>(replay.calls());
    remember(state, name);
    zw::Director::instance().reset();
}

// The scene argument is pasted into function names, so `stress` needs both stressEngine and
// stressRaw. The "_Engine" and "_RawSdl" endings are what printRatios pairs by, so change them
// together. Each use registers two benchmarks at two sizes, with the same iteration count on both
// sides.
#define PAIR(scene, renderer, opener, iterations)                                                        \
    void BM_##scene##_##renderer##_Engine(benchmark::State& s) {                                         \
        scene##Engine(s, opener, #scene "_" #renderer "_Engine");                                        \
    }                                                                                                    \
    void BM_##scene##_##renderer##_RawSdl(benchmark::State& s) {                                         \
        scene##Raw(s, opener, #scene "_" #renderer "_RawSdl");                                           \
    }                                                                                                    \
    BENCHMARK(BM_##scene##_##renderer##_Engine)->DenseRange(0, 1)->Iterations(iterations)->Unit(benchmark::kMillisecond); \
    BENCHMARK(BM_##scene##_##renderer##_RawSdl)->DenseRange(0, 1)->Iterations(iterations)->Unit(benchmark::kMillisecond)

PAIR(stress, Software, benchkit::openSoftware, 40);
PAIR(stress, OffscreenGL, benchkit::openOffscreen, 300);
PAIR(room, Software, benchkit::openSoftware, 200);
PAIR(room, OffscreenGL, benchkit::openOffscreen, 300);

void printRatios() {
    std::printf("\nmedian(ours) / median(bare SDL), same run:\n");
    for (const auto& [name, engine] : medians()) {
        const auto at = name.find("_Engine/");
        if (at == std::string::npos) continue;
        // Swaps the ending to find the partner: "room_Software_Engine/" plus a size becomes
        // "room_Software_RawSdl/" plus the same size. The 8 is the length of "_Engine/".
        std::string raw = name.substr(0, at) + "_RawSdl/" + name.substr(at + 8);
        auto it = medians().find(raw);
        // The partner is missing when a filter left it out or it was skipped. The zero check
        // guards the division below, where 6 ms against 4 ms prints 1.50, meaning the engine took
        // half as long again.
        if (it == medians().end() || it->second <= 0.0) continue;
        std::printf("  %-32s %7.3f ms / %7.3f ms = %.2f\n", name.c_str(), engine, it->second, engine / it->second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    printRatios();
    benchmark::Shutdown();
    // The settings database lies in the data folder, so it is closed before the folder is deleted.
    zw::Settings::instance().close();
    std::filesystem::remove_all(dataFolder());
    return 0;
}
