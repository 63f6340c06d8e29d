// The reward-video manager: SDK calls with the build's application id, the
// five call-backs' logs and effects, and what the delegate is finally told.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "RewardMovieManager.h"
#include "host/RecordingRewardVideoSdk.h"
#include "zw/Audio.h"
#include "zw/Director.h"
#include "zw/Log.h"

using Call = host::RecordingRewardVideoSdk::Call;

namespace {

// Keeps each answer in the order it came, so a test can check how many times the delegate was told
// as well as what it was told.
class ResultRecorder : public RewardMovieManagerDelegate {
public:
    void didCloseRewardMovie(bool rewarded) override { results.push_back(rewarded); }
    std::vector<bool> results;
};

// The manager is one shared object that outlives each test, while the SDK and delegate here are
// rebuilt per test. SetUp and TearDown therefore attach and detach the delegate and undo a pause
// left behind.
class RewardMovies : public ::testing::Test {
protected:
    void SetUp() override {
        // A new recorder starts with no music and no records, so sounds of an earlier test cannot
        // enter the counts below.
        zw::Audio::instance().setBackend(std::make_unique<zw::RecordingAudio>());
        manager->setDelegate(&delegate);
    }
    void TearDown() override {
        // The delegate dies with this fixture but the manager does not: without this it would keep
        // a dangling pointer.
        manager->setDelegate(nullptr);
        // A test that fails or ends in mid-video would otherwise hand a paused director to the
        // next one.
        zw::Director::instance().resume();
    }
    zw::RecordingAudio& audio() { return *zw::Audio::instance().recording(); }

    // One video through the SDK: "start" then "finish" / "fail" / "close".
    void runVideo(const std::vector<std::string>& steps) {
        // play() comes first because it registers the manager with the SDK, which then has a
        // receiver for the call-backs fired below. A step with an unknown name fires nothing.
        manager->play();
        for (const std::string& s : steps) {
            if (s == "start") sdk.fireStartPlaying(appId, "network-1");
            if (s == "finish") sdk.fireFinishedPlaying(appId);
            if (s == "fail") sdk.fireFailedPlaying(appId);
            if (s == "close") sdk.fireAdClose(appId);
        }
    }

    const std::string appId = BuildSettings::getRewardVideoAppId();
    host::RecordingRewardVideoSdk sdk;
    ResultRecorder delegate;
    RewardMovieManager* manager = RewardMovieManager::sharedManager();
};

}  // namespace

TEST_F(RewardMovies, TalksToTheSdkWithTheBuildsApplicationId) {
    EXPECT_EQ(RewardMovieManager::sharedManager(), manager);
    manager->loading();
    EXPECT_FALSE(manager->isPrepared());
    sdk.setPrepared(true);
    EXPECT_TRUE(manager->isPrepared());
    manager->play();
    // The two IsPrepared entries are the two queries above, one before and one after setPrepared.
    // SetDelegate has to precede Play, and it passes the manager itself.
    EXPECT_EQ(sdk.calls(), (std::vector<Call>{{Call::Kind::Initialize, appId},
                                              {Call::Kind::IsPrepared, appId},
                                              {Call::Kind::IsPrepared, appId},
                                              {Call::Kind::SetDelegate, appId, manager},
                                              {Call::Kind::Play, appId}}));
}

TEST_F(RewardMovies, DelegateLearnsWhetherEachVideoWasWatchedToTheEnd) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> videos;
        std::vector<bool> told;
    };
    // The last case plays two videos on the same manager: the reward earned by the first must be
    // dropped before the second, hence true, then false.
    const std::vector<Case> cases{
        {"finished", {{"start", "finish", "close"}}, {true}},
        {"closed early", {{"start", "close"}}, {false}},
        {"failed", {{"start", "fail", "close"}}, {false}},
        {"next video starts again unrewarded", {{"start", "finish", "close"}, {"start", "close"}}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.results.clear();
        for (const auto& video : c.videos) runVideo(video);
        EXPECT_EQ(delegate.results, c.told);
    }
}

TEST_F(RewardMovies, GameIsFrozenWhileTheVideoPlays) {
    audio().playMusic("bgm.mp3", true);  // straight to the recorder: no file needed
    // Drops the playMusic record, so the two records counted after the start come from the start
    // call-back alone.
    audio().clear();
    zw::LogCapture log;

    runVideo({"start"});
    EXPECT_TRUE(zw::Director::instance().isPaused());
    EXPECT_TRUE(audio().isMusicPaused());
    ASSERT_EQ(audio().records().size(), 2u);
    EXPECT_EQ(audio().records()[0].kind, zw::AudioRecord::Kind::PauseMusic);
    EXPECT_EQ(audio().records()[1].kind, zw::AudioRecord::Kind::StopAllEffects);

    // Finishing resumes the director but leaves the music paused; the music comes back when the ad
    // is closed.
    sdk.fireFinishedPlaying(appId);
    EXPECT_FALSE(zw::Director::instance().isPaused());
    EXPECT_TRUE(audio().isMusicPaused());

    sdk.fireAdClose(appId);
    EXPECT_FALSE(audio().isMusicPaused());
    EXPECT_EQ(audio().currentMusic(), "bgm.mp3");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"startPlaying " + appId + " network-1",
                                                     "finishedPlaying " + appId, "adClose " + appId}));
}

TEST_F(RewardMovies, VideoClosedWhilePlayingDoesNotLeaveTheGameFrozen) {
    audio().clear();
    runVideo({"start"});
    ASSERT_TRUE(zw::Director::instance().isPaused());
    ASSERT_EQ(audio().records().size(), 1u);  // no music on: nothing to pause
    EXPECT_EQ(audio().records()[0].kind, zw::AudioRecord::Kind::StopAllEffects);
    // No finish came before this close, so the close itself has to resume the director.
    sdk.fireAdClose(appId);
    EXPECT_FALSE(zw::Director::instance().isPaused());
}

TEST_F(RewardMovies, WithoutADelegateTheResultIsOnlyLogged) {
    manager->setDelegate(nullptr);
    zw::LogCapture log;
    // play() is not called here, so the call-backs are invoked on the manager directly instead of
    // through the SDK.
    manager->prepareSuccess(appId);
    manager->failedPlaying(appId);
    manager->adClose(appId);
    EXPECT_TRUE(delegate.results.empty());
    // Three call-backs give four lines: adClose writes a second one after its own name.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"prepareSuccess " + appId, "failedPlaying " + appId,
                                                     "adClose " + appId, "ぬるぬるだよぉ"}));
}
