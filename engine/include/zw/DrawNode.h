// Filled polygons drawn in the node's own space (content size zero, anchor at the
// origin). Polygons may be convex or concave (simple, either winding); they are
// cut into triangles once, when added. A border is centred on the outline: half
// its width lies inside the fill, half outside, with mitred corners.
#pragma once

#include <cstdint>
#include <vector>

#include "zw/DrawList.h"
#include "zw/Node.h"

namespace zw {

class DrawNode : public Node {
public:
    static DrawNode* create();

    // Fewer than three distinct points, or a fill and border both fully
    // transparent, add nothing. `borderWidth` <= 0 draws no border.
    void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const Vec2* points, int count, const Color4B& fill, float borderWidth,
                     const Color4B& borderColor);
    // An axis-aligned rectangle between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void clear();

    // Everything added so far, in content space, as triangles.
    const std::vector<Vertex>& getVertices() const { return vertices_; }
    const std::vector<uint32_t>& getIndices() const { return indices_; }

    const char* kindName() const override { return "DrawNode"; }
    std::string describe() const override;
    void draw(DrawList& list, const Affine& nodeToWorld) override;

protected:
    DrawNode() = default;
    void addBorder(const std::vector<Vec2>& ccw, float width, Color4B color);

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Vertex> scratch_;  // world-space copy made each frame
};

}  // namespace zw
