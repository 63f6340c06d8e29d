// Geometry of the drawing node kinds: what each emits into the draw list.
#include <gtest/gtest.h>

#include <cmath>

#include "render_fixture.h"
#include "zw/ClippingNode.h"
#include "zw/DrawList.h"
#include "zw/DrawNode.h"
#include "zw/ColorLayer.h"
#include "zw/NineSliceSprite.h"
#include "zw/ParallaxContainer.h"
#include "zw/RadialProgress.h"
#include "zw/Sprite.h"

namespace {

using namespace zw;
using rendertest::area;

class RenderNodes : public rendertest::DrawFixture {
protected:
    Size design() const override { return {640.f, 1136.f}; }

    // A 40x20 picture (red, opaque) known to the cache before any drawing.
    Texture* picture(int w = 40, int h = 20) {
        std::vector<uint8_t> px(static_cast<std::size_t>(w * h * 4), 0);
        for (std::size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 3] = 255;
        return TextureCache::instance().addRGBA(px.data(), w, h, "test_picture");
    }

    DrawList visit(Node* root) {
        DrawList list;
        root->visit(list, Affine::identity());
        return list;
    }
};

TEST_F(RenderNodes, NineSliceKeepsBordersAndStretchesTheCentre) {
    // 40x20 picture, centre (10, 5, 20, 10): borders 10 left/right, 5 top/bottom.
    auto* box = NineSliceSprite::createWithTexture(picture(), Rect(10, 5, 20, 10));
    box->setContentSize({100, 50});
    auto quads = box->sliceQuads();
    ASSERT_EQ(quads.size(), 9u);
    const float xs[4] = {0, 10, 90, 100}, ys[4] = {0, 5, 45, 50};
    const float us[4] = {0, 0.25f, 0.75f, 1}, vs[4] = {1, 0.75f, 0.25f, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
            const auto& q = quads[static_cast<std::size_t>(row * 3 + col)];
            EXPECT_FLOAT_EQ(q[0].pos.x, xs[col]);
            EXPECT_FLOAT_EQ(q[0].pos.y, ys[row]);
            EXPECT_FLOAT_EQ(q[2].pos.x, xs[col + 1]);
            EXPECT_FLOAT_EQ(q[2].pos.y, ys[row + 1]);
            EXPECT_FLOAT_EQ(q[0].uv.x, us[col]);
            EXPECT_FLOAT_EQ(q[0].uv.y, vs[row]);
            EXPECT_FLOAT_EQ(q[2].uv.x, us[col + 1]);
            EXPECT_FLOAT_EQ(q[2].uv.y, vs[row + 1]);
        }
    }
    // Smaller than its borders: they shrink in proportion instead of overlapping.
    box->setContentSize({10, 50});
    quads = box->sliceQuads();
    ASSERT_EQ(quads.size(), 6u);  // the centre column has no width left
    EXPECT_FLOAT_EQ(quads[0].at(2).pos.x, 5);
}

