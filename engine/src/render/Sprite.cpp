// Sprites: one quad over the content box, textured from the texture rectangle
// (pixels, origin top left) or a plain rectangle in the sprite's colour.
#include "zw/Sprite.h"

#include "render/Geometry.h"
#include "zw/DrawList.h"
#include "zw/Log.h"

namespace zw {
namespace {

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

// Releases the reference that setTexture took; texture_ is counted by hand, so code that replaces
// the pointer has to keep retain and release paired.
Sprite::~Sprite() {
    if (texture_) texture_->release();
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    s->autorelease();
    s->initWithFile(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* tex) {
    auto* s = new Sprite();
    s->autorelease();
    s->setTexture(tex);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* tex, const Rect& rectInPixels) {
    auto* s = new Sprite();
    s->autorelease();
    s->initWithTexture(tex, rectInPixels);
    return s;
}

Sprite* Sprite::createPlain(const Size& size) {
    auto* s = new Sprite();
    s->autorelease();
    s->setTextureRect(Rect({0.f, 0.f}, size));
    return s;
}

// Gives null when the cache makes no texture from the bytes, whereas the other factories hand back
// a sprite in every case.
Sprite* Sprite::createWithData(const std::vector<uint8_t>& bytes) {
    Texture* tex = TextureCache::instance().addImageData(bytes);
    return tex ? createWithTexture(tex) : nullptr;
}

void Sprite::initWithFile(const std::string& file) { setTexture(TextureCache::instance().addImage(file)); }

void Sprite::initWithTexture(Texture* tex, const Rect& rectInPixels) {
    // The order matters: setTexture resets the rectangle to the whole picture, so the caller's
    // rectangle has to be set afterwards.
    setTexture(tex);
    setTextureRect(rectInPixels);
}

void Sprite::setTexture(Texture* tex) {
    if (tex != texture_) {
        // The new texture is retained before the old one is released. Setting the same texture
        // again leaves the counts alone but still resets the rectangle below. With null, the last
        // rectangle and size stay, and the sprite becomes a plain one.
        if (tex) tex->retain();
        if (texture_) texture_->release();
        texture_ = tex;
    }
    if (tex) setTextureRect(Rect(Vec2(), tex->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    rect_ = rectInPixels;
    setContentSize(rectInPixels.size);
}

std::string Sprite::describe() const {
    const Size& s = contentSize_;
    if (!texture_) return format("plain %gx%g", static_cast<double>(s.width), static_cast<double>(s.height));
    return format("\"%s\" %gx%g%s", baseName(texture_->getPath()).c_str(), static_cast<double>(s.width),
                  static_cast<double>(s.height), texture_->isPlaceholder() ? " (missing)" : "");
}

void Sprite::draw(DrawList& list, const Affine& m) {
    float w = contentSize_.width, h = contentSize_.height;
    if (w <= 0.f || h <= 0.f) return;
    Vertex q[4];
    geom::placeQuad(m, w, h, q);

    Color4B c(displayedColor_, displayedOpacity_);
    float u0 = 0.f, u1 = 1.f, vTop = 0.f, vBottom = 1.f;
    if (texture_ && texture_->isPlaceholder()) {
        // The texture coordinates stay at 0 to 1 here, since the rectangle was not measured on the
        // placeholder's own picture.
        c = Color4B(Color3B::WHITE, displayedOpacity_);  // always magenta, so the gap shows
    } else if (texture_) {
        const Size pic = texture_->getContentSize();  // the rectangle counts full-size pixels
        const float tw = pic.width, th = pic.height;
        // Pixels become fractions of the picture: in a 256x128 texture, a rectangle at (64, 32) of
        // size 32x32 gives u 0.25 to 0.375 and v 0.25 to 0.5.
        u0 = rect_.getMinX() / tw;
        u1 = rect_.getMaxX() / tw;
        vTop = rect_.getMinY() / th;
        vBottom = rect_.getMaxY() / th;
    }
    // Flipping swaps texture coordinates only, so the quad and its content box stay where they
    // are.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(vTop, vBottom);
    // The corners run bottom left, bottom right, top right, top left, and must match the order in
    // which placeQuad fills q.
    q[0].uv = {u0, vBottom};
    q[1].uv = {u1, vBottom};
    q[2].uv = {u1, vTop};
    q[3].uv = {u0, vTop};
    for (auto& v : q) v.color = c;
    list.addQuad(texture_, q);
}

}  // namespace zw
