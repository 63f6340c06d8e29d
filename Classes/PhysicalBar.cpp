#include "PhysicalBar.h"

#include <cmath>

#include "Common.h"
#include "DataManager.h"
#include "zw/Action.h"
#include "zw/NineSliceSprite.h"

namespace {

const zw::Color3B kTrackGrey{166, 166, 166};
const zw::Color3B kFillGreen{0, 255, 0};
constexpr float kLowest = 0.01f;
constexpr int kFillActionTag = 1;
constexpr uint8_t kShadeOpacity = 40;
// The frame picture's pixels per unit of bar height: the bar shows it at height / this.
constexpr float kFrameUnits = 58.f;

}  // namespace

PhysicalBar* PhysicalBar::create(const zw::Size& size) {
    auto* bar = new PhysicalBar();
    bar->autorelease();
    if (!bar->init(size)) return nullptr;
    return bar;
}

bool PhysicalBar::init(const zw::Size& size) {
    maxPoint = 100.f;
    physicalPoint = DataManager::sharedManager()->getHp();
    setColor(kTrackGrey);
    setTextureRect(zw::Rect(0.f, 0.f, size.width, size.height));
    createBar();
    return true;
}

void PhysicalBar::createBar() {
    const float height = getContentSize().height;
    bar = zw::Sprite::createPlain();
    bar->setAnchorPoint({0.f, 0.f});
    bar->setPosition(0.f, 0.f);
    bar->setTextureRect(zw::Rect(0.f, 0.f, 1.f, height));
    bar->setColor(kFillGreen);

    // A pale strip over the top fifth, stretching with the fill.
    const zw::Size fill = bar->getContentSize();
    zw::Sprite* highlight = zw::Sprite::createPlain();
    highlight->setColor(zw::Color3B::WHITE);
    highlight->setOpacity(100);
    highlight->setTextureRect(zw::Rect(0.f, 0.f, fill.width, fill.height * 0.2f));
    highlight->setAnchorPoint({0.f, 1.f});
    highlight->setPosition(0.f, fill.height);
    bar->addChild(highlight);

    // A soft shade over the bottom fifth, the highlight's counterpart, so the fill reads round.
    zw::Sprite* shade = zw::Sprite::createPlain();
    shade->setColor(zw::Color3B::BLACK);
    shade->setOpacity(kShadeOpacity);
    shade->setTextureRect(zw::Rect(0.f, 0.f, fill.width, fill.height * 0.2f));
    shade->setAnchorPoint({0.f, 0.f});
    shade->setPosition(0.f, 0.f);
    bar->addChild(shade);

    addChild(bar);
    bar->setScale(fillScale(), 1.f);
    createFrame();
}

void PhysicalBar::createFrame() {
    // A round-cornered outline over track and fill, drawn to the bar's height.
    zw::NineSliceSprite* frame = Common::createDecorationFrame("energy_frame.png");
    if (!frame) return;
    const zw::Size size = getContentSize();
    const float k = size.height / kFrameUnits;
    const float inset = 4.f * k;  // the frame's outline lies on the bar's edge
    frame->setName("energyFrame");
    frame->setContentSize(zw::Size((size.width + 2.f * inset) / k, (size.height + 2.f * inset) / k));
    frame->setScale(k);
    frame->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(frame, 1);
}

float PhysicalBar::fillScale() const {
    // A maximum of zero or less has nothing to fill against: the bar shows empty.
    if (!(maxPoint > 0.f)) return 0.f;
    return getContentSize().width * physicalPoint / maxPoint;
}

float PhysicalBar::getMaxPoint() const { return maxPoint; }

void PhysicalBar::setMaxPoint(float point) {
    maxPoint = point;
    startBarAnimation(0.3f);
}

float PhysicalBar::getPhysicalPoint() const { return physicalPoint; }

void PhysicalBar::setPhysicalPoint(float point) {
    // A value that is not a number counts as the floor, as the store treats it.
    if (std::isnan(point)) point = kLowest;
    if (!(point < maxPoint)) point = maxPoint;
    // Energy shown and stored never falls to 0 or below.
    if (!(point > kLowest)) point = kLowest;
    physicalPoint = point;
    DataManager::sharedManager()->setHp(point);
    startBarAnimation(0.5f);
}

void PhysicalBar::addPhysicalPoint(float delta) { setPhysicalPoint(physicalPoint + delta); }

void PhysicalBar::startBarAnimation(float duration) {
    if (!bar) return;
    // The newest value wins: an older, longer animation would otherwise finish
    // after this one and leave the bar showing a value that is no longer true.
    bar->stopActionByTag(kFillActionTag);
    zw::Action* grow = zw::scaleTo(duration, fillScale(), 1.f);
    grow->setTag(kFillActionTag);
    bar->runAction(grow);
}
