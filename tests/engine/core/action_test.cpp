/*
 * Checks timed and instant actions in two ways: some tests run them on a node and let frames move
 * time on, others step one action by hand with a chosen delta. Frames show what surrounds an
 * action, such as the dropping of finished ones and the halt while a node is paused or detached;
 * hand stepping shows the leftover time that step returns. Composite actions pass that leftover to
 * their next part, so no time is lost at a boundary. A node's start values must be set before an
 * action starts, because relative moves build on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CoreFixture.h"
#include "zw/Action.h"

using namespace zw;
using zwtest::advance;

namespace {

class ActionTest : public zwtest::RunningNodeTest {};

// Steps one action by hand on a fresh running node, outside the action manager.
struct Stepper {
    Node* target;
    // Holds its own reference, as no action manager keeps this action alive.
    RefPtr<Action> action;
    // The action starts here, so position the node before building a Stepper, not between building
    // it and the first step.
    Stepper(Node* t, Action* a) : target(t), action(a) { a->startWithTarget(t); }
    float step(float dt) { return action->step(dt); }
};

}  // namespace

struct EndStateCase {
    const char* what;
    // A factory rather than a ready action: parameters are built while tests are being registered,
    // before the fixture and its node exist.
    std::function<Action*()> make;
    std::function<bool(const Node*)> atEnd;
};

class ActionEndStateTest : public ActionTest, public ::testing::WithParamInterface<EndStateCase> {};

// Each runs 0.5 s from a known start and must sit exactly on its end value on
// the frame that completes it, and not one frame before.
TEST_P(ActionEndStateTest, ReachesTheExactEndValueOnTime) {
    // The relative cases depend on these values: moveBy ends at 3 + 10 = 13 and 7 - 7 = 0, scaleBy
    // at 1.5 * 2 = 3, rotateBy at 10 - 100 = -90. Opacity 200 differs from the ends of all three
    // fades, so none of them can look finished at the start.
    node->setPosition(3.f, 7.f);
    node->setScale(1.5f);
    node->setRotation(10.f);
    node->setOpacity(200);
    node->setColor({10, 20, 30});
    node->runAction(GetParam().make());
    advance(0.5f - zwtest::kFrame);
    EXPECT_FALSE(GetParam().atEnd(node)) << "ended a frame early";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // This one frame must both set the end value and drop the action from the node's count.
    zwtest::frames(1);
    EXPECT_TRUE(GetParam().atEnd(node));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The predicates compare floats with ==, so an action has to land on its target and not on start +
// (end - start), which can round: 3 + (0.1 - 3) need not give 0.1f. The rotateTo case turns from
// 10 up to 350 and must report 350, not the equivalent -10. In the last case the delay uses up the
// whole half second, and place still has to run in that same frame.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ActionEndStateTest,
    ::testing::Values(
        EndStateCase{"moveTo", [] { return moveTo(0.5f, {0.1f, 1e6f / 3.f}); },
                     [](const Node* n) { return n->getPosition() == Vec2(0.1f, 1e6f / 3.f); }},
        EndStateCase{"moveBy", [] { return moveBy(0.5f, {10.f, -7.f}); },
                     [](const Node* n) { return n->getPosition() == Vec2(13.f, 0.f); }},
        EndStateCase{"jumpTo", [] { return jumpTo(0.5f, {40.f, 7.f}, 100.f, 3); },
                     [](const Node* n) { return n->getPosition() == Vec2(40.f, 7.f); }},
        EndStateCase{"scaleTo xy", [] { return scaleTo(0.5f, 0.3f, 2.f); },
                     [](const Node* n) { return n->getScaleX() == 0.3f && n->getScaleY() == 2.f; }},
        EndStateCase{"scaleBy", [] { return scaleBy(0.5f, 2.f); },
                     [](const Node* n) { return n->getScaleX() == 3.f && n->getScaleY() == 3.f; }},
        EndStateCase{"rotateTo the long way", [] { return rotateTo(0.5f, 350.f); },
                     [](const Node* n) { return n->getRotation() == 350.f; }},
        EndStateCase{"rotateBy", [] { return rotateBy(0.5f, -100.f); },
                     [](const Node* n) { return n->getRotation() == -90.f; }},
        EndStateCase{"fadeTo", [] { return fadeTo(0.5f, 77); }, [](const Node* n) { return n->getOpacity() == 77; }},
        EndStateCase{"fadeOut", [] { return fadeOut(0.5f); }, [](const Node* n) { return n->getOpacity() == 0; }},
        EndStateCase{"fadeIn", [] { return fadeIn(0.5f); }, [](const Node* n) { return n->getOpacity() == 255; }},
        EndStateCase{"tintTo", [] { return tintTo(0.5f, 255, 0, 128); },
                     [](const Node* n) { return n->getColor() == Color3B(255, 0, 128); }},
        EndStateCase{"easeIn moveTo", [] { return easeIn(moveTo(0.5f, {9.f, 9.f}), 2.f); },
                     [](const Node* n) { return n->getPosition() == Vec2(9.f, 9.f); }},
        EndStateCase{"delay then place", [] { return seq({delay(0.5f), place({1.f, 2.f})}); },
                     [](const Node* n) { return n->getPosition() == Vec2(1.f, 2.f); }}),
    zwtest::CaseName());

TEST_F(ActionTest, IntervalStepReturnsLeftoverAndUpdatesOnceAtTheEnd) {
    struct Counting : IntervalAction {
        std::vector<float>* seen;
        Counting(float d, std::vector<float>* s) : IntervalAction(d), seen(s) {}
        void update(float t) override { seen->push_back(t); }
        // Nothing in this test clones the action, so there is no copy to supply.
        Action* clone() const override { return nullptr; }
    };
    std::vector<float> seen;
    Stepper s(node, makeAutoreleased<Counting>(1.f, &seen));
    EXPECT_EQ(s.step(0.25f), 0.f);
    EXPECT_EQ(s.step(0.5f), 0.f);
    // Elapsed time would be 1.25 here; progress is capped at 1 and the 0.25 beyond the duration
    // comes back.
    EXPECT_FLOAT_EQ(s.step(0.5f), 0.25f);
    EXPECT_EQ(s.step(0.5f), 0.5f);  // done: the whole step is left over
    // Three entries for four steps: a step on a finished action must not call update again.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.f}));

    // With no duration there is no elapsed / duration ratio to take, so the first step reports
    // progress 1 once and returns all of its time.
    std::vector<float> instant;
    Stepper zero(node, makeAutoreleased<Counting>(0.f, &instant));
    EXPECT_EQ(zero.step(0.1f), 0.1f);
    EXPECT_TRUE(zero.action->isDone());
    EXPECT_EQ(instant, (std::vector<float>{1.f}));
}

TEST_F(ActionTest, SequenceStartsTheNextActionWithTheLeftoverTime) {
    Stepper s(node, seq({moveBy(0.25f, {100.f, 0.f}), moveBy(0.25f, {0.f, 100.f})}));
    // The first move takes 0.25 s and leaves 0.05 s, which is a fifth of the second move: 100 *
    // 0.05 / 0.25 = 20.
    s.step(0.3f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_NEAR(node->getPositionY(), 20.f, 1e-3f);  // 0.05 s into the second
    // The second move had 0.2 s to go, so 0.1 s of this step remains.
    EXPECT_NEAR(s.step(0.3f), 0.1f, 1e-6f);
    EXPECT_EQ(node->getPosition(), Vec2(100.f, 100.f));
    EXPECT_FLOAT_EQ(s.action->getDuration(), 0.5f);
}

TEST_F(ActionTest, SequenceRunsInstantActionsInTheSameStep) {
    int calls = 0;
    Stepper s(node, seq({call([&] { ++calls; }), hide(), moveBy(0.1f, {1.f, 0.f}), call([&] { ++calls; })}));
    // Even a step of no length runs the leading instant actions; it halts at moveBy, which needs
    // time, so the last call has to wait.
    s.step(0.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isVisible());
    // moveBy ends with nothing left over, and the closing call must still run now and not a step
    // later.
    s.step(0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(s.action->isDone());
}

TEST_F(ActionTest, SpawnEndsWithItsLongestChild) {
    Stepper s(node, spawn({moveTo(0.2f, {10.f, 0.f}), fadeTo(0.5f, 0), scaleTo(0.3f, 2.f)}));
    // Returns 0 while the fade is still running, although the move ended 0.1 s ago: a shorter
    // child's leftover is not the spawn's.
    EXPECT_EQ(s.step(0.3f), 0.f);
    EXPECT_EQ(node->getPositionX(), 10.f);
    EXPECT_EQ(node->getScale(), 2.f);
    EXPECT_GT(node->getOpacity(), 0);
    EXPECT_FALSE(s.action->isDone());
    // 0.6 s in total against the 0.5 s of the longest child leaves 0.1 s.
    EXPECT_NEAR(s.step(0.3f), 0.1f, 1e-6f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_TRUE(s.action->isDone());
    EXPECT_FLOAT_EQ(s.action->getDuration(), 0.5f);
}

TEST_F(ActionTest, RepeatRunsExactlyNTimesCarryingLeftover) {
    int calls = 0;
    node->runAction(repeat(seq({delay(0.1f), call([&] { ++calls; })}), 5));
    // Rounds end at 0.1 and 0.2 s, hence two calls; the third is due at 0.3 s.
    advance(0.25f);
    EXPECT_EQ(calls, 2);
    advance(1.f);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // moveBy restarts from where the last run ended; one big step spans them all.
    node->setPosition(0.f, 0.f);
    // Three runs use 0.3 s of the 0.35 s, each starting inside the same step from the leftover of
    // the one before.
    Stepper s(node, repeat(moveBy(0.1f, {1.f, 0.f}), 3));
    EXPECT_NEAR(s.step(0.35f), 0.05f, 1e-6f);
    EXPECT_EQ(node->getPositionX(), 3.f);

    // A counted repeat of an instant body finishes all its rounds in one step, even one of zero
    // length; the endless repeat behaves differently.
    int instant = 0;
    Stepper burst(node, repeat(call([&] { ++instant; }), 4));
    burst.step(0.f);
    EXPECT_EQ(instant, 4);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingAndAnInstantBodyRunsOncePerStep) {
    node->runAction(repeatForever(seq({moveBy(0.5f, {10.f, 0.f}), moveBy(0.5f, {-10.f, 0.f})})));
    // One round lasts 1 s and returns to its start, so ten rounds cancel out and the last 0.25 s
    // is half of the outward move: 5.
    advance(10.25f);
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    int calls = 0;
    Node* other = Node::create();
    scene->addChild(other);
    // The body takes no time, so repeating until the step is used up would never end. One run per
    // step is the rule that prevents this: three frames, three calls.
    other->runAction(repeatForever(call([&] { ++calls; })));
    zwtest::frames(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTest, EaseInFollowsPowerCurve) {
    for (float rate : {2.f, 3.f, 0.5f}) {
        // Put back for each rate, because the previous run left the node at 100.
        node->setPosition(0.f, 0.f);
        Stepper s(node, easeIn(moveTo(1.f, {100.f, 0.f}), rate));
        for (float t : {0.25f, 0.5f, 0.75f}) {
            s.step(0.25f);
            // With rate 2 and t 0.5 this expects 25; with rate 0.5 and t 0.25 it expects 50, ahead
            // of the linear 25.
            EXPECT_NEAR(node->getPositionX(), 100.f * std::pow(t, rate), 1e-3f) << "rate " << rate << " t " << t;
        }
        s.step(0.25f);
        EXPECT_EQ(node->getPositionX(), 100.f);
    }
    node->setPosition(0.f, 0.f);
    Stepper out(node, easeOut(moveTo(1.f, {100.f, 0.f}), 2.f));
    out.step(0.25f);
    // easeOut mirrors the curve: 1 - (1 - t)^2 is 0.4375 at a quarter of the time, so x is 43.75.
    EXPECT_NEAR(node->getPositionX(), 100.f * (1.f - 0.75f * 0.75f), 1e-3f);
}

TEST_F(ActionTest, JumpTracesArcsOverTheLine) {
    node->setPosition(0.f, 0.f);
    Stepper s(node, jumpBy(1.f, {100.f, 20.f}, 50.f, 2));
    struct Sample {
        float t, x, y;
    };
    // frac = (t * 2) mod 1; y = 50 * 4 * frac * (1 - frac) + 20 * t
    const Sample samples[] = {{0.125f, 12.5f, 2.5f + 37.5f}, {0.25f, 25.f, 5.f + 50.f}, {0.5f, 50.f, 10.f},
                              {0.75f, 75.f, 15.f + 50.f}};
    float at = 0.f;
    for (const Sample& sm : samples) {
        // step takes a delta while the samples hold absolute times, so the previous time is
        // subtracted.
        s.step(sm.t - at);
        at = sm.t;
        EXPECT_NEAR(node->getPositionX(), sm.x, 1e-3f) << sm.t;
        EXPECT_NEAR(node->getPositionY(), sm.y, 1e-3f) << sm.t;
    }
    s.step(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(100.f, 20.f));
}

TEST_F(ActionTest, StopAndTagQueries) {
    Action* a = node->runAction(moveBy(1.f, {10.f, 0.f}));
    Action* b = node->runAction(fadeOut(1.f));
    // Tagged after it was started: the lookup must see the tag as it is now, not as it was when
    // the action was run.
    b->setTag(4);
    EXPECT_EQ(node->getActionByTag(4), b);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    node->stopActionByTag(4);
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(a);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Time passes after both stops to show that neither action still touches the node.
    advance(1.f);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, ActionsOfPausedOrDetachedNodesDoNotAdvance) {
    node->runAction(moveBy(1.f, {60.f, 0.f}));
    node->pause();
    advance(0.5f);
    EXPECT_EQ(node->getPositionX(), 0.f);
    node->resume();
    advance(0.5f);
    // Time spent paused is not caught up on resume; otherwise this would be 60.
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);

    Node* loose = Node::create();
    // Frames drain the release pool and no parent holds this node, so this reference keeps it
    // valid for the last check.
    RefPtr<Node> keep(loose);
    loose->runAction(moveBy(1.f, {60.f, 0.f}));
    advance(1.f);
    EXPECT_EQ(loose->getPositionX(), 0.f);
}

TEST_F(ActionTest, RemovingTheTargetFromInsideASequenceIsSafe) {
    int after = 0;
    bool destroyed = false;
    struct Flagged : Node {
        bool* flag;
        explicit Flagged(bool* f) : flag(f) {}
        // The flag lives in the test body, which outlasts the node, so the destructor can write to
        // it.
        ~Flagged() override { *flag = true; }
    };
    auto* victim = makeAutoreleased<Flagged>(&destroyed);
    scene->addChild(victim);
    victim->runAction(seq({delay(0.1f), removeSelf(), call([&] { ++after; }), moveBy(1.f, {1.f, 1.f})}));
    // A second node removes the first from its own call-back, mid-frame.
    Node* other = Node::create();
    scene->addChild(other);
    int otherAfter = 0;
    // The call removes its own node as well, while that node's sequence is in the middle of a
    // step; the rest of the sequence must not run.
    other->runAction(seq({delay(0.1f), call([&] { scene->removeAllChildren(); }), call([&] { ++otherAfter; })}));
    advance(0.5f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(otherAfter, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, RunOnDrivesAnotherNode) {
    Node* other = Node::create();
    scene->addChild(other);
    Action* inner = moveBy(0.2f, {10.f, 0.f});
    node->runAction(seq({delay(0.1f), runOn(other, inner)}));
    advance(0.1f);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    // The inner action was given no tag, so looking up the invalid tag finds it, and the pointer
    // shows that the first run uses the action itself.
    EXPECT_EQ(other->getActionByTag(Action::INVALID_TAG), inner);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    advance(0.3f);
    EXPECT_EQ(other->getPositionX(), 10.f);

    // Repeated, it runs a fresh copy each time.
    node->runAction(repeat(seq({runOn(other, moveBy(0.1f, {1.f, 0.f})), delay(0.2f)}), 3));
    advance(1.f);
    EXPECT_EQ(other->getPositionX(), 13.f);
}

TEST_F(ActionTest, ClonesAreIndependentAndUnstarted) {
    Action* original = seq({moveBy(0.5f, {10.f, 0.f}), fadeTo(0.5f, 0)});
    // The copy stays unused for half a second of frames, so it needs a reference that outlives the
    // pool's.
    RefPtr<Action> copy(original->clone());
    node->runAction(original);
    Node* other = Node::create();
    scene->addChild(other);
    advance(0.5f);
    // Started when the original is already at its fade. The copy has to begin with the move, so
    // after 0.5 s the node stands at 10 and is not yet faded out.
    other->runAction(copy.get());
    advance(0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(other->getPositionX(), 10.f);
    EXPECT_GT(other->getOpacity(), 0);
}
