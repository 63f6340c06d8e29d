// One font face at one pixel size, as the labels see it: glyph coverage,
// advances, kerning, vertical metrics and white glyph pictures. Implemented over
// SDL_ttf in sdl/render; each font file is opened once and sized from there, and
// faces are shared.
#pragma once

#include <memory>
#include <string>

#include "zw/Math.h"

namespace zw {
class Texture;
}

namespace zw::text {

// A glyph's picture: white on transparent, cropped to its ink, a rectangle of one
// of its font file's atlas pictures (so the letters of a label share a texture).
struct Glyph {
    Texture* texture = nullptr;  // owned by the atlas, which lives for the process
    Rect rect;                   // pixels in `texture`, from its top-left corner
    Rect ink;                    // pixels relative to the pen on the baseline, y up
};

class FontFace {
public:
    virtual ~FontFace() = default;

    virtual bool hasGlyph(char32_t cp) const = 0;
    // Pixels.
    virtual float advance(char32_t cp) const = 0;
    virtual float kerning(char32_t a, char32_t b) const = 0;
    virtual float ascent() const = 0;
    virtual float lineSkip() const = 0;

    // The glyph's picture, rendered the first time it is asked for; nullptr for
    // a glyph without ink.
    virtual const Glyph* glyph(char32_t cp) const = 0;
};

// Opens (and keeps) face `faceIndex` of the font at `fullPath` at `pixelSize`;
// nullptr when the file cannot be opened (logged once per file).
std::shared_ptr<FontFace> openFontFace(const std::string& fullPath, int faceIndex, int pixelSize);

}  // namespace zw::text
