// Polygon helpers for drawing. Tolerances are in world units: points closer than
// kEps to a line count as on it, which keeps cuts along shared edges clean.
#include "render/Geometry.h"

#include <algorithm>
#include <cmath>

namespace zw::geom {
namespace {

constexpr float kEps = 1e-4f;

// Positive when the path a, b, c turns left at b, zero when it runs straight.
float cross3(Vec2 a, Vec2 b, Vec2 c) { return Vec2::cross(b - a, c - b); }

bool near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps; }

// Signed distance of p from the directed line a->b (positive on the left).
float side(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 d = b - a;
    float len = d.length();
    // A line without length has no sides; every point counts as on it, so clipping by such an edge
    // cuts nothing away.
    if (len <= 0.f) return 0.f;
    float s = Vec2::cross(d, p - a) / len;
    // Snapping to exactly 0 lets callers compare with 0 and still get the tolerance.
    return std::fabs(s) < kEps ? 0.f : s;
}

float vertexArea(const std::vector<Vertex>& poly) {
    float sum = 0.f;
    for (std::size_t i = 0, n = poly.size(); i < n; ++i) sum += Vec2::cross(poly[i].pos, poly[(i + 1) % n].pos);
    return sum * 0.5f;
}

uint8_t mixByte(uint8_t a, uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    // Rounds to nearest, so halfway between 0 and 255 gives 128; the clamp covers a t slightly
    // outside 0 to 1.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

bool insideTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    // Needs a counter-clockwise triangle; points on its border count as inside.
    return Vec2::cross(b - a, p - a) >= 0.f && Vec2::cross(c - b, p - b) >= 0.f && Vec2::cross(a - c, p - c) >= 0.f;
}

}  // namespace

float signedArea(const std::vector<Vec2>& poly) { return signedArea(poly.data(), poly.size()); }

float signedArea(const Vec2* poly, std::size_t n) {
    // Shoelace sum, positive for counter-clockwise outlines. The unit square from (0,0) gives 0 +
    // 1 + 1 + 0 = 2, halved to 1. With no points the result is 0.
    float sum = 0.f;
    for (std::size_t i = 0; i < n; ++i) sum += Vec2::cross(poly[i], poly[(i + 1) % n]);
    return sum * 0.5f;
}

std::vector<Vec2> cleanPolygon(const std::vector<Vec2>& poly) {
    std::vector<Vec2> out = poly;
    out.resize(cleanPolygonInPlace(out.data(), out.size()));
    return out;
}

std::size_t cleanPolygonInPlace(Vec2* pts, std::size_t n) {
    // Compacts the finite points to the front in their old order. The return value is the new
    // length; what lies beyond it is stale, and fewer than three points may remain.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (std::isfinite(pts[i].x) && std::isfinite(pts[i].y)) pts[kept++] = pts[i];
    n = kept;
    // Repeat until stable: dropping a flat corner can bring two equal points together.
    bool changed = true;
    while (changed && n > 0) {
        changed = false;
        for (std::size_t i = 0; i < n && n > 1; ++i) {
            Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            // Drops b when it repeats its predecessor or lies on the line through its neighbours.
            // A spike that returns exactly to its start has a equal to c, so side gives 0 and the
            // tip goes too.
            if (near(a, b) || (n >= 3 && side(a, c, b) == 0.f)) {
                std::copy(pts + i + 1, pts + n, pts + i);
                --n;
                changed = true;
                // The neighbours have changed, so the scan starts over. Each pass removes one
                // point, which guarantees an end.
                break;
            }
        }
    }
    return n;
}

std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
    std::vector<Vec2> hull;
    convexHullInto(pts, hull);
    return hull;
}

void convexHullInto(std::vector<Vec2>& pts, std::vector<Vec2>& hull) {
    // The monotone chain below needs points ordered by x, then y. The caller's vector is reordered
    // and thinned.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return near(a, b); }), pts.end());
    if (pts.size() < 3) {
        hull.assign(pts.begin(), pts.end());
        return;
    }
    // Room for both chains at full length; k counts the entries really in use.
    hull.resize(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross3(hull[k - 2], hull[k - 1], pts[i]) <= 0.f) --k;
        hull[k++] = pts[i];
    }
    // The upper chain runs back from the second-last point. The bound t keeps it from popping the
    // finished lower chain.
    for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross3(hull[k - 2], hull[k - 1], pts[i]) <= 0.f) --k;
        hull[k++] = pts[i];
    }
    // The last entry repeats the first. The four corners of a square end with k at 5 and a hull of
    // 4, counter-clockwise.
    hull.resize(k - 1);
}

