// The championship and its rehearsal: the flight by launch power (apex, read-out,
// turn, what follows), the stored-power resume, the camera, the rules card's first
// 1.3 s and its "Status" round trip, the timing layer from the instructions to the
// launch with taps and with keys, the rehearsal bonus, the result board from its
// lines to the rebirth, and the prize with the rebirth killed at each write.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CharacterSprite.h"
#include "EndLayer.h"
#include "GameStateFixture.h"
#include "PrepareLayer.h"
#include "ZwoopMenuLayer.h"
#include "ZwoopScene.h"
#include "base/AtomicFile.h"
#include "scene_visit_fixture.h"
#include "zw/BitmapLabel.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Menu.h"
#include "zw/ParallaxContainer.h"
#include "zw/RadialProgress.h"

namespace {

class JumpTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        CharacterSprite::resetLastSeenState();
    }

    // The jump scene on `day` with `launchPower` stored, entered.
    ZwoopScene* enterJump(int day, float launchPower) {
        game()->setDay(day);
        game()->setScore(launchPower);
        return jump = enter<ZwoopScene>(ZwoopScene::createScene());
    }
    template <class T>
    T* child() const {
        for (zw::Node* n : jump->getChildren())
            if (auto* c = dynamic_cast<T*>(n)) return c;
        return nullptr;
    }
    PrepareLayer* prepare() const { return child<PrepareLayer>(); }
    ZwoopMenuLayer* card() const { return child<ZwoopMenuLayer>(); }
    EndLayer* result() const { return child<EndLayer>(); }
    std::string height() const { return jump->getHeightLabel()->getString(); }
    void press(zw::Key key) {
        zw::Director::instance().getEventDispatcher().keyPressed(key);
        stepFrame();
    }
    // A tap (or Space) somewhere in the sky, away from every button.
    void tapOrSpace(bool keys) {
        if (keys) {
            press(zw::Key::Space);
        } else {
            tapAt({100.f, 700.f});
        }
    }
    // From "Start" on the card to the timing layer's first frame.
    void closeCard() {
        advance(1.55);
        ASSERT_TRUE(tapText("Start"));
        ASSERT_NE(prepare(), nullptr) << dumpTree();
    }

    ZwoopScene* jump = nullptr;
};

TEST_F(JumpTest, FlightByLaunchPowerFromTheStoredPower) {
    struct Case {
        float power;
        double apex;       // seconds after the launch
        double turn;       // seconds of the turn head down
        const char* label;  // the read-out from the apex on
    };
    const Case cases[] = {
        {150.f, 7.5, 0.4, "150.00m"},
        {10.f, 0.5, 0.4, "10.00m"},
        {1.5f, 0.1, 0.1, "1.50m"},  // the 0.2 s floor
        {0.f, 0.1, 0.1, "0.00m"},   // still a jump: she drops off the stage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        zw::Director::instance().reset();
        logs().clear();
        audio().clear();
        // The power is stored, so the scene jumps at once: no card, no timing layer.
        enterJump(30, c.power);
        if (c.power == 0.f) jump->createJumpAnimation();  // 0 means "none stored": the card shows
        EXPECT_TRUE(jump->isLaunched());
        EXPECT_EQ(card() != nullptr, c.power == 0.f);
        EXPECT_EQ(prepare(), nullptr);
        EXPECT_EQ(count("pyun.mp3"), 1);
        EXPECT_TRUE(logs().contains(zw::format("Time %.2fs", c.apex * 2.0)));

        advance(c.apex - 0.02);
        EXPECT_NE(height(), c.label);
        advance(0.04);
        EXPECT_EQ(height(), c.label);
        advance(c.turn);
        CharacterSprite* she = jump->getHuman();
        EXPECT_FLOAT_EQ(she->getBodyRotation(), 180.f);
        // Head down, turned about the middle of her body: it is still half her height
        // above the point between her feet (a turn about her feet would hang it below).
        ASSERT_NE(she->getSkeleton(), nullptr);
        const zw::Vec2 middle = she->convertToWorldSpace(she->getSkeleton()->getPosition());
        const zw::Vec2 feet = she->getParent()->convertToWorldSpace(she->getPosition());
        const float half = she->getContentSize().height * she->getScale() / 2.f;
        EXPECT_NEAR(middle.x, feet.x, 0.5f);
        EXPECT_NEAR(middle.y - feet.y, half, 0.5f);
        EXPECT_EQ(height(), c.label) << "the read-out stays frozen after the apex";
        advance(1.0 - 0.04);
        EXPECT_EQ(result(), nullptr);
        advance(0.04);
        EXPECT_NE(result(), nullptr) << "the result follows the apex by the turn and a second";
        if (c.power == 0.f) card()->removeFromParent();
    }
}

