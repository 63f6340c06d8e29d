// Text labels with the real fonts (fonts/body.otf, fallback fonts/fallback.ttc):
// one sprite per letter at UTF-16 positions, wrapping and alignment in the box,
// fallback glyphs, and what a missing font does.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTest.h"
#include "zw/Director.h"
#include "zw/DrawList.h"
#include "zw/Headless.h"
#include "zw/Label.h"
#include "zw/Scene.h"
#include "zw/TextPhrases.h"

namespace {

using zw::Label;
using zw::Rect;
using zw::Size;
using zw::Sprite;
using zw::TextHAlignment;
using zw::TextVAlignment;

constexpr const char* kBody = "fonts/body.otf";

class LabelTest : public zwtest::EngineTest {};

// The letter's box in the label's space.
Rect letterBox(const Sprite* s) { return s->getBoundingBox(); }

TEST_F(LabelTest, OneSpritePerLetterAtUtf16Positions) {
    // "𠀋" (U+2000B) lies outside the BMP: it takes positions 3 and 4.
    Label* label = Label::create("Ab 𠀋\nc", kBody, 32);
    ASSERT_TRUE(label->isFontLoaded());
    EXPECT_EQ(label->getStringLength(), 7);
    EXPECT_EQ(label->getChildrenCount(), 4u);  // A, b, the kanji, c
    EXPECT_NE(label->getLetter(0), nullptr);
    EXPECT_NE(label->getLetter(1), nullptr);
    EXPECT_EQ(label->getLetter(2), nullptr);  // space
    EXPECT_NE(label->getLetter(3), nullptr);
    EXPECT_EQ(label->getLetter(4), nullptr);  // second half of the pair
    EXPECT_EQ(label->getLetter(5), nullptr);  // line break
    EXPECT_NE(label->getLetter(6), nullptr);
    EXPECT_EQ(label->getLetter(7), nullptr);
    EXPECT_EQ(label->getLetter(-1), nullptr);
    EXPECT_EQ(label->describe(), "Ab 𠀋\nc");
    EXPECT_EQ(label->getLineCount(), 2);
    // The second line sits one line height below the first.
    EXPECT_LT(letterBox(label->getLetter(6)).getMaxY(), letterBox(label->getLetter(0)).getMinY());
}

TEST_F(LabelTest, GlyphsMissingFromTheFontComeFromTheFallback) {
    // The body font has no ★ or ♪; the fallback font has both.
    Label* label = Label::create("a★♪", kBody, 24);
    ASSERT_EQ(label->getChildrenCount(), 3u);
    for (int i : {1, 2}) {
        ASSERT_NE(label->getLetter(i), nullptr);
        EXPECT_NE(label->getLetter(i)->getTexture()->getPath().find("fallback.ttc"), std::string::npos);
    }
    EXPECT_EQ(label->getLetter(0)->getTexture()->getPath().find("fallback.ttc"), std::string::npos);
    EXPECT_FALSE(logs().contains("shows as a box"));
    // Neither font has emoji: the label says so.
    Label::create("a\U0001F600", kBody, 24);
    EXPECT_TRUE(logs().contains("U+1F600"));
    // Fallback glyphs share the body font's baseline: their boxes overlap a's line.
    Rect a = letterBox(label->getLetter(0)), star = letterBox(label->getLetter(1));
    EXPECT_LT(star.getMinY(), a.getMaxY());
    EXPECT_GT(star.getMaxY(), a.getMinY());
}

TEST_F(LabelTest, WrapsAtTheBoxWidthAndKeepsLettersInside) {
    struct Case {
        const char* text;
        float width;
    };
    for (const Case& c : {Case{"The quick brown fox jumps over the lazy dog", 200.f},
                          Case{"今日はもう帰ろうかな。「また来てね〜♪」と言われた。", 150.f}}) {
        Label* label = Label::create(c.text, kBody, 24, Size(c.width, 0));
        EXPECT_GE(label->getLineCount(), 3) << c.text;
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(label->getContentSize().height, static_cast<float>(label->getLineCount()) * label->getLineHeight());
        for (int i = 0; i < label->getStringLength(); ++i) {
            if (Sprite* s = label->getLetter(i)) {
                EXPECT_GE(letterBox(s).getMinX(), -1.f) << c.text << " @" << i;
                EXPECT_LE(letterBox(s).getMaxX(), c.width + 1.f) << c.text << " @" << i;
            }
        }
    }
}

// The letters' lines, top first, read off their heights.
std::vector<std::string> linesOf(const Label* label, const std::vector<std::string>& characters) {
    std::vector<std::string> lines;
    float lineY = 0.f;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Sprite* s = label->getLetter(static_cast<int>(i));
        if (!s) continue;
        if (lines.empty() || s->getPositionY() < lineY - label->getLineHeight() / 2) {
            lines.emplace_back();
            lineY = s->getPositionY();
        }
        lines.back() += characters[i];
    }
    return lines;
}

