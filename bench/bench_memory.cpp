// Whole runs of the program, one process per scene and screen size, for what only
// the process as a whole shows: its peak resident memory and the CPU it spends.
//   Headless/<case>/<size>  `zwoop --headless` playing the case: peak resident
//                           (peak_rss_mb) and CPU per second of play
//                           (cpu_ms_per_s: the CPU of the whole run less that of
//                           a run of the lead-in alone, over the seconds measured,
//                           so start-up, shut-down and the way in drop out)
//   Window/<case>/<size>    the window playing the case in real time: peak
//                           resident and CPU as a share of one core (cpu_pct:
//                           the CPU and time of the whole run less those of the
//                           lead-in alone, so the window's start-up drops out).
//                           Only with BENCH_WINDOW=1 and a display: under Xvfb
//                           (xvfb-run -a -s "-screen 0 1280x2000x24"), or with
//                           SDL_VIDEODRIVER=offscreen (OpenGL without an X server)
//   Empty/<mode>            the empty SDL program (bench/empty_sdl_program.cpp): 0
//                           one frame on the dummy driver (the headless floor), 1 a
//                           window drawing one 1080x1920 texture for 3 s (the
//                           window's floor; BENCH_WINDOW=1 as above)
//   AutoplayFast            `zwoop --headless --fast --autoplay 1 --seed 3`: one
//                           generation by autoplay, its peak resident and CPU (cpu_s)
// At the end every case's peak is set against the empty program of its mode.
// Cases: 0 the story scene (a first launch), 1 the room (a save past the first
// day), 2 the jump scene's flight (day 30 with a launch power stored: the
// championship's texts tapped through, then the flight), 3.. the gallery's
// pages 1 to 11. Sizes: 0 640x1136, 1 1080x1920.
// BENCH_ASSETS=full|half|auto passes --assets to every run of the game (the
// program's own default otherwise: full headless, auto in the window).
//   build/release/bench/bench_memory
//   BENCH_ASSETS=half build/release/bench/bench_memory --benchmark_filter='Headless/[012]/0'
//   BENCH_WINDOW=1 xvfb-run -a -s "-screen 0 1280x2000x24" build/release/bench/bench_memory --benchmark_filter=Window
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kGalleryPages = 11;
constexpr int kCases = 3 + kGalleryPages;

fs::path emptySdlPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "empty_sdl_program"; }

// Peaks (MB) by benchmark label, for the table against the empty program at the end.
std::vector<std::pair<std::string, double>>& peaks() {
    static std::vector<std::pair<std::string, double>> v;
    return v;
}
double g_emptyPeak[2] = {0.0, 0.0};  // headless, window

fs::path programPath() {
    if (const char* p = std::getenv("ZWOOP_PROGRAM")) return p;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "zwoop";
}

const fs::path& scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("zwoop-bench-memory-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// A case: the way in (script lines), then `seconds` of play that are measured.
struct Case {
    std::string name;
    std::string leadIn;
    double seconds;
};

// The picture set BENCH_ASSETS names, as the game's flag.
void addAssetsFlag(std::vector<std::string>& args) {
    if (const char* set = std::getenv("BENCH_ASSETS"); set && *set) args.insert(args.end(), {"--assets", set});
}

Case caseFor(int which) {
    if (which == 0) return {"story", "wait 0.5\n", 3.0};
    if (which == 1) return {"room", "wait 1\n", 3.0};
    if (which == 2) {
        std::string taps;
        for (int i = 0; i < 4; ++i) taps += "wait 1\ntap 50% 30%\n";
        return {"jump flight", taps + "wait 2\n", 5.0};
    }
    return {"gallery page " + std::to_string(which - 2), "wait 0.5\n", 3.0};
}

fs::path writeScript(const std::string& name, const std::string& text) {
    fs::path p = scratch() / name;
    std::ofstream(p, std::ios::trunc) << text << "quit\n";
    return p;
}

struct Run {
    int exitCode = -1;
    double wall = 0.0, cpu = 0.0;  // seconds
    long peakKb = 0;
};

Run spawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                 const fs::path& path = programPath()) {
    std::string program = path.string();
    std::vector<std::string> copy = args;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = extraEnv;
    std::vector<char*> envp;
    for (std::string& e : envCopy) envp.push_back(e.data());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &io, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&io);
    Run r;
    if (rc != 0) return r;
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
            static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
    r.peakKb = use.ru_maxrss;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A save made by one launch of the program, then changed: the first day's event