TEST_F(JumpTest, CameraOnlyMovesDownAndKeepsHerInSight) {
    enterJump(30, 150.f);
    const zw::Size screen = zw::Director::instance().getWinSize();
    const float line = screen.height * 0.6f;
    float lastY = jump->getHumanContainer()->getPositionY();
    EXPECT_FLOAT_EQ(lastY, screen.height / 2.f);
    for (int i = 0; i < 16; ++i) {
        advance(0.5);
        const float y = jump->getHumanContainer()->getPositionY();
        EXPECT_LE(y, lastY);
        lastY = y;
        // The clouds and the stage move at their ratios of a tenth of the rise.
        const float rise = line - y;
        if (rise > 0.f) {
            EXPECT_NEAR(jump->getParallax()->getPositionY(), -rise / 10.f, 0.01f);
        }
    }
    // At the apex she is on screen, 0.7 of the height up, and the camera stops there.
    const float onScreen = lastY - screen.height / 2.f + jump->getHuman()->getPositionY();
    EXPECT_GT(onScreen, screen.height * 0.5f);
    EXPECT_LT(onScreen, screen.height * 0.9f);
    EXPECT_NEAR(jump->getMaxHeight() / 100.f, 150.f, 2.f);
    advance(1.0);
    EXPECT_FLOAT_EQ(jump->getHumanContainer()->getPositionY(), lastY);
}

TEST_F(JumpTest, CardDoesNothingForItsFirst1_3sAndStatusLeavesItAsItWas) {
    enterJump(30, 0.f);
    EXPECT_EQ(audio().currentMusic(), "zwoop_bgm.mp3");
    ASSERT_NE(card(), nullptr);
    const zw::Size screen = zw::Director::instance().getWinSize();
    // Where "Start" will be once the board has slid in.
    const zw::Vec2 start(screen.width * (0.5f - 0.85f * 0.25f), screen.height * (0.5f - 0.6f * 0.42f));
    advance(1.25);
    EXPECT_EQ(card()->getBoard(), nullptr);
    tapAt(start);
    press(zw::Key::Enter);
    EXPECT_EQ(prepare(), nullptr);
    EXPECT_EQ(count("p.mp3"), 0);

    advance(0.3);
    ASSERT_NE(card()->getBoard(), nullptr);
    EXPECT_FLOAT_EQ(card()->getBoard()->getPositionX(), screen.width / 2.f);
    EXPECT_EQ(card()->getOpacity(), 125);
    EXPECT_NEAR(centreOf(*findByText("Start")).x, start.x, 20.f);

    ASSERT_TRUE(tapText("Status"));
    stepFrame();
    EXPECT_EQ(zw::Director::instance().getSceneStackSize(), 2u);
    EXPECT_NE(zw::Director::instance().getRunningScene(), jump->getScene());
    advance(1.0);
    press(zw::Key::Escape);  // the status scene's "Back"
    stepFrame();
    ASSERT_EQ(zw::Director::instance().getRunningScene(), jump->getScene());
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(jump->getChildrenCount(), 5u) << "parallax, field, heroine, height box, one card: nothing added";
    EXPECT_FLOAT_EQ(card()->getBoard()->getPositionX(), screen.width / 2.f);
    EXPECT_EQ(card()->getOpacity(), 125);

    press(zw::Key::Enter);
    EXPECT_EQ(card(), nullptr);
    EXPECT_NE(prepare(), nullptr);
    EXPECT_EQ(count("p.mp3"), 2);
}

