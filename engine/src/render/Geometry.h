// Polygon helpers for drawing: clean-up, winding, hulls, ear-clipping
// triangulation, and Sutherland-Hodgman clipping of vertex polygons (positions,
// texture coordinates and colours interpolated at every cut). SDL-free.
#pragma once

#include <cstdint>
#include <vector>

#include "zw/DrawList.h"
#include "zw/Math.h"

namespace zw::geom {

// Signed area, positive for a counter-clockwise outline.
float signedArea(const std::vector<Vec2>& poly);
float signedArea(const Vec2* poly, std::size_t n);

// Drops repeated points (also a closing copy of the first) and points lying on the
// line through their neighbours. May return fewer than three points.
std::vector<Vec2> cleanPolygon(const std::vector<Vec2>& poly);
// The same in place (non-finite points dropped too); returns the points kept,
// moved to the front of `pts`.
std::size_t cleanPolygonInPlace(Vec2* pts, std::size_t n);

// Counter-clockwise convex hull (monotone chain); collinear points dropped.
std::vector<Vec2> convexHull(std::vector<Vec2> points);
// The same into `hull`, keeping its room; `points` is sorted and thinned in place.
void convexHullInto(std::vector<Vec2>& points, std::vector<Vec2>& hull);

// Ear clipping of a simple polygon (either winding, cleaned). Returns index triples
// into `poly`, each triangle counter-clockwise. A self-intersecting outline still
// gives triangles (the leftover is fanned) so drawing never stalls.
std::vector<uint32_t> triangulate(const std::vector<Vec2>& poly);

// The corners of the box (0, 0)-(w, h) mapped through `m` into q's positions, in
// the order DrawList::addQuad takes them (bottom-left first, counter-clockwise).
void placeQuad(const Affine& m, float w, float h, Vertex q[4]);

// Linear mix of two vertices at t (0 gives a, 1 gives b).
Vertex lerp(const Vertex& a, const Vertex& b, float t);

// `poly` (convex) cut by the half-plane left of the directed line a->b. `out` is
// cleared first and must not be `poly`.
void clipHalfPlane(const std::vector<Vertex>& poly, Vec2 a, Vec2 b, std::vector<Vertex>& out);
void clipHalfPlane(const Vertex* poly, std::size_t n, Vec2 a, Vec2 b, std::vector<Vertex>& out);

// The part of convex `poly` inside convex counter-clockwise `region`; empty when none.
std::vector<Vertex> clipConvex(const std::vector<Vertex>& poly, const std::vector<Vec2>& region);

// The parts of convex `poly` outside convex counter-clockwise `region`, as disjoint
// convex pieces: piece i lies outside edge i and inside edges 0..i-1.
void subtractConvex(const std::vector<Vertex>& poly, const std::vector<Vec2>& region,
                    std::vector<std::vector<Vertex>>& out);

}  // namespace zw::geom
