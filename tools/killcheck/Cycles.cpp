/*
 * Plays a game program as a child process on one save folder, disturbs the run, and judges the
 * save it leaves. runCycles first records the states of two undisturbed runs and gives up unless
 * both lists agree; passed through comparable, they become the set that later saves are looked up
 * in. Then either its own loop kills runs at random times, or runFailures lets a preloaded library
 * fail one disk call per round. Both clear the folder before a run and relaunch the program on it
 * afterwards. Only then do fileFaults and load look at the save, so what is judged is the folder
 * after the program's own recovery.
 */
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
#include <iterator>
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
// execv does not search PATH, so this fallback is found only relative to the current directory.
#define ZWOOP_PROGRAM "zwoop"
#endif
#ifndef ZWOOP_FAIL_SHIM
// Goes into LD_PRELOAD; a name without a slash is looked up by the dynamic loader along its usual
// library paths.
#define ZWOOP_FAIL_SHIM "libzwfail.so"
#endif

namespace fs = std::filesystem;

namespace killcheck {
namespace {

// Filled once by parse and only read afterwards. The seed goes to the game and also starts the
// campaign's own random draws, so repeating a campaign needs the same seed.
struct Options {
    int kills = 100;
    uint32_t seed = 1;
    int generations = 1;
    std::string program = ZWOOP_PROGRAM;
    std::string folder;  // empty: a temp folder, removed at the end
    bool verbose = false;
    bool fail = false;   // --fail: a failing disk operation instead of a kill
    std::string shim = ZWOOP_FAIL_SHIM;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// A steady clock, so that setting the system time during a run cannot move a deadline or a kill.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void sleepSeconds(double s) {
    if (s <= 0) return;
    // Whole seconds and the rest in nanoseconds: 1.25 becomes 1 s and 250000000 ns.
    timespec ts{static_cast<time_t>(s), static_cast<long>(std::fmod(s, 1.0) * 1e9)};
    // A signal can end the sleep early. The time left is written back into ts, so the next turn
    // sleeps only the remainder. This call returns its error number instead of setting errno.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
    }
}

// Starts the program with `args`, its output into `output`; with `stateLog` set
// it writes the states it passes through there; `env` is added to its environment.
pid_t start(const Options& o, const std::vector<std::string>& args, const std::string& output,
            const std::string& stateLog = {}, const Environment& env = {}) {
    // The parent leaves on the next line. The rest runs in the child, so its environment changes
    // and redirected output never reach the checker itself.
    pid_t pid = fork();
    if (pid != 0) return pid;
    // Set before the fixed variables below, which therefore win over an entry of the same name.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Every outcome must be one grouped change, so the states logged are the only
    // ones a kill can leave; a write outside one fails the run.
    setenv("ZWOOP_CHECK_GROUPED", "1", 1);
    // The child inherits the checker's environment, so a value already set there has to be removed
    // or an unlogged run would write a log.
    if (stateLog.empty()) {
        unsetenv("ZWOOP_STATE_LOG");
    } else {
        setenv("ZWOOP_STATE_LOG", stateLog.c_str(), 1);
    }
    // Truncated at each start, so the file holds the output of the latest run only.
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
    }
    // execv wants pointers to mutable characters, hence the casts. The strings belong to o and
    // args, which live until the program is replaced, and a null pointer must end the list.
    std::vector<char*> argv{const_cast<char*>(o.program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(o.program.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output copied from
    // the parent; callers see an ordinary exit with code 127.
    _exit(127);
}

// The wait status; a run still going after `timeout` seconds is killed.
int finishStatus(pid_t pid, double timeout) {
    const double deadline = nowSeconds() + timeout;
    int status = 0;
    // waitpid has no timeout, so it is polled without blocking: 0 means the child still runs.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (nowSeconds() > deadline) {
            kill(pid, SIGKILL);
            // The blocking wait reaps the killed child and fetches its status, so a timeout looks
            // to callers like an end by SIGKILL.
            waitpid(pid, &status, 0);
            return status;
        }
        sleepSeconds(0.002);
    }
    return status;
}

// The exit code, or -1 when it was killed (or had to be, after `timeout` seconds).
int finish(pid_t pid, double timeout) {
    const int status = finishStatus(pid, timeout);
    // Exit codes run from 0 to 255, so -1 cannot be confused with one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Kills the run started at `begun` once `at` seconds have passed; its length
// instead when it ended before.
std::optional<double> killAt(pid_t pid, double begun, double at) {
    int status = 0;
    // The time left is worked out anew each turn from begun, so oversleeping does not add up.
    // Sleeps last 2 ms at most, and less near the end, which keeps the kill close to the chosen
    // instant.
    for (double left; (left = begun + at - nowSeconds()) > 0;) {
        if (waitpid(pid, &status, WNOHANG) == pid) return nowSeconds() - begun;
        sleepSeconds(std::min(left, 0.002));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    // The run can exit between the last poll and the kill. Its status then shows a normal exit, so
    // no kill took place and the caller has to draw again.
    if (WIFEXITED(status)) return at;
    return std::nullopt;
}

// Recorded and disturbed runs both take their arguments from here. They must match in seed and
// generations, or the recorded states would say nothing about the disturbed run.
std::vector<std::string> autoplayArgs(const Options& o, const std::string& folder) {
    return {"--headless", "--fast", "--autoplay", std::to_string(o.generations), "--seed", std::to_string(o.seed),
            "--data-dir", folder};
}

// A file that cannot be opened gives an empty list.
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
    // Only whole entries of the calendar list are changed: "calendar=3,10,110 x=1" becomes
    // "calendar=3,9,110 x=1". Both the recorded states and the loaded one must go through here
    // before they are compared.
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

// After a failed pipe or a crashed load the state is empty and faults is not, so callers compare
// the state only when faults is empty.
struct Loaded {
    std::string state;
    std::vector<std::string> faults;
};

// The save in `folder` as a launch loads it, read in a child process: its state,
// values out of range, and any repair the load still had to make.
Loaded load(const std::string& folder) {
    // The child process keeps the loaded save out of the checker's memory and turns a crash while
    // loading into a reported fault. The result comes back as text through the pipe.
    int fds[2];
    Loaded l;
    if (pipe(fds) != 0) {
        l.faults.push_back("no pipe");
        return l;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Must exist before the save is opened, so that the lines logged by opening it are among
        // those examined below.
        zw::LogCapture log(true);
        zw::FileUtils::instance().setWritablePath(folder);
        std::string problem, report;
        std::vector<std::string> faults;
        if (!DataManager::openSave(problem)) {
            faults.push_back("the save cannot be opened: " + problem);
        } else {
            DataManager* g = DataManager::sharedManager();
            // Called for the faults it adds; the state that is compared comes from describeSave.
            stateOf(g, faults);
            report = autoplay::describeSave();
            for (const std::string& line : log.lines()) {
                // A line starting with "save: " counts as a repair unless it starts with "save:
                // finishing". A line containing "damaged" is a fault wherever the word stands.
                const bool repair = line.rfind("save: ", 0) == 0 && line.rfind("save: finishing", 0) != 0;
                if (repair || line.find("damaged") != std::string::npos) faults.push_back("log: " + line);
            }
        }
        // The state ends with byte 1E and each fault with 1F: state S with faults A and B travels
        // as S 1E A 1F B 1F. The 1E is sent even without faults, and the parent takes its absence
        // for a crash.
        report += "\x1e";
        for (const std::string& f : faults) report += f + "\x1f";
        if (write(fds[1], report.data(), report.size()) < 0) _exit(1);
        _exit(0);
    }
    // While the parent holds a write end open, read would never report the end of the data and the
    // loop below would hang.
    close(fds[1]);
    std::string report;
    char buf[4096];
    // Read to the end before waiting: a child whose report overfills the pipe blocks in write
    // until someone reads, so waiting first could deadlock.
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
    // Each fault carries its own end mark, so the position lands exactly on the report's size
    // after the last one.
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
        // Accepted without effect: killing is what happens unless --fail is given.
        if (a == "--cycles") continue;
        if (a == "--verbose" || a == "--fail") {
            (a == "--fail" ? o.fail : o.verbose) = true;
            continue;
        }
        // The flags from here on take a value, so one standing last on the command line is
        // refused.
        if (!v) return false;
        ++i;
        if (a == "--kills") {
            // atoi gives 0 for text that is not a number, so such a value is refused together with
            // zero and negative ones.
            if ((o.kills = std::atoi(v)) <= 0) return false;
        } else if (a == "--seed") {
            o.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        } else if (a == "--generations") {
            if ((o.generations = std::atoi(v)) <= 0) return false;
        } else if (a == "--zwoop") {
            o.program = v;
        } else if (a == "--folder") {
            o.folder = v;
        } else if (a == "--shim") {
            o.shim = v;
        } else {
            return false;
        }
    }
    return true;
}

// ---- the failing disk (--fail) ---------------------------------------------------

constexpr int kKinds = 5;
// The order is shared: it indexes the counts from countsIn, and the summary in runFailures prints
// counts[0] to counts[4] under these names. The names are also the keys in the library's report
// and the values of ZWOOP_FAIL_OP.
const char* const kKindNames[kKinds] = {"open", "write", "fsync", "rename", "unlink"};

// The environment that preloads the failing disk over `folder`; `report` gets
// what it did. Further ZWOOP_FAIL_* say what to fail.
Environment failingDisk(const Options& o, const std::string& folder, const std::string& report) {
    // The caller's options are kept and the new one is joined with a colon: "a=1" becomes
    // "a=1:verify_asan_link_order=0".
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    // A sanitized program would refuse a library preloaded before its runtime.
    asan += (asan.empty() ? "" : ":") + std::string("verify_asan_link_order=0");
    return {{"LD_PRELOAD", o.shim}, {"ASAN_OPTIONS", asan}, {"ZWOOP_FAIL_DIR", folder}, {"ZWOOP_FAIL_REPORT", report}};
}

// The calls of each kind a run made, from the failing disk's report.
std::vector<long> countsIn(const std::string& report) {
    std::vector<long> counts(kKinds, 0);
    for (const std::string& line : readLines(report)) {
        if (line.rfind("counts ", 0) != 0) continue;
        for (int k = 0; k < kKinds; ++k) {
            // The leading space makes the key match a whole name. From "counts open=12 write=40"
            // the key " write=" yields 40, as atol stops at the first character that is no digit.
            // A kind that is not listed stays 0.
            const std::string key = std::string(" ") + kKindNames[k] + "=";
            const std::size_t at = line.find(key);
            if (at != std::string::npos)
                counts[static_cast<std::size_t>(k)] = std::atol(line.c_str() + at + key.size());
        }
    }
    return counts;
}

// A missing file reads as empty text, so a run that left no report counts as one where no call
// failed.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each round fails one call that changes the save folder (a kind drawn evenly, the
// k-th call of it drawn evenly over an uninterrupted run's calls, EIO or ENOSPC),
// and in one round of two kills the program a few calls later; then the program
// is launched once on the folder and the save checked as after a kill.
int runFailures(const Options& o, const std::string& base, const std::set<std::string>& passed,
                const std::vector<long>& counts) {
    const std::string run = base + "run/", output = base + "output.txt", quit = base + "quit.txt";
    const std::string report = base + "report.txt", failedOutput = base + "failed.txt";
    std::vector<int> kinds;
    // Kinds the undisturbed run never used are left out: there is no call to fail, and the draw
    // below would divide by zero.
    for (int k = 0; k < kKinds; ++k)
        if (counts[static_cast<std::size_t>(k)] > 0) kinds.push_back(k);
    if (kinds.empty()) {
        std::fprintf(stderr, "killcheck: the failing disk counted no calls in the folder (is %s the library?)\n",
                     o.shim.c_str());
        return 1;
    }
    // The draws do not depend on how earlier rounds went, so the same seed and the same counts
    // give the same plan for round n.
    std::mt19937 rng(o.seed);
    int failed = 0, injected = 0, told = 0, playedOn = 0, killed = 0, withKill = 0;
    std::map<std::string, int> faultKinds, byKind, byErrno;
    for (int round = 0; round < o.kills; ++round) {
        clearFolder(run);
        // A report left from the round before would otherwise be read as this round's.
        fs::remove(report);
        const int kind = kinds[rng() % kinds.size()];
        const auto calls = static_cast<unsigned long>(counts[static_cast<std::size_t>(kind)]);
        // Calls are numbered from 1: with 40 calls the remainder is 0 to 39 and the result 1 to
        // 40.
        const long at = 1 + static_cast<long>(rng() % calls);
        const char* error = rng() % 2 ? "ENOSPC" : "EIO";
        // 0 stands for no kill; otherwise the distance is 1 to 5 calls.
        const long killAfter = rng() % 2 ? 0 : 1 + static_cast<long>(rng() % 5);
        Environment env = failingDisk(o, run, report);
        env.insert(env.end(), {{"ZWOOP_FAIL_OP", kKindNames[kind]},
                               {"ZWOOP_FAIL_AT", std::to_string(at)},
                               {"ZWOOP_FAIL_ERRNO", error},
                               {"ZWOOP_FAIL_KILL_AFTER", std::to_string(killAfter)}});
        const std::string what = zw::format("%s %ld with %s%s", kKindNames[kind], at, error,
                                            killAfter ? zw::format(", killed %ld calls later", killAfter).c_str() : "");
        ++byKind[kKindNames[kind]];
        ++byErrno[error];
        if (killAfter) ++withKill;

        std::vector<std::string> faults;
        const int status = finishStatus(start(o, autoplayArgs(o, run), failedOutput, {}, env), 600.0);
        const std::string did = readText(report), said = readText(failedOutput);
        const bool failedCall = did.find("failed ") != std::string::npos;
        const bool killedByDisk = did.find("killed\n") != std::string::npos;
        injected += failedCall;
        if (WIFSIGNALED(status)) {
            // Only a SIGKILL that the library's report confirms was planned. A run stopped by the
            // 600 s timeout also ends by SIGKILL but lacks that line, so it is counted as a crash.
            if (WTERMSIG(status) != SIGKILL || !killedByDisk)
                faults.push_back(zw::format("crash: the run ended by signal %d", WTERMSIG(status)));
            else
                ++killed;
        } else if (WEXITSTATUS(status) == 1) {
            // Tested first, so an ungrouped write is a fault whatever else the run printed.
            if (said.find("outside a grouped change") != std::string::npos)
                faults.push_back("ungrouped: the run wrote the save outside a grouped change");
            else if (said.find("zwoop: ") == std::string::npos)
                faults.push_back("untold: exit code 1 without a word of why");
            else
                ++told;
        } else if (WEXITSTATUS(status) == 0) {
            playedOn += failedCall;
        } else {
            faults.push_back(zw::format("crash: exit code %d", WEXITSTATUS(status)));
        }

        // Started without the failing disk's environment, so the program gets one undisturbed
        // launch to recover the folder.
        const int relaunch = finish(start(o, {"--headless", "--seed", std::to_string(o.seed), "--data-dir", run,
                                              "--script", quit},
                                          output),
                                    60.0);
        if (relaunch != 0) faults.push_back("torn: the relaunch ended with code " + std::to_string(relaunch));
        for (const std::string& f : fileFaults(run)) faults.push_back("torn: " + f);
        const Loaded loaded = load(run);
        for (const std::string& f : loaded.faults) faults.push_back("torn: " + f);
        // Looked up only after a load without faults, since otherwise the state may be empty or
        // incomplete.
        if (loaded.faults.empty() && !passed.count(comparable(loaded.state)))
            faults.push_back("mixed: the state after the relaunch is none the uninterrupted run passed through");
        if (faults.empty()) {
            if (o.verbose) {
                const std::size_t line = did.find("failed ");
                std::printf("round %d (%s): ok, exit status %d; %s\n", round, what.c_str(), status,
                            line == std::string::npos ? "no call failed"
                                                      : did.substr(line, did.find('\n', line) - line).c_str());
            }
            continue;
        }
        ++failed;
        // The text before the first colon is the category. Each fault is counted, so one round
        // with two torn faults adds 2 and the categories can add up to more than the failed
        // rounds.
        for (const std::string& f : faults) ++faultKinds[f.substr(0, f.find(':'))];
        std::fprintf(stderr, "killcheck: round %d (seed %u, %s): %s\n", round, o.seed, what.c_str(),
                     faults.front().c_str());
        if (o.verbose) std::fprintf(stderr, "  %s\n  %s\n", did.c_str(), loaded.state.c_str());
    }

    std::string mix;
    for (const auto& [name, n] : byKind) mix += zw::format("%s%s %d", mix.empty() ? "" : ", ", name.c_str(), n);
    std::printf("killcheck: %d runs of a seeded autoplay of %d generation(s) (seed %u) with one failing call of the "
                "save folder (%s; EIO %d, ENOSPC %d), %d of them killed a few calls later\n",
                o.kills, o.generations, o.seed, mix.c_str(), byErrno["EIO"], byErrno["ENOSPC"], withKill);
    std::printf("killcheck: uninterrupted, a run makes open %ld, write %ld, fsync %ld, rename %ld, unlink %ld calls "
                "there and passes through %zu states\n",
                counts[0], counts[1], counts[2], counts[3], counts[4], passed.size());
    std::printf("killcheck: %d calls failed; %d runs ended with exit code 1 and said why, %d played on to the end "
                "after it, %d were killed\n",
                injected, told, playedOn, killed);
    // Looks up without inserting: the [] operator would add an entry of 0, which the loop below
    // would then print.
    auto count = [&faultKinds](const char* kind) {
        auto it = faultKinds.find(kind);
        return it == faultKinds.end() ? 0 : it->second;
    };
    std::printf("killcheck: %d torn, %d mixed, %d failed rounds in all\n", count("torn"), count("mixed"), failed);
    for (const auto& [kind, n] : faultKinds) std::printf("  %s: %d\n", kind.c_str(), n);
    return failed == 0 ? 0 : 1;
}

}  // namespace

int runCycles(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "Usage: killcheck --cycles|--fail [--kills N] [--seed S] [--generations G] "
                             "[--zwoop PROGRAM] [--shim LIBRARY] [--folder DIR] [--verbose]\n");
        return 2;
    }
    std::string base = o.folder;
    // Noted before base is filled in, because only a folder made here may be deleted at the end.
    const bool temporary = base.empty();
    if (temporary) {
        std::string pattern = (fs::temp_directory_path() / "zwoop-cycles-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
        if (!mkdtemp(pattern.data())) return 1;
        base = pattern;
    }
    if (base.back() != '/') base += '/';
    const std::string run = base + "run/", output = base + "output.txt", quit = base + "quit.txt";
    // The temporary stream closes at the end of the statement, so the script is written out before
    // a launch needs it.
    std::ofstream(quit) << "quit\n";

    // The uninterrupted run, twice with its states written: it must repeat itself
    // for the kills to mean anything; then once as the kills run it, for its length.
    // With --fail both recorded runs go through the failing disk, which only counts
    // the calls that change the folder.
    std::vector<std::string> recorded;
    double span = 0.0;
    const std::string counted = base + "counts.txt";
    for (int pass = 0; pass < (o.fail ? 2 : 3); ++pass) {
        const std::string log = pass < 2 ? base + "states" + std::to_string(pass) + ".txt" : std::string();
        clearFolder(run);
        if (!log.empty()) fs::remove(log);
        // Removed before each pass, so the counts read later are those of the last pass alone.
        fs::remove(counted);
        const double begun = nowSeconds();
        const int code =
            finish(start(o, autoplayArgs(o, run), output, log, o.fail ? failingDisk(o, run, counted) : Environment{}),
                   600.0);
        // Overwritten by each pass. Without --fail the third pass has the last word, so the time
        // spent on state logging is not in the length the kills are drawn from.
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
    if (o.fail) {
        const int code = runFailures(o, base, passed, countsIn(counted));
        if (temporary) fs::remove_all(base);
        return code;
    }

    std::mt19937 rng(o.seed);
    int failed = 0, ended = 0;
    std::map<std::string, int> kinds;
    for (int k = 0; k < o.kills; ++k) {
        clearFolder(run);
        // Drawn evenly over the run's length, counted from just before the program starts, so a
        // kill can also fall into its startup.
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
        // A message without a colon is a category of its own as a whole, such as "the relaunch
        // ended with code 3".
        for (const std::string& f : faults) ++kinds[f.substr(0, f.find(':'))];
        std::fprintf(stderr, "killcheck: kill %d (seed %u, at %.3f s): %s\n", k, o.seed, at, faults.front().c_str());
        if (o.verbose) std::fprintf(stderr, "  %s\n", loaded.state.c_str());
    }

    // By now span is the shortest length seen, since runs that ended early have lowered it.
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
