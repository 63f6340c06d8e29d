#include "Cycles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DataManager.h"
#include "SaveCheck.h"
#include "autoplay/SaveState.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Settings.h"

#ifndef ZWOOP_PROGRAM
#define ZWOOP_PROGRAM "zwoop"
#endif

namespace fs = std::filesystem;

namespace killcheck {
namespace {

struct Options {
    int kills = 100;
    uint32_t seed = 1;
    int generations = 1;
    std::string program = ZWOOP_PROGRAM;
    std::string folder;  // empty: a temp folder, removed at the end
    bool verbose = false;
};

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void sleepSeconds(double s) {
    if (s <= 0) return;
    timespec ts{static_cast<time_t>(s), static_cast<long>(std::fmod(s, 1.0) * 1e9)};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
    }
}

// Starts the program with `args`, its output into `output`; with `stateLog` set
// it writes the states it passes through there.
pid_t start(const Options& o, const std::vector<std::string>& args, const std::string& output,
            const std::string& stateLog = {}) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Every outcome must be one grouped change, so the states logged are the only
    // ones a kill can leave; a write outside one fails the run.
    setenv("ZWOOP_CHECK_GROUPED", "1", 1);
    if (stateLog.empty()) {
        unsetenv("ZWOOP_STATE_LOG");
    } else {
        setenv("ZWOOP_STATE_LOG", stateLog.c_str(), 1);
    }
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
    }
    std::vector<char*> argv{const_cast<char*>(o.program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(o.program.c_str(), argv.data());
    _exit(127);
}

// The exit code, or -1 when it was killed (or had to be, after `timeout` seconds).
int finish(pid_t pid, double timeout) {
    const double deadline = nowSeconds() + timeout;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (nowSeconds() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        sleepSeconds(0.002);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Kills the run started at `begun` once `at` seconds have passed; its length
// instead when it ended before.
std::optional<double> killAt(pid_t pid, double begun, double at) {
    int status = 0;
    for (double left; (left = begun + at - nowSeconds()) > 0;) {
        if (waitpid(pid, &status, WNOHANG) == pid) return nowSeconds() - begun;
        sleepSeconds(std::min(left, 0.002));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) return at;
    return std::nullopt;
}

std::vector<std::string> autoplayArgs(const Options& o, const std::string& folder) {
    return {"--headless", "--fast", "--autoplay", std::to_string(o.generations), "--seed", std::to_string(o.seed),
            "--data-dir", folder};
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Entering the room announces the day's good condition (its event 9 becomes 10):
// a launch into such a day writes that at once. The two count as one here.
std::string comparable(const std::string& state) {
    const std::size_t at = state.find("calendar=");
    if (at == std::string::npos) return state;
    const std::size_t begin = at + std::strlen("calendar="), end = state.find(' ', begin);
    std::string out = state.substr(0, begin);
    std::istringstream days(state.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    bool first = true;
    for (std::string day; std::getline(days, day, ',');) {
        if (!first) out += ',';
        out += day == "10" ? "9" : day;
        first = false;
    }
    if (end != std::string::npos) out.append(state, end, std::string::npos);
    return out;
}

struct Loaded {
    std::string state;
    std::vector<std::string> faults;
};

// The save in `folder` as a launch loads it, read in a child process: its state,
// values out of range, and any repair the load still had to make.
Loaded load(const std::string& folder) {
    int fds[2];
    Loaded l;
    if (pipe(fds) != 0) {
        l.faults.push_back("no pipe");
        return l;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        zw::LogCapture log(true);
        zw::FileUtils::instance().setWritablePath(folder);
        std::string problem, report;
        std::vector<std::string> faults;
        if (!DataManager::openSave(problem)) {
            faults.push_back("the save cannot be opened: " + problem);
        } else {
            DataManager* g = DataManager::sharedManager();
            stateOf(g, faults);
            report = autoplay::describeSave();
            for (const std::string& line : log.lines()) {
                const bool repair = line.rfind("save: ", 0) == 0 && line.rfind("save: finishing", 0) != 0;
                if (repair || line.find("damaged") != std::string::npos) faults.push_back("log: " + line);
            }
        }
        report += "\x1e";
        for (const std::string& f : faults) report += f + "\x1f";
        if (write(fds[1], report.data(), report.size()) < 0) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::size_t sep = report.find('\x1e');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || sep == std::string::npos) {
        l.faults.push_back("loading the save crashed");
        return l;
    }
    l.state = report.substr(0, sep);
    for (std::size_t at = sep + 1; at < report.size();) {
        const std::size_t end = report.find('\x1f', at);
        l.faults.push_back(report.substr(at, end - at));
        at = end + 1;
    }
    return l;
}

void clearFolder(const std::string& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--cycles") continue;
        if (a == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (!v) return false;
        ++i;
        if (a == "--kills") {
            if ((o.kills = std::atoi(v)) <= 0) return false;
        } else if (a == "--seed") {
            o.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        } else if (a == "--generations") {
            if ((o.generations = std::atoi(v)) <= 0) return false;
        } else if (a == "--zwoop") {
            o.program = v;
        } else if (a == "--folder") {
            o.folder = v;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int runCycles(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "Usage: killcheck --cycles [--kills N] [--seed S] [--generations G] [--zwoop PROGRAM] "
                             "[--folder DIR] [--verbose]\n");
        return 2;
    }
    std::string base = o.folder;
    const bool temporary = base.empty();
    if (temporary) {
        std::string pattern = (fs::temp_directory_path() / "zwoop-cycles-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return 1;
        base = pattern;
    }
    if (base.back() != '/') base += '/';
    const std::string run = base + "run/", output = base + "output.txt", quit = base + "quit.txt";
    std::ofstream(quit) << "quit\n";

    // The uninterrupted run, twice with its states written: it must repeat itself
    // for the kills to mean anything; then once as the kills run it, for its length.
    std::vector<std::string> recorded;
    double span = 0.0;
    for (int pass = 0; pass < 3; ++pass) {
        const std::string log = pass < 2 ? base + "states" + std::to_string(pass) + ".txt" : std::string();
        clearFolder(run);
        if (!log.empty()) fs::remove(log);
        const double begun = nowSeconds();
        const int code = finish(start(o, autoplayArgs(o, run), output, log), 600.0);
        span = nowSeconds() - begun;
        if (code != 0) {
            std::fprintf(stderr, "killcheck: the uninterrupted autoplay ended with code %d; its output: %s\n", code,
                         output.c_str());
            return 1;
        }
        if (log.empty()) continue;
        std::vector<std::string> states = readLines(log);
        if (pass == 1 && states != recorded) {
            std::fprintf(stderr, "killcheck: two uninterrupted runs with seed %u passed through different states\n",
                         o.seed);
            return 1;
        }
        recorded = std::move(states);
    }
    std::set<std::string> passed;
    for (const std::string& s : recorded) passed.insert(comparable(s));

    std::mt19937 rng(o.seed);
    int failed = 0, ended = 0;
    std::map<std::string, int> kinds;
    for (int k = 0; k < o.kills; ++k) {
        clearFolder(run);
        const double at = std::uniform_real_distribution<double>(0.0, span)(rng);
        const double begun = nowSeconds();
        const pid_t pid = start(o, autoplayArgs(o, run), "/dev/null");
        if (const std::optional<double> length = killAt(pid, begun, at)) {
            // A run quicker than the measured one ended before its kill: the kill is
            // drawn again, over the length seen.
            span = std::min(span, *length);
            ++ended;
            --k;
            continue;
        }

        std::vector<std::string> faults;
        const int relaunch = finish(start(o, {"--headless", "--seed", std::to_string(o.seed), "--data-dir", run,
                                              "--script", quit},
                                          output),
                                    60.0);
        if (relaunch != 0) faults.push_back("the relaunch ended with code " + std::to_string(relaunch));
        for (const std::string& f : fileFaults(run)) faults.push_back(f);
        const Loaded loaded = load(run);
        faults.insert(faults.end(), loaded.faults.begin(), loaded.faults.end());
        if (loaded.faults.empty() && !passed.count(comparable(loaded.state)))
            faults.push_back("torn: the state after the relaunch is none the uninterrupted run passed through");
        if (faults.empty()) {
            if (o.verbose) std::printf("kill %d at %.3f s: ok\n", k, at);
            continue;
        }
        ++failed;
        for (const std::string& f : faults) ++kinds[f.substr(0, f.find(':'))];
        std::fprintf(stderr, "killcheck: kill %d (seed %u, at %.3f s): %s\n", k, o.seed, at, faults.front().c_str());
        if (o.verbose) std::fprintf(stderr, "  %s\n", loaded.state.c_str());
    }

    std::printf("killcheck: %d kills of a seeded autoplay of %d generation(s) (seed %u; uninterrupted it takes "
                "%.2f s at the shortest and passes through %zu states); %d runs ended before their kill and were "
                "drawn again\n",
                o.kills, o.generations, o.seed, span, passed.size(), ended);
    std::printf("killcheck: %d failed\n", failed);
    for (const auto& [kind, n] : kinds) std::printf("  %s: %d\n", kind.c_str(), n);
    if (temporary) fs::remove_all(base);
    return failed == 0 ? 0 : 1;
}

}  // namespace killcheck
