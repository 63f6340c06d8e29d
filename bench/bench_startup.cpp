// Start-up of the program in headless mode: each iteration runs the real binary
// (from this build folder) with a one-frame script "wait 0.001 / dump / quit".
//   StartToFirstFrame  spawn until the dump's first byte arrives on the pipe: the
//                      launch, one frame stepped and drawn, and the dump
//   StartToExit        spawn until the process has ended (shutdown included)
//   FlagsOnly          spawn to exit of --version: starting any process this size
// Run: build/<dir>/bench/bench_startup   (30 runs each; mean, median, stddev, cv, p90)
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path programPath() {
    if (const char* p = std::getenv("ZWOOP_PROGRAM")) return p;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "zwoop";
}

const fs::path& scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "zwoop-bench-startup";
        fs::create_directories(d);
        std::ofstream(d / "one_frame.txt") << "wait 0.001\ndump\nquit\n";
        return d;
    }();
    return dir;
}

struct Timing {
    int exitCode = -1;
    double firstOutput = 0.0;  // seconds from spawn to the first byte on stdout (0: none)
    double exit = 0.0;         // seconds from spawn to exit
};

// Spawns the program with stdout on a pipe and stderr thrown away.
Timing runOnce(const std::vector<std::string>& args) {
    std::string program = programPath().string();
    std::vector<std::string> copy = args;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_adddup2(&io, out[1], 1);
    posix_spawn_file_actions_addclose(&io, out[0]);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    close(out[1]);
    Timing t;
    if (rc != 0) {
        close(out[0]);
        return t;
    }
    auto since = [t0] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    char buf[4096];
    while (read(out[0], buf, sizeof buf) > 0)
        if (t.firstOutput == 0.0) t.firstOutput = since();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    t.exit = since();
    t.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return t;
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& args, bool toFirstOutput) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        Timing t = runOnce(args);
        if (t.exitCode != 0 || (toFirstOutput && t.firstOutput == 0.0)) {
            state.SkipWithError(("zwoop exited with " + std::to_string(t.exitCode)).c_str());
            break;
        }
        state.SetIterationTime(toFirstOutput ? t.firstOutput : t.exit);
    }
}


std::vector<std::string> oneFrame() {
    return {"--headless", "--data-dir", (scratch() / "data").string(), "--seed", "1", "--script",
            (scratch() / "one_frame.txt").string()};
}

void StartToFirstFrame(benchmark::State& state) { timeRuns(state, oneFrame(), true); }
void StartToExit(benchmark::State& state) { timeRuns(state, oneFrame(), false); }
void FlagsOnly(benchmark::State& state) { timeRuns(state, {"--version"}, false); }

double p90(const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0.0 : s[static_cast<std::size_t>(0.9 * static_cast<double>(s.size() - 1) + 0.5)];
}

}  // namespace

// One run per repetition, so the median and p90 are over single runs.
#define ZWOOP_STARTUP_BENCH(fn)                                                                          \
    BENCHMARK(fn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(30)      \
        ->ReportAggregatesOnly(true)->ComputeStatistics("p90", p90)
ZWOOP_STARTUP_BENCH(StartToFirstFrame);
ZWOOP_STARTUP_BENCH(StartToExit);
ZWOOP_STARTUP_BENCH(FlagsOnly);

BENCHMARK_MAIN();
