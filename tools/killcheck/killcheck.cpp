// killcheck: a kill campaign against the save. Each round starts from a fresh
// folder (a first launch) or from a game at its championship (a rebirth, as the
// result board makes it: the prize and the rebirth as one grouped change), runs
// the change in a child process and SIGKILLs it at a random instant, sometimes
// kills the next launch too, then launches again and checks:
//   - the settings database passes SQLite's integrity check and the lists parse;
//   - on disk, a first launch left no game or all of it (six keys and a calendar);
//   - the launch after the kill reports no repair and no damaged file, leaves no
//     temp file or record of files behind, and loads a state in range with a
//     calendar whose every day holds what that day can;
//   - that state is exactly the one before the change or the one after it (the
//     change run to its end with the same random seed), and a further launch
//     loads it again unchanged.
// Exit code 0 when every round passed, 1 otherwise, 2 for bad flags.
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Cycles.h"
#include "DataManager.h"
#include "SaveCheck.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Random.h"
#include "zw/Settings.h"

namespace fs = std::filesystem;
using killcheck::stateOf;

namespace {

enum class Change { FirstLaunch, Rebirth };

struct Options {
    int kills = 100;
    uint32_t seed = 1;
    bool first = true;
    bool rebirth = true;
    std::string folder;  // empty: a temp folder, removed at the end
    bool verbose = false;
};

// ---- child processes -------------------------------------------------------

// Runs `body` in a child over the save in `folder`; `body` may write to `out`.
// Returns the child's pid; the read end of its pipe in `readFd`.
pid_t spawn(const std::string& folder, const std::function<void(int out)>& body, int& readFd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        zw::LogCapture quiet(true);
        zw::FileUtils::instance().setWritablePath(folder);
        zw::Settings::instance().open(folder + "settings.sqlite");
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    readFd = fds[0];
    return pid;
}

void writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t n = text.size();
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

std::string readAll(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n = 0;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
}

// Waits for the child; true when it was killed.
bool reap(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

double nowMicros() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleepMicros(double us) {
    if (us <= 0) return;
    timespec ts{static_cast<time_t>(us / 1e6), static_cast<long>(std::fmod(us, 1e6) * 1000.0)};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
    }
}

// ---- the state and its checks (stateOf: SaveCheck.h) -------------------------

struct Launch {
    std::string state;
    std::vector<std::string> faults;  // out of range, repairs, leftovers
};

// A launch over the save in `folder` with the random seed `seed`, reported by a child.
Launch launch(const std::string& folder, uint32_t seed) {
    int fd = -1;
    pid_t pid = spawn(folder, [&](int out) {
        zw::setRandomSource(zw::makeSeededSource(seed));
        zw::LogCapture log(true);
        DataManager* g = DataManager::sharedManager();
        std::vector<std::string> faults;
        std::string state = stateOf(g, faults);
        for (const std::string& line : log.lines()) {
            const bool repair = line.rfind("save: ", 0) == 0 && line.rfind("save: finishing", 0) != 0;
            if (repair || line.find("damaged") != std::string::npos) faults.push_back("log: " + line);
        }
        if (zw::Settings::instance().hasKey(DataManager::kPendingFilesKey)) faults.push_back("record left behind");
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.find(".tmp-") != std::string::npos || name.find(".corrupt-") != std::string::npos ||
                name.find(".orphan-") != std::string::npos)
                faults.push_back("file left: " + name);
        }
        std::string report = state + "\x1e";
        for (const std::string& f : faults) report += f + "\x1f";
        writeAll(out, report);
    }, fd);
    Launch l;
    const std::string report = readAll(fd);
    close(fd);
    if (reap(pid) || report.find('\x1e') == std::string::npos) {
        l.faults.push_back("the launch crashed");
        return l;
    }
    l.state = report.substr(0, report.find('\x1e'));
    std::string rest = report.substr(report.find('\x1e') + 1);
    for (std::size_t at = 0; at < rest.size();) {
        std::size_t end = rest.find('\x1f', at);
        l.faults.push_back(rest.substr(at, end - at));
        at = end + 1;
    }
    return l;
}

