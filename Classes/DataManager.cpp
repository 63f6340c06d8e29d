#include "DataManager.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "Common.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Printable.h"
#include "zw/Random.h"
#include "zw/Settings.h"

namespace {

DataManager* gInstance = nullptr;
std::function<void()> gGroupObserver;

// Stored-settings keys.
constexpr const char* kKeyBestScore = "BestScore";
constexpr const char* kKeyStopSound = "StopSound";
constexpr const char* kKeyReview = "Review";
constexpr const char* kKeyScore = "score";
constexpr const char* kKeyReborn = "reborn";
constexpr const char* kKeyMedal = "medal";
constexpr const char* kKeyDay = "day";
constexpr const char* kKeyHeart = "heart";
constexpr const char* kKeyTech = "tech";
constexpr const char* kKeyPower = "power";
constexpr const char* kKeyHp = "hp";
constexpr const char* kKeyRemodel = "remodel";
constexpr const char* kKeyShop = "shop";
// Written by older builds while a rebirth was being stored (the reborn count it
// leads to); a rebirth is now one grouped change, and a launch that still finds
// the marker finishes that rebirth.
constexpr const char* kKeyRebirthPending = "rebirthPending";

constexpr int kAbilityMin = 1;
constexpr int kAbilityMax = 255;
constexpr float kHpMin = 0.01f;
constexpr float kHpMax = 100.f;
constexpr float kChanceCap = 99.9f;

// Items the rules consult by ID.
constexpr const char* kHeartBooster = "4";
constexpr const char* kTechBooster = "5";
constexpr const char* kPowerBooster = "6";
constexpr const char* kLuckItem = "7";
constexpr int kFirstConsumableId = 3;  // IDs below this survive a rebirth

zw::Settings& store() { return zw::Settings::instance(); }
zw::FileUtils& files() { return zw::FileUtils::instance(); }

std::string writablePath(const char* name) { return files().getWritablePath() + name; }

int clampAbility(int v) { return std::max(kAbilityMin, std::min(v, kAbilityMax)); }

// Discount days are those whose number ends in 5: 5, 15, 25.
bool isDiscountDay(int day) { return day % 5 == 0 && day % 10 != 0; }

struct TrainingRow {
    const char* english;
    const char* japanese;
    int gains[3];  // heart, technique, power
};

constexpr TrainingRow kTrainings[6] = {
    {"Falls", "滝行", {5, 0, 2}}, {"Study", "研究", {2, 5, 0}}, {"Climb", "登山", {0, 2, 5}},
    {"Zen", "座禅", {3, 0, 1}},   {"Read", "読書", {1, 3, 0}},  {"Walk", "散歩", {0, 1, 3}},
};

// A field of a catalogue entry; null (reads as 0 / "") when absent.
zw::Value fieldOf(const zw::ValueMap& item, const char* key) {
    auto it = item.find(key);
    return it == item.end() ? zw::Value() : it->second;
}

bool isTrainingKind(int kind) { return kind >= 0 && kind < 6; }
bool isHardTraining(int kind) { return kind >= 0 && kind <= 2; }

// A day whose event has a fixed place in every calendar; 0 for the others.
int fixedEventFor(int d) {
    switch (d) {
        case 1: return DayEventFirstDay;
        case 10: return DayEventRehearsal;
        case 30: return DayEventChampionship;
        case 9:
        case 19:
        case 29: return DayEventPostcard;
        default: return DayEventNone;
    }
}

}  // namespace

// ---- creation --------------------------------------------------------------

DataManager* DataManager::sharedManager() {
    if (!gInstance) {
        // Registered before loading, so code reached while loading gets this one.
        gInstance = new DataManager();
        gInstance->initialize();
    }
    return gInstance;
}

void DataManager::destroyForTests() {
    delete gInstance;
    gInstance = nullptr;
}

bool DataManager::openSave(std::string& problem) {
    const std::string folder = files().getWritablePath();
    std::string why;
    if (!files().isFolderWritable(folder, why)) {
        problem = "cannot save in the folder " + zw::printable(folder, 200) + " (" + why + ")";
        return false;
    }
    if (!store().open(folder + kSettingsFile)) {
        problem = "cannot open the saved settings " + zw::printable(folder + kSettingsFile, 200) + " (" +
                  store().getOpenError() + ")";
        return false;
    }
    for (const char* name : {kDayEventsFile, kItemCountsFile}) {
        if (!files().isUsableSaveFile(folder + name, why)) {
            store().close();
            problem = "cannot use the saved file " + zw::printable(folder + name, 200) + " (" + why + ")";
            return false;
        }
    }
    return true;
}

