// The host application on a desktop: pages open in the desktop's browser (http
// and https only), shares are saved to a folder, the leaderboard is a local
// file; the reward video, interstitials, house ads and the banner are drawn over
// the game on the director's overlay, as the phone's SDKs would; what a desktop
// cannot do (notifications, the plus-one button, analytics, the cloud set-up) is
// logged. While alive it is the registered host and the installed reward-video
// SDK (ZWOOP_VIDEO=ok|fail|never picks how its videos behave).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "host/DesktopBanner.h"
#include "host/DesktopInterstitials.h"
#include "host/DesktopRewardVideo.h"
#include "host/HostArgs.h"
#include "host/HostOverlay.h"
#include "host/HouseAdFeed.h"
#include "host/LocalLeaderboard.h"
#include "host/ShareFolder.h"

namespace host {

class DesktopHost {
public:
    // Opens an address with the desktop's handler; returns whether it did.
    using UrlOpener = std::function<bool(const std::string& url)>;

    // Registers every desktop method. Files go to the engine's writable folder as
    // it is now. The default opener is the engine's system handler. Videos behave
    // as ZWOOP_VIDEO says.
    explicit DesktopHost(UrlOpener opener = {});
    // Gives the registry back to a test's recording host when one is alive, else
    // leaves it empty; the SDK installed before comes back.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // The program's host, registered for the whole run (call once the writable
    // folder is set).
    static DesktopHost& install();
    // The overlay screen "showLeaderBoard" puts up (the local leaderboard's bests).
    static constexpr const char* kLeaderboardName = "Leaderboard";
    static constexpr const char* kLeaderboardCloseName = "LeaderboardClose";
    // How that screen shows a board, as a phone's leaderboard service is told by the
    // game's maker: a title in both languages and the text of a score. A board not
    // described shows its identifier and the score with two decimals.
    struct BoardLook {
        std::string english;
        std::string japanese;
        std::function<std::string(float)> scoreText;
    };
    void describeBoard(const std::string& id, BoardLook look);
    const std::map<std::string, BoardLook>& boardLooks() const { return boardLooks_; }
    // The banner goes up at the start of the next frame and stays, as the phone's
    // host shows it by itself (the program asks for it for the game, not the gallery).
    void showBannerFromFirstFrame();

    // True for http:// and https:// addresses with a host name and no blanks or
    // control characters.
    static bool isOpenableUrl(const std::string& url);

    bool openUrl(const std::string& url);
    LocalLeaderboard& leaderboard() { return leaderboard_; }
    ShareFolder& shares() { return shares_; }
    HostOverlay& overlay() { return overlay_; }
    DesktopRewardVideo& rewardVideo() { return video_; }
    DesktopInterstitials& interstitials() { return interstitials_; }
    HouseAdFeed& houseAds() { return houseAds_; }
    DesktopBanner& banner() { return banner_; }

private:
    void registerActivity();
    void registerCloudBridge();
    void registerRankingBridge();
    UrlOpener opener_;
    LocalLeaderboard leaderboard_;
    std::map<std::string, BoardLook> boardLooks_;
    ShareFolder shares_;
    // The overlay outlives the screens drawn on it (declared first).
    HostOverlay overlay_;
    DesktopRewardVideo video_;
    DesktopInterstitials interstitials_;
    HouseAdFeed houseAds_;
    DesktopBanner banner_;
};

}  // namespace host
