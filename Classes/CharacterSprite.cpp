/*
 * Builds the heroine as an invisible box around a child skeleton, and moves her by running actions
 * on the box, or on the skeleton when only her body should turn. The outfit and the stored body
 * type choose the skeleton file, and the skeleton's scaled size becomes the box that placement and
 * several jump heights are measured from. The body type last seen outlives each sprite, so a new
 * heroine can tell whether she has grown since the previous one. Without a skeleton she remains a
 * working node of zero size.
 */
#include "CharacterSprite.h"

#include "Common.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Skeleton.h"

namespace {

// A finite count that serves as endless: each idle cycle holds a 5 s pause, so 65535 of them last
// over 90 hours.
constexpr unsigned kIdleRepeats = 65535;
constexpr float kHop = 20.f;

// The body type of the heroine created last in this run; -1 before the first.
int lastSeenState = -1;

// A move that shares the node with other moves: each step adds only its own
// progress to wherever the node is now, so a hop can ride on a walk.
class SharedMove : public zw::IntervalAction {
public:
    SharedMove(float d, zw::Vec2 v, bool toPoint) : IntervalAction(d), v_(v), toPoint_(toPoint) {}

    // The distance to a point is measured when the move starts, not when it is created: from x =
    // -100 to x = 320 it is 420. Clearing the applied part lets the same action start again.
    void startWithTarget(zw::Node* t) override {
        IntervalAction::startWithTarget(t);
        delta_ = toPoint_ ? v_ - t->getPosition() : v_;
        applied_ = {};
    }
    void update(float t) override {
        if (!target_) return;
        // At the end the exact delta is used, so the steps add up to the whole move. For a delta
        // of 640, t = 0.25 adds 160 and t = 0.5 adds another 160, wherever other moves have taken
        // the node meanwhile.
        const zw::Vec2 wanted = t >= 1.f ? delta_ : delta_ * t;
        target_->setPosition(target_->getPosition() + (wanted - applied_));
        applied_ = wanted;
    }
    zw::Action* clone() const override { return zw::makeAutoreleased<SharedMove>(duration_, v_, toPoint_); }

private:
    zw::Vec2 v_, delta_, applied_;
    bool toPoint_;
};

zw::Action* sharedMoveBy(float d, zw::Vec2 delta) { return zw::makeAutoreleased<SharedMove>(d, delta, false); }

zw::Action* sharedMoveTo(float d, zw::Vec2 point) { return zw::makeAutoreleased<SharedMove>(d, point, true); }

}  // namespace

CharacterSprite* CharacterSprite::create(Crothes outfit) {
    auto* heroine = new CharacterSprite();
    heroine->autorelease();
    if (!heroine->init(outfit)) return nullptr;
    return heroine;
}

std::string CharacterSprite::skeletonFile(Crothes outfit, CharaState bodyType) {
    return zw::format("res/Skeleton_%d_%d.csb", static_cast<int>(outfit), static_cast<int>(bodyType));
}

void CharacterSprite::resetLastSeenState() { lastSeenState = -1; }

bool CharacterSprite::init(Crothes outfit) {
    clothes = outfit;
    // Her own opacity is set to 0 below to hide the plain box; without cascading, the skeleton and
    // the caption stay visible.
    setCascadeOpacityEnabled(false);
    setState(DataManager::sharedManager()->getCharastate());
    // The first heroine of a run sets the baseline, so she is never announced as a change.
    if (lastSeenState < 0) lastSeenState = state;
    setOpacity(0);

    skeleton = zw::Skeleton::createNode(skeletonFile(clothes, state));
    zw::Size size;
    if (skeleton) {
        // The skeletons are scaled for a 640-unit-wide screen: a width of 1280 doubles them. The
        // box is measured after scaling, so its size is what appears on screen.
        skeleton->setScale(zw::Director::instance().getWinSize().width / 640.f);
        size = skeleton->getBoundingBox().size;
        skeleton->setPosition(size.width / 2.f, size.height / 2.f);
        addChild(skeleton);
    } else {
        zw::log("CharacterSprite: no skeleton for outfit %d, body type %d", clothes, state);
    }
    setTextureRect(zw::Rect(0.f, 0.f, size.width, size.height));
    setAnchorPoint({0.5f, 0.f});

    // A smaller body type is recorded silently and a larger one shows the caption. Going 2, 1, 2
    // therefore announces the last step, since the drop to 1 lowered the mark.
    if (state < lastSeenState) {
        lastSeenState = state;
    } else if (state > lastSeenState) {
        lastSeenState = state;
        levelUpAnimate();
    }
    return true;
}

