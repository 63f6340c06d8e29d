// The game's manager of house ads (the maker's other apps, shown as a pop-up
// alert and as a strip of icons) and of analytics events, both through the
// host's cloud bridge. One instance for the process, created on first use and
// never destroyed.
#pragma once

#include <string>
#include <vector>

#include "zw/Math.h"

namespace zw {
class Node;
class Sprite;
}  // namespace zw

// One house-ad alert as the host delivered it.
struct HouseAlert {
    std::string link;     // opened when the player taps the alert
    std::string content;  // handed back to the host unchanged to show the alert
    bool priority = false;  // true: goes to the front of the order
};

// One house-ad icon. The sprite carries one extra reference, taken when the
// icon is made and kept for the whole run.
struct HouseIcon {
    zw::Sprite* sprite = nullptr;
    bool priority = false;  // true: goes to the front of the order
    std::string link;       // opened when the icon is tapped
};

class FireBaseBridge {
public:
    static FireBaseBridge* getInstance();

    // Launch requests: each one host call that returns at once.
    void setUp();
    void loadingHouseIcons();
    // showWhenLoaded: show one alert as soon as all alerts have arrived.
    void loadingAlertHouseAd(bool showWhenLoaded);

    // Process-wide values beside the instance, read by the native entry points.
    static std::vector<HouseAlert> alertObjects;
    static int alertCount;  // alerts the host announced
    static int iconCount;   // icons the host announced
    static bool _doCallback;

private:
    FireBaseBridge() = default;

    bool cancelled = false;          // blocks showing an alert once set
    std::vector<HouseIcon> icons;    // delivered, later the ones chosen for the strip
    zw::Node* banner = nullptr;      // the strip on screen, not owned
    zw::Size bannerSize;             // requested size of the strip
    int iconCountWanted = 0;         // icons requested for the strip
};
