// The host application on a desktop: pages open in the desktop's browser (http
// and https only), shares are saved to a folder, the leaderboard is a local
// file, and everything a desktop cannot do (notifications, the plus-one button,
// interstitials, analytics, the cloud) is logged. While alive it is the
// registered host.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/HostArgs.h"
#include "host/LocalLeaderboard.h"
#include "host/ShareFolder.h"

namespace host {

class DesktopHost {
public:
    // Opens an address with the desktop's handler; returns whether it did.
    using UrlOpener = std::function<bool(const std::string& url)>;

    // Registers every desktop method. Files go to the engine's writable folder as
    // it is now. The default opener is the engine's system handler.
    explicit DesktopHost(UrlOpener opener = {});
    // Leaves the registry empty.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // The program's host, registered for the whole run (call once the writable
    // folder is set).
    static DesktopHost& install();

    // True for http:// and https:// addresses with a host name and no blanks or
    // control characters.
    static bool isOpenableUrl(const std::string& url);

    bool openUrl(const std::string& url);
    LocalLeaderboard& leaderboard() { return leaderboard_; }
    ShareFolder& shares() { return shares_; }

private:
    void registerActivity();
    void registerCloudBridge();
    void registerRankingBridge();
    UrlOpener opener_;
    LocalLeaderboard leaderboard_;
    ShareFolder shares_;
};

}  // namespace host
