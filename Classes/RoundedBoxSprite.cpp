/*
 * Builds a box of one colour with rounded corners by clipping a plain rectangle. The outline is
 * computed as points from four cubic curves, shifted to be centred on the origin and drawn as a
 * polygon, which serves as the stencil of a clipping node. The box sprite itself stays invisible
 * and only carries the size and the clipped child.
 */
#include "RoundedBoxSprite.h"

#include <algorithm>

#include "zw/ClippingNode.h"
#include "zw/DrawNode.h"

namespace {

// 1 - 0.55222845: how far in from the corner the control points sit so that a
// cubic curve follows a quarter circle.
constexpr float kCornerFactor = 0.44777155f;

}  // namespace

RoundedBoxSprite* RoundedBoxSprite::create(const zw::Size& size, const zw::Color3B& color, float radius,
                                           int segments) {
    auto* box = new RoundedBoxSprite();
    box->autorelease();
    if (!box->init(size, color, radius, segments)) return nullptr;
    return box;
}

bool RoundedBoxSprite::init(const zw::Size& size, const zw::Color3B& color, float radius, int segments) {
    // The sprite's own opacity is 0, so cascading is switched off first; otherwise the fill inside
    // the mask would vanish with it.
    setCascadeOpacityEnabled(false);
    setOpacity(0);
    setTextureRect(zw::Rect(0.f, 0.f, size.width, size.height));

    zw::Sprite* fill = zw::Sprite::createPlain(size);
    fill->setColor(color);
    zw::ClippingNode* mask = createRoundedRectMaskNode(size, radius, segments);
    mask->addChild(fill);
    // The mask's outline is centred on its own origin, so the node goes to the middle of the box.
    mask->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(mask, 1);
    return true;
}

// Writes the curve into points from index start on, overwriting what is there and growing the
// vector if needed. The destination is not written: 4 segments give t = 0, 0.25, 0.5 and 0.75.
void RoundedBoxSprite::appendCubicBezier(int start, std::vector<zw::Vec2>& points, const zw::Vec2& origin,
                                         const zw::Vec2& control1, const zw::Vec2& control2,
                                         const zw::Vec2& destination, int segments) {
    if (segments <= 0 || start < 0) return;
    const auto needed = static_cast<std::size_t>(start) + static_cast<std::size_t>(segments);
    if (points.size() < needed) points.resize(needed);
    float t = 0.f;
    for (int i = 0; i < segments; ++i) {
        const float u = 1.f - t;
        const float a = u * u * u, b = 3.f * u * u * t, c = 3.f * u * t * t, d = t * t * t;
        points[static_cast<std::size_t>(start + i)] =
            zw::Vec2(a * origin.x + b * control1.x + c * control2.x + d * destination.x,
                     a * origin.y + b * control1.y + c * control2.y + d * destination.y);
        t += 1.f / static_cast<float>(segments);
    }
}

std::vector<zw::Vec2> RoundedBoxSprite::createRoundedRectPoints(const zw::Size& size, float radius, int segments) {
    // A corner needs at least one point; zero or fewer would leave no outline.
    const int n = std::max(1, segments);
    const float w = size.width, h = size.height, r = radius, rk = radius * kCornerFactor;
    // Each row holds start, two control points and end of one corner, going counterclockwise from
    // the left edge. With a radius of 10, rk is about 4.48.
    const zw::Vec2 corners[4][4] = {
        {{0.f, r}, {0.f, rk}, {rk, 0.f}, {r, 0.f}},                  // lower left
        {{w - r, 0.f}, {w - rk, 0.f}, {w, rk}, {w, r}},              // lower right
        {{w, h - r}, {w, h - rk}, {w - rk, h}, {w - r, h}},          // upper right
        {{r, h}, {rk, h}, {0.f, h - rk}, {0.f, h - r}},              // upper left
    };
    // Each corner fills n points and the extra one repeats the first to close the outline, so 4
    // segments give 17 points.
    std::vector<zw::Vec2> points(static_cast<std::size_t>(4 * n + 1));
    for (int c = 0; c < 4; ++c)
        appendCubicBezier(c * n, points, corners[c][0], corners[c][1], corners[c][2], corners[c][3], n);
    points.back() = corners[0][0];
    return points;
}

zw::ClippingNode* RoundedBoxSprite::createRoundedRectMaskNode(const zw::Size& size, float radius, int segments) {
    std::vector<zw::Vec2> points = createRoundedRectPoints(size, radius, segments);
    // Moves the outline from a corner-based to a centred position: in a 100x60 box the point (0,
    // 10) becomes (-50, -20).
    for (zw::Vec2& p : points) p -= zw::Vec2(size.width / 2.f, size.height / 2.f);

    zw::DrawNode* shape = zw::DrawNode::create();
    const zw::Color4F white(1.f, 1.f, 1.f, 1.f);
    shape->drawPolygon(points.data(), static_cast<int>(points.size()), white, 0.f, white);
    return zw::ClippingNode::create(shape);
}
