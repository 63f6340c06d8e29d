// The room's frame time with the action menu shown (a day without an event: the
// room picture, the top bar, the heroine's looping skeleton, the five tabs and
// the house-ad strip), at 640x1136 and 1080x1920, on the two renderers the
// program uses without a display: the headless software renderer over an
// XRGB8888 picture and OpenGL through SDL's offscreen video driver. Each frame
// steps the director 1/60 s and draws; the GPU path waits for a one-pixel
// read-back so whole frames are timed. Reports median_ms and p99_ms. For scale,
// the same frames of a scene holding only the full-screen room picture.
//   build/release/bench/bench_room
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Common.h"
#include "DataManager.h"
#include "GameScene.h"
#include "frame_timing.h"
#include "zw/Device.h"
#include "zw/Director.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Random.h"
#include "zw/Scene.h"
#include "zw/Settings.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace {

// A fresh game in a folder of its own, for the whole run.
struct GameFolder {
    std::string dir;
    GameFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zwoop_bench_room_XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern + "/";
        zw::FileUtils::instance().setWritablePath(dir);
        zw::Settings::instance().open(dir + "settings.sqlite");
        zw::setRandomSource(zw::makeSeededSource(1));
    }
    ~GameFolder() {
        DataManager::destroyForTests();
        zw::Settings::instance().close();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

// A target of `width` x `height` (the software picture or the offscreen window).
void openSized(benchkit::Target& t, bool software, int width, int height) {
    if (software) {
        t.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
        t.renderer = t.surface ? SDL_CreateSoftwareRenderer(t.surface) : nullptr;
        return;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    }
    t.window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    t.renderer = t.window ? SDL_CreateRenderer(t.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (t.renderer) SDL_RenderSetLogicalSize(t.renderer, width, height);
}

// The room's scene, or for comparison a scene holding only the room picture
// that covers the screen (what any full-screen scene pays at the least).
zw::Scene* roomOrPicture(bool pictureOnly, const zw::Size& size) {
    if (!pictureOnly) return GameScene::createScene();
    zw::Scene* scene = zw::Scene::create();
    zw::Sprite* room = zw::Sprite::create("room.png");
    const zw::Size image = room->getContentSize();
    room->setScale(std::max(size.width / image.width, size.height / image.height));
    room->setPosition(size.width / 2.f, size.height / 2.f);
    scene->addChild(room);
    return scene;
}

void roomFrames(benchmark::State& state, bool software, bool pictureOnly = false) {
    static GameFolder folder;
    zw::LogCapture quiet(true);
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    benchkit::Target t;
    openSized(t, software, width, height);
    if (!t.ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    zw::Director& director = zw::Director::instance();
    director.reset();
    director.setDesignSize(zw::Size(static_cast<float>(width), static_cast<float>(height)));
    zw::sdl::attachRenderer(t.renderer, t.surface);
    zw::setLanguageOverride(state.range(2) ? "ja" : "en");

    DataManager* game = DataManager::sharedManager();
    game->setDay(3);
    game->setDayEvent(DayEventDone, 3);
    director.runWithScene(roomOrPicture(pictureOnly, director.getWinSize()));
    for (int i = 0; i < 60; ++i) {  // the menu faded in, textures uploaded, the heroine under way
        director.stepFrame(1.f / 60.f);
        zw::sdl::drawFrame();
    }
    benchkit::timeFrames(state, t.renderer, [&director] {
        director.stepFrame(1.f / 60.f);
        zw::sdl::drawFrame();
    });
    director.reset();
    zw::TextureCache::instance().removeAll();
    zw::setLanguageOverride("");
}

void BM_RoomMenuSoftware(benchmark::State& state) { roomFrames(state, true); }
void BM_RoomMenuOffscreenGL(benchmark::State& state) { roomFrames(state, false); }
void BM_PictureOnlySoftware(benchmark::State& state) { roomFrames(state, true, true); }
void BM_PictureOnlyOffscreenGL(benchmark::State& state) { roomFrames(state, false, true); }

}  // namespace

// Arguments: width, height, Japanese (0 or 1).
BENCHMARK(BM_RoomMenuSoftware)
    ->Args({640, 1136, 0})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomMenuOffscreenGL)
    ->Args({640, 1136, 0})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PictureOnlySoftware)->Args({640, 1136, 0})->Args({1080, 1920, 0})->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureOnlyOffscreenGL)->Args({640, 1136, 0})->Args({1080, 1920, 0})->Iterations(600)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
