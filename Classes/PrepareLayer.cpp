/*
 * Drives the wait before a launch as a chain of timed actions, each step starting the next:
 * labels, gauge, count-down, push word. The chain pauses twice for the player, and tapped() picks
 * what a tap means from the condition alone, so a step that wants input has to set the condition
 * itself. The listeners stay registered throughout; what changes is whether they let the input
 * through to the scene below.
 */
#include "PrepareLayer.h"

#include <cstdlib>

#include "Common.h"
#include "PowerGaugeSprite.h"
#include "zw/Action.h"
#include "zw/BitmapLabel.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/RadialProgress.h"
#include "zw/Sprite.h"

namespace {

constexpr const char* kInstructionFont = "res/myfonts.fnt";
constexpr const char* kPushFont = "res/Push_Gold.fnt";
constexpr const char* kTickKey = "passTime";
constexpr float kTickSeconds = 0.001f;
constexpr double kTickPercent = 0.1;  // one turn of the ring per second

}  // namespace

PrepareLayer* PrepareLayer::create() {
    auto* layer = new PrepareLayer();
    layer->autorelease();
    if (!layer->init()) return nullptr;
    return layer;
}

bool PrepareLayer::init() {
    initWithColor(zw::Color4B(0, 0, 0, 126));
    setName("PrepareLayer");
    // The veil is half dark; what is on it keeps its own opacity.
    setCascadeOpacityEnabled(false);
    return true;
}

PowerGaugeSprite* PrepareLayer::getPower() const { return power; }
void PrepareLayer::setPower(PowerGaugeSprite* gauge) { power = gauge; }
PrepareLayer::PrepareCondition PrepareLayer::getCondition() const { return condition; }
void PrepareLayer::setCondition(PrepareCondition phase) { condition = phase; }
zw::BitmapLabel* PrepareLayer::getTapLabel() const { return tapLabel; }
void PrepareLayer::setTapLabel(zw::BitmapLabel* label) { tapLabel = label; }
zw::BitmapLabel* PrepareLayer::getStopLabel() const { return stopLabel; }
void PrepareLayer::setStopLabel(zw::BitmapLabel* label) { stopLabel = label; }

void PrepareLayer::onEnterTransitionDidFinish() {
    zw::ColorLayer::onEnterTransitionDidFinish();
    // Popping a scene pushed over the jump scene enters it again.
    if (entered) return;
    // Stays set for the layer's life, so a second entry adds neither another pair of labels nor
    // another pair of listeners.
    entered = true;
    createComplainAnimation();
    createListener();
}

void PrepareLayer::createListener() {
    zw::EventDispatcher& events = zw::Director::instance().getEventDispatcher();
    listener = zw::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](const zw::Touch&) {
        // The result of tapped() is not needed for touches: the listener's swallow flag, cleared
        // by showPush(), decides whether the touch travels on.
        tapped();
        return true;
    };
    events.addTouchListener(listener, this);

    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) {
        if (key != zw::Key::Space && key != zw::Key::Enter) return false;
        // While the layer fades out, keys are left to the scene below, as touches already are by
        // then.
        if (condition == Done) return false;
        // From "PUSH!" on, the key also reaches the jump scene, as the tap does.
        return !tapped();
    };
    events.addKeyListener(keys, this);
}

bool PrepareLayer::tapped() {
    zw::log("準備レイヤーがタッチされました");
    switch (condition) {
        case GaugeRunning: {
            Common::playSE("shot.mp3");
            if (power) {
                power->stopBarAnimation();
                // The gauge stands still for a second so that the player can read it. The pointer
                // is cleared in the same step that removes the gauge, so it does not outlive the
                // node. The count-down starts from here too.
                power->runAction(zw::seq({zw::delay(1.f), zw::spawn({zw::call([this] {
                                                                          power = nullptr;
                                                                          removeComplainLabels();
                                                                          createCountDownAnimation();
                                                                      }),
                                                                      zw::removeSelf()})}));
            }
            // Leaving GaugeRunning at once makes a second tap during that second fall to the
            // default case; otherwise it would store the score again and start a second
            // count-down.
            setCondition(Waiting);
            return false;
        }
        case LaunchReady: {
            zw::Node* push = getChildByName(kPushName);
            // The word needs a fade of its own, because init() turned off the passing of the
            // layer's opacity to its children.
            if (push) push->runAction(zw::fadeOut(0.2f));
            runAction(zw::seq({zw::fadeOut(0.2f), zw::removeSelf()}));
            setCondition(Done);
            return true;
        }
        default:
            return false;
    }
}

