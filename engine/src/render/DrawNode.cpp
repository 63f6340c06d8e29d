// Draw nodes: polygons triangulated by ear clipping when they are added; the
// border is a quad strip around the outline.
#include "zw/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "render/Geometry.h"
#include "zw/Log.h"

namespace zw {
namespace {

Vec2 normalized(Vec2 v) {
    // A zero-length vector gives the zero vector instead of dividing by zero; addBorder tests for
    // that result.
    float len = v.length();
    return len > 0.f ? v / len : Vec2();
}

// Outward normal of the edge a->b of a counter-clockwise outline.
Vec2 outward(Vec2 a, Vec2 b) {
    // Turns the direction a quarter to the right: the bottom edge (0,0) to (10,0) gives (0,-1),
    // pointing out of a counter-clockwise outline.
    Vec2 d = normalized(b - a);
    return {d.y, -d.x};
}

// 255 leaves the other factor unchanged; fractions are cut off, so 128 times 128 gives 64.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>(unsigned(a) * unsigned(b) / 255u); }

}  // namespace

DrawNode* DrawNode::create() {
    auto* n = new DrawNode();
    n->autorelease();
    return n;
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4B& fill, float borderWidth,
                           const Color4B& borderColor) {
    drawPolygon(points, count, Color4F(fill), borderWidth, Color4F(borderColor));
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (!points || count < 3) return;
    // Non-finite, repeated and flat points go first, since they would give the border edges
    // without a usable direction.
    std::vector<Vec2> poly = geom::cleanPolygon(std::vector<Vec2>(points, points + count));
    if (poly.size() < 3) return;
    // addBorder takes the right of each edge as outside, which holds only for a counter-clockwise
    // outline.
    if (geom::signedArea(poly) < 0.f) std::reverse(poly.begin(), poly.end());

    Color4B f = fill.toColor4B();
    if (f.a > 0) {
        // Polygons accumulate in the same buffers, so the local indices from triangulate are
        // shifted past the vertices already there.
        auto base = static_cast<uint32_t>(vertices_.size());
        for (Vec2 p : poly) vertices_.push_back({p, {}, f});
        for (uint32_t i : geom::triangulate(poly)) indices_.push_back(base + i);
    }
    Color4B b = borderColor.toColor4B();
    if (borderWidth > 0.f && std::isfinite(borderWidth) && b.a > 0) addBorder(poly, borderWidth, b);
}

void DrawNode::addBorder(const std::vector<Vec2>& ccw, float width, Color4B color) {
    std::size_t n = ccw.size();
    float half = width * 0.5f;
    auto base = static_cast<uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 prev = ccw[(i + n - 1) % n], cur = ccw[i], next = ccw[(i + 1) % n];
        Vec2 n0 = outward(prev, cur), n1 = outward(cur, next);
        Vec2 miter = normalized(n0 + n1);
        // This is the cosine of half the turn. For a square corner and a width of 4 it is about
        // 0.707, so the mitre is 2 / 0.707 = 2.83 long and both sides stay 2 from the outline.
        float cosHalf = Vec2::dot(miter, n0);
        // Very sharp corners would shoot far out: cap the mitre at four half-widths.
        float len = cosHalf > 0.25f ? half / cosHalf : half * 4.f;
        // Opposite normals cancel out when the outline doubles back; the first edge's normal then
        // stands in.
        if (miter == Vec2()) { miter = n0; len = half; }
        vertices_.push_back({cur - miter * len, {}, color});  // inner
        vertices_.push_back({cur + miter * len, {}, color});  // outer
    }
    for (uint32_t i = 0; i < n; ++i) {
        // Wraps to the first corner so that the strip closes.
        uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        uint32_t in0 = base + 2 * i, out0 = in0 + 1, in1 = base + 2 * j, out1 = in1 + 1;
        indices_.insert(indices_.end(), {in0, out0, out1, in0, out1, in1});
    }
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 pts[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPolygon(pts, 4, color, 0.f, color);
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

std::string DrawNode::describe() const { return format("%zu triangles", indices_.size() / 3); }

void DrawNode::draw(DrawList& list, const Affine& m) {
    if (indices_.empty()) return;
    scratch_.resize(vertices_.size());
    // The stored vertices stay in local space with their own colours; transform and tint go into
    // scratch_ on each draw, so repeated draws do not compound.
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& v = vertices_[i];
        Color4B c = v.color;
        scratch_[i] = {m.apply(v.pos), v.uv,
                       {mul(c.r, displayedColor_.r), mul(c.g, displayedColor_.g), mul(c.b, displayedColor_.b),
                        mul(c.a, displayedOpacity_)}};
    }
    list.addTriangles(nullptr, scratch_.data(), scratch_.size(), indices_.data(), indices_.size());
}

}  // namespace zw
