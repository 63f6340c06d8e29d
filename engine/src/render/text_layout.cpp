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
    const PhraseMarks& phrases;

    float kern(std::size_t i, std::size_t lineStart) const {
        // The first character of a line has no neighbour on that line, so it gets no kerning.
        if (i == lineStart || !measure.kerning) return 0.f;
        return measure.kerning(text[i - 1], text[i]);
    }

    // A break before text[j] (j > 0) that the line rules allow and, where the
    // text's phrases are known, that falls after a space or between two phrases.
    bool mayBreakBefore(std::size_t j) const {
        if (!canBreakBetween(text[j - 1], text[j])) return false;
        return phrases.empty() || isBreakingSpace(text[j - 1]) || phrases[j] == PhraseMark::Start;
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

    // The last cut of a phrase in (from, j] that the line rules allow; 0 when none.
    std::size_t lastCut(std::size_t from, std::size_t j) const {
        if (phrases.empty()) return 0;
        for (std::size_t k = j; k > from; --k) {
            if (phrases[k] == PhraseMark::Cut && canBreakBetween(text[k - 1], text[k])) return k;
        }
        return 0;
    }

    // True when the phrase that begins at p (up to the next break allowed, a space
    // or a line break) is wider than a whole line.
    bool phraseOverflowsALine(std::size_t p) const {
        float x = 0.f;
        for (std::size_t j = p; j < text.size(); ++j) {
            char32_t c = text[j];
            if (c == U'\n' || isBreakingSpace(c) || (j > p && mayBreakBefore(j))) return false;
            x += measure.advance(c) + kern(j, p);
            if (x > maxWidth + kFitSlack) return true;
        }
        return false;
    }

    // Where a line that overflows before text[j] ends: at the last break allowed
    // on it, except that a phrase too long for any line is cut on this line where
    // it has a cut; inside a phrase longer than the line, at its last cut on the
    // line, else by character.
    std::size_t overflowBreak(std::size_t lineStart, std::size_t lastBreak, std::size_t j) const {
        if (lastBreak > lineStart) {
            bool phraseBreak = !phrases.empty() && !isBreakingSpace(text[lastBreak - 1]);
            if (phraseBreak && phraseOverflowsALine(lastBreak)) {
                if (std::size_t cut = lastCut(lastBreak, j)) return cut;
            }
            return lastBreak;
        }
        if (std::size_t cut = lastCut(lineStart, j)) return cut;
        return characterBreak(lineStart, j);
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
            if (j > lineStart && ink && mayBreakBefore(j)) lastBreak = j;
            float w = measure.advance(c) + kern(j, lineStart);
            if (maxWidth > 0.f && !isBreakingSpace(c) && j > lineStart && x + w > maxWidth + kFitSlack) {
                return overflowBreak(lineStart, lastBreak, j);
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

TextLayout layoutText(const std::u32string& text, float maxWidth, const GlyphMeasure& measure,
                      const PhraseMarks& phrases) {
    TextLayout out;
    out.lineOf.assign(text.size(), -1);
    out.penX.assign(text.size(), 0.f);
    if (text.empty()) return out;
    static const PhraseMarks kUnknown;
    LineBreaker breaker{text, maxWidth, measure, phrases.size() == text.size() ? phrases : kUnknown};
    std::size_t start = 0;
    while (true) {
        std::size_t end = breaker.lineEnd(start);
        out.lines.push_back({start, end, 0.f});
        measureLine(text, measure, out, static_cast<int>(out.lines.size()) - 1);
        if (end >= text.size()) break;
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
