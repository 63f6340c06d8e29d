/*
 * Checks how the event dispatcher hands touches, custom events and keys to listeners. Listeners
 * are tied to owner nodes, and a touch is offered from the front-most owner backwards; those that
 * return true from onTouchBegan claim it and hear its later phases. The touch and key listeners
 * write to one log, and comparing it whole checks both who was called and in what order. Events
 * are sent straight to the dispatcher with no frame stepped in between, so the order must come
 * from the tree as it stands at that moment.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "zw/Event.h"

using namespace zw;
using zwtest::CoreTest;

namespace {

// SetUp starts a scene first, because a listener whose owner is outside the running scene hears
// nothing.
class TouchTest : public CoreTest {
protected:
    void SetUp() override { scene = runScene(); }

    EventDispatcher& events() { return Director::instance().getEventDispatcher(); }

    // A listener on `owner` that writes "<name> began|moved|ended|cancelled".
    TouchListener* listen(Node* owner, const std::string& name, bool claim, bool swallow) {
        // `claim` is what onTouchBegan returns; with false the listener logs "began" and nothing
        // more for that touch. The listener is returned so a test can disable it or hold on to it.
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](const Touch&) {
            log.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](const Touch&) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](const Touch&) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { log.push_back(name + " cancelled"); };
        events().addTouchListener(l, owner);
        return l;
    }
    Node* child(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // A whole press with one move, sent without stepping a frame.
    void tap() {
        events().touchBegan({10, 10});
        events().touchMoved({12, 10});
        events().touchEnded({14, 10});
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(TouchTest, FrontMostFirstByTreeOrderWithoutAnyFrameDrawn) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 5);
    Node* behind = child(scene, -1);
    // Its z order of -3 counts only among the children of `front`. The whole subtree of `front`,
    // at 5, stays ahead of `back`, at 0.
    Node* frontChild = child(front, -3);  // below its parent, still above `back`
    // The listeners are added in a different order from the expected one, so registration order
    // cannot pass for tree order. None of them claims the touch, so it travels all the way to the
    // back.
    listen(back, "back", false, false);
    listen(behind, "behind", false, false);
    listen(front, "front", false, false);
    listen(frontChild, "frontChild", false, false);
    // A node lies in front of its children with negative z and behind the others, which puts the
    // scene between "back" and "behind".
    listen(scene, "scene", false, false);
    events().touchBegan({1, 1});
    EXPECT_EQ(log, (Log{"front began", "frontChild began", "back began", "scene began", "behind began"}));
}

TEST_F(TouchTest, SwallowingClaimHidesTheTouchFromThoseBehind) {
    listen(child(scene, 0), "back", true, false);
    // "back" would claim the touch too, but it is never offered one, so it hears no move or end
    // either.
    listen(child(scene, 1), "front", true, true);
    tap();
    EXPECT_EQ(log, (Log{"front began", "front moved", "front ended"}));
}

TEST_F(TouchTest, NonSwallowingClaimLetsOthersClaimToo) {
    listen(child(scene, 0), "back", true, false);
    listen(child(scene, 1), "mid", false, true);  // did not claim, so its swallowing does not matter
    listen(child(scene, 2), "front", true, false);
    // Phases do not interleave: every "began" comes before the first "moved". "mid" drops out
    // after its first line because it did not claim.
    tap();
    EXPECT_EQ(log, (Log{"front began", "mid began", "back began", "front moved", "back moved", "front ended",
                        "back ended"}));
}

TEST_F(TouchTest, PausedDisabledAndOffSceneListenersGetNothing) {
    Node* paused = child(scene, 3);
    paused->pause();
    // The paused and disabled listeners lie in front of "live" and would claim and swallow. If
    // either were offered the touch, the "live" lines would be missing.
    listen(paused, "paused", true, true);
    listen(child(scene, 2), "disabled", true, true)->setEnabled(false);
    // Held here because the node has no parent to keep it alive.
    RefPtr<Node> loose(Node::create());
    listen(loose.get(), "loose", true, true);
    // This scene is never run, so an owner inside it does not count as on screen.
    Scene* other = Scene::create();
    listen(child(other, 0), "otherScene", true, true);
    listen(child(scene, 0), "live", true, true);
    tap();
    EXPECT_EQ(log, (Log{"live began", "live moved", "live ended"}));
}

TEST_F(TouchTest, MovesAndEndGoOnlyToClaimersStillAbleToHear) {
    Node* a = child(scene, 1);
    listen(a, "a", true, false);
    listen(child(scene, 0), "b", true, false);
    events().touchBegan({0, 0});
    // Paused after claiming, `a` misses the move and the end and is sent no cancel in their place.
    // `b` carries on, and the touch still ends as usual.
    a->pause();
    events().touchMoved({1, 1});
    events().touchEnded({2, 2});
    EXPECT_EQ(log, (Log{"a began", "b began", "b moved", "b ended"}));
    EXPECT_FALSE(events().isTouchActive());
    events().touchMoved({3, 3});  // no touch in progress: nobody hears it
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TouchTest, ListenersChangedDuringDispatchAreSafe) {
    Node* front = child(scene, 2);
    Node* back = child(scene, 1);
    TouchListener* l = TouchListener::create();
    l->onTouchBegan = [&](const Touch&) {
        log.push_back("front began");
        back->removeFromParent();        // drops the next listener in line
        // The new listener shares its owner with "scene" but was added later, and on the second
        // tap it is served first.
        listen(scene, "late", true, false);  // joins from the next touch on
        front->removeFromParent();       // and the one running right now
        return true;
    };
    events().addTouchListener(l, front);
    listen(back, "back", true, false);
    listen(scene, "scene", true, false);
    // The first tap runs the callback above, which leaves only "scene" to hear its move and end.
    // On the second tap `front` and `back` are gone, so the lines come from "late" and "scene"
    // alone.
    tap();
    tap();
    EXPECT_EQ(log, (Log{"front began", "scene began", "scene moved", "scene ended", "late began", "scene began",
                        "late moved", "scene moved", "late ended", "scene ended"}));
}

TEST_F(TouchTest, RemovingTheOwnerDropsItsListeners) {
    Node* n = child(scene, 0);
    TouchListener* l = listen(n, "n", true, true);
    // Keeps the listener alive after its node is gone, so its owner can still be asked for. It
    // must read null and not point at the removed node.
    RefPtr<TouchListener> keep(l);
    EXPECT_EQ(l->getOwner(), n);
    n->removeFromParent();
    EXPECT_EQ(l->getOwner(), nullptr);
    tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, ANewPressCancelsTheOneInProgress) {
    listen(child(scene, 0), "a", true, true);
    events().touchBegan({0, 0});
    // No end was sent for the first press. The dispatcher follows one touch at a time, so it
    // closes the old one with a cancel before offering the new one.
    events().touchBegan({5, 5});
    EXPECT_EQ(log, (Log{"a began", "a cancelled", "a began"}));
}

TEST_F(TouchTest, CustomEventsReachLiveOwnersAndOwnerlessListeners) {
    Node* owner = child(scene, 0);
    Node* paused = child(scene, 0);
    paused->pause();
    int free = 0, owned = 0, pausedCalls = 0, other = 0;
    // The id is kept because this listener has no owner whose removal would drop it.
    ListenerId freeId = events().addCustomListener("Ping", [&] { ++free; });
    events().addCustomListener("Ping", [&] { ++owned; }, owner);
    events().addCustomListener("Ping", [&] { ++pausedCalls; }, paused);
    events().addCustomListener("Pong", [&] { ++other; });
    events().dispatchCustomEvent("Ping");
    // Only `free` and `owned` may count: the third listener's owner is paused, and the fourth
    // waits for another event name.
    EXPECT_EQ(free + owned + pausedCalls + other, 2);
    EXPECT_EQ(free, 1);
    EXPECT_EQ(owned, 1);

    owner->removeFromParent();  // cleanup drops its listener
    events().removeCustomListener(freeId);
    events().dispatchCustomEvent("Ping");
    EXPECT_EQ(free, 1);
    EXPECT_EQ(owned, 1);
}

TEST_F(TouchTest, CustomListenersMayRemoveThemselvesAndAddOthersWhileDispatched) {
    int once = 0, added = 0;
    // Declared ahead of the call and captured by reference, since the id is known only once
    // addCustomListener returns. By the time the callback runs it holds the real value.
    ListenerId id = 0;
    id = events().addCustomListener("E", [&] {
        ++once;
        events().removeCustomListener(id);
        events().addCustomListener("E", [&] { ++added; });
    });
    // The first dispatch calls the original listener, which removes itself and adds another that
    // is not yet called. The second dispatch reaches just the new one, so both counters end at 1.
    events().dispatchCustomEvent("E");
    events().dispatchCustomEvent("E");
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 1);
}

TEST_F(TouchTest, KeysGoFrontMostFirstAndStopAtTheListenerThatTakesThem) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 5);
    Node* paused = child(scene, 9);
    paused->pause();
    // Logs every key it is offered but takes Enter only, and only when `take` is set.
    auto listenKeys = [this](Node* owner, const std::string& name, bool take) {
        KeyListener* l = KeyListener::create();
        l->onKeyPressed = [this, name, take](Key k) {
            log.push_back(name + " " + keyName(k));
            return take && k == Key::Enter;
        };
        events().addKeyListener(l, owner);
        return l;
    };
    listenKeys(back, "back", true);
    listenKeys(front, "front", false);
    listenKeys(paused, "paused", true);
    // Nobody takes Escape, so it passes both listeners and the result is false. Enter is refused
    // by `front` and taken by `back`, which makes it true. `paused` lies in front of both and is
    // skipped.
    EXPECT_FALSE(events().keyPressed(Key::Escape));
    EXPECT_TRUE(events().keyPressed(Key::Enter));
    EXPECT_EQ(log, (Log{"front escape", "back escape", "front enter", "back enter"}));

    // The owner's removal drops its listener; names and digits map both ways.
    log.clear();
    back->removeFromParent();
    EXPECT_FALSE(events().keyPressed(Key::Enter));
    EXPECT_EQ(log, (Log{"front enter"}));
    EXPECT_EQ(keyFromName("7"), Key::Digit7);
    EXPECT_EQ(keyDigit(digitKey(4)), 4);
    // A key that is not a digit gives -1, since 0 is itself a digit. An unknown name gives an
    // empty result.
    EXPECT_EQ(keyDigit(Key::Space), -1);
    EXPECT_FALSE(keyFromName("tab"));
}
