// Bitmap-font descriptions: a file is parsed whole or refused with a reason; a
// parsed one has its pages, keeps every glyph on an existing page (and inside
// it when the page size is declared), and lays out its own glyphs sanely.
#include <algorithm>
#include <cmath>
#include <string>

#include "FuzzTargets.h"
#include "render/bmfont_parser.h"
#include "render/text_layout.h"

namespace zwfuzz {
namespace {

// Builds a text of about 300 characters at most from the font's own glyph ids, adding a space
// whenever the length reaches a multiple of 7 so that there are word breaks. Returns the first
// fault found, or an empty string.
std::string checkLayout(const zw::bmfont::Font& font) {
    std::u32string text;
    for (const auto& [id, g] : font.glyphs) {
        if (text.size() >= 300) break;
        text += id;
        if (text.size() % 7 == 0) text += U' ';
    }
    zw::text::GlyphMeasure measure;
    // A character without a glyph, such as the added space in a font that has none, advances by 0.
    measure.advance = [&font](char32_t c) {
        const zw::bmfont::Glyph* g = font.find(c);
        return g ? static_cast<float>(g->xadvance) : 0.f;
    };
    measure.kerning = [&font](char32_t a, char32_t b) { return static_cast<float>(font.kerning(a, b)); };
    // Width 0 lays out without wrapping, 1 is too narrow for nearly any glyph and forces breaks
    // inside words, and 97 gives more ordinary lines.
    for (float width : {0.f, 1.f, 97.f}) {
        zw::text::TextLayout layout = zw::text::layoutText(text, width, measure);
        if (layout.lineOf.size() != text.size() || layout.penX.size() != text.size())
            return "the layout lost characters";
        for (const auto& line : layout.lines)
            if (line.begin > line.end || line.end > text.size()) return "a laid-out line outside the text";
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A line of -1 is allowed, since it marks a character on no line. The cast to int
            // keeps that comparison signed; against a size_t, -1 would become a huge number and
            // fail.
            if (layout.lineOf[i] >= static_cast<int>(layout.lines.size())) return "a character on a missing line";
            if (!std::isfinite(layout.penX[i])) return "a pen position that is not finite";
        }
        // At width 0 the box is empty, so the text's own size is used. Only the number of placed
        // lines is checked here.
        auto frame = zw::text::placeText(layout, static_cast<float>(font.lineHeight), zw::Size(width, 0.f),
                                         zw::TextHAlignment::CENTER, zw::TextVAlignment::TOP);
        if (frame.lineX.size() != layout.lines.size()) return "the layout placed a different number of lines";
    }
    return {};
}

}  // namespace

FuzzResult fuzzBitmapFont(const uint8_t* data, std::size_t size) {
    std::string why;
    auto font = zw::bmfont::parse(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    FuzzResult result;
    if (!font) {
        if (why.empty()) result.fault = "a file refused without a reason";
        return result;
    }
    result.accepted = true;
    // The checks run from the basic to the dependent, and the first fault is the one kept.
    if (font->pages.empty() || std::any_of(font->pages.begin(), font->pages.end(), [](auto& p) { return p.empty(); }))
        result.fault = "a font without all its pages";
    else if (std::any_of(font->pages.begin(), font->pages.end(), [](auto& p) { return !staysInsideFolder(p); }))
        result.fault = "a page picture outside the font's folder";
    else if (font->lineHeight < 1)
        result.fault = "a font without a line height";
    // This comes before the page-fit and layout checks, so those only see glyphs whose page index
    // exists.
    for (const auto& [id, g] : font->glyphs)
        if (result.fault.empty() && (g.page < 0 || g.page >= static_cast<int>(font->pages.size())))
            result.fault = "a glyph on a missing page";
    // A page size counts as declared only when both sides are positive; without one there is
    // nothing to hold the glyphs against.
    if (result.fault.empty() && font->scaleW > 0 && font->scaleH > 0)
        for (int p = 0; p < static_cast<int>(font->pages.size()); ++p)
            if (!zw::bmfont::glyphsFitPage(*font, p, font->scaleW, font->scaleH, nullptr))
                result.fault = "a glyph outside its declared page";
    // Layout is tried only on a font that passed everything above, so a fault from it points at
    // the measuring or the placing.
    if (result.fault.empty()) result.fault = checkLayout(*font);
    return result;
}

}  // namespace zwfuzz