void DataManager::initialize() {
    // What an earlier run left half done is settled before anything is read.
    finishCutShortGroup();
    files().removeLeftoverTempFiles(files().getWritablePath());
    const bool gameStored = store().hasKey(kKeyDay);
    if (!gameStored) setAsideOrphanFiles();

    // The launch's own writes (a first launch, repairs) land together.
    groupedChange([&] {
        initItems();
        loadPreferences();
        if (store().hasKey(kKeyRebirthPending)) {
            // An older build marked a rebirth it did not finish: finish it.
            const int target = store().getIntegerForKey(kKeyRebirthPending);
            store().removeKey(kKeyRebirthPending);
            if (target >= 1) {
                zw::log("転生の途中で終了していました。転生を最後まで行います。");
                completeRebirth(target);
                return;
            }
            zw::log("save: \"%s\" held %d, not a reborn count; dropped", kKeyRebirthPending, target);
        }
        if (!gameStored) {
            // First launch: "day" doubles as the marker that a game exists.
            createDayEvents();
            setDay(1);
            setHp(100.f);
            setNewStatus();
            setRemodel(RemodelNone);
            return;
        }
        loadGameInProgress();
        createDayEvents();
    });
}

// ---- checked loading ---------------------------------------------------------------

namespace {

// A stored value's description for a log line.
std::string describe(const zw::Value& v) {
    switch (v.getType()) {
        case zw::Value::Type::Null: return "nothing (null)";
        case zw::Value::Type::String: return "the text '" + zw::printable(v.asString(), 40) + "'";
        case zw::Value::Type::Integer: return std::to_string(v.asInt64());
        case zw::Value::Type::Real: return zw::format("%.9g", v.asDouble());
        case zw::Value::Type::Bool: return v.asBool() ? "true" : "false";
        case zw::Value::Type::Vector: return "a list";
        case zw::Value::Type::Map: return "a dictionary";
    }
    return "a value";
}

// What a stored value may be: a whole number or any number, in lo..hi.
struct Field {
    const char* key;
    bool whole;
    double lo;
    double hi;
};

std::string numberText(double v, bool whole) {
    return whole ? std::to_string(static_cast<long long>(v)) : zw::format("%.9g", v);
}

std::string rangeText(const Field& f) {
    const bool open = f.hi >= (f.whole ? static_cast<double>(INT_MAX) : static_cast<double>(FLT_MAX));
    const std::string from = numberText(f.lo, f.whole);
    const std::string range = open ? from + " and up" : from + " to " + numberText(f.hi, f.whole);
    return f.whole ? "the whole numbers " + range : range;
}

constexpr Field kBestScoreField{kKeyBestScore, false, 0.0, FLT_MAX};
constexpr Field kStopSoundField{kKeyStopSound, true, 0.0, 1.0};
constexpr Field kReviewField{kKeyReview, true, 0.0, 1.0};
constexpr Field kScoreField{kKeyScore, false, 0.0, FLT_MAX};
constexpr Field kRebornField{kKeyReborn, true, 0.0, INT_MAX};
constexpr Field kMedalField{kKeyMedal, true, 0.0, INT_MAX};
constexpr Field kDayField{kKeyDay, true, 1.0, 30.0};
constexpr Field kHeartField{kKeyHeart, true, kAbilityMin, kAbilityMax};
constexpr Field kTechField{kKeyTech, true, kAbilityMin, kAbilityMax};
constexpr Field kPowerField{kKeyPower, true, kAbilityMin, kAbilityMax};
constexpr Field kHpField{kKeyHp, false, static_cast<double>(kHpMin), static_cast<double>(kHpMax)};
constexpr Field kRemodelField{kKeyRemodel, true, 0.0, 5.0};
constexpr Field kShopField{kKeyShop, true, 0.0, 1.0};

// A stored value checked against its field. A finite number outside the field
// is brought into it; anything else (a text, a null, an infinity) takes
// `firstLaunch()`. Each repair is one log line.
struct Checked {
    bool present = false;
    bool repaired = false;
    double value = 0.0;
};

Checked checkValue(const Field& f, const std::optional<zw::Value>& stored, const std::function<double()>& firstLaunch) {
    Checked c;
    if (!stored) return c;
    c.present = true;
    const zw::Value& v = *stored;
    const bool numeric = v.getType() == zw::Value::Type::Integer || v.getType() == zw::Value::Type::Real;
    const double x = numeric ? v.asDouble() : 0.0;
    if (!numeric || !std::isfinite(x)) {
        c.value = firstLaunch();
        c.repaired = true;
        zw::log("save: \"%s\" held %s, not %s; using %s, the first launch's value", f.key, describe(v).c_str(),
                numeric ? "a finite number" : "a number", numberText(c.value, f.whole).c_str());
        return c;
    }
    double y = f.whole ? std::trunc(x) : x;
    y = std::max(f.lo, std::min(y, f.hi));
    if (y != x) {
        c.repaired = true;
        zw::log("save: \"%s\" held %s, which is not in %s; using %s", f.key, describe(v).c_str(),
                rangeText(f).c_str(), numberText(y, f.whole).c_str());
    }
    c.value = y;
    return c;
}

Checked checkStored(const Field& f, const std::function<double()>& firstLaunch) {
    return checkValue(f, store().getValueForKey(f.key), firstLaunch);
}

// A value the first launch writes, in a game in progress: missing is repaired
// like impossible.
Checked checkGameValue(const Field& f, const std::function<double()>& firstLaunch) {
    Checked c = checkStored(f, firstLaunch);
    if (c.present) return c;
    c.value = firstLaunch();
    c.repaired = true;
    zw::log("save: \"%s\" was missing from the game in progress; using %s, the first launch's value", f.key,
            numberText(c.value, f.whole).c_str());
    return c;
}

double zero() { return 0.0; }

}  // namespace

