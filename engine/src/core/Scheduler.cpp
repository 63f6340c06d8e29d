#include "Scheduler.h"

#include <algorithm>

#include "NodeTree.h"
#include "zw/Node.h"

namespace zw {

// One keyed timer. Times are kept in double so that a timer much shorter than a
// frame keeps its leftover exactly: call n is due at firstDue + n * interval.
struct Scheduler::Timer {
    Node* node = nullptr;
    std::string key;
    std::function<void(float)> fn;
    double interval = 0.0;
    double firstDue = 0.0;
    unsigned repeat = 0;
    unsigned calls = 0;
    double elapsed = 0.0;
    bool removed = false;
};

namespace {
// Tolerance for float frame times summing to a due time.
constexpr double kDueSlack = 1e-7;

// Everything when `onlyUnder` is null, else that node's subtree.
bool inScope(const Node* node, const Node* onlyUnder) {
    return !onlyUnder || detail::isInSubtree(node, onlyUnder);
}
}  // namespace

Scheduler& Scheduler::instance() {
    static auto* s = new Scheduler();
    return *s;
}

bool Scheduler::canRun(const Node* node) { return node->isRunning() && !node->isPaused(); }

void Scheduler::scheduleUpdate(Node* node) {
    if (!node || isUpdateScheduled(node)) return;
    updates_.push_back({node, false});
}

void Scheduler::unscheduleUpdate(Node* node) {
    for (auto& u : updates_)
        if (u.node == node) u.removed = true;
    compact();
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [node](const UpdateEntry& u) { return u.node == node && !u.removed; });
}

void Scheduler::schedule(Node* node, std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (!node || !fn) return;
    unschedule(node, key);
    auto t = std::make_unique<Timer>();
    t->node = node;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval > 0.f ? interval : 0.0;
    t->firstDue = delay > 0.f ? double(delay) : t->interval;
    t->repeat = repeat;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* node, const std::string& key) {
    for (auto& t : timers_)
        if (t->node == node && t->key == key) t->removed = true;
    compact();
}

bool Scheduler::isScheduled(const Node* node, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const std::unique_ptr<Timer>& t) {
        return t->node == node && t->key == key && !t->removed;
    });
}

void Scheduler::unscheduleAll(Node* node) {
    for (auto& t : timers_)
        if (t->node == node) t->removed = true;
    for (auto& u : updates_)
        if (u.node == node) u.removed = true;
    compact();
}

void Scheduler::update(float dt, const Node* onlyUnder) {
    iterating_ = true;
    runUpdates(dt, onlyUnder);
    runTimers(dt, onlyUnder);
    iterating_ = false;
    compact();
}

// Entries added while running wait for the next frame; removed ones are only
// flagged until the pass ends, so callbacks may unschedule or destroy anything.
void Scheduler::runUpdates(float dt, const Node* onlyUnder) {
    const std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Node* node = updates_[i].node;
        if (!updates_[i].removed && canRun(node) && inScope(node, onlyUnder)) node->update(dt);
    }
}

void Scheduler::runTimers(float dt, const Node* onlyUnder) {
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();  // stays valid: removal is deferred
        if (!t->removed && canRun(t->node) && inScope(t->node, onlyUnder)) runTimer(*t, dt);
    }
}

void Scheduler::runTimer(Timer& t, float dt) {
    t.elapsed += dt;
    const bool forever = t.repeat == Node::REPEAT_FOREVER;
    if (t.interval <= 0.0) {
        // Once per frame after the delay.
        if (t.elapsed + kDueSlack < t.firstDue) return;
        ++t.calls;
        const bool last = !forever && t.calls > t.repeat;
        if (last) t.removed = true;
        t.fn(t.calls == 1 && t.firstDue > 0.0 ? float(t.firstDue) : dt);
        return;
    }
    // A tick may pause, detach or destroy the node (destroying flags the timer).
    while (!t.removed && canRun(t.node)) {
        const double due = t.firstDue + double(t.calls) * t.interval;
        if (t.elapsed + kDueSlack < due) return;
        const float arg = t.calls == 0 ? float(t.firstDue) : float(t.interval);
        ++t.calls;
        if (!forever && t.calls > t.repeat) t.removed = true;
        t.fn(arg);
    }
}

void Scheduler::compact() {
    if (iterating_) return;
    // Destroying a timer's function may destroy nodes it owns, whose destructors
    // unschedule again: flag-only during the sweep, then sweep once more.
    iterating_ = true;
    for (bool again = true; again;) {
        std::erase_if(updates_, [](const UpdateEntry& u) { return u.removed; });
        std::vector<std::unique_ptr<Timer>> dead;
        for (auto& t : timers_)
            if (t->removed) dead.push_back(std::move(t));
        std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return !t; });
        again = !dead.empty();
        dead.clear();
        again = again && (std::any_of(timers_.begin(), timers_.end(), [](auto& t) { return t->removed; }) ||
                          std::any_of(updates_.begin(), updates_.end(), [](auto& u) { return u.removed; }));
    }
    iterating_ = false;
}

void Scheduler::clear() {
    for (auto& t : timers_) t->removed = true;
    for (auto& u : updates_) u.removed = true;
    compact();
}

}  // namespace zw
