// The game state store: first launch, relaunch, clamps, new generations and rebirth.
#include <algorithm>
#include <cmath>

#include "GameStateFixture.h"
#include "zw/Log.h"

namespace {

using Store = GameStateFixture;

// A fresh game must be complete both in memory and in the settings, so the getters and the stored
// keys are checked side by side. The calendar is the exception: it lives in a file of its own, not
// under a settings key.
TEST_F(Store, FirstLaunchCreatesANewGameAndWritesEveryKeyOfAGame) {
    zw::Settings& settings = zw::Settings::instance();
    DataManager* g = game();

    EXPECT_EQ(g->getDay(), 1);
    EXPECT_FLOAT_EQ(g->getHp(), 100.f);
    EXPECT_EQ(g->getMedal(), 0);
    EXPECT_EQ(g->getRemodel(), RemodelNone);
    EXPECT_EQ(g->getShop(), ShopNotVisited);
    EXPECT_EQ(g->getRebornCount(), 0);
    // Each ability is a draw from 0 to 8 plus 1, and with no permanent items owned nothing is
    // added, which gives the range 1 to 9.
    for (int ability : {g->getHeart(), g->getTech(), g->getPower()}) {
        EXPECT_GE(ability, 1);
        EXPECT_LE(ability, 9);
    }
    // Every key of a game, so that nothing a lost game left in the store outlives it;
    // the player's best height and preferences are not a game's.
    for (const char* key : {"day", "hp", "heart", "tech", "power", "remodel", "shop", "medal", "reborn", "score"}) {
        EXPECT_TRUE(settings.hasKey(key)) << key;
    }
    for (const char* key : {"BestScore", "StopSound", "Review"}) {
        EXPECT_FALSE(settings.hasKey(key)) << key;
    }
    EXPECT_EQ(settings.getIntegerForKey("day"), 1);
    EXPECT_EQ(settings.getIntegerForKey("heart"), g->getHeart());
    EXPECT_TRUE(writableExists(DataManager::kDayEventsFile));
}

TEST_F(Store, FirstGenerationIsNeverAGenius) {
    // The calendar draws first (5 = no event on each of its 24 free days); then the
    // genius roll (0) is made but does not count before the first rebirth.
    std::vector<int> draws(24, 5);
    // These four follow the 24 calendar draws, 28 in all. The three 8s become 8 + 1 = 9; had the
    // roll of 0 counted, the abilities would be 30 higher.
    draws.insert(draws.end(), {0, 8, 8, 8});
    // The script has to be in place before game() is called, because creating the state is what
    // uses up the draws.
    script(draws);
    DataManager* g = game();
    EXPECT_EQ(g->getHeart(), 9);
    EXPECT_EQ(g->getTech(), 9);
    EXPECT_EQ(g->getPower(), 9);
}

// Values are chosen to differ from those of a new game, so a field that was drawn or defaulted
// again can't pass as one read back: the abilities 33, 120 and 201 all lie far above the 1 to 9 of
// a first generation.
TEST_F(Store, SecondLaunchReadsEverythingBackWithoutNewDraws) {
    DataManager* g = game();
    g->setHp(0.005f);  // stored as the floor, 0.01
    g->setMedal(42);
    g->setDay(17);
    g->setHeart(120);
    g->setTech(33);
    g->setPower(201);
    g->setRemodel(RemodelClosed);
    g->setShop(ShopVisited);
    g->setScore(12.5f);
    g->setBestScore(80.25f);
    g->setReview(true);
    g->setStopSound(true);
    g->setRebornCount(3);
    // The calendar is kept as raw text, so the later comparison also catches a relaunch that
    // rewrites it with other events.
    const std::string calendar = writableText(DataManager::kDayEventsFile);

    // An empty script replaces the old source just before the relaunch, so its counter covers the
    // loading alone. One draw would mean that abilities or events had been made anew.
    zw::ScriptedSource* draws = script({});
    g = relaunch();
    EXPECT_EQ(draws->drawsMade(), 0u);
    EXPECT_FLOAT_EQ(g->getHp(), 0.01f);
    EXPECT_EQ(g->getMedal(), 42);
    EXPECT_EQ(g->getDay(), 17);
    EXPECT_EQ(g->getHeart(), 120);
    EXPECT_EQ(g->getTech(), 33);
    EXPECT_EQ(g->getPower(), 201);
    EXPECT_EQ(g->getRemodel(), RemodelClosed);
    EXPECT_EQ(g->getShop(), ShopVisited);
    EXPECT_FLOAT_EQ(g->getScore(), 12.5f);
    EXPECT_FLOAT_EQ(g->getBestScore(), 80.25f);
    EXPECT_TRUE(g->getReview());
    EXPECT_TRUE(g->getStopSound());
    EXPECT_EQ(g->getRebornCount(), 3);
    EXPECT_EQ(writableText(DataManager::kDayEventsFile), calendar);
}

TEST_F(Store, SettersClampAbilitiesAndEnergy) {
    struct Case {
        int ability;
        int stored;
    };
    // Abilities stay within 1 to 255, both ends included: 0 and -5 rise to 1, 300 falls to 255,
    // and the limits themselves pass unchanged.
    const Case abilities[] = {{0, 1}, {-5, 1}, {1, 1}, {255, 255}, {300, 255}};
    DataManager* g = game();
    for (const Case& c : abilities) {
        g->setHeart(c.ability);
        g->setTech(c.ability);
        g->setPower(c.ability);
        EXPECT_EQ(g->getHeart(), c.stored) << c.ability;
        EXPECT_EQ(g->getTech(), c.stored) << c.ability;
        EXPECT_EQ(g->getPower(), c.stored) << c.ability;
        // The settings must hold the clamped number and not the raw argument, or a relaunch would
        // bring back a value out of range.
        EXPECT_EQ(zw::Settings::instance().getIntegerForKey("power"), c.stored) << c.ability;
    }

    struct HpCase {
        float hp;
        float stored;
    };
    // Energy stays within 0.01 to 100 and never reaches zero. Comparisons with NaN are false, so a
    // clamp can let it through depending on how its tests are written; here it has to end at the
    // floor, 0.01, in memory and in the settings alike.
    const HpCase energies[] = {{150.f, 100.f}, {-20.f, 0.01f}, {0.005f, 0.01f}, {55.5f, 55.5f}, {100.f, 100.f},
                                 {std::nanf(""), 0.01f}};
    for (const HpCase& c : energies) {
        g->setHp(c.hp);
        EXPECT_FLOAT_EQ(g->getHp(), c.stored) << c.hp;
        EXPECT_FLOAT_EQ(zw::Settings::instance().getFloatForKey("hp"), c.stored) << c.hp;
    }
}

TEST_F(Store, BodyTypeFollowsPower) {
    // Both sides of each threshold are listed: 39 and 40, 99 and 100, 159 and 160. The outer
    // values 1 and 255 are the limits the setter allows.
    const std::pair<int, CharaState> cases[] = {{1, CharaSlim},       {39, CharaSlim},      {40, CharaFit},
                                                {99, CharaFit},       {100, CharaSoftMacho}, {159, CharaSoftMacho},
                                                {160, CharaGorilla}, {255, CharaGorilla}};
    DataManager* g = game();
    for (const auto& [power, state] : cases) {
        g->setPower(power);
        EXPECT_EQ(g->getCharastate(), state) << power;
    }
}

// An ability is its draw + 1 + inheritance, plus 30 for a genius. With a reborn count of 1, the
// draws 1, 8, 0, 3 give 8 + 1 + 6 = 15, 0 + 1 + 2 = 3 and 3 + 1 + 0 = 4. A genius needs a roll of
// 0 and at least one rebirth, so the first case stays at 7, 3, 1 in spite of its 0.
TEST_F(Store, NewStatusAddsInheritanceAndTheGeniusBonus) {
    struct Case {
        int reborn;
        std::vector<int> draws;  // genius roll, then heart, technique, power
        int heart, tech, power;
        bool genius;
    };
    // Owned permanent items: 3 heart, 1 technique, 0 power (+6, +2, +0).
    const Case cases[] = {
        {0, {0, 0, 0, 0}, 7, 3, 1, false},
        {1, {1, 8, 0, 3}, 15, 3, 4, false},
        {1, {0, 0, 0, 0}, 37, 33, 31, true},
        {2, {0, 30, 30, 30}, 67, 63, 61, true},
    };
    DataManager* g = game();
    // Items "0" and "1" add 2 points each to heart and technique. They are set once, before the
    // loop, since setNewStatus reads the counts without using them up.
    g->addItem("0", 3);
    g->addItem("1", 1);
    for (const Case& c : cases) {
        g->setRebornCount(c.reborn);
        script(c.draws);
        // A new capture for each case keeps the genius line of one case from being found in the
        // next.
        zw::LogCapture log;
        g->setNewStatus();
        EXPECT_EQ(g->getHeart(), c.heart) << c.reborn;
        EXPECT_EQ(g->getTech(), c.tech) << c.reborn;
        EXPECT_EQ(g->getPower(), c.power) << c.reborn;
        EXPECT_TRUE(log.contains("addition 6 2 0"));
        EXPECT_EQ(log.contains("天才型です。"), c.genius) << c.reborn;
    }
}

// Every field gets a value unlike that of a new game before the reset, so each check shows either
// that it was kept or that it was really reset.
TEST_F(Store, RebirthKeepsMoneyAndPermanentItemsAndResetsTheRest) {
    DataManager* g = game();
    g->addItem("0", 3);
    g->addItem("3", 2);
    g->addItem("7", 1);
    g->setMedal(500);
    g->setDay(30);
    g->setHp(12.f);
    g->setRemodel(RemodelThrice);
    g->setShop(ShopVisited);
    g->setScore(150.f);
    g->setBestScore(150.f);
    g->setReview(true);
    // Day 30 must be the current day here. Its entry stops being the championship, so finding the
    // championship there afterwards proves that the calendar was made again.
    g->setDayEventDone();  // an old calendar: day 30 played

    zw::LogCapture log;
    g->resetGameScores();

    // The same checks run on the live state and again after a relaunch, so a value reset in memory
    // but not saved, or the reverse, fails one of the two runs.
    auto checkState = [](DataManager* d) {
        EXPECT_EQ(d->getItemCount("0"), 3);
        EXPECT_EQ(d->getItemCount("3"), 0);
        EXPECT_EQ(d->getItemCount("7"), 0);
        EXPECT_EQ(d->getMedal(), 500);
        EXPECT_EQ(d->getRebornCount(), 1);
        EXPECT_EQ(d->getDay(), 1);
        EXPECT_FLOAT_EQ(d->getHp(), 100.f);
        EXPECT_EQ(d->getRemodel(), RemodelNone);
        EXPECT_EQ(d->getShop(), ShopNotVisited);
        EXPECT_FLOAT_EQ(d->getScore(), 0.f);
        EXPECT_FLOAT_EQ(d->getBestScore(), 150.f);
        EXPECT_TRUE(d->getReview());
        // Three of item "0" add 6 and the lowest draw gives 1, hence 7. There is no upper check
        // because this generation may roll a genius.
        EXPECT_GE(d->getHeart(), 7);
        EXPECT_EQ(d->getTodayEvent(), DayEventFirstDay);
        EXPECT_EQ(d->getDayEvents().at("30").asInt(), DayEventChampionship);
    };
    checkState(g);
    for (const char* line : {"データをリセット", "アイテムデータを保存成功", "イベント削除成功", "イベントを新規作成します。",
                             "イベントセーブ成功"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }

    // Items lost in the rebirth stay in the file with a count of 0, so their keys can still be
    // looked up.
    const zw::ValueMap counts = readWritable(DataManager::kItemCountsFile);
    EXPECT_EQ(counts.at("0").asInt(), 3);
    EXPECT_EQ(counts.at("3").asInt(), 0);
    EXPECT_EQ(counts.at("7").asInt(), 0);
    const zw::ValueMap calendar = readWritable(DataManager::kDayEventsFile);
    EXPECT_EQ(calendar.size(), 30u);
    EXPECT_EQ(calendar.at("1").asInt(), DayEventFirstDay);

    checkState(relaunch());
}

}  // namespace

namespace {

// A kill in the middle of a rebirth: the marker is stored, the day already says 1,
// but the reborn count, the items and the calendar are still the old generation's.
TEST_F(Store, LaunchAfterAKilledRebirthFinishesIt) {
    // The steps build the half-finished state by hand. Day 30 is marked as played while it is the
    // current day, and only then does the day go back to 1, as the interrupted rebirth would have
    // left it.
    DataManager* g = game();
    g->addItem("0", 2);
    g->addItem("5", 1);
    g->setMedal(40);
    g->setDay(30);
    g->setHeart(200);
    g->setDayEventDone();
    // Without the stored marker the relaunch would be an ordinary one and the checks below would
    // mean nothing, so a failed write ends the test here.
    ASSERT_TRUE(zw::Settings::instance().setIntegerForKey("rebirthPending", 1));
    g->setDay(1);

    zw::LogCapture log;
    DataManager* d = relaunch();
    EXPECT_TRUE(log.contains("転生を最後まで行います"));
    EXPECT_EQ(d->getRebornCount(), 1);
    EXPECT_EQ(d->getDay(), 1);
    EXPECT_EQ(d->getMedal(), 40);
    EXPECT_EQ(d->getItemCount("0"), 2);
    EXPECT_EQ(d->getItemCount("5"), 0);
    EXPECT_LT(d->getHeart(), 200);  // a new generation's draw, not the old ability
    EXPECT_EQ(d->getTodayEvent(), DayEventFirstDay);
    EXPECT_EQ(readWritable(DataManager::kDayEventsFile).at("30").asInt(), DayEventChampionship);
    // The marker has to go once the rebirth is done; if it stayed, the next launch would carry out
    // another one and raise the count to 2.
    EXPECT_FALSE(zw::Settings::instance().hasKey("rebirthPending"));

    // Finished: the next launch is an ordinary one and changes nothing.
    const int heart = d->getHeart();
    // An unchanged heart shows that no new abilities were drawn, which the reborn count alone
    // would not tell.
    DataManager* again = relaunch();
    EXPECT_EQ(again->getRebornCount(), 1);
    EXPECT_EQ(again->getHeart(), heart);
}

}  // namespace