CharaState CharacterSprite::getState() const { return state; }

// Stores the value only. init calls it before choosing the skeleton file; a later call does not
// reload the skeleton.
void CharacterSprite::setState(CharaState bodyType) { state = bodyType; }

void CharacterSprite::boneAnimate() {
    if (!skeleton) return;
    zw::SkeletonTimeline* timeline = zw::Skeleton::createTimeline(skeletonFile(clothes, state));
    if (!timeline) return;
    skeleton->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
}

float CharacterSprite::parentWidth() const {
    // Before she is placed in a layer, the screen stands in for it.
    return getParent() ? getParent()->getContentSize().width : zw::Director::instance().getWinSize().width;
}

float CharacterSprite::skeletonHeight() const { return skeleton ? skeleton->getBoundingBox().size.height : 0.f; }

// Up and back down by the same amount, so the hop leaves her height unchanged while a walk moves
// her sideways.
void CharacterSprite::hopAfter(float wait) {
    runAction(zw::seq({zw::delay(wait), sharedMoveBy(0.1f, {0.f, kHop}), sharedMoveBy(0.1f, {0.f, -kHop})}));
}

void CharacterSprite::moveOutOfRoom() {
    // One full parent width: from the middle of a 640-wide layer she goes from 320 to 960, past
    // the right edge.
    runAction(sharedMoveBy(1.f, {parentWidth(), 0.f}));
    hopAfter(0.1f);
}

void CharacterSprite::moveInRoom() {
    runAction(sharedMoveTo(1.f, {parentWidth() / 2.f, getPositionY()}));
    hopAfter(0.6f);
}

void CharacterSprite::tumble() {
    // Leans back 10 degrees, falls to 90, rebounds to 80 and settles, then lies 0.5 s before
    // standing up; 1.3 s in all, pivoting at her feet.
    runAction(zw::seq({zw::rotateTo(0.2f, -10.f), zw::rotateTo(0.2f, 90.f), zw::rotateTo(0.1f, 80.f),
                       zw::rotateTo(0.1f, 90.f), zw::delay(0.5f), zw::rotateTo(0.2f, 0.f)}));
}

zw::Action* CharacterSprite::turnAboutMiddle(float seconds, float degrees, float rate) {
    // The skeleton sits at the middle of her box, anchored there; without one she turns as a whole.
    zw::Node* body = skeleton ? skeleton : this;
    return zw::seq({zw::runOn(body, zw::easeIn(zw::rotateTo(seconds, degrees), rate)), zw::delay(seconds)});
}

float CharacterSprite::getBodyRotation() const {
    // tumble turns the sprite and turnAboutMiddle the skeleton, so neither angle alone tells how
    // she lies.
    return getRotation() + (skeleton ? skeleton->getRotation() : 0.f);
}

void CharacterSprite::jump() {
    runAction(zw::jumpBy(0.5f, {0.f, 0.f}, 0.2f * getContentSize().height, 2));
}

void CharacterSprite::levelUpAnimate() {
    zw::log("LEVEL UP");
    const zw::Size size = getContentSize();
    zw::Label* caption = zw::Label::create(Common::localize("Body Change!", "体型変化！"), Common::kBodyFont,
                                           0.15f * size.height);
    caption->setName("levelUpLabel");
    caption->setTextColor(zw::Color4B::WHITE);
    caption->setOpacity(0);
    caption->setAnchorPoint({0.5f, 0.f});
    caption->setPosition(size.width / 2.f, size.height * 0.5f);
    addChild(caption);

    zw::Action* blink = zw::repeat(zw::seq({zw::tintTo(0.2f, zw::Color3B::YELLOW), zw::tintTo(0.2f, zw::Color3B::RED)}), 6);
    // The blink takes 6 x 0.4 = 2.4 s and outlasts the 0.5 s rise, so the caption flashes at the
    // top before it fades.
    caption->runAction(zw::seq({zw::spawn({zw::moveTo(0.5f, {size.width / 2.f, size.height}), zw::fadeIn(0.5f), blink}),
                                zw::fadeOut(0.5f)}));
}

