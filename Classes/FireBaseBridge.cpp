/*
 * Passes house-ad and analytics requests to the host and turns what comes back into a shuffled
 * alert order and a strip of tappable icons. A delivery first announces its count and then stores
 * its items one by one; the item that completes the count starts the showing. Icons and strip may
 * come in either order, and whichever is second leads to the layout in addIconOnBanner. The front
 * of alertObjects is both the alert shown and the link opened on a tap, so the order must not
 * change in between.
 */
#include "FireBaseBridge.h"

#include <algorithm>
#include <deque>

#include "BuildSettings.h"
#include "NativeBridge.h"
#include "host/HostRegistry.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/Random.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

using host::HostClass;
using host::HostRegistry;

std::vector<HouseAlert> FireBaseBridge::alertObjects;
int FireBaseBridge::alertCount = 0;
int FireBaseBridge::iconCount = 0;
bool FireBaseBridge::_doCallback = false;

namespace {

constexpr const char* kString = "(Ljava/lang/String;)V";
// JNI signature of a void method taking one string and two string arrays; the argument list passed
// with it must have the same order and types.
constexpr const char* kNameKeysValues = "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V";

// Takes a uniformly chosen element out of `from`: priority ones go to the front
// of `to`, the others to its back.
template <class T>
void pickInto(std::vector<T>& from, std::deque<T>& to) {
    // `from` must not be empty, or the range would run from 0 to -1. The callers test the size or
    // clamp their count first.
    const int last = static_cast<int>(from.size()) - 1;
    const auto index = static_cast<std::size_t>(zw::randomInt(0, last));
    T picked = std::move(from[index]);
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(index));
    // Drawing A, B (priority), C, D (priority) in turn gives D, B, A, C: the priority ones stay
    // ahead and both groups are in random order.
    if (picked.priority) {
        to.push_front(std::move(picked));
    } else {
        to.push_back(std::move(picked));
    }
}

std::size_t commonLength(std::size_t a, std::size_t b, std::size_t c) { return std::min({a, b, c}); }

}  // namespace

FireBaseBridge* FireBaseBridge::getInstance() {
    // Never destroyed: host deliveries may come at any time until the process ends.
    static FireBaseBridge* instance = [] {
        // The static initialiser runs once, so the receiver is registered before a caller gets the
        // pointer and is not registered again.
        auto* bridge = new FireBaseBridge();
        HostRegistry::instance().setHouseAdReceiver(bridge);
        return bridge;
    }();
    return instance;
}

void FireBaseBridge::setUp() {
    HostRegistry::instance().callRequired("FireBaseBridge::setUp", HostClass::CloudBridge, "setUpFirebase",
                                          kString, {BuildSettings::getBucketAddress()});
}

void FireBaseBridge::loadingHouseIcons() {
    HostRegistry::instance().callRequired("FireBaseBridge::loadingHouseIcons", HostClass::CloudBridge,
                                          "loadingIconHouseAd", "()V");
}

void FireBaseBridge::loadingAlertHouseAd(bool showWhenLoaded) {
    // Set before the request, because addAlertInfos reads it when the last alert of the delivery
    // is stored. Each request replaces the choice of the one before.
    _doCallback = showWhenLoaded;
    HostRegistry::instance().callRequired("FireBaseBridge::loadingAlertHouseAd", HostClass::CloudBridge,
                                          "loadingAlertHouseAd", "()V");
}

// ---- native entry points ---------------------------------------------------------

void FireBaseBridge::gotAlerts(const host::StringArray& links, const host::StringArray& contents,
                               const std::vector<bool>& priorities) {
    zw::log("アラートロード終了");
    // With 3 links, 2 contents and 3 priorities, n is 2 and the third link is ignored.
    const std::size_t n = commonLength(links.size(), contents.size(), priorities.size());
    // Must be set before the loop: addAlertInfos compares the stored number with it to recognise
    // the last alert.
    alertCount = static_cast<int>(n);
    zw::log("アラート%d個取得しました。", alertCount);
    for (std::size_t i = 0; i < n; ++i) addAlertInfos(contents[i], links[i], priorities[i]);
}

void FireBaseBridge::gotIcons(const host::StringArray& links, const std::vector<host::ByteArray>& images,
                              const std::vector<bool>& priorities) {
    zw::log("アイコンロード終了");
    const std::size_t n = commonLength(links.size(), images.size(), priorities.size());
    iconCount = static_cast<int>(n);
    for (std::size_t i = 0; i < n; ++i) createSprite(images[i].data(), images[i].size(), links[i], priorities[i]);
}

