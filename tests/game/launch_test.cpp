// The launch: host requests in order, the first scene in each case, and the trips
// to the background and back.
#include <fstream>

#include "AppDelegate.h"
#include "CustomAlert.h"
#include "FireBaseBridge.h"
#include "GameStateFixture.h"
#include "host/RecordingHost.h"
#include "host/RecordingRewardVideoSdk.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Scene.h"

namespace {

class Launch : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        // The director and the callback flag are shared by the whole process, so a scene or a true
        // flag left by an earlier test would otherwise reach this one.
        zw::Director::instance().reset();
        FireBaseBridge::_doCallback = false;
    }
    void TearDown() override {
        zw::Director::instance().reset();
        GameStateFixture::TearDown();
    }

    // Launches afresh over the stored state; returns the names of the running
    // scene and of its first child.
    std::pair<std::string, std::string> launch() {
        // Drops the manager in memory, so the launch has to load what was really stored.
        DataManager::destroyForTests();
        zw::Director::instance().reset();
        // EXPECT rather than ASSERT, since ASSERT can only return from a void function. The empty
        // pair returned below when there is no scene or child then fails the caller's comparison.
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        zw::Scene* scene = zw::Director::instance().getRunningScene();
        if (!scene || scene->getChildren().empty()) return {};
        return {scene->getName(), scene->getChildren().front()->getName()};
    }

    // The stored state as a generation leaves it: the first day played or not.
    void storeGeneration(int reborn, bool firstDayPlayed, int day) {
        DataManager* g = game();
        g->setRebornCount(reborn);
        // setDayEventDone marks the current day, so day 1 must be current here; the day asked for
        // is set last.
        g->setDay(1);
        if (firstDayPlayed) {
            g->setDayEventDone();
        } else {
            // Writes day 1's entry outright, whatever an earlier row left in it.
            g->setDayEvent(DayEventFirstDay, 1);
        }
        g->setDay(day);
    }

    std::vector<std::string> hostMethods() const {
        std::vector<std::string> out;
        for (const host::HostCall& c : recordingHost.calls()) out.push_back(c.method);
        return out;
    }

    // Declared before the app, so both recorders are destroyed after it.
    host::RecordingHost recordingHost;
    host::RecordingRewardVideoSdk sdk;
    AppDelegate app;
};

TEST_F(Launch, VeryFirstLaunchOpensTheFirstStoryWithoutHouseAdAlerts) {
    EXPECT_EQ(launch(), std::make_pair(std::string("Story"), std::string("StoryScene type=0")));
    // The whole list is compared, so an extra loadingAlertHouseAd would fail here as well as a
    // wrong order.
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"authenticateGameCenter", "setUpFirebase", "loadingIconHouseAd"}));
    ASSERT_FALSE(sdk.calls().empty());
    EXPECT_EQ(sdk.calls().front().kind, host::RecordingRewardVideoSdk::Call::Kind::Initialize);
    EXPECT_EQ(DataManager::sharedManager()->getDay(), 1);
    EXPECT_TRUE(writableExists(DataManager::kDayEventsFile));
}

TEST_F(Launch, FirstSceneByGenerationAndFirstDay) {
    struct Case {
        const char* what;
        int reborn;
        bool firstDayPlayed;
        int day;
        const char* scene;
        const char* child;
        bool alerts;
        bool rebirthFirst = false;  // the championship result's rebirth, then a relaunch
    };
    // Day 1's event chooses between story and room, and the generation decides the alerts and the
    // story's type. The last row starts at generation 0 on day 30; its rebirth makes it a later
    // one with day 1 unplayed, hence type=1 and alerts.
    const Case cases[] = {
        {"opening quit before its end", 0, false, 1, "Story", "StoryScene type=0", false},
        {"middle of a generation", 0, true, 17, "Game", "GameScene day=17", false},
        {"later generation, first day played", 2, true, 3, "Game", "GameScene day=3", true},
        {"after a rebirth, first day unplayed", 0, true, 30, "Story", "StoryScene type=1", true, true},
    };
    for (const Case& c : cases) {
        storeGeneration(c.reborn, c.firstDayPlayed, c.day);
        // Runs on the live manager, which launch() then destroys, so the row passes only if the
        // rebirth was saved.
        if (c.rebirthFirst) game()->resetGameScores();
        // The rows share one host and one flag. Uncleared, the second row's list would still begin
        // with the first row's three calls, and a true flag could come from an earlier launch.
        recordingHost.clear();
        FireBaseBridge::_doCallback = false;
        EXPECT_EQ(launch(), std::make_pair(std::string(c.scene), std::string(c.child))) << c.what;
        std::vector<std::string> expected = {"authenticateGameCenter", "setUpFirebase", "loadingIconHouseAd"};
        if (c.alerts) expected.push_back("loadingAlertHouseAd");
        EXPECT_EQ(hostMethods(), expected) << c.what;
        EXPECT_EQ(FireBaseBridge::_doCallback, c.alerts) << c.what;
    }
}

TEST_F(Launch, ASavePutBackFromItsPreviousVersionIsSaidOverTheFirstScene) {
    storeGeneration(0, true, 12);
    game()->groupedChange([] {});  // the previous version of the whole save is kept
    DataManager::destroyForTests();
    // The store is closed before a file is damaged, so openSave below starts from the files as a
    // new process would.
    zw::Settings::instance().close();
    // Cut off after a key with no value, so the counts cannot be parsed.
    std::ofstream(dir + DataManager::kItemCountsFile, std::ios::trunc) << "<plist><dict><key>0</key>";
    std::string problem;
    ASSERT_TRUE(DataManager::openSave(problem)) << problem;

    EXPECT_TRUE(app.applicationDidFinishLaunching());
    zw::Scene* scene = zw::Director::instance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    const CustomAlert* notice = nullptr;
    // The notice is a child of the scene itself, beside the layer that launch() names.
    for (zw::Node* n : scene->getChildren())
        if (auto* a = dynamic_cast<CustomAlert*>(n)) notice = a;
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getTitle(), "Save restored");
    EXPECT_NE(notice->getMessage().find("day 12"), std::string::npos) << notice->getMessage();
    // Only the counts were damaged, yet the day must still match: the save is put back as a whole.
    EXPECT_EQ(DataManager::sharedManager()->getDay(), 12);
}

TEST_F(Launch, BackgroundAndBackKeepTheSceneAndSendEachEventOnce) {
    launch();
    zw::Director& director = zw::Director::instance();
    zw::Scene* scene = director.getRunningScene();
    std::vector<std::string> events;
    // The listeners are added after the launch, so only the trip below is recorded. Each call
    // appends a name, so an event sent twice would lengthen the list.
    for (const char* name : {AppDelegate::kDidEnterBackground, AppDelegate::kWillEnterForeground}) {
        director.getEventDispatcher().addCustomListener(name, [&events, name] { events.push_back(name); });
    }

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    // One frame runs before the checks, giving work left for the next frame a chance to show.
    director.stepFrame(zw::Director::kFrameInterval);

    EXPECT_EQ(events, (std::vector<std::string>{"DidEnterBackGround", "WillEnterForeGround"}));
    // Compares pointers: the same scene object must still run, not a new one like it.
    EXPECT_EQ(director.getRunningScene(), scene);
}

}  // namespace
