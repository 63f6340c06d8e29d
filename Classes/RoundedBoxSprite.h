// A flat coloured rectangle with rounded corners, drawn without any picture: a
// plain rectangle clipped by a rounded-rectangle mask whose corners are cubic
// curves. The box itself stays fully transparent; only the clipped colour shows.
#pragma once

#include <vector>

#include "zw/Math.h"
#include "zw/Sprite.h"

namespace zw {
class ClippingNode;
}

class RoundedBoxSprite : public zw::Sprite {
public:
    // `segments` points per corner (at least 1); released by the engine when removed.
    static RoundedBoxSprite* create(const zw::Size& size, const zw::Color3B& color, float radius, int segments);

    virtual bool init(const zw::Size& size, const zw::Color3B& color, float radius, int segments);

    // Writes `segments` points of one cubic curve into points[start ...]; the end
    // point itself (t = 1) is left for the next curve.
    static void appendCubicBezier(int start, std::vector<zw::Vec2>& points, const zw::Vec2& origin,
                                  const zw::Vec2& control1, const zw::Vec2& control2,
                                  const zw::Vec2& destination, int segments);
    // The closed outline of a w x h rounded rectangle with its lower-left corner at
    // the origin: 4 * segments + 1 points, the last repeating the first (0, radius).
    static std::vector<zw::Vec2> createRoundedRectPoints(const zw::Size& size, float radius, int segments);
    // A clipping node whose stencil is that outline, filled, centred on its origin.
    static zw::ClippingNode* createRoundedRectMaskNode(const zw::Size& size, float radius, int segments);

    const char* kindName() const override { return "RoundedBoxSprite"; }

protected:
    RoundedBoxSprite() = default;
};
