// Sequences, spawns and repeats. They step their children directly and pass
// leftover time on, so a child that ends mid-step lets the next one start in
// the same step. Children are retained; a stop reaches the running child and
// ends the step at once.
#include <algorithm>
#include <vector>

#include "zw/Action.h"
#include "zw/Log.h"

namespace zw {

namespace {

// Children of a composite, retained; null entries are dropped with a log line.
class ChildList {
public:
    // Keeps list order and takes one reference per entry, so an action listed twice is retained
    // twice and released twice by the destructor.
    ChildList(const std::vector<Action*>& actions, const char* who) {
        for (Action* a : actions) {
            if (!a) {
                log("%s: null action skipped", who);
                continue;
            }
            a->retain();
            list_.push_back(a);
        }
    }
    ~ChildList() {
        for (Action* a : list_) a->release();
    }
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    // The copies come back autoreleased and this vector does not retain them. The composite built
    // from it does so in its own ChildList, which has to happen before the release pool drains.
    std::vector<Action*> clones() const {
        std::vector<Action*> out;
        for (Action* a : list_) out.push_back(a->clone());
        return out;
    }
    const std::vector<Action*>& get() const { return list_; }

private:
    std::vector<Action*> list_;
};

// index_ is the child whose turn it is, and started_ tells whether that child has been started.
// With delays of 0.3 and 0.5, step(0.4) finishes the first with 0.1 left, starts the second and
// gives it that 0.1, then returns 0.
class Sequence : public Action {
public:
    explicit Sequence(const std::vector<Action*>& actions) : children_(actions, "seq") {}

    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        index_ = 0;
        started_ = false;
        stopped_ = false;
    }
    float step(float dt) override {
        if (stopped_) return 0.f;
        const auto& list = children_.get();
        float left = dt;
        while (index_ < list.size()) {
            Action* cur = list[index_];
            if (!started_) {
                // Children start only when their turn comes, so a moveBy reads the position the
                // child before it left behind. Starting them all up front would make each capture
                // the same stale values.
                cur->startWithTarget(target_);
                started_ = true;
            }
            left = cur->step(left);
            // The stop flag is tested first because a child's call-back may have stopped this
            // sequence. target_ is null by then, and going on would start the next child on a null
            // node.
            if (stopped_ || !cur->isDone()) return 0.f;
            ++index_;
            started_ = false;
        }
        // Reached after the last child, or at once for an empty list, which therefore gives back
        // all of dt.
        return left;
    }
    // A stopped sequence never reports done, so an enclosing composite does not take a stop for a
    // normal end and move on.
    bool isDone() const override { return !stopped_ && index_ >= children_.get().size(); }
    void stop() override {
        stopped_ = true;
        // Only the child in progress is stopped. Later children have not been started yet, and
        // started_ is false in the gap between two children.
        if (started_ && index_ < children_.get().size()) children_.get()[index_]->stop();
        Action::stop();
    }
    Action* clone() const override { return makeAutoreleased<Sequence>(children_.clones()); }
    float getDuration() const override {
        float sum = 0.f;
        for (Action* a : children_.get()) {
            // A negative duration means endless, as repeatForever reports, and one such child
            // makes the whole sequence endless.
            if (a->getDuration() < 0.f) return -1.f;
            sum += a->getDuration();
        }
        return sum;
    }

private:
    ChildList children_;
    std::size_t index_ = 0;
    bool started_ = false;
    bool stopped_ = false;
};

// Done when the longest child is; the leftover is what that child left.
class Spawn : public Action {
public:
    explicit Spawn(const std::vector<Action*>& actions) : children_(actions, "spawn") {}

    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        stopped_ = false;
        // With no children there is nothing to wait for, so the first step returns its whole dt.
        done_ = children_.get().empty();
        // All children capture their start values from the same state. Two moves in one spawn do
        // not add up: each writes an absolute position, and the later one in the list wins.
        for (Action* a : children_.get()) a->startWithTarget(t);
    }
    float step(float dt) override {
        if (done_) return dt;
        float left = dt;
        bool all = true;
        for (Action* a : children_.get()) {
            if (a->isDone()) continue;
            // Every unfinished child gets the full dt, and the smallest leftover survives.
            // Children of 0.2 and 0.5 stepped by 0.6 leave 0.4 and 0.1, so 0.1 is passed on.
            left = std::min(left, a->step(dt));
            // A child's call-back may have stopped the spawn, which has already stopped all the
            // children; done_ stays false.
            if (stopped_) return 0.f;
            all = all && a->isDone();
        }
        done_ = all;
        return done_ ? left : 0.f;
    }
    bool isDone() const override { return done_; }
    void stop() override {
        stopped_ = true;
        for (Action* a : children_.get()) a->stop();
        Action::stop();
    }
    Action* clone() const override { return makeAutoreleased<Spawn>(children_.clones()); }
    float getDuration() const override {
        float longest = 0.f;
        for (Action* a : children_.get()) {
            if (a->getDuration() < 0.f) return -1.f;
            longest = std::max(longest, a->getDuration());
        }
        return longest;
    }

private:
    ChildList children_;
    bool done_ = false;
    bool stopped_ = false;
};

