// The frame's triangle list and its CPU clipping. Every triangle added while clip
// regions are pushed is cut against each region in turn (nested regions
// intersect); what survives is fanned back into triangles.
#include "zw/DrawList.h"

#include <algorithm>
#include <cmath>

#include "render/Geometry.h"

namespace zw {
namespace {

constexpr float kAlignEps = 1e-3f;

bool same(float a, float b) { return std::fabs(a - b) <= kAlignEps; }

// Bottom-left, bottom-right, top-right, top-left with texture coordinates that
// follow the same axes and one colour: drawable as a plain copy or fill.
bool isAxisAligned(const Vertex q[4]) {
    bool pos = same(q[0].pos.y, q[1].pos.y) && same(q[2].pos.y, q[3].pos.y) && same(q[0].pos.x, q[3].pos.x) &&
               same(q[1].pos.x, q[2].pos.x);
    bool uv = q[0].uv.x == q[3].uv.x && q[1].uv.x == q[2].uv.x && q[0].uv.y == q[1].uv.y && q[2].uv.y == q[3].uv.y;
    bool color = q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color;
    return pos && uv && color;
}

// A clipped quad often stays a rectangle (a picture inside a rectangular mask);
// find the rotation of its corners that starts at a left/bottom corner pattern.
bool alignedCorners(const std::vector<Vertex>& poly, Vertex out[4]) {
    if (poly.size() != 4) return false;
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t i = 0; i < 4; ++i) out[i] = poly[(i + r) % 4];
        bool pos = same(out[0].pos.y, out[1].pos.y) && same(out[2].pos.y, out[3].pos.y) &&
                   same(out[0].pos.x, out[3].pos.x) && same(out[1].pos.x, out[2].pos.x) &&
                   out[1].pos.x > out[0].pos.x && out[3].pos.y > out[0].pos.y;
        if (!pos) continue;
        bool uv = same(out[0].uv.x, out[3].uv.x) && same(out[1].uv.x, out[2].uv.x) && same(out[0].uv.y, out[1].uv.y) &&
                  same(out[2].uv.y, out[3].uv.y);
        bool color = out[0].color == out[1].color && out[0].color == out[2].color && out[0].color == out[3].color;
        if (!uv || !color) return false;
        // Snap the cut corners so the renderer sees an exact rectangle.
        out[3].pos.x = out[0].pos.x; out[2].pos.x = out[1].pos.x;
        out[1].pos.y = out[0].pos.y; out[3].pos.y = out[2].pos.y;
        out[3].uv.x = out[0].uv.x;   out[2].uv.x = out[1].uv.x;
        out[1].uv.y = out[0].uv.y;   out[3].uv.y = out[2].uv.y;
        return true;
    }
    return false;
}

const uint32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

std::vector<Vec2> counterClockwise(const std::vector<Vec2>& polygon) {
    std::vector<Vec2> poly = geom::cleanPolygon(polygon);
    if (poly.size() < 3) return {};
    if (geom::signedArea(poly) < 0.f) std::reverse(poly.begin(), poly.end());
    return poly;
}

// Appends to `out` the convex parts of `poly` a clip region keeps: those inside
// any of its pieces, or, inverted, those outside all of them.
void keepClipped(const std::vector<Vertex>& poly, const std::vector<std::vector<Vec2>>& pieces, bool inverted,
                 std::vector<std::vector<Vertex>>& out) {
    if (!inverted) {
        for (const auto& piece : pieces) {
            auto in = geom::clipConvex(poly, piece);
            if (!in.empty()) out.push_back(std::move(in));
        }
        return;
    }
    std::vector<std::vector<Vertex>> rest{poly}, cut;
    for (const auto& piece : pieces) {
        cut.clear();
        for (const auto& r : rest) geom::subtractConvex(r, piece, cut);
        rest.swap(cut);
    }
    for (auto& r : rest) out.push_back(std::move(r));
}

}  // namespace

void DrawList::addQuad(Texture* tex, const Vertex quad[4]) {
    appendClipped(tex, quad, 4, kQuadIndices, 6, isAxisAligned(quad));
}

void DrawList::addTriangles(Texture* tex, const Vertex* verts, std::size_t vertexCount, const uint32_t* indices,
                            std::size_t indexCount) {
    if (!verts || !indices || vertexCount == 0 || indexCount < 3) return;
    appendClipped(tex, verts, vertexCount, indices, indexCount - indexCount % 3, false);
}