TEST_F(RenderNodes, RadialProgressFansClockwiseFromTwelve) {
    auto* sprite = Sprite::createWithTexture(picture(20, 20));
    auto* ring = RadialProgress::create(sprite);
    struct Case {
        float percent;
        std::vector<Vec2> outline;  // after the centre
    } cases[] = {
        {0, {}},
        {25, {{10, 20}, {20, 20}, {20, 10}}},
        {50, {{10, 20}, {20, 20}, {20, 0}, {10, 0}}},
        {100, {{10, 20}, {20, 20}, {20, 0}, {0, 0}, {0, 20}, {10, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        ring->setPercentage(c.percent);
        auto fan = ring->fanVertices();
        if (c.outline.empty()) {
            EXPECT_TRUE(fan.empty());
            continue;
        }
        ASSERT_EQ(fan.size(), c.outline.size() + 1);
        EXPECT_EQ(fan[0].pos, Vec2(10, 10));
        EXPECT_EQ(fan[0].uv, Vec2(0.5f, 0.5f));
        for (std::size_t i = 0; i < c.outline.size(); ++i) {
            EXPECT_NEAR(fan[i + 1].pos.x, c.outline[i].x, 1e-4f);
            EXPECT_NEAR(fan[i + 1].pos.y, c.outline[i].y, 1e-4f);
            // Texture coordinates follow the position; v is 0 at the top.
            EXPECT_NEAR(fan[i + 1].uv.x, c.outline[i].x / 20, 1e-4f);
            EXPECT_NEAR(fan[i + 1].uv.y, 1 - c.outline[i].y / 20, 1e-4f);
        }
        DrawList list;
        ring->draw(list, Affine::identity());
        EXPECT_NEAR(area(list), 400 * c.percent / 100, 1e-2f);
    }
    ring->setPercentage(250);
    EXPECT_EQ(ring->getPercentage(), 100);
}

TEST_F(RenderNodes, ParallaxChildrenMoveByTheirRatio) {
    Scene* scene = runScene();
    auto* parallax = ParallaxContainer::create();
    scene->addChild(parallax);
    auto* stage = Sprite::createPlain({10, 10});
    auto* cloud = Sprite::createPlain({10, 10});
    parallax->addChild(stage, 2, Vec2(0, 1.8f), Vec2(320, 100));
    parallax->addChild(cloud, 1, Vec2(0.5f, 0.5f), Vec2(320, 300));
    EXPECT_EQ(stage->convertToWorldSpaceAR({}), Vec2(320, 100));

    parallax->setPosition(40, -100);
    Vec2 stageAt = stage->convertToWorldSpaceAR({}), cloudAt = cloud->convertToWorldSpaceAR({});
    EXPECT_NEAR(stageAt.x, 320, 1e-3f);  // ratio 0: stays put horizontally
    EXPECT_NEAR(stageAt.y, 100 - 180, 1e-3f);
    EXPECT_NEAR(cloudAt.x, 340, 1e-3f);
    EXPECT_NEAR(cloudAt.y, 250, 1e-3f);

    parallax->removeChild(cloud);
    parallax->setPositionY(0);  // a removed child is forgotten
    EXPECT_NEAR(stage->convertToWorldSpaceAR({}).y, 100, 1e-3f);
}

TEST_F(RenderNodes, OpacityAndColourCascadeIntoVertexColours) {
    auto* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor({255, 0, 255});
    auto* child = Sprite::createPlain({4, 4});
    child->setColor({255, 255, 0});
    child->setOpacity(128);
    parent->addChild(child);
    auto* loner = Node::create();  // cascading off: its child keeps its own values
    loner->setOpacity(10);
    auto* plain = Sprite::createPlain({4, 4});
    loner->addChild(plain);

    DrawList list = visit(parent);
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].color, Color4B(255, 0, 0, 64));
    list = visit(loner);
    EXPECT_EQ(list.vertices()[0].color, Color4B(255, 255, 255, 255));
}

TEST_F(RenderNodes, ColorLayerFillsTheScreenFromItsLowerLeftCorner) {
    auto* layer = ColorLayer::create({10, 20, 30, 200});
    EXPECT_EQ(layer->getContentSize(), Size(640, 1136));
    layer->setPosition(5, 6);
    DrawList list = visit(layer);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_TRUE(list.batches()[0].axisAlignedQuad);
    EXPECT_EQ(list.vertices()[0].pos, Vec2(5, 6));
    EXPECT_EQ(list.vertices()[2].pos, Vec2(645, 1142));
    EXPECT_EQ(list.vertices()[0].color, Color4B(10, 20, 30, 200));
}

TEST_F(RenderNodes, ClippingNodeCutsChildrenToARotatedStencilAndDrawsNoStencil) {
    auto* root = Node::create();
    auto* mask = Sprite::createPlain({10, 10});
    mask->setRotation(45);  // a diamond of side 10 around the origin
    auto* clip = ClippingNode::create(mask);
    root->addChild(clip);
    auto* fill = Sprite::createPlain({100, 100});
    clip->addChild(fill);
    auto* after = Sprite::createPlain({1, 1});
    root->addChild(after);

    DrawList list = visit(root);
    // The clipped fill covers the diamond (area 100) and nothing else was drawn
    // but the later 1x1 sprite.
    EXPECT_NEAR(area(list), 100 + 1, 1e-2f);
    for (const Vertex& v : list.vertices()) EXPECT_LE(std::fabs(v.pos.x) + std::fabs(v.pos.y), 7.072f);
    // Drawing the stencil does not disturb the drawing order that touches use.
    EXPECT_GT(after->getDrawOrder(), fill->getDrawOrder());

    clip->setInverted(true);
    list = visit(root);
    EXPECT_NEAR(area(list), 100 * 100 - 100 + 1, 1e-1f);  // the fill with a diamond-shaped hole

    // Below threshold 1 a stencil part as transparent as the threshold counts for nothing.
    clip->setInverted(false);
    mask->setOpacity(0);
    EXPECT_NEAR(area(visit(root)), 100 + 1, 1e-2f);
    clip->setAlphaThreshold(0);
    EXPECT_NEAR(area(visit(root)), 1, 1e-3f);
    mask->setOpacity(255);
    EXPECT_NEAR(area(visit(root)), 100 + 1, 1e-2f);

    // A mask squashed to nothing (an empty gauge) hides the children entirely.
    mask->setScaleY(0);
    list = visit(root);
    EXPECT_NEAR(area(list), 1, 1e-3f);
}

TEST_F(RenderNodes, OutlineWithRepeatedPointsIsOneConvexPiece) {
    // A rounded outline of radius 0: every corner's curve points coincide.
    std::vector<Vec2> outline;
    const Vec2 corners[4] = {{0, 0}, {30, 0}, {30, 20}, {0, 20}};
    for (Vec2 c : corners)
        for (int i = 0; i < 8; ++i) outline.push_back(c);
    outline.push_back(corners[0]);
    auto* stencil = DrawNode::create();
    stencil->drawPolygon(outline.data(), static_cast<int>(outline.size()), Color4F(1, 1, 1, 1), 0, Color4F(1, 1, 1, 1));
    auto* clip = ClippingNode::create(stencil);
    auto region = clip->stencilRegion(Affine::identity());
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0].size(), 4u);
    clip->addChild(Sprite::createPlain({100, 100}));
    EXPECT_NEAR(area(visit(clip)), 600, 1e-2f);
}

