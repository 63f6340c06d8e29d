// A radial progress ring: the picture of a sprite revealed clockwise from twelve
// o'clock, as a fan of triangles from the picture's centre. 0 % shows nothing,
// 100 % the whole picture. The progress takes the sprite's picture, texture
// rectangle, scale, colour and opacity when made; its own scale, colour and
// opacity rule after that (the sprite itself is never drawn).
#pragma once

#include <vector>

#include "zw/DrawList.h"
#include "zw/Node.h"
#include "zw/Sprite.h"

namespace zw {

class RadialProgress : public Node {
public:
    // nullptr when `sprite` is nullptr.
    static RadialProgress* create(Sprite* sprite);

    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    Sprite* getSprite() const { return sprite_; }

    // The fan in content space: centre first, then the outline points clockwise
    // from twelve o'clock; uv follow the sprite's texture rectangle.
    std::vector<Vertex> fanVertices() const;

    const char* kindName() const override { return "RadialProgress"; }
    std::string describe() const override;
    void draw(DrawList& list, const Affine& nodeToWorld) override;

protected:
    RadialProgress() = default;
    ~RadialProgress() override;

    Sprite* sprite_ = nullptr;  // retained, not a child
    float percentage_ = 0.f;
    void fanInto(std::vector<Vertex>& fan) const;  // fanVertices into `fan`, room kept
    std::vector<Vertex> scratch_;
    std::vector<uint32_t> fanIndices_;
};

}  // namespace zw
