// Lays out an asset sheet: groups top to bottom, each a caption line and then
// rows of cells flowing left to right, each row centred. A cell is a picture
// with its name under it. Every picture keeps its aspect and is drawn at one
// scale for the whole sheet (times its group's weight), the largest that fits
// the box; so pictures of one group keep their true sizes to one another.
// Pure arithmetic in design units, without nodes, so it can be checked alone.
#pragma once

#include <algorithm>
#include <vector>

#include "zw/Math.h"

namespace gallery::sheet {

struct SheetCell {
    zw::Size picture;  // its own size (pixels of the file, or a node's content)
    zw::Size label;    // the name's size as drawn
};

struct SheetGroup {
    float weight = 1.f;
    std::vector<SheetCell> cells;
};

struct SheetSpacing {
    float caption = 0.f;   // height of a caption line, its gap below included
    float gap = 0.f;       // between cells of a row, between rows and before a caption
    float labelGap = 0.f;  // between a picture and its name
};

struct PlacedCell {
    zw::Vec2 picture;    // the picture's centre
    float scale = 0.f;   // the picture's scale
    zw::Vec2 labelTop;   // the middle of the name's top edge
};

struct SheetLayout {
    float scale = 0.f;   // the sheet's common scale (before the group weights)
    bool fits = false;   // false: even the smallest scale overflows the box
    std::vector<float> captionTops;              // per group
    std::vector<std::vector<PlacedCell>> cells;  // per group, per cell
};

namespace detail {

inline float cellWidth(const SheetCell& c, float scale) { return std::max(c.picture.width * scale, c.label.width); }

// Places every cell at `scale`; the result's `fits` says whether it stayed inside `box`.
inline SheetLayout placeAt(const std::vector<SheetGroup>& groups, const zw::Rect& box, const SheetSpacing& sp,
                           float scale) {
    SheetLayout out;
    out.scale = scale;
    out.fits = true;
    float top = box.getMaxY();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const SheetGroup& group = groups[g];
        const float s = scale * group.weight;
        if (g > 0) top -= sp.gap;
        out.captionTops.push_back(top);
        top -= sp.caption;
        out.cells.emplace_back(group.cells.size());
        std::size_t first = 0;
        while (first < group.cells.size()) {
            // Take cells while they fit the width; a row holds at least one.
            std::size_t end = first;
            float width = 0.f, pictureHeight = 0.f, labelHeight = 0.f;
            while (end < group.cells.size()) {
                const float w = detail::cellWidth(group.cells[end], s);
                const float grown = end == first ? w : width + sp.gap + w;
                if (end > first && grown > box.size.width) break;
                width = grown;
                pictureHeight = std::max(pictureHeight, group.cells[end].picture.height * s);
                labelHeight = std::max(labelHeight, group.cells[end].label.height);
                ++end;
            }
            if (width > box.size.width) out.fits = false;
            // Pictures stand on one line, so every name sits right under its picture.
            const float floor = top - pictureHeight;
            float x = box.getMidX() - width / 2.f;
            for (std::size_t i = first; i < end; ++i) {
                const SheetCell& c = group.cells[i];
                const float w = detail::cellWidth(c, s);
                PlacedCell& p = out.cells[g][i];
                p.scale = s;
                p.picture = {x + w / 2.f, floor + c.picture.height * s / 2.f};
                p.labelTop = {x + w / 2.f, floor - sp.labelGap};
                x += w + sp.gap;
            }
            top = floor - sp.labelGap - labelHeight;
            first = end;
            if (first < group.cells.size()) top -= sp.gap;
        }
    }
    if (top < box.getMinY()) out.fits = false;
    return out;
}

}  // namespace detail

// The largest common scale up to `maxScale` that fits `box` (to a thousandth).
inline SheetLayout layoutSheet(const std::vector<SheetGroup>& groups, const zw::Rect& box, const SheetSpacing& sp,
                               float maxScale = 1.f) {
    SheetLayout best = detail::placeAt(groups, box, sp, maxScale);
    if (best.fits) return best;
    float low = 0.f, high = maxScale;
    for (int i = 0; i < 40 && high - low > maxScale * 1e-3f; ++i) {
        const float mid = (low + high) / 2.f;
        (detail::placeAt(groups, box, sp, mid).fits ? low : high) = mid;
    }
    return detail::placeAt(groups, box, sp, low);
}

}  // namespace gallery::sheet
