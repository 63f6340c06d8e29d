// Rounded boxes, the energy bar and the power gauge: the outline, the clamps of
// energy and what it stores, the gauge's half cycle and the launch power it stores.
#include <cmath>
#include <limits>
#include <vector>

#include "PhysicalBar.h"
#include "PowerGaugeSprite.h"
#include "RoundedBoxSprite.h"
#include "component_fixture.h"
#include "zw/ClippingNode.h"

namespace {

using BarsTest = ComponentTest;

// These tests check three drawn components through their geometry and through what they store in
// the game state. The rounded outline is compared point by point, and the box by its clipped
// child. The energy bar and the power gauge read the game's values when they are created, so a
// test sets those values first, then creates the component and advances time. Stored numbers
// change at once while the drawn bar follows by animation; stopping the gauge turns its momentary
// height into the score.
TEST_F(BarsTest, RoundedOutlineHasFourCurvesAndClosesOnItsFirstPoint) {
    const float r = 15.f, k = 0.44777155f;
    const std::vector<zw::Vec2> points = RoundedBoxSprite::createRoundedRectPoints({200.f, 100.f}, r, 8);
    // Four corners with 8 points each, plus the first point repeated at the end to close the
    // outline. Corners therefore begin at 0, 8, 16 and 24, and point 4 is half way along the first
    // curve.
    ASSERT_EQ(points.size(), 33u);
    EXPECT_EQ(points.front(), zw::Vec2(0.f, r));
    EXPECT_EQ(points.back(), zw::Vec2(0.f, r));
    // Half way along the lower-left curve, and the first point of each later corner.
    const float mid = 0.375f * r * k + 0.125f * r;
    // Half way along a cubic curve the end points weigh 1/8 and the control points 3/8. Along x
    // the first two points are 0, the next is r * k and the last is r, which gives about 4.39. The
    // corner is symmetrical, so y is the same.
    EXPECT_NEAR(points[4].x, mid, 1e-4f);
    EXPECT_NEAR(points[4].y, mid, 1e-4f);
    EXPECT_EQ(points[8], zw::Vec2(200.f - r, 0.f));
    EXPECT_EQ(points[16], zw::Vec2(200.f, 100.f - r));
    EXPECT_EQ(points[24], zw::Vec2(r, 100.f));

    // Radius 0: a plain rectangle, every point on one of its corners.
    for (zw::Vec2 p : RoundedBoxSprite::createRoundedRectPoints({200.f, 100.f}, 0.f, 8)) {
        EXPECT_TRUE((p.x == 0.f || p.x == 200.f) && (p.y == 0.f || p.y == 100.f)) << p.x << "," << p.y;
    }
}

TEST_F(BarsTest, RoundedBoxShowsOnlyItsClippedColourWhateverItsOwnOpacity) {
    RoundedBoxSprite* box = RoundedBoxSprite::create({200.f, 100.f}, {255, 250, 250}, 10.f, 10);
    layer->addChild(box);
    EXPECT_EQ(box->getContentSize(), zw::Size(200.f, 100.f));
    // The box itself is invisible, because a plain sprite would show its square corners. The
    // colour comes from the fill inside the clipping node.
    EXPECT_EQ(box->getOpacity(), 0);

    ASSERT_EQ(box->getChildrenCount(), 1u);
    auto* mask = dynamic_cast<zw::ClippingNode*>(box->getChildren()[0]);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getPosition(), zw::Vec2(100.f, 50.f));
    // An empty stencil would clip the whole fill away and leave nothing to see.
    EXPECT_FALSE(mask->stencilRegion(zw::Affine::identity()).empty());
    ASSERT_EQ(mask->getChildrenCount(), 1u);
    zw::Node* fill = mask->getChildren()[0];
    EXPECT_EQ(fill->getColor(), zw::Color3B(255, 250, 250));

    box->setOpacity(128);
    // The fill does not take over its parent's opacity, so neither the box's own 0 nor a later 128
    // dims the colour.
    EXPECT_EQ(fill->getDisplayedOpacity(), 255);
}

