// The desktop's reward video: ready a few seconds after start-up, a full-screen
// count-down with a close button, and the SDK's call-backs in the SDK's order,
// also while the game itself is paused by the video.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "RewardMovieManager.h"
#include "host/DesktopRewardVideo.h"
#include "host/HostOverlay.h"
#include "overlay_kit.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Event.h"

using host::DesktopRewardVideo;
using Mode = host::DesktopRewardVideo::Mode;
using Calls = std::vector<std::string>;
using overlaytest::findOnOverlay;

namespace {

const std::string kApp = "0123456789abcdef01234567";

class RewardVideoStandIn : public overlaytest::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        sdk.emplace(overlay, Mode::Ok);
    }
    void TearDown() override {
        // The SDK holds a pointer to `delegate`, which is declared after it and would be destroyed
        // before it. Resetting here ends the SDK while the delegate and the director's scene still
        // exist.
        sdk.reset();
        OverlayTest::TearDown();
    }
    // Initialised with the delegate set, and `seconds` of frames later.
    void startUp(Mode mode, double seconds = DesktopRewardVideo::kPrepareSeconds) {
        sdk->setMode(mode);
        // Mode and delegate are set before initialising, so that the prepareSuccess that follows
        // has somewhere to go.
        sdk->setDelegate(kApp, &delegate);
        sdk->initializeWithAppID(kApp);
        advance(seconds);
    }
    std::string countShown() const {
        zw::Node* n = findOnOverlay(DesktopRewardVideo::kCountName);
        // A missing label gives a readable mismatch in the comparison instead of a null access.
        return n ? n->describe() : "(no count)";
    }

    // Must stay declared before `sdk`, which is built on it in SetUp.
    host::HostOverlay overlay;
    std::optional<DesktopRewardVideo> sdk;
    overlaytest::DelegateLog delegate;
};

struct Case {
    const char* what;
    Mode mode;
    double watchSeconds;  // after play()
    // False where the video closes itself or never appears: there is no button to tap then, and
    // tapOverlay would report a failure.
    bool thenClose;       // tap the close button
    Calls expected;
};

class CallBackOrder : public RewardVideoStandIn, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(CallBackOrder, FollowsTheSdk) {
    const Case& c = GetParam();
    startUp(c.mode);
    sdk->play(kApp);
    advance(c.watchSeconds);
    if (c.thenClose) tapOverlay(DesktopRewardVideo::kCloseName);
    // Compares the full list from start-up on, so an extra, missing or swapped call-back fails as
    // well.
    EXPECT_EQ(delegate.calls, c.expected);
    EXPECT_EQ(findOnOverlay(DesktopRewardVideo::kCardName), nullptr) << "the video screen is gone";
    EXPECT_FALSE(sdk->isShowing());
}

// An early close at 2 s gives adClose with no finishedPlaying before it, which is how an unearned
// reward is told apart. A video that is never ready reports failedPlaying and adClose without
// startPlaying. The names become part of the test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallBackOrder,
    ::testing::Values(
        Case{"watched_to_the_end", Mode::Ok, DesktopRewardVideo::kVideoSeconds + 0.1, true,
             {"prepareSuccess", "startPlaying desktop", "finishedPlaying", "adClose"}},
        Case{"closed_early", Mode::Ok, 2.0, true, {"prepareSuccess", "startPlaying desktop", "adClose"}},
        // Breaks after a second, then closes by itself.
        Case{"playback_fails", Mode::Fail, DesktopRewardVideo::kFailAfterSeconds + 1.7, false,
             {"prepareSuccess", "startPlaying desktop", "failedPlaying", "adClose"}},
        Case{"never_ready", Mode::Never, 0.1, false, {"failedPlaying", "adClose"}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.what); });

TEST_F(RewardVideoStandIn, ReadyAfterTheDelayCountsDownAndGetsTheNextOneReady) {
    // Tries the delay from both sides: a tenth of a second short it is not ready, and with that
    // tenth added it is.
    startUp(Mode::Ok, DesktopRewardVideo::kPrepareSeconds - 0.1);
    EXPECT_FALSE(sdk->isPrepared(kApp));
    advance(0.1);
    EXPECT_TRUE(sdk->isPrepared(kApp));

    sdk->play(kApp);
    EXPECT_EQ(findOnOverlay(DesktopRewardVideo::kCardName), nullptr) << "it appears on the next frame";
    stepFrame();
    ASSERT_NE(findOnOverlay(DesktopRewardVideo::kCardName), nullptr);
    EXPECT_EQ(delegate.calls.back(), "startPlaying desktop");
    EXPECT_FALSE(sdk->isPrepared(kApp)) << "the video on screen is used up";
    EXPECT_EQ(countShown(), "5");
    advance(2.0);
    EXPECT_EQ(countShown(), "3");
    // If this call restarted the video, the count would go back to 5 and finishedPlaying would not
    // come within the 3.1 s below. As it is, 2.0 + 3.1 s passes the end of the 5 s count.
    sdk->play(kApp);  // a second play while one is on screen is ignored
    advance(3.1);
    EXPECT_EQ(delegate.calls.back(), "finishedPlaying");
    EXPECT_NE(findOnOverlay(DesktopRewardVideo::kEndTextName), nullptr);

    tapOverlay(DesktopRewardVideo::kCloseName);
    // Emptied after the close, so the prepareSuccess expected next has to come after it and not
    // while the video was on screen.
    delegate.calls.clear();
    advance(DesktopRewardVideo::kPrepareSeconds);
    EXPECT_EQ(delegate.calls, (Calls{"prepareSuccess"}));
    EXPECT_TRUE(sdk->isPrepared(kApp));
}

