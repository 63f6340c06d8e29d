// Phrases for line breaking. Text written without spaces (Japanese) may break
// between any two characters; told where its phrases begin, the labels break it
// only between phrases where a line allows. A phrase too long for a line is cut
// at one of its cuts (the places inside it best broken), else by character. The
// line-start and line-end rules hold either way. The engine keeps no phrases of
// its own: the game installs a provider that knows its texts.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace zw {

// Byte offsets into a UTF-8 text. Offsets that fall inside a character or
// outside the text are ignored.
struct TextPhrases {
    std::vector<std::size_t> starts;  // where phrases begin; empty: the text is not known
    std::vector<std::size_t> cuts;    // inside phrases: where one too long for a line may be cut
};

using PhraseProvider = std::function<TextPhrases(std::string_view text)>;

// One provider for the process; nullptr removes it. It is asked when a label that
// wraps (a width above 0) lays out a text holding such characters, once per text;
// labels laid out before keep their lines until their text changes.
void setPhraseProvider(PhraseProvider provider);

}  // namespace zw
