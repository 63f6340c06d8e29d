/*
 * Answers the game's host calls on the desktop. The constructor loads the stored scores, empties
 * HostRegistry and fills it with handlers for the activity, the cloud bridge and the ranking
 * bridge. A handler is registered under class, method name and JNI signature, reads its arguments
 * by position, and either passes them to a member or writes a log line. Ads and the leaderboard
 * screen share one overlay. Addresses from the game, the banner and the interstitials go through
 * openUrl, which checks them before the opener runs.
 */
#include "host/DesktopHost.h"

#include "LeaderboardCard.h"

#include <cctype>

#include "host/HostRegistry.h"
#include "host/RecordingHost.h"
#include "zw/Device.h"
#include "zw/Director.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Printable.h"

namespace host {
namespace {

// JNI signature of a method that takes one string and returns nothing; the text has to match the
// signature the caller uses.
constexpr const char* kString = "(Ljava/lang/String;)V";

// Only `s` is lowered, so `prefix` must be given in lower case. The cast keeps bytes above 0x7f
// from reaching tolower as negative values, which is undefined.
bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

// An empty `opener` falls back to the system's. The address callbacks and the registered handlers
// capture `this`, so the host must stay at one address while they can run.
DesktopHost::DesktopHost(UrlOpener opener)
    : opener_(opener ? std::move(opener) : UrlOpener(zw::openUrlWithSystem)),
      leaderboard_(zw::FileUtils::instance().getWritablePath()),
      shares_(zw::FileUtils::instance().getWritablePath()),
      video_(overlay_, DesktopRewardVideo::modeFromEnvironment()),
      interstitials_(overlay_, [this](const std::string& url) { openUrl(url); }),
      houseAds_(overlay_),
      banner_(overlay_, [this](const std::string& url) { openUrl(url); }) {
    // Loading comes before registration: a score reported against an empty table would count as a
    // best, and its save would replace the stored file.
    leaderboard_.load();
    // Clearing has to precede the three register calls, or it would drop their handlers too.
    HostRegistry::instance().clear();
    registerActivity();
    registerCloudBridge();
    registerRankingBridge();
}

DesktopHost::~DesktopHost() {
    // The registry's handlers point at this object and must not remain after it. When no recording
    // host takes over again, the registry is emptied instead.
    if (!RecordingHost::reinstallNewest()) HostRegistry::instance().clear();
}

// Never destroyed, like the game's managers: its screens hold fonts and pictures
// that must not outlive the engine's shutdown.
DesktopHost& DesktopHost::install() {
    // The constructor runs on the first call only; later calls return the same host and leave the
    // registry as it is.
    static DesktopHost* host = new DesktopHost();
    return *host;
}

void DesktopHost::showBannerFromFirstFrame() {
    // The banner is put up on the director's next frame, not inside this call, so the host must
    // still exist then.
    zw::Director::instance().runOnNextFrame([this] { banner_.show(); });
}

bool DesktopHost::isOpenableUrl(const std::string& url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // A slash, question mark or hash right after the scheme means that the host name is empty.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Spaces, control characters and DEL are refused anywhere in the address. The unsigned
        // value matters: as signed chars, UTF-8 bytes would be negative and fall under the 0x20
        // limit.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool DesktopHost::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        // A refused address may hold control characters, so it is logged through printable; an
        // accepted one has none left.
        zw::log("openUrl: refused \"%s\" (only http and https addresses are opened)", zw::printable(url).c_str());
        return false;
    }
    zw::log("openUrl: %s", url.c_str());
    return opener_(url);
}

void DesktopHost::registerActivity() {
    HostRegistry& reg = HostRegistry::instance();
    const HostClass a = HostClass::Activity;
    reg.add(a, "launchAdmobInterstitial", "()V",
            [this](const HostArgs&) { interstitials_.show(InterstitialNetwork::First); });
    reg.add(a, "launchZucksInterstitial", "()V",
            [this](const HostArgs&) { interstitials_.show(InterstitialNetwork::Second); });
    reg.add(a, "openUrl", kString, [this](const HostArgs& args) { openUrl(argString(args, 0)); });
    // postTweet is registered under two signatures, with one string or with two; both end in a
    // saved share.
    reg.add(a, "postTweet", kString, [this](const HostArgs& args) { shares_.save(argString(args, 0)); });
    reg.add(a, "postTweet", "(Ljava/lang/String;Ljava/lang/String;)V",
            [this](const HostArgs& args) { shares_.save(argString(args, 0), argString(args, 1)); });
    reg.add(a, "showLocalNotification", "(Ljava/lang/String;II)V", [](const HostArgs& args) {
        zw::log("notification in %d s (%d): %s", argInt(args, 1), argInt(args, 2), argString(args, 0).c_str());
    });
    reg.add(a, "cancelAllLocalNotification", "()V",
            [](const HostArgs&) { zw::log("notifications: all cancelled"); });
    reg.add(a, "createPlusOneButton", "(FFFF)V", [](const HostArgs& args) {
        zw::log("plus-one button at (%g, %g) size %g x %g", static_cast<double>(argFloat(args, 0)),
                static_cast<double>(argFloat(args, 1)), static_cast<double>(argFloat(args, 2)),
                static_cast<double>(argFloat(args, 3)));
    });
    reg.add(a, "removePlusOneButton", "()V", [](const HostArgs&) { zw::log("plus-one button removed"); });
    reg.add(a, "createLeaderBoard", "(I)V", [this](const HostArgs& args) {
        const bool ok = leaderboard_.create();
        zw::log("leaderboard %s (%d)", ok ? "ready" : "could not be created", argInt(args, 0));
    });
}

// House ads come from the assets' list after a short delay (HouseAdFeed).
void DesktopHost::registerCloudBridge() {
    HostRegistry& reg = HostRegistry::instance();
    const HostClass c = HostClass::CloudBridge;
    reg.add(c, "setUpFirebase", kString,
            [](const HostArgs& args) { zw::log("cloud: set up with bucket %s", argString(args, 0).c_str()); });
    reg.add(c, "loadingAlertHouseAd", "()V", [this](const HostArgs&) { houseAds_.loadAlerts(); });
    reg.add(c, "loadingIconHouseAd", "()V", [this](const HostArgs&) { houseAds_.loadIcons(); });
    reg.add(c, "showHouseAlert", kString, [this](const HostArgs& args) { houseAds_.showAlert(argString(args, 0)); });
    reg.add(c, "analyticsWithName", kString,
            [](const HostArgs& args) { zw::log("analytics: %s", argString(args, 0).c_str()); });
    reg.add(c, "analyticsWithParameters", "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V",
            [](const HostArgs& args) {
                // Argument 0 is the event's name; keys and values follow as two parallel arrays.
                const StringArray keys = argStrings(args, 1), values = argStrings(args, 2);
                std::string pairs;
                // Stops at the shorter array, so a key without a value is left out. Keys a, b and
                // the single value 1 give "a=1".
                for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
                    pairs += (i ? ", " : "") + keys[i] + "=" + values[i];
                }
                zw::log("analytics: %s {%s}", argString(args, 0).c_str(), pairs.c_str());
            });
}