// Runs the inner action `times` times back to back (forever when `forever`),
// restarting it with the leftover time. An inner action that takes no time runs
// at most once per step when repeating forever, so the step always ends.
class Repeat : public Action {
public:
    // The inner action must not be null; repeat() and repeatForever() check that before building
    // one.
    Repeat(Action* inner, unsigned times, bool forever) : inner_(inner), times_(times), forever_(forever) {
        inner_->retain();
    }
    ~Repeat() override { inner_->release(); }

    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        count_ = 0;
        stopped_ = false;
        // With zero times the inner action is never started: isDone() is true from the beginning
        // and step() returns dt untouched.
        if (forever_ || times_ > 0) inner_->startWithTarget(t);
    }
    float step(float dt) override {
        if (isDone()) return dt;
        float left = dt;
        for (;;) {
            const float before = left;
            // Each pass is one run of the inner action on the time still left. A 0.2 action
            // stepped by 0.5 finishes twice, then its third run takes the last 0.1 and stays
            // unfinished.
            left = inner_->step(left);
            if (stopped_ || !inner_->isDone()) return 0.f;
            ++count_;
            if (!forever_ && count_ >= times_) return left;
            inner_->startWithTarget(target_);
            // A run that used no time would keep this loop going forever. The inner action has
            // just been restarted, so the next step begins a fresh run. Finite repeats need no
            // such guard because times_ bounds them.
            if (forever_ && left >= before) return 0.f;
        }
    }
    bool isDone() const override { return !forever_ && !stopped_ && count_ >= times_; }
    void stop() override {
        stopped_ = true;
        inner_->stop();
        Action::stop();
    }
    Action* clone() const override { return makeAutoreleased<Repeat>(inner_->clone(), times_, forever_); }
    float getDuration() const override {
        const float d = inner_->getDuration();
        if (forever_ || d < 0.f) return -1.f;
        return d * float(times_);
    }

private:
    Action* inner_;
    unsigned times_;
    bool forever_;
    // Completed runs. It also rises when repeating forever, but is compared with times_ only for
    // finite repeats.
    unsigned count_ = 0;
    bool stopped_ = false;
};

}  // namespace

Action* seq(const std::vector<Action*>& actions) { return makeAutoreleased<Sequence>(actions); }
Action* seq(std::initializer_list<Action*> actions) { return seq(std::vector<Action*>(actions)); }
Action* spawn(const std::vector<Action*>& actions) { return makeAutoreleased<Spawn>(actions); }
Action* spawn(std::initializer_list<Action*> actions) { return spawn(std::vector<Action*>(actions)); }

Action* repeat(Action* action, unsigned times) {
    if (!action) {
        log("repeat: null action; an empty sequence runs instead");
        // The empty sequence is non-null and finishes in its first step, so callers can use the
        // result like any other action.
        return seq({});
    }
    return makeAutoreleased<Repeat>(action, times, false);
}

Action* repeatForever(Action* action) {
    if (!action) {
        log("repeatForever: null action; an empty sequence runs instead");
        return seq({});
    }
    // The 0 is never used as a limit, since forever_ is tested before times_ wherever the two
    // meet.
    return makeAutoreleased<Repeat>(action, 0, true);
}

}  // namespace zw
