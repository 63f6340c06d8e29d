#include "zw/Action.h"

#include <algorithm>

namespace zw {

namespace {
// Float frame times may sum to a hair under a duration they should reach.
constexpr double kEndSlack = 1e-7;
}  // namespace

void Action::startWithTarget(Node* target) { target_ = target; }

// Unbinds from the target; a stopped action never touches its node again.
void Action::stop() { target_ = nullptr; }

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.f;
    elapsedExact_ = 0.0;
    done_ = false;
    firstTick_ = true;
}

float IntervalAction::step(float dt) {
    if (done_) return dt;
    if (!target_) return 0.f;  // stopped
    firstTick_ = false;
    elapsedExact_ += std::max(dt, 0.f);
    elapsed_ = float(elapsedExact_);
    if (elapsedExact_ + kEndSlack < duration_) {
        update(float(elapsedExact_ / duration_));
        return 0.f;
    }
    done_ = true;
    update(1.f);
    return float(std::max(0.0, elapsedExact_ - duration_));
}

}  // namespace zw
