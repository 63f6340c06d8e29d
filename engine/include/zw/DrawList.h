// One frame's drawing as a list of textured triangles in world (design) space.
// Nodes append to it while the tree is visited; the renderer turns it into
// SDL_RenderGeometry calls (and plain copies for axis-aligned quads). Clip regions
// pushed here clip every later triangle on the CPU until popped.
#pragma once

#include <cstdint>
#include <vector>

#include "zw/Math.h"

namespace zw {

class Texture;

struct Vertex {
    Vec2 pos;         // world units
    Vec2 uv;          // 0..1 texture coordinates (ignored without a texture)
    Color4B color;    // multiplied with the texel; premultiplication is not used
};

struct DrawBatch {
    Texture* texture = nullptr;  // nullptr: solid colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // The vertices the batch's (absolute) indices point into, contiguous.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // True when the batch is axis-aligned, unrotated quads of one colour each,
    // textured or solid (the renderer may copy or fill them instead of
    // rasterising triangles): four vertices a quad, bottom-left, bottom-right,
    // top-right, top-left, and six indices (0 1 2, 0 2 3). Such quads of one
    // texture in a row (the letters of a label) make one batch.
    bool axisAlignedQuad = false;
};

class DrawList {
public:
    // Four corners in order bottom-left, bottom-right, top-right, top-left.
    void addQuad(Texture* tex, const Vertex quad[4]);
    void addTriangles(Texture* tex, const Vertex* verts, std::size_t vertexCount, const uint32_t* indices,
                      std::size_t indexCount);
    // A filled rectangle in world space.
    void addRect(const Rect& worldRect, const Color4B& color);

    // `polygon` is convex, in world space, either winding. Inverted clips keep
    // what lies outside the polygon: each triangle is split into the convex parts
    // beyond each edge in turn, so the kept parts never overlap. Fewer than three distinct points make an empty
    // region (nothing drawn, or everything when inverted).
    void pushClip(const std::vector<Vec2>& polygon, bool inverted = false);
    void pushClip(const Vec2* polygon, std::size_t count, bool inverted = false);
    // A region made of several convex pieces that do not overlap (a concave stencil
    // cut into triangles, or several stencil shapes): inside means inside any piece.
    void pushClipRegion(const std::vector<std::vector<Vec2>>& convexPieces, bool inverted = false);
    void popClip();
    std::size_t clipDepth() const { return clips_.size(); }

    void clear();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }

private:
    // Clip regions and the polygons being cut live in flat arrays that keep their
    // room from frame to frame, so clipped drawing allocates nothing once warm.
    struct ClipPiece {
        uint32_t first, count;  // convex, counter-clockwise, in clipPoints_
    };
    struct Clip {
        uint32_t firstPoint, firstPiece, pieceCount;
        bool inverted;
    };
    // Polygons one after another: polygon i is verts[begin(i), ends[i]).
    struct Polygons {
        std::vector<Vertex> verts;
        std::vector<uint32_t> ends;
        void clear() {
            verts.clear();
            ends.clear();
        }
        std::size_t size() const { return ends.size(); }
        uint32_t begin(std::size_t i) const { return i ? ends[i - 1] : 0; }
        uint32_t count(std::size_t i) const { return ends[i] - begin(i); }
        void add(const Vertex* v, std::size_t n) {
            verts.insert(verts.end(), v, v + n);
            ends.push_back(static_cast<uint32_t>(verts.size()));
        }
    };
    bool pushPiece(const Vec2* points, std::size_t count);
    void keepClipped(const Vertex* poly, std::size_t n, const Clip& clip, Polygons& out);
    void subtractPiece(const Vertex* poly, std::size_t n, const ClipPiece& piece, Polygons& out);
    void appendClipped(Texture* tex, const Vertex* verts, std::size_t vertexCount, const uint32_t* indices,
                       std::size_t indexCount, bool axisAlignedQuad);
    void appendRaw(Texture* tex, const Vertex* verts, std::size_t vertexCount, const uint32_t* indices,
                   std::size_t indexCount, bool axisAlignedQuad);

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawBatch> batches_;
    std::vector<Vec2> clipPoints_;
    std::vector<ClipPiece> clipPieces_;
    std::vector<Clip> clips_;
    Polygons polys_, next_, rest_, cut_;
    std::vector<Vertex> cur_, out_, in_;
    std::vector<uint32_t> fan_;
};

}  // namespace zw
