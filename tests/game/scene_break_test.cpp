// The night in bed: both kinds at low and middle energy, the bar that waits for
// the animation, the three "Z" and the closing message on time, oversleeping's
// "Good night" first, the way home and the stored outcome.
#include <string>
#include <vector>

#include "BreakScene.h"
#include "DataManager.h"
#include "PhysicalBar.h"
#include "TopBarSprite.h"
#include "TypeWriteSprite.h"
#include "component_fixture.h"
#include "scene_shop_fixture.h"
#include "zw/Director.h"
#include "zw/Label.h"
#include "zw/Ref.h"
#include "zw/Sprite.h"

namespace {

// Shared steps for driving one night: build the scene, show it, count the letters and tap through
// a text box. Building and showing are separate calls, so a test can look at what the build alone
// has already changed.
class BreakTest : public ComponentTest {
protected:
    // The fixture's own members outlive TearDown, so the scene is let go by hand here, before the
    // base class takes its environment down.
    void TearDown() override {
        built = nullptr;
        ComponentTest::TearDown();
    }
    void setUpDay(float hp, int day = 3) {
        game()->setDay(day);
        game()->setHp(hp);
    }
    // The scene built but not yet shown, and then run.
    BreakScene* build(BreakType type) {
        // `built` holds the reference. The returned pointer is the scene's first child and owns
        // nothing, so it must not be used once the scene is gone.
        built = BreakScene::createScene(type);
        return dynamic_cast<BreakScene*>(built->getChildren().front());
    }
    void show() { runScene(built.get()); }
    int countZ() const {
        int n = 0;
        // The text alone is not enough: a node counts only if it is also named "Z".
        for (zw::Node* node : findAllByText("Z"))
            if (node->getName() == "Z") ++n;
        return n;
    }
    // Null while no box is on screen, which the tests use as their check for "no message yet".
    TypeWriteSprite* box() const { return dynamic_cast<TypeWriteSprite*>(findByName(TypeWriteSprite::kName)); }
    void tapPastText() {
        TypeWriteSprite* b = box();
        ASSERT_NE(b, nullptr);
        // Waits until the box reports itself enabled, for at most 240 frames, so a box that never
        // gets there fails the assertion below instead of hanging the test.
        for (int frame = 0; frame < 240 && !b->getEnable(); ++frame) stepFrame();
        ASSERT_TRUE(b->getEnable());
        tapAt({320.f, 700.f});
    }

    zw::RefPtr<zw::Scene> built;
};

TEST_F(BreakTest, BothNightsAtEnergy20And50) {
    struct Case {
        BreakType type;
        float before, after;
        int days;
    };
    // Sleep adds 65 up to a ceiling of 100: 20 becomes 85, while 50 would be 115 and stops at 100.
    // Oversleeping ends at 100 from either start and costs a second day.
    const Case cases[] = {
        {BreakTypeSleep, 20.f, 85.f, 1},
        {BreakTypeSleep, 50.f, 100.f, 1},  // not 115
        {BreakTypeOversleep, 20.f, 100.f, 2},
        {BreakTypeOversleep, 50.f, 100.f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.before));
        setUpDay(c.before);
        BreakScene* night = build(c.type);
        // Written as it is built, before anything shows; the bar still shows the evening.
        EXPECT_FLOAT_EQ(game()->getHp(), c.after);
        EXPECT_EQ(game()->getDay(), 3 + c.days);
        EXPECT_FLOAT_EQ(night->getTopBar()->energyBar->getPhysicalPoint(), c.before);
        auto* dayLabel = dynamic_cast<zw::Label*>(night->getTopBar()->findDescendantByName("dayLabel"));
        ASSERT_NE(dayLabel, nullptr);
        EXPECT_EQ(dayLabel->getString(), "Day 3");

        // What the next launch would load, had the program ended right here.
        DataManager::destroyForTests();
        // The manager was just destroyed, so these values come from what was stored and not from
        // memory.
        EXPECT_FLOAT_EQ(game()->getHp(), c.after);
        EXPECT_EQ(game()->getDay(), 3 + c.days);
        built = nullptr;
    }
}

