// Shared pieces of the asset sheets. Unlike the older pages, the sheets lay out
// from the visible size: `unit` is the page's size relative to the 640 x 1136
// design, and every font size, gap and margin is multiplied by it.
#pragma once

#include <string>

#include "gallery/asset_sheet_layout.h"
#include "zw/Label.h"
#include "zw/Node.h"

namespace gallery::sheet {

float unitFor(const zw::Size& page);
// The area a sheet may fill: below the gallery's title, above its page switcher.
zw::Rect contentBox(const zw::Size& page);
SheetSpacing spacingFor(float unit);

// A group caption, its left edge at `leftTop.x`, its top at `leftTop.y`.
zw::Label* addGroupCaption(zw::Node* page, const std::string& text, const zw::Vec2& leftTop, float unit);
// The small body-font line naming a file, centred under a cell (not yet added).
zw::Label* makeFileName(const std::string& text, float unit);
// A plain tile of `color` behind a cell's picture, `size` plus a margin all round.
void addTile(zw::Node* page, const zw::Vec2& centre, const zw::Size& size, const zw::Color3B& color, float unit);

// "res/Skeleton_0_0.csb" -> "Skeleton_0_0.csb".
std::string baseName(const std::string& path);

}  // namespace gallery::sheet