void DataManager::loadPreferences() {
    Checked c = checkStored(kBestScoreField, zero);
    bestScore = static_cast<float>(c.value);
    if (c.repaired) setBestScore(bestScore);
    c = checkStored(kStopSoundField, zero);
    stopSound = c.value != 0.0;
    if (c.repaired) setStopSound(stopSound);
    c = checkStored(kReviewField, zero);
    review = c.value != 0.0;
    if (c.repaired) setReview(review);
    c = checkStored(kScoreField, zero);
    score = static_cast<float>(c.value);
    if (c.repaired) setScore(score);
    c = checkStored(kRebornField, zero);
    rebornCount = static_cast<int>(c.value);
    if (c.repaired) setRebornCount(rebornCount);
    c = checkStored(kMedalField, zero);
    medal = static_cast<int>(c.value);
    if (c.repaired) setMedal(medal);
}

void DataManager::loadGameInProgress() {
    Checked c = checkGameValue(kDayField, [] { return 1.0; });
    day = static_cast<int>(c.value);
    if (c.repaired) setDay(day);
    c = checkGameValue(kHpField, [] { return static_cast<double>(kHpMax); });
    hp = static_cast<float>(c.value);
    if (c.repaired) setHp(hp);

    // A missing or impossible ability is drawn as a new generation's would be.
    std::array<int, 3> fresh{};
    bool drawn = false;
    auto freshAbility = [&](std::size_t i) {
        if (!drawn) fresh = drawNewStatus();
        drawn = true;
        return static_cast<double>(fresh[i]);
    };
    c = checkGameValue(kHeartField, [&] { return freshAbility(0); });
    heart = static_cast<int>(c.value);
    if (c.repaired) setHeart(heart);
    c = checkGameValue(kTechField, [&] { return freshAbility(1); });
    tech = static_cast<int>(c.value);
    if (c.repaired) setTech(tech);
    c = checkGameValue(kPowerField, [&] { return freshAbility(2); });
    power = static_cast<int>(c.value);
    if (c.repaired) setPower(power);

    c = checkGameValue(kRemodelField, zero);
    remodel = static_cast<RemodelState>(static_cast<int>(c.value));
    if (c.repaired) setRemodel(remodel);
    // The first launch leaves "shop" unwritten: missing is the normal "not visited".
    c = checkStored(kShopField, zero);
    shop = static_cast<ShopState>(static_cast<int>(c.value));
    if (c.repaired) setShop(shop);
}

// ---- the save's files ------------------------------------------------------------

namespace {

bool isSaveFileName(const std::string& name) {
    return name == DataManager::kDayEventsFile || name == DataManager::kItemCountsFile;
}

// A staged name a record may hold: the file's own name, ".tmp-", digits, '-', digits.
bool isStagedNameOf(const std::string& staged, const std::string& name) {
    const std::string prefix = name + ".tmp-";
    if (staged.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = staged.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return false;
    }
    return true;
}

struct GameLines {
    const char* saved;
    const char* notSaved;
};

// The development lines the game has always written for its two files.
GameLines linesFor(const std::string& name, bool remove) {
    if (name == DataManager::kItemCountsFile) return {"アイテムデータを保存成功", "データ書き出し失敗"};
    if (remove) return {"イベント削除成功", "イベント削除失敗"};
    return {"イベントセーブ成功", "イベントセーブ失敗"};
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at <= line.size()) {
        std::size_t space = line.find(' ', at);
        if (space == std::string::npos) space = line.size();
        words.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    return words;
}

}  // namespace

zw::ValueMap DataManager::readSaveFile(const char* name, zw::FileUtils::SaveFileState& state) {
    if (groupDepth_ > 0) {
        auto it = pendingFiles_.find(name);
        if (it != pendingFiles_.end()) {
            state = it->second.remove ? zw::FileUtils::SaveFileState::Missing : zw::FileUtils::SaveFileState::Read;
            return it->second.remove ? zw::ValueMap() : it->second.content;
        }
    }
    zw::FileUtils::SaveFileRead read = files().readSaveFile(writablePath(name));
    state = read.state;
    return std::move(read.map);
}

