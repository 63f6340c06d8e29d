/*
 * Keeps the running game's state in memory, writes changes through to SaveStore and answers the
 * rules' questions from that state. The first sharedManager() call settles the store and then, in
 * one grouped change, loads items and preferences before it finishes a marked rebirth, creates a
 * first game or loads the stored one. Single values go through setters that update the field and
 * its stored key together; item counts and the calendar are lists, written whole. Item counts feed
 * prices, training gains and new abilities, so they are loaded first.
 */
#include "DataManager.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "Common.h"
#include "SaveCheck.h"
#include "SaveStore.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Printable.h"
#include "zw/Random.h"

namespace {

DataManager* gInstance = nullptr;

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

// These limits serve twice: the setters clamp to them and the load checks below test stored values
// against them, so a value a setter has stored passes the next load.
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

SaveStore& save() { return SaveStore::instance(); }
zw::FileUtils& files() { return zw::FileUtils::instance(); }

// 300 becomes 255 and -4 becomes 1.
int clampAbility(int v) { return std::max(kAbilityMin, std::min(v, kAbilityMax)); }

// Discount days are those whose number ends in 5: 5, 15, 25.
bool isDiscountDay(int day) { return day % 5 == 0 && day % 10 != 0; }

struct TrainingRow {
    const char* english;
    const char* japanese;
    int gains[3];  // heart, technique, power
};

// The index is the training kind used throughout. The first three rows are the hard ones for
// isHardTraining(), so reordering the rows also changes success chances and HP costs.
constexpr TrainingRow kTrainings[6] = {
    {"Falls", "滝行", {5, 0, 2}}, {"Study", "研究", {2, 5, 0}}, {"Climb", "登山", {0, 2, 5}},
    {"Zen", "座禅", {3, 0, 1}},   {"Read", "読書", {1, 3, 0}},  {"Walk", "散歩", {0, 1, 3}},
};

// A field of a catalogue entry; null (reads as 0 / "") when absent.
zw::Value fieldOf(const zw::ValueMap& item, const char* key) {
    // Looked up with find() because the map is const and an absent key must not be added. The
    // value is returned as a copy.
    auto it = item.find(key);
    return it == item.end() ? zw::Value() : it->second;
}

bool isTrainingKind(int kind) { return kind >= 0 && kind < 6; }
bool isHardTraining(int kind) { return kind >= 0 && kind <= 2; }

// What each stored value may hold (docs/ARCHITECTURE.md, "The save").
using Field = SaveCheck::Field;
// Each entry holds the key, whether the value must be a whole number, and the lowest and highest
// value allowed. A new state in RemodelState or ShopState needs its upper bound raised here too,
// or it would count as impossible at the next load.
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
// The bounds are widened from the same floats setHp() clamps to. 0.01f is slightly less than the
// double 0.01, so a bound written as 0.01 would turn away the lowest HP the setter can produce.
constexpr Field kHpField{kKeyHp, false, static_cast<double>(kHpMin), static_cast<double>(kHpMax)};
constexpr Field kRemodelField{kKeyRemodel, true, 0.0, 5.0};
constexpr Field kShopField{kKeyShop, true, 0.0, 1.0};

// For values whose absence is normal, such as preferences. checkGameValue() below is for those a
// stored game is expected to have. Both take a function for the replacement, so that a random one
// need not be drawn in advance.
SaveCheck::Checked checkStored(const Field& f, const std::function<double()>& firstLaunch) {
    return SaveCheck::checkValue(f, save().value(f.key), firstLaunch);
}

SaveCheck::Checked checkGameValue(const Field& f, const std::function<double()>& firstLaunch) {
    return SaveCheck::checkGameValue(f, save().value(f.key), firstLaunch);
}

double zero() { return 0.0; }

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

// Pointers obtained from sharedManager() earlier are dead after this; the next call builds a new
// manager and loads again.
void DataManager::destroyForTests() {
    delete gInstance;
    gInstance = nullptr;
    SaveStore::instance().resetForTests();
}

bool DataManager::openSave(std::string& problem) {
    bool inUse = false;
    return openSave(problem, inUse);
}

// On success neither output is touched, so the caller has to set inUse beforehand if it reads it
// in that case too.
bool DataManager::openSave(std::string& problem, bool& inUse) {
    const std::optional<SaveStore::OpenProblem> p = save().open();
    if (!p) return true;
    problem = p->text;
    inUse = p->inUse;
    return false;
}

void DataManager::initialize() {
    // What an earlier run left half done is settled before anything is read; with
    // no game stored ("day" absent), the lists of a game that is gone go aside.
    const bool gameStored = save().hasValue(kKeyDay);
    save().settleLaunch(kKeyDay);

    // The launch's own writes (a first launch, repairs) land together.
    groupedChange([&] {
        // Items and preferences come first because drawNewStatus() needs the counts of the
        // permanent items and the reborn count, and each of the three ways on from here may draw
        // abilities.
        initItems();
        loadPreferences();
        if (save().hasValue(kKeyRebirthPending)) {
            // An older build marked a rebirth it did not finish: finish it.
            const std::optional<zw::Value> marker = save().value(kKeyRebirthPending);
            const int target = marker ? marker->asInt() : 0;
            // Dropped in the same group as the rebirth it stands for, so the marker and the
            // finished rebirth are stored together. A marker with an unusable count is dropped as
            // well.
            save().removeValue(kKeyRebirthPending);
            // The smallest real target is 1, the rebirth that ends the first generation.
            if (target >= 1) {
                zw::log("転生の途中で終了していました。転生を最後まで行います。");
                completeRebirth(target);
                // Leaves only the grouped body. completeRebirth() has already set the day, the
                // abilities and the calendar, so neither path below may run after it.
                return;
            }
            zw::log("save: \"%s\" held %d, not a reborn count; dropped", kKeyRebirthPending, target);
        }
        if (!gameStored) {
            createFirstGame();
            return;
        }
        loadGameInProgress();
        // Needs the loaded day: the calendar is checked against it, and a newly drawn one has the
        // days before it marked done.
        createDayEvents();
    });
}

void DataManager::createFirstGame() {
    // "day" doubles as the marker that a game exists. Every key of a game is
    // written, so nothing a lost game left in the store outlives it.
    createDayEvents();
    setDay(1);
    setHp(100.f);
    setNewStatus();
    setRemodel(RemodelNone);
    setShop(ShopNotVisited);
    setMedal(0);
    setRebornCount(0);
    setScore(0.f);
}

// ---- checked loading ---------------------------------------------------------------

void DataManager::loadPreferences() {
    // Each value follows the same steps: check the stored one, take the result into the field, and
    // call the setter only if it was repaired, so that a sound save is not written again at each
    // launch.
    SaveCheck::Checked c = checkStored(kBestScoreField, zero);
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
    SaveCheck::Checked c = checkGameValue(kDayField, [] { return 1.0; });
    day = static_cast<int>(c.value);
    // The field already holds this day, so setDay() sees no step forward and marks no events. The
    // calendar is not loaded yet at this point.
    if (c.repaired) setDay(day);
    c = checkGameValue(kHpField, [] { return static_cast<double>(kHpMax); });
    hp = static_cast<float>(c.value);
    if (c.repaired) setHp(hp);

    // A missing or impossible ability is drawn as a new generation's would be.
    std::array<int, 3> fresh{};
    bool drawn = false;
    // Draws at most once and only when an ability needs replacing. If heart and power are both
    // missing, they come from the same draw and fit together as one generation's; a complete save
    // uses no random numbers here.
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
    // The double goes through int to the enum; the check has already held it to the whole numbers
    // 0 to 5.
    remodel = static_cast<RemodelState>(static_cast<int>(c.value));
    if (c.repaired) setRemodel(remodel);
    // Older first launches left "shop" unwritten: missing is the normal "not visited".
    c = checkStored(kShopField, zero);
    shop = static_cast<ShopState>(static_cast<int>(c.value));
    if (c.repaired) setShop(shop);
}

// ---- grouped changes ----------------------------------------------------------------

void DataManager::groupedChange(const std::function<void()>& body) { save().groupedChange(body); }

void DataManager::setGroupedChangeObserver(std::function<void()> observer) {
    SaveStore::setStoredChangeObserver(std::move(observer));
}

// ---- stored values -----------------------------------------------------------

bool DataManager::getStopSound() { return stopSound; }
// The field is set first and the store gets the field's value, a pattern the setters below share.
// Getters read only the field, so a change made in the store directly would not be seen here.
void DataManager::setStopSound(bool stop) {
    stopSound = stop;
    save().setBool(kKeyStopSound, stopSound);
}

int DataManager::getRebornCount() { return rebornCount; }
void DataManager::setRebornCount(int count) {
    rebornCount = count;
    save().setInteger(kKeyReborn, rebornCount);
}

float DataManager::getBestScore() { return bestScore; }
void DataManager::setBestScore(float metres) {
    bestScore = metres;
    save().setReal(kKeyBestScore, bestScore);
}

bool DataManager::getReview() { return review; }
void DataManager::setReview(bool answered) {
    review = answered;
    save().setBool(kKeyReview, review);
}

int DataManager::getHeart() { return heart; }
void DataManager::setHeart(int value) {
    // The clamped value is what gets stored, so a gain that would reach 260 is kept as 255 and the
    // excess is lost.
    heart = clampAbility(value);
    save().setInteger(kKeyHeart, heart);
}

int DataManager::getTech() { return tech; }
void DataManager::setTech(int value) {
    tech = clampAbility(value);
    save().setInteger(kKeyTech, tech);
}

int DataManager::getPower() { return power; }
void DataManager::setPower(int value) {
    power = clampAbility(value);
    save().setInteger(kKeyPower, power);
}

float DataManager::getHp() { return hp; }
// Holds HP between 0.01 and 100: 130 becomes 100, and -5 becomes 0.01, so HP never reaches zero.
void DataManager::setHp(float value) {
    if (value > kHpMax) value = kHpMax;
    // The negated test also catches NaN, which would otherwise stick for good.
    if (!(value >= kHpMin)) value = kHpMin;
    hp = value;
    save().setReal(kKeyHp, hp);
}

int DataManager::getMedal() { return medal; }
void DataManager::setMedal(int medals) {
    medal = medals;
    save().setInteger(kKeyMedal, medal);
}

int DataManager::getDay() { return day; }
void DataManager::setDay(int d) {
    // A fixed event its day went past unplayed (a postcard slept through) is done
    // with that day, so a past day never still holds one.
    bool passed = false;
    // Runs only when the day moves forward; a rebirth's step back to 1 marks nothing. It covers
    // the days before d and stops at 29, so the championship on day 30 is never closed here. Going
    // from day 9 to 10 looks at days 1 to 9 and closes the postcard of day 9 if it is still there.
    for (int f = 1; d > day && f < std::min(d, kDaysPerGeneration); ++f) {
        auto it = dayEvents.find(std::to_string(f));
        const int fixed = getFixedEvent(f);
        // Only an entry that still holds the day's own fixed event is closed. Days without one,
        // and entries already done or replaced, stay as they are.
        if (fixed == DayEventNone || it == dayEvents.end() || it->second.asInt() != fixed) continue;
        it->second = zw::Value(static_cast<int>(DayEventDone));
        passed = true;
    }
    day = d;
    save().setInteger(kKeyDay, day);
    // The calendar is a whole list, so it is written only if an entry changed.
    if (passed) saveDayEvents();
}

RemodelState DataManager::getRemodel() { return remodel; }
void DataManager::setRemodel(RemodelState state) {
    remodel = state;
    save().setInteger(kKeyRemodel, remodel);
}

ShopState DataManager::getShop() { return shop; }
void DataManager::setShop(ShopState state) {
    shop = state;
    save().setInteger(kKeyShop, shop);
}

float DataManager::getScore() { return score; }
void DataManager::setScore(float metres) {
    score = metres;
    save().setReal(kKeyScore, score);
}

// ---- generations ---------------------------------------------------------------

std::array<int, 3> DataManager::drawNewStatus() {
    // Each permanent item owned adds 2 to its ability in every new generation.
    const int heartAddition = countFor("0") * 2;
    const int techAddition = countFor("1") * 2;
    const int powerAddition = countFor("2") * 2;
    zw::log("addition %d %d %d", heartAddition, techAddition, powerAddition);

    // An ordinary draw is 1 to 9 before additions: three of item "0" make heart 7 to 15. The rare
    // draw, 1 in 50 and only after at least one rebirth, uses the wider spread and the bonus,
    // which gives 31 to 61 before additions.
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
    // Only returns the values. setNewStatus() stores them, while loadGameInProgress() may use just
    // one or two.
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

// Expects to run inside a grouped change, which both callers open, so that a generation is never
// stored half replaced. The target is passed in rather than counted up here, because a rebirth
// marked earlier has to end at the count it was meant for.
void DataManager::completeRebirth(int target) {
    setHp(100.f);
    // Has to come before createDayEvents() at the end: with a later day still set, a new calendar
    // would have its first days marked as already lived.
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
        // Set to 0 rather than erased, so the ID keeps its entry. IDs 0, 1 and 2 keep their
        // counts.
        if (id.asInt() >= kFirstConsumableId) itemCounts[id.asString()] = zw::Value(0);
    }
    saveItemCounts();

    // The list is emptied in memory and in the store, because createDayEvents() reads it from the
    // store again and draws a new calendar only when it comes back empty.
    dayEvents.clear();
    switch (save().removeList(kDayEventsFile)) {
        case SaveStore::FileWrite::Written: zw::log("イベント削除成功"); break;
        case SaveStore::FileWrite::Failed: zw::log("イベント削除失敗"); break;
        case SaveStore::FileWrite::Queued: break;  // logged when the group lands
    }

    // Runs after the reborn count is set and while the permanent items are still counted, so both
    // shape the new abilities. As the target is at least 1, the rare strong draw is possible from
    // the first rebirth on.
    setNewStatus();
    initItems();
    createDayEvents();
}

CharaState DataManager::getCharastate() {
    // Each limit belongs to the lower form: 39 is still slim and 40 is fit, 159 is soft macho and
    // 160 gorilla.
    if (power <= 39) return CharaSlim;
    if (power <= 99) return CharaFit;
    if (power <= 159) return CharaSoftMacho;
    return CharaGorilla;
}

void DataManager::initItems() {
    itemData = files().getValueMapFromFile(kItemDataFile);
    zw::FileUtils::SaveFileState state = zw::FileUtils::SaveFileState::Missing;
    itemCounts = save().readList(kItemCountsFile, state);
    // A lost list is written again even if no single count needs repair.
    bool repaired = state == zw::FileUtils::SaveFileState::Lost;
    std::set<std::string> catalogued;
    for (std::size_t pos = 0; pos < itemData.size(); ++pos) {
        const zw::ValueMap* item = catalogueEntry(static_cast<int>(pos));
        // Gaps in the catalogue's positions and entries without an ID are passed over, so neither
        // can create a count under an empty key.
        if (!item || !item->count("ID")) continue;
        const std::string key = fieldOf(*item, "ID").asString();
        catalogued.insert(key);
        auto it = itemCounts.find(key);
        // An item new to the catalogue starts at 0. That does not count as a repair, so it causes
        // no write by itself.
        int count = 0;
        if (it != itemCounts.end()) {
            // Kept in a variable of its own because the field holds only a pointer to the text,
            // which has to stay alive through the check.
            const std::string what = "item \"" + key + "\" count";
            const Field field{what.c_str(), SaveCheck::kItemCount.whole, SaveCheck::kItemCount.lo,
                              SaveCheck::kItemCount.hi};
            const SaveCheck::Checked c = SaveCheck::checkValue(field, it->second, zero);
            count = static_cast<int>(c.value);
            repaired = repaired || c.repaired;
        }
        itemCounts[key] = zw::Value(count);
    }
    // IDs the catalogue does not know stay as they are, as long as they hold a count.
    for (auto it = itemCounts.begin(); it != itemCounts.end();) {
        if (catalogued.count(it->first) || SaveCheck::keepsUnknownItemCount(it->first, it->second)) {
            ++it;
            continue;
        }
        // erase() hands back the next entry; stepping the erased iterator on instead would be
        // invalid.
        it = itemCounts.erase(it);
        repaired = true;
    }
    // A file that could not be read is left alone rather than overwritten blind.
    if (repaired && state != zw::FileUtils::SaveFileState::Unreadable) saveItemCounts();
}

// ---- calendar ------------------------------------------------------------------

DayEvent DataManager::getFixedEvent(int d) {
    // setDay() and createDayEvents() both rely on this table, so a fixed day added here is placed
    // in new calendars and also closed once it has passed.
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

void DataManager::createDayEvents() {
    zw::FileUtils::SaveFileState state = zw::FileUtils::SaveFileState::Missing;
    dayEvents = save().readList(kDayEventsFile, state);
    const std::vector<DayEvent> pool = {DayEventDopeG,         DayEventPowerDVD,      DayEventHeartDVD,
                                        DayEventTechDVD,       DayEventDunningLetter, DayEventGoodCondition,
                                        DayEventPudding,       DayEventRiceBalls};
    // Empty covers a first game, a rebirth, and a list that was missing, lost or unreadable. An
    // unreadable one is replaced in memory only.
    if (dayEvents.empty()) {
        zw::log("イベントを新規作成します。");
        for (int d = 1; d <= kDaysPerGeneration; ++d) {
            int event = getFixedEvent(d);
            // Six days are fixed, which leaves 24 free ones. Each has a chance of 1 in 10 of an
            // event, so a calendar gets between two and three on average. One in 51 of those is
            // the gym invitation; the rest are shared evenly by the eight in the pool.
            if (event == DayEventNone && zw::randomInt(0, 9) == 0) {
                event = zw::randomInt(0, 50) == 0 ? DayEventGymInvitation : getRandomDayEvent(pool);
            }
            dayEvents[std::to_string(d)] = zw::Value(event);
        }
        if (day > 1) {
            // A calendar drawn for a game under way (lost, or deleted while the game was
            // not running): the days already lived are not played again, the opening
            // story among them, just as a past day's fixed event is done at load.
            const int lived = std::min(day, kDaysPerGeneration) - 1;
            // On day 12 this closes days 1 to 11; day 12 itself keeps what was drawn and can still
            // be played.
            for (int d = 1; d <= lived; ++d) dayEvents[std::to_string(d)] = zw::Value(static_cast<int>(DayEventDone));
            const char* how = state == zw::FileUtils::SaveFileState::Missing      ? "missing"
                              : state == zw::FileUtils::SaveFileState::Unreadable ? "unreadable"
                                                                                  : "lost";
            zw::log("save: the calendar was %s; a new one is drawn with days 1 to %d done", how, lived);
        }
        // A file that could not be read is left alone rather than overwritten blind.
        if (state != zw::FileUtils::SaveFileState::Unreadable) saveDayEvents();
    } else if (SaveCheck::checkCalendar(dayEvents, day)) {
        saveDayEvents();
    }
    // Looked up by number because the keys are text, and walking the map would not give the days
    // in calendar order.
    for (std::size_t d = 1; d <= dayEvents.size(); ++d) {
        auto it = dayEvents.find(std::to_string(d));
        zw::log("%d", it == dayEvents.end() ? 0 : it->second.asInt());
    }
}

DayEvent DataManager::getRandomDayEvent(std::vector<DayEvent> pool) {
    // Without this check the upper bound below would be -1.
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
    groupedChange([&] {
        dayEvents[std::to_string(getDay())] = zw::Value(static_cast<int>(DayEventDone));
        saveDayEvents();
    });
}

// Day 30 is turned away silently and a day outside the calendar with a log line. Other days take
// the event as given, even over a fixed one.
void DataManager::setDayEvent(DayEvent event, int d) {
    if (d == kDaysPerGeneration) return;  // the championship stays
    if (d < 1 || d > kDaysPerGeneration) {
        // A day outside the calendar would add a thirty-first entry.
        zw::log("setDayEvent: day %d is outside the calendar, ignored", d);
        return;
    }
    groupedChange([&] {
        dayEvents[std::to_string(d)] = zw::Value(static_cast<int>(event));
        saveDayEvents();
    });
}

void DataManager::saveDayEvents() {
    // Inside a grouped change the write is only queued, so its result is not known here yet.
    switch (save().writeList(kDayEventsFile, dayEvents)) {
        case SaveStore::FileWrite::Written: zw::log("イベントセーブ成功"); break;
        case SaveStore::FileWrite::Failed: zw::log("イベントセーブ失敗"); break;
        case SaveStore::FileWrite::Queued: break;  // logged when the group lands
    }
}

// ---- training --------------------------------------------------------------------

std::string DataManager::getTrainingName(int kind) {
    if (!isTrainingKind(kind)) return {};
    return Common::localize(kTrainings[kind].english, kTrainings[kind].japanese);
}

float DataManager::calcuateSuccess(int kind) {
    const int today = getTodayEvent();
    // Good condition settles the chance at 99.9 for any kind of training, whatever the HP.
    if (today == DayEventGoodCondition || today == DayEventGoodConditionAnnounced) return kChanceCap;

    const double energy = static_cast<double>(hp) / 100.0 * 100.0;
    float chance = 0.f;
    // At 50 HP a hard training has 67.5 and an easy one 90. At 10 HP they would have 13.5 and 18,
    // which the floors raise to 20 and 40. The cap is reached from about 74 HP for hard and 55.5
    // for easy ones. An unknown kind counts as easy.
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
    // The draw has 100 values, 0 to 99, so the chance is an exact percentage.
    return zw::randomInt(0, 99) < chance;
}

std::vector<int> DataManager::getTrainingEffects(int kind) {
    if (!isTrainingKind(kind)) return {0, 0, 0};
    std::vector<int> gains(kTrainings[kind].gains, kTrainings[kind].gains + 3);
    const char* boosters[3] = {kHeartBooster, kTechBooster, kPowerBooster};
    for (std::size_t i = 0; i < 3; ++i) {
        // A booster strengthens a gain but does not create one: with all three owned, {5, 0, 2}
        // becomes {6, 0, 3}.
        if (getItemCount(boosters[i]) > 0 && gains[i] > 0) gains[i] += 1;
    }
    return gains;
}

float DataManager::getConsumptionOfHp(int kind) { return isHardTraining(kind) ? 30.f : 20.f; }

int DataManager::getRandomAction() {
    const int d = getDay();
    // Days 11 and 22, like the discount days, have a set answer and use no random number.
    if (d == 11 || d == 22) return 2;
    if (isDiscountDay(d)) return 4;

    // Weights for the draw below. Setting one to 0 removes that action and leaves the others in
    // proportion, since the total is summed afterwards.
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
    // The first running sum above r decides. With the full weights the sums are 10, 20, 30, 35, 45
    // and 55, so r = 32 gives action 0. A weight of 0 does not move the sum, so its action cannot
    // be chosen.
    int bound = 0;
    for (const auto& [action, weight] : order) {
        bound += weight;
        if (r < bound) return action;
    }
    // What is left over is the idle share: with a total of 60, the six values 55 to 60.
    return 1;
}

// ---- items -------------------------------------------------------------------------

const zw::ValueMap* DataManager::catalogueEntry(int position) const {
    auto it = itemData.find(std::to_string(position));
    // Null for a missing position and for an entry that is not a map, so callers need only one
    // test. The pointer leads into itemData and is good only until initItems() loads the catalogue
    // again.
    if (it == itemData.end() || it->second.getType() != zw::Value::Type::Map) return nullptr;
    return &std::as_const(it->second).asValueMap();
}

int DataManager::countFor(const std::string& id) const {
    auto it = itemCounts.find(id);
    return it == itemCounts.end() ? 0 : it->second.asInt();
}

void DataManager::saveItemCounts() {
    switch (save().writeList(kItemCountsFile, itemCounts)) {
        case SaveStore::FileWrite::Written: zw::log("アイテムデータを保存成功"); break;
        case SaveStore::FileWrite::Failed: zw::log("データ書き出し失敗"); break;
        case SaveStore::FileWrite::Queued: break;  // logged when the group lands
    }
}

void DataManager::addItem(const char* id, int delta) {
    if (!id) return;
    // A negative delta takes items away, and an ID not held yet counts from 0. Any limit has to be
    // asked for beforehand through judgeMaxCount().
    itemCounts[id] = zw::Value(countFor(id) + delta);
    saveItemCounts();
}

int DataManager::getItemCount(const char* id) { return id ? countFor(id) : 0; }

// The multiple is worked out before the discount, and the result is rounded down. A permanent item
// with base price 100 and two owned costs 300, or 240 on day 5, 15 or 25; a consumable at 99 costs
// 79 on those days.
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
    // True while one more may be added. An entry without MaxCount reads as 0 and so is never
    // available.
    return countFor(fieldOf(*item, "ID").asString()) < fieldOf(*item, "MaxCount").asInt();
}

// ---- results -----------------------------------------------------------------------

bool DataManager::judgeBestScore(float height) {
    // Equalling the record is not a new one. The negated test also turns away NaN, which would
    // otherwise be stored as the best score.
    if (!(height > getBestScore())) return false;
    zw::log("ハイスコア記録");
    setBestScore(height);
    return true;
}

int DataManager::getPrizeMedal() {
    const float s = getScore();
    // The fraction is cut off: 0 gives 1 medal, 99 gives 5, 100 gives 10 and 349 gives 34. From
    // 350 on it is 100.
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
        // The first row whose border reaches the score wins, so the rows have to be in rising
        // order: with borders 50 and 100, a score of 70 takes the second. Rows without a border
        // are skipped, and a score above the last border ends in "Error".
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
    // Rounded up, so a score of 12 gives 3. The limit of 30 is reached at a score above 145, and
    // boosters add their 5 on top of it.
    int base = static_cast<int>(std::ceil(getScore() / 5.f));
    if (base >= 30) base = 30;
    return withBoosters(base);
}

std::vector<int> DataManager::getKaizouBonus() {
    // The base for the states not named below. The first remodel gives 5 to each ability, or 5, 5
    // and 10 if only the power booster is owned.
    int base = 50;
    switch (getRemodel()) {
        case RemodelNone: base = 5; break;
        case RemodelOnce: base = 15; break;
        case RemodelTwice: base = 30; break;
        default: break;
    }
    return withBoosters(base);
}
