// Line breaking and placement with a fixed-pitch measure (10 units a character,
// 5 for a space), so the expected lines can be read off the strings.
#include <gtest/gtest.h>

#include "render/text_kinsoku.h"
#include "render/text_layout.h"
#include "render/text_utf8.h"

namespace zw::text {
namespace {

// Leaves `kerning` unset, so a layout made with this measure alone has no pair adjustment. The
// widths in the cases below are plain sums: "abc def" is 30 + 5 + 30 = 65.
GlyphMeasure fixedPitch() {
    GlyphMeasure m;
    m.advance = [](char32_t c) { return c == U' ' ? 5.f : 10.f; };
    return m;
}

// Lays the text out and turns each line's half-open range of code-point indices back into UTF-8,
// so a case can state its result as strings. Width 0 means no wrapping.
std::vector<std::string> lines(const std::string& s, float width, const GlyphMeasure& m = fixedPitch(),
                               const PhraseMarks& phrases = {}) {
    std::u32string u = toUtf32(s);
    TextLayout layout = layoutText(u, width, m, phrases);
    std::vector<std::string> out;
    for (const auto& line : layout.lines) {
        std::string text;
        // Spaces at a line's end are dropped before comparing, so the cases do not depend on
        // whether a range includes the space it broke at. Spaces at the start of a line would
        // still show up as a mismatch.
        for (std::size_t i = line.begin; i < line.end; ++i) text += toUtf8(u[i]);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out.push_back(text);
    }
    return out;
}

struct WrapCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> expected;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksWhereExpected) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(lines(c.text, c.width), c.expected) << c.name;
}

// The kinsoku cases move a break backwards. In "あいう。えお" at 30, three characters fill the line, but
// 。 may not begin the next, so う goes down with it: "あい", "う。え", "お". In "あい「うえ」" the 「 goes down
// because it may not end a line, and then え follows because 」 may not start one. When no position
// is allowed, as in "。。。。", the width alone decides. A long Latin word moves to a fresh line
// before it is split, which is why "I" stands alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrapping,
    ::testing::Values(
        WrapCase{"no width never wraps", "one two three", 0.f, {"one two three"}},
        WrapCase{"latin by word", "one two three", 75.f, {"one two", "three"}},
        WrapCase{"exact fit stays on the line", "abc def", 65.f, {"abc def"}},
        WrapCase{"long word breaks by character", "abcdefghij", 40.f, {"abcd", "efgh", "ij"}},
        WrapCase{"long word after a short one", "I abcdefgh", 40.f, {"I", "abcd", "efgh"}},
        WrapCase{"explicit breaks", "ab\ncd\n\nef", 0.f, {"ab", "cd", "", "ef"}},
        WrapCase{"final line break adds an empty line", "ab\n", 0.f, {"ab", ""}},
        WrapCase{"japanese by character", "あいうえおかきく", 30.f, {"あいう", "えおか", "きく"}},
        WrapCase{"no line starts with 。", "あいう。えお", 30.f, {"あい", "う。え", "お"}},
        WrapCase{"no line starts with small kana", "あいっあ", 20.f, {"あ", "いっ", "あ"}},
        WrapCase{"no line starts with 」 or ー", "あい」でーす", 20.f, {"あ", "い」", "でー", "す"}},
        WrapCase{"no line ends with 「", "あい「うえ」", 30.f, {"あい", "「う", "え」"}},
        WrapCase{"japanese after latin", "Hi あいうえ", 40.f, {"Hi あ", "いうえ"}},
        WrapCase{"all forbidden still breaks", "。。。。", 20.f, {"。。", "。。"}}));

// Phrases written with "|" between them and "/" at their cuts: "あい|うえ/お" is
// the text "あいうえお" with a phrase beginning at う and a cut before お.
struct PhraseCase {
    const char* name;
    const char* phrases;
    float width;
    std::vector<std::string> expected;
};

class PhraseWrapping : public ::testing::TestWithParam<PhraseCase> {};

// Builds one mark per character, since the marks must match the text in length. A separator adds
// no character; it only sets the mark of the one after it. "あい|うえ/お" gives Start, None, Start,
// None, Cut.
TEST_P(PhraseWrapping, BreaksBetweenPhrases) {
    const PhraseCase& c = GetParam();
    std::string text;
    PhraseMarks marks;
    // The text's first character begins a phrase although no "|" stands before it.
    PhraseMark next = PhraseMark::Start;
    for (char32_t cp : toUtf32(c.phrases)) {
        if (cp == U'|' || cp == U'/') {
            next = cp == U'|' ? PhraseMark::Start : PhraseMark::Cut;
            continue;
        }
        text += toUtf8(cp);
        marks.push_back(next);
        next = PhraseMark::None;
    }
    EXPECT_EQ(lines(text, c.width, fixedPitch(), marks), c.expected) << c.name;
}

