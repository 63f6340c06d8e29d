/*
 * Turns a page size into the measures the asset sheets share, and makes their captions, name lines
 * and tiles. A sheet takes its unit from the page first and hands it to the spacing, caption, name
 * and tile helpers, so that all of them grow and shrink together. Nothing is stored between calls.
 */
#include "gallery/asset_sheet_kit.h"

#include <algorithm>

#include "gallery/GalleryKit.h"

namespace gallery::sheet {

namespace {

// The gallery's title band and page switcher, in units (GalleryScene places them).
constexpr float kTitleBand = 104.f;
constexpr float kSwitcherBand = 90.f;
constexpr float kMargin = 20.f;
constexpr float kCaptionSize = 20.f;
constexpr float kFileNameSize = 13.f;

}  // namespace

float unitFor(const zw::Size& page) { return std::min(page.width / 640.f, page.height / 1136.f); }

zw::Rect contentBox(const zw::Size& page) {
    // Only the margin scales; the two bands are taken off as they stand. A 640 x 1136 page has
    // unit 1 and gets the box {20, 90, 600, 942}, whose top edge is 1032, 104 below the page's
    // top.
    const float margin = kMargin * unitFor(page);
    return {margin, kSwitcherBand, page.width - 2.f * margin, page.height - kTitleBand - kSwitcherBand};
}

SheetSpacing spacingFor(float unit) {
    SheetSpacing s;
    s.caption = 34.f * unit;
    s.gap = 14.f * unit;
    s.labelGap = 6.f * unit;
    return s;
}

zw::Label* addGroupCaption(zw::Node* page, const std::string& text, const zw::Vec2& leftTop, float unit) {
    zw::Label* caption = addCaption(page, text, leftTop);
    caption->setFontSize(kCaptionSize * unit);
    return caption;
}

zw::Label* makeFileName(const std::string& text, float unit) {
    zw::Label* name = zw::Label::create(text, kBodyFont, kFileNameSize * unit);
    name->setTextColor(zw::Color4B(220, 224, 236, 255));
    name->setAnchorPoint({0.5f, 1.f});
    return name;
}

void addTile(zw::Node* page, const zw::Vec2& centre, const zw::Size& size, const zw::Color3B& color, float unit) {
    const float margin = 3.f * unit;
    addRect(page, centre, {size.width + 2.f * margin, size.height + 2.f * margin}, color);
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace gallery::sheet
