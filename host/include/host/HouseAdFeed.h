// The desktop's house ads, standing in for the cloud: the alerts and icons listed
// in a property list among the assets (kFile) are delivered through the native
// entry points kDeliveryDelay seconds of frame time after the game asks for them,
// on the frame thread. The shown alert is a card with an open and a close button,
// answered through the alert-tap entry point (true for open, false for close).
//
// The file: a dictionary with "alerts" (each: "content" - the key the game hands
// back to show it, "link", "priority", "picture", "title"/"title_jp",
// "message"/"message_jp") and "icons" (each: "link", "picture", "priority").
// Entries without a link, or without a content or a readable picture, are skipped
// with a log line; an unreadable file delivers nothing.
#pragma once

#include <string>

namespace host {

class HostOverlay;

class HouseAdFeed {
public:
    static constexpr const char* kFile = "housead/houseads.plist";
    static constexpr float kDeliveryDelay = 1.5f;
    static constexpr const char* kAlertName = "HouseAlert";
    static constexpr const char* kOpenName = "HouseAlertOpen";
    static constexpr const char* kCloseName = "HouseAlertClose";

    explicit HouseAdFeed(HostOverlay& overlay, std::string file = kFile);
    ~HouseAdFeed();
    HouseAdFeed(const HouseAdFeed&) = delete;
    HouseAdFeed& operator=(const HouseAdFeed&) = delete;

    // "loadingAlertHouseAd" and "loadingIconHouseAd".
    void loadAlerts();
    void loadIcons();
    // "showHouseAlert": the card of the alert whose content this is (an unknown
    // content is shown as the alert's text). Replaces a card already up.
    void showAlert(const std::string& content);
    bool isAlertShowing() const;

private:
    void deliverAlerts() const;
    void deliverIcons() const;
    void answer(bool open);
    HostOverlay& overlay_;
    std::string file_;
};

}  // namespace host
