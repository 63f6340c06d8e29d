// Texts that would run out of their boxes, found by the screenshot tour: a
// typewriter text of more lines than the box holds or running into NEXT>, an alert button's
// title wider than its button, and the rules card's button zoomed by the arrow
// keys' selection. Each is set smaller to fit; texts that fit keep their size.
#include <string>
#include <vector>

#include "CustomAlert.h"
#include "TypeWriteSprite.h"
#include "ZwoopMenuLayer.h"
#include "component_fixture.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Menu.h"

namespace {

class FitTest : public ComponentTest {};

// A letter's box in the typewriter box's own space (the label is its child).
zw::Rect inBox(const zw::Label* label, const zw::Node* letter) {
    const zw::Rect r = letter->getBoundingBox();
    const zw::Vec2 origin(label->getPositionX() - label->getContentSize().width / 2.f,
                          label->getPositionY() - label->getContentSize().height / 2.f);
    return {r.origin.x + origin.x, r.origin.y + origin.y, r.size.width, r.size.height};
}

// At the phone's narrow and wide screens, up to four lines and the blinking NEXT>
// stand inside the picture's frame line (1.9 % of the width in from the sides,
// 4.1 % of the height from top and bottom) and clear of each other. A last line
// that would run into NEXT>, or a fifth line, sets the text smaller until it fits;
// the next text gets the box's own size back.
TEST_F(FitTest, TypewriterLinesAndNextStayInsideTheFrameAndClearOfEachOther) {
    struct Case {
        const char* what;
        std::string text;
        bool smaller;
    };
    const Case cases[] = {
        {"three lines", "あいうえお\nかきくけこ\nさしすせそ", false},
        {"four lines, the last short", "あいうえお\nかきくけこ\nさしすせそ\nたちつ", false},
        {"four lines, the last into NEXT>", "あいうえお\nかきくけこ\nさしすせそ\nたちつてとなにぬねのはひ", true},
        {"five lines", "一\n二\n三\n四\n五", true},
    };
    for (float width : {640.f, 1080.f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(static_cast<int>(width)));
            TypeWriteSprite* box = TypeWriteSprite::create(width, {c.text, "OK!"});
            layer->addChild(box);
            box->startTypewrite();
            advance(3.0);
            zw::Label* label = box->getTextLabel();
            const float base = box->getContentSize().width / 14.f;
            EXPECT_EQ(label->getFontSize() < base, c.smaller) << label->getLineCount() << " lines";
            ASSERT_NE(box->getNextLabel(), nullptr);

            const zw::Size image = box->getContentSize();
            const zw::Rect frame(image.width * 0.019f, image.height * 0.041f, image.width * 0.962f,
                                 image.height * 0.918f);
            for (const zw::Node* letter : box->getNextLabel()->getChildren()) {
                const zw::Rect r = inBox(box->getNextLabel(), letter);
                EXPECT_TRUE(frame.containsPoint(r.origin) && frame.containsPoint({r.getMaxX(), r.getMaxY()}));
            }
            for (const zw::Node* letter : label->getChildren()) {
                const zw::Rect r = inBox(label, letter);
                EXPECT_TRUE(frame.containsPoint(r.origin) && frame.containsPoint({r.getMaxX(), r.getMaxY()}));
                for (const zw::Node* n : box->getNextLabel()->getChildren())
                    EXPECT_FALSE(r.intersectsRect(inBox(box->getNextLabel(), n)));
            }
            zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Space);
            EXPECT_EQ(label->getString(), "OK!");
            EXPECT_FLOAT_EQ(label->getFontSize(), base);
            layer->removeChild(box, true);
        }
    }
}

TEST_F(FitTest, AlertButtonTitlesStayInsideTheirButtons) {
    setLanguage("ja");
    CustomAlert* alert = CustomAlert::create("", "怪しい招待状。\n隠れジムに行く？", 8, nullptr, "行く！", "やめておく");
    alert->show();
    advance(0.2);
    for (const char* title : {"行く！", "やめておく"}) {
        SCOPED_TRACE(title);
        zw::Node* label = findByText(title);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->getParent(), nullptr);
        const float button = label->getParent()->getContentSize().width;
        EXPECT_LE(label->getBoundingBox().size.width, button);
        EXPECT_GT(label->getBoundingBox().size.width, button * 0.5f);
    }
}

TEST_F(FitTest, RulesCardButtonFitsItsBoxWhileTheArrowKeysSelectIt) {
    setLanguage("ja");
    ZwoopMenuLayer* card = ZwoopMenuLayer::create();
    layer->addChild(card);
    advance(1.6);  // the board is built and in place
    zw::Node* board = card->getChildByName(ZwoopMenuLayer::kBoardName);
    ASSERT_NE(board, nullptr);
    const float box = board->getContentSize().width * 0.4f;

    zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Right);
    advance(0.3);  // the selection's zoom has run
    zw::Node* status = findByText("能力を見る");
    ASSERT_NE(status, nullptr);
    EXPECT_GT(status->getScale(), 1.f);
    EXPECT_LE(status->getBoundingBox().size.width, box);
}

}  // namespace
