#include "platform/FrameClock.h"

namespace zw {

int FrameClock::addElapsed(double realSeconds) {
    if (realSeconds > 0.0) pending_ += realSeconds;
    if (pending_ > kMaxCatchUp) pending_ = kMaxCatchUp;
    // A hair of slack so 1/60 s measured as 0.0166666 still pays a frame.
    constexpr double slack = 1e-6;
    int frames = 0;
    while (pending_ + slack >= kStep) {
        pending_ -= kStep;
        ++frames;
    }
    if (pending_ < 0.0) pending_ = 0.0;
    return frames;
}

}  // namespace zw