// The provider's phrases decide where Japanese breaks; it is asked only by a label
// that wraps a text with such characters, and without it the old breaks hold.
TEST_F(LabelTest, WrapsJapaneseBetweenTheProvidersPhrases) {
    const std::string text = "きょうはいいてんき";  // きょうは|いい|てんき
    const std::vector<std::string> chars = {"き", "ょ", "う", "は", "い", "い", "て", "ん", "き"};
    std::vector<std::string> asked;
    struct Uninstall {
        ~Uninstall() { zw::setPhraseProvider(nullptr); }
    } uninstall;
    zw::setPhraseProvider([&](std::string_view t) {
        asked.emplace_back(t);
        return t == text ? zw::TextPhrases{{0, 12, 18}, {}} : zw::TextPhrases{};
    });
    const float fourAndAHalf = 4.5f * Label::create("き", kBody, 30)->getContentSize().width;
    Label* label = Label::create(text, kBody, 30, Size(fourAndAHalf, 0));
    EXPECT_EQ(linesOf(label, chars), (std::vector<std::string>{"きょうは", "いい", "てんき"}));
    EXPECT_EQ(asked, std::vector<std::string>{text});

    Label::create("Hello there", kBody, 30, Size(60, 0));  // no Japanese
    Label::create(text, kBody, 30);                         // no wrapping
    EXPECT_EQ(asked.size(), 1u);
    label->setString("きょうはいいてんきだ");  // a text it does not know breaks by character
    EXPECT_EQ(label->getLineCount(), 3);
    EXPECT_EQ(asked.size(), 2u);

    zw::setPhraseProvider(nullptr);
    label->setString(text);
    EXPECT_EQ(linesOf(label, chars), (std::vector<std::string>{"きょうは", "いいてん", "き"}));
}

TEST_F(LabelTest, AlignsInTheBox) {
    const Size box(300, 200);
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float expectX, expectY;  // centre of the ink of "Hi"
    };
    // Line-box geometry differs from ink, so allow a font-dependent slack.
    for (const Case& c : {Case{TextHAlignment::LEFT, TextVAlignment::TOP, 15.f, 185.f},
                          Case{TextHAlignment::CENTER, TextVAlignment::CENTER, 150.f, 100.f},
                          Case{TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 285.f, 15.f}}) {
        Label* label = Label::create("Hi", kBody, 30, box, c.h, c.v);
        EXPECT_EQ(label->getContentSize(), box);
        Rect first = letterBox(label->getLetter(0)), last = letterBox(label->getLetter(1));
        float midX = (first.getMinX() + last.getMaxX()) / 2;
        float midY = (first.getMinY() + first.getMaxY()) / 2;
        EXPECT_NEAR(midX, c.expectX, 12.f) << int(c.h);
        EXPECT_NEAR(midY, c.expectY, 12.f) << int(c.v);
    }
    // Re-aligning moves the same letters (a typewriter's actions on them survive).
    Label* label = Label::create("Hi", kBody, 30, box);
    Sprite* h = label->getLetter(0);
    float leftX = h->getPositionX();
    label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::TOP);
    EXPECT_EQ(label->getLetter(0), h);
    EXPECT_GT(h->getPositionX(), leftX + 200.f);
}

TEST_F(LabelTest, WithoutABoxTheContentIsTheText) {
    Label* one = Label::create("Hello", kBody, 30);
    Label* two = Label::create("Hello\nHello", kBody, 30);
    EXPECT_GT(one->getContentSize().width, 50.f);
    EXPECT_FLOAT_EQ(two->getContentSize().width, one->getContentSize().width);
    EXPECT_FLOAT_EQ(two->getContentSize().height, 2 * one->getContentSize().height);
    EXPECT_FLOAT_EQ(one->getContentSize().height, one->getLineHeight());
    // Texts written with "\r\n" line ends measure the same.
    EXPECT_FLOAT_EQ(Label::create("Hello\r\nHello", kBody, 30)->getContentSize().width, one->getContentSize().width);
    Label* empty = Label::create("", kBody, 30);
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->getStringLength(), 0);
}

