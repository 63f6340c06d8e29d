/*
 * Checks how several pointers are reduced to one touch and how elapsed real time is turned into
 * whole frames. The tracker answers a call with an event or with an empty result, and empty means
 * the pointer was ignored. Tracker and clock both carry state from call to call, so the order of
 * the lines within a test matters.
 */
#include <gtest/gtest.h>

#include "platform/FrameClock.h"
#include "platform/PointerTracker.h"

namespace {

using zw::PointerTracker;
using Ph = PointerTracker::Phase;

TEST(PointerTracker, TheFirstPointerDownOwnsTheOneTouch) {
    PointerTracker t;
    const PointerTracker::Pointer mouse = PointerTracker::Pointer::mouse(), f1{7, 1}, f2{7, 2};

    EXPECT_FALSE(t.move(mouse, {1, 1})) << "motion without a press is no touch";
    EXPECT_FALSE(t.up(f1, {1, 1}));

    auto began = t.down(f1, {10, 20});
    ASSERT_TRUE(began);
    EXPECT_EQ(began->phase, Ph::Began);
    EXPECT_EQ(began->location, zw::Vec2(10, 20));

    EXPECT_FALSE(t.down(f2, {5, 5})) << "a second finger is ignored";
    EXPECT_FALSE(t.down(mouse, {5, 5})) << "so is the mouse meanwhile";
    EXPECT_FALSE(t.move(f2, {6, 6}));
    EXPECT_FALSE(t.up(f2, {6, 6})) << "lifting the ignored finger ends nothing";
    // Two moves to the same place: the second must still yield an event, as its result is
    // dereferenced unchecked.
    ASSERT_TRUE(t.move(f1, {11, 21}));
    EXPECT_EQ(t.move(f1, {11, 21})->phase, Ph::Moved);

    auto ended = t.up(f1, {12, 22});
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->phase, Ph::Ended);
    EXPECT_EQ(ended->location, zw::Vec2(12, 22));
    EXPECT_FALSE(t.isActive());

    ASSERT_TRUE(t.down(mouse, {1, 1})) << "after the end any pointer may start the next touch";
}

TEST(PointerTracker, CancelEndsAnActiveTouchOnce) {
    PointerTracker t;
    EXPECT_FALSE(t.cancel());
    t.down({1, 1}, {0, 0});
    auto c = t.cancel();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->phase, Ph::Cancelled);
    EXPECT_FALSE(t.cancel());
    EXPECT_FALSE(t.up({1, 1}, {0, 0})) << "the cancelled finger's lift is not a second end";
}

TEST(PointerTracker, WindowCoordinatesFlipToBottomLeft) {
    const zw::Size design{640, 1136};
    EXPECT_EQ(zw::windowToDesign(0, 0, design), zw::Vec2(0, 1136));
    EXPECT_EQ(zw::windowToDesign(320, 1136, design), zw::Vec2(320, 0));
    // Only y is mirrored: 1136 - 136 = 1000, while x stays 100.
    EXPECT_EQ(zw::windowToDesign(100, 136, design), zw::Vec2(100, 1000));
}

TEST(FrameClock, PaysRealTimeInWholeFrames) {
    zw::FrameClock c;
    constexpr double step = zw::FrameClock::kStep;
    EXPECT_EQ(c.addElapsed(step * 0.5), 0);
    EXPECT_EQ(c.addElapsed(step * 0.5), 1) << "half frames add up";
    // With 15 frames to a quarter second a step is 1/60 s, so this value falls about 0.07
    // microseconds short of one.
    EXPECT_EQ(c.addElapsed(0.0166666), 1) << "timer jitter below a microsecond still pays";
    EXPECT_EQ(c.addElapsed(step * 3.25), 3);
    // The tolerance leaves room for the tiny shortfall of the call before last.
    EXPECT_NEAR(c.pending(), step * 0.25, 1e-6);
    EXPECT_EQ(c.addElapsed(-1.0), 0) << "a clock going backwards adds nothing";
    EXPECT_EQ(c.addElapsed(10.0), 15) << "a long stall catches up a quarter second at most";
    c.reset();
    EXPECT_EQ(c.pending(), 0.0);
}

}  // namespace
