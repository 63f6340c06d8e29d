// Prize money, titles and comment lines, best heights, rehearsal and remodel bonuses.
#include "GameStateFixture.h"
#include "zw/Log.h"

namespace {

class Results : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        useContentFolder();
        // Builds one row of the prize table with both languages derived from the name: "B" gives
        // the title "B" or "B級" and the comment "said B" or "Bだね". A wrong row or a wrong language
        // therefore shows in the text.
        auto row = [](int border, const char* name) {
            return "<dict><key>border</key><integer>" + std::to_string(border) + "</integer><key>prize</key><string>" +
                   name + "</string><key>prize_jp</key><string>" + name +
                   "級</string><key>serif</key><string>said " + name + "</string><key>serif_jp</key><string>" +
                   name + "だね</string></dict>";
        };
        writeContent("prize.plist", "<array>" + row(10, "A") + row(100, "B") + row(383, "C") + "</array>");
    }

    void setBoosters(bool heart, bool tech, bool power) {
        DataManager* g = game();
        const std::pair<const char*, bool> owned[] = {{"4", heart}, {"5", tech}, {"6", power}};
        // addItem takes a change, not a total, so the difference to the wanted count is added: +1
        // to gain a booster, -1 to lose it, 0 when it is already right. The cases can then follow
        // one another on one game.
        for (const auto& [id, has] : owned) g->addItem(id, (has ? 1 : 0) - g->getItemCount(id));
    }
};

TEST_F(Results, PrizeMoneyByHeight) {
    // The figures fall into three bands. Below 100, each 20 begun counts one (99 gives 5); from
    // 100, each full 10 counts one (349.9 gives 34); from 350 it is a flat 100. Values just under
    // a border show that heights are not rounded up.
    const std::pair<float, int> cases[] = {{0.f, 1},    {19.f, 1},   {20.f, 2},    {99.f, 5},   {99.99f, 5},
                                           {100.f, 10}, {349.f, 34}, {349.9f, 34}, {350.f, 100}, {1000.f, 100}};
    DataManager* g = game();
    for (const auto& [height, medals] : cases) {
        g->setScore(height);
        EXPECT_EQ(g->getPrizeMedal(), medals) << height;
    }
}

TEST_F(Results, TitleAndCommentComeFromTheFirstRowCoveringTheHeight) {
    struct Case {
        float height;
        const char* prize;
        const char* serif;
    };
    // A border belongs to its own row: 10 is still "A", while 10.01 passes on to the row of 100.
    // Above the last border, 383, no row fits and both texts are "Error".
    const Case cases[] = {{0.f, "A", "said A"},     {10.f, "A", "said A"},     {10.01f, "B", "said B"},
                          {100.f, "B", "said B"},   {382.5f, "C", "said C"},   {383.5f, "Error", "Error"}};
    DataManager* g = game();
    for (const Case& c : cases) {
        g->setScore(c.height);
        EXPECT_EQ(g->getPrize(), c.prize) << c.height;
        EXPECT_EQ(g->getMySerif(), c.serif) << c.height;
    }
    // The language changes on a live manager, without a relaunch, so the texts must be chosen at
    // each call.
    zw::setLanguageOverride("ja");
    g->setScore(50.f);
    EXPECT_EQ(g->getPrize(), "B級");
    EXPECT_EQ(g->getMySerif(), "Bだね");
}

TEST_F(Results, BestHeightIsRecordedOnlyWhenBeaten) {
    DataManager* g = game();
    g->setBestScore(40.f);
    zw::LogCapture log;
    // Equalling the best is not beating it: 40 against 40 is refused and logs nothing.
    EXPECT_FALSE(g->judgeBestScore(40.f));
    EXPECT_FALSE(log.contains("ハイスコア記録"));
    EXPECT_TRUE(g->judgeBestScore(55.5f));
    EXPECT_TRUE(log.contains("ハイスコア記録"));
    // The call that accepted 55.5 also stored it, so the same height is now merely equal.
    EXPECT_FALSE(g->judgeBestScore(55.5f));
    EXPECT_FLOAT_EQ(g->getBestScore(), 55.5f);
    EXPECT_FLOAT_EQ(relaunch()->getBestScore(), 55.5f);
}

TEST_F(Results, RehearsalBonusIsAFifthOfTheHeightUpToThirty) {
    struct Case {
        float height;
        bool heartBooster;
        std::vector<int> bonus;
    };
    // A fifth is rounded up, so 12 gives 2.4 and then 3, and 0.1 gives 1. The booster's 5 is added
    // after the cap: 500 would give 100, is held at 30, and becomes 35 in the first place.
    const Case cases[] = {{0.f, false, {0, 0, 0}},    {0.f, true, {5, 0, 0}},      {0.1f, false, {1, 1, 1}},
                          {12.f, false, {3, 3, 3}},   {15.f, false, {3, 3, 3}},    {150.f, false, {30, 30, 30}},
                          {500.f, true, {35, 30, 30}}};
    DataManager* g = game();
    for (const Case& c : cases) {
        setBoosters(c.heartBooster, false, false);
        g->setScore(c.height);
        EXPECT_EQ(g->getRehearsalBonus(), c.bonus) << c.height;
    }
}

TEST_F(Results, RemodelBonusGrowsWithEachRemodel) {
    struct Case {
        RemodelState state;
        bool heart, tech, power;
        std::vector<int> bonus;
    };
    // Without boosters the steps are 5, 15, 30 and 50, and RemodelComplete stays at 50. Each
    // booster adds 5 in its own place, in the order heart, tech, power: RemodelTwice with tech
    // gives 30, 35, 30.
    const Case cases[] = {
        {RemodelNone, false, false, false, {5, 5, 5}},   {RemodelOnce, false, false, false, {15, 15, 15}},
        {RemodelTwice, false, true, false, {30, 35, 30}}, {RemodelThrice, true, true, true, {55, 55, 55}},
        {RemodelComplete, false, false, true, {50, 50, 55}},
    };
    DataManager* g = game();
    for (const Case& c : cases) {
        setBoosters(c.heart, c.tech, c.power);
        g->setRemodel(c.state);
        EXPECT_EQ(g->getKaizouBonus(), c.bonus) << c.state;
    }
}

}  // namespace