TEST_F(BreakTest, NormalSleepThreeZOnTimeThenTheMessageAndHome) {
    setUpDay(20.f);
    BreakScene* night = build(BreakTypeSleep);
    PhysicalBar* bar = night->getTopBar()->energyBar;
    const float barWidth = bar->getContentSize().width;
    // The fill's scale is the bar's width times the energy fraction, so 20 points give 0.2 of the
    // width.
    EXPECT_FLOAT_EQ(bar->getBar()->getScaleX(), barWidth * 0.2f);
    show();  // entered at once: the animation starts
    // The point value jumps to 85 at once; the drawn fill gets there later and is checked after
    // the samples.
    EXPECT_FLOAT_EQ(bar->getPhysicalPoint(), 85.f);

    // Seconds since the animation started -> "Z" letters on screen, the box shown.
    struct Sample {
        double at;
        int zs;
        bool message;
    };
    // Pairs of samples straddle each change: letters arrive at about 0.1, 0.6 and 1.1 seconds, the
    // first has gone by 2.39, and the message appears at about 2.4.
    const Sample samples[] = {{0.09, 0, false}, {0.11, 1, false}, {0.59, 1, false}, {0.61, 2, false},
                              {1.09, 2, false}, {1.11, 3, false}, {2.09, 3, false}, {2.39, 2, false},
                              {2.41, 2, true},  {3.2, 0, true}};
    double now = 0.0;  // it entered at the end of runScene's frame, after that frame's actions
    for (const Sample& s : samples) {
        // Sample times are absolute, so only the difference is advanced, for example 0.02 between
        // 0.59 and 0.61.
        advance(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(countZ(), s.zs);
        EXPECT_EQ(box() != nullptr, s.message);
    }
    EXPECT_NEAR(bar->getBar()->getScaleX(), barWidth * 0.85f, 1e-3f) << "the bar has caught up";
    EXPECT_EQ(effects(), (std::vector<std::string>{"pinpon.mp3"}));
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTag(), BreakScene::kTagMessage);
    EXPECT_EQ(box()->getTexts(), (std::vector<std::string>{"(Energy recovered.)"}));

    tapPastText();
    advance(0.125);
    EXPECT_EQ(zw::Director::instance().getFadeInfo().color, zw::Color3B::WHITE);
    advance(0.25);
    EXPECT_EQ(zw::Director::instance().getRunningScene()->getName(), "Game");
    // The test's own reference has to go too, or the scene would stay alive and its release line
    // could not be logged.
    built = nullptr;
    advance(0.2);
    EXPECT_FALSE(zw::Director::instance().getFadeInfo().active);
    bool released = false;
    for (const std::string& line : logs().lines()) released = released || line == "休憩シーン解放";
    EXPECT_TRUE(released);
}

TEST_F(BreakTest, OversleepingSaysGoodNightFirstAndTheZWaitForTheTap) {
    setLanguage("ja");
    setUpDay(30.f);
    BreakScene* night = build(BreakTypeOversleep);
    show();
    PhysicalBar* bar = night->getTopBar()->energyBar;
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTag(), BreakScene::kTagGoodNight);
    EXPECT_EQ(box()->getTexts(), (std::vector<std::string>{"今日はたっぷり体を休めよう。\nおやすみなさーい！"}));
    // Long enough for all three letters in a normal sleep, where the third is up by 1.11, so a
    // count of zero shows that nothing has started.
    advance(1.2);
    EXPECT_EQ(countZ(), 0);
    EXPECT_FLOAT_EQ(bar->getPhysicalPoint(), 30.f) << "the bar waits for the animation";

    tapPastText();
    EXPECT_EQ(box(), nullptr) << "the announcement is taken away";
    EXPECT_FLOAT_EQ(bar->getPhysicalPoint(), 100.f);
    // Timing now runs from the tap: 1.2 seconds shows three letters, and 1.3 more makes 2.5, just
    // past the message at about 2.4.
    advance(1.2);
    EXPECT_EQ(countZ(), 3);
    advance(1.3);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTag(), BreakScene::kTagMessage);
    EXPECT_EQ(box()->getTexts(), (std::vector<std::string>{"...ついつい寝すぎちゃった。\n2日経過した。てへ"}));
    EXPECT_EQ(effects().back(), "buu.mp3");
    tapPastText();
    advance(0.6);
    EXPECT_EQ(zw::Director::instance().getRunningScene()->getName(), "Game");
    EXPECT_FLOAT_EQ(game()->getHp(), 100.f);
    EXPECT_EQ(game()->getDay(), 5);
}

