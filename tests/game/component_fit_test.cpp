// Texts that would run out of their boxes, found by the screenshot tour: a
// typewriter text wrapping to more lines than the box holds, an alert button's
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

TEST_F(FitTest, TypewriterTextOfTooManyLinesIsSetSmallerAndTheNextTextGetsTheBoxsSizeBack) {
    const std::string tooLong = "これは！\n「DVD Mrズウープの心」だ！\n(Mrズウープ:ズウープ界のスター選手)";
    TypeWriteSprite* box = TypeWriteSprite::create(640.f, {"OK!", tooLong, "OK!"});
    box->setPosition(320.f, box->getBoundingBox().size.height / 2.f);
    layer->addChild(box);
    box->startTypewrite();
    zw::Label* label = box->getTextLabel();
    const float base = label->getFontSize();
    const float room = label->getDimensions().height;

    advance(1.0);
    zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Space);
    EXPECT_LT(label->getFontSize(), base);
    EXPECT_LE(static_cast<float>(label->getLineCount()) * label->getLineHeight(), room);

    advance(3.0);
    zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Space);
    EXPECT_EQ(label->getString(), "OK!");
    EXPECT_FLOAT_EQ(label->getFontSize(), base);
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
