// Radial progress: the outline of the content box is walked clockwise from the
// top middle, through each corner passed, to the point where the ray at the
// current angle leaves the box.
#include "zw/RadialProgress.h"

#include <algorithm>
#include <cmath>

#include "zw/Log.h"

namespace zw {
namespace {

constexpr float kTwoPi = 6.2831853071795864f;

// Clockwise angle from straight up (y up), 0..2pi.
float clockAngle(Vec2 d) {
    // The arguments are swapped from the usual atan2(y, x), which puts zero at straight up and
    // makes angles grow clockwise: (1, 0) gives a quarter turn, and (-1, 0) gives minus a quarter,
    // wrapped to three quarters.
    float a = std::atan2(d.x, d.y);
    return a < 0.f ? a + kTwoPi : a;
}

}  // namespace

// Size, scale, colour and opacity are copied once, so later changes to them on the sprite do not
// show here; its texture and texture rectangle are read at each draw. The sprite is retained until
// the destructor releases it.
RadialProgress* RadialProgress::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* p = new RadialProgress();
    p->autorelease();
    sprite->retain();
    p->sprite_ = sprite;
    p->anchor_ = {0.5f, 0.5f};
    p->setContentSize(sprite->getContentSize());
    p->setScale(sprite->getScaleX(), sprite->getScaleY());
    p->setColor(sprite->getColor());
    p->setOpacity(sprite->getOpacity());
    return p;
}

RadialProgress::~RadialProgress() {
    if (sprite_) sprite_->release();
}

void RadialProgress::setPercentage(float percent) {
    // The finite test comes first because clamp would let a NaN through.
    percentage_ = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

std::vector<Vertex> RadialProgress::fanVertices() const {
    std::vector<Vertex> fan;
    fanInto(fan);
    return fan;
}

// Yields either nothing or at least three points (centre, top, end), in local coordinates and
// without setting colours; draw adds the colours and the world transform.
void RadialProgress::fanInto(std::vector<Vertex>& fan) const {
    fan.clear();
    float w = contentSize_.width, h = contentSize_.height;
    if (percentage_ <= 0.f || w <= 0.f || h <= 0.f) return;

    const Vec2 centre{w * 0.5f, h * 0.5f};
    const float end = kTwoPi * percentage_ / 100.f;
    Vec2 outline[7] = {centre, {w * 0.5f, h}};  // the centre, the top, up to four corners, the end
    std::size_t points = 2;
    const Vec2 corners[4] = {{w, h}, {w, 0.f}, {0.f, 0.f}, {0.f, h}};  // clockwise from top right
    for (Vec2 c : corners) {
        // In a 100 by 100 box at 25 percent, the top right corner (an eighth of a turn) is passed
        // and the bottom right (three eighths) stops the walk. The end point is then (100, 50),
        // giving two triangles.
        if (clockAngle(c - centre) >= end) break;
        outline[points++] = c;
    }
    if (percentage_ >= 100.f) {
        // A full turn ends on the top point again, filling the seventh and last slot of outline.
        outline[points++] = {w * 0.5f, h};
    } else {
        Vec2 d{std::sin(end), std::cos(end)};
        float tx = std::fabs(d.x) > 1e-6f ? (w * 0.5f) / std::fabs(d.x) : INFINITY;
        float ty = std::fabs(d.y) > 1e-6f ? (h * 0.5f) / std::fabs(d.y) : INFINITY;
        // The nearer of the vertical and horizontal sides is where the ray leaves the box. A ray
        // parallel to a side gets infinity for it, so the other one decides.
        outline[points++] = centre + d * std::min(tx, ty);
    }

    // Texture coordinates follow the sprite's rectangle (v is 0 at the top).
    float u0 = 0.f, u1 = 1.f, vTop = 0.f, vBottom = 1.f;
    Texture* tex = sprite_ ? sprite_->getTexture() : nullptr;
    if (tex && !tex->isPlaceholder()) {
        const Rect& r = sprite_->getTextureRect();
        const Size pic = tex->getContentSize();
        const float tw = pic.width, th = pic.height;
        u0 = r.getMinX() / tw;
        u1 = r.getMaxX() / tw;
        vTop = r.getMinY() / th;
        vBottom = r.getMaxY() / th;
    }
    for (std::size_t i = 0; i < points; ++i) {
        const Vec2 p = outline[i];
        Vertex v;
        v.pos = p;
        // Height runs up while v runs down, so y = h maps to vTop and y = 0 to vBottom.
        v.uv = {u0 + (u1 - u0) * (p.x / w), vBottom + (vTop - vBottom) * (p.y / h)};
        fan.push_back(v);
    }
}

std::string RadialProgress::describe() const { return format("%.1f%%", static_cast<double>(percentage_)); }

void RadialProgress::draw(DrawList& list, const Affine& m) {
    fanInto(scratch_);
    if (scratch_.size() < 3) return;
    Texture* tex = sprite_ ? sprite_->getTexture() : nullptr;
    bool placeholder = tex && tex->isPlaceholder();
    // A placeholder texture is drawn untinted, keeping only the opacity.
    Color4B c = placeholder ? Color4B(Color3B::WHITE, displayedOpacity_) : Color4B(displayedColor_, displayedOpacity_);
    for (auto& v : scratch_) {
        v.pos = m.apply(v.pos);
        v.color = c;
    }
    fanIndices_.clear();
    for (uint32_t k = 1; k + 1 < scratch_.size(); ++k) fanIndices_.insert(fanIndices_.end(), {0, k, k + 1});
    list.addTriangles(tex, scratch_.data(), scratch_.size(), fanIndices_.data(), fanIndices_.size());
}

}  // namespace zw