// The settings and lists as they lie on disk after a kill: integrity, and for a
// first launch whether it left no game or a whole one. Empty when all is well.
std::vector<std::string> checkOnDisk(const std::string& folder, Change change, bool& noGame) {
    std::vector<std::string> faults;
    sqlite3* db = nullptr;
    const std::string path = folder + "settings.sqlite";
    int gameKeys = 0;
    bool record = false;
    if (fs::exists(path)) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            faults.push_back("settings cannot be opened");
        } else {
            std::string check;
            sqlite3_exec(
                db, "PRAGMA integrity_check",
                [](void* o, int, char** cols, char**) {
                    *static_cast<std::string*>(o) += cols[0] ? cols[0] : "";
                    return 0;
                },
                &check, nullptr);
            if (check != "ok") faults.push_back("settings integrity: " + check);
            auto count = [&](const char* sql) {
                int n = 0;
                sqlite3_exec(
                    db, sql,
                    [](void* o, int, char** cols, char**) {
                        *static_cast<int*>(o) = cols[0] ? std::atoi(cols[0]) : 0;
                        return 0;
                    },
                    &n, nullptr);
                return n;
            };
            gameKeys = count(
                "SELECT count(*) FROM settings WHERE key IN ('day','hp','heart','tech','power','remodel')");
            record = count("SELECT count(*) FROM settings WHERE key = 'pendingFiles'") > 0;
        }
        sqlite3_close(db);
    }
    for (const char* name : {DataManager::kDayEventsFile, DataManager::kItemCountsFile}) {
        if (!fs::exists(folder + name)) continue;
        std::ifstream in(folder + name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        zw::LogCapture quiet(true);
        if (zw::FileUtils::instance().getValueMapFromData(bytes.data(), bytes.size()).empty())
            faults.push_back(std::string(name) + " does not parse");
    }
    noGame = gameKeys == 0;
    if (change == Change::FirstLaunch) {
        const bool calendar = fs::exists(folder + DataManager::kDayEventsFile);
        if (gameKeys != 0 && gameKeys != 6) faults.push_back("torn: " + std::to_string(gameKeys) + " of six keys");
        if (gameKeys == 0 && calendar) faults.push_back("torn: a calendar without a game");
        if (gameKeys == 6 && !calendar && !record) faults.push_back("torn: a game without a calendar");
    }
    return faults;
}

// ---- the changes -----------------------------------------------------------

void runChange(Change change) {
    if (change == Change::FirstLaunch) {
        DataManager::sharedManager();
        return;
    }
    DataManager* g = DataManager::sharedManager();
    g->groupedChange([g] {
        g->setMedal(g->getMedal() + g->getPrizeMedal());
        g->resetGameScores();
    });
}

// A game at its championship, as a generation of play leaves it.
void prepareChampionship() {
    DataManager* g = DataManager::sharedManager();
    g->setDayEventDone();
    g->groupedChange([g] {
        g->setMedal(95);
        g->addItem("0", 2);
        g->addItem("3", 1);
        g->addItem("5", 1);
        g->setDay(10);
        g->setDayEventDone();
    });
    g->groupedChange([g] {
        g->setDay(30);
        g->setHeart(140);
        g->setTech(90);
        g->setPower(170);
        g->setHp(35.5f);
        g->setRemodel(RemodelClosed);
        g->setShop(ShopVisited);
        g->setScore(212.5f);
        g->judgeBestScore(212.5f);
    });
}

void clearFolder(const std::string& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

void copyFolder(const std::string& from, const std::string& to) {
    clearFolder(to);
    for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to + e.path().filename().string());
}

// Runs the change to its end over `folder` (prepared by the caller); returns how
// long the change itself took, in microseconds.
double runToEnd(const std::string& folder, Change change, uint32_t seed) {
    int fd = -1;
    pid_t pid = spawn(folder, [&](int out) {
        if (change == Change::Rebirth) DataManager::sharedManager();
        zw::setRandomSource(zw::makeSeededSource(seed));
        const double start = nowMicros();
        runChange(change);
        writeAll(out, std::to_string(nowMicros() - start));
    }, fd);
    const std::string took = readAll(fd);
    close(fd);
    reap(pid);
    return std::atof(took.c_str());
}

