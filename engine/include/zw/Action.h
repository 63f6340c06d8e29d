// Actions change a node over time. An action is owned by its target's action list
// from runAction until it ends or is stopped; builders return autoreleased actions
// ready for runAction or for use inside a sequence:
//     node->runAction(seq({delay(0.5f), moveTo(1.f, p), call([this] { greet(); })}));
// Timing is exact: an action of duration d reaches its end value exactly when d
// seconds have been stepped, and a sequence starts its next action in the same
// frame with the time left over.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "zw/Math.h"
#include "zw/Ref.h"

namespace zw {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds to the target and resets progress; called again when a repeat restarts.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds; returns the part of dt this action did not use
    // (0 while still running, dt - remaining once it completes in this step).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop();
    // A fresh copy with the same parameters, not started (repeat and spawn use it).
    virtual Action* clone() const = 0;
    // Seconds; infinite actions report a negative value.
    virtual float getDuration() const { return 0.f; }

    Node* getTarget() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action of fixed duration driven by update(t) with t in [0, 1]; update(1) is
// called exactly once, at the end.
class IntervalAction : public Action {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float getDuration() const override { return duration_; }
    float getElapsed() const { return elapsed_; }
    virtual void update(float t) = 0;

protected:
    explicit IntervalAction(float duration) : duration_(duration < 0.f ? 0.f : duration) {}
    float duration_;
    float elapsed_ = 0.f;
    double elapsedExact_ = 0.0;  // the running sum of steps; elapsed_ is its float copy
    bool done_ = false;
    bool firstTick_ = true;
};

// ---- builders (each returns an autoreleased action) -----------------------
Action* delay(float seconds);
Action* call(std::function<void()> fn);
Action* seq(std::initializer_list<Action*> actions);
Action* seq(const std::vector<Action*>& actions);
Action* spawn(std::initializer_list<Action*> actions);
Action* spawn(const std::vector<Action*>& actions);
Action* repeat(Action* action, unsigned times);
Action* repeatForever(Action* action);

Action* moveTo(float d, const Vec2& p);
Action* moveBy(float d, const Vec2& delta);
Action* jumpTo(float d, const Vec2& p, float height, int jumps);
Action* jumpBy(float d, const Vec2& delta, float height, int jumps);
Action* scaleTo(float d, float s);
Action* scaleTo(float d, float sx, float sy);
Action* scaleBy(float d, float s);
Action* scaleBy(float d, float sx, float sy);
Action* rotateTo(float d, float degrees);
Action* rotateBy(float d, float degrees);
Action* fadeIn(float d);
Action* fadeOut(float d);
Action* fadeTo(float d, uint8_t opacity);
Action* tintTo(float d, uint8_t r, uint8_t g, uint8_t b);
Action* tintTo(float d, const Color3B& c);
// t' = t^rate over the inner interval action.
Action* easeIn(Action* inner, float rate);
Action* easeOut(Action* inner, float rate);
Action* show();
Action* hide();
Action* place(const Vec2& p);
// Removes the target from its parent (with cleanup) when reached.
Action* removeSelf();
// Runs `action` on `other` instead of the sequence's own target; completes at once.
Action* runOn(Node* other, Action* action);

}  // namespace zw
