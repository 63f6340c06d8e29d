// The host's layer over the game: one root node, set as the director's overlay,
// that holds the host's own screens (the banner, house-ad alerts, interstitials,
// the reward video) by z-order and carries the host's timers, which keep running
// while the game is paused. Frame thread only.
#pragma once

#include <string>

#include "zw/Ref.h"

namespace zw {
class Node;
}  // namespace zw

namespace host {

class HostOverlay {
public:
    // Stacking of the host's screens, back to front.
    enum Layer {
        kBannerLayer = 0, kHouseAlertLayer = 10, kLeaderboardLayer = 15, kInterstitialLayer = 20, kVideoLayer = 30
    };

    HostOverlay();
    // Takes the root off the director when it is still the overlay there.
    ~HostOverlay();
    HostOverlay(const HostOverlay&) = delete;
    HostOverlay& operator=(const HostOverlay&) = delete;

    // The root, made the director's overlay first when it is not. After a director
    // reset (which drops the overlay with its timers) a fresh root is made.
    zw::Node* root();
    // Puts `screen` on the overlay at `layer`, named `name`, replacing the screen
    // of that name already there.
    void show(zw::Node* screen, int layer, const std::string& name);
    // Removes the screen named `name`; returns whether there was one.
    bool hide(const std::string& name);
    // The root while it is the director's overlay, else nullptr (makes nothing).
    zw::Node* current() const { return installed() ? root_.get() : nullptr; }
    // The screen named `name` on the overlay now, or nullptr.
    zw::Node* find(const std::string& name) const;

private:
    bool installed() const;
    zw::RefPtr<zw::Node> root_;
};

}  // namespace host
