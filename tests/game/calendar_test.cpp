// The thirty-day calendar: generation, its file, and the day operations.
#include <set>

#include "GameStateFixture.h"
#include "zw/Log.h"

namespace {

using Calendar = GameStateFixture;

// The calendar is keyed by the day number written as decimal text, so day 5 is looked up under
// "5".
int eventOf(const zw::ValueMap& calendar, int day) { return calendar.at(std::to_string(day)).asInt(); }

TEST_F(Calendar, NewCalendarHasTheFixedDaysAndOnlyAllowedEventsElsewhere) {
    // The value 14, which the stored calendar further down uses for a finished day, is not in this
    // set, so a new calendar that marks an ordinary day as already played fails here.
    const std::set<int> allowed = {0, 15, 3, 6, 4, 5, 8, 9, 11, 12};
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        zw::setRandomSource(zw::makeSeededSource(seed));
        // Both the manager and its file must go before each seed. With either one left, the next
        // seed could be handed the previous calendar and its own draws would go untested.
        DataManager::destroyForTests();
        std::filesystem::remove(dir + DataManager::kDayEventsFile);
        const zw::ValueMap& calendar = game()->getDayEvents();
        ASSERT_EQ(calendar.size(), 30u);
        for (int day = 1; day <= 30; ++day) {
            const int event = eventOf(calendar, day);
            switch (day) {
                case 1: EXPECT_EQ(event, DayEventFirstDay); break;
                case 10: EXPECT_EQ(event, DayEventRehearsal); break;
                case 30: EXPECT_EQ(event, DayEventChampionship); break;
                case 9:
                case 19:
                case 29: EXPECT_EQ(event, DayEventPostcard); break;
                default: EXPECT_TRUE(allowed.count(event)) << "day " << day << " event " << event;
            }
        }
        // Nothing in the test asks for a save, so equality with the file shows that making a
        // calendar also writes it.
        EXPECT_EQ(readWritable(DataManager::kDayEventsFile), calendar);
    }
}

TEST_F(Calendar, LowerBoundDrawsMakeEveryFreeDayAGymInvitation) {
    zw::setRandomSource(zw::makeLowerBoundSource());
    const zw::ValueMap& calendar = game()->getDayEvents();
    for (int day = 2; day <= 28; ++day) {
        // The fixed days 1, 29 and 30 lie outside the loop, and these three lie inside it. Of the
        // 27 days from 2 to 28, that leaves 24 free ones.
        if (day == 9 || day == 10 || day == 19) continue;
        EXPECT_EQ(eventOf(calendar, day), DayEventGymInvitation) << day;
    }
}

TEST_F(Calendar, PoolDrawPicksTheListedEvent) {
    // Day 2: 0 = an event, 1 = from the pool, 7 = its last entry (12); the other
    // 23 free days draw 5 = no event.
    std::vector<int> draws = {0, 1, 7};
    // Day 2 uses three draws and each eventless day uses one, so the script holds 3 + 23 = 26
    // numbers for the 24 free days. Changing how many draws a day takes shifts every later day.
    for (int i = 0; i < 23; ++i) draws.push_back(5);
    script(draws);
    const zw::ValueMap& calendar = game()->getDayEvents();
    EXPECT_EQ(eventOf(calendar, 2), DayEventRiceBalls);
    EXPECT_EQ(eventOf(calendar, 3), DayEventNone);
}

TEST_F(Calendar, ChampionshipCannotBeReplacedAndDaysOutsideAreIgnored) {
    DataManager* g = game();
    // The file is removed after the game has started, so its absence at the end shows that none of
    // the four refused calls saved. The size check shows that 0, 31 and -1 added no keys.
    std::filesystem::remove(dir + DataManager::kDayEventsFile);
    for (int day : {30, 0, 31, -1}) g->setDayEvent(DayEventDopeG, day);
    EXPECT_EQ(g->getDayEvents().size(), 30u);
    EXPECT_EQ(eventOf(g->getDayEvents(), 30), DayEventChampionship);
    EXPECT_FALSE(writableExists(DataManager::kDayEventsFile));

    // Day 29 is a fixed postcard day in a new calendar, yet it accepts a replacement, and the
    // accepted change writes the file again.
    g->setDayEvent(DayEventHeartDVD, 29);
    EXPECT_EQ(eventOf(readWritable(DataManager::kDayEventsFile), 29), DayEventHeartDVD);
}

