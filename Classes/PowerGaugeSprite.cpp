/*
 * Builds a gauge from a clipped picture and runs it off the player's abilities. init() nests a
 * well in the frame, a clipping node in the well and the picture in the node. The stencil's
 * vertical scale, cycling between 1 and 0, sets how much of the picture shows, and
 * stopBarAnimation() reads that same scale to work out the score.
 */
#include "PowerGaugeSprite.h"

#include "DataManager.h"
#include "zw/Action.h"
#include "zw/ClippingNode.h"
#include "zw/Log.h"

namespace {

const zw::Color3B kWellGrey{166, 166, 166};
constexpr float kBorder = 20.f;  // frame visible on every side of the well
constexpr float kShortestHalfCycle = 0.15f;

}  // namespace

PowerGaugeSprite* PowerGaugeSprite::create(const zw::Size& size, const zw::Color3B& color, float radius,
                                           int detail) {
    auto* gauge = new PowerGaugeSprite();
    gauge->autorelease();
    if (!gauge->init(size, color, radius, detail)) return nullptr;
    return gauge;
}

PowerGaugeSprite::~PowerGaugeSprite() { zw::log("パワーゲージスプライトを解放"); }

bool PowerGaugeSprite::init(const zw::Size& size, const zw::Color3B& color, float radius, int detail) {
    if (!RoundedBoxSprite::init(size, color, radius, detail)) return false;

    const zw::Size frame = getBoundingBox().size;
    zw::Sprite* well = zw::Sprite::createPlain();
    well->setTextureRect(zw::Rect(0.f, 0.f, size.width - 2.f * kBorder, size.height - 2.f * kBorder));
    well->setColor(kWellGrey);
    well->setPosition(frame.width / 2.f, frame.height / 2.f);
    addChild(well, 1);

    const zw::Size inner = well->getBoundingBox().size;
    zw::Sprite* mask = zw::Sprite::createPlain();
    // Anchored at its bottom edge, the mask loses height from the top, so the picture drains
    // downward and refills upward.
    mask->setAnchorPoint({0.5f, 0.f});
    mask->setTextureRect(zw::Rect(0.f, 0.f, inner.width, inner.height));
    mask->setPosition(inner.width / 2.f, 0.f);
    setBar(mask);

    zw::ClippingNode* clip = zw::ClippingNode::create(mask);
    clip->setInverted(false);
    clip->setAlphaThreshold(0.f);
    well->addChild(clip);

    zw::Sprite* picture = zw::Sprite::create("gauge.png");
    const zw::Size pic = picture->getContentSize();
    // A picture without size keeps its scale, as the division would otherwise be by zero.
    if (pic.width > 0.f && pic.height > 0.f) picture->setScale(inner.width / pic.width, inner.height / pic.height);
    picture->setPosition(inner.width / 2.f, inner.height / 2.f);
    clip->addChild(picture);

    startBarAnimation();
    return true;
}

zw::Sprite* PowerGaugeSprite::getBar() const { return bar; }

void PowerGaugeSprite::setBar(zw::Sprite* mask) { bar = mask; }

float PowerGaugeSprite::halfCycleSeconds() {
    DataManager* game = DataManager::sharedManager();
    return halfCycleSeconds(game->getTech(), game->getHeart());
}

// tech 100 and heart 51 give 100 + 25 = 125 and so about 0.49 s. Sums of 38 or less, negative ones
// included, land on the floor, as 38 / 255 is about 0.149.
float PowerGaugeSprite::halfCycleSeconds(int tech, int heart) {
    // The sum truncates the halved heart; only the division is in floating point.
    const int sum = tech + heart / 2;
    const float t = static_cast<float>(sum) / 255.f;
    return t > kShortestHalfCycle ? t : kShortestHalfCycle;
}

void PowerGaugeSprite::startBarAnimation() {
    if (!bar) return;
    // Read once per start: a later change of ability does not alter a loop already running.
    const float t = halfCycleSeconds();
    bar->runAction(zw::repeatForever(zw::seq({zw::scaleTo(t, 1.f, 0.f), zw::scaleTo(t, 1.f, 1.f)})));
}

void PowerGaugeSprite::stopBarAnimation() {
    if (!bar) return;
    bar->stopAllActions();
    DataManager* game = DataManager::sharedManager();
    // Heart is halved as a double here, so an odd value keeps its half: power 100, heart 51 and a
    // half-full bar give 125.5 x 0.5 = 62.75.
    const double fill = bar->getScaleY();
    const double power = (game->getPower() + game->getHeart() / 2.0) * fill;
    game->groupedChange([&] { game->setScore(static_cast<float>(power)); });
}