TEST_F(RewardVideoStandIn, TheBubblesNeverCrossTheCountDown) {
    startUp(Mode::Ok);
    sdk->play(kApp);
    stepFrame();
    zw::Node* caption = findOnOverlay(DesktopRewardVideo::kCaptionName);
    zw::Node* count = findOnOverlay(DesktopRewardVideo::kCountName);
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(count, nullptr);
    const float screenTop = zw::Director::instance().getVisibleSize().height;
    // Every bubble, every tenth of a second, for the whole video.
    int looked = 0;
    // 45 steps of 0.1 s make 4.5 s, which ends before the 5 s count does, so `caption` and `count`
    // still point to nodes on screen.
    for (int step = 0; step < 45; ++step) {
        overlaytest::walk(zw::Director::instance().getOverlay(), [&](zw::Node* n) {
            if (n->getName() != DesktopRewardVideo::kBubbleName) return;
            ++looked;
            const zw::Rect bubble = worldBox(*n);
            // The boxes are measured again at each step, since the bubbles move and the count
            // changes its text.
            EXPECT_FALSE(bubble.intersectsRect(worldBox(*caption))) << "at step " << step;
            EXPECT_FALSE(bubble.intersectsRect(worldBox(*count))) << "at step " << step;
            EXPECT_LT(bubble.getMaxY(), screenTop * 0.75f) << "below the brand, at step " << step;
        });
        advance(0.1);
    }
    // Guards against an empty pass: if no bubble were found, none of the checks above would run.
    // It asks for more than ten per step on average.
    EXPECT_GT(looked, 45 * 10);
}

TEST_F(RewardVideoStandIn, TheVideoScreenKeepsTouchesFromTheGame) {
    int sceneTaps = 0;
    zw::TouchListener* l = zw::TouchListener::create();
    // Counts and claims the touch in one expression, as the result is true from the first tap on.
    l->onTouchBegan = [&](const zw::Touch&) { return ++sceneTaps > 0; };
    zw::Director::instance().getEventDispatcher().addTouchListener(l, zw::Director::instance().getRunningScene());
    startUp(Mode::Ok);
    sdk->play(kApp);
    stepFrame();
    tapAt({320, 568});
    EXPECT_EQ(sceneTaps, 0);
}

// Through the game's manager: startPlaying pauses the game, yet the video counts
// down and takes the close tap, and the game hears the reward.
TEST_F(RewardVideoStandIn, RunsWhileTheGameIsPausedByTheManager) {
    struct Game : RewardMovieManagerDelegate {
        void didCloseRewardMovie(bool rewarded) override { results.push_back(rewarded); }
        std::vector<bool> results;
    } game;
    RewardMovieManager* manager = RewardMovieManager::sharedManager();
    manager->setDelegate(&game);
    zw::Node* inScene = zw::Node::create();
    zw::Director::instance().getRunningScene()->addChild(inScene);

    // Stands in for startUp(): the manager does the initialising, `sdk` keeps the Ok mode from
    // SetUp, and the fixture's own `delegate` is not set.
    manager->loading();
    advance(DesktopRewardVideo::kPrepareSeconds);
    ASSERT_TRUE(manager->isPrepared());
    manager->play();
    stepFrame();
    EXPECT_TRUE(zw::Director::instance().isPaused());
    // Begun after the pause. Were the game running, the node would stand at x = 100 after the
    // second below; instead it stays at 0 while the video's count goes from 5 to 4.
    inScene->runAction(zw::moveBy(1.f, zw::Vec2(100.f, 0.f)));
    advance(1.0);
    EXPECT_EQ(inScene->getPositionX(), 0.f) << "the game stands still";
    EXPECT_EQ(countShown(), "4");

    // Comes on top of the second already watched, so the end is surely passed. The game resumes
    // there, before the close tap, while the result is checked only after it.
    advance(DesktopRewardVideo::kVideoSeconds);
    EXPECT_FALSE(zw::Director::instance().isPaused()) << "finishedPlaying resumed the game";
    tapOverlay(DesktopRewardVideo::kCloseName);
    EXPECT_EQ(game.results, (std::vector<bool>{true}));

    // The next one, closed early, earns nothing.
    advance(DesktopRewardVideo::kPrepareSeconds);
    manager->play();
    stepFrame();
    advance(1.0);
    tapOverlay(DesktopRewardVideo::kCloseName);
    EXPECT_EQ(game.results, (std::vector<bool>{true, false}));
    // This video never finished, so here it is the close that has to lift the pause.
    EXPECT_FALSE(zw::Director::instance().isPaused());
    // The manager is shared and outlives the test, while `game` is a local; leaving it set would
    // keep a dangling pointer.
    manager->setDelegate(nullptr);
}

// Null is what getenv returns for an unset variable. Both that and an unknown word fall back to
// Ok.
TEST(RewardVideoMode, ReadFromTheEnvironmentText) {
    EXPECT_EQ(DesktopRewardVideo::parseMode(nullptr), Mode::Ok);
    EXPECT_EQ(DesktopRewardVideo::parseMode("fail"), Mode::Fail);
    EXPECT_EQ(DesktopRewardVideo::parseMode("never"), Mode::Never);
    EXPECT_EQ(DesktopRewardVideo::parseMode("sometimes"), Mode::Ok);
}