DataManager::FileWrite DataManager::writeSaveFile(const char* name, const zw::ValueMap& content) {
    if (groupDepth_ > 0) {
        PendingFile& f = pendingFiles_[name];
        f.remove = false;
        f.content = content;
        return FileWrite::Queued;
    }
    return files().writeSaveFile(content, writablePath(name)) ? FileWrite::Written : FileWrite::Failed;
}

DataManager::FileWrite DataManager::removeSaveFile(const char* name) {
    if (groupDepth_ > 0) {
        PendingFile& f = pendingFiles_[name];
        f.remove = true;
        f.removedFirst = true;
        f.content.clear();
        return FileWrite::Queued;
    }
    return files().removeFile(writablePath(name)) ? FileWrite::Written : FileWrite::Failed;
}

void DataManager::groupedChange(const std::function<void()>& body) {
    if (!body) return;
    if (groupDepth_ > 0) {
        body();  // joins the group around it
        return;
    }
    groupDepth_ = 1;
    store().beginGroup();
    body();
    groupDepth_ = 0;
    endGroup();
    if (gGroupObserver) gGroupObserver();
}

void DataManager::setGroupedChangeObserver(std::function<void()> observer) { gGroupObserver = std::move(observer); }

void DataManager::endGroup() {
    std::map<std::string, PendingFile> pending = std::move(pendingFiles_);
    pendingFiles_.clear();
    if (pending.empty()) {
        if (!store().commitGroup()) zw::log("save: a grouped change was not stored; play goes on with it in memory");
        return;
    }

    // 1. Each new file is written whole under a staged name; the record lists them.
    std::string record;
    std::vector<std::string> staged;
    bool ok = true;
    for (const auto& [name, file] : pending) {
        if (file.remove) {
            record += "remove " + name + "\n";
            continue;
        }
        const std::string path = files().stagingPathFor(writablePath(name.c_str()));
        if (!files().writeValueMapToFile(file.content, path)) {
            ok = false;
            break;
        }
        staged.push_back(path);
        record += "put " + name + " " + path.substr(files().getWritablePath().size()) +
                  (file.removedFirst ? " renewed" : "") + "\n";
    }
    // 2. The settings and the record commit in one transaction: from here on the
    // change has happened, and a launch after a kill puts the files in place.
    if (ok) ok = store().setStringForKey(kPendingFilesKey, record);
    if (ok) {
        ok = store().commitGroup();
    } else {
        store().rollbackGroup();
    }
    if (!ok) {
        for (const std::string& path : staged) files().removeFile(path);
        for (const auto& [name, file] : pending) zw::log("%s", linesFor(name, file.remove).notSaved);
        zw::log("save: a grouped change was not stored; play goes on with it in memory");
        return;
    }
    // 3. The files take their new content; the record goes once they all have.
    if (landFiles(record, true)) store().removeKey(kPendingFilesKey);
}

bool DataManager::landFiles(const std::string& record, bool logGameLines) {
    bool all = true;
    std::size_t from = 0;
    while (from < record.size()) {
        std::size_t end = record.find('\n', from);
        if (end == std::string::npos) end = record.size();
        const std::string line = record.substr(from, end - from);
        from = end + 1;
        if (line.empty()) continue;

        const std::vector<std::string> words = wordsOf(line);
        const bool put = (words.size() == 3 || (words.size() == 4 && words[3] == "renewed")) && words[0] == "put" &&
                         isSaveFileName(words[1]) && isStagedNameOf(words[2], words[1]);
        const bool remove = words.size() == 2 && words[0] == "remove" && isSaveFileName(words[1]);
        if (!put && !remove) {
            zw::log("save: the record of a grouped change holds '%s', which names no step of ours; skipped",
                    zw::printable(line, 80).c_str());
            continue;
        }
        const std::string target = writablePath(words[1].c_str());
        bool done = true;
        if (put) {
            // Already gone when the move happened before the program ended.
            const std::string stagedPath = writablePath(words[2].c_str());
            if (files().isFileExist(stagedPath)) done = files().moveSaveFile(stagedPath, target);
        } else if (files().isFileExist(target)) {
            done = files().removeFile(target);
        }
        all = all && done;
        if (logGameLines) {
            if (words.size() == 4) zw::log("%s", linesFor(words[1], true).saved);
            zw::log("%s", done ? linesFor(words[1], remove).saved : linesFor(words[1], remove).notSaved);
        }
    }
    return all;
}

void DataManager::finishCutShortGroup() {
    if (!store().hasKey(kPendingFilesKey)) return;
    zw::log("save: finishing the last grouped change, stored before the program ended but with files still to put "
            "in place");
    landFiles(store().getStringForKey(kPendingFilesKey), false);
    // A step that cannot be done now would not be done later either; the files stay as they are.
    store().removeKey(kPendingFilesKey);
}