std::vector<uint32_t> triangulate(const std::vector<Vec2>& poly) {
    std::vector<uint32_t> tris;
    if (poly.size() < 3) return tris;
    std::vector<uint32_t> idx(poly.size());
    for (uint32_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Reversing the indices instead of the points keeps the returned numbers valid for the
    // caller's polygon.
    if (signedArea(poly) < 0.f) std::reverse(idx.begin(), idx.end());

    // Each round removes one index or returns, so the loop ends.
    while (idx.size() > 3) {
        bool clipped = false;
        std::size_t m = idx.size();
        for (std::size_t i = 0; i < m; ++i) {
            uint32_t ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (side(a, c, b) == 0.f) {  // flat corner left by an earlier ear: drop it
                idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (cross3(a, b, c) < 0.f) continue;  // reflex corner
            bool empty = true;
            for (uint32_t j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                Vec2 p = poly[j];
                // A point that coincides with a corner must not block the ear, since
                // insideTriangle counts the border as inside.
                if (near(p, a) || near(p, b) || near(p, c)) continue;
                if (insideTriangle(a, b, c, p)) { empty = false; break; }
            }
            if (!empty) continue;
            tris.insert(tris.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {  // not a simple polygon: fan what is left
            for (std::size_t k = 1; k + 1 < idx.size(); ++k) tris.insert(tris.end(), {idx[0], idx[k], idx[k + 1]});
            return tris;
        }
    }
    // The last three may be flat or turned the wrong way; only a counter-clockwise triangle is
    // added.
    if (idx.size() == 3 && cross3(poly[idx[0]], poly[idx[1]], poly[idx[2]]) > 0.f)
        tris.insert(tris.end(), {idx[0], idx[1], idx[2]});
    return tris;
}

void placeQuad(const Affine& m, float w, float h, Vertex q[4]) {
    // Corners run bottom-left, bottom-right, top-right, top-left in local space; colour and
    // texture coordinates are left as they were.
    q[0].pos = m.apply({0.f, 0.f});
    q[1].pos = m.apply({w, 0.f});
    q[2].pos = m.apply({w, h});
    q[3].pos = m.apply({0.f, h});
}

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    Vertex v;
    v.pos = a.pos + (b.pos - a.pos) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = {mixByte(a.color.r, b.color.r, t), mixByte(a.color.g, b.color.g, t), mixByte(a.color.b, b.color.b, t),
               mixByte(a.color.a, b.color.a, t)};
    return v;
}

void clipHalfPlane(const std::vector<Vertex>& poly, Vec2 a, Vec2 b, std::vector<Vertex>& out) {
    clipHalfPlane(poly.data(), poly.size(), a, b, out);
}

// Keeps the part on the left of a->b; swapping a and b keeps the other part. The output is cleared
// first, so it must not be the buffer that poly points into.
void clipHalfPlane(const Vertex* poly, std::size_t n, Vec2 a, Vec2 b, std::vector<Vertex>& out) {
    out.clear();
    if (n < 3) return;
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& prev = poly[(i + n - 1) % n];
        const Vertex& cur = poly[i];
        float dp = side(a, b, prev.pos), dc = side(a, b, cur.pos);
        if (dc >= 0.f) {
            // The distances have opposite signs here: -1 and 3 give t = 0.25. A point exactly on
            // the line is its own crossing, so nothing extra is added for it.
            if (dp < 0.f && dc > 0.f) out.push_back(lerp(prev, cur, dp / (dp - dc)));
            out.push_back(cur);
        } else if (dp > 0.f) {
            out.push_back(lerp(prev, cur, dp / (dp - dc)));
        }
    }
    // Slivers that only touch the line are dropped, so callers can take an empty result to mean
    // nothing is left.
    if (out.size() < 3 || std::fabs(vertexArea(out)) < kEps * kEps) out.clear();
}

std::vector<Vertex> clipConvex(const std::vector<Vertex>& poly, const std::vector<Vec2>& region) {
    std::vector<Vertex> cur = poly, next;
    // The region must be convex and counter-clockwise, as each edge keeps only its left side.
    for (std::size_t i = 0, n = region.size(); i < n && !cur.empty(); ++i) {
        clipHalfPlane(cur, region[i], region[(i + 1) % n], next);
        cur.swap(next);
    }
    if (region.size() < 3) cur.clear();
    return cur;
}

void subtractConvex(const std::vector<Vertex>& poly, const std::vector<Vec2>& region,
                    std::vector<std::vector<Vertex>>& out) {
    // Without a real region nothing is subtracted, whereas clipConvex returns nothing in that
    // case.
    if (region.size() < 3) {
        out.push_back(poly);
        return;
    }
    std::vector<Vertex> rest = poly, outside, inside;
    for (std::size_t i = 0, n = region.size(); i < n && !rest.empty(); ++i) {
        Vec2 a = region[i], b = region[(i + 1) % n];
        // Each edge splits off what lies outside it, and only the inside goes on to the next edge,
        // so the parts never overlap. Taking a centred 4x4 square out of a 10x10 one gives 30 + 21
        // + 21 + 12 = 84. What remains in rest at the end is the intersection, which is discarded.
        clipHalfPlane(rest, b, a, outside);
        if (!outside.empty()) out.push_back(outside);
        clipHalfPlane(rest, a, b, inside);
        rest.swap(inside);
    }
}

}  // namespace zw::geom
