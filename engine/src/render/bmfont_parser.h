// Reader for bitmap-font descriptions in the common text format: lines of a tag
// (info, common, page, chars, char, kernings, kerning) followed by key=value
// pairs, values plain or in double quotes. The file comes from outside, so every
// number is range-checked and every glyph rectangle must lie inside its page;
// any fault rejects the whole file. Unknown tags and keys are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zw::bmfont {

struct Glyph {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the page, origin top left
    int xoffset = 0, yoffset = 0;              // from the pen to the glyph's top left, y down
    int xadvance = 0;
    int page = 0;
};

struct Font {
    std::string face;
    int size = 0;
    int lineHeight = 0;  // pixels between two lines
    int base = 0;        // from the line's top to the baseline
    int scaleW = 0, scaleH = 0;     // page size as declared (0 = not declared)
    std::vector<std::string> pages;  // picture file per page id, relative to the .fnt
    std::unordered_map<char32_t, Glyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount

    const Glyph* find(char32_t id) const;
    int kerning(char32_t first, char32_t second) const;
};

// Largest description accepted, in bytes.
constexpr std::size_t kMaxFileSize = 4u << 20;

// nullopt with `error` set (one line naming the fault and its line number).
std::optional<Font> parse(std::string_view text, std::string* error);

// True when every glyph of `font` on page `page` lies inside a picture of
// width x height pixels; `error` names the first that does not.
bool glyphsFitPage(const Font& font, int page, int width, int height, std::string* error);

}  // namespace zw::bmfont