void DataManager::setAsideOrphanFiles() {
    for (const char* name : {kDayEventsFile, kItemCountsFile}) {
        const std::string path = writablePath(name);
        if (!files().isFileExist(path)) continue;
        const std::string aside = files().setFileAside(path, "orphan");
        if (files().isFileExist(path + ".bak")) files().setFileAside(path + ".bak", "orphan");
        zw::log("save: the settings store holds no game, so %s is from a game that is gone; moved aside to %s", name,
                aside.c_str());
    }
}

// ---- stored values -----------------------------------------------------------

bool DataManager::getStopSound() { return stopSound; }
void DataManager::setStopSound(bool stop) {
    stopSound = stop;
    store().setBoolForKey(kKeyStopSound, stopSound);
}

int DataManager::getRebornCount() { return rebornCount; }
void DataManager::setRebornCount(int count) {
    rebornCount = count;
    store().setIntegerForKey(kKeyReborn, rebornCount);
}

float DataManager::getBestScore() { return bestScore; }
void DataManager::setBestScore(float metres) {
    bestScore = metres;
    store().setFloatForKey(kKeyBestScore, bestScore);
}

bool DataManager::getReview() { return review; }
void DataManager::setReview(bool answered) {
    review = answered;
    store().setBoolForKey(kKeyReview, review);
}

int DataManager::getHeart() { return heart; }
void DataManager::setHeart(int value) {
    heart = clampAbility(value);
    store().setIntegerForKey(kKeyHeart, heart);
}

int DataManager::getTech() { return tech; }
void DataManager::setTech(int value) {
    tech = clampAbility(value);
    store().setIntegerForKey(kKeyTech, tech);
}

int DataManager::getPower() { return power; }
void DataManager::setPower(int value) {
    power = clampAbility(value);
    store().setIntegerForKey(kKeyPower, power);
}

float DataManager::getHp() { return hp; }
void DataManager::setHp(float value) {
    if (value > kHpMax) value = kHpMax;
    // The negated test also catches NaN, which would otherwise stick for good.
    if (!(value >= kHpMin)) value = kHpMin;
    hp = value;
    store().setFloatForKey(kKeyHp, hp);
}

int DataManager::getMedal() { return medal; }
void DataManager::setMedal(int medals) {
    medal = medals;
    store().setIntegerForKey(kKeyMedal, medal);
}

int DataManager::getDay() { return day; }
void DataManager::setDay(int d) {
    day = d;
    store().setIntegerForKey(kKeyDay, day);
}

RemodelState DataManager::getRemodel() { return remodel; }
void DataManager::setRemodel(RemodelState state) {
    remodel = state;
    store().setIntegerForKey(kKeyRemodel, remodel);
}

ShopState DataManager::getShop() { return shop; }
void DataManager::setShop(ShopState state) {
    shop = state;
    store().setIntegerForKey(kKeyShop, shop);
}

float DataManager::getScore() { return score; }
void DataManager::setScore(float metres) {
    score = metres;
    store().setFloatForKey(kKeyScore, score);
}

// ---- generations ---------------------------------------------------------------

std::array<int, 3> DataManager::drawNewStatus() {
    // Each permanent item owned adds 2 to its ability in every new generation.
    const int heartAddition = countFor("0") * 2;
    const int techAddition = countFor("1") * 2;
    const int powerAddition = countFor("2") * 2;
    zw::log("addition %d %d %d", heartAddition, techAddition, powerAddition);

    int spread = 8;
    int bonus = 0;
    if (zw::randomInt(0, 49) == 0 && getRebornCount() >= 1) {
        zw::log("天才型です。");
        spread = 30;
        bonus = 30;
    }
    const int r1 = zw::randomInt(0, spread);
    const int r2 = zw::randomInt(0, spread);
    const int r3 = zw::randomInt(0, spread);
    return {clampAbility(r1 + 1 + heartAddition + bonus), clampAbility(r2 + 1 + techAddition + bonus),
            clampAbility(r3 + 1 + powerAddition + bonus)};
}

void DataManager::setNewStatus() {
    const std::array<int, 3> status = drawNewStatus();
    setHeart(status[0]);
    setTech(status[1]);
    setPower(status[2]);
}

void DataManager::resetGameScores() {
    groupedChange([&] {
        zw::log("データをリセット");
        completeRebirth(getRebornCount() + 1);
    });
}

void DataManager::completeRebirth(int target) {
    setHp(100.f);
    setDay(1);
    setRemodel(RemodelNone);
    setShop(ShopNotVisited);
    setRebornCount(target);
    setScore(0.f);

    // Only the permanent items are inherited.
    for (std::size_t pos = 0; pos < itemData.size(); ++pos) {
        const zw::ValueMap* item = catalogueEntry(static_cast<int>(pos));
        if (!item) continue;
        const zw::Value id = fieldOf(*item, "ID");
        if (id.asInt() >= kFirstConsumableId) itemCounts[id.asString()] = zw::Value(0);
    }
    saveItemCounts();

    dayEvents.clear();
    switch (removeSaveFile(kDayEventsFile)) {
        case FileWrite::Written: zw::log("イベント削除成功"); break;
        case FileWrite::Failed: zw::log("イベント削除失敗"); break;
        case FileWrite::Queued: break;  // logged when the group lands
    }

    setNewStatus();
    initItems();
    createDayEvents();
}

