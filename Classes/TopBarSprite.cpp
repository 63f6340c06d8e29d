/*
 * Builds a pink strip whose panels, icons and texts are all sized as fractions of the strip
 * itself, so `init` fixes the strip's size before any of the four builders runs. Each builder lays
 * a white panel and then places icons, labels or the energy bar against it as siblings, in the
 * strip's own coordinates. Day and money are read from DataManager when their labels are built.
 * After that the money text changes only through `reloadMedalLabel`, while the day text stays as
 * it was built.
 */
#include "TopBarSprite.h"

#include "Common.h"
#include "DataManager.h"
#include "PhysicalBar.h"
#include "RoundedBoxSprite.h"
#include "zw/Action.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Menu.h"

namespace {

const zw::Color3B kBarPink{255, 193, 193};
const zw::Color3B kPanelWhite{255, 250, 250};
// Panels lie under their labels and icons.
constexpr int kPanelZ = 0;
constexpr int kContentZ = 1;
// Space between a panel's right end and its text, in panel heights.
constexpr float kLabelInset = 0.3f;

// Shared by the first build and by `reloadMedalLabel`, so both show the money in the same form.
// Both translations must keep exactly one %d.
std::string medalText() {
    return zw::format(Common::localize("×%d", "%d枚").c_str(), DataManager::sharedManager()->getMedal());
}

}  // namespace

TopBarSprite* TopBarSprite::create(const zw::Size& size) {
    auto* bar = new TopBarSprite();
    bar->autorelease();
    if (!bar->init(size)) return nullptr;
    return bar;
}

// The size must be set before the builders, which all start from getContentSize(). On a 400 x 100
// strip the upper row is the day panel from x 20 to 160, the share button from 170 to 230 and the
// medal panel from 240 to 380.
bool TopBarSprite::init(const zw::Size& size) {
    setColor(kBarPink);
    setTextureRect(zw::Rect(0.f, 0.f, size.width, size.height));
    createDayPanel();
    createShareButton();
    createMedalPanel();
    createEnergyPanel();
    return true;
}

zw::Sprite* TopBarSprite::addPanel(const zw::Size& size, const zw::Vec2& centre, float radius, int segments) {
    RoundedBoxSprite* panel = RoundedBoxSprite::create(size, kPanelWhite, radius, segments);
    panel->setPosition(centre);
    addChild(panel, kPanelZ);
    return panel;
}

// The scale is set first, because the width used for placing is the scaled one: a 60 x 60 picture
// on a panel 30 high gets scale 0.5 and width 30, so its centre goes 15 right of the panel's left
// end. The height check avoids dividing by zero.
zw::Sprite* TopBarSprite::addIcon(const char* file, const zw::Sprite* panel) {
    zw::Sprite* icon = zw::Sprite::create(file);
    const float h = icon->getContentSize().height;
    if (h > 0.f) icon->setScale(panel->getContentSize().height / h);
    const float w = icon->getBoundingBox().size.width;
    const zw::Vec2 p = panel->getPosition();
    icon->setPosition(p.x - panel->getContentSize().width / 2.f + w / 2.f, p.y);
    addChild(icon, kContentZ);
    return icon;
}

zw::Label* TopBarSprite::addPanelLabel(const std::string& text, const zw::Sprite* panel) {
    const zw::Size s = panel->getContentSize();
    zw::Label* label = zw::Label::create(text, Common::kBodyFont, s.height, zw::Size(s.width, 0.f),
                                         zw::TextHAlignment::RIGHT, zw::TextVAlignment::CENTER);
    label->setTextColor(zw::Color4B::BLACK);
    // As wide as the panel, but set in from its rounded right end so the last
    // figure does not touch the edge.
    const zw::Vec2 p = panel->getPosition();
    label->setPosition(p.x - s.height * kLabelInset, p.y);
    addChild(label, kContentZ);
    return label;
}

