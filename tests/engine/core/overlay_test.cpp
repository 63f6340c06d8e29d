// The host overlay: drawn over the scene and the fade veil, alive across scene
// changes, first to see touches, and still moving while the director is paused.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "zw/Action.h"
#include "zw/DrawList.h"
#include "zw/Event.h"
#include "zw/ColorLayer.h"

using namespace zw;
using zwtest::advance;
using zwtest::CoreTest;
using zwtest::frames;
using Log = std::vector<std::string>;

namespace {

// Both the scene and the overlay get listeners through the same helper, so the order of the lines
// in `log` shows which of them the dispatcher served first.
class OverlayTest : public CoreTest {
protected:
    Director& d = Director::instance();
    EventDispatcher& events() { return d.getEventDispatcher(); }

    // A full-screen listener on `owner` that logs "<name> began|ended|cancelled".
    void listen(Node* owner, const std::string& name, bool swallow) {
        // Returning true from onTouchBegan claims the touch, which is what makes the ended or
        // cancelled line follow. `swallow` alone decides whether listeners further back get the
        // touch as well.
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name](const Touch&) {
            log.push_back(name + " began");
            return true;
        };
        l->onTouchEnded = [this, name](const Touch&) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { log.push_back(name + " cancelled"); };
        events().addTouchListener(l, owner);
    }
    void tap() {
        events().touchBegan({10, 10});
        events().touchEnded({10, 10});
    }
    Log log;
};

// The colour of the last triangle drawn over the point (10, 10).
Color4B topColour(const DrawList& list) {
    // The list is filled in drawing order, so its last vertex belongs to whatever was drawn last.
    // An empty list gives a default Color4B instead of reading past the end.
    return list.vertices().empty() ? Color4B() : list.vertices().back().color;
}

}  // namespace

TEST_F(OverlayTest, DrawnAfterTheSceneAndTheVeilAndKeptAcrossSceneChanges) {
    Scene* first = runScene();
    first->addChild(ColorLayer::create(Color4B(0, 0, 255, 255)));
    Node* overlay = Node::create();
    overlay->addChild(ColorLayer::create(Color4B(255, 0, 0, 255), 50, 50));
    d.setOverlay(overlay);
    EXPECT_TRUE(overlay->isRunning());

    // The veil is white and the old scene blue, so a red last vertex during the fade can only come
    // from the overlay.
    d.replaceScene(Scene::create(), 1.f, Color3B::WHITE);
    advance(0.25f);
    ASSERT_TRUE(d.getFadeInfo().active);
    DrawList list;
    d.visitFrame(list);
    EXPECT_EQ(topColour(list), Color4B(255, 0, 0, 255)) << "the overlay is drawn over the veil";

    // 1.25 s have now passed since the change began, longer than the 1 s fade, so the new scene is
    // in place and the overlay must have stayed through the swap.
    advance(1.f);
    EXPECT_NE(d.getRunningScene(), first);
    EXPECT_EQ(d.getOverlay(), overlay);
    EXPECT_TRUE(overlay->isRunning());
    list.clear();
    d.visitFrame(list);
    EXPECT_EQ(topColour(list), Color4B(255, 0, 0, 255));
}

TEST_F(OverlayTest, TouchesReachTheOverlayFirstAndDuringFades) {
    Scene* scene = runScene();
    Node* high = Node::create();
    // The high z order shows that no place in the scene's own tree puts a listener ahead of the
    // overlay.
    scene->addChild(high, 1000);
    listen(high, "scene", false);
    Node* overlay = Node::create();
    d.setOverlay(overlay);
    listen(overlay, "overlay", false);

    // Neither listener swallows, so both claim the touch and each phase goes to the overlay and
    // then to the scene before the next phase starts.
    tap();
    EXPECT_EQ(log, (Log{"overlay began", "scene began", "overlay ended", "scene ended"}));

    log.clear();
    d.replaceScene(Scene::create(), 1.f);
    // One frame gets the transition under way before the tap.
    frames(1);
    ASSERT_TRUE(d.isInTransition());
    tap();
    EXPECT_EQ(log, (Log{"overlay began", "overlay ended"})) << "the fade holds back the scene only";
}

