// Line-breaking classes for text wrapping. Latin text breaks at spaces; Japanese
// (kana, kanji, full-width forms) may break between any two characters, except
// that some characters may not begin a line (closing brackets, punctuation,
// small kana, the long-vowel mark) and some may not end one (opening brackets).
#pragma once

namespace zw::text {

// Collapsible spaces where Latin text breaks (not the full-width space).
bool isBreakingSpace(char32_t c);
// Scripts written without spaces: a line may break before or after them.
bool breaksByCharacter(char32_t c);
// May not be the first character of a line.
bool isLineStartForbidden(char32_t c);
// May not be the last character of a line.
bool isLineEndForbidden(char32_t c);
// True when a line may break between a and b (b would begin the next line).
bool canBreakBetween(char32_t a, char32_t b);

}  // namespace zw::text
