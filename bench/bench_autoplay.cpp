// Whole generations played by autoplay, one process per run from a fresh folder,
// for what only the process as a whole shows: the CPU it spends (user and
// system, from the kernel's account of the child) and its peak resident memory.
//   Generation/fast       `zwoop --headless --fast --autoplay 1`: frames stepped,
//                         not drawn (the goal: under 1 s of CPU)
//   Generation/drawn      the same with every frame drawn offscreen (one run: it
//                         takes minutes)
//   Generations/10, /100  peak resident of 10 and 100 generations (it must not grow)
//   Window/OpenGL         the window playing one generation in real time under
//                         OpenGL without an X server (SDL_VIDEODRIVER=offscreen);
//                         only with BENCH_WINDOW=1, one run of a few minutes
// Every run is seeded (--seed 1, the random strategy), so each plays the same game.
// Counters: cpu_s (CPU of the run), peak_rss_mb, generations; the time shown is the CPU.
//   build/release/bench/bench_autoplay --benchmark_filter=fast
//   BENCH_WINDOW=1 build/release/bench/bench_autoplay --benchmark_filter=Window
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path programPath() {
    if (const char* p = std::getenv("ZWOOP_PROGRAM")) return p;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "zwoop";
}

struct Run {
    int exitCode = -1;
    double cpu = 0.0;     // seconds, user and system
    double peakMb = 0.0;  // resident
};

// One run of `generations` with `extra` flags and `video` as SDL's video driver,
// from a fresh folder; its output is thrown away.
Run play(int generations, const std::vector<std::string>& extra, const std::string& video) {
    const fs::path data = fs::temp_directory_path() / ("zwoop-bench-autoplay-" + std::to_string(getpid()));
    fs::remove_all(data);
    std::vector<std::string> args{programPath().string(), "--autoplay", std::to_string(generations), "--seed", "1",
                                  "--data-dir", data.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=" + video};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_", 0) != 0 && std::string(*e).rfind("ZWOOP_", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    Run r;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    posix_spawn_file_actions_destroy(&io);
    fs::remove_all(data);
    return r;
}

void measure(benchmark::State& state, int generations, const std::vector<std::string>& extra,
             const std::string& video) {
    double cpu = 0.0, peak = 0.0;
    for (auto _ : state) {
        const Run r = play(generations, extra, video);
        if (r.exitCode != 0) {
            state.SkipWithError("autoplay did not end with exit code 0");
            return;
        }
        state.SetIterationTime(r.cpu);
        cpu += r.cpu;
        peak = std::max(peak, r.peakMb);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpu / n;
    state.counters["peak_rss_mb"] = peak;
    state.counters["generations"] = generations;
}

void Generation_fast(benchmark::State& state) { measure(state, 1, {"--headless", "--fast"}, "dummy"); }
void Generation_drawn(benchmark::State& state) { measure(state, 1, {"--headless"}, "dummy"); }
void Generations(benchmark::State& state) {
    measure(state, static_cast<int>(state.range(0)), {"--headless", "--fast"}, "dummy");
}
void Window_OpenGL(benchmark::State& state) {
    if (!std::getenv("BENCH_WINDOW")) {
        state.SkipWithError("set BENCH_WINDOW=1 to play a generation in a window (a few minutes)");
        for (auto _ : state) {
        }
        return;
    }
    measure(state, 1, {}, "offscreen");
}

}  // namespace

BENCHMARK(Generation_fast)->Name("Generation/fast")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Generation_drawn)->Name("Generation/drawn")->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(Generations)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(Window_OpenGL)->Name("Window/OpenGL")->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
