/*
 * Breaks text into lines, records where each character's pen falls, then places the lines in a
 * box. layoutText alternates between LineBreaker, which finds where a line ends, and measureLine,
 * which fills in that line's width and pen positions. placeText needs only the finished layout, so
 * the same layout can be placed again with another box or alignment. penAt combines the two
 * results and must be given the layout its frame was made from.
 */
#include "render/text_layout.h"

#include <algorithm>

#include "render/text_kinsoku.h"

namespace zw::text {

namespace {

constexpr float kFitSlack = 0.01f;  // rounding room when a line fits exactly

struct LineBreaker {
    const std::u32string& text;
    float maxWidth;
    const GlyphMeasure& measure;

    float kern(std::size_t i, std::size_t lineStart) const {
        // The first character of a line has no neighbour on that line, so it gets no kerning.
        if (i == lineStart || !measure.kerning) return 0.f;
        return measure.kerning(text[i - 1], text[i]);
    }

    // A legal break inside [lineStart, j]: the last position k <= j where the
    // rules allow text[k] to begin a line; j itself when none (a forced break).
    std::size_t characterBreak(std::size_t lineStart, std::size_t j) const {
        for (std::size_t k = j; k > lineStart + 1; --k) {
            if (!isLineStartForbidden(text[k]) && !isLineEndForbidden(text[k - 1])) return k;
        }
        // lineEnd calls this with j past lineStart, so even a forced break leaves a character on
        // the line and layoutText moves forward.
        return j;
    }

    // End of the line starting at lineStart: the index of "\n", the text's end,
    // or the first character of the next line.
    std::size_t lineEnd(std::size_t lineStart) const {
        float x = 0.f;
        std::size_t lastBreak = 0;  // 0: none yet (a break at lineStart is meaningless)
        bool ink = false;
        for (std::size_t j = lineStart; j < text.size(); ++j) {
            char32_t c = text[j];
            if (c == U'\n') return j;
            // Requiring ink first keeps leading spaces from being split off as a line of their
            // own.
            if (j > lineStart && ink && canBreakBetween(text[j - 1], c)) lastBreak = j;
            float w = measure.advance(c) + kern(j, lineStart);
            // Spaces may run past the width, and a first character wider than the line stays on
            // it. With advances of 10 and maxWidth 50, "ab cdef" overflows at "e" and breaks
            // before "c", the last recorded break.
            if (maxWidth > 0.f && !isBreakingSpace(c) && j > lineStart && x + w > maxWidth + kFitSlack) {
                return lastBreak > lineStart ? lastBreak : characterBreak(lineStart, j);
            }
            if (!isBreakingSpace(c)) ink = true;
            x += w;
        }
        return text.size();
    }
};

void measureLine(const std::u32string& text, const GlyphMeasure& measure, TextLayout& out, int lineIndex) {
    TextLayout::Line& line = out.lines[lineIndex];
    float x = 0.f;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        if (i > line.begin && measure.kerning) x += measure.kerning(text[i - 1], text[i]);
        out.lineOf[i] = lineIndex;
        out.penX[i] = x;
        x += measure.advance(text[i]);
        // Spaces move the pen but widen the line only once ink follows, so trailing ones do not
        // affect alignment.
        if (!isBreakingSpace(text[i])) line.width = x;
    }
    out.width = std::max(out.width, line.width);
}

}  // namespace

TextLayout layoutText(const std::u32string& text, float maxWidth, const GlyphMeasure& measure) {
    TextLayout out;
    out.lineOf.assign(text.size(), -1);
    out.penX.assign(text.size(), 0.f);
    if (text.empty()) return out;
    LineBreaker breaker{text, maxWidth, measure};
    std::size_t start = 0;
    while (true) {
        std::size_t end = breaker.lineEnd(start);
        out.lines.push_back({start, end, 0.f});
        measureLine(text, measure, out, static_cast<int>(out.lines.size()) - 1);
        if (end >= text.size()) break;
        // A line break is skipped, while at a wrap the next line starts with the character at
        // `end` itself. For "a\n" the lines are [0, 1) and the empty [2, 2).
        start = text[end] == U'\n' ? end + 1 : end;
        if (start == text.size() && text[end] == U'\n') {
            out.lines.push_back({start, start, 0.f});  // the empty line after a final "\n"
            break;
        }
    }
    return out;
}

TextFrame placeText(const TextLayout& layout, float lineHeight, const Size& box, TextHAlignment h,
                    TextVAlignment v) {
    TextFrame frame;
    frame.lineHeight = lineHeight;
    float blockHeight = lineHeight * static_cast<float>(layout.lines.size());
    frame.contentSize.width = box.width > 0.f ? box.width : layout.width;
    frame.contentSize.height = box.height > 0.f ? box.height : blockHeight;
    for (const auto& line : layout.lines) {
        // Negative when a line is wider than the box; centred and right-aligned lines then start
        // left of 0.
        float room = frame.contentSize.width - line.width;
        float x = h == TextHAlignment::LEFT ? 0.f : h == TextHAlignment::CENTER ? room * 0.5f : room;
        frame.lineX.push_back(x);
    }
    float H = frame.contentSize.height;
    // With box height 100 and two lines of 20, top is 100, 70 or 40 for top, centre and bottom.
    frame.top = v == TextVAlignment::TOP ? H : v == TextVAlignment::CENTER ? (H + blockHeight) * 0.5f : blockHeight;
    return frame;
}

Vec2 TextFrame::penAt(const TextLayout& layout, std::size_t i) const {
    const int line = layout.lineOf[i];
    return {lineX[line] + layout.penX[i], top - static_cast<float>(line) * lineHeight};
}

}  // namespace zw::text
