#include "DataManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Common.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Random.h"
#include "zw/Settings.h"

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
// Set while a rebirth is being written (the reborn count it leads to), so that a
// launch after a kill in the middle finishes it instead of mixing two generations.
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
    {"Gyo", "滝行", {5, 0, 2}},   {"Study", "研究", {2, 5, 0}}, {"Mount", "登山", {0, 2, 5}},
    {"Zen", "座禅", {3, 0, 1}},   {"Book", "読書", {1, 3, 0}},  {"Walk", "散歩", {0, 1, 3}},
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

void DataManager::initialize() {
    const int pendingRebirth = store().getIntegerForKey(kKeyRebirthPending);
    initItems();
    if (pendingRebirth == 0) createDayEvents();

    bestScore = store().getFloatForKey(kKeyBestScore);
    stopSound = store().getBoolForKey(kKeyStopSound);
    review = store().getBoolForKey(kKeyReview);
    score = store().getFloatForKey(kKeyScore);
    rebornCount = store().getIntegerForKey(kKeyReborn);
    medal = store().getIntegerForKey(kKeyMedal);

    if (pendingRebirth > 0) {
        zw::log("転生の途中で終了していました。転生を最後まで行います。");
        completeRebirth(pendingRebirth);
        return;
    }

    day = store().getIntegerForKey(kKeyDay);
    if (day != 0) {
        heart = store().getIntegerForKey(kKeyHeart);
        tech = store().getIntegerForKey(kKeyTech);
        power = store().getIntegerForKey(kKeyPower);
        hp = store().getFloatForKey(kKeyHp);
        remodel = static_cast<RemodelState>(store().getIntegerForKey(kKeyRemodel));
        shop = static_cast<ShopState>(store().getIntegerForKey(kKeyShop));
        return;
    }
    // First launch: "day" doubles as the marker that a game exists.
    setDay(1);
    setHp(100.f);
    setNewStatus();
    setRemodel(RemodelNone);
}

// ---- grouped changes -----------------------------------------------------------

// PLACEHOLDER: runs the body; the store's transaction and the property lists'
// intent record come with the save-safety work.
void DataManager::groupedChange(const std::function<void()>& body) {
    if (body) body();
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

void DataManager::setNewStatus() {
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
    setHeart(r1 + 1 + heartAddition + bonus);
    setTech(r2 + 1 + techAddition + bonus);
    setPower(r3 + 1 + powerAddition + bonus);
}

void DataManager::resetGameScores() {
    zw::log("データをリセット");
    const int target = getRebornCount() + 1;
    store().setIntegerForKey(kKeyRebirthPending, target);
    completeRebirth(target);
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
    if (files().removeFile(writablePath(kDayEventsFile))) {
        zw::log("イベント削除成功");
    } else {
        zw::log("イベント削除失敗");
    }

    setNewStatus();
    initItems();
    createDayEvents();
    store().removeKey(kKeyRebirthPending);
}

CharaState DataManager::getCharastate() {
    if (power <= 39) return CharaSlim;
    if (power <= 99) return CharaFit;
    if (power <= 159) return CharaSoftMacho;
    return CharaGorilla;
}

void DataManager::initItems() {
    itemData = files().getValueMapFromFile(kItemDataFile);
    itemCounts = files().getValueMapFromFile(writablePath(kItemCountsFile));
    for (std::size_t pos = 0; pos < itemData.size(); ++pos) {
        const zw::ValueMap* item = catalogueEntry(static_cast<int>(pos));
        if (!item || !item->count("ID")) continue;
        const std::string key = fieldOf(*item, "ID").asString();
        itemCounts[key] = zw::Value(countFor(key));
    }
}

// ---- calendar ------------------------------------------------------------------

void DataManager::createDayEvents() {
    dayEvents = files().getValueMapFromFile(writablePath(kDayEventsFile));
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
        saveDayEvents();
    } else {
        // A stored calendar missing days would leave the championship unreachable:
        // fill the gaps with the fixed events (or none) without new draws.
        int filled = 0;
        for (int d = 1; d <= kDaysPerGeneration; ++d) {
            if (dayEvents.emplace(std::to_string(d), zw::Value(fixedEventFor(d))).second) ++filled;
        }
        if (filled > 0) {
            zw::log("calendar file lacked %d day(s); filled them in", filled);
            saveDayEvents();
        }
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
    if (files().writeValueMapToFile(dayEvents, writablePath(kDayEventsFile))) {
        zw::log("イベントセーブ成功");
    } else {
        zw::log("イベントセーブ失敗");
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
    if (files().writeValueMapToFile(itemCounts, writablePath(kItemCountsFile))) {
        zw::log("アイテムデータを保存成功");
    } else {
        zw::log("データ書き出し失敗");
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