TEST_F(RenderNodes, ConcaveStencilAndNestedClips) {
    // An L-shaped draw node as stencil (area 3 of a 2x2 square), nested inside a
    // clip to the right half.
    const Vec2 ell[6] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    auto* stencil = DrawNode::create();
    stencil->drawPolygon(ell, 6, Color4F(1, 1, 1, 1), 0, Color4F(1, 1, 1, 1));
    auto* outer = ClippingNode::create(Sprite::createPlain({10, 40}));
    outer->getStencil()->setAnchorPoint({0, 0});
    outer->getStencil()->setPosition(10, 0);  // x 10..20
    auto* inner = ClippingNode::create(stencil);
    outer->addChild(inner);
    inner->addChild(Sprite::createPlain({100, 100}));  // anchor centre: covers -50..50

    DrawList list = visit(outer);
    EXPECT_NEAR(area(list), 100, 1e-2f);  // the L's lower right arm, 10x10
    EXPECT_EQ(inner->stencilRegion(Affine::identity()).size() > 1, true);
}

TEST_F(RenderNodes, SelfCrossingOutlineMakesABoundedRegion) {
    // A rounded outline whose corner radius passes half its side folds over itself:
    // its fan of triangles overlaps everywhere. Cutting each free of the others must
    // stay bounded (it once grew without end and took all memory).
    std::vector<Vec2> outline;
    const float w = 40.f, h = 24.f, r = 30.f;
    for (int i = 0; i < 12 * 4; ++i) {
        const float t = static_cast<float>(i) / 48.f * 6.2831853f;
        const Vec2 corner = {t < 1.5708f || t > 4.7124f ? w - r : r, t < 3.1416f ? h - r : r};
        outline.push_back(corner + Vec2(r * std::cos(t), r * std::sin(t)));
    }
    auto* stencil = DrawNode::create();
    stencil->drawPolygon(outline.data(), static_cast<int>(outline.size()), Color4F(1, 1, 1, 1), 0, Color4F(1, 1, 1, 1));
    auto* clip = ClippingNode::create(stencil);
    auto region = clip->stencilRegion(Affine::identity());
    EXPECT_FALSE(region.empty());
    EXPECT_LE(region.size(), 1000u);
    clip->addChild(Sprite::createPlain({200, 200}));
    EXPECT_GT(area(visit(clip)), 0.f);
}

TEST_F(RenderNodes, StencilRunsWithTheClippingNode) {
    Scene* scene = runScene();
    auto* mask = Sprite::createPlain({10, 10});
    auto* clip = ClippingNode::create(mask);
    EXPECT_FALSE(mask->isRunning());
    scene->addChild(clip);
    EXPECT_TRUE(mask->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(mask->isRunning());
}

TEST_F(RenderNodes, DrawNodeFillsConcavePolygonsAndCentresTheBorder) {
    const Vec2 ell[6] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    auto* node = DrawNode::create();
    node->drawPolygon(ell, 6, Color4F(1, 0, 0, 1), 0, Color4F());
    DrawList list = visit(node);
    EXPECT_NEAR(area(list), 300, 1e-3f);
    EXPECT_EQ(list.indices().size(), 4u * 3);  // six corners, four triangles

    node->clear();
    const Vec2 square[4] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};  // clockwise
    node->drawPolygon(square, 4, Color4B(0, 0, 0, 0), 2, Color4B(0, 0, 255, 255));
    list = visit(node);
    // Only the border: a ring from -1 to 11 around a hole from 1 to 9.
    EXPECT_NEAR(area(list), 144 - 64, 1e-3f);
    for (const Vertex& v : list.vertices()) {
        float off = std::fabs(v.pos.x - 5);
        EXPECT_TRUE(std::fabs(off - 6) < 1e-4f || std::fabs(off - 4) < 1e-4f) << v.pos.x;
        EXPECT_EQ(v.color, Color4B(0, 0, 255, 255));
    }
}

}  // namespace
