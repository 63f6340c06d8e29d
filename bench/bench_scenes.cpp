// The frame time of every scene of the game, in the state a player looks at
// most: the story with its flyer, the room (with its menu, a delivery typing, the
// training choice), the training, the night, the shop's panel, the status
// screen, the gym's offer and its PUSH! button, the parlour, the championship's
// rules card, gauge, flight and result, the settings and a how-to page. Each case
// starts from a fresh game of its own (the day and abilities it needs), runs its
// scene and plays an input script to the state it times (frames stepped, not
// drawn, as `--fast` does), draws 30 frames so the textures are uploaded, then
// times whole frames (a 1/60 s step and the drawing, up to the renderer having
// finished) at 640x1136 and 1080x1920, on the two renderers the program uses
// without a display: SDL's software renderer over an XRGB8888 picture (headless)
// and OpenGL through SDL's offscreen video driver. Counters as every frame
// benchmark (bench/frame_timing.h); at the end one table of the medians and 99th
// percentiles of every case.
//   build/release/bench/bench_scenes                          (everything, a few minutes)
//   build/release/bench/bench_scenes --benchmark_filter=shop  (one case)
//   BENCH_SCENES_SHOTS=/tmp/frames build/release/bench/bench_scenes   (also each case's first frame timed)
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BreakScene.h"
#include "DataManager.h"
#include "GameScene.h"
#include "PachiScene.h"
#include "RemodelingScene.h"
#include "SettingScene.h"
#include "ShopScene.h"
#include "StatusScene.h"
#include "StoryScene.h"
#include "TrainingScene.h"
#include "ZwoopScene.h"
#include "frame_timing.h"
#include "zw/Device.h"
#include "zw/Director.h"
#include "zw/FileUtils.h"
#include "zw/InputScript.h"
#include "zw/Log.h"
#include "zw/Random.h"
#include "zw/Scene.h"
#include "zw/ScriptRunner.h"
#include "zw/Settings.h"
#include "zw/Texture.h"

