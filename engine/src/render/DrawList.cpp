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
bool alignedCorners(const Vertex* poly, std::size_t n, Vertex out[4]) {
    if (n != 4) return false;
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
    pushClip(polygon.data(), polygon.size(), inverted);
}

void DrawList::pushClip(const Vec2* polygon, std::size_t count, bool inverted) {
    Clip clip{static_cast<uint32_t>(clipPoints_.size()), static_cast<uint32_t>(clipPieces_.size()), 0, inverted};
    if (polygon && pushPiece(polygon, count)) ++clip.pieceCount;
    clips_.push_back(clip);
}

void DrawList::pushClipRegion(const std::vector<std::vector<Vec2>>& convexPieces, bool inverted) {
    Clip clip{static_cast<uint32_t>(clipPoints_.size()), static_cast<uint32_t>(clipPieces_.size()), 0, inverted};
    for (const auto& piece : convexPieces)
        if (pushPiece(piece.data(), piece.size())) ++clip.pieceCount;
    clips_.push_back(clip);
}

// The piece cleaned and turned counter-clockwise; false (nothing kept) when fewer
// than three points remain.
bool DrawList::pushPiece(const Vec2* points, std::size_t count) {
    const std::size_t first = clipPoints_.size();
    clipPoints_.insert(clipPoints_.end(), points, points + count);
    const std::size_t kept = geom::cleanPolygonInPlace(clipPoints_.data() + first, count);
    clipPoints_.resize(first + kept);
    if (kept < 3) {
        clipPoints_.resize(first);
        return false;
    }
    Vec2* p = clipPoints_.data() + first;
    if (geom::signedArea(p, kept) < 0.f) std::reverse(p, p + kept);
    clipPieces_.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(kept)});
    return true;
}

void DrawList::popClip() {
    if (clips_.empty()) return;
    clipPoints_.resize(clips_.back().firstPoint);
    clipPieces_.resize(clips_.back().firstPiece);
    clips_.pop_back();
}

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clipPoints_.clear();
    clipPieces_.clear();
    clips_.clear();
}

// The parts of convex `poly` outside `piece`, as disjoint convex polygons: part i
// lies outside edge i and inside edges 0..i-1.
void DrawList::subtractPiece(const Vertex* poly, std::size_t n, const ClipPiece& piece, Polygons& out) {
    if (piece.count < 3) {
        out.add(poly, n);
        return;
    }
    const Vec2* region = clipPoints_.data() + piece.first;
    cur_.assign(poly, poly + n);
    for (uint32_t i = 0; i < piece.count && !cur_.empty(); ++i) {
        Vec2 a = region[i], b = region[(i + 1) % piece.count];
        geom::clipHalfPlane(cur_.data(), cur_.size(), b, a, out_);
        if (!out_.empty()) out.add(out_.data(), out_.size());
        geom::clipHalfPlane(cur_.data(), cur_.size(), a, b, in_);
        cur_.swap(in_);
    }
}

// Appends to `out` the convex parts of `poly` a clip region keeps: those inside
// any of its pieces, or, inverted, those outside all of them.
void DrawList::keepClipped(const Vertex* poly, std::size_t n, const Clip& clip, Polygons& out) {
    if (!clip.inverted) {
        for (uint32_t k = 0; k < clip.pieceCount; ++k) {
            const ClipPiece& piece = clipPieces_[clip.firstPiece + k];
            const Vec2* region = clipPoints_.data() + piece.first;
            cur_.assign(poly, poly + n);
            for (uint32_t i = 0; i < piece.count && !cur_.empty(); ++i) {
                geom::clipHalfPlane(cur_.data(), cur_.size(), region[i], region[(i + 1) % piece.count], in_);
                cur_.swap(in_);
            }
            if (!cur_.empty()) out.add(cur_.data(), cur_.size());
        }
        return;
    }
    rest_.clear();
    rest_.add(poly, n);
    for (uint32_t k = 0; k < clip.pieceCount; ++k) {
        cut_.clear();
        for (std::size_t r = 0; r < rest_.size(); ++r)
            subtractPiece(rest_.verts.data() + rest_.begin(r), rest_.count(r), clipPieces_[clip.firstPiece + k], cut_);
        std::swap(rest_, cut_);
    }
    for (std::size_t r = 0; r < rest_.size(); ++r) out.add(rest_.verts.data() + rest_.begin(r), rest_.count(r));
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
    polys_.clear();
    if (axisAlignedQuad && vertexCount == 4) {
        polys_.add(verts, 4);
    } else {
        for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
            Vertex tri[3] = {verts[indices[i]], verts[indices[i + 1]], verts[indices[i + 2]]};
            if (Vec2::cross(tri[1].pos - tri[0].pos, tri[2].pos - tri[0].pos) < 0.f) std::swap(tri[1], tri[2]);
            polys_.add(tri, 3);
        }
    }
    for (const Clip& clip : clips_) {
        next_.clear();
        for (std::size_t p = 0; p < polys_.size(); ++p)
            keepClipped(polys_.verts.data() + polys_.begin(p), polys_.count(p), clip, next_);
        std::swap(polys_, next_);
        if (polys_.size() == 0) return;
    }
    for (std::size_t p = 0; p < polys_.size(); ++p) {
        const Vertex* poly = polys_.verts.data() + polys_.begin(p);
        const uint32_t n = polys_.count(p);
        Vertex q[4];
        if (axisAlignedQuad && alignedCorners(poly, n, q)) {
            appendRaw(tex, q, 4, kQuadIndices, 6, true);
            continue;
        }
        fan_.clear();
        for (uint32_t k = 1; k + 1 < n; ++k) fan_.insert(fan_.end(), {0, k, k + 1});
        appendRaw(tex, poly, n, fan_.data(), fan_.size(), false);
    }
}

}  // namespace zw
