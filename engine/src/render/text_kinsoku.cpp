#include "render/text_kinsoku.h"

#include <string_view>

namespace zw::text {

namespace {

bool oneOf(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

// Closing brackets and quotes, Japanese and Latin punctuation, small kana,
// iteration marks and the long-vowel mark.
constexpr std::u32string_view kNoStart =
    U"。、．，」』）］｝〕〉》】〙〗〟’”｠»"
    U"！？：；・‥…ー〜～ゝゞヽヾ々〻"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"｡｣､･ｧｨｩｪｫｯｬｭｮｰﾞﾟ"
    U")]}>,.!?:;%";

// Opening brackets and quotes.
constexpr std::u32string_view kNoEnd = U"「『（［｛〔〈《【〘〖〝‘“｟«｢([{<";

}  // namespace

bool isBreakingSpace(char32_t c) { return c == U' ' || c == U'\t'; }

bool breaksByCharacter(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)     // CJK radicals, punctuation, kana, kanji
           || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)  // full-width and half-width forms
           || (c >= 0x20000 && c <= 0x3FFFF);  // kanji outside the BMP
}

bool isLineStartForbidden(char32_t c) { return oneOf(kNoStart, c); }

bool isLineEndForbidden(char32_t c) { return oneOf(kNoEnd, c); }

bool canBreakBetween(char32_t a, char32_t b) {
    if (isBreakingSpace(b)) return false;  // a wrap happens after the spaces
    if (isLineStartForbidden(b) || isLineEndForbidden(a)) return false;
    if (isBreakingSpace(a)) return true;
    return breaksByCharacter(a) || breaksByCharacter(b);
}

}  // namespace zw::text
