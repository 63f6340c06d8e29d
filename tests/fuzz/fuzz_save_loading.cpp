// The save as a launch loads it (SaveStore, SaveCheck, DataManager): the bytes
// make a save folder, the game is launched on it twice, and whatever the folder
// held, after the first launch every value is in its range (every item count, an
// ID the catalogue knows or not, a whole number 0 and up), the calendar has its
// thirty days with the championship on day 30, no record of files is left, and
// the second launch finds nothing to repair and changes nothing.
//
// The input is sections, each opened by a line "== NAME":
//   == settings         then lines key=value: "null", a whole number, a real, or a
//                       text ("\n" stands for a line break), stored with their type
//   == <file name>      then the file's bytes up to the line break before the next
//                       "== " line (or the end); the names
//                       of the save's files, their .bak, staged copies (.tmp-N-M)
//                       and previous.sqlite; settings.sqlite takes the place of the
//                       settings section. Other names are left out.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "DataManager.h"
#include "FuzzTargets.h"
#include "SaveCheck.h"
#include "SaveStore.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Random.h"
#include "zw/Settings.h"

namespace fs = std::filesystem;

namespace zwfuzz {
namespace {

// A staged name no running process can own (above the largest process id).
constexpr const char* kDeadPid = "4194305";

bool isSaveFileName(const std::string& name) {
    static const std::set<std::string> names = [] {
        std::set<std::string> out{"settings.sqlite", "previous.sqlite"};
        for (const char* list : {"dayEvents.plist", "itemCounts.plist"}) {
            const std::string l = list;
            for (const std::string& n : {l, l + ".bak", l + ".tmp-" + kDeadPid + "-0", l + ".tmp-" + kDeadPid + "-1"})
                out.insert(n);
        }
        return out;
    }();
    return names.count(name) > 0;
}

struct Folder {
    std::map<std::string, std::string> files;
    std::vector<std::pair<std::string, std::string>> settings;  // key, value as written
    // No game to find: the launch makes a new one, whatever else the store holds.
    bool noGame() const {
        if (files.count("settings.sqlite") || files.count("previous.sqlite")) return false;
        for (const auto& [key, value] : settings)
            if (key == "day") return false;
        return true;
    }
};

Folder folderOf(std::string_view input) {
    Folder f;
    std::string section;
    std::string* file = nullptr;
    while (!input.empty()) {
        const std::size_t nl = input.find('\n');
        const std::string_view line = input.substr(0, nl);
        input = nl == std::string_view::npos ? std::string_view{} : input.substr(nl + 1);
        if (line.substr(0, 3) == "== ") {
            // The line break before a header closes the section before it.
            if (file && !file->empty() && file->back() == '\n') file->pop_back();
            section = std::string(line.substr(3));
            file = section != "settings" && isSaveFileName(section) ? &f.files[section] : nullptr;
            if (file) file->clear();
            continue;
        }
        if (file) {
            file->append(line);
            if (nl != std::string_view::npos) *file += '\n';
        } else if (section == "settings") {
            const std::size_t eq = line.find('=');
            if (eq != std::string_view::npos && eq > 0)
                f.settings.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
        }
    }
    return f;
}

void storeSetting(zw::Settings& store, const std::string& key, const std::string& value) {
    if (value == "null") {
        store.setDoubleForKey(key, std::nan(""));  // a NaN is stored as NULL
        return;
    }
    long long whole = 0;
    auto [wend, wec] = std::from_chars(value.data(), value.data() + value.size(), whole);
    if (wec == std::errc() && wend == value.data() + value.size() && whole >= INT32_MIN && whole <= INT32_MAX) {
        store.setIntegerForKey(key, static_cast<int>(whole));
        return;
    }
    double real = 0.0;
    auto [rend, rec] = std::from_chars(value.data(), value.data() + value.size(), real);
    if (rec == std::errc() && rend == value.data() + value.size()) {
        store.setDoubleForKey(key, real);
        return;
    }
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += value[i];
        }
    }
    store.setStringForKey(key, text);
}

void writeFolder(const std::string& dir, const Folder& f) {
    for (const auto& [name, bytes] : f.files) std::ofstream(dir + name, std::ios::binary) << bytes;
    if (f.files.count("settings.sqlite") || f.settings.empty()) return;
    zw::Settings& store = zw::Settings::instance();
    if (!store.open(dir + "settings.sqlite")) return;
    for (const auto& [key, value] : f.settings) storeSetting(store, key, value);
    store.close();
}