TEST_F(BarsTest, EnergyIsClampedStoredAndShown) {
    struct Case {
        const char* what;
        float start;
        float value;
        bool add;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Energy is held between 0.01 and the maximum of 100, so it never reaches zero: 5 - 10 is -5
    // and becomes 0.01. Not-a-number needs its own case because comparisons with it are false and
    // an ordinary clamp can let it through.
    const Case cases[] = {
        {"below zero", 50.f, -5.f, false, 0.01f},
        {"above the maximum", 50.f, 150.f, false, 100.f},
        {"a loss larger than what is left", 5.f, -10.f, true, 0.01f},
        {"a gain", 40.f, 25.f, true, 65.f},
        {"not a number", 50.f, nan, false, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the bar is created, because create takes its starting energy from the game
        // state. A start of 5 gives a bar 20 wide out of 400.
        game()->setHp(c.start);
        PhysicalBar* bar = PhysicalBar::create({400.f, 30.f});
        layer->addChild(bar);
        // A fresh bar shows the stored energy at once.
        EXPECT_FLOAT_EQ(bar->getBar()->getScaleX(), 400.f * c.start / 100.f);
        if (c.add) {
            bar->addPhysicalPoint(c.value);
        } else {
            bar->setPhysicalPoint(c.value);
        }
        // Checked before time advances: the value and its stored copy change at once, and the
        // drawn bar needs up to half a second to catch up.
        EXPECT_FLOAT_EQ(bar->getPhysicalPoint(), c.expected);
        EXPECT_FLOAT_EQ(game()->getHp(), c.expected);
        advance(0.5);
        EXPECT_NEAR(bar->getBar()->getScaleX(), 400.f * c.expected / 100.f, 1e-3f);
        bar->removeFromParent();
    }
}

TEST_F(BarsTest, EnergyBarAnimatesAndSurvivesAMaximumOfZero) {
    game()->setHp(100.f);
    PhysicalBar* bar = PhysicalBar::create({100.f, 20.f});
    layer->addChild(bar);
    bar->setPhysicalPoint(50.f);
    advance(0.25);
    const float half = bar->getBar()->getScaleX();
    EXPECT_GT(half, 50.f);
    EXPECT_LT(half, 100.f);
    advance(0.25);
    EXPECT_FLOAT_EQ(bar->getBar()->getScaleX(), 50.f);

    // A shorter animation started later still has the last word.
    bar->setPhysicalPoint(20.f);
    // The first call aims the bar at 20 and this one at 20 / 200 of its 100, which is 10. If the
    // earlier animation were left running, it would finish later and leave the bar at 20.
    bar->setMaxPoint(200.f);
    advance(0.5);
    EXPECT_FLOAT_EQ(bar->getBar()->getScaleX(), 10.f);

    // A maximum of zero must not lead to a division by it. The bar is drawn empty while the energy
    // itself keeps its 20.
    bar->setMaxPoint(0.f);
    advance(0.3);
    EXPECT_FLOAT_EQ(bar->getBar()->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(bar->getPhysicalPoint(), 20.f);
}

TEST_F(BarsTest, GaugeHalfCycleFollowsTechniqueAndHeart) {
    struct Case {
        int tech, heart;
        float seconds;
    };
    // The time is (technique + heart / 2) / 255 seconds with whole-number halving, and at least
    // 0.15. For 40 and 3 that is 41 / 255, about 0.16; for 255 and 255 it is 255 + 127 = 382,
    // about 1.5. For 1 and 1 the sum is just 1, so the floor applies.
    const Case cases[] = {
        {1, 1, 0.15f},            // the floor
        {40, 3, 41.f / 255.f},    // heart 3 halves to 1
        {255, 255, 382.f / 255.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tech);
        game()->setTech(c.tech);
        game()->setHeart(c.heart);
        EXPECT_FLOAT_EQ(PowerGaugeSprite::halfCycleSeconds(), c.seconds);
    }

    game()->setTech(40);
    game()->setHeart(3);
    PowerGaugeSprite* gauge = PowerGaugeSprite::create({128.f, 568.f}, {255, 250, 250}, 20.f, 20);
    layer->addChild(gauge);
    const float t = 41.f / 255.f;
    EXPECT_FLOAT_EQ(gauge->getBar()->getScaleY(), 1.f);
    // The bar runs from full to empty in one half cycle and back to full in the next, at an even
    // pace: half height after t / 2, empty after t, full again after 2t.
    advance(t / 2.f);
    EXPECT_NEAR(gauge->getBar()->getScaleY(), 0.5f, 0.01f);
    advance(t / 2.f);
    EXPECT_NEAR(gauge->getBar()->getScaleY(), 0.f, 1e-4f);
    advance(t);
    EXPECT_NEAR(gauge->getBar()->getScaleY(), 1.f, 1e-4f);
    // The well leaves 20 of the frame on every side.
    zw::Node* well = gauge->getChildren().back();
    // The margin is taken off twice in each direction: 128 - 40 is 88 and 568 - 40 is 528.
    EXPECT_EQ(well->getContentSize(), zw::Size(88.f, 528.f));
}

TEST_F(BarsTest, StoppingTheGaugeStoresTheLaunchPower) {
    game()->setPower(10);
    game()->setHeart(3);
    game()->setTech(1);
    PowerGaugeSprite* full = PowerGaugeSprite::create({128.f, 568.f}, {255, 250, 250}, 20.f, 20);
    layer->addChild(full);
    // Stopped at full height, the gauge stores the whole power: 10 + 3 / 2 = 11.5. Here the heart
    // is halved with its fraction, unlike in the half cycle.
    full->stopBarAnimation();
    EXPECT_FLOAT_EQ(game()->getScore(), 11.5f) << "power + heart / 2, the half not truncated";
    // More than three half cycles of 0.15 seconds, so a gauge that was still running would have
    // moved away from full.
    advance(0.5);
    EXPECT_FLOAT_EQ(full->getBar()->getScaleY(), 1.f) << "a stopped gauge stays where it was";

    PowerGaugeSprite* empty = PowerGaugeSprite::create({128.f, 568.f}, {255, 250, 250}, 20.f, 20);
    layer->addChild(empty);
    // Technique 1 and heart 3 fall below the floor, so 0.15 is exactly one half cycle and the bar
    // is at its lowest. The stored power is scaled by that height, hence 0 in place of 11.5.
    advance(0.15);
    empty->stopBarAnimation();
    EXPECT_NEAR(game()->getScore(), 0.f, 1e-4f);
}

}  // namespace
