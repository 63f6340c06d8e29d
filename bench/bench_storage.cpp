// Storage costs: one settings write against one bare SQLite commit made with the
// same pragmas (WAL, synchronous=NORMAL), and the atomic save of a 30-day calendar.
// Files go to a fresh folder under $ZWOOP_BENCH_DIR (default: the system temp folder).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string benchFolder() {
    const char* env = std::getenv("ZWOOP_BENCH_DIR");
    fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
    fs::path dir = base / ("zwoop-bench-storage-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string() + "/";
}

// A single-row upsert through a prepared statement, autocommitted: the floor
// under any settings write.
class RawStore {
public:
    explicit RawStore(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                          "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr);
    }
    ~RawStore() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    bool put(const char* key, int v) {
        sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 2, v);
        bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return ok;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

template <class F>
double microseconds(F&& f) {
    auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// Settings write and bare commit taken in turn, so both see the same disk.
void BM_SettingsWriteVsRawCommit(benchmark::State& state) {
    const std::string dir = benchFolder();
    auto& settings = zw::Settings::instance();
    settings.open(dir + "settings.sqlite");
    RawStore raw(dir + "raw.sqlite");
    std::vector<double> ours, bare;
    int i = 0;
    for (auto _ : state) {
        ++i;
        ours.push_back(microseconds([&] { benchmark::DoNotOptimize(settings.setIntegerForKey("medal", i)); }));
        bare.push_back(microseconds([&] { benchmark::DoNotOptimize(raw.put("medal", i)); }));
    }
    settings.close();
    fs::remove_all(dir);
    const double om = percentile(ours, 0.5), o99 = percentile(ours, 0.99);
    const double bm = percentile(bare, 0.5), b99 = percentile(bare, 0.99);
    state.counters["set_median_us"] = om;
    state.counters["set_p99_us"] = o99;
    state.counters["raw_median_us"] = bm;
    state.counters["raw_p99_us"] = b99;
    state.counters["ratio_median"] = bm > 0 ? om / bm : 0;
    state.counters["ratio_p99"] = b99 > 0 ? o99 / b99 : 0;
}
BENCHMARK(BM_SettingsWriteVsRawCommit)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// A cached read: what every getter costs after the first one.
void BM_SettingsCachedRead(benchmark::State& state) {
    const std::string dir = benchFolder();
    auto& settings = zw::Settings::instance();
    settings.open(dir + "settings.sqlite");
    settings.setIntegerForKey("day", 12);
    for (auto _ : state) benchmark::DoNotOptimize(settings.getIntegerForKey("day"));
    settings.close();
    fs::remove_all(dir);
}
BENCHMARK(BM_SettingsCachedRead);

// The calendar file: thirty integer entries, saved by atomic replace.
void BM_PlistSave30(benchmark::State& state) {
    const std::string dir = benchFolder();
    zw::ValueMap calendar;
    for (int d = 1; d <= 30; ++d) calendar[std::to_string(d)] = d % 16;
    const std::string path = dir + "dayEvents.plist";
    std::vector<double> times;
    for (auto _ : state) {
        times.push_back(microseconds(
            [&] { benchmark::DoNotOptimize(zw::FileUtils::instance().writeValueMapToFile(calendar, path)); }));
    }
    fs::remove_all(dir);
    state.counters["median_us"] = percentile(times, 0.5);
    state.counters["p99_us"] = percentile(times, 0.99);
}
BENCHMARK(BM_PlistSave30)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
