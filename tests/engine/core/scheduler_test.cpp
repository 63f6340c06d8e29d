/*
 * Checks timers, per-frame updates and work queued by the host by counting calls while time is
 * stepped by hand. The fixture supplies a `node` inside a running `scene`; a test hangs callbacks
 * on it, moves time on with frames() or advance(), and compares the counts. Sixty frames make one
 * second, so a short timer can be due many times within a frame. Most of the cases turn on what a
 * callback may change while the timers are being run, and on whether a node's timers survive a
 * pause, a removal or its destruction.
 */
#include <gtest/gtest.h>

#include <thread>

#include "CoreFixture.h"
#include "zw/Action.h"

using namespace zw;
using zwtest::advance;
using zwtest::frames;

namespace {

class SchedulerTest : public zwtest::RunningNodeTest {};

}  // namespace

TEST_F(SchedulerTest, MillisecondTimerRunsAsOftenAsTheTimeHolds) {
    int ticks = 0;
    float lastArg = 0.f;
    node->schedule(
        [&](float dt) {
            ++ticks;
            lastArg = dt;
        },
        0.001f, "ms");
    // Sixty frames are one second, and each frame of about 16.7 ms holds 16 or 17 ticks of 1 ms.
    // The tolerance of one tick allows for float rounding.
    frames(60);
    EXPECT_NEAR(ticks, 1000, 1);
    // The callback is given the timer's interval, not the length of the frame it runs in.
    EXPECT_FLOAT_EQ(lastArg, 0.001f);
    frames(6);  // 0.1 s more: the leftover carries over frame to frame
    EXPECT_NEAR(ticks, 1100, 1);
}

// `repeat` counts the calls after the first, so 3 means four calls in all.
struct RepeatCase {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    float after;  // seconds stepped
    int calls;
};

class TimerRepeatTest : public SchedulerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(TimerRepeatTest, CallsAsManyTimesAsAsked) {
    const RepeatCase& c = GetParam();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, c.interval, c.repeat, c.delay, "t");
    advance(c.after);
    EXPECT_EQ(calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerRepeatTest,
    ::testing::Values(RepeatCase{"once after interval", 0.5f, 0, 0.f, 0.49f, 0},
                      RepeatCase{"once at interval", 0.5f, 0, 0.f, 0.5f, 1},
                      RepeatCase{"once and no more", 0.5f, 0, 0.f, 3.f, 1},
                      RepeatCase{"three extra", 0.25f, 3, 0.f, 5.f, 4},
                      RepeatCase{"delay first", 0.25f, 2, 1.f, 0.99f, 0},
                      RepeatCase{"delay then interval", 0.25f, 2, 1.f, 1.3f, 2},
                      RepeatCase{"delay repeats done", 0.25f, 2, 1.f, 3.f, 3},
                      RepeatCase{"every frame", 0.f, Node::REPEAT_FOREVER, 0.f, 0.5f, 30},
                      RepeatCase{"forever", 0.1f, Node::REPEAT_FOREVER, 0.f, 2.f, 20}),
    zwtest::CaseName());

TEST_F(SchedulerTest, ScheduleOnceRunsNextFrameOrAfterItsDelay) {
    std::vector<std::string> order;
    node->scheduleOnce([&](float) { order.push_back("now"); }, 0.f, "now");
    node->scheduleOnce([&](float) { order.push_back("later"); }, 0.2f, "later");
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"now"}));
    // A timer that has run its last call frees its key by itself.
    EXPECT_FALSE(node->isScheduled("now"));
    advance(0.2f);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "later"}));
}

