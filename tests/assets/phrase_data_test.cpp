// The phrases of res/phrases.plist cover every Japanese text the game can show:
// the string literals of the game and the host's cards, and the strings of the
// content files. A text changed without running scripts/phrases fails here.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhraseBook.h"
#include "SourceScan.h"
#include "render/text_kinsoku.h"
#include "render/text_utf8.h"
#include "zw/Log.h"

namespace zwtest {
namespace {

const char* const kPhraseFile = "res/phrases.plist";

bool needsPhrases(const std::string& text) {
    const std::u32string chars = zw::text::toUtf32(text);
    return std::any_of(chars.begin(), chars.end(), zw::text::breaksByCharacter);
}

TEST(PhraseData, EveryJapaneseTextOfTheGameHasItsPhrases) {
    zw::LogCapture logs;
    PhraseBook book;
    ASSERT_TRUE(book.load(sourceDir() + kPhraseFile));
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();

    std::vector<FoundText> texts = literalsOfFolders({"Classes", "host/desktop"});
    for (const std::string& rel : filesUnder(sourceDir() + "res", ".plist")) {
        if ("res/" + rel == kPhraseFile) continue;
        std::string error;
        auto found = plistStrings(sourceDir() + "res/" + rel, "res/" + rel, &error);
        EXPECT_TRUE(error.empty()) << error;
        texts.insert(texts.end(), found.begin(), found.end());
    }
    std::size_t japanese = 0;
    std::string missing;
    for (const FoundText& t : texts) {
        if (!needsPhrases(t.text)) continue;
        ++japanese;
        if (!book.hasEntry(t.text)) missing += "  " + t.where + ": " + t.text + "\n";
    }
    EXPECT_GT(japanese, 200u);
    EXPECT_TRUE(missing.empty()) << kPhraseFile << " lacks these texts; run scripts/phrases:\n" << missing;
}

}  // namespace
}  // namespace zwtest
