// Japanese line breaking with the game's phrases: the phrase book matching shown
// texts to its entries (printf fields filled in, an item name brought in by a
// "%s"), and the message box breaking real texts of the game only between their
// phrases, 13 letters a line, at the phone's narrow and wide screens.
#include <string>
#include <vector>

#include "PhraseBook.h"
#include "TypeWriteSprite.h"
#include "component_fixture.h"
#include "zw/Label.h"
#include "zw/Sprite.h"
#include "zw/TextPhrases.h"

namespace {

// The text with "|" where a phrase begins (after the first) and "/" at each cut.
std::string marked(std::string_view text, const zw::TextPhrases& phrases) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool start = i > 0 && std::find(phrases.starts.begin(), phrases.starts.end(), i) != phrases.starts.end();
        bool cut = std::find(phrases.cuts.begin(), phrases.cuts.end(), i) != phrases.cuts.end();
        if (start) out += '|';
        else if (cut) out += '/';
        out += text[i];
    }
    return out;
}

zw::Value phrases(std::initializer_list<zw::Value> items) { return zw::Value(zw::ValueVector(items)); }

class PhraseBookTest : public zwtest::EngineTest {};

TEST_F(PhraseBookTest, MatchesShownTextsToEntriesAndTemplates) {
    PhraseBook book;
    ASSERT_TRUE(book.load(zw::ValueVector{
        phrases({"今日は", "いい", "天気"}),
        phrases({"カネが", "%d枚"}),
        phrases({"「カネ%d枚です。\n", "%s」"}),
        phrases({phrases({"特製", "プロテイン"})}),
        phrases({"'%s'を", "行う", "(成功:%.1f%%)"}),
    }));
    EXPECT_EQ(book.size(), 5u);
    struct Case {
        const char* shown;
        const char* expected;  // "" when nothing matches
    };
    const Case cases[] = {
        {"今日はいい天気", "今日は|いい|天気"},
        {"カネが12枚", "カネが|12枚"},
        {"カネが枚", ""},   // a number puts in at least one digit
        {"カネがX枚", ""},
        {"特製プロテイン", "特製/プロテイン"},
        // An item's own phrases come in with it; an unknown one breaks by character.
        {"「カネ8枚です。\n特製プロテイン」", "「カネ8枚です。\n|特製/プロテイン」"},
        {"「カネ8枚です。\n何か」", "「カネ8枚です。\n|何|か」"},
        {"'座禅'を行う(成功:75.0%)", "'座|禅'を|行う|(成功:75.0%)"},
        {"明日はいい天気", ""},
    };
    for (const Case& c : cases) {
        const zw::TextPhrases found = book.getPhrases(c.shown);
        EXPECT_EQ(found.starts.empty() ? std::string() : marked(c.shown, found), c.expected) << c.shown;
    }
    EXPECT_TRUE(book.hasEntry("'%s'を行う(成功:%.1f%%)"));
    EXPECT_FALSE(book.hasEntry("'座禅'を行う(成功:75.0%)"));
}

TEST_F(PhraseBookTest, LeavesOutMalformedEntriesWithALogLine) {
    PhraseBook book;
    EXPECT_TRUE(book.load(zw::ValueVector{zw::Value(42), phrases({}), phrases({"a", 3}), phrases({"", "b"}),
                                          phrases({"よし"})}));
    EXPECT_EQ(book.size(), 1u);
    EXPECT_TRUE(logs().contains("4 entries are not lists of phrases"));
    PhraseBook none;
    EXPECT_FALSE(none.load("no_such_phrases.plist"));
    EXPECT_TRUE(logs().contains("no_such_phrases.plist not found"));
}

