/*
 * Shows a strip along the screen with one house ad at a time, taken from a fixed table. show()
 * builds the strip with its touch listener and timer, hands it to the overlay under kName and only
 * then calls fill(), which looks the strip up by that name and puts in the ad of current_. The
 * timer calls turn(), which advances current_ and fills again, and a tap passes the link of that
 * same entry to openLink_. current_ is not reset by hide() or show(), so a strip shown again goes
 * on with the ad it had reached.
 */
#include "host/DesktopBanner.h"

#include <cmath>

#include "CardKit.h"
#include "host/HostOverlay.h"
#include "zw/Device.h"
#include "zw/Director.h"
#include "zw/DrawNode.h"
#include "zw/Event.h"
#include "zw/ColorLayer.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Sprite.h"

namespace host {
namespace {

// One row of kAds. The initialisers there are positional, so the order of these fields must match
// the rows.
struct BannerAd {
    const char* picture;
    const char* title;
    const char* titleJa;
    const char* line;
    const char* lineJa;
    const char* link;
};

const BannerAd kAds[] = {
    {"housead/cat_weather.png", "Cat Weather", "ねこ天気", "Forecasts by a very serious cat.",
     "まじめなねこが明日の天気をお知らせ。", "https://zwoop.example/apps/cat-weather"},
    {"housead/noodle_tower.png", "Noodle Tower", "ヌードルタワー", "Stack bowls up to the clouds!",
     "どんぶりを雲まで積み上げよう！", "https://zwoop.example/apps/noodle-tower"},
    {"housead/sky_gardener.png", "Sky Gardener", "スカイガーデナー", "A garden on a floating island.",
     "空に浮かぶ島で庭づくり。", "https://zwoop.example/apps/sky-gardener"},
};
constexpr int kAdCount = static_cast<int>(sizeof(kAds) / sizeof(kAds[0]));
// Name of the node holding everything that changes with the ad; fill() finds the old one by it.
constexpr const char* kContent = "BannerContent";

}  // namespace

float DesktopBanner::heightFor(float dpi, float visibleHeight) {
    // Rounds to the nearest whole multiple of 160 dpi: 240 gives 2 and 320 gives 2. Below 80 dpi
    // the result is 0, and the height is then 0 as well.
    const float density = std::floor(dpi / 160.f + 0.5f);
    if (density <= 0.f) return 0.f;
    // The limit compares the screen's height after dividing by the density. At 320 dpi a height of
    // 1280 becomes 640 and gives a banner of 100, while 1920 becomes 960 and gives 180.
    return visibleHeight / density <= 736.f ? 50.f * density : 90.f * density;
}

float DesktopBanner::height() { return heightFor(zw::getDeviceDPI(), zw::Director::instance().getVisibleSize().height); }

DesktopBanner::DesktopBanner(HostOverlay& overlay, std::function<void(const std::string&)> openLink)
    : overlay_(overlay), openLink_(std::move(openLink)) {}

// The strip's listener and timer point here.
DesktopBanner::~DesktopBanner() { hide(); }

void DesktopBanner::show() {
    const float w = zw::Director::instance().getVisibleSize().width, h = height();
    zw::ColorLayer* strip = zw::ColorLayer::create(zw::Color4B(250, 248, 240, 255), w, h);
    // A thin line along the strip's top edge, 3 % of its height but at least one unit. It is added
    // at order 1, above the content at order 0, so refilling the strip never covers it.
    zw::ColorLayer* rule = zw::ColorLayer::create(zw::Color4B(205, 200, 185, 255), w, std::max(1.f, h * 0.03f));
    rule->setPosition(0.f, h - rule->getContentSize().height);
    strip->addChild(rule, 1);
    // A tap anywhere on the strip opens the ad shown; the game below sees nothing.
    zw::TouchListener* l = zw::TouchListener::create();
    l->setSwallowTouches(true);
    // The bounding box is in the parent's coordinates, so the touch is converted to those first.
    auto onStrip = [strip](const zw::Touch& t) {
        const zw::Node* parent = strip->getParent();
        return strip->getBoundingBox().containsPoint(parent ? parent->convertToNodeSpace(t.location) : t.location);
    };
    l->onTouchBegan = onStrip;
    // The position is tested again on release, so a finger that slides off the strip opens
    // nothing. current_ is read here and not at touch down, so the ad on display at release is the
    // one opened.
    l->onTouchEnded = [this, onStrip](const zw::Touch& t) {
        if (!onStrip(t)) return;
        zw::log("banner: %s tapped", kAds[current_].title);
        if (openLink_) openLink_(kAds[current_].link);
    };
    zw::Director::instance().getEventDispatcher().addTouchListener(l, strip);
    strip->schedule([this](float) { turn(); }, kTurnSeconds, "turn");
    // Must come before fill(), which does nothing while the overlay has no node called kName.
    overlay_.show(strip, HostOverlay::kBannerLayer, kName);
    fill();
}

void DesktopBanner::hide() { overlay_.hide(kName); }

bool DesktopBanner::isShown() const { return overlay_.find(kName) != nullptr; }

void DesktopBanner::turn() {
    // Wraps round at the end of the table: with three ads, 2 is followed by 0.
    current_ = (current_ + 1) % kAdCount;
    fill();
}

// The ad of `current_`: its icon, name and line on the left, a "Free" pill on the right.
void DesktopBanner::fill() {
    zw::Node* strip = overlay_.find(kName);
    if (!strip) return;
    // The old content goes first, otherwise the ads would pile up on each other at every turn.
    strip->removeChildByName(kContent);
    const BannerAd& ad = kAds[current_];
    const float w = strip->getContentSize().width, h = strip->getContentSize().height;
    zw::Node* content = zw::Node::create();
    content->setContentSize(strip->getContentSize());

    // The layout scales with the strip's height. For a height of 100 the icon is 78 wide and spans
    // 12 to 90, and the texts start at 108.
    const float side = h * 0.78f;
    zw::Sprite* icon = card::picture(ad.picture, side);
    icon->setPosition(h * 0.12f + side / 2.f, h / 2.f);
    content->addChild(icon);
    const float textX = h * 0.3f + side;
    zw::Label* title = card::text(card::localized(ad.title, ad.titleJa), h * 0.3f, 0.f, zw::Color4B(40, 40, 48, 255),
                                  zw::TextHAlignment::LEFT);
    // Anchored at the left middle, so title and line start at the same x however long they are.
    title->setAnchorPoint(zw::Vec2(0.f, 0.5f));
    title->setPosition(textX, h * 0.64f);
    content->addChild(title);
    zw::Label* line = card::text(card::localized(ad.line, ad.lineJa), h * 0.2f, 0.f, zw::Color4B(100, 100, 110, 255),
                                 zw::TextHAlignment::LEFT);
    line->setAnchorPoint(zw::Vec2(0.f, 0.5f));
    line->setPosition(textX, h * 0.3f);
    content->addChild(line);

    const zw::Size pill(w * 0.18f, h * 0.46f);
    zw::DrawNode* box = card::roundedBox(pill, pill.height / 2.f, zw::Color4B(46, 170, 90, 255));
    // The box is drawn from its lower left corner, unlike the texts, which are placed by their
    // centre; hence the half width added for the label below. With a strip of 600 x 100 the pill
    // is 108 x 46 and starts at 472.
    box->setPosition(w - pill.width - h * 0.2f, (h - pill.height) / 2.f);
    content->addChild(box);
    zw::Label* price = card::text(card::localized("FREE", "無料"), pill.height * 0.5f, 0.f, zw::Color4B(255, 255, 255, 255));
    price->setPosition(box->getPositionX() + pill.width / 2.f, h / 2.f);
    content->addChild(price);
    zw::Label* tag = card::text("Ad", h * 0.16f, 0.f, zw::Color4B(150, 150, 160, 255));
    // The tag is centred on the pill's right edge, which lies h * 0.2 from the strip's end.
    tag->setPosition(w - h * 0.2f, h * 0.86f);
    content->addChild(tag);
    strip->addChild(content, 0, kContent);
}

}  // namespace host
