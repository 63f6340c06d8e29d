// The timed actions: delay, move, jump, scale, rotate, fade, tint and easing.
// Each captures its start values in startWithTarget and sets the exact end value
// at t = 1.
#include <cmath>

#include "zw/Action.h"
#include "zw/Log.h"
#include "zw/Node.h"

namespace zw {

namespace {

// The end value is returned as is because a + (b - a) can miss b in float: from 1e8 to 1 the
// difference rounds to -1e8 and the sum is 0.
float lerp(float a, float b, float t) { return t >= 1.f ? b : a + (b - a) * t; }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return t >= 1.f ? b : Vec2(lerp(a.x, b.x, t), lerp(a.y, b.y, t)); }
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return t >= 1.f ? b : uint8_t(std::lround(lerp(float(a), float(b), t)));
}

class DelayAction : public IntervalAction {
public:
    explicit DelayAction(float d) : IntervalAction(d) {}
    // Nothing to set; IntervalAction::step still counts the time and returns what is left over.
    void update(float) override {}
    Action* clone() const override { return makeAutoreleased<DelayAction>(duration_); }
};

// moveBy: end = start + delta; moveTo: end = the point.
class MoveAction : public IntervalAction {
public:
    MoveAction(float d, Vec2 v, bool relative) : IntervalAction(d), v_(v), relative_(relative) {}
    void startWithTarget(Node* t) override {
        // The base call comes first: it binds the target and resets the clock that step() uses.
        IntervalAction::startWithTarget(t);
        start_ = t->getPosition();
        // Worked out anew on every start, so a repeated moveBy of 10 goes from 0 to 10 and then
        // from 10 to 20. A repeated moveTo finds itself at its end and stands still for its
        // duration.
        end_ = relative_ ? start_ + v_ : v_;
    }
    void update(float t) override {
        // Writes an absolute position, so changes made to it from elsewhere while the move runs
        // are overwritten at the next update.
        if (target_) target_->setPosition(lerp(start_, end_, t));
    }
    Action* clone() const override { return makeAutoreleased<MoveAction>(duration_, v_, relative_); }

private:
    Vec2 v_, start_, end_;
    bool relative_;
};

// Hops along the straight line to the end: each of `jumps` arcs rises to
// `height` as height * 4 * f * (1 - f), f the fraction of the current hop.
class JumpAction : public IntervalAction {
public:
    // A negative jump count becomes 0, which keeps f at 0 and turns the jump into a plain straight
    // move.
    JumpAction(float d, Vec2 v, float height, int jumps, bool relative)
        : IntervalAction(d), v_(v), height_(height), jumps_(jumps < 0 ? 0 : jumps), relative_(relative) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        start_ = t->getPosition();
        end_ = relative_ ? start_ + v_ : v_;
    }
    void update(float t) override {
        if (!target_) return;
        if (t >= 1.f) {
            target_->setPosition(end_);
            return;
        }
        // With 2 jumps and height 50, t = 0.25 gives f = 0.5 and the peak of 50, t = 0.5 is back
        // on the line, and t = 0.625 gives f = 0.25 and a rise of 37.5.
        const float f = std::fmod(t * float(jumps_), 1.f);
        const float y = height_ * 4.f * f * (1.f - f);
        target_->setPosition(lerp(start_, end_, t) + Vec2(0.f, y));
    }
    Action* clone() const override { return makeAutoreleased<JumpAction>(duration_, v_, height_, jumps_, relative_); }

private:
    Vec2 v_, start_, end_;
    float height_;
    int jumps_;
    bool relative_;
};

// scaleBy multiplies the start scale; scaleTo sets it.
class ScaleAction : public IntervalAction {
public:
    ScaleAction(float d, float sx, float sy, bool relative)
        : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        startX_ = t->getScaleX();
        startY_ = t->getScaleY();
        // The factor applies to the scale found at the start: 2 scaled by 1.5 ends at 3, while a
        // start scale of 0 stays 0.
        endX_ = relative_ ? startX_ * sx_ : sx_;
        endY_ = relative_ ? startY_ * sy_ : sy_;
    }
    void update(float t) override {
        if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
    }
    Action* clone() const override { return makeAutoreleased<ScaleAction>(duration_, sx_, sy_, relative_); }

private:
    float sx_, sy_, startX_ = 1.f, startY_ = 1.f, endX_ = 1.f, endY_ = 1.f;
    bool relative_;
};

// rotateTo turns straight from the current angle to the target value, the long
// way round if that is where the numbers lead.
class RotateAction : public IntervalAction {
public:
    RotateAction(float d, float degrees, bool relative) : IntervalAction(d), deg_(degrees), relative_(relative) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        start_ = t->getRotation();
        // Angles are not wrapped, so rotateTo(10) from 350 turns back through 180 at the halfway
        // point instead of going 20 degrees forward.
        end_ = relative_ ? start_ + deg_ : deg_;
    }
    void update(float t) override {
        if (target_) target_->setRotation(lerp(start_, end_, t));
    }
    Action* clone() const override { return makeAutoreleased<RotateAction>(duration_, deg_, relative_); }

private:
    float deg_, start_ = 0.f, end_ = 0.f;
    bool relative_;
};

// From the current opacity to the target; fadeIn and fadeOut are 255 and 0.
class FadeAction : public IntervalAction {
public:
    FadeAction(float d, uint8_t to) : IntervalAction(d), to_(to) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        // The duration does not depend on the distance: a node already at the target opacity still
        // takes the full time, with no visible change.
        from_ = t->getOpacity();
    }
    void update(float t) override {
        if (target_) target_->setOpacity(lerpByte(from_, to_, t));
    }
    Action* clone() const override { return makeAutoreleased<FadeAction>(duration_, to_); }

