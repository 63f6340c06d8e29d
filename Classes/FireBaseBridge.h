// The game's manager of house ads (the maker's other apps, shown as a pop-up
// alert and as a strip of icons) and of analytics events, both through the
// host's cloud bridge. One instance for the process, created on first use and
// never destroyed; it is the receiver of the cloud bridge's native entry points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/HouseAdReceiver.h"
#include "zw/Math.h"
#include "zw/Node.h"
#include "zw/Ref.h"

namespace zw {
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

class FireBaseBridge : public host::HouseAdReceiver {
public:
    // Creates the instance on first use and registers it for the host's deliveries.
    static FireBaseBridge* getInstance();

    // Launch requests: each one host call that returns at once.
    void setUp();
    void loadingHouseIcons();
    // showWhenLoaded: show one alert as soon as all alerts have arrived.
    void loadingAlertHouseAd(bool showWhenLoaded);

    // ---- native entry points (frame thread) -----------------------------
    // Parallel arrays; when their lengths differ only the common part is used.
    void gotAlerts(const host::StringArray& links, const host::StringArray& contents,
                   const std::vector<bool>& priorities) override;
    void gotIcons(const host::StringArray& links, const std::vector<host::ByteArray>& images,
                  const std::vector<bool>& priorities) override;
    // true: the player chose to open the shown alert's link.
    void clickHouseAlertUrl(bool clicked) override;

    // ---- alerts ------------------------------------------------------------
    // Stores one alert; once all announced alerts are here they are shuffled and,
    // when asked for at loading, the first one is shown.
    void addAlertInfos(const std::string& content, const std::string& link, bool priority);
    // Random order, priority alerts first.
    void shuffleAlerts();
    // Asks the host to show the first alert, unless there is none or it was cancelled.
    void showHouseAlert();
    void cancelShowAlertHouseAd();
    // Opens the first alert's link; nothing when no alert is stored.
    void clickedHouseAlert();

    // ---- icons ---------------------------------------------------------------
    // Turns one delivered picture file into an icon. Bytes that do not decode give
    // one log line and no icon, and that icon is no longer waited for.
    void createSprite(const uint8_t* bytes, std::size_t length, const std::string& link, bool priority);
    // A new, empty, invisible strip of `size` units holding up to `count` icons,
    // filled now or when the last icon arrives. The caller adds it to its scene.
    zw::Sprite* getIconBanner(const zw::Size& size, int count);
    // Chooses the icons for the current strip and lays them out in it.
    void addIconOnBanner();
    // Forgets the current strip (the scene holding it removes it).
    void deleteIconBanner();

    // ---- analytics -----------------------------------------------------------
    void analyticsWithName(const std::string& name);
    // Keys and values pair up by index; extra ones on the longer side are dropped.
    void analyticsWithParameters(const std::string& name, const std::vector<std::string>& keys,
                                 const std::vector<std::string>& values);

    // Icons held now (delivered, later those chosen for the strip), for tests.
    const std::vector<HouseIcon>& getIcons() const { return icons; }
    zw::Node* getCurrentBanner() const { return banner.get(); }
    // Forgets every alert, icon and strip and lifts the cancel (tests, between cases).
    void clearHouseAds();

    // Process-wide values beside the instance, read by the native entry points.
    static std::vector<HouseAlert> alertObjects;
    static int alertCount;  // alerts the host announced
    static int iconCount;   // icons the host announced (less those that did not decode)
    static bool _doCallback;

private:
    FireBaseBridge() = default;
    // The strip, unless its scene has removed it since.
    zw::Node* bannerOnScreen();

    bool cancelled = false;          // blocks showing an alert once set
    std::vector<HouseIcon> icons;    // delivered, later the ones chosen for the strip
    // The strip on screen. Held, so that a strip whose scene has gone is seen to
    // have no parent rather than left dangling.
    zw::RefPtr<zw::Node> banner;
    zw::Size bannerSize;             // requested size of the strip
    int iconCountWanted = 0;         // icons requested for the strip
};
