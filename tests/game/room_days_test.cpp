// Five days in the room from a fresh folder, played by an input script as the
// program's --script plays them (keys only), with the stored state checked after
// each day. The days advance through the room's own outcomes (a wasted day, a
// prize competition), so the day stays in the room from start to end.
#include <string>

#include "AppDelegate.h"
#include "room_fixture.h"

namespace {

class RoomDays : public RoomTest {
protected:
    // Goes through `texts` texts of the message box, one Space each.
    static std::string readTexts(int texts) {
        std::string script;
        for (int i = 0; i < texts; ++i) script += "wait-until \"NEXT>\" 10\nkey space\nwait 0.1\n";
        return script;
    }
    // The whim: the question, "Yes" and its one text; its outcome follows.
    static std::string actOnAWhim() {
        return "wait 0.3\nkey 2\nwait-until \"Act on a whim today?\" 5\nwait 0.3\nkey enter\n" + readTexts(1);
    }
    // The outcome's `texts` texts and the fade to the new room.
    static std::string afterTheWhim(int texts) { return readTexts(texts) + "wait 1\n"; }

    struct Stored {
        int day, heart, tech, power;
        float hp;
        int eventOfTheDayBefore;
    };
    void expectStored(const Stored& s, const char* what) {
        DataManager* g = game();
        EXPECT_EQ(g->getDay(), s.day) << what;
        EXPECT_EQ(g->getHeart(), s.heart) << what;
        EXPECT_EQ(g->getTech(), s.tech) << what;
        EXPECT_EQ(g->getPower(), s.power) << what;
        EXPECT_FLOAT_EQ(g->getHp(), s.hp) << what;
        EXPECT_EQ(g->getDayEvents().at(std::to_string(s.day - 1)).asInt(), s.eventOfTheDayBefore) << what;
        ASSERT_NE(room(), nullptr) << what;
        EXPECT_EQ(room()->getName(), "GameScene day=" + std::to_string(s.day)) << what;
    }
};

TEST_F(RoomDays, FiveDaysFromAFreshFolder) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_EQ(zw::Director::instance().getRunningScene()->getName(), "Story");
    DataManager* g = game();
    // A calendar of known days; the first generation's abilities as drawn.
    g->setDayEvent(DayEventGoodCondition, 2);
    g->setDayEvent(DayEventPudding, 3);
    g->setDayEvent(DayEventNone, 4);
    g->setDayEvent(DayEventNone, 5);
    g->setHp(60.f);
    const int heart = g->getHeart(), tech = g->getTech(), power = g->getPower();
    // The opening story ends in the room.
    zw::Director::instance().replaceScene(GameScene::createScene(), 2.f, zw::Color3B::WHITE);
    advance(2.1);

    // Day 1: the first day's two texts, the tips, then a wasted day.
    scriptRandom({60});
    runScript(readTexts(2) + "wait-until \"Lady's Tips\" 5\nwait 0.3\nkey enter\n" + actOnAWhim() + afterTheWhim(2));
    expectStored({2, heart, tech, power, 60.f, DayEventDone}, "day 1");

    // Day 2: good condition (announced, kept all day), then a prize competition won
    // by the technique DVD, delivered on day 3.
    scriptRandom({45, 2});
    runScript(readTexts(3) + actOnAWhim() + afterTheWhim(3));
    expectStored({3, heart, tech, power, 60.f, DayEventGoodConditionAnnounced}, "day 2");
    EXPECT_EQ(g->getTodayEvent(), DayEventTechDVD);

    // Day 3: the delivery (the pudding's day was replaced by the prize), then a wasted day.
    scriptRandom({60});
    runScript(readTexts(7) + actOnAWhim() + afterTheWhim(2));
    expectStored({4, heart, tech + 3, power, 60.f, DayEventDone}, "day 3");

    // Day 4: nothing happens; the day is wasted again.
    scriptRandom({60});
    runScript(actOnAWhim() + afterTheWhim(2));
    expectStored({5, heart, tech + 3, power, 60.f, DayEventNone}, "day 4");

    // Day 5: the menu only; "Heal" asks, "No" keeps the room.
    runScript("wait 0.3\nkey 3\nwait-until \"Call it a day and go to bed?\" 5\nwait 0.3\nkey escape\nwait 0.5\n");
    expectStored({5, heart, tech + 3, power, 60.f, DayEventNone}, "day 5");
    EXPECT_TRUE(menuShown());
}

}  // namespace
