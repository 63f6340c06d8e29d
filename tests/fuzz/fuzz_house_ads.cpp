// The desktop's house-ad list (host/HouseAdFeed): whatever the file holds, the
// alerts and icons delivered are whole entries of it (a link and a content, or a
// link and the picture's bytes), never more than it lists, and the card of an
// alert delivered, or of a content it does not list, shows.
#include <fstream>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "host/HostOverlay.h"
#include "host/HostRegistry.h"
#include "host/HouseAdFeed.h"
#include "zw/Director.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Ref.h"
#include "zw/Value.h"

namespace zwfuzz {
namespace {

// Stands in for the game's receiver and keeps the last delivery of each kind, while `deliveries`
// counts both kinds together.
class Receiver : public host::HouseAdReceiver {
public:
    void gotAlerts(const host::StringArray& l, const host::StringArray& c, const std::vector<bool>& p) override {
        links = l, contents = c, alertPriorities = p;
        ++deliveries;
    }
    void gotIcons(const host::StringArray& l, const std::vector<host::ByteArray>& i,
                  const std::vector<bool>& p) override {
        iconLinks = l, images = i, iconPriorities = p;
        ++deliveries;
    }
    void clickHouseAlertUrl(bool) override {}

    host::StringArray links, contents, iconLinks;
    std::vector<host::ByteArray> images;
    std::vector<bool> alertPriorities, iconPriorities;
    int deliveries = 0;
};

// A missing key counts as an empty list, so any delivery of that kind is then one too many.
std::size_t listed(const zw::ValueMap& file, const char* key) {
    auto it = file.find(key);
    return it == file.end() ? 0 : it->second.asValueVector().size();
}

// Returns the first broken promise, or an empty string. The equal-length check has to come before
// the loops, which use one index for several arrays.
std::string checkDeliveries(const Receiver& r, const zw::ValueMap& file) {
    // Both calls are expected even when the file lists nothing or cannot be parsed; the arrays are
    // then simply empty.
    if (r.deliveries != 2) return "the alerts and icons were not both delivered";
    if (r.links.size() != r.contents.size() || r.links.size() != r.alertPriorities.size() ||
        r.iconLinks.size() != r.images.size() || r.iconLinks.size() != r.iconPriorities.size())
        return "deliveries of unequal lengths";
    if (r.links.size() > listed(file, "alerts") || r.iconLinks.size() > listed(file, "icons"))
        return "more entries delivered than the list holds";
    for (std::size_t i = 0; i < r.links.size(); ++i)
        if (r.links[i].empty() || r.contents[i].empty()) return "an alert without its link or content delivered";
    for (std::size_t i = 0; i < r.iconLinks.size(); ++i)
        if (r.iconLinks[i].empty() || r.images[i].empty()) return "an icon without its link or picture delivered";
    return {};
}

}  // namespace

FuzzResult fuzzHouseAds(const uint8_t* data, std::size_t size) {
    // Runs once per process, because the entry is called for every input and the search paths
    // would otherwise be added again each time.
    static const bool ready = [] {
        // The cards' fonts and the pictures the entries name.
        zw::FileUtils::instance().addSearchPath(std::string(ZWOOP_SOURCE_DIR) + "/res");
        zw::FileUtils::instance().addSearchPath(ZWOOP_SOURCE_DIR);
        return true;
    }();
    (void)ready;
    const std::string file = scratchFolder("houseads") + "houseads.plist";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the file is read below.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    zw::LogCapture quiet(true);
    const zw::ValueMap parsed = zw::FileUtils::instance().getValueMapFromFile(file);

    FuzzResult result;
    host::HostRegistry& registry = host::HostRegistry::instance();
    host::HouseAdReceiver* previous = registry.getHouseAdReceiver();
    Receiver receiver;
    // The registry now points at a local object, so the previous receiver must be put back before
    // this function returns.
    registry.setHouseAdReceiver(&receiver);
    {
        // The inner scope destroys the feed first and then the overlay it was given, both before
        // the receiver is restored and the release pool drained.
        host::HostOverlay overlay;
        host::HouseAdFeed feed(overlay, file);
        feed.loadAlerts();
        feed.loadIcons();
        // One step longer than the delivery delay brings both deliveries due, so the checks can
        // follow at once.
        zw::Director::instance().stepFrame(host::HouseAdFeed::kDeliveryDelay + 0.1f);
        result.fault = checkDeliveries(receiver, parsed);
        result.accepted = !receiver.links.empty() || !receiver.iconLinks.empty();
        // The unlisted content is tried for every input, so showing a card is exercised even when
        // no alert was delivered.
        std::vector<std::string> shown{"a content the list does not hold"};
        if (!receiver.contents.empty()) shown.push_back(receiver.contents.back());
        for (const std::string& content : shown) {
            feed.showAlert(content);
            // An earlier fault is kept, so the report names the first promise broken.
            if (result.fault.empty() && !feed.isAlertShowing()) result.fault = "an alert's card did not show";
        }
    }
    registry.setHouseAdReceiver(previous);
    zw::ReleasePool::instance().drain();
    return result;
}

}  // namespace zwfuzz