void PrepareLayer::createComplainAnimation() {
    const zw::Size size = getContentSize();
    zw::BitmapLabel* tap =
        zw::BitmapLabel::create(Common::localize("Tap the screen", "画面タップで"), kInstructionFont);
    const float width = tap->getBoundingBox().size.width;
    // Scales the first line to 70 % of the layer's width; the second line reuses the factor so
    // that both have letters of one size. A label without width keeps scale 1 instead of dividing
    // by zero.
    const float scale = width > 0.f ? size.width * 0.7f / width : 1.f;
    tap->setScale(scale);
    // Starts out of sight: centred half a width left of the edge and 0.7 widths wide, the line
    // ends 0.15 widths short of the screen.
    tap->setPosition(-size.width / 2.f, size.height * 4.f / 5.f);
    addChild(tap);
    setTapLabel(tap);

    zw::BitmapLabel* stop = zw::BitmapLabel::create(Common::localize("Stop the bar!", "バーをとめろ！"), kInstructionFont);
    stop->setScale(scale);
    stop->setPosition(-size.width / 2.f, size.height / 5.f);
    addChild(stop);
    setStopLabel(stop);

    runAction(zw::seq({
        zw::runOn(tap, zw::easeIn(zw::moveTo(0.5f, zw::Vec2(size.width / 2.f, size.height * 4.f / 5.f)), 2.f)),
        zw::delay(0.5f + 0.4f),
        zw::runOn(stop, zw::easeIn(zw::moveTo(0.5f, zw::Vec2(size.width / 2.f, size.height / 5.f)), 2.f)),
        zw::delay(0.5f + 0.4f),
        zw::call([this] {
            // From here a tap counts, and the gauge appears in the same call, so no tap can fall
            // between the two.
            setCondition(GaugeRunning);
            createGauge();
        }),
    }));
}

void PrepareLayer::createGauge() {
    const zw::Size size = getContentSize();
    PowerGaugeSprite* gauge =
        PowerGaugeSprite::create(zw::Size(size.width * 0.2f, size.height * 0.5f), zw::Color3B(255, 250, 250), 20.f, 20);
    if (!gauge) return;
    gauge->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(gauge);
    setPower(gauge);
}

void PrepareLayer::removeComplainLabels() {
    if (tapLabel) tapLabel->removeFromParent();
    if (stopLabel) stopLabel->removeFromParent();
    setTapLabel(nullptr);
    setStopLabel(nullptr);
}

void PrepareLayer::createCountDownAnimation() {
    Common::playSE("p.mp3");
    const zw::Size size = getContentSize();
    zw::Sprite* picture = zw::Sprite::create("progress.png");
    const float width = picture->getContentSize().width;
    if (width > 0.f) picture->setScale(size.width * 0.8f / width);
    ring = zw::RadialProgress::create(picture);
    ring->setPercentage(0.f);
    ring->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(ring);

    // Measured after scaling, so the digit follows the ring as drawn: on a layer 640 wide the ring
    // is 512 and the font size 409.6.
    const float ringWidth = picture->getBoundingBox().size.width;
    countLabel = zw::Label::createWithSystemFont("3", "Arial", ringWidth * 0.8f, zw::Size(),
                                                 zw::TextHAlignment::CENTER, zw::TextVAlignment::CENTER);
    countLabel->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(countLabel);

    // The key lets passTime() cancel this timer by name when the count ends.
    schedule([this](float elapsed) { passTime(elapsed); }, kTickSeconds, zw::Node::REPEAT_FOREVER, 0.f, kTickKey);
}

// Progress is counted in calls, not in elapsed time: about 1000 calls fill the ring once, and
// three fillings make up the count-down.
void PrepareLayer::passTime(float /*elapsed*/) {
    if (!ring || !countLabel) return;
    const auto p = static_cast<float>(static_cast<double>(ring->getPercentage()) + kTickPercent);
    if (p < 100.f) {
        ring->setPercentage(p);
        return;
    }
    ring->setPercentage(0.f);
    // The label's text is the counter itself. A full turn at "3" shows "2", the next shows "1",
    // and the turn completed at "1" falls through to the end.
    const int n = std::atoi(countLabel->getString().c_str());
    if (n >= 2) {
        Common::playSE("p.mp3");
        countLabel->setString(zw::format("%d", n - 1));
        return;
    }
    // Without this the ring would go on filling unseen and call showPush() again at each full
    // turn, as the text stays "1".
    unschedule(kTickKey);
    // Ring and digit are hidden, not removed, so both pointers remain valid for the getters.
    ring->setOpacity(0);
    countLabel->setOpacity(0);
    showPush();
}

void PrepareLayer::showPush() {
    const zw::Size size = getContentSize();
    zw::BitmapLabel* push = zw::BitmapLabel::create(Common::localize("PUSH!", "押せ!"), kPushFont);
    push->setName(kPushName);
    push->setPosition(size.width / 2.f, size.height / 2.f);
    push->setOpacity(0);
    addChild(push);
    // Measured before any scaling, so s is the factor that makes the word as wide as the layer.
    // The word first goes to half of that while still invisible, then grows and fades in together.
    const float width = push->getBoundingBox().size.width;
    const float s = width > 0.f ? size.width / width : 1.f;
    push->runAction(zw::seq({zw::delay(0.8f), zw::scaleTo(0.1f, s * 0.5f),
                             zw::spawn({zw::fadeIn(0.2f), zw::scaleTo(0.2f, s)}), zw::call([this] {
                                 Common::playSE("kin.mp3");
                                 // Both changes wait until the word is fully shown: an earlier tap
                                 // is still swallowed and cannot reach the jump scene.
                                 setCondition(LaunchReady);
                                 if (listener) listener->setSwallowTouches(false);
                             })}));
}
