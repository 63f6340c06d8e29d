// The fixed-step clock of the window loop: real time is accumulated and paid out
// in whole 1/60 s frames. A long stall (a debugger, a dragged window) is cut to
// kMaxCatchUp seconds so the game does not race through seconds of frames.
#pragma once

namespace zw {

class FrameClock {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr double kMaxCatchUp = 0.25;

    // Adds `realSeconds` of elapsed time; returns the frames now due.
    int addElapsed(double realSeconds);
    // Drops the time accumulated so far (after a stay in the background).
    void reset() { pending_ = 0.0; }
    double pending() const { return pending_; }

private:
    double pending_ = 0.0;
};

}  // namespace zw
