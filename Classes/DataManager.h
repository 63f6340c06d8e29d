// The heroine's state and every rule that turns a choice into numbers. One
// instance per process (sharedManager), never destroyed. Each setter writes its
// settings key at once; the calendar and the item counts live in property lists
// in the writable folder, rewritten whole after every change. The settings store
// and the two lists are one save, kept by SaveStore: an outcome of several values
// lands whole through groupedChange, and loading checks every value (SaveCheck;
// docs/ARCHITECTURE.md, "The save").
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SaveStore.h"
#include "zw/FileUtils.h"
#include "zw/Value.h"

// The event of one calendar day.
enum DayEvent : int {
    DayEventNone = 0,
    DayEventFirstDay = 1,
    DayEventChampionship = 2,
    DayEventDopeG = 3,
    DayEventHeartDVD = 4,
    DayEventTechDVD = 5,
    DayEventPowerDVD = 6,
    DayEventPostcard = 7,
    DayEventDunningLetter = 8,
    DayEventGoodCondition = 9,
    DayEventGoodConditionAnnounced = 10,
    DayEventPudding = 11,
    DayEventRiceBalls = 12,
    DayEventRehearsal = 13,
    DayEventDone = 14,
    DayEventGymInvitation = 15,
};

// Secret-gym progress of this generation: 0..4 successful remodels, 5 closed.
enum RemodelState : int {
    RemodelNone = 0,
    RemodelOnce = 1,
    RemodelTwice = 2,
    RemodelThrice = 3,
    RemodelComplete = 4,
    RemodelClosed = 5,
};

// Whether the shop has been visited in this generation.
enum ShopState : int {
    ShopNotVisited = 0,
    ShopVisited = 1,
};

// The heroine's body type, from her power.
enum CharaState : int {
    CharaSlim = 0,
    CharaFit = 1,
    CharaSoftMacho = 2,
    CharaGorilla = 3,
};

// The heroine's outfit.
enum Crothes : int {
    CrothesEveryday = 0,
    CrothesCompetition = 1,
};

class DataManager {
public:
    // The instance, created and loaded on the first call.
    static DataManager* sharedManager();
    // Test-only: drops the instance so the next sharedManager() loads afresh from
    // the current writable folder and settings store. The game never calls it.
    static void destroyForTests();
    // Opens the save in the writable folder for this run, before the first
    // sharedManager() (SaveStore::open): the folder must take new files, no other
    // copy may be running on it, and the settings store and the two lists must
    // open. Otherwise false, with what is wrong and in which folder in `problem`
    // (`inUse`: another copy holds it), and the save is left as it is.
    static bool openSave(std::string& problem);
    static bool openSave(std::string& problem, bool& inUse);

    // ---- stored values (each setter clamps, then writes its key at once) ----
    virtual bool getStopSound();
    virtual void setStopSound(bool stop);
    virtual int getRebornCount();
    virtual void setRebornCount(int count);
    virtual float getBestScore();
    virtual void setBestScore(float metres);
    virtual bool getReview();
    virtual void setReview(bool answered);
    virtual int getHeart();
    virtual void setHeart(int value);  // 1..255
    virtual int getTech();
    virtual void setTech(int value);  // 1..255
    virtual int getPower();
    virtual void setPower(int value);  // 1..255
    virtual float getHp();
    virtual void setHp(float value);  // 0.01..100
    virtual int getMedal();
    virtual void setMedal(int medals);
    virtual int getDay();
    virtual void setDay(int day);
    virtual RemodelState getRemodel();
    virtual void setRemodel(RemodelState state);
    virtual ShopState getShop();
    virtual void setShop(ShopState state);
    virtual float getScore();
    virtual void setScore(float metres);

    // ---- grouped changes ---------------------------------------------------
    // Every stored value written inside `body` (setters, item counts, the
    // calendar) lands together or not at all, whatever instant the program is
    // killed. A call inside another joins the outermost one. Every outcome that
    // writes several values goes through here. Reads inside see the new values; a
    // group that cannot be stored ends play (SaveStore::setFailureHandler).
    void groupedChange(const std::function<void()>& body);
    // Called after each change that has been stored (each outermost grouped
    // change, each single write outside one), for tools that follow the save as
    // it goes (autoplay's state log). Empty: none.
    static void setGroupedChangeObserver(std::function<void()> observer);