CharaState DataManager::getCharastate() {
    if (power <= 39) return CharaSlim;
    if (power <= 99) return CharaFit;
    if (power <= 159) return CharaSoftMacho;
    return CharaGorilla;
}

void DataManager::initItems() {
    itemData = files().getValueMapFromFile(kItemDataFile);
    zw::FileUtils::SaveFileState state = zw::FileUtils::SaveFileState::Missing;
    itemCounts = readSaveFile(kItemCountsFile, state);
    bool repaired = state == zw::FileUtils::SaveFileState::Lost;
    for (std::size_t pos = 0; pos < itemData.size(); ++pos) {
        const zw::ValueMap* item = catalogueEntry(static_cast<int>(pos));
        if (!item || !item->count("ID")) continue;
        const std::string key = fieldOf(*item, "ID").asString();
        auto it = itemCounts.find(key);
        int count = 0;
        if (it != itemCounts.end()) {
            const std::string what = "item \"" + key + "\" count";
            const Field field{what.c_str(), true, 0.0, INT_MAX};
            const Checked c = checkValue(field, it->second, zero);
            count = static_cast<int>(c.value);
            repaired = repaired || c.repaired;
        }
        itemCounts[key] = zw::Value(count);
    }
    // A file that could not be read is left alone rather than overwritten blind.
    if (repaired && state != zw::FileUtils::SaveFileState::Unreadable) saveItemCounts();
}

// ---- calendar ------------------------------------------------------------------

namespace {

// Whether `event` is one that day `d` can hold: what the calendar places there,
// what play writes there (done, good condition announced, the prize
// competition's deliveries), and nothing else.
bool isPossibleEvent(int d, int event) {
    switch (d) {
        case 1: return event == DayEventFirstDay || event == DayEventDone;
        case 10: return event == DayEventRehearsal || event == DayEventDone;
        case 30: return event == DayEventChampionship;
        case 9:
        case 19:
        case 29:
            return event == DayEventPostcard || event == DayEventDone ||
                   (event >= DayEventDopeG && event <= DayEventPowerDVD);
        default:
            return event == DayEventNone || (event >= DayEventDopeG && event <= DayEventPowerDVD) ||
                   (event >= DayEventDunningLetter && event <= DayEventRiceBalls) || event == DayEventDone ||
                   event == DayEventGymInvitation;
    }
}

// The event an impossible or missing entry of day `d` becomes, on `today`: a
// fixed event while its day is still ahead, done once it is past; none elsewhere.
int repairedEvent(int d, int today) {
    const int fixed = fixedEventFor(d);
    if (d == DataManager::kDaysPerGeneration || fixed == DayEventNone) return fixed;
    return d < today ? static_cast<int>(DayEventDone) : fixed;
}

}  // namespace

bool DataManager::checkCalendar() {
    int repairs = 0;
    for (auto it = dayEvents.begin(); it != dayEvents.end();) {
        const std::string& key = it->first;
        bool isDay = false;
        for (int d = 1; d <= kDaysPerGeneration && !isDay; ++d) isDay = key == std::to_string(d);
        if (isDay) {
            ++it;
            continue;
        }
        zw::log("save: the calendar holds '%s', which is not a day of it; removed", zw::printable(key, 40).c_str());
        it = dayEvents.erase(it);
        ++repairs;
    }
    for (int d = 1; d <= kDaysPerGeneration; ++d) {
        const std::string key = std::to_string(d);
        auto it = dayEvents.find(key);
        if (it == dayEvents.end()) {
            const int event = repairedEvent(d, day);
            zw::log("save: calendar day %d was missing; using %d", d, event);
            dayEvents[key] = zw::Value(event);
            ++repairs;
            continue;
        }
        const zw::Value& v = it->second;
        const bool numeric = v.getType() == zw::Value::Type::Integer || v.getType() == zw::Value::Type::Real;
        const double x = numeric ? v.asDouble() : -1.0;
        if (numeric && x == std::trunc(x) && x >= 0.0 && x <= 15.0 && isPossibleEvent(d, static_cast<int>(x))) continue;
        const int event = repairedEvent(d, day);
        zw::log("save: calendar day %d held %s, which that day cannot hold; using %d", d, describe(v).c_str(), event);
        it->second = zw::Value(event);
        ++repairs;
    }
    return repairs > 0;
}

