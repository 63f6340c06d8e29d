/*
 * Decodes UTF-8 one character at a time and records where each starts, in bytes and in UTF-16
 * units; the other decoding functions are passes over that one list, so their counts agree. Bad
 * input does not stop the decoding, because each step consumes at least the lead byte. Encoding a
 * single codepoint works the other way and shares no state with the rest.
 */
#include "render/text_utf8.h"

namespace zw::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b) { return (b & 0xC0u) == 0x80u; }

// Decodes one character at s[i], advancing i; invalid input yields U+FFFD and
// consumes the lead byte plus any continuation bytes that belonged to it.
char32_t decodeOne(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80u) return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte's high bits tell how many bytes follow and its low bits start the codepoint;
    // min is the smallest value that needs that length.
    if ((lead & 0xE0u) == 0xC0u) { extra = 1; cp = lead & 0x1Fu; min = 0x80; }
    else if ((lead & 0xF0u) == 0xE0u) { extra = 2; cp = lead & 0x0Fu; min = 0x800; }
    else if ((lead & 0xF8u) == 0xF0u) { extra = 3; cp = lead & 0x07u; min = 0x10000; }
    else return kReplacement;  // stray continuation byte or invalid lead
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed and is decoded next on its own: E3 81
        // 41 gives U+FFFD, then 'A'.
        if (i >= s.size() || !isContinuation(static_cast<unsigned char>(s[i]))) return kReplacement;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    // Overlong forms, surrogates and values past Unicode's end are replaced: C0 80 yields 0, below
    // its min of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

}  // namespace

std::vector<DecodedChar> decodeUtf8(std::string_view s) {
    std::vector<DecodedChar> out;
    out.reserve(s.size());
    std::size_t i = 0;
    int pos = 0;
    while (i < s.size()) {
        const std::size_t start = i;
        char32_t cp = decodeOne(s, i);
        out.push_back({cp, pos, start});
        // A surrogate pair takes two positions: in 'a', U+1F600, 'b' the characters sit at 0, 1
        // and 3.
        pos += cp > 0xFFFF ? 2 : 1;
    }
    return out;
}

std::u32string toUtf32(std::string_view s) {
    std::u32string out;
    for (const auto& d : decodeUtf8(s)) out.push_back(d.cp);
    return out;
}

int utf16Length(std::string_view s) {
    int n = 0;
    for (const auto& d : decodeUtf8(s)) n += d.cp > 0xFFFF ? 2 : 1;
    return n;
}

int splitLetters(std::string_view s, std::u32string& chars, std::vector<int>& utf16) {
    chars.clear();
    utf16.clear();
    int length = 0;
    for (const auto& d : decodeUtf8(s)) {
        chars.push_back(d.cp);
        utf16.push_back(d.utf16);
        // The end of the latest character, so the last pass leaves the whole length; an empty text
        // keeps 0.
        length = d.utf16 + (d.cp > 0xFFFF ? 2 : 1);
    }
    return length;
}

std::string toUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // For example U+3042 becomes E3 81 82.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace zw::text
