// Small building blocks shared by the gallery pages: captions, framed boxes and
// the fonts they use. Sizes are in design units.
#pragma once

#include <string>

#include "zw/Label.h"
#include "zw/Node.h"
#include "zw/Sprite.h"

namespace gallery {

inline constexpr const char* kBodyFont = "fonts/body.otf";
inline constexpr const char* kTitleFont = "fonts/title.otf";
inline constexpr const char* kPixelFont = "gallery/gallery_font.fnt";
inline const zw::Color3B kPageColor{38, 40, 52};
inline const zw::Color3B kBoxColor{255, 248, 222};
inline const zw::Color3B kCaptionColor{170, 200, 255};
inline constexpr float kBoxPadding = 10.f;

// A one-line caption, left edge at `leftTop.x`, top at `leftTop.y`.
zw::Label* addCaption(zw::Node* page, const std::string& text, const zw::Vec2& leftTop);
// A light box of `size` centred at `centre`, with a label filling it (less the padding).
zw::Label* addTextBox(zw::Node* page, const std::string& text, const zw::Vec2& centre, const zw::Size& size,
                      float fontSize, zw::TextHAlignment h, zw::TextVAlignment v);
// A plain rectangle of `size` and `color` centred at `centre`.
zw::Sprite* addRect(zw::Node* page, const zw::Vec2& centre, const zw::Size& size, const zw::Color3B& color);

}  // namespace gallery
