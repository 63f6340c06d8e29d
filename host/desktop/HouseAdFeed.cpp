/*
 * Serves house ads from a value file in the assets, as if they came from a server. loadAlerts()
 * and loadIcons() start a timer on the overlay; when it fires, the matching deliver method reads
 * the file, drops unusable entries and hands parallel lists to the registry. showAlert() later
 * finds an entry by its content text and shows it as a card, and answer() takes the card down and
 * reports the choice. The file is read afresh each time, so nothing is cached between the calls.
 */
#include "host/HouseAdFeed.h"

#include "HouseAlertCard.h"
#include "host/HostOverlay.h"
#include "host/HostRegistry.h"
#include "zw/Director.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Node.h"
#include "zw/Value.h"

namespace host {
namespace {

constexpr const char* kAlertTimer = "housead.alerts";
constexpr const char* kIconTimer = "housead.icons";

// A missing key gives an empty string, which the callers treat like an empty field.
std::string textOf(const zw::ValueMap& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? std::string() : it->second.asString();
}

// A missing key counts as false.
bool flagOf(const zw::ValueMap& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->second.asBool();
}

// The entries under `key`, or none (with a log line) when the file is unusable.
zw::ValueVector entriesOf(const std::string& file, const char* key) {
    const zw::ValueMap dict = zw::FileUtils::instance().getValueMapFromFile(file);
    auto it = dict.find(key);
    // Covers both a missing key and a value that is not a list. The type is checked before
    // asValueVector() is called.
    if (it == dict.end() || it->second.getType() != zw::Value::Type::Vector) {
        zw::log("house ads: no \"%s\" list in %s", key, file.c_str());
        return {};
    }
    return it->second.asValueVector();
}

}  // namespace

HouseAdFeed::HouseAdFeed(HostOverlay& overlay, std::string file) : overlay_(overlay), file_(std::move(file)) {}

// The card's buttons and the pending deliveries point here.
HouseAdFeed::~HouseAdFeed() {
    // Removing the card and the two timers leaves no callback that could reach this object.
    overlay_.hide(kAlertName);
    if (zw::Node* root = overlay_.current()) {
        root->unschedule(kAlertTimer);
        root->unschedule(kIconTimer);
    }
}

void HouseAdFeed::loadAlerts() {
    zw::log("house ads: alerts requested, delivered in %.1f s", static_cast<double>(kDeliveryDelay));
    // The delay mimics a download, so the game gets its ads after the request has returned and not
    // during it.
    overlay_.root()->scheduleOnce([this](float) { deliverAlerts(); }, kDeliveryDelay, kAlertTimer);
}

void HouseAdFeed::loadIcons() {
    zw::log("house ads: icons requested, delivered in %.1f s", static_cast<double>(kDeliveryDelay));
    overlay_.root()->scheduleOnce([this](float) { deliverIcons(); }, kDeliveryDelay, kIconTimer);
}

void HouseAdFeed::deliverAlerts() const {
    // Without the file nothing is delivered. With the file but no usable entries, the registry
    // does get a delivery, with empty lists.
    if (!zw::FileUtils::instance().isFileExist(file_)) {
        zw::log("house ads: %s is missing; no alerts delivered", file_.c_str());
        return;
    }
    // The three lists belong together by index. An entry is checked in full before anything is
    // pushed, so they stay equally long.
    StringArray links, contents;
    std::vector<bool> priorities;
    for (const zw::Value& v : entriesOf(file_, "alerts")) {
        // Entries that are not maps are passed over without a log line.
        if (v.getType() != zw::Value::Type::Map) continue;
        const zw::ValueMap& e = v.asValueMap();
        const std::string link = textOf(e, "link"), content = textOf(e, "content");
        if (link.empty() || content.empty()) {
            zw::log("house ads: an alert without a link or content in %s; skipped", file_.c_str());
            continue;
        }
        links.push_back(link);
        contents.push_back(content);
        priorities.push_back(flagOf(e, "priority"));
    }
    HostRegistry::instance().deliverAlerts(std::move(links), std::move(contents), std::move(priorities));
}

void HouseAdFeed::deliverIcons() const {
    if (!zw::FileUtils::instance().isFileExist(file_)) {
        zw::log("house ads: %s is missing; no icons delivered", file_.c_str());
        return;
    }
    StringArray links;
    std::vector<ByteArray> images;
    std::vector<bool> priorities;
    for (const zw::Value& v : entriesOf(file_, "icons")) {
        if (v.getType() != zw::Value::Type::Map) continue;
        const zw::ValueMap& e = v.asValueMap();
        const std::string link = textOf(e, "link"), picture = textOf(e, "picture");
        // An entry without a picture name is not looked up at all. No name, an unreadable file and
        // an empty file all end in the skip below.
        auto bytes = picture.empty() ? std::nullopt : zw::FileUtils::instance().getDataFromFile(picture);
        if (link.empty() || !bytes || bytes->empty()) {
            zw::log("house ads: icon \"%s\" has no link or no readable picture; skipped", picture.c_str());
            continue;
        }
        links.push_back(link);
        // The bytes are moved, not copied; `bytes` is not used again in this round.
        images.push_back(std::move(*bytes));
        priorities.push_back(flagOf(e, "priority"));
    }
    HostRegistry::instance().deliverIcons(std::move(links), std::move(images), std::move(priorities));
}

void HouseAdFeed::showAlert(const std::string& content) {
    HouseAlertCard::Texts texts;
    // The fallback for a content that no entry has: the card then shows the content itself as its
    // message.
    texts.message = content;
    if (zw::FileUtils::instance().isFileExist(file_)) {
        for (const zw::Value& v : entriesOf(file_, "alerts")) {
            // The first entry with this exact content wins. An entry without the key compares as
            // an empty string.
            if (v.getType() != zw::Value::Type::Map || textOf(v.asValueMap(), "content") != content) continue;
            const zw::ValueMap& e = v.asValueMap();
            // Replaces all the texts, the fallback message included, so a matching entry without a
            // message gives an empty one. The order must follow the fields of Texts.
            texts = {textOf(e, "title"), textOf(e, "title_jp"), textOf(e, "message"), textOf(e, "message_jp"),
                     textOf(e, "picture")};
            break;
        }
    }
    zw::log("house ads: alert \"%s\" shown", content.c_str());
    overlay_.show(HouseAlertCard::create(zw::Director::instance().getVisibleSize(), texts,
                                         [this] { answer(true); }, [this] { answer(false); }),
                  HostOverlay::kHouseAlertLayer, kAlertName);
}

bool HouseAdFeed::isAlertShowing() const { return overlay_.find(kAlertName) != nullptr; }

void HouseAdFeed::answer(bool open) {
    // The card is taken down before the game hears the answer, so an alert that the game shows in
    // response is not removed by this call.
    overlay_.hide(kAlertName);
    HostRegistry::instance().deliverAlertClick(open);
}

}  // namespace host