TEST_F(Calendar, MarkingTodayDoneIsSaved) {
    DataManager* g = game();
    g->setDay(5);
    // The capture opens after setDay, so the message looked for below belongs to marking the day
    // done.
    zw::LogCapture log;
    g->setDayEventDone();
    EXPECT_EQ(g->getTodayEvent(), DayEventDone);
    EXPECT_EQ(eventOf(readWritable(DataManager::kDayEventsFile), 5), DayEventDone);
    EXPECT_TRUE(log.contains("イベントセーブ成功"));
}

TEST_F(Calendar, DeletedFileGivesANewCalendarWithTheDaysLivedDone) {
    // The calendar deleted while the game is not running: a new one is drawn with
    // the day kept, and the days before today count as played (on day 1 the first
    // day's event is still to come), so the next launch finds nothing to repair.
    for (int today : {1, 2, 10, 12, 30}) {  // one game, its day moved on between cases
        SCOPED_TRACE("day " + std::to_string(today));
        DataManager* g = game();
        g->groupedChange([g, today] { g->setDay(today); });
        DataManager::destroyForTests();
        std::filesystem::remove(dir + DataManager::kDayEventsFile);
        // The backup goes too, so the relaunch has no earlier copy of the calendar to read.
        std::filesystem::remove(dir + std::string(DataManager::kDayEventsFile) + ".bak");
        zw::LogCapture log;
        g = relaunch();
        EXPECT_EQ(g->getDay(), today);
        // This is a copy, not a reference, because the second relaunch below replaces the manager
        // while the old calendar is still needed for comparison.
        const zw::ValueMap calendar = g->getDayEvents();
        ASSERT_EQ(calendar.size(), 30u);
        // With today at 12, days 1 to 11 must be done, including the fixed days 1, 9 and 10, while
        // 19, 29 and 30 keep their events. With today at 1 this loop checks nothing.
        for (int d = 1; d < today; ++d) EXPECT_EQ(eventOf(calendar, d), DayEventDone) << "day " << d;
        for (int d = today; d <= 30; ++d) {
            const int fixed = DataManager::getFixedEvent(d);
            if (fixed != DayEventNone) {
                EXPECT_EQ(eventOf(calendar, d), fixed) << "day " << d;
            }
        }
        EXPECT_EQ(readWritable(DataManager::kDayEventsFile), calendar);
        log.clear();
        g = relaunch();
        EXPECT_EQ(g->getDayEvents(), calendar);
        // A search limited to position 0 returns 0 just for lines that begin with "save: ", so the
        // prefix may still appear later in a line.
        for (const std::string& line : log.lines()) EXPECT_NE(line.rfind("save: ", 0), 0u) << line;
    }
}

TEST_F(Calendar, StoredCalendarMissingDaysIsCompletedWithoutDraws) {
    // The game starts once before the short file is written, so nothing stored by that first start
    // can overwrite it.
    game();
    writeFile(dir + DataManager::kDayEventsFile,
              "<dict><key>1</key><integer>14</integer><key>2</key><integer>11</integer></dict>");
    // The script is empty because filling the gaps must not use chance: missing fixed days get
    // their events, and a missing free day such as 3 gets none.
    zw::ScriptedSource* draws = script({});
    DataManager* g = relaunch();
    const zw::ValueMap& calendar = g->getDayEvents();
    EXPECT_EQ(calendar.size(), 30u);
    // Day 1 has a fixed event, but the stored 14 survives, so completion fills gaps without
    // resetting days that are present.
    EXPECT_EQ(eventOf(calendar, 1), DayEventDone);
    EXPECT_EQ(eventOf(calendar, 2), DayEventPudding);
    EXPECT_EQ(eventOf(calendar, 10), DayEventRehearsal);
    EXPECT_EQ(eventOf(calendar, 30), DayEventChampionship);
    EXPECT_EQ(eventOf(calendar, 3), DayEventNone);
    EXPECT_EQ(draws->drawsMade(), 0u);
    EXPECT_EQ(readWritable(DataManager::kDayEventsFile), calendar);
}

TEST_F(Calendar, RandomDayEventPicksByIndexAndCopesWithAnEmptyList) {
    DataManager* g = game();
    const std::vector<DayEvent> deliveries = {DayEventDopeG, DayEventHeartDVD, DayEventTechDVD, DayEventPowerDVD};
    for (int i = 0; i < 4; ++i) {
        // The single scripted draw is used directly as the index, so draw 2 gives the third entry,
        // DayEventTechDVD.
        script({i});
        EXPECT_EQ(g->getRandomDayEvent(deliveries), deliveries[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(g->getRandomDayEvent({}), DayEventNone);
}

}  // namespace