void FireBaseBridge::clickHouseAlertUrl(bool clicked) {
    if (clicked) clickedHouseAlert();
}

// ---- alerts ------------------------------------------------------------------------

void FireBaseBridge::addAlertInfos(const std::string& content, const std::string& link, bool priority) {
    alertObjects.push_back(HouseAlert{link, content, priority});
    // Until the announced number is reached the alert is just stored, so the shuffle sees the
    // complete set.
    if (static_cast<int>(alertObjects.size()) != alertCount) return;
    zw::log("Alert格納終了");
    shuffleAlerts();
    if (_doCallback) showHouseAlert();
}

void FireBaseBridge::shuffleAlerts() {
    std::vector<HouseAlert> working;
    // The swap leaves alertObjects empty while pickInto drains the working copy; the new order is
    // then moved back in.
    working.swap(alertObjects);
    std::deque<HouseAlert> order;
    while (!working.empty()) pickInto(working, order);
    alertObjects.assign(std::make_move_iterator(order.begin()), std::make_move_iterator(order.end()));
}

void FireBaseBridge::showHouseAlert() {
    if (alertObjects.empty() || cancelled) return;
    // The alert stays at the front after it is shown, so clickedHouseAlert finds the matching link
    // and a second call shows the same alert again.
    HostRegistry::instance().call(HostClass::CloudBridge, "showHouseAlert", kString, {alertObjects.front().content});
}

// Stays in force for later deliveries too, until clearHouseAds. The alerts themselves are still
// stored and shuffled.
void FireBaseBridge::cancelShowAlertHouseAd() { cancelled = true; }

void FireBaseBridge::clickedHouseAlert() {
    if (alertObjects.empty()) return;
    NativeBridge::openUrl(alertObjects.front().link);
}

// ---- icons ---------------------------------------------------------------------------

void FireBaseBridge::createSprite(const uint8_t* bytes, std::size_t length, const std::string& link,
                                  bool priority) {
    // Counts on across deliveries, so two icons with the same link still get different keys.
    static int serial = 0;
    std::vector<uint8_t> data;
    // A null pointer and a zero length both end as an empty vector and take the same path through
    // the decoder.
    if (bytes && length > 0) data.assign(bytes, bytes + length);
    // A key of its own names the icon in the loader's log line; the cache lets go
    // of it at once, the sprite keeps the texture.
    const std::string key = zw::format("house-ad icon %d (%s)", ++serial, link.c_str());
    zw::TextureCache& cache = zw::TextureCache::instance();
    if (zw::Texture* texture = cache.addImageData(data, key)) {
        zw::Sprite* sprite = zw::Sprite::createWithTexture(texture);
        cache.removeTextureForKey(key);
        // This reference belongs to the entry in `icons`; it is given back in addIconOnBanner when
        // the icon is not chosen, or in clearHouseAds.
        sprite->retain();
        icons.push_back(HouseIcon{sprite, priority, link});
    } else if (iconCount > 0) {
        // Lowering the count keeps the completion test below reachable. With 3 announced and the
        // last one undecodable, the count drops to 2, equals the 2 icons held, and the strip is
        // filled.
        --iconCount;  // outside input that cannot be shown: wait only for the others
    }
    if (static_cast<int>(icons.size()) != iconCount) return;
    zw::log("IconSprite格納終了 %d", iconCount);
    // With no strip on screen the icons wait in `icons` until getIconBanner asks for them.
    if (bannerOnScreen()) addIconOnBanner();
}

zw::Sprite* FireBaseBridge::getIconBanner(const zw::Size& size, int count) {
    // Size and count must be stored before addIconOnBanner runs, since it takes both from the
    // members.
    bannerSize = size;
    iconCountWanted = count;
    banner.reset();
    zw::Sprite* strip = zw::Sprite::createPlain(size);
    strip->setOpacity(0);
    // Opacity is not handed down, so the strip itself is invisible while the icons in it can be
    // seen.
    strip->setCascadeOpacityEnabled(false);
    strip->setTextureRect(zw::Rect(0.f, 0.f, size.width, size.height));
    strip->setName("IconBanner");
    banner = strip;
    addIconOnBanner();
    return strip;
}