// A cut is used only when its phrase is longer than a whole line. In "あいう|えお/かき" at 50, えお would
// still fit after あいう, but the phrase is 40 wide and so moves down in one piece. In "あ|いう/えお/かき"
// at 40 the phrase is 60 wide, so it starts behind あ and is cut after いう, where the line holds 30
// and えお would make it 50. With no cut to use, the phrase starts a new line and breaks by
// character, still under the kinsoku rules.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhraseWrapping,
    ::testing::Values(
        PhraseCase{"a phrase is not split", "きょうは|いい|てんき", 40.f, {"きょうは", "いい", "てんき"}},
        PhraseCase{"phrases share a line where they fit", "きょうは|いい|てんき", 60.f, {"きょうはいい", "てんき"}},
        PhraseCase{"a phrase that fits a line moves down whole, uncut", "あいう|えお/かき", 50.f,
                   {"あいう", "えおかき"}},
        PhraseCase{"a phrase too long for a line is cut on it", "あ|いう/えお/かき", 40.f, {"あいう", "えおかき"}},
        PhraseCase{"inside a phrase longer than the line, at its last cut", "いう/えお/かき/くけ", 50.f,
                   {"いうえお", "かきくけ"}},
        PhraseCase{"a long phrase without cuts moves down and breaks by character", "あ|いうえおかきくけ", 40.f,
                   {"あ", "いうえお", "かきくけ"}},
        PhraseCase{"no line starts with 。 when a phrase ending in it is cut", "あいう。|えお", 30.f,
                   {"あい", "う。", "えお"}},
        PhraseCase{"spaces still break latin", "ab cd|あい", 40.f, {"ab", "cdあい"}}));

// Three marks for five characters cannot be matched up, so the layout falls back to breaking by
// character: three fit in 30 and the first line ends at index 3.
TEST(TextLayout, PhrasesOfAnotherLengthAreIgnored) {
    std::u32string u = U"あいうえお";
    const PhraseMarks wrong(3, PhraseMark::Start);
    TextLayout layout = layoutText(u, 30.f, fixedPitch(), wrong);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].end, 3u);
}

// Pen positions count from the start of their own line. A advances 10 and the pair takes 3 back,
// so V is at 7, the space at 17, the second A at 22, and the line ends at 32. The line break keeps
// its index in the arrays but belongs to no line.
TEST(TextLayout, PenPositionsAndKerningFollowTheMeasure) {
    GlyphMeasure m = fixedPitch();
    m.kerning = [](char32_t a, char32_t b) { return a == U'A' && b == U'V' ? -3.f : 0.f; };
    std::u32string u = U"AV A\nB";
    TextLayout layout = layoutText(u, 0.f, m);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.penX[1], 7.f);  // V pulled in by the kerning pair
    EXPECT_FLOAT_EQ(layout.penX[3], 22.f);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 32.f);
    EXPECT_EQ(layout.lineOf[4], -1);  // the line break itself
    EXPECT_EQ(layout.lineOf[5], 1);
    EXPECT_FLOAT_EQ(layout.penX[5], 0.f);
    EXPECT_FLOAT_EQ(layout.width, 32.f);
}

// "ab" is 20 wide and the two spaces would carry the pen to 30, past the limit of 25. They neither
// widen the first line nor open the second, which begins at index 4 with "c".
TEST(TextLayout, TrailingSpacesDoNotCountTowardsTheWidth) {
    std::u32string u = U"ab  cd";
    TextLayout layout = layoutText(u, 25.f, fixedPitch());
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 20.f);
    EXPECT_EQ(layout.lines[1].begin, 4u);
}

struct PlaceCase {
    TextHAlignment h;
    TextVAlignment v;
    float line0X, line1X, top;
};

// `top` is the upper edge of the block of lines, measured upwards from the bottom of the box.
// Centred, a block of 40 in a height of 50 has its top at (50 + 40) / 2 = 45; at the bottom it is
// 40. Each line is aligned by its own width: centred, they start at (100 - 30) / 2 = 35 and (100 -
// 10) / 2 = 45.
TEST(TextLayout, PlacesLinesByAlignmentInTheBox) {
    // Lines of 30 and 10 units in a 100 x 50 box, line height 20 (block 40).
    std::u32string u = U"abc\nd";
    TextLayout layout = layoutText(u, 0.f, fixedPitch());
    const PlaceCase cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0.f, 0.f, 50.f},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 35.f, 45.f, 45.f},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 70.f, 90.f, 40.f},
    };
    for (const auto& c : cases) {
        TextFrame f = placeText(layout, 20.f, Size(100.f, 50.f), c.h, c.v);
        EXPECT_EQ(f.contentSize, Size(100.f, 50.f));
        EXPECT_FLOAT_EQ(f.lineX[0], c.line0X);
        EXPECT_FLOAT_EQ(f.lineX[1], c.line1X);
        EXPECT_FLOAT_EQ(f.top, c.top);
    }
    // Without a box the text's own size is the content, lines aligned in it.
    TextFrame own = placeText(layout, 20.f, Size(), TextHAlignment::CENTER, TextVAlignment::TOP);
    EXPECT_EQ(own.contentSize, Size(30.f, 40.f));
    EXPECT_FLOAT_EQ(own.lineX[1], 10.f);
    EXPECT_FLOAT_EQ(own.top, 40.f);
}

// The `utf16` offsets count a code point beyond the BMP as two units, so "b" after the emoji is at
// 3 and the whole is 4 long. Each ill-formed sequence in the last check gives a single U+FFFD, not
// one for each byte.
TEST(TextUtf8, CountsUtf16UnitsAndReplacesBadBytes) {
    // The literal is split before "b" because a hex escape takes in every hex digit that follows
    // it.
    auto d = decodeUtf8("a\xF0\x9F\x98\x80" "b");  // a, U+1F600, b
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].cp, U'\U0001F600');
    EXPECT_EQ(d[2].utf16, 3);
    EXPECT_EQ(utf16Length("a\xF0\x9F\x98\x80" "b"), 4);
    EXPECT_EQ(utf16Length("日本"), 2);
    // A lone continuation byte, a truncated sequence, an encoded surrogate, an overlong slash.
    EXPECT_EQ(toUtf32("\x80" "x\xE3\x81" "\xED\xA0\x80" "\xC0\xAF"),
              (std::u32string{0xFFFD, U'x', 0xFFFD, 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace zw::text
