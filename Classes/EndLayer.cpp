/*
 * Plays the championship result as a chain in which each step starts the next: init fades the veil
 * and calls createMenu, whose slide-in ends in createScoreLabels, whose reveal ends in
 * createEndButton. From there the player drives it: tappedEnd swaps the board for the typewriter
 * box, and that box reports back through didEndAllTexts, which settles the save and changes scene.
 * The flags endShown, endTapped and paid each let their step happen once. The prize amount is held
 * in the layer from the reveal until it is paid.
 */
#include "EndLayer.h"

#include <algorithm>
#include <vector>

#include "Common.h"
#include "DataManager.h"
#include "RoundedBoxSprite.h"
#include "StoryScene.h"
#include "TypeWriteSprite.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/NineSliceSprite.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

// Out of 255, so the scene behind stays about half visible.
constexpr uint8_t kVeilOpacity = 125;
constexpr float kStoryFade = 3.f;

}  // namespace

EndLayer* EndLayer::create() {
    auto* layer = new EndLayer();
    layer->autorelease();
    if (!layer->init()) return nullptr;
    return layer;
}

bool EndLayer::init() {
    initWithColor(zw::Color4B(0, 0, 0, 0));
    setName("EndLayer");
    // The layer starts at opacity 0 and stops at 125; with cascading on, the board and its labels
    // would be dimmed along with the veil.
    setCascadeOpacityEnabled(false);
    // The board is built about 1.3 s after the start: 0.3 s of waiting, then 1 s of fading.
    runAction(zw::seq({zw::delay(0.3f), zw::fadeTo(1.f, kVeilOpacity), zw::call([this] { createMenu(); })}));
    createKeyListener();
    return true;
}

void EndLayer::createMenu() {
    if (board) return;
    const zw::Size size = getContentSize();
    const zw::Size b(size.width * 0.85f, size.height * 0.6f);
    board = zw::Sprite::createPlain(b);
    board->setName(kBoardName);
    board->setColor(zw::Color3B::WHITE);
    // Starts out of view on the right: the board is 0.85 widths wide, so centred at 1.5 its left
    // edge is at 1.075 widths.
    board->setPosition(size.width * 1.5f, size.height / 2.f);
    addChild(board);
    dressBoard();

    zw::Label* heading = zw::Label::create(Common::localize("Results", "-結果発表-"), Common::kTitleFont, b.height * 0.06f,
                                           zw::Size(b.width, 0.f), zw::TextHAlignment::CENTER);
    heading->setTextColor(zw::Color4B::BLACK);
    heading->setPosition(b.width / 2.f, b.height * 0.95f);
    board->addChild(heading);

    board->runAction(zw::seq({zw::easeIn(zw::moveTo(0.2f, zw::Vec2(size.width / 2.f, board->getPositionY())), 1.5f),
                              zw::delay(0.5f), zw::call([this] { createScoreLabels(); })}));
}

void EndLayer::dressBoard() {
    // Thin rules under the heading and between the three rows.
    Common::dressBoard(board, getContentSize().width, {0.86f, 0.6f, 0.4f});
}

void EndLayer::createScoreLabels() {
    Common::playSE("shu.mp3");
    DataManager* game = DataManager::sharedManager();
    const zw::Size b = board->getContentSize();
    const float f = b.height * 0.075f;
    const float score = game->getScore();
    // Stored in the member because payment waits until the closing words are over; the sum paid is
    // then the sum shown here.
    prizeMedal = game->getPrizeMedal();
    game->groupedChange([&] { game->judgeBestScore(score); });

    // Places a label by fractions of the board, so rows at 0.7, 0.5 and 0.3 fall between the rules
    // drawn at 0.86, 0.6 and 0.4. A hidden one exists at opacity 0 until the sequence below fades
    // it in.
    auto label = [&](const std::string& text, float x, float y, bool hidden) {
        zw::Label* l = zw::Label::create(text, Common::kTitleFont, f);
        l->setTextColor(zw::Color4B::BLACK);
        l->setPosition(b.width * x, b.height * y);
        if (hidden) l->setOpacity(0);
        board->addChild(l);
        return l;
    };
    label(Common::localize("Record", "記録"), 0.2f, 0.7f, false);
    label(Common::heightText(score, Common::kJumpDecimals, "M"), 0.7f, 0.7f, false);
    zw::Label* titleCaption = label(Common::localize("Title", "称号"), 0.2f, 0.5f, true);
    zw::Label* title = label(game->getPrize(), 0.7f, 0.5f, true);
    zw::Label* moneyCaption = label(Common::localize("Reward", "賞金"), 0.2f, 0.3f, true);
    // The localized text is itself the format string, so both languages need exactly one %d. Only
    // 1 takes the singular; 0 gives "0 medals".
    const std::string medals = Common::localize(prizeMedal == 1 ? "%d medal" : "%d medals", "%d枚");
    zw::Label* money = label(zw::format(medals.c_str(), prizeMedal), 0.7f, 0.3f, true);

    // Runs on the layer but uses labels owned by the board. They outlast it because the board can
    // only be removed once endShown is set, which is this sequence's last step, about 2.2 s in.
    runAction(zw::seq({
        zw::delay(1.f),
        zw::call([] { Common::playSE("shu.mp3"); }),
        zw::spawn({zw::runOn(titleCaption, zw::fadeIn(0.1f)), zw::runOn(title, zw::fadeIn(0.1f)), zw::delay(0.1f)}),
        zw::delay(1.f),
        zw::call([] { Common::playSE("coin.mp3"); }),
        zw::spawn({zw::runOn(moneyCaption, zw::fadeIn(0.1f)), zw::runOn(money, zw::fadeIn(0.1f)), zw::delay(0.1f)}),
        zw::call([this] { createEndButton(); }),
    }));
}