struct Tally {
    int rounds = 0, killedInside = 0, killedTwice = 0, before = 0, after = 0, failed = 0;
    std::map<std::string, int> faults;
};

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "killcheck: %s expects a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--kills") {
            const char* v = value("--kills");
            if (!v || (o.kills = std::atoi(v)) <= 0) return false;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            o.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        } else if (a == "--only") {
            const char* v = value("--only");
            if (!v) return false;
            o.first = std::strcmp(v, "first") == 0;
            o.rebirth = std::strcmp(v, "rebirth") == 0;
            if (!o.first && !o.rebirth) return false;
        } else if (a == "--folder") {
            const char* v = value("--folder");
            if (!v) return false;
            o.folder = v;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--cycles") == 0 || std::strcmp(argv[i], "--fail") == 0)
            return killcheck::runCycles(argc, argv);
    Options opt;
    if (!parseOptions(argc, argv, opt)) {
        std::fprintf(stderr,
                     "Usage: killcheck [--kills N] [--seed S] [--only first|rebirth] [--folder DIR] [--verbose]\n");
        return 2;
    }
    std::string base = opt.folder;
    const bool temporary = base.empty();
    if (temporary) {
        std::string pattern = (fs::temp_directory_path() / "zwoop-killcheck-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return 1;
        base = pattern;
    }
    if (base.back() != '/') base += '/';
    const std::string prepared = base + "prepared/", run = base + "run/";

    // The game the rebirths start from, and its state.
    clearFolder(prepared);
    {
        int fd = -1;
        pid_t pid = spawn(prepared, [](int) {
            zw::setRandomSource(zw::makeSeededSource(7));
            prepareChampionship();
            zw::Settings::instance().close();
        }, fd);
        close(fd);
        reap(pid);
    }
    const Launch preparedState = launch(prepared, 0);
    if (!preparedState.faults.empty()) {
        std::fprintf(stderr, "killcheck: the prepared game does not load cleanly: %s\n",
                     preparedState.faults.front().c_str());
        return 1;
    }

    // The state after each change run to its end, per seed; and how long it takes.
    constexpr uint32_t kSeeds = 8;
    std::map<std::pair<int, uint32_t>, std::string> afterState;
    std::map<int, double> longest;
    for (Change change : {Change::FirstLaunch, Change::Rebirth}) {
        for (uint32_t s = 0; s < kSeeds; ++s) {
            const uint32_t seed = opt.seed * 1000u + s;
            if (change == Change::FirstLaunch) clearFolder(run); else copyFolder(prepared, run);
            const double took = runToEnd(run, change, seed);
            longest[static_cast<int>(change)] = std::max(longest[static_cast<int>(change)], took);
            const Launch after = launch(run, seed);
            if (!after.faults.empty()) {
                std::fprintf(stderr, "killcheck: a change run to its end does not load cleanly: %s\n",
                             after.faults.front().c_str());
                return 1;
            }
            afterState[{static_cast<int>(change), seed}] = after.state;
        }
    }

    std::mt19937 rng(opt.seed);
    Tally tally;
    for (int round = 0; round < opt.kills; ++round) {
        const Change change = opt.first && opt.rebirth ? (round % 2 == 0 ? Change::FirstLaunch : Change::Rebirth)
                              : opt.first          ? Change::FirstLaunch
                                                   : Change::Rebirth;
        const uint32_t seed = opt.seed * 1000u + static_cast<uint32_t>(rng() % kSeeds);
        if (change == Change::FirstLaunch) clearFolder(run); else copyFolder(prepared, run);

        // The kill: a uniform instant over the change's own span (and a little after).
        const double span = longest[static_cast<int>(change)] * 1.15 + 50.0;
        const double at = std::uniform_real_distribution<double>(0.0, span)(rng);
        int fd = -1;
        pid_t pid = spawn(run, [&](int out) {
            if (change == Change::Rebirth) DataManager::sharedManager();
            zw::setRandomSource(zw::makeSeededSource(seed));
            writeAll(out, "g");
            runChange(change);
            writeAll(out, "d");
            pause();  // the kill comes; a change that ended waits for it
        }, fd);
        char go = 0;
        if (read(fd, &go, 1) != 1) {
            std::fprintf(stderr, "killcheck: the change did not start\n");
            return 1;
        }
        sleepMicros(at);
        kill(pid, SIGKILL);
        reap(pid);
        const bool finished = readAll(fd).find('d') != std::string::npos;
        close(fd);
        if (!finished) ++tally.killedInside;

        bool noGame = false;
        std::vector<std::string> faults = checkOnDisk(run, change, noGame);
        // Now and then the launch after the kill is killed too, at a random instant.
        if (rng() % 4 == 0) {
            int lfd = -1;
            pid_t lpid = spawn(run, [&](int out) {
                zw::setRandomSource(zw::makeSeededSource(seed));
                writeAll(out, "g");
                DataManager::sharedManager();
                pause();
            }, lfd);
            if (read(lfd, &go, 1) == 1) sleepMicros(std::uniform_real_distribution<double>(0.0, span)(rng));
            kill(lpid, SIGKILL);
            reap(lpid);
            close(lfd);
            ++tally.killedTwice;
        }
        const Launch first = launch(run, seed);
        const Launch second = launch(run, seed);
        faults.insert(faults.end(), first.faults.begin(), first.faults.end());
        faults.insert(faults.end(), second.faults.begin(), second.faults.end());
        const std::string& after = afterState[{static_cast<int>(change), seed}];
        // A first launch is "before" when it left no game on disk (the launch after
        // it then makes the same first launch); a rebirth when the old game loads.
        const bool isBefore = change == Change::Rebirth ? first.state == preparedState.state : noGame;
        const bool isAfter = first.state == after && !(change == Change::Rebirth && isBefore);
        if (change == Change::FirstLaunch && first.state != after)
            faults.push_back("torn: the launch after the kill is not the first launch's state");
        if (!isBefore && !isAfter) faults.push_back("torn: the state is neither before nor after the change");
        if (second.state != first.state) faults.push_back("the next launch loads another state");

        ++tally.rounds;
        (isBefore ? tally.before : tally.after) += 1;
        if (!faults.empty()) {
            ++tally.failed;
            for (const std::string& f : faults) ++tally.faults[f.substr(0, f.find(':'))];
            std::fprintf(stderr, "killcheck: round %d (%s, seed %u, kill at %.0f us): %s\n", round,
                         change == Change::FirstLaunch ? "first launch" : "rebirth", seed, at, faults.front().c_str());
            if (opt.verbose) std::fprintf(stderr, "%s\n", first.state.c_str());
        } else if (opt.verbose) {
            std::printf("round %d: %s, killed at %.0f of %.0f us, %s\n", round,
                        change == Change::FirstLaunch ? "first launch" : "rebirth", at,
                        longest[static_cast<int>(change)], isBefore ? "before" : "after");
        }
    }

    std::printf("killcheck: %d kills (%s), %d of them before the change had ended, %d followed by a killed launch\n",
                tally.rounds,
                opt.first && opt.rebirth ? "first launches and rebirths by turns" : opt.first ? "first launches"
                                                                                             : "rebirths",
                tally.killedInside, tally.killedTwice);
    std::printf("killcheck: first launch takes %.0f us, rebirth %.0f us at most; states found: %d before, %d after\n",
                longest[0], longest[1], tally.before, tally.after);
    std::printf("killcheck: %d torn or faulty rounds\n", tally.failed);
    for (const auto& [kind, n] : tally.faults) std::printf("  %s: %d\n", kind.c_str(), n);
    if (temporary) fs::remove_all(base);
    return tally.failed == 0 ? 0 : 1;
}