TEST_F(JumpTest, CardWithoutDelegateOnlyGoesAway) {
    zw::Scene* scene = zw::Scene::create();
    ZwoopMenuLayer* menu = ZwoopMenuLayer::create();
    scene->addChild(menu);
    runScene(scene);
    advance(1.55);
    ASSERT_TRUE(tapText("Start"));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// From the instructions to the launch. Taps (or keys) before "PUSH!" never reach
// the scene; the one after it both fades the layer and launches; later ones do nothing.
TEST_F(JumpTest, TimingLayerFromInstructionsToLaunch) {
    for (bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "keys" : "taps");
        zw::Director::instance().reset();
        game()->setPower(100);
        game()->setHeart(40);
        game()->setTech(40);
        enterJump(30, 0.f);
        closeCard();
        PrepareLayer* layer = prepare();
        EXPECT_EQ(layer->getCondition(), PrepareLayer::Waiting);
        audio().clear();

        advance(0.5);  // the instructions slide in
        logs().clear();
        tapOrSpace(keys);
        EXPECT_TRUE(logs().contains("準備レイヤーがタッチされました"));
        EXPECT_FALSE(jump->isLaunched());
        EXPECT_EQ(layer->getPower(), nullptr);

        advance(1.4);
        EXPECT_EQ(layer->getCondition(), PrepareLayer::GaugeRunning);
        ASSERT_NE(layer->getPower(), nullptr);
        tapOrSpace(keys);
        const float stored = game()->getScore();
        EXPECT_GT(stored, 0.f);
        EXPECT_EQ(layer->getCondition(), PrepareLayer::Waiting);
        tapOrSpace(keys);  // a second quick one is ignored
        EXPECT_FLOAT_EQ(game()->getScore(), stored);
        EXPECT_EQ(count("shot.mp3"), 1);

        // The count-down: a beep at 3, 2 and 1; 1 is never counted down further.
        const std::vector<std::pair<double, const char*>> digits = {{1.02, "3"}, {2.02, "2"}, {3.02, "1"}};
        double now = 0.0;
        for (const auto& [at, digit] : digits) {
            advance(at - now);
            now = at;
            ASSERT_NE(layer->getCountLabel(), nullptr);
            EXPECT_EQ(layer->getCountLabel()->getString(), digit);
            tapOrSpace(keys);
            now += 1.0 / 60.0;
        }
        EXPECT_EQ(layer->getPower(), nullptr);
        EXPECT_EQ(layer->getTapLabel(), nullptr);
        EXPECT_EQ(count("p.mp3"), 3);
        EXPECT_FALSE(jump->isLaunched());

        advance(4.05 - now);
        EXPECT_EQ(layer->getCountLabel()->getString(), "1");
        EXPECT_EQ(layer->getCountLabel()->getDisplayedOpacity(), 0);
        ASSERT_NE(findByName(PrepareLayer::kPushName), nullptr);
        advance(1.0);
        EXPECT_EQ(layer->getCondition(), PrepareLayer::Waiting);
        EXPECT_EQ(count("kin.mp3"), 0);
        advance(0.1);
        EXPECT_EQ(layer->getCondition(), PrepareLayer::LaunchReady);
        EXPECT_EQ(count("kin.mp3"), 1);
        EXPECT_EQ(count("p.mp3"), 3);
        EXPECT_FALSE(jump->isLaunched());

        tapOrSpace(keys);
        EXPECT_TRUE(jump->isLaunched()) << "the same touch reaches the jump scene";
        EXPECT_EQ(layer->getCondition(), PrepareLayer::Done);
        advance(0.25);
        EXPECT_EQ(prepare(), nullptr);
        const zw::Vec2 at = jump->getHuman()->getPosition();
        tapOrSpace(keys);
        tapOrSpace(keys);
        EXPECT_EQ(count("pyun.mp3"), 1);
        EXPECT_EQ(jump->getHuman()->getNumberOfRunningActions(), 1u) << "the one flight";
        EXPECT_NE(jump->getHuman()->getPosition(), at);
    }
}

