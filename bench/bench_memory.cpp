// Whole runs of the program, one process per scene and screen size, for what only
// the process as a whole shows: its peak resident memory and the CPU it spends.
//   Headless/<case>/<size>  `zwoop --headless` playing 3 s of virtual time: peak
//                           resident (peak_rss_mb) and CPU per second of play
//                           (cpu_ms_per_s: the CPU of that run less the CPU of a
//                           one-frame run, so start-up and shut-down drop out)
//   Window/<case>/<size>    the window playing 3 s of real time: peak resident and
//                           CPU as a share of one core (cpu_pct). Only with
//                           BENCH_WINDOW=1 and a display: under Xvfb
//                           (xvfb-run -a -s "-screen 0 1080x1920x24"), or with
//                           SDL_VIDEODRIVER=offscreen (OpenGL without an X server)
// Cases: 0 the story scene (a first launch), 1 the room (a saved game past the
// first day), 2.. the gallery's pages 1 to 11. Sizes: 0 640x1136, 1 1080x1920.
//   build/release/bench/bench_memory
//   BENCH_WINDOW=1 xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/bench_memory --benchmark_filter=Window
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
constexpr double kSeconds = 3.0;

fs::path programPath() {
    if (const char* p = std::getenv("ZWOOP_PROGRAM")) return p;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "zwoop";
}

const fs::path& scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("zwoop-bench-memory-" + std::to_string(getpid()));
        fs::create_directories(d);
        std::ofstream(d / "play.txt") << "wait " << kSeconds << "\nquit\n";
        std::ofstream(d / "one_frame.txt") << "wait 0.001\nquit\n";
        return d;
    }();
    return dir;
}

struct Run {
    int exitCode = -1;
    double wall = 0.0, cpu = 0.0;  // seconds
    long peakKb = 0;
};

Run spawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::string program = programPath().string();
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

// A data folder whose calendar has the first day played, so the game opens in the room.
fs::path roomData() {
    fs::path dir = scratch() / "room";
    if (fs::exists(dir / "dayEvents.plist")) return dir;
    spawnProgram({"--headless", "--data-dir", dir.string(), "--seed", "1", "--script", (scratch() / "play.txt").string()},
                 {});
    std::ifstream in(dir / "dayEvents.plist");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::string first = "<key>1</key>\n\t<integer>1</integer>";
    if (auto at = s.find(first); at != std::string::npos)
        s.replace(at, first.size(), "<key>1</key>\n\t<integer>14</integer>");
    std::ofstream(dir / "dayEvents.plist", std::ios::trunc) << s;
    return dir;
}

void play(benchmark::State& state, bool headless) {
    if (!headless && std::getenv("BENCH_WINDOW") == nullptr) {
        state.SkipWithError("set BENCH_WINDOW=1 (and a display) for the window runs");
        return;
    }
    const auto which = static_cast<int>(state.range(0));
    const char* size = state.range(1) == 0 ? "640x1136" : "1080x1920";
    std::vector<std::string> args;
    std::vector<std::string> env;
    if (headless) args.push_back("--headless");
    args.insert(args.end(), {"--size", size, "--seed", "1", "--script", (scratch() / "play.txt").string()});
    std::string label;
    if (which == 0) {
        fs::path fresh = scratch() / ("story-" + std::to_string(state.range(1)));
        fs::remove_all(fresh);
        args.insert(args.end(), {"--data-dir", fresh.string()});
        label = "story";
    } else if (which == 1) {
        args.insert(args.end(), {"--data-dir", roomData().string()});
        label = "room";
    } else {
        args.insert(args.end(), {"--gallery", "--data-dir", (scratch() / "gallery").string()});
        env.push_back("ZWOOP_GALLERY_PAGE=" + std::to_string(which - 1));
        label = "gallery page " + std::to_string(which - 1);
    }
    state.SetLabel(label + " " + size);
    std::vector<std::string> oneFrame = args;
    for (std::string& a : oneFrame)
        if (a == (scratch() / "play.txt").string()) a = (scratch() / "one_frame.txt").string();
    long peak = 0;
    double cpu = 0.0, wall = 0.0, startAndStop = 0.0;
    for (auto _ : state) {
        Run run = spawnProgram(args, env);
        Run bare = headless ? spawnProgram(oneFrame, env) : Run{0};
        if (run.exitCode != 0 || bare.exitCode != 0) {
            state.SkipWithError(("zwoop exited with " + std::to_string(run.exitCode)).c_str());
            return;
        }
        peak = std::max(peak, run.peakKb);
        cpu += run.cpu;
        wall += run.wall;
        startAndStop += bare.cpu;
        state.SetIterationTime(run.wall);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["peak_rss_mb"] = static_cast<double>(peak) / 1024.0;
    if (headless) state.counters["cpu_ms_per_s"] = (cpu - startAndStop) / runs * 1000.0 / kSeconds;
    else state.counters["cpu_pct"] = cpu / wall * 100.0;
}

void Headless(benchmark::State& state) { play(state, true); }
void Window(benchmark::State& state) { play(state, false); }

}  // namespace

BENCHMARK(Headless)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 1 + kGalleryPages, 1), {0, 1}})
    ->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Window)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 1 + kGalleryPages, 1), {0, 1}})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    if (!std::getenv("BENCH_KEEP")) fs::remove_all(scratch(), ec);
    return 0;
}
