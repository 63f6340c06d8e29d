// CPU clipping of the draw list: triangles cut against convex regions, with
// positions, texture coordinates and colours interpolated at the cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render_fixture.h"
#include "zw/DrawList.h"

namespace {

using zw::Color4B;
using zw::DrawList;
using zw::Vec2;
using zw::Vertex;
using rendertest::area;

const std::vector<Vec2> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

Vertex vtx(float x, float y, float u = 0, float v = 0, Color4B c = Color4B::WHITE) { return {{x, y}, {u, v}, c}; }

void addTriangle(DrawList& list, const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vertex verts[3] = {a, b, c};
    const uint32_t idx[3] = {0, 1, 2};
    list.addTriangles(nullptr, verts, 3, idx, 3);
}

bool allInside(const DrawList& list, float x0, float y0, float x1, float y1) {
    for (const Vertex& v : list.vertices())
        if (v.pos.x < x0 - 1e-3f || v.pos.x > x1 + 1e-3f || v.pos.y < y0 - 1e-3f || v.pos.y > y1 + 1e-3f) return false;
    return true;
}

struct ClipCase {
    const char* name;
    Vertex a, b, c;
    bool inverted;
    std::size_t vertices;  // emitted after clipping
    float area;
};

TEST(DrawListClip, TrianglesAgainstASquare) {
    const ClipCase cases[] = {
        {"inside", vtx(1, 1), vtx(9, 1), vtx(5, 9), false, 3, 32},
        {"outside", vtx(20, 20), vtx(30, 20), vtx(25, 30), false, 0, 0},
        {"one corner out", vtx(5, 5), vtx(15, 5), vtx(5, 9), false, 4, 15},  // the tip past x = 10 is cut off
        {"covers the square", vtx(-10, -10), vtx(40, -10), vtx(-10, 40), false, 4, 100},
        {"inverted inside", vtx(1, 1), vtx(9, 1), vtx(5, 9), true, 0, 0},
        {"inverted outside", vtx(20, 20), vtx(30, 20), vtx(25, 30), true, 3, 50},
        {"inverted one corner out", vtx(5, 5), vtx(15, 5), vtx(5, 9), true, 3, 5},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.pushClip(kSquare, c.inverted);
        addTriangle(list, c.a, c.b, c.c);
        EXPECT_EQ(list.vertices().size(), c.vertices);
        EXPECT_NEAR(area(list), c.area, 1e-3f);
        if (!c.inverted) {
            EXPECT_TRUE(allInside(list, 0, 0, 10, 10));
        }
    }
}

TEST(DrawListClip, CutInterpolatesTextureCoordinatesAndColour) {
    DrawList list;
    list.pushClip(kSquare);
    // A horizontal sliver from x = 0 (u 0, black) to x = 20 (u 1, white): the cut at
    // x = 10 lies half way.
    addTriangle(list, vtx(0, 2, 0, 0, {0, 0, 0, 255}), vtx(20, 2, 1, 0, {255, 255, 255, 255}),
                vtx(0, 4, 0, 1, {0, 0, 0, 255}));
    bool sawCut = false;
    for (const Vertex& v : list.vertices()) {
        if (std::fabs(v.pos.x - 10) > 1e-3f) continue;
        sawCut = true;
        // On the long edge the mix is 0.5 at y = 2, and along the hypotenuse x = 10 is
        // reached at y = 3, where u is 0.5 and v 0.5.
        EXPECT_NEAR(v.uv.x, 0.5f, 1e-4f);
        EXPECT_NEAR(v.color.r, 128, 1);
        EXPECT_EQ(v.color.a, 255);
    }
    EXPECT_TRUE(sawCut);
}

TEST(DrawListClip, NestedRegionsIntersectAndPopRestores) {
    DrawList list;
    list.pushClip(kSquare);
    list.pushClip({{5, 5}, {20, 5}, {20, 20}, {5, 20}});  // clockwise also works
    addTriangle(list, vtx(-50, -50), vtx(50, -50), vtx(0, 50));
    EXPECT_NEAR(area(list), 25, 1e-3f);
    EXPECT_TRUE(allInside(list, 5, 5, 10, 10));
    list.popClip();
    list.popClip();
    EXPECT_EQ(list.clipDepth(), 0u);
    std::size_t before = list.vertices().size();
    addTriangle(list, vtx(-50, -50), vtx(50, -50), vtx(0, 50));
    EXPECT_EQ(list.vertices().size(), before + 3);
}

TEST(DrawListClip, InvertedRegionKeepsTheRing) {
    // A 30x30 quad with a 10x10 hole: what is left covers 800 units and nothing
    // of it lies inside the hole.
    DrawList list;
    list.pushClip({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, true);
    const Vertex q[4] = {vtx(0, 0), vtx(30, 0), vtx(30, 30), vtx(0, 30)};
    list.addQuad(nullptr, q);
    EXPECT_NEAR(area(list), 800, 1e-2f);
    const auto& v = list.vertices();
    const auto& i = list.indices();
    for (std::size_t k = 0; k + 2 < i.size(); k += 3) {
        Vec2 centroid = (v[i[k]].pos + v[i[k + 1]].pos + v[i[k + 2]].pos) / 3.f;
        EXPECT_FALSE(centroid.x > 10.01f && centroid.x < 19.99f && centroid.y > 10.01f && centroid.y < 19.99f);
    }
}

TEST(DrawListClip, DegenerateRegionIsEmpty) {
    DrawList list;
    list.pushClip({{0, 0}, {10, 0}, {20, 0}});  // no area
    addTriangle(list, vtx(1, 1), vtx(9, 1), vtx(5, 9));
    EXPECT_TRUE(list.vertices().empty());
    list.popClip();
    list.pushClip({{0, 0}, {0, 0}}, true);
    addTriangle(list, vtx(1, 1), vtx(9, 1), vtx(5, 9));
    EXPECT_EQ(list.vertices().size(), 3u);
}

TEST(DrawListClip, RectangleCutByRectangleStaysACopyableQuad) {
    // A picture quad (u 0..1 across x 0..20) cut by a rectangle: one aligned batch
    // whose corners carry the interpolated texture coordinates.
    DrawList list;
    list.pushClip({{5, -5}, {15, -5}, {15, 5}, {5, 5}});
    const Vertex q[4] = {vtx(0, 0, 0, 1), vtx(20, 0, 1, 1), vtx(20, 10, 1, 0), vtx(0, 10, 0, 0)};
    list.addQuad(nullptr, q);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_TRUE(list.batches()[0].axisAlignedQuad);
    const Vertex* c = &list.vertices()[list.batches()[0].firstVertex];
    EXPECT_FLOAT_EQ(c[0].pos.x, 5);
    EXPECT_FLOAT_EQ(c[0].pos.y, 0);
    EXPECT_FLOAT_EQ(c[2].pos.x, 15);
    EXPECT_FLOAT_EQ(c[2].pos.y, 5);
    EXPECT_NEAR(c[0].uv.x, 0.25f, 1e-5f);
    EXPECT_NEAR(c[2].uv.x, 0.75f, 1e-5f);
    EXPECT_NEAR(c[2].uv.y, 0.5f, 1e-5f);
}

TEST(DrawListClip, RegionOfSeveralPiecesIsTheirUnion) {
    // Two unit-wide strips side by side (a concave "region" as pieces).
    DrawList list;
    list.pushClipRegion({{{0, 0}, {2, 0}, {2, 10}, {0, 10}}, {{8, 0}, {10, 0}, {10, 10}, {8, 10}}});
    const Vertex q[4] = {vtx(0, 0), vtx(10, 0), vtx(10, 1), vtx(0, 1)};
    list.addQuad(nullptr, q);
    EXPECT_NEAR(area(list), 4, 1e-3f);
}

}  // namespace