TEST_F(JumpTest, RehearsalBonusIsPaidOnceAndLeadsHome) {
    setAbilities(20);
    game()->addItem("5", 1);  // the technique booster adds 5
    enterJump(10, 12.f);      // a launch power of 12: ceil(12 / 5) = 3 each
    EXPECT_TRUE(jump->isRehearsal());
    advance(0.6 + 0.4 + 1.0 + 0.05);
    EXPECT_EQ(result(), nullptr);
    EXPECT_EQ(game()->getHeart(), 23);
    EXPECT_EQ(game()->getTech(), 28);
    EXPECT_EQ(game()->getPower(), 23);
    EXPECT_FLOAT_EQ(game()->getScore(), 0.f);
    EXPECT_EQ(game()->getTodayEvent(), DayEventDone);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTag(), ZwoopScene::kRehearsalTextTag);
    EXPECT_EQ(box()->getTexts(),
              (std::vector<std::string>{game()->getMySerif(), "Time to train hard for the big day!",
                                        "Heart went up by 3!\nTechnique went up by 8!\nBody went up by 3!"}));

    for (int i = 0; i < 3; ++i) {
        waitForText();
        tapAt({320.f, 600.f});
    }
    EXPECT_EQ(recordingHost().callsOf("launchAdmobInterstitial").size() +
                  recordingHost().callsOf("launchZucksInterstitial").size(),
              1u);
    tapAt({320.f, 600.f});
    advance(0.3);
    EXPECT_EQ(runningSceneName(), "Game");
    EXPECT_EQ(game()->getHeart(), 23);
    EXPECT_EQ(game()->getTech(), 28);
    EXPECT_EQ(game()->getPower(), 23);
}

TEST_F(JumpTest, ResultBoardLinesThenOneEndThenTheRebirth) {
    struct Case {
        float power;
        const char* height;
        const char* title;
        const char* money;
        int prize;
    };
    const Case cases[] = {
        {0.f, "0.00M", "Pebble", "1 medal", 1},
        {140.89f, "140.89M", "Hawk", "14 medals", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        zw::Director::instance().reset();
        DataManager::destroyForTests();
        game()->setMedal(40);
        game()->setBestScore(0.5f);
        const int reborn = game()->getRebornCount();
        enterJump(30, 0.f);
        card()->removeFromParent();
        game()->setScore(c.power);
        jump->createEndLayer();
        audio().clear();

        advance(1.3 + 0.2 + 0.45);
        EXPECT_EQ(findByText("Record"), nullptr);
        advance(0.1);
        ASSERT_NE(findByText("Record"), nullptr);
        EXPECT_NE(findByText(c.height), nullptr) << dumpTree();
        EXPECT_EQ(count("shu.mp3"), 1);
        // The best height is kept as soon as it is shown, before "End".
        EXPECT_FLOAT_EQ(game()->getBestScore(), std::max(0.5f, c.power));
        zw::Node* title = findByText(c.title);
        zw::Node* money = findByText(c.money);
        ASSERT_TRUE(title && money) << dumpTree();
        EXPECT_EQ(title->getDisplayedOpacity(), 0);
        advance(1.15);
        EXPECT_EQ(title->getDisplayedOpacity(), 255);
        EXPECT_EQ(money->getDisplayedOpacity(), 0);
        EXPECT_EQ(count("shu.mp3"), 2);
        EXPECT_EQ(findByName(EndLayer::kEndName), nullptr);
        advance(1.1);
        EXPECT_EQ(money->getDisplayedOpacity(), 255);
        EXPECT_EQ(count("coin.mp3"), 1);

        zw::Node* end = findByName(EndLayer::kEndName);
        ASSERT_NE(end, nullptr);
        const zw::Vec2 at = centreOf(*end);
        tapAt(at);
        press(zw::Key::Enter);
        tapAt(at);
        EXPECT_EQ(count("p.mp3"), 1);
        EXPECT_EQ(result()->getBoard(), nullptr);
        EXPECT_EQ(findAllByText(game()->getMySerif()).size(), 1u);
        EXPECT_EQ(game()->getMedal(), 40) << "paid only when the closing words are read";

        for (int i = 0; i < 2; ++i) {
            waitForText();
            tapAt({320.f, 600.f});
        }
        EXPECT_EQ(game()->getMedal(), 40 + c.prize);
        EXPECT_EQ(game()->getRebornCount(), reborn + 1);
        EXPECT_EQ(game()->getDay(), 1);
        EXPECT_FLOAT_EQ(game()->getScore(), 0.f);
        press(zw::Key::Space);
        tapAt({320.f, 600.f});
        advance(1.55);
        EXPECT_EQ(runningSceneName(), "Story");
        EXPECT_NE(findByName("StoryScene type=1"), nullptr);
        EXPECT_EQ(game()->getMedal(), 40 + c.prize);
        EXPECT_EQ(game()->getRebornCount(), reborn + 1);
    }
}

}  // namespace

