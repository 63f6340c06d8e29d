// A textured (or plain coloured) rectangle. The content size is the texture
// rectangle's size; opacity and colour tint the texels. Sprites cascade neither
// opacity nor colour unless asked. The anchor starts at the centre (0.5, 0.5).
// The picture is drawn over the whole content box, so setContentSize stretches it.
#pragma once

#include <string>
#include <vector>

#include "zw/Node.h"
#include "zw/Texture.h"

namespace zw {

class Sprite : public Node {
public:
    // From a picture file found through the search paths (placeholder when missing).
    static Sprite* create(const std::string& file);
    // From an already loaded texture, optionally a sub-rectangle of it (pixels,
    // origin at the picture's top left).
    static Sprite* createWithTexture(Texture* tex);
    static Sprite* createWithTexture(Texture* tex, const Rect& rectInPixels);
    // An untextured sprite: a plain rectangle of `size` in the sprite's colour.
    static Sprite* createPlain(const Size& size = {});
    // From encoded picture bytes in memory (PNG); nullptr when they do not decode.
    static Sprite* createWithData(const std::vector<uint8_t>& bytes);

    // Shows the whole of `tex` (the texture rectangle becomes its full size).
    void setTexture(Texture* tex);
    Texture* getTexture() const { return texture_; }
    // Sets the texture rectangle (pixels) and the content size to its size. For an
    // untextured sprite it only sets the size of the rectangle.
    void setTextureRect(const Rect& rectInPixels);
    const Rect& getTextureRect() const { return rect_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }

    const char* kindName() const override { return "Sprite"; }
    std::string describe() const override;
    void draw(DrawList& list, const Affine& nodeToWorld) override;

protected:
    Sprite();
    ~Sprite() override;
    // Set-up for subclasses that begin as a picture (a missing file gives the
    // placeholder) or as a part of a texture.
    void initWithFile(const std::string& file);
    void initWithTexture(Texture* tex, const Rect& rectInPixels);
    Texture* texture_ = nullptr;  // retained
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace zw
