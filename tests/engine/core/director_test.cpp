/*
 * Drives the director through scene changes, pauses and resets, and compares the order of
 * life-cycle calls that probe scenes write to a shared log. A scene change is only a request once
 * a scene is running: replaceScene, pushScene and popScene take effect in a later frame, so tests
 * advance frames before they look at the result. With a duration, the change becomes a fade that
 * swaps scenes half-way and reports the finish at its end. The log is often cleared mid-test so
 * that a comparison covers just the step in question.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "zw/Action.h"
#include "zw/Event.h"

using namespace zw;
using zwtest::advance;
using zwtest::CoreTest;
using zwtest::frames;
using zwtest::ProbeScene;
using Log = std::vector<std::string>;

namespace {

class DirectorTest : public CoreTest {
protected:
    // The director is one object for the whole process, and tests here count on finding it fresh,
    // for example with a frame count of 0.
    Director& d = Director::instance();
    Log log;
};

}  // namespace

TEST_F(DirectorTest, RunWithSceneEntersAndFinishesAtOnce) {
    Scene* s = ProbeScene::create(&log, "a");
    d.runWithScene(s);
    // Checked before any frame: with no scene running there is nothing to wait for, so the first
    // scene enters immediately.
    EXPECT_EQ(log, (Log{"enter a", "finish a"}));
    EXPECT_EQ(d.getRunningScene(), s);
    frames(1);
    // The frame drained the release pool, which gave up the reference that came with creation.
    EXPECT_EQ(s->getReferenceCount(), 1u);  // the stack's reference only
    EXPECT_EQ(s->getContentSize(), d.getWinSize());
}

TEST_F(DirectorTest, FadeSwapsAtHalfTimeAndFinishesAtTheEnd) {
    d.runWithScene(ProbeScene::create(&log, "old"));
    Node* oldChild = Node::create();
    d.getRunningScene()->addChild(oldChild);
    int heard = 0;
    // Tied to a node of the old scene, so the listener has to go when that node does.
    d.getEventDispatcher().addCustomListener("x", [&] { ++heard; }, oldChild);
    log.clear();
    Scene* next = ProbeScene::create(&log, "new");
    d.replaceScene(next, 1.f, Color3B::WHITE);
    EXPECT_TRUE(d.isInTransition());
    EXPECT_FALSE(d.getFadeInfo().active);  // applied by the next frame, which it counts from

    advance(0.25f);
    Director::FadeInfo f = d.getFadeInfo();
    EXPECT_TRUE(f.active);
    EXPECT_EQ(f.color, Color3B::WHITE);
    // The veil closes over the first half second, so 0.25 s in it is at 0.25 / 0.5 = 0.5.
    EXPECT_NEAR(f.veilOpacity, 0.5f, 1e-4f);
    EXPECT_EQ(f.shown->getName(), "old");
    EXPECT_TRUE(log.empty());

    advance(0.25f);  // half-way: the old scene is gone, the new one entered
    f = d.getFadeInfo();
    EXPECT_NEAR(f.veilOpacity, 1.f, 1e-4f);
    EXPECT_EQ(f.shown, next);
    EXPECT_EQ(d.getRunningScene(), next);
    // The old scene is destroyed before the new one enters, so the two are not both live in the
    // tree during the swap.
    EXPECT_EQ(log, (Log{"exit old", "cleanup old", "dtor old", "enter new"}));
    d.getEventDispatcher().dispatchCustomEvent("x");  // its owner died with the old scene
    EXPECT_EQ(heard, 0);

    advance(0.25f);
    // The veil opens again over the second half: at 0.75 s there is 0.25 / 0.5 = 0.5 of it left.
    EXPECT_NEAR(d.getFadeInfo().veilOpacity, 0.5f, 1e-4f);
    EXPECT_EQ(log.size(), 4u);  // no finish before the end
    advance(0.25f);
    EXPECT_FALSE(d.getFadeInfo().active);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(log.back(), "finish new");
}

TEST_F(DirectorTest, TouchesAreIgnoredDuringAFadeAndATouchInProgressIsCancelled) {
    Scene* s = Scene::create();
    d.runWithScene(s);
    int began = 0, cancelled = 0;
    TouchListener* l = TouchListener::create();
    // Counts the call and also returns true, which claims the touch; only a claimed touch can
    // later be cancelled for this listener.
    l->onTouchBegan = [&](const Touch&) { return ++began > 0; };
    l->onTouchCancelled = [&](const Touch&) { ++cancelled; };
    d.getEventDispatcher().addTouchListener(l, s);
    d.getEventDispatcher().touchBegan({1, 1});
    d.replaceScene(Scene::create(), 0.5f);
    d.getEventDispatcher().touchBegan({1, 1});  // a change is pending: ignored
    // The frame that starts the fade also cancels the touch still held by the old scene.
    frames(1);
    EXPECT_EQ(cancelled, 1);
    d.getEventDispatcher().touchBegan({1, 1});
    // Just the first of three touches was heard: the second met a pending change, the third a
    // running fade.
    EXPECT_EQ(began, 1);
    advance(0.5f);
    EXPECT_FALSE(d.isInTransition());
}

TEST_F(DirectorTest, ReplaceDuringAFadeWaitsForItToFinish) {
    d.runWithScene(ProbeScene::create(&log, "a"));
    d.replaceScene(ProbeScene::create(&log, "b"), 0.5f);
    frames(1);
    // Asked for while b is still fading in, so it has to wait and must not cut that fade short.
    d.replaceScene(ProbeScene::create(&log, "c"), 0.5f);
    advance(0.5f);
    EXPECT_EQ(d.getRunningScene()->getName(), "b");  // b finished, then c's fade began
    EXPECT_TRUE(d.getFadeInfo().active);
    // c's fade has begun but is not half-way, so b is still the scene on view.
    EXPECT_EQ(d.getFadeInfo().shown->getName(), "b");
    advance(0.5f);
    // b gets its finish before its exit, so even a scene replaced this early sees a complete life
    // cycle.
    EXPECT_EQ(log, (Log{"enter a", "finish a", "exit a", "cleanup a", "dtor a", "enter b", "finish b", "exit b",
                        "cleanup b", "dtor b", "enter c", "finish c"}));
}

TEST_F(DirectorTest, ImmediateReplaceTakesEffectAtTheFrameScenesStep) {
    d.runWithScene(ProbeScene::create(&log, "a"));
    frames(1);
    // Made after the frame above, because a scene that nothing holds yet would be freed by that
    // frame's pool drain.
    Scene* b = ProbeScene::create(&log, "b");
    // Asked from an action mid-frame: applied after the actions, not in the middle of them.
    int afterCalls = 0;
    // The second call shows that scene a and its sequence survive the request; a swap inside the
    // first call would have destroyed both.
    d.getRunningScene()->runAction(seq({call([&] { d.replaceScene(b); }), call([&] { ++afterCalls; })}));
    log.clear();
    frames(1);
    EXPECT_EQ(afterCalls, 1);
    EXPECT_EQ(d.getRunningScene(), b);
    // Without a duration the whole change, from exit to finish, fits into one frame.
    EXPECT_EQ(log, (Log{"exit a", "cleanup a", "dtor a", "enter b", "finish b"}));
}

TEST_F(DirectorTest, PushKeepsTheLowerSceneIntactAndPopRestoresIt) {
    Scene* base = ProbeScene::create(&log, "base");
    d.runWithScene(base);
    Node* mover = Node::create();
    base->addChild(mover);
    mover->runAction(moveBy(1.f, {60.f, 0.f}));
    int ticks = 0;
    mover->schedule([&](float) { ++ticks; }, 0.f, "tick");
    advance(0.5f);
    const int ticksBefore = ticks;

    Scene* top = ProbeScene::create(&log, "top");
    log.clear();
    d.pushScene(top);
    frames(1);  // the base still runs this frame's timers and actions, then exits
    EXPECT_EQ(d.getSceneStackSize(), 2u);
    // The base exits without a cleanup, which is why its timers and actions are still there when
    // it returns.
    EXPECT_EQ(log, (Log{"exit base", "enter top", "finish top"}));
    // Sampled after the frame that made the push, since the base still moved during it.
    const float xPushed = mover->getPositionX();
    const int ticksPushed = ticks;
    EXPECT_GT(ticksPushed, ticksBefore);
    advance(1.f);
    EXPECT_EQ(mover->getPositionX(), xPushed);  // frozen underneath
    EXPECT_EQ(ticks, ticksPushed);

    log.clear();
    d.popScene();
    frames(1);
    // The popped scene is cleaned up and destroyed first; then the base enters and finishes a
    // second time.
    EXPECT_EQ(log, (Log{"exit top", "cleanup top", "dtor top", "enter base", "finish base"}));
    EXPECT_EQ(d.getRunningScene(), base);
    EXPECT_EQ(base->getChildrenCount(), 1u);
    advance(0.5f);
    EXPECT_GT(ticks, ticksPushed);
    // Half a second before the push and half a second now complete the 1 s move, so the second
    // under the other scene did not count.
    EXPECT_EQ(mover->getPositionX(), 60.f);

    // Popping the last scene would leave nothing to run, so the request has no effect.
    d.popScene();  // nothing below: ignored
    frames(1);
    EXPECT_EQ(d.getRunningScene(), base);
}

TEST_F(DirectorTest, ChildAddedToAFinishedSceneGetsFinishAtOnceButNotDuringTheIncomingHalf) {
    d.runWithScene(Scene::create());
    d.getRunningScene()->addChild(zwtest::Probe::create(&log, "now"));
    EXPECT_EQ(log, (Log{"enter now", "finish now"}));
    log.clear();

    Scene* next = Scene::create();
    d.replaceScene(next, 0.5f);
    advance(0.3f);  // past half-way
    // Drops what the first probe logged when it was destroyed with the old scene.
    log.clear();
    next->addChild(zwtest::Probe::create(&log, "late"));
    // The scene is running, so the child enters at once, but its finish is held back until the
    // fade ends at 0.5 s.
    EXPECT_EQ(log, (Log{"enter late"}));
    advance(0.3f);
    EXPECT_EQ(log, (Log{"enter late", "finish late"}));
}

TEST_F(DirectorTest, FinishReachesChildrenAddedByAHandlerExactlyOnce) {
    struct Adder : Scene {
        Log* log;
        explicit Adder(Log* l) : log(l) {}
        void onEnterTransitionDidFinish() override {
            // The child joins in the middle of the scene's own finish. It could be reached both by
            // addChild and by the base call that follows, and must get the finish from just one of
            // them.
            addChild(zwtest::Probe::create(log, "kid"));
            Scene::onEnterTransitionDidFinish();
        }
    };
    d.runWithScene(makeAutoreleased<Adder>(&log));
    EXPECT_EQ(log, (Log{"enter kid", "finish kid"}));
}

TEST_F(DirectorTest, PauseStopsTimeButNotHostWorkOrThePool) {
    d.runWithScene(Scene::create());
    Node* n = Node::create();
    d.getRunningScene()->addChild(n);
    n->runAction(moveBy(1.f, {60.f, 0.f}));
    d.pause();
    bool poolDestroyed = false;
    struct Flagged : Node {
        bool* flag;
        explicit Flagged(bool* f) : flag(f) {}
        ~Flagged() override { *flag = true; }
    };
    // Left without an owner on purpose: its destruction proves that frames still drain the pool
    // while paused.
    makeAutoreleased<Flagged>(&poolDestroyed);
    d.replaceScene(Scene::create());
    advance(1.f);
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_TRUE(poolDestroyed);
    // n can be used here only because the change is held back; once it is applied, the old scene
    // is gone and n with it.
    EXPECT_EQ(d.getRunningScene(), n->getParent());  // the change waits too
    // Total time keeps running through a pause, unlike the time that actions see.
    EXPECT_NEAR(d.getTotalTime(), 1.0, 1e-5);
    d.resume();
    frames(1);
    EXPECT_NE(d.getRunningScene(), nullptr);
    // The change replaced the paused scene and did not stack on top of it.
    EXPECT_EQ(d.getSceneStackSize(), 1u);
}

TEST_F(DirectorTest, AStoppedFrameLoopRunsNothingAndKeepsApartFromThePause) {
    d.runWithScene(Scene::create());
    Node* n = Node::create();
    d.getRunningScene()->addChild(n);
    n->runAction(moveBy(1.f, {60.f, 0.f}));
    Node* overlay = Node::create();
    // The overlay lies outside the scene stack and obeys just the frame loop: it halts with the
    // loop but moves on through a pause.
    d.setOverlay(overlay);
    overlay->runAction(moveBy(1.f, {60.f, 0.f}));
    int hostWork = 0;
    d.runOnNextFrame([&] { ++hostWork; });

    d.stopAnimation();
    EXPECT_FALSE(d.isAnimating());
    advance(0.5f);
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_EQ(overlay->getPositionX(), 0.f);
    EXPECT_EQ(hostWork, 0);
    // No frame was counted, so a stopped loop does not even run empty frames.
    EXPECT_EQ(d.getFrameCount(), 0u);
    // A pause lifted meanwhile does not start the loop again, nor the loop a pause.
    d.pause();
    d.resume();
    advance(0.5f);
    EXPECT_EQ(n->getPositionX(), 0.f);
    d.pause();
    // The loop starts with the pause still on, so host work and the overlay go ahead while the
    // scene's node stays put.
    d.startAnimation();
    advance(0.5f);
    EXPECT_EQ(hostWork, 1);
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_NEAR(overlay->getPositionX(), 30.f, 0.01f);
    d.resume();
    advance(0.5f);
    EXPECT_NEAR(n->getPositionX(), 30.f, 0.01f);
    d.stopAnimation();
    d.reset();
    // reset also restarts a stopped loop, so a stop cannot leak into the next use of the director.
    EXPECT_TRUE(d.isAnimating());
}

TEST_F(DirectorTest, ResetDropsEverything) {
    d.runWithScene(ProbeScene::create(&log, "a"));
    d.pushScene(ProbeScene::create(&log, "b"));
    // Applies the push, so that b is running and a lies beneath it; the replacement asked for next
    // gets no frame and stays pending.
    frames(1);
    d.replaceScene(ProbeScene::create(&log, "pending"), 1.f);
    d.getRunningScene()->schedule([](float) {}, 0.1f, "t");
    d.getEventDispatcher().addCustomListener("e", [] {});
    d.pause();
    d.requestQuit();
    // An object with no owner, there to show that reset empties the pool.
    Node::create();
    log.clear();
    d.reset();
    EXPECT_EQ(d.getRunningScene(), nullptr);
    EXPECT_EQ(d.getSceneStackSize(), 0u);
    EXPECT_FALSE(d.isPaused());
    EXPECT_FALSE(d.isQuitRequested());
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(ReleasePool::instance().size(), 0u);
    EXPECT_EQ(d.getFrameCount(), 0u);
    // The stack is taken down from the top. Just b exits, since a already did so when it was
    // covered, and the pending scene never entered, so it is merely destroyed.
    EXPECT_EQ(log, (Log{"exit b", "cleanup b", "dtor b", "cleanup a", "dtor a", "dtor pending"}));
}