TEST_F(SchedulerTest, UnscheduleAndReplaceByKey) {
    int a = 0, b = 0;
    node->schedule([&](float) { ++a; }, 0.1f, "k");
    advance(0.2f);
    node->schedule([&](float) { ++b; }, 0.5f, "k");  // same key: replaces
    // The first timer ran at 0.1 and 0.2 s and then stops at 2. Its replacement counts from zero,
    // so this second gives it calls at 0.5 and 1 s.
    advance(1.f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    node->unschedule("k");
    EXPECT_FALSE(node->isScheduled("k"));
    advance(1.f);
    EXPECT_EQ(b, 2);
}

TEST_F(SchedulerTest, TimersMayUnscheduleRescheduleAndRemoveWhileRunning) {
    int self = 0, replaced = 0, victimCalls = 0;
    node->schedule(
        [&](float) {
            // About 16 ticks are due in the first frame alone, so a count of 3 shows that
            // unscheduling also drops the ticks still owed in the same frame.
            if (++self == 3) node->unschedule("self");
        },
        0.001f, "self");
    Node* victim = Node::create();
    scene->addChild(victim);
    victim->schedule([&](float) { ++victimCalls; }, 0.f, "v");
    node->schedule(
        [&](float) {
            victim->removeFromParent();  // its timer must not run after this
            // The running timer replaces itself under its own key. The new one sits out the first
            // frame and runs in the second and third, hence two calls.
            node->schedule([&](float) { ++replaced; }, 0.f, "swap");
        },
        0.f, 0, 0.f, "swap");
    int detached = 0;
    Node* leaving = Node::create();
    scene->addChild(leaving);
    leaving->schedule(
        [&](float) {
            if (++detached == 2) leaving->removeFromParent();  // destroyed mid-frame
        },
        0.001f, "leave");
    frames(3);
    EXPECT_EQ(self, 3);
    EXPECT_EQ(detached, 2);
    EXPECT_EQ(victimCalls, 1);  // ran before the remover in the first frame
    EXPECT_EQ(replaced, 2);     // the replacement starts next frame
}

TEST_F(SchedulerTest, TimersPauseOutsideTheTreeAndResumeOnReturn) {
    // Removal drops the parent's reference, so this one is needed to put the same node back later.
    RefPtr<Node> keep(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.5f, "t");
    advance(0.25f);
    // Without cleanup the timer is only held, with its 0.25 s already counted. The 2 s outside the
    // tree add nothing, and 0.25 s more after the return completes the interval.
    node->removeFromParentAndCleanup(false);
    advance(2.f);
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    advance(0.25f);
    EXPECT_EQ(calls, 1);
    node->pause();
    advance(1.f);
    EXPECT_EQ(calls, 1);
    int fast = 0;
    node->resume();
    node->schedule(
        [&](float) {
            if (++fast == 3) node->pause();  // the rest of this frame's ticks wait
        },
        0.001f, "fast");
    frames(1);
    EXPECT_EQ(fast, 3);
    // Dropped before the node resumes, so the ticks it still had waiting do not run on.
    node->unschedule("fast");
    node->pause();
    node->resume();
    // At most one frame has counted toward the next call of "t", so half a second more crosses its
    // interval exactly once.
    advance(0.5f);
    EXPECT_EQ(calls, 2);
    node->removeFromParent();  // with cleanup: gone for good
    EXPECT_FALSE(node->isScheduled("t"));
    scene->addChild(node);
    advance(1.f);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, PerFrameUpdateGetsTheFrameTime) {
    struct Updating : Node {
        float total = 0.f;
        int calls = 0;
        void update(float dt) override {
            total += dt;
            ++calls;
        }
    };
    auto* u = makeAutoreleased<Updating>();
    scene->addChild(u);
    u->scheduleUpdate();
    // A second registration must not double the calls: half a second gives 30, not 60.
    u->scheduleUpdate();  // once is enough
    advance(0.5f);
    EXPECT_EQ(u->calls, 30);
    EXPECT_NEAR(u->total, 0.5f, 1e-5f);
    u->unscheduleUpdate();
    advance(0.5f);
    EXPECT_EQ(u->calls, 30);
}

TEST_F(SchedulerTest, DestroyedNodesLeaveNothingBehind) {
    int calls = 0;
    {
        Node* n = Node::create();
        scene->addChild(n);
        n->schedule([&](float) { ++calls; }, 0.f, "t");
        n->scheduleUpdate();
        // The action and the timer add to the same counter, so a zero at the end clears both of
        // them.
        n->runAction(repeatForever(call([&] { ++calls; })));
        n->removeFromParentAndCleanup(false);  // no cleanup: the destructor must do it
    }
    frames(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(SchedulerTest, HostWorkRunsOnceNextFrameEvenWhilePausedAndFromOtherThreads) {
    Director& d = Director::instance();
    int timerCalls = 0;
    node->schedule([&](float) { ++timerCalls; }, 0.f, "t");
    d.pause();
    int work = 0;
    std::thread t([&] { d.runOnNextFrame([&] { ++work; }); });
    // Joining here ensures the work is queued before any frame is stepped. The callback itself
    // waits for the frame, so `work` is still 0 below.
    t.join();
    // The outer callback runs in the first frame and only then queues the inner one. Had the queue
    // taken new entries while being emptied, the first frame would already give 11 instead of 1.
    d.runOnNextFrame([&] { d.runOnNextFrame([&] { work += 10; }); });  // queued for the frame after
    EXPECT_EQ(work, 0);
    frames(1);
    EXPECT_EQ(work, 1);
    frames(1);
    EXPECT_EQ(work, 11);
    frames(5);
    EXPECT_EQ(work, 11);
    EXPECT_EQ(timerCalls, 0);
    // Frames count while paused too: 1 + 1 + 5.
    EXPECT_EQ(d.getFrameCount(), 7u);
    d.resume();
    frames(1);
    EXPECT_EQ(timerCalls, 1);
}
