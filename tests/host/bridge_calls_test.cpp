// Every native-service bridge operation reaches the right host method with the
// right arguments and writes exactly its log lines.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BannerBridge.h"
#include "BuildSettings.h"
#include "FireBaseBridge.h"
#include "GameCenterBridge.h"
#include "InterstitialBridge.h"
#include "NativeBridge.h"
#include "host/HostRegistry.h"
#include "host/RecordingHost.h"
#include "zw/Log.h"

using host::HostArgs;
using host::HostCall;
using host::HostClass;

namespace {

// These tests call the static bridge functions the game uses and compare what arrives at the host
// with a table. A RecordingHost stands in for the native side and keeps the calls it receives,
// while a LogCapture holds the log lines of the same run. Methods are told apart by class, name
// and JNI signature, so the two forms of postTweet count as different ones. The last two tests
// look at shared static state: the alert flag and the overridable build settings.
constexpr const char* kStr = "(Ljava/lang/String;)V";

// One bridge operation with everything it may cause. An empty calls or logLines list is a claim as
// well: nothing is called, or nothing is logged.
struct BridgeCase {
    const char* name;
    std::function<void()> run;
    std::vector<HostCall> calls;
    std::vector<std::string> logLines;
};

// Some rows show how the bridge reshapes its arguments. fireLocalNotification(3600, text) reaches
// the host as text, 3600 and a fixed 1, createLeaderBoard() sends a fixed 100, and
// reportIntScore(1234) goes through reportFloatScore as 1234.0 with a last argument of 0. The
// notification registration and both banner operations have no effect on this host.
// loadingAlertHouseAd(true) passes no argument on, since its flag travels separately.
std::vector<BridgeCase> bridgeCases() {
    // Read from the settings in force when the table is built, so the setUp row holds as long as
    // they don't change before it runs.
    const std::string bucket = BuildSettings::getBucketAddress();
    return {
        {"openUrl", [] { NativeBridge::openUrl("https://zwoop.example/review"); },
         {{HostClass::Activity, "openUrl", kStr, {std::string("https://zwoop.example/review")}}}, {}},
        {"openShareMenu(text)", [] { NativeBridge::openShareMenu("跳んだ!"); },
         {{HostClass::Activity, "postTweet", kStr, {std::string("跳んだ!")}}}, {}},
        {"openShareMenu(text, image)", [] { NativeBridge::openShareMenu("跳んだ!", "/data/screenshot.png"); },
         {{HostClass::Activity, "postTweet", "(Ljava/lang/String;Ljava/lang/String;)V",
           {std::string("跳んだ!"), std::string("/data/screenshot.png")}}},
         {}},
        {"registerNotificationSetteing", [] { NativeBridge::registerNotificationSetteing(); }, {}, {}},
        {"fireLocalNotification", [] { NativeBridge::fireLocalNotification(3600, "Come back!"); },
         {{HostClass::Activity, "showLocalNotification", "(Ljava/lang/String;II)V",
           {std::string("Come back!"), 3600, 1}}},
         {"3600秒後に通知発行"}},
        {"cancelAllLocalNotification", [] { NativeBridge::cancelAllLocalNotification(); },
         {{HostClass::Activity, "cancelAllLocalNotification", "()V", {}}}, {"通知をキャンセル"}},
        {"createPlusOneButton", [] { NativeBridge::createPlusOneButton(10.f, 20.5f, 300.f, 40.f); },
         {{HostClass::Activity, "createPlusOneButton", "(FFFF)V", {10.f, 20.5f, 300.f, 40.f}}},
         {"プラスワンボタンを生成します。{10.000000,20.500000,300.000000,40.000000}"}},
        {"removePlusOneButton", [] { NativeBridge::removePlusOneButton(); },
         {{HostClass::Activity, "removePlusOneButton", "()V", {}}}, {}},
        {"createLeaderBoard", [] { NativeBridge::createLeaderBoard(); },
         {{HostClass::Activity, "createLeaderBoard", "(I)V", {100}}}, {"送るスコア100"}},
        {"authenticateLocalPlayer", [] { GameCenterBridge::authenticateLocalPlayer(); },
         {{HostClass::RankingBridge, "authenticateGameCenter", "()V", {}}}, {}},
        {"reportFloatScore", [] { GameCenterBridge::reportFloatScore("board", 812.25f, 2); },
         {{HostClass::RankingBridge, "reportFloatScore", "(Ljava/lang/String;FI)V",
           {std::string("board"), 812.25f, 2}}},
         {}},
        {"reportIntScore", [] { GameCenterBridge::reportIntScore("board", 1234); },
         {{HostClass::RankingBridge, "reportFloatScore", "(Ljava/lang/String;FI)V",
           {std::string("board"), 1234.0f, 0}}},
         {}},
        {"showRanking", [] { GameCenterBridge::showRanking(); },
         {{HostClass::RankingBridge, "showLeaderBoard", "()V", {}}}, {}},
        {"launchAdmobInterstitial", [] { InterstitialBridge::launchAdmobInterstitial(); },
         {{HostClass::Activity, "launchAdmobInterstitial", "()V", {}}}, {}},
        {"launchZucksInterstitial", [] { InterstitialBridge::launchZucksInterstitial(); },
         {{HostClass::Activity, "launchZucksInterstitial", "()V", {}}}, {}},
        {"createBanner", [] { BannerBridge::createBanner(); }, {}, {}},
        {"removeBanner", [] { BannerBridge::removeBanner(); }, {}, {}},
        {"FireBaseBridge::setUp", [] { FireBaseBridge::getInstance()->setUp(); },
         {{HostClass::CloudBridge, "setUpFirebase", kStr, {bucket}}}, {}},
        {"FireBaseBridge::loadingHouseIcons", [] { FireBaseBridge::getInstance()->loadingHouseIcons(); },
         {{HostClass::CloudBridge, "loadingIconHouseAd", "()V", {}}}, {}},
        {"FireBaseBridge::loadingAlertHouseAd", [] { FireBaseBridge::getInstance()->loadingAlertHouseAd(true); },
         {{HostClass::CloudBridge, "loadingAlertHouseAd", "()V", {}}}, {}},
    };
}

}  // namespace