// Everything a player could notice, and what is out of range in `fault`.
std::string stateOf(DataManager* g, std::string& fault) {
    auto need = [&fault](bool ok, const char* what) {
        if (!ok && fault.empty()) fault = what;
    };
    need(g->getDay() >= 1 && g->getDay() <= 30, "a day out of range");
    need(g->getHp() >= 0.01f && g->getHp() <= 100.f, "energy out of range");
    for (int a : {g->getHeart(), g->getTech(), g->getPower()}) need(a >= 1 && a <= 255, "an ability out of range");
    need(g->getRemodel() >= RemodelNone && g->getRemodel() <= RemodelClosed, "the gym's progress out of range");
    need(g->getShop() == ShopNotVisited || g->getShop() == ShopVisited, "the shop's flag out of range");
    need(g->getMedal() >= 0 && g->getRebornCount() >= 0, "money or generations below 0");
    need(std::isfinite(g->getScore()) && g->getScore() >= 0.f, "a height that is not a finite one");
    need(std::isfinite(g->getBestScore()) && g->getBestScore() >= 0.f, "a best height that is not a finite one");
    const zw::ValueMap& calendar = g->getDayEvents();
    need(calendar.size() == 30, "a calendar without thirty days");
    for (int d = 1; d <= 30; ++d) {
        auto it = calendar.find(std::to_string(d));
        need(it != calendar.end() && SaveCheck::isPossibleEvent(d, it->second.asInt()),
             "a calendar day it cannot hold");
    }
    auto last = calendar.find("30");
    need(last != calendar.end() && last->second.asInt() == DayEventChampionship, "no championship on day 30");
    // Every entry, a catalogue ID's or not, holds a whole number 0 and up.
    for (const auto& [id, count] : g->getItemCounts())
        need(SaveCheck::isItemCount(count), "an item count that is not a whole number 0 and up");

    std::ostringstream s;
    s << g->getDay() << ' ' << g->getHp() << ' ' << g->getHeart() << ' ' << g->getTech() << ' ' << g->getPower() << ' '
      << g->getMedal() << ' ' << g->getRemodel() << ' ' << g->getShop() << ' ' << g->getRebornCount() << ' '
      << g->getScore() << ' ' << g->getBestScore() << ' ' << g->getStopSound() << ' ' << g->getReview() << '\n'
      << zw::FileUtils::instance().serializeValueMap(calendar)
      << zw::FileUtils::instance().serializeValueMap(g->getItemCounts());
    return s.str();
}

struct Launch {
    bool opened = false;
    std::string state, fault;
    std::vector<std::string> repairs;
    bool newGameLeftovers = false;  // the gym, the shop or a height set, as no new game has them
};

Launch launch() {
    Launch l;
    zw::setRandomSource(zw::makeSeededSource(1));
    zw::LogCapture log(true);
    std::string problem;
    l.opened = DataManager::openSave(problem);
    if (!l.opened) {
        if (problem.empty()) l.fault = "a refused save without a reason";
    } else {
        DataManager* g = DataManager::sharedManager();
        l.state = stateOf(g, l.fault);
        l.newGameLeftovers = g->getRemodel() != RemodelNone || g->getShop() != ShopNotVisited || g->getScore() != 0.f;
        if (l.fault.empty() && SaveStore::instance().hasValue(SaveStore::kPendingFilesKey))
            l.fault = "a record of files left behind";
    }
    for (const std::string& line : log.lines()) {
        const bool repair = line.rfind("save: ", 0) == 0 && line.rfind("save: finishing", 0) != 0;
        if (repair || line.find("damaged") != std::string::npos) l.repairs.push_back(line);
    }
    DataManager::destroyForTests();
    SaveStore::instance().resetForTests();
    zw::Settings::instance().close();
    zw::setRandomSource(nullptr);
    return l;
}

std::map<std::string, std::string> listsIn(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const char* name : {"dayEvents.plist", "itemCounts.plist"}) out[name] = bytesOf(dir + name);
    return out;
}

}  // namespace

FuzzResult fuzzSaveLoading(const uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        zw::FileUtils::instance().addSearchPath(std::string(ZWOOP_SOURCE_DIR) + "/res");  // the item catalogue
        return true;
    }();
    (void)ready;
    const std::string& dir = scratchFolder("save");
    zw::FileUtils::instance().setWritablePath(dir);
    const Folder folder = folderOf(std::string_view(reinterpret_cast<const char*>(data), size));
    {
        zw::LogCapture quiet(true);
        writeFolder(dir, folder);
    }
    FuzzResult result;
    const Launch first = launch();
    // Accepted: a sound save, loaded without a repair.
    result.accepted = first.opened && first.repairs.empty();
    if (!first.fault.empty() || !first.opened) {
        result.fault = first.fault;
        return result;
    }
    // A new game starts from the first day with nothing of a game before it.
    if (folder.noGame() && first.state.rfind("1 100 ", 0) != 0) return {result.accepted, "a new game not on day 1"};
    if (folder.noGame() && first.newGameLeftovers) return {result.accepted, "a new game kept a value of an old one"};
    const std::map<std::string, std::string> lists = listsIn(dir);
    const Launch second = launch();
    if (!second.opened) result.fault = "the second launch refused the save the first one left";
    else if (!second.fault.empty()) result.fault = "the second launch: " + second.fault;
    else if (!second.repairs.empty()) result.fault = "the second launch repaired: " + second.repairs.front();
    else if (second.state != first.state) result.fault = "the second launch loaded another state";
    else if (listsIn(dir) != lists) result.fault = "the second launch rewrote a list";
    return result;
}

}  // namespace zwfuzz