void TopBarSprite::createDayPanel() {
    const zw::Size bar = getContentSize();
    const zw::Size size(bar.width * 0.35f, bar.height * 0.3f);
    zw::Sprite* panel = addPanel(size, {bar.width * 0.05f + size.width / 2.f, bar.height * 0.7f}, 10.f, 10);
    panel->setName("dayPanel");
    const std::string day =
        zw::format(Common::localize("Day %d", "%d日目").c_str(), DataManager::sharedManager()->getDay());
    addPanelLabel(day, panel)->setName("dayLabel");
    addIcon("sun.png", panel)->setName("sunIcon");
}

void TopBarSprite::createShareButton() {
    const zw::Size bar = getContentSize();
    const zw::Size size(bar.width * 0.15f, bar.height * 0.3f);
    RoundedBoxSprite* look = RoundedBoxSprite::create(size, kPanelWhite, 8.f, 12);
    zw::MenuItemSprite* button = zw::MenuItemSprite::create(look, look, [this](zw::MenuItem*) { onShare(); });
    button->setName("shareButton");
    button->setPosition(bar.width * 0.5f, bar.height * 0.7f);

    // The camera is a child of the button, so its position is measured inside the box. The pulse
    // multiplies the fitted scale by 1.2 and then by 0.8333333, a product of almost exactly 1, so
    // it returns to the fitted size whatever that is.
    zw::Sprite* camera = zw::Sprite::create("camera.png");
    const float h = camera->getContentSize().height;
    if (h > 0.f) camera->setScale(size.height / h);
    camera->setPosition(size.width / 2.f, size.height / 2.f);
    button->addChild(camera, kContentZ);
    // Every four seconds the camera gives a short pulse.
    camera->runAction(zw::repeatForever(
        zw::seq({zw::delay(4.f), zw::scaleBy(0.1f, 1.2f), zw::scaleBy(0.1f, 0.8333333f)})));

    zw::Menu* menu = zw::Menu::create({button});
    menu->setPosition(0.f, 0.f);
    addChild(menu, kContentZ);
}

void TopBarSprite::createMedalPanel() {
    const zw::Size bar = getContentSize();
    const zw::Size size(bar.width * 0.35f, bar.height * 0.3f);
    zw::Sprite* panel = addPanel(size, {bar.width * 0.95f - size.width / 2.f, bar.height * 0.7f}, 10.f, 10);
    panel->setName("medalPanel");
    medalLabel = addPanelLabel(medalText(), panel);
    medalLabel->setName("medalLabel");
    addIcon("medal.png", panel)->setName("medalIcon");
}

void TopBarSprite::createEnergyPanel() {
    const zw::Size bar = getContentSize();
    const zw::Size size(bar.width * 0.9f, bar.height * 0.33f);
    zw::Sprite* panel = addPanel(size, {bar.width * 0.5f, bar.height * 0.25f}, 10.f, 10);
    panel->setName("energyPanel");
    zw::Sprite* heart = addIcon("heart.png", panel);
    heart->setName("heartIcon");

    // The 20 taken from the width is a gap of 10 on each side of the energy bar. On a 400 x 100
    // strip with a heart 33 wide, the heart ends at 53, the energy bar runs from 63 to 370 and the
    // panel ends at 380.
    const zw::Vec2 p = panel->getPosition();
    const float width = size.width - heart->getBoundingBox().size.width - 20.f;
    energyBar = PhysicalBar::create({width, bar.height * 0.25f});
    energyBar->setName("energyBar");
    energyBar->setPosition(p.x + size.width / 2.f - width / 2.f - 10.f, p.y);
    addChild(energyBar, kContentZ);
}

void TopBarSprite::onShare() {
    Common::playSE("p.mp3");
    Common::shareWithImage(Common::localize("#Zwoop #TrainingGame", "#ズウープで生きていく #育成ゲーム"));
}

// The coin sounds even when there is no label to refresh. The bounce uses absolute scales, so one
// started during another still ends at 1.
void TopBarSprite::reloadMedalLabel() {
    Common::playSE("coin.mp3");
    if (!medalLabel) return;
    medalLabel->setString(medalText());
    medalLabel->runAction(zw::seq({zw::easeIn(zw::scaleTo(0.2f, 1.1f), 2.f), zw::scaleTo(0.1f, 1.f)}));
}
