/*
 * Judges a save from two sides: stateOf checks the values of a loaded save against their allowed
 * ranges and writes them out as text, while fileFaults looks at the files on disk without going
 * through the save manager. Both add a line of text per problem and carry on, so one pass reports
 * as much as it can and an empty list means nothing was found. fileFaults needs just a folder
 * ending in '/'; stateOf needs a save that has already been opened.
 */
#include "SaveCheck.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "DataManager.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"

namespace killcheck {

// Tells whether day `d` can hold event `e`. Days 1, 10, 30 and those ending in 9 have their own
// sets: event 7 fits day 9 but not day 5, and day 30 takes nothing but 2.
bool possibleEvent(int d, int e) {
    switch (d) {
        case 1: return e == 1 || e == 14;
        case 10: return e == 13 || e == 14;
        case 30: return e == 2;
        case 9:
        case 19:
        case 29: return e == 7 || e == 14 || (e >= 3 && e <= 6);
        default: return e == 0 || (e >= 3 && e <= 6) || (e >= 8 && e <= 12) || e == 14 || e == 15;
    }
}

std::string stateOf(DataManager* g, std::vector<std::string>& faults) {
    auto need = [&faults](bool ok, const std::string& what) {
        if (!ok) faults.push_back(what);
    };
    need(g->getDay() >= 1 && g->getDay() <= 30, "day out of range");
    // NaN fails both comparisons, so it is reported too.
    need(g->getHp() >= 0.01f && g->getHp() <= 100.f, "hp out of range");
    for (int a : {g->getHeart(), g->getTech(), g->getPower()}) need(a >= 1 && a <= 255, "ability out of range");
    need(g->getRemodel() >= 0 && g->getRemodel() <= 5, "remodel out of range");
    need(g->getShop() >= 0 && g->getShop() <= 1, "shop out of range");
    need(g->getMedal() >= 0 && g->getRebornCount() >= 0, "money or reborn count below 0");
    // Infinity would pass the test against 0, hence isfinite.
    need(std::isfinite(g->getScore()) && g->getScore() >= 0 && std::isfinite(g->getBestScore()),
         "score not a finite height");
    const zw::ValueMap& calendar = g->getDayEvents();
    // With exactly thirty entries and each of the days 1 to 30 found below, there can be no stray
    // key.
    need(calendar.size() == 30, "calendar without thirty days");
    for (int d = 1; d <= 30; ++d) {
        auto it = calendar.find(std::to_string(d));
        // The lookup is tested first, so a missing day is reported without being read.
        need(it != calendar.end() && possibleEvent(d, it->second.asInt()), "calendar day " + std::to_string(d));
    }
    for (const auto& [id, count] : g->getItemCounts()) need(count.asInt() >= 0, "item " + id + " below 0");

    std::ostringstream s;
    s << "day=" << g->getDay() << " hp=" << g->getHp() << " heart=" << g->getHeart() << " tech=" << g->getTech()
      << " power=" << g->getPower() << " medal=" << g->getMedal() << " remodel=" << g->getRemodel()
      << " shop=" << g->getShop() << " reborn=" << g->getRebornCount() << " score=" << g->getScore()
      << " best=" << g->getBestScore() << "\n";
    for (int d = 1; d <= 30; ++d) {
        auto it = calendar.find(std::to_string(d));
        // A missing day is written as -1, which keeps the other days in their places.
        s << (it == calendar.end() ? -1 : it->second.asInt()) << (d < 30 ? "," : "\n");
    }
    for (const auto& [id, count] : g->getItemCounts()) s << id << ":" << count.asInt() << " ";
    return s.str();
}

std::vector<std::string> fileFaults(const std::string& folder) {
    std::vector<std::string> faults;
    const std::string path = folder + DataManager::kSettingsFile;
    // A missing file is no fault: a kill can come before it was first written.
    if (std::filesystem::exists(path)) {
        sqlite3* db = nullptr;
        // Opened read-only so that the check cannot create or alter the database.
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
            // SQLite answers with the single row "ok" or with rows describing problems, which the
            // call-back joins. If the query itself fails, the text stays empty and is reported as
            // well.
            if (check != "ok") faults.push_back("settings integrity: " + check);
        }
        // Also needed after a failed open, which usually still hands back a handle.
        sqlite3_close(db);
    }
    for (const char* name : {DataManager::kDayEventsFile, DataManager::kItemCountsFile}) {
        if (!std::filesystem::exists(folder + name)) continue;
        std::ifstream in(folder + name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        zw::LogCapture quiet(true);
        // An empty map is taken as a failed parse, so a file cut to zero bytes is reported.
        if (zw::FileUtils::instance().getValueMapFromData(bytes.data(), bytes.size()).empty())
            faults.push_back(std::string(name) + " does not parse");
    }
    return faults;
}

}  // namespace killcheck
