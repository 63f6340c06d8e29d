// The interstitial advertisements on the desktop: "launchAdmobInterstitial" and
// "launchZucksInterstitial" each put a full-screen card over the game, styled per
// network so one sees which was drawn. The close button takes it away; the open
// button opens the advertised page and takes it away. One card at a time: a new
// one replaces the one on screen. The game keeps running underneath.
#pragma once

#include <functional>
#include <string>

namespace host {

class HostOverlay;

enum class InterstitialNetwork { First, Second };  // launchAdmobInterstitial, launchZucksInterstitial

class DesktopInterstitials {
public:
    static constexpr const char* kCardName = "Interstitial";
    static constexpr const char* kCloseName = "InterstitialClose";
    static constexpr const char* kOpenName = "InterstitialOpen";

    // `openLink` opens an advertised page (the desktop host's openUrl).
    DesktopInterstitials(HostOverlay& overlay, std::function<void(const std::string&)> openLink);
    ~DesktopInterstitials();
    DesktopInterstitials(const DesktopInterstitials&) = delete;
    DesktopInterstitials& operator=(const DesktopInterstitials&) = delete;

    void show(InterstitialNetwork network);
    bool isShowing() const;
    // The network of the card on screen (meaningful while isShowing()).
    InterstitialNetwork shownNetwork() const { return shown_; }

    static const char* networkName(InterstitialNetwork network);
    // The page each network's card advertises.
    static const char* advertisedLink(InterstitialNetwork network);

private:
    void close();
    HostOverlay& overlay_;
    std::function<void(const std::string&)> openLink_;
    InterstitialNetwork shown_ = InterstitialNetwork::First;
};

}  // namespace host