TEST_F(LabelTest, SetStringAlwaysRebuildsTheLetters) {
    // The typewriter removes the letters itself and then sets the same text again.
    Label* label = Label::create("abc", kBody, 20);
    label->setTextColor(zw::Color4B(10, 20, 30, 40));
    label->removeAllChildren();
    EXPECT_EQ(label->getLetter(0), nullptr);
    label->setString("abc");
    ASSERT_EQ(label->getChildrenCount(), 3u);
    EXPECT_EQ(label->getLetter(2)->getColor(), zw::Color3B(10, 20, 30));
    EXPECT_EQ(label->getLetter(2)->getOpacity(), 40);
    label->setString("xy");
    EXPECT_EQ(label->getChildrenCount(), 2u);
    EXPECT_EQ(label->getString(), "xy");
}

// The letters share their font file's atlas picture, so a label draws as one
// batch, and a glyph asked for again is the same rectangle of it.
TEST_F(LabelTest, LettersShareOnePictureAndDrawAsOneBatch) {
    Label* label = Label::create("Zwoop! ズープ", kBody, 30);
    Label* again = Label::create("oZ", kBody, 30);
    const zw::Texture* atlas = label->getLetter(0)->getTexture();
    for (Label* l : {label, again})
        for (zw::Node* letter : l->getChildren()) EXPECT_EQ(static_cast<Sprite*>(letter)->getTexture(), atlas);
    EXPECT_EQ(again->getLetter(1)->getTextureRect().origin, label->getLetter(0)->getTextureRect().origin);
    EXPECT_EQ(again->getLetter(0)->getTextureRect().origin, label->getLetter(2)->getTextureRect().origin);
    // Another size of the file: its glyphs are other rectangles of the same picture.
    Sprite* bigger = Label::create("Z", kBody, 31)->getLetter(0);
    EXPECT_EQ(bigger->getTexture(), atlas);
    EXPECT_NE(bigger->getTextureRect().origin, label->getLetter(0)->getTextureRect().origin);

    zw::Scene* scene = zw::Scene::create();
    label->setPosition(320, 568);
    scene->addChild(label);
    zw::DrawList list;
    scene->visit(list, zw::Affine());
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].vertexCount, 4u * label->getChildrenCount());
}

TEST_F(LabelTest, MissingFontLogsOnceAndDrawsNothing) {
    logs().clear();
    Label* label = Label::create("hello", "fonts/no_such_font.otf", 20, Size(100, 40));
    EXPECT_FALSE(label->isFontLoaded());
    EXPECT_EQ(label->getChildrenCount(), 0u);
    EXPECT_EQ(label->getStringLength(), 5);
    EXPECT_EQ(label->getLetter(0), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(100, 40));
    EXPECT_EQ(logs().lines().size(), 1u);
    label->setString("again");
    EXPECT_EQ(logs().lines().size(), 1u);
    // A name that is no file gets the engine's own font.
    EXPECT_TRUE(Label::createWithSystemFont("3", "Sans", 40)->isFontLoaded());
}

TEST_F(LabelTest, DrawsTintedLetters) {
    zw::Scene* scene = zw::Scene::create();
    zw::Sprite* white = Sprite::createPlain(Size(640, 1136));
    white->setPosition(320, 568);
    scene->addChild(white);
    Label* label = Label::create("■", kBody, 100);  // a solid square glyph
    label->setTextColor(zw::Color4B(200, 0, 0, 255));
    label->setPosition(320, 568);
    scene->addChild(label);
    runScene(scene);
    ASSERT_TRUE(zw::renderFrame());
    zw::Color4B centre = zw::readHeadlessPixel({320, 568});
    EXPECT_EQ(centre.r, 200);
    EXPECT_EQ(centre.g, 0);
    zw::Color4B outside = zw::readHeadlessPixel({320, 568 + 90});
    EXPECT_EQ(outside, zw::Color4B::WHITE);
}

}  // namespace