void CharacterSprite::animatePuyopuyo() {
    const float height = 0.2f * skeletonHeight();
    // One 6.7 s cycle: squash, stretch, a hop back to normal size, then two wobbles of 5 % and 2.5
    // %. It ends at scale 1, ready for the next round.
    zw::Action* once = zw::seq({zw::scaleTo(0.3f, 1.05f, 0.95f), zw::scaleTo(0.3f, 0.95f, 1.05f),
                                zw::spawn({zw::scaleTo(0.3f, 1.f), zw::jumpBy(0.3f, {0.f, 0.f}, height, 1)}),
                                zw::scaleTo(0.2f, 1.05f, 0.95f), zw::scaleTo(0.2f, 1.f),
                                zw::scaleTo(0.2f, 1.025f, 0.975f), zw::scaleTo(0.2f, 1.f), zw::delay(5.f)});
    runAction(zw::seq({zw::delay(1.f), zw::repeat(once, kIdleRepeats)}));
}

void CharacterSprite::animateJump() {
    // The height is measured once, when the idle starts, and not again as the scaling changes her
    // box.
    const float height = 0.2f * getBoundingBox().size.height;
    zw::Action* once = zw::seq({zw::scaleTo(0.3f, 1.05f, 0.95f), zw::scaleTo(0.3f, 0.95f, 1.05f),
                                zw::spawn({zw::scaleTo(0.5f, 1.f), zw::jumpBy(0.6f, {0.f, 0.f}, height, 2)}),
                                zw::scaleTo(0.2f, 1.05f, 0.95f), zw::scaleTo(0.2f, 1.f), zw::delay(5.f)});
    runAction(zw::seq({zw::delay(1.f), zw::repeat(once, kIdleRepeats)}));
}

void CharacterSprite::animateSoftMacho() {
    const float height = 0.2f * getBoundingBox().size.height;
    // One 0.3 s hop with a lean out and back. It ends squashed at 1.05 x 0.95, which is why the
    // cycle closes by scaling to 1.
    auto sway = [height](float degrees) {
        return zw::spawn({zw::jumpBy(0.3f, {0.f, 0.f}, height, 1),
                          zw::seq({zw::rotateTo(0.15f, degrees), zw::rotateTo(0.15f, 0.f)}),
                          zw::seq({zw::scaleTo(0.15f, 0.95f, 1.05f), zw::scaleTo(0.15f, 1.05f, 0.95f)})});
    };
    zw::Action* once = zw::seq({sway(10.f), sway(-10.f), zw::scaleTo(0.1f, 1.f), zw::delay(5.f)});
    runAction(zw::seq({zw::delay(1.f), zw::repeat(once, kIdleRepeats)}));
}

void CharacterSprite::animateGorilla() {
    zw::Action* flex = zw::repeat(zw::seq({zw::scaleTo(0.3f, 0.975f, 1.025f), zw::scaleTo(0.3f, 1.025f, 0.975f)}), 3);
    // Three flexes, a pause, then a slow shrink to 0.9 and a 0.05 s burst to 1.2, held for 1 s;
    // the cycle lasts 10.35 s.
    zw::Action* once = zw::seq({flex, zw::scaleTo(0.3f, 1.f), zw::delay(1.f), zw::scaleTo(0.2f, 0.9f),
                                zw::scaleTo(0.05f, 1.2f), zw::delay(1.f), zw::scaleTo(1.f, 1.f), zw::delay(5.f)});
    runAction(zw::seq({zw::delay(1.f), zw::repeat(once, kIdleRepeats)}));
}
