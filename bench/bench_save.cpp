// What keeping the save whole costs: a purchase (the money and the item counts)
// as one grouped change (with the previous version of the whole save renewed
// after it) against the same two writes made one after the other, the renewal
// of the previous version alone, and a launch over a stored game (every value
// checked). Files go to a fresh folder under $ZWOOP_BENCH_DIR (default: the
// system temp folder).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DataManager.h"
#include "SaveStore.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Random.h"
#include "zw/Settings.h"

namespace {

namespace fs = std::filesystem;

struct SaveFolder {
    SaveFolder() {
        const char* env = std::getenv("ZWOOP_BENCH_DIR");
        fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
        dir = (base / ("zwoop-bench-save-" + std::to_string(::getpid()))).string() + "/";
        fs::remove_all(dir);
        fs::create_directories(dir);
        zw::FileUtils::instance().setWritablePath(dir);
        zw::Settings::instance().open(dir + "settings.sqlite");
        zw::setRandomSource(zw::makeSeededSource(3));
        DataManager::destroyForTests();
    }
    ~SaveFolder() {
        DataManager::destroyForTests();
        zw::Settings::instance().close();
        zw::FileUtils::instance().setWritablePath("");
        fs::remove_all(dir);
    }
    std::string dir;
    zw::LogCapture quiet{true};
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

template <class F>
double microseconds(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Grouped and ungrouped purchases taken in turn, so both see the same disk.
void BM_PurchaseGroupedVsUngrouped(benchmark::State& state) {
    SaveFolder folder;
    DataManager* g = DataManager::sharedManager();
    std::vector<double> grouped, plain;
    for (auto _ : state) {
        grouped.push_back(microseconds([&] {
            g->groupedChange([&] {
                g->setMedal(g->getMedal() + 1);
                g->addItem("3", 1);
            });
        }));
        plain.push_back(microseconds([&] {
            g->setMedal(g->getMedal() + 1);
            g->addItem("3", 1);
        }));
    }
    state.counters["grouped_median_us"] = percentile(grouped, 0.5);
    state.counters["grouped_p99_us"] = percentile(grouped, 0.99);
    state.counters["plain_median_us"] = percentile(plain, 0.5);
    state.counters["plain_p99_us"] = percentile(plain, 0.99);
}
BENCHMARK(BM_PurchaseGroupedVsUngrouped)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The previous version of the whole save: the store copied by SQLite's online
// backup with both lists, written in one atomic replace (temp file, fsync,
// rename, fsync of the folder).
void BM_PreviousVersionRenewal(benchmark::State& state) {
    SaveFolder folder;
    DataManager* g = DataManager::sharedManager();
    g->groupedChange([&] { g->addItem("0", 1); });
    std::vector<double> times;
    for (auto _ : state) times.push_back(microseconds([] { SaveStore::instance().renewPreviousVersion(); }));
    state.counters["median_us"] = percentile(times, 0.5);
    state.counters["p99_us"] = percentile(times, 0.99);
}
BENCHMARK(BM_PreviousVersionRenewal)->Iterations(300)->Unit(benchmark::kMicrosecond);

// A launch over a game in progress: the store, the catalogue, the counts and the
// calendar read and checked, nothing to repair.
void BM_LaunchOverAStoredGame(benchmark::State& state) {
    SaveFolder folder;
    DataManager::sharedManager()->addItem("0", 1);
    std::vector<double> times;
    for (auto _ : state) {
        DataManager::destroyForTests();
        zw::Settings::instance().close();
        zw::Settings::instance().open(folder.dir + "settings.sqlite");
        times.push_back(microseconds([] { benchmark::DoNotOptimize(DataManager::sharedManager()); }));
    }
    state.counters["median_us"] = percentile(times, 0.5);
    state.counters["p99_us"] = percentile(times, 0.99);
}
BENCHMARK(BM_LaunchOverAStoredGame)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