namespace {

// One state of one scene: the game it starts from, its scene, and the input
// script that brings it to the state timed.
struct SceneCase {
    const char* name;
    std::function<void(DataManager&)> game;
    std::function<zw::Scene*()> scene;
    const char* script;
};

void dayWithoutEvent(DataManager& g, int day) {
    g.setDay(day);
    g.setDayEvent(DayEventDone, 1);
    g.setDayEvent(DayEventDone, day);
}

const std::vector<SceneCase>& cases() {
    static const std::vector<SceneCase> all = {
        {"story", [](DataManager&) {}, [] { return StoryScene::createScene(StoryTypeFirstGeneration); },
         // The third text, the flyer faded in.
         "wait-until \"NEXT>\"\nkey space\nwait-until \"NEXT>\"\nkey space\nwait 1.5\n"},
        {"room_menu", [](DataManager& g) { dayWithoutEvent(g, 3); }, [] { return GameScene::createScene(); },
         "wait 1.5\n"},
        {"room_delivery",
         [](DataManager& g) {
             dayWithoutEvent(g, 3);
             g.setDayEvent(DayEventHeartDVD, 3);
         },
         [] { return GameScene::createScene(); },
         // The parcel's text typing, the heroine back in the room.
         "wait-until \"NEXT>\"\nkey space\nwait-until \"NEXT>\"\nkey space\nwait-until \"NEXT>\"\nkey space\n"
         "wait-until \"NEXT>\"\nkey space\nwait 0.2\n"},
        {"training_choice", [](DataManager& g) { dayWithoutEvent(g, 3); }, [] { return GameScene::createScene(); },
         "wait 1.5\nkey 1\nwait 0.6\nexpect \"Falls\"\n"},
        {"training", [](DataManager& g) { dayWithoutEvent(g, 3); }, [] { return TrainingScene::createScene(3); },
         "wait 1\n"},
        {"night", [](DataManager& g) { g.setHp(30.f); }, [] { return BreakScene::createScene(BreakTypeSleep); },
         // The Z letters drifting up, the bar filling.
         "wait 0.7\n"},
        {"shop_panel", [](DataManager& g) { dayWithoutEvent(g, 4); }, [] { return ShopScene::createScene(); },
         "wait-until \"NEXT>\"\nkey space\nwait-until \"NEXT>\"\nkey space\nwait-until \"NEXT>\" 5\nkey space\n"
         "wait 0.5\nexpect \"Buy\"\n"},
        {"status",
         [](DataManager& g) {
             g.setHeart(128);
             g.setTech(200);
             g.setPower(60);
         },
         [] { return StatusScene::createScene(); }, "wait 1\n"},
        {"gym_offer", [](DataManager& g) { dayWithoutEvent(g, 3); }, [] { return RemodelingScene::createScene(); },
         "wait-until \"NEXT>\"\nkey space\nwait-until \"NEXT>\"\nkey space\nwait-until \"NEXT>\"\nkey space\n"
         "wait-until \"NEXT>\" 5\nkey space\nwait-until \"NEXT>\"\nkey space\nwait-until \"Try\" 5\nwait 0.3\n"},
        {"gym_push", [](DataManager& g) { dayWithoutEvent(g, 3); }, [] { return RemodelingScene::createScene(); },
         "wait-until \"NEXT>\"\nkey space\nwait-until \"NEXT>\"\nkey space\nwait-until \"NEXT>\"\nkey space\n"
         "wait-until \"NEXT>\" 5\nkey space\nwait-until \"NEXT>\"\nkey space\nwait-until \"Try\" 5\nkey enter\n"
         "wait 2.9\n"},
        {"parlour", [](DataManager& g) { dayWithoutEvent(g, 11); }, [] { return PachiScene::createScene(); },
         "wait-until \"NEXT>\"\nkey space\nwait 0.3\n"},
        {"jump_board",
         [](DataManager& g) {
             g.setDay(30);
             g.setPower(120);
         },
         [] { return ZwoopScene::createScene(); }, "wait 2\nexpect \"Start\"\n"},
        {"jump_gauge",
         [](DataManager& g) {
             g.setDay(30);
             g.setPower(120);
         },
         [] { return ZwoopScene::createScene(); }, "wait 2\nkey enter\nwait 2\n"},
        {"jump_flight",
         [](DataManager& g) {
             g.setDay(30);
             g.setPower(120);
         },
         [] { return ZwoopScene::createScene(); },
         // Launched: the camera and the clouds follow her up (the timing covers the climb).
         "wait 2\nkey enter\nwait 1.8\nkey space\nwait 5.5\nexpect \"PUSH!\"\nkey space\nwait 0.5\n"},
        {"jump_result",
         [](DataManager& g) {
             g.setDay(30);
             g.setPower(120);
         },
         [] { return ZwoopScene::createScene(); },
         "wait 2\nkey enter\nwait 1.8\nkey space\nwait 5.5\nexpect \"PUSH!\"\nkey space\nwait-until \"End\" 40\n"},
        {"settings", [](DataManager&) {}, [] { return SettingScene::createScene(); }, "wait 1\n"},
        {"howto", [](DataManager&) {}, [] { return SettingScene::createScene(); },
         "wait 1\ntap \"How to play\"\nwait 0.5\nexpect \"->\"\n"},
    };
    return all;
}

// A fresh game in a folder of its own for each case.
struct GameFolder {
    std::string dir;
    GameFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zwoop_bench_scenes_XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern + "/";
        zw::FileUtils::instance().setWritablePath(dir);
        zw::Settings::instance().open(dir + "settings.sqlite");
        zw::setRandomSource(zw::makeSeededSource(14));
    }
    ~GameFolder() {
        DataManager::destroyForTests();
        zw::Settings::instance().close();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;
};

struct Figures {
    double median = 0.0, p99 = 0.0;
};
// case -> "software 640x1136" and the like -> figures, for the closing table.
std::map<std::string, std::map<std::string, Figures>>& table() {
    static std::map<std::string, std::map<std::string, Figures>> t;
    return t;
}

// Steps frames without drawing until the script has run; false when it failed.
bool playTo(const char* script) {
    zw::ParsedScript parsed = zw::parseInputScript(script);
    if (parsed.error) return false;
    zw::Director& director = zw::Director::instance();
    zw::ScriptRunner runner(parsed.commands, director.getWinSize());
    while (runner.beginFrame()) director.stepFrame(1.f / 60.f);
    return !runner.hasFailed();
}

// With BENCH_SCENES_SHOTS=DIR, the first frame timed of each case goes to
// DIR/<case>_<renderer>_<size>.bmp, to see that the script reached its state.
void saveFrame(const benchkit::Target& t, const char* name, const char* renderer) {
    const char* dir = std::getenv("BENCH_SCENES_SHOTS");
    if (!dir || !*dir) return;
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, t.size.width, t.size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return;
    if (SDL_RenderReadPixels(t.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch) == 0) {
        const std::string path =
            std::string(dir) + "/" + name + "_" + renderer + "_" + benchkit::sizeName(t.size) + ".bmp";
        SDL_SaveBMP(frame, path.c_str());
    }
    SDL_FreeSurface(frame);
}

void sceneFrames(benchmark::State& state, const SceneCase& c, benchkit::Opener open, const char* renderer) {
    zw::LogCapture quiet(true);
    benchkit::Target t;
    if (!benchkit::openOrSkip(state, t, open)) return;
    benchkit::attachEngine(t);
    zw::setLanguageOverride("en");
    {
        GameFolder folder;
        DataManager* game = DataManager::sharedManager();
        game->groupedChange([&] { c.game(*game); });
        zw::Director& director = zw::Director::instance();
        director.runWithScene(c.scene());
        director.stepFrame(1.f / 60.f);
        if (!playTo(c.script)) {
            // The script's own line says where it stopped and what was on screen.
            for (const std::string& line : quiet.lines())
                if (line.rfind("script line", 0) == 0) std::fprintf(stderr, "%s: %s\n", c.name, line.c_str());
            state.SkipWithError("the scene did not reach the state timed");
        } else {
            for (int i = 0; i < 30; ++i) benchkit::engineFrame();
            saveFrame(t, c.name, renderer);
            benchkit::timeFrames(state, t.renderer, benchkit::engineFrame);
            const Figures f{state.counters["median_ms"], state.counters["p99_ms"]};
            table()[c.name][std::string(renderer) + " " + benchkit::sizeName(t.size)] = f;
        }
        director.reset();
        zw::TextureCache::instance().removeAll();
    }
    zw::setLanguageOverride("");
}

void registerAll() {
    struct Renderer {
        const char* name;
        benchkit::Opener open;
        int iterations;
    };
    static const Renderer renderers[] = {{"software", benchkit::openSoftware, 240},
                                         {"opengl", benchkit::openOffscreen, 480}};
    for (const SceneCase& c : cases()) {
        for (const Renderer& r : renderers) {
            const std::string name = std::string("BM_Scene/") + c.name + "/" + r.name;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [&c, &r](benchmark::State& state) { sceneFrames(state, c, r.open, r.name); })
                ->Arg(0)
                ->Arg(1)
                ->Iterations(r.iterations)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

void printTable() {
    if (table().empty()) return;
    const char* columns[] = {"software 640x1136", "software 1080x1920", "opengl 640x1136", "opengl 1080x1920"};
    std::printf("\nFrame times in ms, median / p99 (software: headless; opengl: SDL_VIDEODRIVER=offscreen)\n\n");
    std::printf("| scene | %s | %s | %s | %s |\n|---|---|---|---|---|\n", columns[0], columns[1], columns[2], columns[3]);
    for (const SceneCase& c : cases()) {
        auto row = table().find(c.name);
        if (row == table().end()) continue;
        std::printf("| %s |", c.name);
        for (const char* col : columns) {
            auto cell = row->second.find(col);
            if (cell == row->second.end()) std::printf(" - |");
            else std::printf(" %.2f / %.2f |", cell->second.median, cell->second.p99);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}