TEST_F(OverlayTest, SwallowingOverlayHidesTheTouchFromTheScene) {
    Scene* scene = runScene();
    listen(scene, "scene", false);
    Node* overlay = Node::create();
    d.setOverlay(overlay);
    listen(overlay, "card", true);
    tap();
    EXPECT_EQ(log, (Log{"card began", "card ended"}));
}

TEST_F(OverlayTest, KeepsItsActionsAndTimersWhileTheDirectorIsPaused) {
    Scene* scene = runScene();
    Node* inScene = Node::create();
    scene->addChild(inScene);
    Node* overlay = Node::create();
    Node* card = Node::create();
    overlay->addChild(card);
    d.setOverlay(overlay);

    int sceneTicks = 0, cardTicks = 0;
    // The two nodes get equal timers and moves, so any difference in the counts comes from where
    // the node hangs: under the scene or under the overlay.
    inScene->schedule([&](float) { ++sceneTicks; }, 0.5f, "tick");
    card->schedule([&](float) { ++cardTicks; }, 0.5f, "tick");
    inScene->runAction(moveBy(1.f, Vec2(100, 0)));
    card->runAction(moveBy(1.f, Vec2(100, 0)));

    d.pause();
    // In this paused second the card's timer fires at 0.5 s and 1 s and its move covers the full
    // 100 units, while the scene's node stands still.
    advance(1.f);
    EXPECT_EQ(sceneTicks, 0);
    EXPECT_EQ(cardTicks, 2);
    EXPECT_FLOAT_EQ(inScene->getPositionX(), 0.f);
    EXPECT_NEAR(card->getPositionX(), 100.f, 1e-3f);

    d.resume();
    // Paused time is not made up later: the scene's timer needs its whole 0.5 s after the resume
    // and ticks once, while the card reaches its third tick.
    advance(0.5f);
    EXPECT_EQ(sceneTicks, 1);
    EXPECT_EQ(cardTicks, 3);
}

TEST_F(OverlayTest, ReplacedClearedOrResetOverlaysExitAndAreReleased) {
    runScene();
    Log journal;
    Node* a = zwtest::Probe::create(&journal, "a");
    // This reference keeps `a` alive after the director lets go, so its count can still be read
    // and it can be used again below. It is declared after `journal`, so it is released first and
    // the probe never writes to a dead log.
    RefPtr<Node> keepA(a);
    d.setOverlay(a);
    EXPECT_EQ(journal, (Log{"enter a", "finish a"}));
    const unsigned held = a->getReferenceCount();

    journal.clear();
    Node* b = zwtest::Probe::create(&journal, "b");
    d.setOverlay(b);
    // The old overlay exits and is cleaned up before the new one enters, so the two are never
    // running together.
    EXPECT_EQ(journal, (Log{"exit a", "cleanup a", "enter b", "finish b"}));
    EXPECT_EQ(a->getReferenceCount(), held - 1);

    journal.clear();
    d.setOverlay(nullptr);
    // The pool must be drained before the check, or a reference still waiting there could keep `b`
    // alive and hold back its "dtor b" line.
    ReleasePool::instance().drain();
    EXPECT_EQ(d.getOverlay(), nullptr);
    EXPECT_EQ(journal, (Log{"exit b", "cleanup b", "dtor b"})) << "the director held the only reference";

    // A node already in a tree cannot also be the overlay.
    Node* child = Node::create();
    d.getRunningScene()->addChild(child);
    d.setOverlay(child);
    EXPECT_EQ(d.getOverlay(), nullptr);

    d.setOverlay(a);
    // Cleared after setOverlay, so the lines for entering again do not mix with those that reset()
    // causes. No "dtor a" follows, because `keepA` still holds the node.
    journal.clear();
    d.reset();
    EXPECT_EQ(d.getOverlay(), nullptr);
    EXPECT_EQ(journal, (Log{"exit a", "cleanup a"}));
}