TEST(BridgeCalls, EachOperationCallsItsHostMethodAndLogsItsLines) {
    for (const BridgeCase& c : bridgeCases()) {
        SCOPED_TRACE(c.name);
        // A new host and a new log for each case, so the comparisons below see this operation
        // alone.
        host::RecordingHost rec;
        zw::LogCapture log;
        c.run();
        // Whole lists are compared, so an extra call, a missing one or a different order fails,
        // not just a wrong argument.
        EXPECT_EQ(rec.calls(), c.calls);
        EXPECT_EQ(log.lines(), c.logLines);
    }
}

TEST(BridgeCalls, AlertLoadingSetsTheShowFlagBeforeAskingTheHost) {
    host::RecordingHost rec;
    // The order helps: on the second pass the flag is still true from the first, so a bridge that
    // set it after the call would show the host true where false is expected.
    for (bool show : {true, false}) {
        // Starts as the opposite of the expected value, so the test also fails if the host is
        // never called.
        bool flagSeenByHost = !show;
        // Registers a handler under the same class, name and signature the bridge looks up. It
        // reads the flag at the moment of the call, which is the point of the test.
        host::HostRegistry::instance().add(HostClass::CloudBridge, "loadingAlertHouseAd", "()V",
                                           [&](const HostArgs&) { flagSeenByHost = FireBaseBridge::_doCallback; });
        FireBaseBridge::getInstance()->loadingAlertHouseAd(show);
        EXPECT_EQ(flagSeenByHost, show);
        // The flag must still hold after the call, because the host gets no argument that tells it
        // whether to show the alert.
        EXPECT_EQ(FireBaseBridge::_doCallback, show);
    }
}

TEST(BridgeCalls, BuildSettingsOverrideReachesTheHostAndRestores) {
    host::RecordingHost rec;
    // Starting from the defaults leaves the other settings as they are and changes the bucket
    // alone.
    BuildSettings::Values v = BuildSettings::getDefaults();
    v.bucketAddress = "https://zwoop.example/test-bucket";
    BuildSettings::override(v);
    FireBaseBridge::getInstance()->setUp();
    // The override is static state: restoring it lets the second setUp() show the default again
    // and keeps the change from reaching later tests.
    BuildSettings::restoreDefaults();
    FireBaseBridge::getInstance()->setUp();
    // An ASSERT, because the next lines index both entries.
    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.calls()[0].args, HostArgs{std::string("https://zwoop.example/test-bucket")});
    EXPECT_EQ(rec.calls()[1].args, HostArgs{BuildSettings::getDefaults().bucketAddress});
    EXPECT_TRUE(BuildSettings::isValidAppId(BuildSettings::getRewardVideoAppId()));
    EXPECT_FALSE(BuildSettings::isValidAppId("000000000000000000zwoop0"));
}
