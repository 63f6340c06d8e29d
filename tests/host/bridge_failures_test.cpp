// Hosts that lack a method: a required one is a development-time assertion
// naming the operation, an optional one is silently not called.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FireBaseBridge.h"
#include "GameCenterBridge.h"
#include "InterstitialBridge.h"
#include "NativeBridge.h"
#include "host/HostAssert.h"
#include "host/RecordingHost.h"

using host::HostClass;

namespace {

// These tests take one method away from a RecordingHost and run the bridge operation that needs
// it. Operations in the required list must raise one assertion that names them; those in the
// optional list must return without a call or a message. AssertHookScope catches the assertions so
// that a test can read them, and the death test leaves it out to see the real abort. The order
// inside a case matters: the host first, then the removal, then the hook, then the call.
struct MissingCase {
    const char* operation;
    std::function<void()> run;
    HostClass cls;
    const char* method;
    const char* signature;
};

// The operation text is what the assertion has to contain, not just a label. The reportFloatScore
// row runs reportIntScore, which forwards to it, so the message carries the name of the function
// that does the lookup. The list is a local static, built on first use and valid for the rest of
// the run.
const std::vector<MissingCase>& requiredCases() {
    static const std::vector<MissingCase> cases{
        {"NativeBridge::openShareMenu", [] { NativeBridge::openShareMenu("t", "/p.png"); }, HostClass::Activity,
         "postTweet", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"NativeBridge::createLeaderBoard", [] { NativeBridge::createLeaderBoard(); }, HostClass::Activity,
         "createLeaderBoard", "(I)V"},
        {"GameCenterBridge::authenticateLocalPlayer", [] { GameCenterBridge::authenticateLocalPlayer(); },
         HostClass::RankingBridge, "authenticateGameCenter", "()V"},
        {"GameCenterBridge::reportFloatScore", [] { GameCenterBridge::reportIntScore("b", 5); },
         HostClass::RankingBridge, "reportFloatScore", "(Ljava/lang/String;FI)V"},
        {"GameCenterBridge::showRanking", [] { GameCenterBridge::showRanking(); }, HostClass::RankingBridge,
         "showLeaderBoard", "()V"},
        {"FireBaseBridge::setUp", [] { FireBaseBridge::getInstance()->setUp(); }, HostClass::CloudBridge,
         "setUpFirebase", "(Ljava/lang/String;)V"},
        {"FireBaseBridge::loadingHouseIcons", [] { FireBaseBridge::getInstance()->loadingHouseIcons(); },
         HostClass::CloudBridge, "loadingIconHouseAd", "()V"},
        {"FireBaseBridge::loadingAlertHouseAd", [] { FireBaseBridge::getInstance()->loadingAlertHouseAd(false); },
         HostClass::CloudBridge, "loadingAlertHouseAd", "()V"},
    };
    return cases;
}

// Here the operation text serves as the trace label. openShareMenu appears in both lists: with
// text alone a missing postTweet is tolerated, with an image it is an error. The two differ by
// signature, so the signature must match exactly for the right form to be removed.
const std::vector<MissingCase>& optionalCases() {
    static const std::vector<MissingCase> cases{
        {"openUrl", [] { NativeBridge::openUrl("https://zwoop.example/"); }, HostClass::Activity, "openUrl",
         "(Ljava/lang/String;)V"},
        {"openShareMenu(text)", [] { NativeBridge::openShareMenu("t"); }, HostClass::Activity, "postTweet",
         "(Ljava/lang/String;)V"},
        {"fireLocalNotification", [] { NativeBridge::fireLocalNotification(5, "t"); }, HostClass::Activity,
         "showLocalNotification", "(Ljava/lang/String;II)V"},
        {"cancelAllLocalNotification", [] { NativeBridge::cancelAllLocalNotification(); }, HostClass::Activity,
         "cancelAllLocalNotification", "()V"},
        {"createPlusOneButton", [] { NativeBridge::createPlusOneButton(1, 2, 3, 4); }, HostClass::Activity,
         "createPlusOneButton", "(FFFF)V"},
        {"removePlusOneButton", [] { NativeBridge::removePlusOneButton(); }, HostClass::Activity,
         "removePlusOneButton", "()V"},
        {"launchAdmobInterstitial", [] { InterstitialBridge::launchAdmobInterstitial(); }, HostClass::Activity,
         "launchAdmobInterstitial", "()V"},
        {"launchZucksInterstitial", [] { InterstitialBridge::launchZucksInterstitial(); }, HostClass::Activity,
         "launchZucksInterstitial", "()V"},
    };
    return cases;
}

// Collects assertion messages instead of aborting, for the length of a test.
class AssertHookScope {
public:
    AssertHookScope() {
        // The hook holds a pointer to this object, so the scope has to stay where it was created
        // until it ends.
        host::setAssertHook([this](const std::string& m) { messages.push_back(m); });
    }
    // An empty hook brings the default behaviour back. Without this a later assertion would write
    // to a destroyed object, and the death test would not abort.
    ~AssertHookScope() { host::setAssertHook({}); }
    std::vector<std::string> messages;
};

}  // namespace

TEST(BridgeFailures, MissingRequiredMethodFailsAnAssertionNamingTheOperation) {
    // In a build without assertions a missing method raises no message, so there is nothing to
    // check.
    if (!host::kAssertionsEnabled) GTEST_SKIP() << "assertions are off in this build";
    for (const MissingCase& c : requiredCases()) {
        SCOPED_TRACE(c.operation);
        // Built anew for each case, which also brings back the method the previous case removed,
        // so one method at a time is absent.
        host::RecordingHost rec;
        rec.removeMethod(c.cls, c.method, c.signature);
        AssertHookScope hook;
        // With the hook set, a failed assertion returns to the bridge instead of aborting, so the
        // bridge must also get through the rest of its function without the method.
        c.run();
        EXPECT_TRUE(rec.calls().empty());
        // Exactly one message, and an ASSERT since the next line reads the first entry.
        ASSERT_EQ(hook.messages.size(), 1u);
        EXPECT_NE(hook.messages[0].find(c.operation), std::string::npos) << hook.messages[0];
    }
}

TEST(BridgeFailures, MissingOptionalMethodIsSilentlySkipped) {
    for (const MissingCase& c : optionalCases()) {
        SCOPED_TRACE(c.operation);
        host::RecordingHost rec;
        rec.removeMethod(c.cls, c.method, c.signature);
        AssertHookScope hook;
        c.run();
        EXPECT_TRUE(rec.calls().empty());
        // Together with the empty call list this is what silent means here: the operation ends
        // with no trace on either side.
        EXPECT_TRUE(hook.messages.empty());
    }
}

TEST(BridgeFailuresDeathTest, MissingRequiredMethodAbortsWithoutAHook) {
    if (!host::kAssertionsEnabled) GTEST_SKIP() << "assertions are off in this build";
    // In this style the child process runs the test binary again from the start instead of going
    // on from a fork, which is the sounder choice if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process, so the host made there and its missing method don't
    // affect this one. The text is matched against what the child writes to its error output
    // before it dies.
    EXPECT_DEATH(
        {
            host::RecordingHost rec;
            rec.removeMethod(HostClass::RankingBridge, "showLeaderBoard", "()V");
            GameCenterBridge::showRanking();
        },
        "GameCenterBridge::showRanking");
}