    // ---- loading and generations -----------------------------------------
    void initialize();
    // Draws the abilities of a new generation (inheritance and the genius roll).
    void setNewStatus();
    // Rebirth: day 1, full energy, new abilities and calendar; money, best height,
    // preferences and the permanent items 0..2 are kept.
    void resetGameScores();
    CharaState getCharastate();
    // Reads the catalogue and the counts file; every catalogue ID gets a count.
    void initItems();

    // ---- calendar ("dayEvents.plist") --------------------------------------
    void createDayEvents();
    // The event every calendar holds on day `day` (the first day, the postcards,
    // the rehearsal, the championship); none on the other days.
    static DayEvent getFixedEvent(int day);
    DayEvent getRandomDayEvent(std::vector<DayEvent> pool);
    int getTodayEvent();
    void setDayEventDone();
    // Day 30 (the championship) is never replaced.
    void setDayEvent(DayEvent event, int day);
    void saveDayEvents();

    // ---- training ----------------------------------------------------------
    std::string getTrainingName(int kind);
    float calcuateSuccess(int kind);  // percent, 20..99.9
    bool judgeBigSuccess();
    std::vector<int> getTrainingEffects(int kind);  // heart, technique, power
    float getConsumptionOfHp(int kind);
    int getRandomAction();  // 0 rest .. 6 prize competition

    // ---- items ---------------------------------------------------------------
    void addItem(const char* id, int delta);
    int getItemCount(const char* id);
    int getItemPrice(int position, int day);  // medals
    bool judgeMaxCount(int position);  // true while more may be bought

    // ---- results -------------------------------------------------------------
    bool judgeBestScore(float height);
    std::vector<int> getKaizouBonus();     // heart, technique, power
    std::vector<int> getRehearsalBonus();  // heart, technique, power
    int getPrizeMedal();
    std::string getPrize();
    std::string getMySerif();

    // Read-only views for the scenes (shop, status, launch).
    const zw::ValueMap& getDayEvents() const { return dayEvents; }
    const zw::ValueMap& getItemData() const { return itemData; }
    const zw::ValueMap& getItemCounts() const { return itemCounts; }

    // File names; the calendar and the counts live in the writable folder.
    static constexpr const char* kDayEventsFile = SaveStore::kDayEventsFile;
    static constexpr const char* kItemCountsFile = SaveStore::kItemCountsFile;
    static constexpr const char* kItemDataFile = "ItemData.plist";
    static constexpr const char* kPrizeFile = "prize.plist";
    static constexpr const char* kSettingsFile = SaveStore::kSettingsFile;
    static constexpr int kDaysPerGeneration = 30;
    // Settings key of a grouped change's files while they are being put in place.
    static constexpr const char* kPendingFilesKey = SaveStore::kPendingFilesKey;

protected:
    DataManager() = default;
    virtual ~DataManager() = default;

private:
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    void saveItemCounts();
    // The rebirth's steps after the log line, towards reborn count `target`.
    void completeRebirth(int target);
    // Heart, technique and power of a new generation (inheritance, genius roll).
    std::array<int, 3> drawNewStatus();

    // ---- checked loading -------------------------------------------------------
    // No game stored: a new one, every key of a game written.
    void createFirstGame();
    void loadPreferences();
    void loadGameInProgress();
    int countFor(const std::string& id) const;
    std::vector<int> withBoosters(int base);
    // The prize row's text for the current score, or "Error" when no row covers it.
    std::string prizeText(const char* japaneseKey, const char* englishKey) const;
    // The catalogue entry at `position`, or nullptr when there is none.
    const zw::ValueMap* catalogueEntry(int position) const;

    bool stopSound = false;
    int rebornCount = 0;
    float bestScore = 0.f;
    bool review = false;
    zw::ValueMap dayEvents;
    zw::ValueMap itemData;
    zw::ValueMap itemCounts;
    int heart = 0;
    int tech = 0;
    int power = 0;
    float hp = 0.f;
    int medal = 0;
    int day = 0;
    RemodelState remodel = RemodelNone;
    ShopState shop = ShopNotVisited;
    float score = 0.f;
};
