// Training chances, gains, big successes and the random action.
#include <map>

#include "GameStateFixture.h"
#include "zw/Log.h"

namespace {

using Training = GameStateFixture;

// The chance is 1.35 times the energy for kinds 0 to 2 and 1.8 times for kinds 3 to 5, with floors
// of 20 and 40 and a cap of 99.9. Energy 50 gives 67.5 or 90; kind 1 at 10 would be 13.5 and is
// raised to 20; kind 5 at 60 would be 108 and is cut to 99.9.
TEST_F(Training, SuccessChanceFollowsEnergyWithFloorsAndCap) {
    struct Case {
        float hp;
        int kind;
        float chance;
    };
    const Case cases[] = {
        {100.f, 0, 99.9f}, {50.f, 0, 67.5f}, {50.f, 3, 90.f},  {10.f, 1, 20.f},   {10.f, 4, 40.f},
        {74.f, 2, 99.9f},  {60.f, 5, 99.9f}, {0.01f, 2, 20.f}, {20.f, 3, 40.f},   {40.f, 1, 54.f},
    };
    DataManager* g = game();
    g->setDay(2);
    // The day's event is cleared because a good condition day gives the cap at any energy and
    // would hide the formula.
    g->setDayEvent(DayEventNone, 2);
    for (const Case& c : cases) {
        g->setHp(c.hp);
        EXPECT_FLOAT_EQ(g->calcuateSuccess(c.kind), c.chance) << "hp " << c.hp << " kind " << c.kind;
    }
}

TEST_F(Training, GoodConditionDaysAlwaysGiveTheCap) {
    DataManager* g = game();
    g->setDay(4);
    // At this energy the formula gives only its floor, 20 or 40, so 99.9 can come from the event
    // alone.
    g->setHp(0.01f);
    for (DayEvent event : {DayEventGoodCondition, DayEventGoodConditionAnnounced}) {
        g->setDayEvent(event, 4);
        for (int kind = 0; kind < 6; ++kind) EXPECT_FLOAT_EQ(g->calcuateSuccess(kind), 99.9f) << kind;
    }
}

TEST_F(Training, EnergyCostAndNames) {
    DataManager* g = game();
    const char* english[] = {"Falls", "Study", "Climb", "Zen", "Read", "Walk"};
    const char* japanese[] = {"滝行", "研究", "登山", "座禅", "読書", "散歩"};
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_FLOAT_EQ(g->getConsumptionOfHp(kind), kind < 3 ? 30.f : 20.f);
        EXPECT_EQ(g->getTrainingName(kind), english[kind]);
    }
    // The names follow the language at the time of the call, so the same game object answers in
    // Japanese from here on.
    zw::setLanguageOverride("ja");
    for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(g->getTrainingName(kind), japanese[kind]);
}

// Items "4", "5" and "6" raise the first, second and third gain by 1, but a gain of 0 stays 0.
// Kind 3 with all three goes from 3, 0, 1 to 4, 0, 2, and kind 2 gets nothing from "4".
TEST_F(Training, BoostersAddOneOnlyWhereTheKindGains) {
    struct Case {
        int kind;
        std::vector<const char*> boosters;
        std::vector<int> gains;
    };
    const Case cases[] = {
        {0, {}, {5, 0, 2}},         {1, {}, {2, 5, 0}},         {2, {}, {0, 2, 5}},
        {3, {}, {3, 0, 1}},         {4, {}, {1, 3, 0}},         {5, {}, {0, 1, 3}},
        {0, {"4", "6"}, {6, 0, 3}}, {3, {"4", "5", "6"}, {4, 0, 2}}, {1, {"5"}, {2, 6, 0}},
        {2, {"4"}, {0, 2, 5}},
    };
    DataManager* g = game();
    for (const Case& c : cases) {
        // The cases share one game and addItem adds to the count, so taking away the current count
        // brings each booster back to zero first.
        for (const char* id : {"4", "5", "6"}) g->addItem(id, -g->getItemCount(id));
        for (const char* id : c.boosters) g->addItem(id, 1);
        EXPECT_EQ(g->getTrainingEffects(c.kind), c.gains) << "kind " << c.kind;
    }
}

TEST_F(Training, BigSuccessChanceRisesWithTheLuckItem) {
    DataManager* g = game();
    struct Case {
        int luck;
        int draw;
        bool big;
        const char* line;
    };
    // A draw below the logged rate is a big success: 32 passes and 33 fails at 33, while with the
    // luck item 39 passes and 40 fails at 40.
    const Case cases[] = {{0, 32, true, "大成功りつ　33"}, {0, 33, false, "大成功りつ　33"},
                          {1, 33, true, "大成功りつ　40"}, {1, 39, true, "大成功りつ　40"},
                          {1, 40, false, "大成功りつ　40"}};
    for (const Case& c : cases) {
        g->addItem("7", c.luck - g->getItemCount("7"));
        script({c.draw});
        zw::LogCapture log;
        EXPECT_EQ(g->judgeBigSuccess(), c.big) << c.draw;
        EXPECT_TRUE(log.contains(c.line));
    }
}

struct ActionCase {
    int day;
    RemodelState remodel;
    int sum;  // S: the draw is uniform in [0, S]
    // Action number to how many draws lead to it. An action that can't happen must be left out,
    // since the maps are compared whole.
    std::map<int, int> outcomes;
};

class RandomAction : public GameStateFixture {
protected:
    // Outcomes of getRandomAction over every value of its draw, 0..lastValue.
    std::map<int, int> tally(int lastValue) {
        std::map<int, int> outcomes;
        for (int r = 0; r <= lastValue; ++r) {
            // Each round gets a script of just one value, so the action found belongs to exactly
            // that draw.
            script({r});
            ++outcomes[game()->getRandomAction()];
        }
        return outcomes;
    }
};

TEST_F(RandomAction, OutcomesCountedOverEveryDraw) {
    // 0 rest, 1 idle, 2 pachinko, 3 gym, 4 shop, 5 training, 6 prize competition.
    const ActionCase cases[] = {
        {10, RemodelNone, 60, {{3, 10}, {2, 10}, {4, 10}, {0, 5}, {5, 10}, {6, 10}, {1, 6}}},
        {20, RemodelThrice, 60, {{3, 10}, {2, 10}, {4, 10}, {0, 5}, {5, 10}, {6, 10}, {1, 6}}},
        {30, RemodelComplete, 50, {{2, 10}, {4, 10}, {0, 5}, {5, 10}, {6, 10}, {1, 6}}},
        {9, RemodelNone, 45, {{3, 10}, {2, 10}, {4, 10}, {5, 10}, {1, 6}}},
        {29, RemodelClosed, 35, {{2, 10}, {4, 10}, {5, 10}, {1, 6}}},
    };
    DataManager* g = game();
    for (const ActionCase& c : cases) {
        g->setDay(c.day);
        g->setRemodel(c.remodel);
        EXPECT_EQ(tally(c.sum), c.outcomes) << "day " << c.day;
    }
}

TEST_F(RandomAction, FixedDaysNeedNoDraw) {
    DataManager* g = game();
    const std::pair<int, int> cases[] = {{11, 2}, {22, 2}, {5, 4}, {15, 4}, {25, 4}};
    for (const auto& [day, action] : cases) {
        g->setDay(day);
        // The empty script is set after the game exists, so its counter sees only the choice of
        // the action.
        zw::ScriptedSource* draws = script({});
        EXPECT_EQ(g->getRandomAction(), action) << day;
        EXPECT_EQ(draws->drawsMade(), 0u);
    }
}

}  // namespace