void DrawList::addRect(const Rect& r, const Color4B& color) {
    Vertex q[4];
    q[0].pos = {r.getMinX(), r.getMinY()};
    q[1].pos = {r.getMaxX(), r.getMinY()};
    q[2].pos = {r.getMaxX(), r.getMaxY()};
    q[3].pos = {r.getMinX(), r.getMaxY()};
    for (auto& v : q) v.color = color;
    addQuad(nullptr, q);
}

void DrawList::pushClip(const std::vector<Vec2>& polygon, bool inverted) {
    Clip clip{{}, inverted};
    std::vector<Vec2> poly = counterClockwise(polygon);
    if (!poly.empty()) clip.pieces.push_back(std::move(poly));
    clips_.push_back(std::move(clip));
}

void DrawList::pushClipRegion(const std::vector<std::vector<Vec2>>& convexPieces, bool inverted) {
    Clip clip{{}, inverted};
    for (const auto& piece : convexPieces) {
        std::vector<Vec2> poly = counterClockwise(piece);
        if (!poly.empty()) clip.pieces.push_back(std::move(poly));
    }
    clips_.push_back(std::move(clip));
}

void DrawList::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clips_.clear();
}

void DrawList::appendRaw(Texture* tex, const Vertex* verts, std::size_t vertexCount, const uint32_t* indices,
                         std::size_t indexCount, bool axisAlignedQuad) {
    auto base = static_cast<uint32_t>(vertices_.size());
    auto first = static_cast<uint32_t>(indices_.size());
    vertices_.insert(vertices_.end(), verts, verts + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) {
        uint32_t k = indices[i] < vertexCount ? indices[i] : 0;  // a bad index draws nothing harmful
        indices_.push_back(base + k);
    }
    bool merge = !batches_.empty() && batches_.back().axisAlignedQuad == axisAlignedQuad &&
                 batches_.back().texture == tex;
    if (merge) {
        batches_.back().indexCount += static_cast<uint32_t>(indexCount);
        batches_.back().vertexCount += static_cast<uint32_t>(vertexCount);
        return;
    }
    DrawBatch b;
    b.texture = tex;
    b.firstIndex = first;
    b.indexCount = static_cast<uint32_t>(indexCount);
    b.firstVertex = base;
    b.vertexCount = static_cast<uint32_t>(vertexCount);
    b.axisAlignedQuad = axisAlignedQuad;
    batches_.push_back(b);
}

void DrawList::appendClipped(Texture* tex, const Vertex* verts, std::size_t vertexCount, const uint32_t* indices,
                             std::size_t indexCount, bool axisAlignedQuad) {
    if (clips_.empty()) {
        appendRaw(tex, verts, vertexCount, indices, indexCount, axisAlignedQuad);
        return;
    }
    // A quad is clipped whole (one convex polygon), so a rectangle cut by a
    // rectangle keeps the fast path; anything else triangle by triangle.
    std::vector<std::vector<Vertex>> polys;
    if (axisAlignedQuad && vertexCount == 4) {
        polys.push_back({verts[0], verts[1], verts[2], verts[3]});
    } else {
        for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
            std::vector<Vertex> tri = {verts[indices[i]], verts[indices[i + 1]], verts[indices[i + 2]]};
            if (Vec2::cross(tri[1].pos - tri[0].pos, tri[2].pos - tri[0].pos) < 0.f) std::swap(tri[1], tri[2]);
            polys.push_back(std::move(tri));
        }
    }
    std::vector<std::vector<Vertex>> next;
    for (const Clip& clip : clips_) {
        next.clear();
        for (const auto& poly : polys) keepClipped(poly, clip.pieces, clip.inverted, next);
        polys.swap(next);
        if (polys.empty()) return;
    }
    std::vector<uint32_t> fan;
    for (const auto& poly : polys) {
        Vertex q[4];
        if (axisAlignedQuad && alignedCorners(poly, q)) {
            appendRaw(tex, q, 4, kQuadIndices, 6, true);
            continue;
        }
        fan.clear();
        for (uint32_t k = 1; k + 1 < poly.size(); ++k) fan.insert(fan.end(), {0, k, k + 1});
        appendRaw(tex, poly.data(), poly.size(), fan.data(), fan.size(), false);
    }
}

}  // namespace zw
