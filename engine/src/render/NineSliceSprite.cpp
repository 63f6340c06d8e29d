// Nine-slice pictures: a 4x4 grid of cut lines in content space and in the
// picture, one quad per non-empty cell.
#include "zw/NineSliceSprite.h"

#include <algorithm>

#include "zw/Log.h"

namespace zw {

// Draws a picture stretched so that its four border strips keep their pixel size while the centre
// takes up the slack. The constructor only centres the anchor; initWithTexture stores the texture,
// takes over its size and passes the centre rectangle to setCenterRect. From then on slices works
// out the cells from texture_, center_ and contentSize_ at each call, so a resize needs no
// rebuild. Both draw and sliceQuads go through it, draw adding the transform and the colour.
NineSliceSprite::NineSliceSprite() { anchor_ = {0.5f, 0.5f}; }

NineSliceSprite::~NineSliceSprite() {
    if (texture_) texture_->release();
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& centerInPixels) {
    return createWithTexture(TextureCache::instance().addImage(file), centerInPixels);
}

NineSliceSprite* NineSliceSprite::createWithTexture(Texture* tex, const Rect& centerInPixels) {
    auto* s = new NineSliceSprite();
    s->autorelease();
    s->initWithTexture(tex, centerInPixels);
    return s;
}

void NineSliceSprite::initWithTexture(Texture* tex, const Rect& centerInPixels) {
    // Retaining comes before releasing so that passing the texture already held cannot drop its
    // last reference.
    if (tex) tex->retain();
    if (texture_) texture_->release();
    // texture_ has to be set before setCenterRect runs, because the clamping there reads the
    // picture's size from it.
    texture_ = tex;
    setContentSize(tex ? tex->getContentSize() : Size());
    setCenterRect(centerInPixels);
}

// The rectangle is in picture pixels with y counted from the top. With no texture the picture
// counts as 0x0, so the centre collapses to an empty rectangle at the origin.
void NineSliceSprite::setCenterRect(const Rect& r) {
    Size pic = texture_ ? texture_->getContentSize() : Size();
    float x0 = std::clamp(r.getMinX(), 0.f, pic.width), x1 = std::clamp(r.getMaxX(), 0.f, pic.width);
    float y0 = std::clamp(r.getMinY(), 0.f, pic.height), y1 = std::clamp(r.getMaxY(), 0.f, pic.height);
    if (!(x1 >= x0)) x1 = x0;  // also catches NaN
    if (!(y1 >= y0)) y1 = y0;
    center_ = Rect(x0, y0, x1 - x0, y1 - y0);
    if (!(center_ == r)) log("NineSliceSprite: centre rectangle clamped into the picture");
}

std::vector<std::vector<Vertex>> NineSliceSprite::sliceQuads() const {
    Vertex quads[9][4];
    const int n = slices(quads);
    std::vector<std::vector<Vertex>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(quads[i], quads[i] + 4);
    return out;
}

// Fills `quads` from the front with the non-empty cells, bottom row first, and returns how many
// were written; entries past that count are left alone. Positions are in content space, and
// colours are left to the caller.
int NineSliceSprite::slices(Vertex quads[9][4]) const {
    if (!texture_) return 0;
    Size pic = texture_->getContentSize();
    float w = contentSize_.width, h = contentSize_.height;
    if (pic.width <= 0.f || pic.height <= 0.f || w <= 0.f || h <= 0.f) return 0;

    // Borders in picture pixels; y counts from the bottom in content space.
    float left = center_.getMinX(), right = pic.width - center_.getMaxX();
    // The centre is measured from the top, so its lower edge gives the bottom border: in a picture
    // 100 high with a centre from 20 to 70, top is 20 and bottom is 30.
    float top = center_.getMinY(), bottom = pic.height - center_.getMaxY();
    // Borders that do not fit are shrunk in proportion so the cut lines never cross: left 30 and
    // right 30 in a width of 40 give a factor of 2/3, and both borders meet at 20.
    float sx = left + right > w ? w / (left + right) : 1.f;
    float sy = top + bottom > h ? h / (top + bottom) : 1.f;
    const float xs[4] = {0.f, left * sx, w - right * sx, w};
    const float ys[4] = {0.f, bottom * sy, h - top * sy, h};
    const float us[4] = {0.f, left / pic.width, center_.getMaxX() / pic.width, 1.f};
    // v is 0 at the picture's top, so the bottom row of the content samples near 1.
    const float vs[4] = {1.f, center_.getMaxY() / pic.height, top / pic.height, 0.f};

    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A border of zero, or a centre squeezed to nothing, makes an empty cell, which takes
            // no slot in `quads`.
            if (xs[col + 1] - xs[col] <= 0.f || ys[row + 1] - ys[row] <= 0.f) continue;
            Vertex* q = quads[n++];
            q[0] = q[1] = q[2] = q[3] = Vertex{};
            q[0].pos = {xs[col], ys[row]};
            q[1].pos = {xs[col + 1], ys[row]};
            q[2].pos = {xs[col + 1], ys[row + 1]};
            q[3].pos = {xs[col], ys[row + 1]};
            q[0].uv = {us[col], vs[row]};
            q[1].uv = {us[col + 1], vs[row]};
            q[2].uv = {us[col + 1], vs[row + 1]};
            q[3].uv = {us[col], vs[row + 1]};
        }
    }
    return n;
}

std::string NineSliceSprite::describe() const {
    std::string name = texture_ ? texture_->getPath() : std::string();
    auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    return format("\"%s\" %gx%g", name.c_str(), static_cast<double>(contentSize_.width),
                  static_cast<double>(contentSize_.height));
}

void NineSliceSprite::draw(DrawList& list, const Affine& m) {
    bool placeholder = texture_ && texture_->isPlaceholder();
    Color4B c = placeholder ? Color4B(Color3B::WHITE, displayedOpacity_) : Color4B(displayedColor_, displayedOpacity_);
    Vertex quads[9][4];
    const int n = slices(quads);
    for (int i = 0; i < n; ++i) {
        for (Vertex& v : quads[i]) {
            v.pos = m.apply(v.pos);
            v.color = c;
        }
        list.addQuad(texture_, quads[i]);
    }
}

}  // namespace zw
