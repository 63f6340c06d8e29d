// The labels' side of the phrase provider (zw/TextPhrases.h): the provider's byte
// offsets turned into one mark per character for the text layout.
#pragma once

#include <string>
#include <string_view>

#include "render/text_layout.h"

namespace zw::text {

// Phrase marks of `utf8`, whose characters are `chars` (as splitLetters decodes
// them); empty when no provider is installed, no character of the text breaks by
// character, or the provider does not know the text.
PhraseMarks phraseMarksOf(std::string_view utf8, const std::u32string& chars);

}  // namespace zw::text
