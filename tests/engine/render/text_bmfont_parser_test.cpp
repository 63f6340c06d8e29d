// The bitmap-font description reader: a good file, then one malformed variant
// per fault; each must be rejected as a whole with a reason.
#include <gtest/gtest.h>

#include "render/bmfont_parser.h"
#include "text_variant.h"

namespace zw::bmfont {
namespace {

// Checks the bitmap-font reader on one good description, on variants with a single edit, and
// against a page size given apart from the text. Glyph 12354 touches both page edges exactly, 100
// + 28 = 128 and 30 + 34 = 64, so moving or growing it by one pixel must fail. The text also
// carries CRLF line ends, a quoted file name with a space, an empty glyph for the space and an
// unknown last line, all of which must be accepted.
const char* const kGood =
    "info face=\"Push Gold\" size=32 bold=0 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=40 base=31 scaleW=128 scaleH=64 pages=1 packed=0\r\n"
    "page id=0 file=\"push gold.png\"\r\n"
    "chars count=3\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\r\n"
    "char id=65   x=10 y=2 width=20 height=30 xoffset=-1 yoffset=4 xadvance=21 page=0\r\n"
    "char id=12354 x=100 y=30 width=28 height=34 xoffset=1 yoffset=2 xadvance=30 page=0\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=65 amount=-2\r\n"
    "future tag=ignored\r\n";

TEST(BmFontParser, ReadsAGoodFile) {
    std::string error;
    auto font = parse(kGood, &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->face, "Push Gold");
    EXPECT_EQ(font->lineHeight, 40);
    EXPECT_EQ(font->base, 31);
    ASSERT_EQ(font->pages.size(), 1u);
    EXPECT_EQ(font->pages[0], "push gold.png");
    // U'あ' is code point 12354, the last char line of the text.
    ASSERT_NE(font->find(U'あ'), nullptr);
    const Glyph* a = font->find(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(a->height, 30);
    EXPECT_EQ(a->xoffset, -1);
    EXPECT_EQ(a->xadvance, 21);
    EXPECT_EQ(font->kerning(U'A', U'A'), -2);
    // A pair with no kerning line gives 0, so callers can add the result without checking, whereas
    // a glyph that is not in the font gives null.
    EXPECT_EQ(font->kerning(U'A', U' '), 0);
    EXPECT_EQ(font->find(U'B'), nullptr);
}

using rendertest::BadCase;

class BmFontMalformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(BmFontMalformed, RejectsTheFile) {
    const BadCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(parse(rendertest::replaced(kGood, c.from, c.to), &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
}

// The rectangle edits push glyph 12354 to 101 + 28 = 129 or 30 + 35 = 65, one past the page.
// 1114112 is 0x110000, the first value above the Unicode range. The NUL case passes its length of
// 7, since a plain literal would stop at the NUL and give "fu"; it sits in a line that is
// otherwise ignored, so unknown lines are still checked for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BmFontMalformed,
    ::testing::Values(
        BadCase{"no common line", "common lineHeight=40", "xcommon lineHeight=40"},
        BadCase{"zero line height", "lineHeight=40", "lineHeight=0"},
        BadCase{"line height not a number", "lineHeight=40", "lineHeight=4O"},
        BadCase{"huge number", "xadvance=21", "xadvance=99999999999999999999"},
        BadCase{"bare word", "packed=0", "packed"},
        BadCase{"unterminated quote", "file=\"push gold.png\"", "file=\"push gold.png"},
        BadCase{"no page line", "page id=0", "pagex id=0"},
        BadCase{"page file climbs out", "\"push gold.png\"", "\"../../etc/passwd\""},
        BadCase{"absolute page file", "\"push gold.png\"", "\"/tmp/x.png\""},
        BadCase{"page index too large", "page id=0", "page id=1000"},
        BadCase{"more pages than declared", "chars count=3", "page id=1 file=\"b.png\"\nchars count=3"},
        BadCase{"char on a missing page", "xadvance=21 page=0", "xadvance=21 page=1"},
        BadCase{"negative rectangle", "x=10 y=2", "x=-10 y=2"},
        BadCase{"rectangle past the page width", "x=100 y=30 width=28", "x=101 y=30 width=28"},
        BadCase{"rectangle past the page height", "height=34", "height=35"},
        BadCase{"codepoint out of range", "char id=65 ", "char id=1114112 "},
        BadCase{"char without id", "char id=65 ", "char "},
        BadCase{"kerning without amount", "amount=-2", ""},
        BadCase{"NUL byte", "future", std::string("fu\0ture", 7)}));

// The parser can compare glyphs only with the scaleW and scaleH written in the text, so this
// second check takes the size of the picture itself. At width 127 glyph 65 still fits, ending at
// 30, and glyph 12354 ends at 128 and must be the one named in the error.
TEST(BmFontParser, ChecksGlyphsAgainstTheRealPageSize) {
    auto font = parse(kGood, nullptr);
    ASSERT_TRUE(font);
    std::string error;
    EXPECT_TRUE(glyphsFitPage(*font, 0, 128, 64, &error));
    EXPECT_FALSE(glyphsFitPage(*font, 0, 127, 64, &error));
    EXPECT_NE(error.find("12354"), std::string::npos);
}

}  // namespace
}  // namespace zw::bmfont
