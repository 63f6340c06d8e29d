// Bitmap-font labels over the gallery's sample font (letters 24 x 32 pixels,
// advance 22, line height 38, kerning A-V -4), and files that must be refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineTest.h"
#include "text_variant.h"
#include "zw/BitmapLabel.h"
#include "zw/FileUtils.h"

namespace {

using zw::BitmapLabel;
using zw::TextHAlignment;

constexpr const char* kFont = "gallery/gallery_font.fnt";

class BitmapLabelTest : public zwtest::EngineTest {
protected:
    // A copy of the sample font in the writable folder, with `from` replaced by `to`
    // in its description; the page picture is copied unless `withPage` is false.
    std::string variant(const std::string& from, const std::string& to, bool withPage = true) {
        std::string src = zw::FileUtils::instance().fullPathForFilename(kFont);
        std::ifstream in(src);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        if (!from.empty()) s = rendertest::replaced(s, from, to);
        std::string dir = dataDir() + "font" + std::to_string(++variants_) + "/";
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "f.fnt") << s;
        if (withPage) {
            std::filesystem::copy_file(std::filesystem::path(src).parent_path() / "gallery_font.png",
                                       dir + "gallery_font.png");
        }
        return dir + "f.fnt";
    }

private:
    int variants_ = 0;
};

TEST_F(BitmapLabelTest, LettersAreCutFromThePageAndPlaced) {
    BitmapLabel* label = BitmapLabel::create("AV A\nB", kFont);
    ASSERT_TRUE(label->isFontLoaded());
    EXPECT_EQ(label->getStringLength(), 6);
    EXPECT_EQ(label->getChildrenCount(), 4u);
    EXPECT_EQ(label->getLetter(2), nullptr);  // space
    EXPECT_EQ(label->getLetter(4), nullptr);  // line break
    zw::Sprite* a = label->getLetter(0);
    zw::Sprite* v = label->getLetter(1);
    zw::Sprite* b = label->getLetter(5);
    ASSERT_TRUE(a && v && b);
    EXPECT_EQ(a->getContentSize(), zw::Size(24, 32));
    EXPECT_FLOAT_EQ(v->getPositionX() - a->getPositionX(), 22.f - 4.f);  // advance plus kerning
    EXPECT_FLOAT_EQ(a->getPositionY() - b->getPositionY(), 38.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 76.f);
    // "AV A" = 22 - 4 + 22 + 12 (space) + 22 = 74.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 74.f);
    EXPECT_FLOAT_EQ(a->getBoundingBox().getMinX(), 0.f);
    EXPECT_FLOAT_EQ(a->getBoundingBox().getMaxY(), 76.f - 3.f);  // yoffset 3 below the top
}

TEST_F(BitmapLabelTest, AlignsAndWrapsInItsWidth) {
    BitmapLabel* label = BitmapLabel::create("PUSH", kFont, 300.f, TextHAlignment::CENTER);
    // "PUSH" is 4 x 22 = 88 wide: centred in 300 it starts at 106.
    EXPECT_FLOAT_EQ(label->getLetter(0)->getBoundingBox().getMinX(), 106.f);
    label->setAlignment(TextHAlignment::RIGHT);
    EXPECT_FLOAT_EQ(label->getLetter(3)->getBoundingBox().getMinX(), 300.f - 22.f);
    label->setWidth(50.f);
    EXPECT_EQ(label->getLineCount(), 2);
}

TEST_F(BitmapLabelTest, LeavesOutGlyphsTheFontLacks) {
    logs().clear();
    BitmapLabel* label = BitmapLabel::create("GO go", kFont);
    EXPECT_EQ(label->getChildrenCount(), 2u);
    EXPECT_TRUE(logs().contains("U+0067"));
}

TEST_F(BitmapLabelTest, RefusesFilesThatDoNotFitTheirPage) {
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        // The description claims a bigger page than the picture has.
        {"glyph outside the real page", variant("scaleW=256 scaleH=256", "scaleW=512 scaleH=512") },
        {"missing page picture", variant("", "", false)},
        {"malformed line", variant("chars count", "chars count=\"3")},
        {"missing file", dataDir() + "none.fnt"},
    };
    // Move one glyph past the 256-pixel page for the first case.
    {
        std::ifstream in(cases[0].path);
        std::stringstream text;
        text << in.rdbuf();
        std::ofstream(cases[0].path) << rendertest::replaced(text.str(), "char id=90 x=", "char id=90 x=300 y=0 q=");
    }
    for (const Case& c : cases) {
        logs().clear();
        BitmapLabel* label = BitmapLabel::create("ZAP", c.path);
        EXPECT_FALSE(label->isFontLoaded()) << c.name;
        EXPECT_EQ(label->getChildrenCount(), 0u) << c.name;
        EXPECT_EQ(label->getLetter(0), nullptr) << c.name;
        EXPECT_GE(logs().lines().size(), 1u) << c.name;
        EXPECT_LE(logs().lines().size(), 2u) << c.name;  // the texture cache may add its own
    }
}

}  // namespace
