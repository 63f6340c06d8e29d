// The instant actions: each does its one thing on its first step, completes at
// once and hands the whole step back as leftover time.
#include "zw/Action.h"
#include "zw/Log.h"
#include "zw/Node.h"

namespace zw {

namespace {

class InstantAction : public Action {
public:
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        done_ = false;
    }
    float step(float dt) override {
        if (done_ || !target_) return dt;
        done_ = true;
        perform();
        return dt;
    }
    bool isDone() const override { return done_; }

protected:
    virtual void perform() = 0;

private:
    bool done_ = false;
};

class CallAction : public InstantAction {
public:
    explicit CallAction(std::function<void()> fn) : fn_(std::move(fn)) {}
    Action* clone() const override { return makeAutoreleased<CallAction>(fn_); }

protected:
    void perform() override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class VisibilityAction : public InstantAction {
public:
    explicit VisibilityAction(bool visible) : visible_(visible) {}
    Action* clone() const override { return makeAutoreleased<VisibilityAction>(visible_); }

protected:
    void perform() override { target_->setVisible(visible_); }

private:
    bool visible_;
};

class PlaceAction : public InstantAction {
public:
    explicit PlaceAction(Vec2 p) : p_(p) {}
    Action* clone() const override { return makeAutoreleased<PlaceAction>(p_); }

protected:
    void perform() override { target_->setPosition(p_); }

private:
    Vec2 p_;
};

// The target stays alive through this: the action manager holds it while the
// action steps, and the removal's cleanup stops the enclosing sequence.
class RemoveSelfAction : public InstantAction {
public:
    Action* clone() const override { return makeAutoreleased<RemoveSelfAction>(); }

protected:
    void perform() override { target_->removeFromParentAndCleanup(true); }
};

// Holds the other node and the action until it runs. The first run uses the
// action itself (so the caller may stop it by pointer); repeats run copies.
class RunOnAction : public InstantAction {
public:
    RunOnAction(Node* other, Action* action) : other_(other), action_(action) {}
    Action* clone() const override {
        return makeAutoreleased<RunOnAction>(other_.get(), action_ ? action_->clone() : nullptr);
    }

protected:
    void perform() override {
        if (!other_ || !action_) return;
        other_->runAction(used_ ? action_->clone() : action_.get());
        used_ = true;
    }

private:
    RefPtr<Node> other_;
    RefPtr<Action> action_;
    bool used_ = false;
};

}  // namespace

Action* call(std::function<void()> fn) { return makeAutoreleased<CallAction>(std::move(fn)); }
Action* show() { return makeAutoreleased<VisibilityAction>(true); }
Action* hide() { return makeAutoreleased<VisibilityAction>(false); }
Action* place(const Vec2& p) { return makeAutoreleased<PlaceAction>(p); }
Action* removeSelf() { return makeAutoreleased<RemoveSelfAction>(); }

Action* runOn(Node* other, Action* action) {
    if (!other || !action) log("runOn: missing node or action; it will do nothing");
    return makeAutoreleased<RunOnAction>(other, action);
}

}  // namespace zw
