// The trip to the background and the reward video each hold the game still on
// their own: coming back during a video leaves the game frozen under it, and a
// video that ends while the game is away does not start it in the background.
// And the postcard day with the desktop's own videos when they fail or never come.
#include "AppDelegate.h"
#include "BuildSettings.h"
#include "host/DesktopRewardVideo.h"
#include "host/HostOverlay.h"
#include "room_fixture.h"
#include "zw/Action.h"
#include "zw/Sprite.h"

namespace {

class VideoPause : public RoomTest {
protected:
    // The postcard accepted in the room: the video is asked for, not started yet.
    void acceptPostcard() {
        rewardVideoSdk().setPrepared(true);
        game()->setMedal(0);
        enter(9, DayEventPostcard);
        finishRun();
        answer(0);
        // A clock that moves only while the game runs.
        ticker = zw::Sprite::createPlain({10.f, 10.f});
        room()->addChild(ticker);
        ticker->runAction(zw::moveBy(100.f, {100.f, 0.f}));
    }
    // Frames step; true when the game moved meanwhile.
    bool gameRuns() {
        const float before = ticker->getPositionX();
        advance(0.5);
        return ticker->getPositionX() != before;
    }

    AppDelegate app;
    zw::Sprite* ticker = nullptr;
    const std::string appId = BuildSettings::getRewardVideoAppId();
};

TEST_F(VideoPause, BackToTheForegroundDuringAVideoKeepsTheGameFrozen) {
    acceptPostcard();
    rewardVideoSdk().fireStartPlaying(appId, "network");
    EXPECT_FALSE(gameRuns());
    app.applicationDidEnterBackground();
    EXPECT_FALSE(gameRuns());
    app.applicationWillEnterForeground();
    EXPECT_FALSE(gameRuns()) << "the video still plays over the game";

    scriptRandom({2});
    rewardVideoSdk().fireFinishedPlaying(appId);
    rewardVideoSdk().fireAdClose(appId);
    EXPECT_TRUE(gameRuns());
    EXPECT_EQ(game()->getMedal(), 6);
    EXPECT_EQ(alertTitle(), "Unsealed!");
}

TEST_F(VideoPause, AVideoThatEndsInTheBackgroundLeavesTheGameStoppedUntilItComesBack) {
    acceptPostcard();
    rewardVideoSdk().fireStartPlaying(appId, "network");
    app.applicationDidEnterBackground();
    scriptRandom({0});
    rewardVideoSdk().fireFinishedPlaying(appId);
    rewardVideoSdk().fireAdClose(appId);
    EXPECT_FALSE(zw::Director::instance().isPaused()) << "the video's own pause is over";
    EXPECT_FALSE(gameRuns()) << "but the game stays stopped in the background";
    EXPECT_EQ(game()->getMedal(), 0) << "the reward waits for the next frame the game runs";

    app.applicationWillEnterForeground();
    EXPECT_TRUE(gameRuns());
    EXPECT_EQ(game()->getMedal(), 4);
}

TEST_F(VideoPause, AVideoPlayedAfterTheTripRunsAsUsual) {
    acceptPostcard();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(gameRuns());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(gameRuns());
    rewardVideoSdk().fireStartPlaying(appId, "network");
    EXPECT_FALSE(gameRuns());
    rewardVideoSdk().fireFailedPlaying(appId);
    rewardVideoSdk().fireAdClose(appId);
    EXPECT_TRUE(gameRuns());
    EXPECT_EQ(alertTitle(), "Still Sealed");
    EXPECT_EQ(game()->getMedal(), 0);
}

zw::Node* findIn(zw::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (zw::Node* child : node->getChildren())
        if (zw::Node* found = findIn(child, name)) return found;
    return nullptr;
}

TEST_F(RoomTest, TheDesktopsVideosWhenTheyFailOrNeverComeReady) {
    using Mode = host::DesktopRewardVideo::Mode;
    for (Mode mode : {Mode::Ok, Mode::Fail, Mode::Never}) {
        const char* what = mode == Mode::Ok ? "ok" : mode == Mode::Fail ? "fail" : "never";
        host::HostOverlay overlay;
        host::DesktopRewardVideo videos(overlay, mode);
        RewardMovieManager::sharedManager()->loading();
        advance(host::DesktopRewardVideo::kPrepareSeconds + 0.1f);
        game()->setMedal(0);
        logs().clear();
        enter(9, DayEventPostcard);
        if (mode == Mode::Never) {
            EXPECT_EQ(runTag(), -1) << what;
            EXPECT_TRUE(menuShown()) << what;
            EXPECT_TRUE(logs().contains("動画取得できていません。")) << what;
            EXPECT_EQ(game()->getTodayEvent(), DayEventPostcard) << what << ": it stays pending";
            continue;
        }
        ASSERT_EQ(runTag(), GameScene::RunPostcard) << what;
        finishRun();
        answer(0);
        advance(0.1);
        EXPECT_TRUE(videos.isShowing()) << what;
        EXPECT_TRUE(zw::Director::instance().isPaused()) << what;
        if (mode == Mode::Ok) {
            advance(host::DesktopRewardVideo::kVideoSeconds + 0.5f);
            zw::Node* close = findIn(overlay.find(host::DesktopRewardVideo::kCardName),
                                     host::DesktopRewardVideo::kCloseName);
            ASSERT_NE(close, nullptr) << what;
            tapAt(centreOf(*close));
        } else {
            advance(host::DesktopRewardVideo::kFailAfterSeconds + 2.f);  // it breaks, then closes itself
        }
        advance(0.3);
        EXPECT_FALSE(videos.isShowing()) << what;
        EXPECT_FALSE(zw::Director::instance().isPaused()) << what;
        EXPECT_EQ(alertTitle(), mode == Mode::Ok ? "Unsealed!" : "Still Sealed") << what;
        EXPECT_EQ(game()->getMedal() > 0, mode == Mode::Ok) << what;
        EXPECT_EQ(game()->getTodayEvent(), DayEventDone) << what;
        answer(0);
        EXPECT_TRUE(menuShown()) << what;
        zw::Director::instance().reset();  // the overlay goes before its videos
    }
}

}  // namespace
