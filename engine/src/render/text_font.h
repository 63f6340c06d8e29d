// One font face opened at one pixel size, as the labels see it: glyph coverage,
// advances, kerning, vertical metrics and white glyph textures. Implemented over
// SDL_ttf in sdl/render; faces are opened once and shared.
#pragma once

#include <memory>
#include <string>

#include "zw/Math.h"

namespace zw {
class Texture;
}

namespace zw::text {

class FontFace {
public:
    virtual ~FontFace() = default;

    virtual bool hasGlyph(char32_t cp) const = 0;
    // Pixels.
    virtual float advance(char32_t cp) const = 0;
    virtual float kerning(char32_t a, char32_t b) const = 0;
    virtual float ascent() const = 0;
    virtual float lineSkip() const = 0;

    // The glyph in white on transparent, cropped to its ink, cached by the
    // texture cache (per file, face, size and codepoint). `ink` receives the
    // texture's box in pixels relative to the pen on the baseline, y up.
    // nullptr for a glyph without ink.
    virtual Texture* glyph(char32_t cp, Rect& ink) const = 0;
};

// Opens (and keeps) face `faceIndex` of the font at `fullPath` at `pixelSize`;
// nullptr when the file cannot be opened (logged once per file).
std::shared_ptr<FontFace> openFontFace(const std::string& fullPath, int faceIndex, int pixelSize);

}  // namespace zw::text