// marked played (so the launch opens the room) and the given stored values set.
fs::path savedGame(const std::string& name, const std::vector<std::pair<std::string, double>>& values) {
    fs::path dir = scratch() / name;
    if (fs::exists(dir / "dayEvents.plist")) return dir;
    spawnProgram({"--headless", "--data-dir", dir.string(), "--seed", "1", "--script",
                  writeScript("launch.txt", "wait 0.05\n").string()},
                 {});
    std::ifstream in(dir / "dayEvents.plist");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::string first = "<key>1</key>\n\t<integer>1</integer>";
    if (auto at = s.find(first); at != std::string::npos)
        s.replace(at, first.size(), "<key>1</key>\n\t<integer>14</integer>");
    std::ofstream(dir / "dayEvents.plist", std::ios::trunc) << s;
    sqlite3* db = nullptr;
    if (sqlite3_open((dir / "settings.sqlite").c_str(), &db) == SQLITE_OK) {
        for (const auto& [key, value] : values) {
            std::string sql = "INSERT INTO settings(key, value) VALUES('" + key + "', " + std::to_string(value) +
                              ") ON CONFLICT(key) DO UPDATE SET value = excluded.value";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
    }
    sqlite3_close(db);
    return dir;
}

void play(benchmark::State& state, bool headless) {
    if (!headless && std::getenv("BENCH_WINDOW") == nullptr) {
        state.SkipWithError("set BENCH_WINDOW=1 (and a display) for the window runs");
        return;
    }
    const auto which = static_cast<int>(state.range(0));
    const char* size = state.range(1) == 0 ? "640x1136" : "1080x1920";
    const Case c = caseFor(which);
    std::ostringstream whole;
    whole << c.leadIn << "wait " << c.seconds << "\n";
    const fs::path wholeScript = writeScript("whole.txt", whole.str());
    const fs::path leadScript = writeScript("lead.txt", c.leadIn);
    std::vector<std::string> env;
    std::vector<std::string> common{"--size", size, "--seed", "1"};
    if (headless) common.insert(common.begin(), "--headless");
    addAssetsFlag(common);
    fs::path data;
    bool fresh = false;
    if (which == 0) {
        data = scratch() / "story";
        fresh = true;
    } else if (which == 1) {
        data = savedGame("room", {});
    } else if (which == 2) {
        data = savedGame("jump", {{"day", 30}, {"score", 150}});
        fresh = true;  // the championship rebirths the save: start from a copy each time
    } else {
        data = scratch() / "gallery";
        common.push_back("--gallery");
        env.push_back("ZWOOP_GALLERY_PAGE=" + std::to_string(which - 2));
    }
    state.SetLabel(c.name + " " + size);
    auto runWith = [&](const fs::path& script) {
        fs::path dir = data;
        if (fresh) {
            dir = scratch() / "run";
            fs::remove_all(dir);
            if (fs::exists(data)) fs::copy(data, dir, fs::copy_options::recursive);
        }
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--data-dir", dir.string(), "--script", script.string()});
        return spawnProgram(args, env);
    };
    long peak = 0;
    double cpu = 0.0, wall = 0.0, leadCpu = 0.0, leadWall = 0.0;
    for (auto _ : state) {
        Run run = runWith(wholeScript);
        Run lead = runWith(leadScript);
        if (run.exitCode != 0 || lead.exitCode != 0) {
            state.SkipWithError(("zwoop exited with " + std::to_string(run.exitCode)).c_str());
            return;
        }
        peak = std::max(peak, run.peakKb);
        cpu += run.cpu;
        wall += run.wall;
        leadCpu += lead.cpu;
        leadWall += lead.wall;
        state.SetIterationTime(run.wall);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["peak_rss_mb"] = static_cast<double>(peak) / 1024.0;
    peaks().emplace_back(std::string(headless ? "headless " : "window ") + c.name + " " + size,
                         static_cast<double>(peak) / 1024.0);
    if (headless) state.counters["cpu_ms_per_s"] = (cpu - leadCpu) / runs * 1000.0 / c.seconds;
    else state.counters["cpu_pct"] = wall > leadWall ? (cpu - leadCpu) / (wall - leadWall) * 100.0 : 0.0;
}

void Empty(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    if (window && std::getenv("BENCH_WINDOW") == nullptr) {
        state.SkipWithError("set BENCH_WINDOW=1 (and a display) for the window runs");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        Run run = spawnProgram(window ? std::vector<std::string>{"--window", "3"} : std::vector<std::string>{}, {},
                               emptySdlPath());
        if (run.exitCode != 0) {
            state.SkipWithError(("empty_sdl_program exited with " + std::to_string(run.exitCode)).c_str());
            return;
        }
        peak = std::max(peak, run.peakKb);
        state.SetIterationTime(run.wall);
    }
    g_emptyPeak[window ? 1 : 0] = static_cast<double>(peak) / 1024.0;
    state.counters["peak_rss_mb"] = g_emptyPeak[window ? 1 : 0];
    state.SetLabel(window ? "window, one 1080x1920 texture" : "dummy driver, one frame");
}

void AutoplayFast(benchmark::State& state) {
    long peak = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        fs::path dir = scratch() / "autoplay";
        fs::remove_all(dir);
        std::vector<std::string> args{"--headless", "--fast", "--autoplay", "1", "--seed", "3", "--data-dir", dir.string()};
        addAssetsFlag(args);
        Run run = spawnProgram(args, {});
        if (run.exitCode != 0) {
            state.SkipWithError(("zwoop exited with " + std::to_string(run.exitCode)).c_str());
            return;
        }
        peak = std::max(peak, run.peakKb);
        cpu += run.cpu;
        state.SetIterationTime(run.wall);
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peak) / 1024.0;
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    peaks().emplace_back("headless autoplay --fast, one generation", static_cast<double>(peak) / 1024.0);
}

void printShares() {
    std::printf("\npeak resident against the empty SDL program (headless %.1f MB, window %.1f MB):\n", g_emptyPeak[0],
                g_emptyPeak[1]);
    for (const auto& [name, mb] : peaks()) {
        const double floor = g_emptyPeak[name.rfind("window", 0) == 0 ? 1 : 0];
        if (floor > 0.0) std::printf("  %-45s %7.1f MB, %+6.1f MB over it\n", name.c_str(), mb, mb - floor);
        else std::printf("  %-45s %7.1f MB\n", name.c_str(), mb);
    }
}

void Headless(benchmark::State& state) { play(state, true); }
void Window(benchmark::State& state) { play(state, false); }

}  // namespace

BENCHMARK(Empty)->DenseRange(0, 1)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoplayFast)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Headless)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kCases - 1, 1), {0, 1}})
    ->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Window)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kCases - 1, 1), {0, 1}})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    printShares();
    benchmark::Shutdown();
    std::error_code ec;
    if (!std::getenv("BENCH_KEEP")) fs::remove_all(scratch(), ec);
    return 0;
}