zw::Node* FireBaseBridge::bannerOnScreen() {
    // A strip that its caller has not added to a scene yet also has no parent and would be
    // forgotten here.
    if (banner && !banner->getParent()) {
        zw::log("FireBaseBridge: the icon strip has left its scene; forgotten");
        banner.reset();
    }
    return banner.get();
}

void FireBaseBridge::addIconOnBanner() {
    // Reads the pointer directly instead of through bannerOnScreen, because getIconBanner calls
    // this before the new strip has a parent.
    zw::Node* strip = banner.get();
    if (!strip) return;
    // Limits the wish to what is there: 3 wanted with 2 held gives 2, and a negative wish gives 0.
    const auto n = static_cast<std::size_t>(std::clamp(iconCountWanted, 0, static_cast<int>(icons.size())));

    std::vector<HouseIcon> working;
    working.swap(icons);
    std::deque<HouseIcon> chosen;
    while (chosen.size() < n) pickInto(working, chosen);
    // Icons not drawn give up their reference and are gone; a later strip chooses among the ones
    // kept here. Priority affects the order in the strip, not the chance of being drawn.
    for (HouseIcon& dropped : working) dropped.sprite->release();
    icons.assign(chosen.begin(), chosen.end());

    // Comes before the test for zero, so a strip without icons also loses its old ones. The test
    // in turn keeps n out of the division below.
    strip->removeAllChildren();
    if (n == 0) return;
    const float w = bannerSize.width, h = bannerSize.height;
    // Icons take nine tenths of the tighter limit, and the rest is shared as n + 1 equal gaps. A
    // strip of 300 by 100 with 2 icons gives a side of 90 and gaps of 40, with left edges at 40
    // and 170.
    const float side = 0.9f * std::min(h, w / static_cast<float>(n));
    const float gap = (w - static_cast<float>(n) * side) / static_cast<float>(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const HouseIcon& icon = icons[i];
        // Each strip shows the icon's picture in a sprite of its own: the strip of
        // the scene being left may still hold the previous one.
        zw::Sprite* look = zw::Sprite::createWithTexture(icon.sprite->getTexture());
        // The link is copied into the handler, so a tap does not depend on `icons`, which the next
        // layout replaces.
        auto* item = zw::MenuItemSprite::create(look, look, [link = icon.link](zw::MenuItem*) {
            NativeBridge::openUrl(link);
        });
        item->setName("HouseIcon");
        const float width = item->getContentSize().width;
        if (width > 0.f) item->setScale(side / width);
        // Anchored at the middle of the left edge, so the x below is where the icon begins.
        item->setAnchorPoint(zw::Vec2(0.f, 0.5f));
        item->setPosition(gap + static_cast<float>(i) * (side + gap), h / 2.f);
        zw::Menu* menu = zw::Menu::create();
        menu->setPosition(0.f, 0.f);
        menu->addChild(item);
        strip->addChild(menu);
    }
}

void FireBaseBridge::deleteIconBanner() { banner.reset(); }

// ---- analytics ---------------------------------------------------------------------

void FireBaseBridge::analyticsWithName(const std::string& name) {
    HostRegistry::instance().call(HostClass::CloudBridge, "analyticsWithName", kString, {name});
}

void FireBaseBridge::analyticsWithParameters(const std::string& name, const std::vector<std::string>& keys,
                                             const std::vector<std::string>& values) {
    // Both arrays are cut to the shorter length before the call, so the host receives pairs: 3
    // keys with 2 values send 2 pairs.
    const std::size_t n = std::min(keys.size(), values.size());
    if (keys.size() != values.size()) {
        zw::log("analyticsWithParameters %s: %zu keys and %zu values, sending the first %zu pairs", name.c_str(),
                keys.size(), values.size(), n);
    }
    host::StringArray hostKeys(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n));
    host::StringArray hostValues(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
    HostRegistry::instance().call(HostClass::CloudBridge, "analyticsWithParameters", kNameKeysValues,
                                  {name, hostKeys, hostValues});
}

// ---- tests ---------------------------------------------------------------------------

void FireBaseBridge::clearHouseAds() {
    // The references must be given back while the entries still hold the sprite pointers.
    for (HouseIcon& icon : icons) icon.sprite->release();
    icons.clear();
    banner.reset();
    bannerSize = zw::Size();
    iconCountWanted = 0;
    cancelled = false;
    alertObjects.clear();
    alertCount = 0;
    iconCount = 0;
    _doCallback = false;
}
