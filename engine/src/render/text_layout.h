// Glyph layout shared by the TrueType and the bitmap-font labels, free of any
// font library: it breaks a text into lines at a width (Latin by word, a word
// longer than the line by character, Japanese between phrases where they are
// known and else by character, with the line-start and line-end rules) and
// places the lines in a box by alignment.
// Units are whatever the measure returns (design units for labels).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "zw/Label.h"
#include "zw/Math.h"

namespace zw::text {

struct GlyphMeasure {
    std::function<float(char32_t)> advance;
    // Extra space between a and b on the same line; may be empty (no kerning).
    std::function<float(char32_t, char32_t)> kerning;
};

struct TextLayout {
    struct Line {
        std::size_t begin = 0, end = 0;  // characters [begin, end) belong to this line
        float width = 0.f;               // without trailing spaces
    };
    std::vector<Line> lines;
    // Per character: its line (-1 for line breaks) and its pen x from the line start.
    std::vector<int> lineOf;
    std::vector<float> penX;
    float width = 0.f;  // widest line
};

// One mark per character of a text: a phrase begins there, or a phrase too long
// for a line may be cut there (zw/TextPhrases.h). Empty when the phrases are
// unknown: text written without spaces then breaks between any two characters.
enum class PhraseMark : unsigned char { None, Cut, Start };
using PhraseMarks = std::vector<PhraseMark>;

// maxWidth <= 0 wraps only at explicit line breaks. An empty text has no lines;
// a text ending in "\n" ends with an empty line. Marks of another length than the
// text count as unknown.
TextLayout layoutText(const std::u32string& text, float maxWidth, const GlyphMeasure& measure,
                      const PhraseMarks& phrases = {});

struct TextFrame {
    Size contentSize;          // the box where given, else the text's own size
    std::vector<float> lineX;  // left end of each line
    float top = 0.f;           // top of the first line; line k's top is top - k * lineHeight
    float lineHeight = 0.f;

    // Where character i of the layout placed here starts: x its pen, y the top of
    // its line. For characters on a line (lineOf[i] >= 0).
    Vec2 penAt(const TextLayout& layout, std::size_t i) const;
};

// Box sides of 0 follow the text. Text taller than the box overflows it as the
// vertical alignment says (downwards when top-aligned).
TextFrame placeText(const TextLayout& layout, float lineHeight, const Size& box, TextHAlignment h,
                    TextVAlignment v);

}  // namespace zw::text
