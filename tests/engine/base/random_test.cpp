/*
 * Checks the replaceable random source behind randomInt. Seeded sources are compared draw by draw,
 * and predictable ones are installed so that exact results can be expected. The installed source
 * is shared by the whole process, which is why the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "zw/Random.h"

namespace {

// Puts the time-seeded default back after each test.
class RandomTest : public testing::Test {
protected:
    void TearDown() override { zw::setRandomSource(nullptr); }
};

TEST_F(RandomTest, SeededSourceRepeatsAndCoversTheWholeRange) {
    auto a = zw::makeSeededSource(1234), b = zw::makeSeededSource(1234), c = zw::makeSeededSource(99);
    std::set<int> seen;
    bool differs = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a->next(0, 49);
        EXPECT_EQ(x, b->next(0, 49));
        // The |= makes c draw on every pass, keeping it in step with a and b; a short-circuiting
        // || would stop drawing once differs is true.
        differs |= (x != c->next(0, 49));
        ASSERT_GE(x, 0);
        ASSERT_LE(x, 49);
        seen.insert(x);
    }
    EXPECT_EQ(seen.size(), 50u);  // both ends included
    EXPECT_TRUE(differs);
    EXPECT_EQ(a->next(7, 7), 7);
    int wide = a->next(INT_MIN, INT_MAX);  // a span of 2^32 must not overflow
    (void)wide;
}

TEST_F(RandomTest, RandomIntTakesEitherOrderAndUsesTheInstalledSource) {
    zw::setRandomSource(zw::makeLowerBoundSource());
    EXPECT_EQ(zw::randomInt(3, 9), 3);
    EXPECT_EQ(zw::randomInt(9, 3), 3);
    EXPECT_EQ(zw::randomInt(-4, -8), -8);

    zw::setRandomSource(zw::makeSeededSource(5));
    for (int i = 0; i < 200; ++i) {
        int x = zw::randomInt(10, 1);
        ASSERT_GE(x, 1);
        ASSERT_LE(x, 10);
    }
}

TEST_F(RandomTest, ScriptedSourceClampsThenFallsBackToTheLowerBound) {
    auto owned = std::make_unique<zw::ScriptedSource>(std::vector<int>{0, 99, -5, 4});
    // Ownership moves into the installed source below, so this raw pointer is valid only until
    // another source is installed.
    zw::ScriptedSource* s = owned.get();
    zw::setRandomSource(std::move(owned));
    EXPECT_EQ(zw::randomInt(0, 49), 0);
    EXPECT_EQ(zw::randomInt(0, 8), 8);   // 99 clamped
    EXPECT_EQ(zw::randomInt(1, 8), 1);   // -5 clamped
    EXPECT_EQ(zw::randomInt(8, 2), 4);   // swapped bounds still clamp
    EXPECT_EQ(zw::randomInt(2, 6), 2);   // script used up
    // The draw made after the four scripted values ran out is counted too.
    EXPECT_EQ(s->drawsMade(), 5u);
}

}  // namespace
