// Glyph coverage for the asset checks, asked of the very font faces labels use.
#include "render/text_font.h"
#include "zw/AssetCheck.h"

namespace zw {

std::optional<std::u32string> missingGlyphs(const std::string& fullPath, int faceIndex, const std::u32string& chars) {
    // Coverage does not depend on the size; any small one opens the face.
    auto face = text::openFontFace(fullPath, faceIndex, 16);
    if (!face) return std::nullopt;
    std::u32string missing;
    for (char32_t cp : chars)
        if (!face->hasGlyph(cp) && missing.find(cp) == std::u32string::npos) missing += cp;
    return missing;
}

}  // namespace zw