void DataManager::createDayEvents() {
    zw::FileUtils::SaveFileState state = zw::FileUtils::SaveFileState::Missing;
    dayEvents = readSaveFile(kDayEventsFile, state);
    const std::vector<DayEvent> pool = {DayEventDopeG,         DayEventPowerDVD,      DayEventHeartDVD,
                                        DayEventTechDVD,       DayEventDunningLetter, DayEventGoodCondition,
                                        DayEventPudding,       DayEventRiceBalls};
    if (dayEvents.empty()) {
        zw::log("イベントを新規作成します。");
        for (int d = 1; d <= kDaysPerGeneration; ++d) {
            int event = fixedEventFor(d);
            if (event == DayEventNone && zw::randomInt(0, 9) == 0) {
                event = zw::randomInt(0, 50) == 0 ? DayEventGymInvitation : getRandomDayEvent(pool);
            }
            dayEvents[std::to_string(d)] = zw::Value(event);
        }
        if (state == zw::FileUtils::SaveFileState::Lost && day > 1) {
            // The days already lived are not played again (the opening story among them).
            const int lived = std::min(day, kDaysPerGeneration) - 1;
            for (int d = 1; d <= lived; ++d) dayEvents[std::to_string(d)] = zw::Value(static_cast<int>(DayEventDone));
            zw::log("save: the calendar was lost; a new one is drawn with days 1 to %d done", lived);
        }
        // A file that could not be read is left alone rather than overwritten blind.
        if (state != zw::FileUtils::SaveFileState::Unreadable) saveDayEvents();
    } else if (checkCalendar()) {
        saveDayEvents();
    }
    for (std::size_t d = 1; d <= dayEvents.size(); ++d) {
        auto it = dayEvents.find(std::to_string(d));
        zw::log("%d", it == dayEvents.end() ? 0 : it->second.asInt());
    }
}

DayEvent DataManager::getRandomDayEvent(std::vector<DayEvent> pool) {
    if (pool.empty()) {
        zw::log("getRandomDayEvent: empty list, no event");
        return DayEventNone;
    }
    const int index = zw::randomInt(0, static_cast<int>(pool.size()) - 1);
    return pool[static_cast<std::size_t>(index)];
}

int DataManager::getTodayEvent() {
    auto it = dayEvents.find(std::to_string(getDay()));
    return it == dayEvents.end() ? DayEventNone : it->second.asInt();
}

void DataManager::setDayEventDone() {
    dayEvents[std::to_string(getDay())] = zw::Value(static_cast<int>(DayEventDone));
    saveDayEvents();
}

void DataManager::setDayEvent(DayEvent event, int d) {
    if (d == kDaysPerGeneration) return;  // the championship stays
    if (d < 1 || d > kDaysPerGeneration) {
        // A day outside the calendar would add a thirty-first entry.
        zw::log("setDayEvent: day %d is outside the calendar, ignored", d);
        return;
    }
    dayEvents[std::to_string(d)] = zw::Value(static_cast<int>(event));
    saveDayEvents();
}

void DataManager::saveDayEvents() {
    switch (writeSaveFile(kDayEventsFile, dayEvents)) {
        case FileWrite::Written: zw::log("イベントセーブ成功"); break;
        case FileWrite::Failed: zw::log("イベントセーブ失敗"); break;
        case FileWrite::Queued: break;  // logged when the group lands
    }
}

// ---- training --------------------------------------------------------------------

std::string DataManager::getTrainingName(int kind) {
    if (!isTrainingKind(kind)) return {};
    return Common::localize(kTrainings[kind].english, kTrainings[kind].japanese);
}

float DataManager::calcuateSuccess(int kind) {
    const int today = getTodayEvent();
    if (today == DayEventGoodCondition || today == DayEventGoodConditionAnnounced) return kChanceCap;

    const double energy = static_cast<double>(hp) / 100.0 * 100.0;
    float chance = 0.f;
    if (isHardTraining(kind)) {
        chance = static_cast<float>(energy * 1.35);
        if (!(chance > 20.f)) chance = 20.f;
    } else {
        chance = static_cast<float>(energy * 1.8);
        if (!(chance > 40.f)) chance = 40.f;
    }
    return chance < kChanceCap ? chance : kChanceCap;
}

bool DataManager::judgeBigSuccess() {
    const int chance = getItemCount(kLuckItem) > 0 ? 40 : 33;
    zw::log("大成功りつ　%d", chance);
    return zw::randomInt(0, 99) < chance;
}

std::vector<int> DataManager::getTrainingEffects(int kind) {
    if (!isTrainingKind(kind)) return {0, 0, 0};
    std::vector<int> gains(kTrainings[kind].gains, kTrainings[kind].gains + 3);
    const char* boosters[3] = {kHeartBooster, kTechBooster, kPowerBooster};
    for (std::size_t i = 0; i < 3; ++i) {
        if (getItemCount(boosters[i]) > 0 && gains[i] > 0) gains[i] += 1;
    }
    return gains;
}

float DataManager::getConsumptionOfHp(int kind) { return isHardTraining(kind) ? 30.f : 20.f; }

