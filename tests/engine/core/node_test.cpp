/*
 * Exercises the node tree: ownership through the release pool, child order, life-cycle calls,
 * lookups, transforms, cascading colour and opacity, and drawing order. Most tests build a small
 * tree that is in no scene and read results straight from it; those about entering, leaving and
 * actions need a running scene. New nodes belong to the pool until a parent or RefPtr takes a
 * reference, so a test that drains the pool or advances frames must first hold what it goes on
 * using. Probes write their calls to a journal, which makes the order itself testable.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "zw/Action.h"
#include "zw/DrawList.h"
#include "zw/Node.h"
#include "zw/Ref.h"
#include "zw/Scene.h"

using namespace zw;
using zwtest::CoreTest;
using zwtest::Probe;

namespace {

// Compares per axis with a small tolerance, because rotated points pass through float
// trigonometry.
void expectNear(Vec2 got, Vec2 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// Keeps the order in which getChildren returns the children, so that comparing the result checks
// the sort as well.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* c : parent->getChildren()) out.push_back(c->getName());
    return out;
}

}  // namespace

using NodeTest = CoreTest;

TEST_F(NodeTest, ReleasePoolFreesWhatNobodyAdopted) {
    std::vector<std::string> journal;
    Node* parent = Node::create();
    // A second reference beside the pool's; without it the drain below would free the parent and
    // the adopted child with it.
    RefPtr<Node> keep(parent);
    parent->addChild(Probe::create(&journal, "adopted"));
    Probe::create(&journal, "orphan");
    // Parent, adopted child and orphan: being adopted adds a reference but does not take the node
    // out of the pool.
    EXPECT_EQ(ReleasePool::instance().size(), 3u);
    ReleasePool::instance().drain();
    EXPECT_EQ(journal, (std::vector<std::string>{"dtor orphan"}));
    EXPECT_EQ(parent->getReferenceCount(), 1u);
    EXPECT_EQ(parent->getChildren()[0]->getReferenceCount(), 1u);
    // Gives up the last reference to the parent, which in turn releases the child.
    keep.reset();
    EXPECT_EQ(journal.back(), "dtor adopted");
}

TEST_F(NodeTest, ObjectsPooledDuringADrainWaitForTheNext) {
    struct Chain : Ref {
        // Puts a new object into the pool while the pool is being drained. The drain must neither
        // lose it nor free it in the same pass.
        ~Chain() override { makeAutoreleased<Chain2>(); }
        struct Chain2 : Ref {};
    };
    makeAutoreleased<Chain>();
    ReleasePool::instance().drain();
    EXPECT_EQ(ReleasePool::instance().size(), 1u);
    ReleasePool::instance().drain();
    EXPECT_EQ(ReleasePool::instance().size(), 0u);
}

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndReorderGoesBehindEquals) {
    Node* p = Node::create();
    auto add = [&](const char* name, int z) {
        Node* n = Node::create();
        p->addChild(n, z, name);
        return n;
    };
    add("a", 1);
    Node* b = add("b", -1);
    add("c", 0);
    add("d", 1);
    add("e", 0);
    // Lowest z first, and equal z in order of arrival: c before e at 0, a before d at 1.
    EXPECT_EQ(names(p), (std::vector<std::string>{"b", "c", "e", "a", "d"}));
    // b moves from -1 to 1 and goes behind a and d, which had that z before it.
    b->setLocalZOrder(1);
    EXPECT_EQ(names(p), (std::vector<std::string>{"c", "e", "a", "d", "b"}));
    // a already has z 1, yet asking for a reorder still counts as a new arrival and puts it last.
    p->reorderChild(p->getChildByName("a"), 1);
    EXPECT_EQ(names(p), (std::vector<std::string>{"c", "e", "d", "b", "a"}));
}

TEST_F(NodeTest, AddingToARunningTreeEntersAndRemovingExitsThenCleansUp) {
    std::vector<std::string> journal;
    Scene* scene = runScene();
    Probe* parent = Probe::create(&journal, "p");
    // Added while the parent is outside the scene, so nothing is logged until the parent itself
    // joins.
    parent->addChild(Probe::create(&journal, "c"));
    scene->addChild(parent);
    // The whole subtree enters before any finish is sent, and a parent comes before its child in
    // both passes.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter p", "enter c", "finish p", "finish c"}));
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());

    journal.clear();
    ReleasePool::instance().drain();  // the tree is all that holds them now
    scene->removeChild(parent);
    // Exit runs through the subtree first, then cleanup, and destruction comes last, so no node is
    // freed while others still have to be told.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit p", "exit c", "cleanup p", "cleanup c", "dtor p", "dtor c"}));
}

TEST_F(NodeTest, RemovingWithoutCleanupKeepsActionsForTheNextParent) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    // Without a parent the node would be freed when a frame drains the pool.
    RefPtr<Node> keep(n);
    n->runAction(moveBy(1.f, {60.f, 0.f}));
    // False keeps the action attached but halted, where a removal with cleanup would drop it.
    n->removeFromParentAndCleanup(false);
    zwtest::advance(0.5f);
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    scene->addChild(n);
    zwtest::advance(0.5f);
    // The half second spent outside the tree did not count, so the move is at 30 and not at 60.
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3f);
}

TEST_F(NodeTest, RefusesSecondParentsAndCycles) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    // Accepting this would close a loop of nodes that hold each other and could never be freed.
    // Refusals leave the tree as it was.
    c->addChild(a);  // a is c's ancestor
    b->addChild(b);
    Node::create()->addChild(c);  // c already has a parent
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(c->getParent(), b);
    // c is the one child: b was not added to itself.
    EXPECT_EQ(b->getChildrenCount(), 1u);
}

TEST_F(NodeTest, LookupsByTagNameAndDepthFirstSearch) {
    Node* root = Node::create();
    Node* left = Node::create();
    Node* deep = Node::create();
    Node* right = Node::create();
    root->addChild(left, 0, "left");
    left->addChild(deep, 0, "target");
    root->addChild(right, 1, 7);
    right->setName("target");
    EXPECT_EQ(root->getChildByTag(7), right);
    // Looks at direct children only, so it passes over the node of the same name under left.
    EXPECT_EQ(root->getChildByName("target"), right);
    // The search goes down into left before it moves on to right, so the deeper match wins.
    EXPECT_EQ(root->findDescendantByName("target"), deep);
    EXPECT_EQ(root->findDescendantByName("nobody"), nullptr);
    root->removeChildByName("left");
    EXPECT_EQ(root->findDescendantByName("target"), right);
    // deep is no longer in the tree, but the undrained pool still holds it, so it may be asked.
    EXPECT_EQ(deep->getScene(), nullptr);
}

struct TransformCase {
    const char* what;
    Vec2 pos, anchor;
    Size size;
    float sx, sy, rot;
    bool ignoreAnchor;
    Vec2 local, parent;  // a content point and where it lands in the parent
};

class NodeTransformTest : public CoreTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, MapsContentIntoParentSpace) {
    const TransformCase& c = GetParam();
    Node* n = Node::create();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.pos);
    n->setScale(c.sx, c.sy);
    n->setRotation(c.rot);
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    expectNear(n->getNodeToParentTransform().apply(c.local), c.parent);
    // The inverse is checked with the same pair of points, so each case covers both directions.
    expectNear(n->getParentToNodeTransform().apply(c.parent), c.local);
}

// The anchor is a fraction of the content size, and that point lands on the position. Centred: 100
// - 0.5 * 40 = 80 and 100 - 0.5 * 20 = 90. Scaled about the anchor: (10 - 5) * 2 = 10 and (10 - 5)
// * 3 = 15. Turned about the centre: (20, 10) lies 10 to the right of the anchor, a clockwise
// quarter turn puts it 10 below, giving (50, 40).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {5, 5}, {15, 25}},
        TransformCase{"centred anchor", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {0, 0}, {80, 90}},
        TransformCase{"anchor ignored", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, true, {0, 0}, {100, 100}},
        TransformCase{"scaled about anchor", {0, 0}, {0.5f, 0.5f}, {10, 10}, 2, 3, 0, false, {10, 10}, {10, 15}},
        // Clockwise on screen with y up: the content's +x axis turns towards -y.
        TransformCase{"quarter turn clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
        TransformCase{"turn about centre", {50, 50}, {0.5f, 0.5f}, {20, 20}, 1, 1, 90, false, {20, 10}, {50, 40}},
        TransformCase{"half turn, scaled", {0, 0}, {0, 0}, {4, 4}, 2, 1, 180, false, {1, 1}, {-2, -1}}),
    zwtest::CaseName());

TEST_F(NodeTest, QuarterTurnsAreExact) {
    // Exact zeros keep unrotated and right-angled sprites on the renderer's fast paths.
    struct Turn {
        // a and b tell where the +x axis goes: at 90 degrees that is (0, -1), as in the
        // quarter-turn case above.
        float degrees, a, b, c, d;
    };
    Node* n = Node::create();
    for (const Turn& t : {Turn{0, 1, 0, 0, 1}, Turn{90, 0, -1, 1, 0}, Turn{-180, -1, 0, 0, -1},
                          Turn{270, 0, 1, -1, 0}, Turn{720, 1, 0, 0, 1}}) {
        n->setRotation(t.degrees);
        const Affine m = n->getNodeToParentTransform();
        // Compared exactly: the float cosine of a quarter turn is a tiny number and not 0, so
        // going through plain trigonometry would fail here.
        EXPECT_EQ(m, (Affine{t.a, t.b, t.c, t.d, 0, 0})) << t.degrees;
    }
}

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentRect) {
    Node* n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    EXPECT_EQ(n->getBoundingBox(), Rect(80, 90, 40, 20));
    n->setRotation(90);
    // The centre stays at (100, 100) while width and height change places, so the corner moves
    // from (80, 90) to (90, 80).
    EXPECT_EQ(n->getBoundingBox(), Rect(90, 80, 20, 40));
    n->setRotation(45);
    const Rect r = n->getBoundingBox();
    // At 45 degrees each side adds its length / sqrt(2) to the width: (40 + 20) / sqrt(2), about
    // 42.4.
    EXPECT_NEAR(r.size.width, 60.f / std::sqrt(2.f), 1e-3f);
    EXPECT_NEAR(r.getMidX(), 100.f, 1e-3f);
}

TEST_F(NodeTest, WorldConversionsGoThroughEveryAncestor) {
    Node* outer = Node::create();
    Node* inner = Node::create();
    outer->addChild(inner);
    outer->setPosition(100, 0);
    outer->setScale(2.f);
    inner->setContentSize({10, 10});
    inner->setAnchorPoint({0.5f, 0.5f});
    inner->setPosition(10, 10);
    // The inner corner lies at 10 - 5 = 5 in the outer node, which doubles it and adds its
    // position: 100 + 2 * 5 = 110 and 2 * 5 = 10.
    expectNear(inner->convertToWorldSpace({0, 0}), {110, 10});
    expectNear(inner->convertToNodeSpace({110, 10}), {0, 0});
    // The AR variants measure from the anchor and not from the corner, so the point is 10 in the
    // outer node and (120, 20) in the world.
    expectNear(inner->convertToWorldSpaceAR({0, 0}), {120, 20});
    expectNear(inner->convertToNodeSpaceAR({120, 20}), {0, 0});
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    leaf->setOpacity(128);
    root->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 255);  // nothing cascades by default
    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);  // mid does not pass it on
    mid->setCascadeOpacityEnabled(true);
    // Integer arithmetic that rounds down: 16384 / 255 gives 64.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128 * 128 / 255);
    root->setOpacity(0);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 0);
    root->setOpacity(255);
    Node* late = Node::create();
    late->setOpacity(100);
    leaf->setCascadeOpacityEnabled(true);
    leaf->setOpacity(51);
    // Joining a parent that cascades must update the newcomer at once: 100 * 51 / 255 = 20.
    leaf->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 100 * 51 / 255);
    mid->setCascadeOpacityEnabled(false);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 51);

    root->setCascadeColorEnabled(true);
    root->setColor({255, 0, 128});
    mid->setColor({128, 255, 255});
    // Each channel is multiplied and divided by 255, so red is 255 * 128 / 255 = 128 and green is
    // 0.
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(128, 0, 128));
    // Colour has a switch of its own: mid does not pass its colour on, so the leaf stays white.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);
}

TEST_F(NodeTest, VisitDrawsNegativeZFirstAndSkipsHiddenSubtrees) {
    struct Recorder : Node {
        std::vector<std::string>* out;
        explicit Recorder(std::vector<std::string>* o) : out(o) {}
        void draw(DrawList&, const Affine& toWorld) override {
            // Records the name with the world x offset, so that one string checks both the order
            // and the transform handed down.
            out->push_back(getName() + "@" + std::to_string(int(toWorld.tx)));
        }
    };
    std::vector<std::string> drawn;
    auto make = [&](const char* name) {
        auto* r = makeAutoreleased<Recorder>(&drawn);
        r->setName(name);
        return r;
    };
    Node* root = make("root");
    Node* back = make("back");
    Node* front = make("front");
    Node* hidden = make("hidden");
    root->addChild(front, 1);
    root->addChild(back, -1);
    root->addChild(hidden, 0);
    hidden->addChild(make("under-hidden"));
    hidden->setVisible(false);
    front->setPosition(5, 0);
    root->setPosition(10, 0);
    DrawList list;
    root->visit(list, Affine::translation(100, 0));
    // Children with negative z come before their parent, the others after it. The offsets add up
    // along the way: 100 + 10 = 110 for root and back, plus 5 for front. The hidden node takes its
    // child out with it.
    EXPECT_EQ(drawn, (std::vector<std::string>{"back@110", "root@110", "front@115"}));
    // The visit also stores its order on the nodes, and this has to agree with the order in which
    // they were drawn.
    EXPECT_LT(back->getDrawOrder(), root->getDrawOrder());
    EXPECT_LT(root->getDrawOrder(), front->getDrawOrder());
}
