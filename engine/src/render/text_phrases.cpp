/*
 * Turns the byte offsets an installed provider returns for a UTF-8 text into one mark per decoded
 * character, indexed in step with the text. An empty result means unknown phrases, on which the
 * layout falls back to its plain line rules. Starts are marked before cuts and a mark is only ever
 * raised, so a start survives a cut at the same place.
 */
#include "render/text_phrases.h"

#include <algorithm>
#include <utility>

#include "render/text_kinsoku.h"
#include "render/text_utf8.h"
#include "zw/TextPhrases.h"

namespace zw {

namespace {

PhraseProvider& installedProvider() {
    // Never deleted, so the provider stays usable during static destruction.
    static auto* provider = new PhraseProvider();
    return *provider;
}

}  // namespace

void setPhraseProvider(PhraseProvider provider) { installedProvider() = std::move(provider); }

namespace text {

namespace {

// Puts `mark` on every character that begins at one of `offsets`, unless it has
// a stronger one.
void markAt(std::vector<std::size_t> offsets, const std::vector<DecodedChar>& decoded, PhraseMark mark,
            PhraseMarks& marks) {
    std::sort(offsets.begin(), offsets.end());
    std::size_t next = 0;
    // Both lists ascend by byte, so one forward cursor is enough; with characters at bytes 0 and
    // 3, an offset of 1 matches neither and is skipped.
    for (std::size_t i = 0; i < decoded.size() && i < marks.size(); ++i) {
        while (next < offsets.size() && offsets[next] < decoded[i].byte) ++next;
        if (next < offsets.size() && offsets[next] == decoded[i].byte && marks[i] < mark) marks[i] = mark;
    }
}

}  // namespace

PhraseMarks phraseMarksOf(std::string_view utf8, const std::u32string& chars) {
    const PhraseProvider& provider = installedProvider();
    if (!provider || chars.empty() || std::none_of(chars.begin(), chars.end(), breaksByCharacter)) return {};
    TextPhrases phrases = provider(utf8);
    if (phrases.starts.empty()) return {};
    const std::vector<DecodedChar> decoded = decodeUtf8(utf8);
    PhraseMarks marks(chars.size(), PhraseMark::None);
    // The text's first character begins a phrase even when the provider leaves out offset 0.
    marks[0] = PhraseMark::Start;
    markAt(std::move(phrases.starts), decoded, PhraseMark::Start, marks);
    markAt(std::move(phrases.cuts), decoded, PhraseMark::Cut, marks);
    return marks;
}

}  // namespace text
}  // namespace zw