TEST_F(BreakTest, TheRoomAtNightCoversTheScreen) {
    setUpDay(50.f);
    build(BreakTypeSleep);
    show();
    zw::Node* room = findByName("room");
    zw::Node* veil = findByName("night");
    ASSERT_NE(room, nullptr);
    ASSERT_NE(veil, nullptr);
    const zw::Rect screen(0.f, 0.f, 640.f, 1136.f);
    for (zw::Node* n : {room, veil}) {
        // Two opposite corners in world space must reach or pass the screen's edges, with half a
        // unit allowed for rounding.
        const zw::Vec2 lo = n->convertToWorldSpace({0.f, 0.f});
        const zw::Vec2 hi = n->convertToWorldSpace({n->getContentSize().width, n->getContentSize().height});
        EXPECT_LE(lo.x, screen.getMinX() + 0.5f);
        EXPECT_LE(lo.y, screen.getMinY() + 0.5f);
        EXPECT_GE(hi.x, screen.getMaxX() - 0.5f);
        EXPECT_GE(hi.y, screen.getMaxY() - 0.5f);
    }
    EXPECT_EQ(veil->getColor(), zw::Color3B::BLACK);
    // 200 out of 255 leaves the room faintly visible through the black.
    EXPECT_EQ(veil->getOpacity(), 200);
}

// A kill at every step the night takes on disk: the next launch finds the evening
// or the whole night (energy and days), never a part.
class BreakKillTest : public SceneTest {};

TEST_F(BreakKillTest, KilledAtAnyStepTheNightLandsWholeOrNotAtAll) {
    struct Case {
        BreakType type;
        const char* after;
    };
    const Case cases[] = {{BreakTypeSleep, "day 4, hp 85"}, {BreakTypeOversleep, "day 5, hp 100"}};
    game()->setDay(3);
    game()->setHp(20.f);
    // Snapshot of the evening on disk, put back before each run so that every kill starts from day
    // 3 with 20 energy.
    const auto before = saveFiles();
    for (const Case& c : cases) {
        std::map<std::string, int> outcomes;
        for (int k = 1; k < 50; ++k) {
            SCOPED_TRACE(std::to_string(c.type) + " killed before step " + std::to_string(k));
            putBack(before);
            DataManager::destroyForTests();
            // Loads the evening before the counted steps begin, so that the kills fall on the
            // night's own work.
            game();
            const BreakType type = c.type;
            const bool killed = killedAtStep(k, [type] { zw::RefPtr<zw::Scene> built(BreakScene::createScene(type)); });
            DataManager::destroyForTests();
            const std::string state =
                zw::format("day %d, hp %g", game()->getDay(), static_cast<double>(game()->getHp()));
            EXPECT_TRUE(state == "day 3, hp 20" || state == c.after) << state;
            ++outcomes[state];
            // The first run that is not killed has gone past the last step, so the whole night
            // must be stored and larger values of k would add nothing.
            if (!killed) {
                EXPECT_EQ(state, c.after);
                break;
            }
        }
        // The evening can only be left by a kill, so two distinct outcomes show that at least one
        // kill came before the night was stored.
        EXPECT_EQ(outcomes.size(), 2u) << "kills before and after the night landed";
    }
}

}  // namespace