private:
    uint8_t to_, from_ = 255;
};

// Moves each channel on its own from the node's current colour. Red (255, 0, 0) to blue (0, 0,
// 255) passes through (128, 0, 128) halfway.
class TintAction : public IntervalAction {
public:
    TintAction(float d, Color3B to) : IntervalAction(d), to_(to) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        from_ = t->getColor();
    }
    void update(float t) override {
        if (!target_) return;
        target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
    }
    Action* clone() const override { return makeAutoreleased<TintAction>(duration_, to_); }

private:
    Color3B to_, from_;
};

// Reshapes the inner action's timeline: t' = t^rate (in) or 1 - (1 - t)^rate
// (out). The inner action is retained and driven through update() only.
class EaseAction : public IntervalAction {
public:
    // Takes its duration from the inner action, whose own clock never advances because its step()
    // is not called. Only this action's isDone() tells when the pair has finished.
    EaseAction(IntervalAction* inner, float rate, bool out)
        : IntervalAction(inner->getDuration()), inner_(inner), rate_(rate), out_(out) {
        inner_->retain();
    }
    ~EaseAction() override { inner_->release(); }
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        // The inner action needs its own start to capture its start values and get a target;
        // without one, its update() would do nothing.
        inner_->startWithTarget(t);
    }
    void stop() override {
        inner_->stop();
        IntervalAction::stop();
    }
    void update(float t) override {
        if (!target_) return;
        float eased = 1.f;
        // At t = 0.5 with rate 2, easing in gives 0.25 and easing out 0.75. At t = 1 the power is
        // skipped, so the inner action receives exactly 1 and writes its exact end value.
        if (t < 1.f) eased = out_ ? 1.f - std::pow(1.f - t, rate_) : std::pow(t, rate_);
        inner_->update(eased);
    }
    Action* clone() const override;

private:
    IntervalAction* inner_;
    float rate_;
    bool out_;
};

// Declared ahead because clone() calls it, while its body needs the complete EaseAction.
Action* makeEase(Action* inner, float rate, bool out);

Action* EaseAction::clone() const { return makeEase(inner_->clone(), rate_, out_); }

Action* makeEase(Action* inner, float rate, bool out) {
    // A null inner also fails this cast, so it is logged and returned as null. Sequences, spawns,
    // repeats and instant actions come back unchanged, since they are not IntervalActions.
    auto* timed = dynamic_cast<IntervalAction*>(inner);
    if (!timed) {
        log("ease: the inner action has no fixed timeline; it runs without easing");
        return inner;
    }
    // Written as a negation so that NaN is caught too. A rate of 0 would give pow(t, 0) = 1 and
    // jump to the end at the first update.
    if (!(rate > 0.f)) {
        log("ease: rate %g is not positive; using 1", double(rate));
        rate = 1.f;
    }
    return makeAutoreleased<EaseAction>(timed, rate, out);
}

}  // namespace

Action* delay(float seconds) { return makeAutoreleased<DelayAction>(seconds); }
Action* moveTo(float d, const Vec2& p) { return makeAutoreleased<MoveAction>(d, p, false); }
Action* moveBy(float d, const Vec2& delta) { return makeAutoreleased<MoveAction>(d, delta, true); }
Action* jumpTo(float d, const Vec2& p, float height, int jumps) {
    return makeAutoreleased<JumpAction>(d, p, height, jumps, false);
}
// A zero delta makes the node hop on the spot, as start and end are then the same point.
Action* jumpBy(float d, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpAction>(d, delta, height, jumps, true);
}
Action* scaleTo(float d, float s) { return makeAutoreleased<ScaleAction>(d, s, s, false); }
Action* scaleTo(float d, float sx, float sy) { return makeAutoreleased<ScaleAction>(d, sx, sy, false); }
Action* scaleBy(float d, float s) { return makeAutoreleased<ScaleAction>(d, s, s, true); }
Action* scaleBy(float d, float sx, float sy) { return makeAutoreleased<ScaleAction>(d, sx, sy, true); }
Action* rotateTo(float d, float degrees) { return makeAutoreleased<RotateAction>(d, degrees, false); }
Action* rotateBy(float d, float degrees) { return makeAutoreleased<RotateAction>(d, degrees, true); }
// Starts from the node's current opacity, not from 0, so a node that should appear gradually must
// have its opacity lowered first.
Action* fadeIn(float d) { return makeAutoreleased<FadeAction>(d, uint8_t{255}); }
Action* fadeOut(float d) { return makeAutoreleased<FadeAction>(d, uint8_t{0}); }
Action* fadeTo(float d, uint8_t opacity) { return makeAutoreleased<FadeAction>(d, opacity); }
Action* tintTo(float d, uint8_t r, uint8_t g, uint8_t b) { return makeAutoreleased<TintAction>(d, Color3B{r, g, b}); }
Action* tintTo(float d, const Color3B& c) { return makeAutoreleased<TintAction>(d, c); }
// Rates above 1 start slowly and rates below 1 start fast: at t = 0.25, a rate of 0.5 is already
// at 0.5.
Action* easeIn(Action* inner, float rate) { return makeEase(inner, rate, false); }
Action* easeOut(Action* inner, float rate) { return makeEase(inner, rate, true); }

}  // namespace zw
