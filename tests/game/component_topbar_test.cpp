// The top bar: its panels at 640 x 120, the day and money texts in both
// languages and inside their panels, the money refresh and the share button.
#include <algorithm>
#include <string>

#include "PhysicalBar.h"
#include "TopBarSprite.h"
#include "component_fixture.h"
#include "zw/Headless.h"
#include "zw/Label.h"
#include "zw/Sprite.h"

namespace {

// Places a bar against the top of a 640 by 1136 screen and finds its parts by name. The bar is
// positioned by its centre, so half its height of 120 is taken from 1136, which gives y = 1076.
class TopBarTest : public ComponentTest {
protected:
    TopBarSprite* addBar() {
        TopBarSprite* bar = TopBarSprite::create({640.f, 120.f});
        bar->setPosition(320.f, 1136.f - 60.f);
        layer->addChild(bar);
        return bar;
    }
    // Records a failure naming the part and still returns null, because a fatal assertion cannot
    // be used in a function that returns a value. Callers have to handle the null themselves.
    static zw::Node* child(const TopBarSprite* bar, const char* name) {
        zw::Node* n = bar->findDescendantByName(name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    }
};

TEST_F(TopBarTest, PanelsAt640By120) {
    TopBarSprite* bar = addBar();
    EXPECT_EQ(bar->getContentSize(), zw::Size(640.f, 120.f));
    EXPECT_EQ(bar->getColor(), zw::Color3B(255, 193, 193));
    struct Case {
        const char* name;
        zw::Size size;
        zw::Vec2 centre;
    };
    // Positions are in the bar's own space, measured from its lower left. Across the upper row the
    // panels cover 32 to 256, 272 to 368 and 384 to 608, leaving 32 at the sides and 16 between
    // them. The energy panel spans the same 32 to 608.
    const Case cases[] = {
        {"dayPanel", {224.f, 36.f}, {144.f, 84.f}},
        {"shareButton", {96.f, 36.f}, {320.f, 84.f}},
        {"medalPanel", {224.f, 36.f}, {496.f, 84.f}},
        {"energyPanel", {576.f, 39.6f}, {320.f, 30.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zw::Node* n = child(bar, c.name);
        // The failure is already recorded by the lookup, so the loop moves on and still checks the
        // remaining panels.
        if (!n) continue;
        const zw::Rect box = n->getBoundingBox();
        EXPECT_NEAR(box.size.width, c.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.size.height, 1e-3f);
        EXPECT_NEAR(box.getMidX(), c.centre.x, 1e-3f);
        EXPECT_NEAR(box.getMidY(), c.centre.y, 1e-3f);
    }

    // Icons as tall as their panels, at the panels' left ends.
    struct Icon {
        const char* name;
        float left, height, y;
    };
    // The left values repeat the left edges of the panels above: 32 for day and energy, 384 for
    // money.
    for (const Icon& i : {Icon{"sunIcon", 32.f, 36.f, 84.f}, Icon{"medalIcon", 384.f, 36.f, 84.f},
                          Icon{"heartIcon", 32.f, 39.6f, 30.f}}) {
        SCOPED_TRACE(i.name);
        zw::Node* icon = child(bar, i.name);
        if (!icon) continue;
        EXPECT_NEAR(icon->getBoundingBox().getMinX(), i.left, 1e-3f);
        EXPECT_NEAR(icon->getBoundingBox().size.height, i.height, 1e-3f);
        EXPECT_NEAR(icon->getBoundingBox().getMidY(), i.y, 1e-3f);
    }

    // The energy bar fills the panel right of the heart, 10 from its right end.
    const float heart = child(bar, "heartIcon")->getBoundingBox().size.width;
    const zw::Rect energy = bar->energyBar->getBoundingBox();
    // The panel's 576 loses the heart and a gap of 10 on either side of the bar. Ending at 598,
    // the bar therefore starts at 32 + heart + 10.
    EXPECT_NEAR(energy.size.width, 576.f - heart - 20.f, 1e-3f);
    EXPECT_NEAR(energy.size.height, 30.f, 1e-3f);
    EXPECT_NEAR(energy.getMaxX(), 608.f - 10.f, 1e-3f);
    EXPECT_NEAR(energy.getMidY(), 30.f, 1e-3f);

    // Labels span their panels, right-aligned, black.
    for (const char* name : {"dayLabel", "medalLabel"}) {
        auto* label = dynamic_cast<zw::Label*>(child(bar, name));
        // The cast of a missing child also gives null, so this one check covers both an absent
        // label and a part of another type.
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getWidth(), 224.f);
        EXPECT_EQ(label->getHorizontalAlignment(), zw::TextHAlignment::RIGHT);
        EXPECT_FLOAT_EQ(label->getFontSize(), 36.f);
        EXPECT_EQ(label->getTextColor(), zw::Color4B::BLACK);
    }
}

// The texts of the day and money panels end short of the panels' rounded right
// ends and clear the icons at the left, at both screen sizes.
class TopBarTexts : public TopBarTest, public ::testing::WithParamInterface<zw::Size> {
protected:
    zw::Size designSize() const override { return GetParam(); }
};

TEST_P(TopBarTexts, StayInsideTheirPanels) {
    const zw::Size screen = GetParam();
    for (const char* language : {"en", "ja"}) {
        // Language, day and money are set before the bar is created, because its texts are filled
        // in at creation. The values give a two-digit day and a four-digit amount, longer than
        // those in the other tests.
        setLanguage(language);
        game()->setDay(19);
        game()->setMedal(1280);
        // An eighth of the screen's height gives a bar of 142 on the smaller screen and 240 on the
        // larger.
        TopBarSprite* bar = TopBarSprite::create({screen.width, screen.height * 0.125f});
        bar->setPosition(screen.width / 2.f, screen.height - bar->getContentSize().height / 2.f);
        layer->addChild(bar);
        struct Panel {
            const char *panel, *label, *icon;
        };
        for (const Panel& p : {Panel{"dayPanel", "dayLabel", "sunIcon"}, Panel{"medalPanel", "medalLabel", "medalIcon"}}) {
            auto* label = dynamic_cast<zw::Label*>(child(bar, p.label));
            ASSERT_NE(label, nullptr);
            SCOPED_TRACE(std::string(language) + " " + label->getString());
            const zw::Rect panel = worldBox(*child(bar, p.panel));
            // The two limits start at the opposite edges, so the first letter measured can pull
            // each of them to its real place.
            float left = panel.getMaxX(), right = panel.getMinX();
            for (int i = 0; i < label->getStringLength(); ++i) {
                // The label itself spans the whole panel, so its box says nothing about the text;
                // the letters are measured instead. A character without a sprite gives null and is
                // passed over.
                if (zw::Sprite* letter = label->getLetter(i)) {
                    left = std::min(left, worldBox(*letter).getMinX());
                    right = std::max(right, worldBox(*letter).getMaxX());
                }
            }
            // The margin grows with the panel: at a height of 36 the text must end at least 7.2
            // before the right edge.
            EXPECT_LE(right, panel.getMaxX() - panel.size.height * 0.2f) << "room before the panel's end";
            EXPECT_GE(left, worldBox(*child(bar, p.icon)).getMaxX()) << "clear of the icon";
        }
        // The bar is taken away so that the next language is measured without the previous bar
        // still on the layer.
        bar->removeFromParent();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TopBarTexts, ::testing::Values(zw::Size(640.f, 1136.f), zw::Size(1080.f, 1920.f)),
                         zwtest::sizeName);

TEST_F(TopBarTest, DayAndMoneyInBothLanguages) {
    struct Case {
        const char* lang;
        const char* day;
        const char* medals;
    };
    const Case cases[] = {{"en", "Day 3", "×250"}, {"ja", "3日目", "250枚"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        setLanguage(c.lang);
        // The bar is made anew for each language with the same values, so just the wording
        // differs: a prefix in English, a suffix in Japanese.
        game()->setDay(3);
        game()->setMedal(250);
        TopBarSprite* bar = addBar();
        EXPECT_EQ(dynamic_cast<zw::Label*>(child(bar, "dayLabel"))->getString(), c.day);
        EXPECT_EQ(bar->medalLabel->getString(), c.medals);
        bar->removeFromParent();
    }
}

TEST_F(TopBarTest, MoneyRefreshShowsTheNewAmountWithACoinAndABounce) {
    game()->setMedal(100);
    TopBarSprite* bar = addBar();
    game()->setMedal(60);  // a purchase
    // Changing the money does not by itself update the bar in this test; the reload reads the new
    // amount, plays the coin and starts the bounce.
    bar->reloadMedalLabel();
    EXPECT_EQ(bar->medalLabel->getString(), "×60");
    EXPECT_EQ(effects(), (std::vector<std::string>{"coin.mp3"}));
    advance(0.2);
    // The bounce is sampled at its peak, 0.2 seconds in, and again at 0.3, when the label must be
    // back at its normal size. A new duration has to be matched in both advances.
    EXPECT_NEAR(bar->medalLabel->getScale(), 1.1f, 1e-4f);
    advance(0.1);
    EXPECT_NEAR(bar->medalLabel->getScale(), 1.f, 1e-4f);
}

TEST_F(TopBarTest, ShareButtonCapturesTheScreenForTheHost) {
    setLanguage("ja");
    addBar();
    // The language is chosen before the bar exists and before the tap, so the text handed to the
    // host below is the Japanese one.
    ASSERT_TRUE(tapNode("shareButton"));
    EXPECT_EQ(effects(), (std::vector<std::string>{"p.mp3"}));
    zw::renderFrame();  // the capture is taken from the drawn frame
    // The step after drawing passes the finished capture on to the host, so the calls are read
    // after it and not straight after the tap.
    stepFrame();
    const auto calls = recordingHost().callsOf("postTweet");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(host::argString(calls[0].args, 0), "#ズウープで生きていく #育成ゲーム");
    EXPECT_EQ(host::argString(calls[0].args, 1), dataDir() + "screenshot.png");
}

}  // namespace