// ---- the prize and the rebirth after a kill -------------------------------------

namespace {

class PayoutKill : public GameStateFixture {
protected:
    // Runs the payout in a child that ends itself, as a kill would, just before its
    // k-th step on disk; true when it was ended there, false when it finished first.
    bool killedAtStep(int k, int prize) {
        DataManager::destroyForTests();
        zw::Settings::instance().close();  // a database connection must not cross a fork
        const pid_t child = fork();
        if (child == 0) {
            zw::Settings::instance().open(dir + "settings.sqlite");
            DataManager::sharedManager();
            int step = 0;
            zw::setDurableStepHook([&](const char*) {
                if (++step == k) kill(getpid(), SIGKILL);
            });
            EndLayer::payPrizeAndReborn(prize);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(zw::Settings::instance().open(dir + "settings.sqlite"));
        return WIFSIGNALED(status);
    }
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return out;
    }
    void restore(const std::map<std::string, std::string>& files) {
        zw::Settings::instance().close();
        for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
        for (const auto& [name, bytes] : files) std::ofstream(dir + name, std::ios::binary) << bytes;
        zw::Settings::instance().open(dir + "settings.sqlite");
    }
};

// A kill at any write between the last tap and the next generation: either nothing
// is paid and the championship is still to play (its launch power kept, so it
// resumes at once), or the prize is paid once with the rebirth done, never between.
TEST_F(PayoutKill, ThePrizeIsPaidWithTheRebirthOrNotAtAll) {
    DataManager* g = game();
    g->setDay(1);
    g->setDayEventDone();
    g->groupedChange([&] {
        g->setDay(30);
        g->setMedal(40);
        g->setScore(140.89f);
    });
    const int prize = g->getPrizeMedal();
    ASSERT_EQ(prize, 14);
    const auto prepared = snapshot();

    std::set<std::string> seen;
    int kills = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("killed before step " + std::to_string(k));
        restore(prepared);
        const bool killed = killedAtStep(k, prize);
        DataManager* after = relaunch();
        const bool paid = after->getRebornCount() == 1;
        seen.insert(paid ? "paid" : "unpaid");
        if (paid) {
            EXPECT_EQ(after->getMedal(), 40 + prize);
            EXPECT_EQ(after->getDay(), 1);
            EXPECT_FLOAT_EQ(after->getScore(), 0.f) << "a paid championship is not played again";
        } else {
            EXPECT_EQ(after->getMedal(), 40);
            EXPECT_EQ(after->getDay(), 30);
            EXPECT_FLOAT_EQ(after->getScore(), 140.89f);
            EXPECT_EQ(after->getTodayEvent(), DayEventChampionship);
        }
        if (!killed) break;
        ++kills;
    }
    EXPECT_GE(kills, 3);
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
