// UTF-8 decoding for labels. Text positions are counted in UTF-16 units, as the
// typewriter addresses letters: a character outside the BMP takes two positions.
// Bytes that are not valid UTF-8 decode as U+FFFD, one per bad sequence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zw::text {

struct DecodedChar {
    char32_t cp = 0;
    int utf16 = 0;          // UTF-16 position of the character's first unit
    std::size_t byte = 0;   // offset of its first byte in the UTF-8 text
};

std::vector<DecodedChar> decodeUtf8(std::string_view s);
// Codepoints only.
std::u32string toUtf32(std::string_view s);
// Number of UTF-16 units of the decoded text.
int utf16Length(std::string_view s);
// A label's letters: the characters of `s` and the UTF-16 position of each (both
// replaced); returns the UTF-16 length of the whole text.
int splitLetters(std::string_view s, std::u32string& chars, std::vector<int>& utf16);
std::string toUtf8(char32_t cp);

}  // namespace zw::text