int DataManager::getRandomAction() {
    const int d = getDay();
    if (d == 11 || d == 22) return 2;
    if (isDiscountDay(d)) return 4;

    int gym = 10, pachinko = 10, shopWeight = 10, rest = 5, training = 10, prize = 10;
    const int idle = 5;
    if (remodel == RemodelComplete || remodel == RemodelClosed) gym = 0;
    if (d == 9 || d == 29) {
        rest = 0;
        prize = 0;
    }
    const int total = gym + pachinko + shopWeight + rest + training + prize + idle;
    // Both ends included: the idle day gets the one extra value.
    const int r = zw::randomInt(0, total);

    const std::pair<int, int> order[] = {{3, gym}, {2, pachinko}, {4, shopWeight},
                                         {0, rest}, {5, training}, {6, prize}};
    int bound = 0;
    for (const auto& [action, weight] : order) {
        bound += weight;
        if (r < bound) return action;
    }
    return 1;
}

// ---- items -------------------------------------------------------------------------

const zw::ValueMap* DataManager::catalogueEntry(int position) const {
    auto it = itemData.find(std::to_string(position));
    if (it == itemData.end() || it->second.getType() != zw::Value::Type::Map) return nullptr;
    return &std::as_const(it->second).asValueMap();
}

int DataManager::countFor(const std::string& id) const {
    auto it = itemCounts.find(id);
    return it == itemCounts.end() ? 0 : it->second.asInt();
}

void DataManager::saveItemCounts() {
    switch (writeSaveFile(kItemCountsFile, itemCounts)) {
        case FileWrite::Written: zw::log("アイテムデータを保存成功"); break;
        case FileWrite::Failed: zw::log("データ書き出し失敗"); break;
        case FileWrite::Queued: break;  // logged when the group lands
    }
}

void DataManager::addItem(const char* id, int delta) {
    if (!id) return;
    itemCounts[id] = zw::Value(countFor(id) + delta);
    saveItemCounts();
}

int DataManager::getItemCount(const char* id) { return id ? countFor(id) : 0; }

int DataManager::getItemPrice(int position, int d) {
    const zw::ValueMap* item = catalogueEntry(position);
    if (!item) return 0;
    int price = fieldOf(*item, "Price").asInt();
    const zw::Value id = fieldOf(*item, "ID");
    // Permanent items cost the base price once more for every one already owned.
    if (id.asInt() < kFirstConsumableId) price = (countFor(id.asString()) + 1) * price;
    if (isDiscountDay(d)) price = static_cast<int>(std::floor(static_cast<float>(price * 0.8)));
    return price;
}

bool DataManager::judgeMaxCount(int position) {
    const zw::ValueMap* item = catalogueEntry(position);
    if (!item || !item->count("ID")) return false;
    return countFor(fieldOf(*item, "ID").asString()) < fieldOf(*item, "MaxCount").asInt();
}

// ---- results -----------------------------------------------------------------------

bool DataManager::judgeBestScore(float height) {
    if (!(height > getBestScore())) return false;
    zw::log("ハイスコア記録");
    setBestScore(height);
    return true;
}

int DataManager::getPrizeMedal() {
    const float s = getScore();
    if (s < 100.f) return static_cast<int>(s / 20.f + 1.f);
    if (s < 350.f) return static_cast<int>(s / 10.f);
    return 100;
}

std::string DataManager::prizeText(const char* japaneseKey, const char* englishKey) const {
    const zw::ValueVector rows = files().getValueVectorFromFile(kPrizeFile);
    const char* key = Common::judgeLanguageIsJapanese() ? japaneseKey : englishKey;
    for (const zw::Value& row : rows) {
        const zw::ValueMap& fields = row.asValueMap();
        auto border = fields.find("border");
        if (border == fields.end() || !(border->second.asFloat() >= score)) continue;
        auto text = fields.find(key);
        return text == fields.end() ? std::string() : text->second.asString();
    }
    return "Error";
}

std::string DataManager::getPrize() { return prizeText("prize_jp", "prize"); }

std::string DataManager::getMySerif() { return prizeText("serif_jp", "serif"); }

// Heart, technique and power: `base` each, 5 more for each ability whose booster is owned.
std::vector<int> DataManager::withBoosters(int base) {
    return {base + (getItemCount(kHeartBooster) != 0 ? 5 : 0), base + (getItemCount(kTechBooster) != 0 ? 5 : 0),
            base + (getItemCount(kPowerBooster) != 0 ? 5 : 0)};
}

std::vector<int> DataManager::getRehearsalBonus() {
    int base = static_cast<int>(std::ceil(getScore() / 5.f));
    if (base >= 30) base = 30;
    return withBoosters(base);
}

std::vector<int> DataManager::getKaizouBonus() {
    int base = 50;
    switch (getRemodel()) {
        case RemodelNone: base = 5; break;
        case RemodelOnce: base = 15; break;
        case RemodelTwice: base = 30; break;
        default: break;
    }
    return withBoosters(base);
}
