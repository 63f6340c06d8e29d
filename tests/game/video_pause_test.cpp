// The trip to the background and the reward video each hold the game still on
// their own: coming back during a video leaves the game frozen under it, and a
// video that ends while the game is away does not start it in the background.
#include "AppDelegate.h"
#include "BuildSettings.h"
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
    EXPECT_EQ(alertTitle(), "Cancellation completion!");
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
    EXPECT_EQ(alertTitle(), "Failure");
    EXPECT_EQ(game()->getMedal(), 0);
}

}  // namespace
