// The heroine: the skeleton file chosen by outfit and body type, her size on a
// wide screen, the level-up caption shown once per new body type, and her motions.
#include <string>

#include "CharacterSprite.h"
#include "component_fixture.h"
#include "zw/Label.h"

namespace {

// The tests set the power, create a heroine and look at the skeleton she loads, her caption and
// her position over time. Power decides the body type, and the body type together with the outfit
// decides the file. The last body type is remembered outside the sprite, so creating one heroine
// affects whether the next shows the level-up caption, and the order of creation is part of those
// tests. Motions are checked at their turning points as well as at their end.
class HeroineTest : public ComponentTest {
protected:
    CharacterSprite* addHeroine(int power, Crothes clothes = CrothesEveryday) {
        // The power must be set before create, which derives the body type from it; changing it
        // afterwards would not be seen by the cases here.
        game()->setPower(power);
        CharacterSprite* heroine = CharacterSprite::create(clothes);
        heroine->setPosition(320.f, 300.f);
        layer->addChild(heroine);
        return heroine;
    }
    static bool hasCaption(const CharacterSprite* heroine) {
        return heroine->getChildByName("levelUpLabel") != nullptr;
    }
};

TEST_F(HeroineTest, SkeletonFileFollowsOutfitAndBodyType) {
    struct Case {
        int power;
        Crothes clothes;
        const char* file;
        const char* part;  // a part only that file has
    };
    // The outfit gives the first number of the file name and the body type the second. Powers 39,
    // 40, 100 and 160 sit at the edges of the types: below 40 is 0, from 40 is 1, from 100 is 2
    // and from 160 is 3. The named part proves that the right file was really loaded, not just
    // named.
    const Case cases[] = {
        {39, CrothesEveryday, "res/Skeleton_0_0.csb", "hero_0_0_legs"},
        {40, CrothesEveryday, "res/Skeleton_0_1.csb", "hero_0_1_legs"},
        {100, CrothesEveryday, "res/Skeleton_0_2.csb", "hero_0_2_legs"},
        {160, CrothesEveryday, "res/Skeleton_0_3.csb", "hero_0_3_legs"},
        {99, CrothesCompetition, "res/Skeleton_1_1.csb", "hero_1_1_legs"},
        {255, CrothesCompetition, "res/Skeleton_1_3.csb", "hero_1_3_legs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CharacterSprite* heroine = addHeroine(c.power, c.clothes);
        EXPECT_EQ(CharacterSprite::skeletonFile(c.clothes, heroine->getState()), c.file);
        ASSERT_NE(heroine->getSkeleton(), nullptr);
        EXPECT_NE(heroine->getSkeleton()->findDescendantByName(c.part), nullptr);
        // She stands on her position, as big as her skeleton, herself invisible.
        EXPECT_EQ(heroine->getAnchorPoint(), zw::Vec2(0.5f, 0.f));
        EXPECT_EQ(heroine->getContentSize(), heroine->getSkeleton()->getBoundingBox().size);
        EXPECT_EQ(heroine->getOpacity(), 0);
        heroine->boneAnimate();
        // The idle movement is one action run on the skeleton, not on the heroine, so it does not
        // get in the way of her walking or jumping.
        EXPECT_EQ(heroine->getSkeleton()->getNumberOfRunningActions(), 1u);
        heroine->removeFromParent();
    }
}

TEST_F(HeroineTest, LevelUpCaptionShowsOncePerGrownBodyType) {
    struct Step {
        int power;
        bool caption;
    };
    // The caption needs a remembered body type smaller than the new one. From 99 to 100 the type
    // goes from 1 to 2 and the caption shows. Power 39 lowers the memory to 0 without a caption,
    // so 40 counts as growth again although type 1 has been seen before.
    const Step steps[] = {
        {99, false},   // the first heroine of a run never celebrates
        {99, false},   // same body type
        {100, true},   // grown
        {100, false},  // already seen
        {39, false},   // a new generation: remembered silently
        {40, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.power);
        CharacterSprite* heroine = addHeroine(s.power);
        EXPECT_EQ(hasCaption(heroine), s.caption);
        heroine->removeFromParent();
    }
}

TEST_F(HeroineTest, CaptionRisesToHerHeadBlinksAndFades) {
    setLanguage("ja");
    // A first heroine of type 0 is created and removed so that type 0 is remembered; without her,
    // the one with power 50 would be the first and show no caption.
    addHeroine(10)->removeFromParent();
    CharacterSprite* heroine = addHeroine(50);
    auto* caption = dynamic_cast<zw::Label*>(heroine->getChildByName("levelUpLabel"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "体型変化！");
    const zw::Size size = heroine->getContentSize();
    EXPECT_FLOAT_EQ(caption->getFontSize(), 0.15f * size.height);
    advance(0.5);
    // The position is relative to the heroine, so half her width and her full height put the
    // caption in the middle above her head.
    EXPECT_EQ(caption->getPosition(), zw::Vec2(size.width / 2.f, size.height));
    EXPECT_EQ(caption->getOpacity(), 255);
    // 2.4 seconds of blinking followed by 0.5 of fading. The red is what the blinking leaves
    // behind.
    advance(2.4 + 0.5);
    EXPECT_EQ(caption->getOpacity(), 0);
    EXPECT_EQ(caption->getColor(), zw::Color3B::RED);
}

TEST_F(HeroineTest, WalkingMotionsHopWithoutLosingTheirWay) {
    CharacterSprite* heroine = addHeroine(10);
    const zw::Vec2 start = heroine->getPosition();
    heroine->moveOutOfRoom();
    advance(0.2);  // top of the hop, a fifth of the way
    EXPECT_NEAR(heroine->getPositionY(), start.y + 20.f, 1e-3f);
    // The sideways walk covers 640 in one second at an even pace, so it is at 128 here. The hop
    // runs beside it and must neither slow it nor be overwritten by it.
    EXPECT_NEAR(heroine->getPositionX(), start.x + 640.f * 0.2f, 1e-2f);
    advance(0.8);
    EXPECT_NEAR(heroine->getPositionX(), start.x + 640.f, 1e-2f);
    EXPECT_NEAR(heroine->getPositionY(), start.y, 1e-3f);

    heroine->setPosition(700.f, 300.f);
    heroine->moveInRoom();
    // Another top of a hop, 20 above the ground, as at 0.2 seconds on the way out.
    advance(0.7);
    EXPECT_NEAR(heroine->getPositionY(), 320.f, 1e-3f);
    advance(0.3);
    EXPECT_NEAR(heroine->getPositionX(), 320.f, 1e-2f);
    EXPECT_NEAR(heroine->getPositionY(), 300.f, 1e-3f);
}

TEST_F(HeroineTest, TumbleAndJumpEndWhereTheyBegan) {
    CharacterSprite* heroine = addHeroine(10);
    // She falls within 0.4 seconds, lies still until 1.1 and is upright again at 1.3. The second
    // look at 90 degrees falls at the end of the rest.
    heroine->tumble();
    advance(0.4);
    EXPECT_NEAR(heroine->getRotation(), 90.f, 1e-3f);
    advance(0.2 + 0.5);
    EXPECT_NEAR(heroine->getRotation(), 90.f, 1e-3f);
    advance(0.2);
    EXPECT_NEAR(heroine->getRotation(), 0.f, 1e-3f);

    heroine->jump();
    // Two jumps share half a second, so each lasts 0.25 and peaks at 0.125. Their height is a
    // fifth of her own, so it changes with the skeleton.
    advance(0.125);  // top of the first of two jumps
    EXPECT_NEAR(heroine->getPositionY(), 300.f + 0.2f * heroine->getContentSize().height, 1e-2f);
    advance(0.375);
    // Compared exactly, since even a small error left by each jump would let her drift over time.
    EXPECT_EQ(heroine->getPosition(), zw::Vec2(320.f, 300.f));
}

class WideHeroineTest : public HeroineTest {
protected:
    // Twice the usual 640 by 1136 in both directions; the doubled skeleton below depends on this
    // width.
    zw::Size designSize() const override { return {1280.f, 2272.f}; }
};

TEST_F(WideHeroineTest, SkeletonIsDrawnAtTwiceItsSizeOn1280) {
    CharacterSprite* heroine = addHeroine(10);
    ASSERT_NE(heroine->getSkeleton(), nullptr);
    EXPECT_FLOAT_EQ(heroine->getSkeleton()->getScale(), 2.f);
    const zw::Size authored = heroine->getSkeleton()->getContentSize();
    // The authored size leaves the scale out, while the heroine takes the size as drawn. Were she
    // given the unscaled size, whatever is placed by it, such as the caption, would sit at half
    // her height.
    EXPECT_EQ(heroine->getContentSize(), zw::Size(authored.width * 2.f, authored.height * 2.f));
}

}  // namespace