void EndLayer::createEndButton() {
    if (!board || endShown) return;
    endShown = true;
    const zw::Size b = board->getContentSize();
    // The height comes from the layer, not the board: 0.075 of the layer is 0.125 of the board, so
    // the box spans 0.0175 to 0.1425 of the board's height, below the reward row.
    const zw::Size boxSize(b.width * 0.4f, getContentSize().height * 0.075f);
    const zw::Vec2 at(b.width / 2.f, b.height * 0.08f);
    RoundedBoxSprite* box = RoundedBoxSprite::create(boxSize, zw::Color3B(230, 230, 230), 12.f, 12);
    box->setPosition(at);
    board->addChild(box);

    zw::Label* text = zw::Label::create(Common::localize("End", "終了"), Common::kTitleFont, boxSize.height / 2.f);
    text->setTextColor(zw::Color4B::BLACK);
    zw::MenuItemLabel* item = zw::MenuItemLabel::create(text, [this](zw::MenuItem*) { tappedEnd(); });
    item->setName(kEndName);
    item->setPosition(at);
    zw::Menu* menu = zw::Menu::create({item});
    // With the menu at the board's origin, the item's position is in board coordinates and matches
    // the box behind it.
    menu->setPosition(0.f, 0.f);
    board->addChild(menu);
}

void EndLayer::createKeyListener() {
    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) {
        if (key != zw::Key::Enter && key != zw::Key::Space) return false;
        // Keys count only between the button's appearance and the first tap, so an early Enter
        // cannot skip the reveal.
        if (!endShown || endTapped) return false;
        tappedEnd();
        return true;
    };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, this);
}

void EndLayer::tappedEnd() {
    // The board and its button go with the first tap; nothing acts twice.
    if (endTapped || !board) return;
    endTapped = true;
    Common::playSE("p.mp3");
    board->removeFromParent();
    // Removal ends the board's life as a child, so the pointer is cleared with it; getBoard
    // returns null from here on.
    board = nullptr;

    // Fetched while the finished generation's values are still in place; the rebirth comes only
    // after these texts.
    serif = DataManager::sharedManager()->getMySerif();
    const zw::Size size = getContentSize();
    const std::vector<std::string> texts = {
        serif, Common::localize("Prize money in hand!\nTime to make it grow!",
                                "賞金も手に入れたし、これを元手に稼ぐぞー！")};
    TypeWriteSprite* box = TypeWriteSprite::create(size.width, texts);
    box->setTag(kClosingWordsTag);
    box->setDelegate(this);
    // Half the box's height plus the banner's height puts its lower edge on top of the banner.
    box->setPosition(size.width / 2.f, box->getBoundingBox().size.height / 2.f + Common::returnBannerSizeWithFit());
    addChild(box);
    box->startTypewrite();
}

void EndLayer::payPrizeAndReborn(int prize) {
    DataManager* game = DataManager::sharedManager();
    // One grouped change: after a kill the prize is either paid with the rebirth
    // done, or not paid with the championship still to play, never in between.
    game->groupedChange([&] {
        // The rebirth keeps the medals, so the sum added here carries over into the next
        // generation.
        game->setMedal(game->getMedal() + prize);
        game->resetGameScores();
    });
}

void EndLayer::didEndAllTexts(int /*tag*/) {
    // A second report would pay the prize again and perform another rebirth.
    if (paid) return;
    paid = true;
    // Comes before the scene change, so the story scene is created with the new generation in
    // place and leaving during the fade loses nothing.
    payPrizeAndReborn(prizeMedal);
    zw::Director::instance().replaceScene(StoryScene::createScene(StoryTypeLaterGeneration), kStoryFade,
                                          zw::Color3B::WHITE);
}
