// Every character of every text the game can show has a glyph: in the body and
// the title font, or else in the fallback that labels fall back to. The texts
// are the code's string literals and the strings of the content files.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "SourceScan.h"
#include "zw/AssetCheck.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"

namespace zwtest {
namespace {

struct GameFont {
    const char* name;
    int face;
};
const GameFont kBody{"fonts/body.otf", 0};
const GameFont kTitle{"fonts/title.otf", 0};
const GameFont kFallback{"fonts/fallback.ttc", 0};

// Strict UTF-8: a text with bad bytes would show replacement marks.
std::optional<std::u32string> decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c >= 0xC2 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
        char32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        out += cp;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

std::string utf8(char32_t cp) {
    if (cp < 0x80) return std::string(1, static_cast<char>(cp));
    if (cp < 0x800) return {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    if (cp < 0x10000)
        return {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                static_cast<char>(0x80 | (cp & 0x3F))};
    return {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
}

std::vector<FoundText> gameTexts(std::string& problems) {
    std::vector<FoundText> texts = literalsOfFolders(kCodeFolders);
    for (const std::string& rel : filesUnder(sourceDir() + "res", ".plist")) {
        std::string error;
        auto found = plistStrings(sourceDir() + "res/" + rel, "res/" + rel, &error);
        if (!error.empty()) problems += "  " + error + "\n";
        texts.insert(texts.end(), found.begin(), found.end());
    }
    return texts;
}

class TextCoverage : public ::testing::Test {
protected:
    // The characters of `chars` the font lacks; a font that does not open fails the test.
    std::u32string missingIn(const GameFont& font, const std::u32string& chars) {
        std::string path = zw::FileUtils::instance().fullPathForFilename(font.name);
        if (path.empty()) {
            ADD_FAILURE() << font.name << " is not there: run scripts/fonts (after scripts/setup)";
            return chars;
        }
        auto missing = zw::missingGlyphs(path, font.face, chars);
        if (!missing) {
            ADD_FAILURE() << font.name << " (" << path << ") does not open as a font";
            return chars;
        }
        return *missing;
    }
    zw::LogCapture logs_;
};

TEST_F(TextCoverage, EveryCharacterOfEveryGameTextHasAGlyph) {
    std::string problems;
    std::vector<FoundText> texts = gameTexts(problems);
    ASSERT_FALSE(texts.empty());

    std::map<char32_t, std::vector<std::string>> usedAt;  // character -> where it appears
    for (const FoundText& t : texts) {
        auto chars = decode(t.text);
        if (!chars) {
            problems += "  " + t.where + ": not valid UTF-8\n";
            continue;
        }
        for (char32_t cp : *chars)
            if (!isControl(cp)) usedAt[cp].push_back(t.where);
    }
    std::u32string all;
    for (const auto& [cp, where] : usedAt) all += cp;

    std::u32string noBody = missingIn(kBody, all), noTitle = missingIn(kTitle, all);
    std::u32string noFallback = missingIn(kFallback, noBody + noTitle);
    for (char32_t cp : noFallback) {
        const auto& where = usedAt[cp];
        problems += zw::format("  U+%04X '%s' is in neither %s nor %s; used at %s", static_cast<unsigned>(cp),
                               utf8(cp).c_str(), noBody.find(cp) != std::u32string::npos ? kBody.name : kTitle.name,
                               kFallback.name, where.front().c_str());
        if (where.size() > 1) problems += zw::format(" and %zu more places", where.size() - 1);
        problems += "\n";
    }
    EXPECT_TRUE(problems.empty()) << "game texts that cannot be drawn:\n" << problems;
}

// The check must see a gap: the fallback covers the signs the body font lacks,
// and a character no font has is reported.
TEST_F(TextCoverage, ACharacterNoFontHasIsFound) {
    const std::u32string privateUse = U"\U000F0000";
    EXPECT_EQ(missingIn(kFallback, U"A\u2605\u266A\u301C" + privateUse), privateUse);
}

}  // namespace
}  // namespace zwtest