// The message box with the game's own phrases installed, as at launch.
class PhraseWrapTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        PhraseBook::install();
        ASSERT_TRUE(book.load(PhraseBook::kFile));
    }
    void TearDown() override {
        zw::setPhraseProvider(nullptr);
        ComponentTest::TearDown();
    }

    // Where the box wrapped the text: the byte offsets of the lines that begin
    // without a "\n" before them, read off the letters' heights.
    static std::vector<std::size_t> wraps(const TypeWriteSprite* box, const std::string& text) {
        const zw::Label* label = box->getTextLabel();
        std::vector<std::size_t> out;
        bool lineHasLetters = false;
        float lineY = 0.f;
        int position = 0;  // UTF-16: these texts have no character outside the BMP
        for (std::size_t byte = 0; byte < text.size(); ++position) {
            if (text[byte] == '\n') lineHasLetters = false;
            if (const zw::Sprite* s = label->getLetter(position)) {
                if (lineHasLetters && s->getPositionY() < lineY - label->getLineHeight() / 2) out.push_back(byte);
                lineHasLetters = true;
                lineY = s->getPositionY();
            }
            do ++byte;
            while (byte < text.size() && (static_cast<unsigned char>(text[byte]) & 0xC0u) == 0x80u);
        }
        return out;
    }

    PhraseBook book;
};

// Texts that broke inside a word at 12 letters a line and by character ("休めよ/う",
// "タ/イプ", "ス/ター"): every line now ends where a phrase does (or at a cut of a
// phrase too long for a line), and no word of them is split.
TEST_F(PhraseWrapTest, GameTextsBreakOnlyBetweenPhrasesInTheBoxsFullWidth) {
    struct Case {
        const char* text;
        std::vector<std::string> whole;  // words no line break may split
    };
    const Case cases[] = {
        {"...あ〜クソ！\nあの台全然出ないじゃない！", {"じゃない"}},
        {"私、ズウープで生きていく！！", {"生きていく"}},
        {"大会は30日目ね。\nそれまでに体を鍛えて鍛えて鍛えまくるよー！", {"鍛えて", "鍛えまくる"}},
        {"説明を見てからプレイするタイプの人は設定メニューからプレイ方法を見てね。", {"タイプ", "メニュー"}},
        {"これは！\n「DVD Mrズウープの心」だ！\n(Mrズウープ:ズウープ界のスター選手)", {"スター", "ズウープ"}},
        {"今日はたっぷり体を休めよう。\nおやすみなさーい！", {"休めよう"}},
        {"(その日彼女の笑顔を見たものは誰もいなかった。\n体力を消費しました。)", {"体力", "笑顔"}},
    };
    for (float width : {640.f, 1080.f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(static_cast<int>(width)));
            TypeWriteSprite* box = TypeWriteSprite::create(width, {c.text});
            layer->addChild(box);
            box->startTypewrite();
            const zw::TextPhrases phrases = book.getPhrases(c.text);
            ASSERT_FALSE(phrases.starts.empty());
            const std::string text = c.text, shown = marked(text, phrases);
            const std::vector<std::size_t> breaks = wraps(box, text);
            auto has = [](const std::vector<std::size_t>& list, std::size_t at) {
                return std::find(list.begin(), list.end(), at) != list.end();
            };
            for (std::size_t at : breaks) {
                EXPECT_TRUE(has(phrases.starts, at) || has(phrases.cuts, at))
                    << "a break before byte " << at << " of " << shown;
            }
            for (const std::string& word : c.whole) {
                for (std::size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1)) {
                    for (std::size_t at : breaks)
                        EXPECT_FALSE(at > p && at < p + word.size()) << word << " is split in " << shown;
                }
            }
            layer->removeChild(box, true);
        }
        // The box's full width: 13 letters of its size make one line.
        TypeWriteSprite* box = TypeWriteSprite::create(width, {"あいうえおかきくけこさしす"});
        layer->addChild(box);
        box->startTypewrite();
        EXPECT_EQ(box->getTextLabel()->getLineCount(), 1);
        layer->removeChild(box, true);
    }
}

}  // namespace
