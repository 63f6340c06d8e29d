// A stretchable picture: the centre rectangle (picture pixels, origin top left)
// stretches to fill the content size, the four corners keep their size, and the
// edges stretch along one axis only. When the content is smaller than the two
// borders together, the borders shrink in proportion so nothing overlaps.
#pragma once

#include <string>
#include <vector>

#include "zw/DrawList.h"
#include "zw/Node.h"
#include "zw/Texture.h"

namespace zw {

class NineSliceSprite : public Node {
public:
    // A missing file gives the magenta placeholder.
    static NineSliceSprite* create(const std::string& file, const Rect& centerInPixels);
    static NineSliceSprite* createWithTexture(Texture* tex, const Rect& centerInPixels);

    Texture* getTexture() const { return texture_; }
    // Clamped into the picture.
    void setCenterRect(const Rect& centerInPixels);
    const Rect& getCenterRect() const { return center_; }

    // The slices as quads in content space (bottom-left, bottom-right, top-right,
    // top-left, uv 0..1), bottom row first, left to right; empty slices left out.
    std::vector<std::vector<Vertex>> sliceQuads() const;

    const char* kindName() const override { return "NineSliceSprite"; }
    std::string describe() const override;
    void draw(DrawList& list, const Affine& nodeToWorld) override;

protected:
    NineSliceSprite();
    ~NineSliceSprite() override;
    void initWithTexture(Texture* tex, const Rect& centerInPixels);

    Texture* texture_ = nullptr;  // retained
    Rect center_;

private:
    // sliceQuads into an array, without allocating (each frame's drawing); returns
    // how many.
    int slices(Vertex quads[9][4]) const;
};

}  // namespace zw
