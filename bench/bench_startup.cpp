// Start-up of the program in headless mode: each iteration runs the real binary
// (from this build folder) with a one-frame script "wait 0.001 / dump / quit".
//   StartToFirstFrame  spawn until the dump's first byte arrives on the pipe: the
//                      launch, one frame stepped and drawn, and the dump
//   StartToExit        spawn until the process has ended (shutdown included)
//   LastFrameToExit    the dump's first byte until the process has ended: the
//                      shut-down after the last frame
//   FlagsOnly          spawn to exit of --version: starting any process this size
//   EmptySdlFirstFrame an empty SDL program (bench/empty_sdl_program.cpp) on the
//                      dummy video driver, spawn until its one frame is reported
// The frame runs are made at 640x1136 (argument 0) and 1080x1920 (argument 1); at
// the end the median first frame is set against the empty SDL program's.
// Run: build/<dir>/bench/bench_startup   (30 runs each; mean, median, stddev, cv, p90)
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path programPath() {
    if (const char* p = std::getenv("ZWOOP_PROGRAM")) return p;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "zwoop";
}

fs::path emptySdlPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "empty_sdl_program"; }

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
    double cpu = 0.0;          // seconds of CPU the process used (user and system)
};

// Spawns the program with stdout on a pipe and stderr thrown away.
Timing runOnce(const std::vector<std::string>& args, const fs::path& path = programPath()) {
    std::string program = path.string();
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
    rusage use{};
    wait4(pid, &status, 0, &use);
    t.exit = since();
    t.cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
            static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
    t.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return t;
}

enum class Span { FirstOutput, Exit, FirstOutputToExit };

// Medians of the first frame (ms) by benchmark name, for the ratio at the end.
std::map<std::string, std::vector<double>>& spans() {
    static std::map<std::string, std::vector<double>> m;
    return m;
}

// CPU (ms) of each run by benchmark name: steadier than the clock on a busy machine.
std::map<std::string, std::vector<double>>& cpus() {
    static std::map<std::string, std::vector<double>> m;
    return m;
}

void timeRuns(benchmark::State& state, const std::string& key, const std::vector<std::string>& args, Span span,
              const fs::path& program = programPath()) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        Timing t = runOnce(args, program);
        if (t.exitCode != 0 || (span != Span::Exit && t.firstOutput == 0.0)) {
            state.SkipWithError((program.filename().string() + " exited with " + std::to_string(t.exitCode)).c_str());
            break;
        }
        const double s = span == Span::FirstOutput ? t.firstOutput
                         : span == Span::Exit      ? t.exit
                                                   : t.exit - t.firstOutput;
        state.SetIterationTime(s);
        spans()[key].push_back(s * 1000.0);
        cpus()[key].push_back(t.cpu * 1000.0);
    }
}


const char* sizeOf(const benchmark::State& state) { return state.range(0) == 0 ? "640x1136" : "1080x1920"; }

std::vector<std::string> oneFrame(const benchmark::State& state) {
    const char* size = sizeOf(state);
    return {"--headless", "--size", size, "--data-dir", (scratch() / "data").string(), "--seed", "1", "--script",
            (scratch() / "one_frame.txt").string()};
}

void StartToFirstFrame(benchmark::State& state) {
    timeRuns(state, std::string("StartToFirstFrame ") + sizeOf(state), oneFrame(state), Span::FirstOutput);
}
void StartToExit(benchmark::State& state) { timeRuns(state, "StartToExit", oneFrame(state), Span::Exit); }
void LastFrameToExit(benchmark::State& state) {
    timeRuns(state, "LastFrameToExit", oneFrame(state), Span::FirstOutputToExit);
}
void FlagsOnly(benchmark::State& state) { timeRuns(state, "FlagsOnly", {"--version"}, Span::Exit); }
void EmptySdlFirstFrame(benchmark::State& state) {
    timeRuns(state, "EmptySdlFirstFrame", {}, Span::FirstOutput, emptySdlPath());
}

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
ZWOOP_STARTUP_BENCH(EmptySdlFirstFrame);
ZWOOP_STARTUP_BENCH(StartToFirstFrame)->DenseRange(0, 1);
ZWOOP_STARTUP_BENCH(StartToExit)->DenseRange(0, 1);
ZWOOP_STARTUP_BENCH(LastFrameToExit)->DenseRange(0, 1);
ZWOOP_STARTUP_BENCH(FlagsOnly);

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void printRatios() {
    double empty = 0.0;
    for (const auto& [name, ms] : spans())
        if (name.rfind("EmptySdlFirstFrame", 0) == 0) empty = median(ms);
    if (empty <= 0.0) return;
    const double emptyCpu = median(cpus()["EmptySdlFirstFrame"]);
    std::printf("\nmedian first frame against the empty SDL program (%.2f ms, %.2f ms of CPU), same run:\n", empty,
                emptyCpu);
    for (const auto& [name, ms] : spans())
        if (name.rfind("StartToFirstFrame", 0) == 0) {
            const double cpu = median(cpus()[name]);
            std::printf("  %-30s %7.2f ms = %.2fx   CPU of the whole run %7.2f ms = %.2fx\n", name.c_str(), median(ms),
                        median(ms) / empty, cpu, emptyCpu > 0.0 ? cpu / emptyCpu : 0.0);
        }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    printRatios();
    benchmark::Shutdown();
    return 0;
}