// Describing the same id again replaces its look. A leaderboard already on screen keeps its texts,
// since the card writes them while it is built.
void DesktopHost::describeBoard(const std::string& id, BoardLook look) { boardLooks_[id] = std::move(look); }

void DesktopHost::registerRankingBridge() {
    HostRegistry& reg = HostRegistry::instance();
    const HostClass r = HostClass::RankingBridge;
    reg.add(r, "authenticateGameCenter", "()V", [this](const HostArgs&) {
        zw::log("leaderboard: local player signed in (%zu boards)", leaderboard_.bests().size());
    });
    reg.add(r, "showLeaderBoard", "()V", [this](const HostArgs&) {
        leaderboard_.logTable();
        // The card shows the bests as they are at this moment; a score reported later appears the
        // next time it is opened. Closing hides the card by the name it was shown under.
        overlay_.show(LeaderboardCard::create(zw::Director::instance().getVisibleSize(), leaderboard_.bests(),
                                              boardLooks_, [this] { overlay_.hide(kLeaderboardName); }),
                      HostOverlay::kLeaderboardLayer, kLeaderboardName);
    });
    reg.add(r, "reportFloatScore", "(Ljava/lang/String;FI)V", [this](const HostArgs& args) {
        const std::string id = argString(args, 0);
        const float score = argFloat(args, 1);
        // False covers a refused score as well as one that does not beat the stored best, so the
        // log line alone does not tell them apart.
        const bool best = leaderboard_.report(id, score);
        zw::log("leaderboard: %s reported %.2f (kind %d)%s", id.c_str(), static_cast<double>(score),
                argInt(args, 2), best ? ", a new best" : "");
    });
}

}  // namespace host
