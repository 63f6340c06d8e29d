/*
 * Runs one shop visit as a chain of call-backs. The end of a typewriter run reaches
 * didEndAllTexts, whose tag picks the next step: the shopkeeper, then the item panel, and after
 * the farewell the home scene. While the panel is up, taps and keys meet in setSelectedIndex, buy
 * and close; the last two open an alert whose answer comes back through didDismissWithButtonIndex
 * to purchase or farewell. The grid position ties the parts together: it indexes items, names the
 * menus and is the number DataManager is asked about. A null panel also serves as a state, in
 * which buying, leaving and the keys do nothing.
 */
#include "ShopScene.h"

#include <algorithm>

#include "Common.h"
#include "CustomAlert.h"
#include "DataManager.h"
#include "GameScene.h"
#include "RoundedBoxSprite.h"
#include "TopBarSprite.h"
#include "TypeWriteSprite.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/Scene.h"
#include "zw/Skeleton.h"
#include "zw/Sprite.h"

namespace {

constexpr const char* kShopkeeperFile = "res/Skeleton_shop.csb";
constexpr int kPermanentIds = 3;  // IDs below this are the permanent items

// Drawing order inside the shop.
constexpr int kBackgroundZ = 0;
constexpr int kCharaZ = 1;
constexpr int kPanelZ = 5;
constexpr int kTopBarZ = 10;
constexpr int kTextBoxZ = 20;
// Inside the panel: the grid's menus, then the frame over them.
constexpr int kFrameZ = 2;
constexpr int kPanelTextZ = 3;

const zw::Color3B kExplainGrey{230, 230, 230};
const zw::Color3B kBuyRed{230, 80, 80};
const zw::Color3B kFramePink{255, 193, 193};

// True for days ending in 5: 15 leaves 0 by 5 and 5 by 10, while 20 fails the second test. It
// decides just the extra line of the greeting; the prices come from DataManager.
bool isDiscountDay(int day) { return day % 5 == 0 && day % 10 != 0; }

DataManager* game() { return DataManager::sharedManager(); }

zw::Label* blackLabel(const std::string& text, float fontSize, const zw::Size& box, zw::TextHAlignment h) {
    zw::Label* label = zw::Label::create(text, Common::kBodyFont, fontSize, box, h, zw::TextVAlignment::CENTER);
    label->setTextColor(zw::Color4B::BLACK);
    return label;
}

// createMenu gives these names and setSelectedIndex looks the menus up by them, so both must go
// through here. The second button of the lower row is "Menu_5".
std::string menuName(int position) { return zw::format("Menu_%d", position); }

// The largest size up to `largest` at which the label's lines fit `height`.
void fitToHeight(zw::Label* label, float largest, float height) {
    // Starts again from the largest size on each call, so a short text shown after a long one gets
    // its full size back.
    float size = largest;
    label->setFontSize(size);
    // Shrinks by a tenth at a time and gives up once the size is at or below half. From 30 the
    // last steps are 15.9 and 14.3, so a very long text can still be taller than the box.
    while (static_cast<float>(label->getLineCount()) * label->getLineHeight() > height && size > largest * 0.5f) {
        size *= 0.9f;
        label->setFontSize(size);
    }
}

}  // namespace

zw::Scene* ShopScene::createScene() {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Shop");
    scene->addChild(create());
    return scene;
}

// The constructor does the whole setup, so there is no separate init to call.
ShopScene* ShopScene::create() {
    auto* layer = new ShopScene();
    layer->autorelease();
    return layer;
}

ShopScene::ShopScene() {
    initWithColor(zw::Color4B(0, 0, 0, 255));
    setName("ShopScene");
    // Must be read before the arrival moves the day on. A visit begun on day 5 keeps the greeting
    // and prices of day 5 although the game already stands at day 6.
    entryDay = game()->getDay();
    dimOpacity = 150.f;
    // The stock lives in this scene alone, so a new visit starts with the full number again.
    dopeStock = kDopePerVisit;
    catalogue = game()->getItemData();
    // createMenu and setSelectedIndex index this list by grid position without a check of its
    // length, so it needs an entry for each position of the grid.
    items = ItemCatalogue::shownItems(catalogue, "shop", "shown sold out");
    // The top bar comes first because createBackGround reads its height.
    createTopMenu();
    createBackGround();

    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) { return onKey(key); };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, this);
}

void ShopScene::createTopMenu() {
    const zw::Size size = getContentSize();
    topBar = TopBarSprite::create({size.width, size.height / 8.f});
    topBar->setName("topBar");
    topBar->setPosition(size.width / 2.f, size.height - topBar->getContentSize().height / 2.f);
    addChild(topBar, kTopBarZ);
}

void ShopScene::createBackGround() {
    const zw::Size size = getContentSize();
    zw::Sprite* back = zw::Sprite::create("shop.png");
    back->setName("background");
    const zw::Size picture = back->getContentSize();
    // The larger ratio makes the picture cover the whole layer, cropping what sticks out. A
    // 640x960 picture on a 640x1136 layer gets 1.18, not 1. A picture without a size is left
    // unscaled, which avoids dividing by zero.
    if (picture.width > 0.f && picture.height > 0.f)
        back->setScale(std::max(size.width / picture.width, size.height / picture.height));
    const float barHeight = topBar ? topBar->getContentSize().height : size.height / 8.f;
    // Centres the picture on the area below the bar. With a height of 1136 and a bar of 142 the
    // centre is at 497, and the strip left free at the top is hidden behind the bar.
    back->setPosition(size.width / 2.f, size.height / 2.f - barHeight / 2.f);
    addChild(back, kBackgroundZ);
}

// ---- the visit's runs --------------------------------------------------------

void ShopScene::onEnterTransitionDidFinish() {
    zw::ColorLayer::onEnterTransitionDidFinish();
    // A repeated call would otherwise use up another day and start the arrival text again.
    if (arrived) return;
    arrived = true;
    Common::playBGM("shop_bgm.mp3");

    std::vector<std::string> texts = {Common::localize("~Shop 55~", "〜55雑貨〜")};
    // The visited mark has to be read before the grouped change below sets it, or the first-visit
    // line would never appear.
    if (game()->getShop() == ShopNotVisited) {
        texts.push_back(Common::localize("I've always wanted to check out this shop~", "この雑貨屋、前から気になってたんだ〜"));
    } else {
        texts.push_back(Common::localize("Here I am again.\nMaybe I'll take a look around.", "また来ちゃった。\n何か見ていこうかな。"));
    }
    // From here the visit has used up the day, whatever the player does next.
    DataManager* g = game();
    g->groupedChange([g] {
        g->setDay(g->getDay() + 1);
        g->setShop(ShopVisited);
    });
    showRun(texts, kRunArrival);
}

// The tag returns in didEndAllTexts and decides what follows. The delegate is set before the
// typewriter starts, so the end of the run has someone to go to.
void ShopScene::showRun(const std::vector<std::string>& texts, int tag) {
    const zw::Size size = getContentSize();
    TypeWriteSprite* box = TypeWriteSprite::create(size.width, texts);
    box->setTag(tag);
    box->setDelegate(this);
    // Puts the box's lower edge on top of the banner: a box 200 high over a banner of 100 has its
    // centre at 200 and covers 100 to 300.
    box->setPosition(size.width / 2.f, box->getBoundingBox().size.height / 2.f + Common::returnBannerSizeWithFit());
    addChild(box, kTextBoxZ);
    box->startTypewrite();
}

void ShopScene::didEndAllTexts(int tag) {
    // The finished box goes first. The next step may add another box, and the removal works by
    // name, so removing later could hit the wrong one.
    removeChildByName(TypeWriteSprite::kName);
    switch (tag) {
        case kRunArrival: showCharacter(); break;
        case kRunGreeting: createMenu(); break;
        case kRunFarewell:
            if (leaving) return;
            // Set before the scene is replaced: it stops a second replacement and also blocks buy,
            // close and the keys during the fade.
            leaving = true;
            zw::Director::instance().replaceScene(GameScene::createScene(), 0.3f, zw::Color3B::BLACK);
            break;
        default: break;
    }
}

void ShopScene::showCharacter() {
    const zw::Size size = getContentSize();
    zw::Node* chara = zw::Skeleton::createNode(kShopkeeperFile);
    if (!chara) {
        // The loader has said why; the shop goes on without her.
        greet();
        return;
    }
    chara->setName("Chara");
    chara->setScale(size.width / 640.f);
    // Measured after scaling, since the start and end positions need the width as drawn. On a
    // layer 640 wide, a figure of 200 slides from x 840 to x 540.
    const float width = chara->getBoundingBox().size.width;
    const float y = size.height * 0.35f;
    chara->setPosition(size.width + width, y);
    addChild(chara, kCharaZ);

    // Without a timeline the figure merely stands still; the slide and the greeting below do not
    // depend on it.
    if (zw::SkeletonTimeline* timeline = zw::Skeleton::createTimeline(kShopkeeperFile)) {
        chara->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    // The greeting hangs on the end of this sequence, so it starts 1.5 seconds after the figure is
    // added: half a second of waiting and one of sliding.
    chara->runAction(zw::seq({zw::delay(0.5f), zw::moveTo(1.f, {size.width - width / 2.f, y}),
                              zw::call([this] { greet(); })}));
}

void ShopScene::greet() {
    std::vector<std::string> texts = {Common::localize("'Welcome!'", "「いらっしゃいませ♪」")};
    if (isDiscountDay(entryDay))
        texts.push_back(Common::localize("'Any day with a 5: sale!'", "「５のつく日は割引きデーよ♪」"));
    showRun(texts, kRunGreeting);
}

void ShopScene::farewell() {
    if (panel) {
        // The labels and the frame are children of the panel and leave with it, so their pointers
        // are cleared together with the panel's. setSelectedIndex tests just the panel before it
        // uses the labels.
        panel->removeFromParent();
        panel = nullptr;
        titleLabel = explainLabel = priceLabel = nullptr;
        selectFrame = nullptr;
    }
    showRun({Common::localize("'Come again soon!'", "「また来てね〜♪」")}, kRunFarewell);
}

// ---- the item panel ----------------------------------------------------------

void ShopScene::createMenu() {
    if (panel) return;
    const zw::Size size = getContentSize();
    const zw::Size p(size.width * 0.85f, size.height * 0.6f);
    panel = zw::Sprite::createPlain(p);
    panel->setName("panel");
    panel->setColor(zw::Color3B::WHITE);
    panel->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(panel, kPanelZ);
    Common::dressBoard(panel, size.width, {});

    titleLabel = blackLabel("", p.height * 0.06f, zw::Size(p.width, 0.f), zw::TextHAlignment::CENTER);
    titleLabel->setName("titleLabel");
    titleLabel->setPosition(p.width / 2.f, p.height * 0.95f);
    panel->addChild(titleLabel, kPanelTextZ);

    // The grid: two rows of four, each button in a menu of its own.
    const float c = p.height * 0.15f;
    // With a panel 600 high, c is 90 and g is 18, so neighbouring buttons are 108 apart. The
    // columns then sit at -162, -54, 54 and 162 from the middle; the 1.5 below is half of the
    // three steps between four columns and must change with their number.
    const float g = 0.2f * c;
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < ItemCatalogue::kColumns; ++k) {
            const int position = ItemCatalogue::kColumns * r + k;
            const CatalogueItem& item = items[static_cast<std::size_t>(position)];
            zw::Sprite* picture = zw::Sprite::create(item.picture);
            // The position is captured by value, because the loop variable is gone when the button
            // is tapped.
            zw::MenuItemSprite* button = zw::MenuItemSprite::create(picture, nullptr, [this, position](zw::MenuItem*) {
                Common::playSE("shu.mp3");
                setSelectedIndex(position);
            });
            button->setName("MenuItem");
            const float w = button->getContentSize().width;
            if (w > 0.f) button->setScale(c / w);
            const float h = button->getBoundingBox().size.height;
            button->setPosition(p.width / 2.f + (c + g) * (static_cast<float>(k) - 1.5f),
                                p.height * 0.85f - h / 2.f - (c + g) * static_cast<float>(r));
            // A menu for each button lets setSelectedIndex dim one item by its menu's opacity
            // without touching the others.
            zw::Menu* menu = zw::Menu::create({button});
            menu->setName(menuName(position));
            // With the menu at the panel's origin, a button's position is also a position in the
            // panel. The selection frame relies on this when it copies the button's position.
            menu->setPosition(0.f, 0.f);
            panel->addChild(menu);
        }
    }

    // The blinking frame, first over position 0.
    zw::Node* first = panel->getChildByName(menuName(0))->getChildByName("MenuItem");
    selectFrame = zw::Sprite::create("selectFrame.png");
    selectFrame->setName("selectFrame");
    const float frameWidth = selectFrame->getContentSize().width;
    // Scaled just once, to the first button's width. The buttons are all brought to the same width
    // c above, so moving the frame later needs no new scale.
    if (frameWidth > 0.f) selectFrame->setScale(first->getBoundingBox().size.width / frameWidth);
    selectFrame->setPosition(first->getPosition());
    selectFrame->runAction(zw::repeatForever(zw::seq({zw::tintTo(0.2f, kFramePink), zw::tintTo(0.2f, zw::Color3B::RED)})));
    panel->addChild(selectFrame, kFrameZ);

    // The description box and its text.
    const zw::Size box(p.width * 0.95f, p.height * 0.1f);
    RoundedBoxSprite* explainBox = RoundedBoxSprite::create(box, kExplainGrey, 8.f, 12);
    explainBox->setName("explainBox");
    explainBox->setPosition(p.width / 2.f, p.height * 0.375f);
    panel->addChild(explainBox);
    explainLabel = blackLabel("", p.height * 0.06f, zw::Size(box.width * 0.95f, box.height), zw::TextHAlignment::LEFT);
    explainLabel->setName("explainLabel");
    explainLabel->setPosition(explainBox->getPosition());
    panel->addChild(explainLabel, kPanelTextZ);

    // The price beside the medal.
    zw::Sprite* medal = zw::Sprite::create("medal.png");
    medal->setName("medal");
    const float medalHeight = medal->getContentSize().height;
    if (medalHeight > 0.f) medal->setScale(p.height * 0.15f / medalHeight);
    medal->setPosition(p.width * 0.4f, p.height * 0.23f);
    panel->addChild(medal);
    const zw::Rect medalBox = medal->getBoundingBox();
    // The medal's box is taken after scaling, so the font follows the drawn size: a panel 600 high
    // gives a medal of 90 and a font of 45.
    priceLabel = blackLabel("", medalBox.size.height / 2.f, zw::Size(p.width / 2.f, 0.f), zw::TextHAlignment::LEFT);
    priceLabel->setName("priceLabel");
    // Anchored at its left edge, so the price starts at the medal's right side.
    priceLabel->setAnchorPoint({0.f, 0.5f});
    priceLabel->setPosition(medalBox.getMaxX(), medal->getPositionY());
    panel->addChild(priceLabel, kPanelTextZ);

    // "Buy" and "Leave".
    const float w = p.width * 0.4f;
    const zw::Size buttonSize(w, p.height * 0.075f);
    // Three equal gaps: left, between and right. In a panel 500 wide the buttons are 200 and the
    // gaps 33.3, with centres at 133.3 and 366.7.
    const float gap = (p.width - 2.f * w) / 3.f;
    // Carries the method to call as a member pointer, so one loop can build both buttons.
    struct Button {
        const char* name;
        zw::Color3B color;
        std::string text;
        void (ShopScene::*action)();
    };
    const Button buttons[2] = {
        {"buyButton", kBuyRed, Common::localize("Buy", "買う"), &ShopScene::buy},
        {"closeButton", kExplainGrey, Common::localize("Leave", "もう帰る"), &ShopScene::close},
    };
    zw::Menu* menu = zw::Menu::create();
    menu->setName("buttons");
    menu->setPosition(0.f, 0.f);
    for (int i = 0; i < 2; ++i) {
        const Button& b = buttons[i];
        const zw::Vec2 centre(gap + w / 2.f + (gap + w) * static_cast<float>(i), p.height * 0.08f);
        RoundedBoxSprite* look = RoundedBoxSprite::create(buttonSize, b.color, 12.f, 12);
        look->setName(b.name);
        look->setPosition(centre);
        panel->addChild(look);
        // The label spans its box, so the whole box answers a tap.
        zw::Label* label = blackLabel(b.text, buttonSize.height * 0.6f, buttonSize, zw::TextHAlignment::CENTER);
        // Copied out of the local array, which no longer exists when the call-back runs.
        auto action = b.action;
        zw::MenuItemLabel* item = zw::MenuItemLabel::create(label, [this, action](zw::MenuItem*) {
            Common::playSE("p.mp3");
            (this->*action)();
        });
        item->setPosition(centre);
        menu->addChild(item);
    }
    panel->addChild(menu, kPanelTextZ);

    // Comes last because it writes to the labels and moves the frame. It also fills the texts
    // created empty above and dims the other seven buttons.
    setSelectedIndex(0);
}

int ShopScene::getSelectedIndex() const { return selectedIndex; }

bool ShopScene::isSoldOut(int position) {
    // Tested before the list is indexed. A position outside the grid counts as sold out, so
    // nothing can be bought there.
    if (position < 0 || position >= ItemCatalogue::kShownItems) return true;
    const CatalogueItem& item = items[static_cast<std::size_t>(position)];
    if (!item.sellable()) return true;
    // The rules are asked by grid position, not by item id, as are the prices. The order of items
    // must therefore match the numbering DataManager uses.
    if (!game()->judgeMaxCount(position)) return true;
    return item.idNumber == ItemCatalogue::kDopeId && dopeStock <= 0;
}

void ShopScene::setSelectedIndex(int position) {
    if (position < 0 || position >= ItemCatalogue::kShownItems) {
        zw::log("shop: no grid position %d to select", position);
        return;
    }
    // Kept even when there is no panel; just the refresh of the display is skipped then.
    selectedIndex = position;
    if (!panel) return;

    for (int q = 0; q < ItemCatalogue::kShownItems; ++q) {
        zw::Node* menu = panel->getChildByName(menuName(q));
        if (!menu) continue;
        zw::Node* button = menu->getChildByName("MenuItem");
        if (q == position) {
            menu->setOpacity(255);
            if (selectFrame && button) selectFrame->setPosition(button->getPosition());
        } else {
            menu->setOpacity(static_cast<uint8_t>(dimOpacity));
        }
        // This runs on each selection, so the name test keeps the marks from piling up. A mark
        // stays on its button until the panel goes.
        if (button && isSoldOut(q) && !button->getChildByName("Out")) {
            zw::Sprite* out = zw::Sprite::create("out.png");
            out->setName("Out");
            const float w = out->getContentSize().width;
            // The unscaled size is right here: the mark is a child of the button and takes on the
            // button's scale.
            const zw::Size b = button->getContentSize();
            if (w > 0.f) out->setScale(b.width / w);
            out->setPosition(b.width / 2.f, b.height / 2.f);
            button->addChild(out);
        }
    }

    const CatalogueItem& item = items[static_cast<std::size_t>(position)];
    explainLabel->setString(item.explain);
    // A description of two lines shrinks to stay inside its box.
    fitToHeight(explainLabel, panel->getContentSize().height * 0.06f, explainLabel->getDimensions().height);
    if (isSoldOut(position)) {
        priceLabel->setString(Common::localize("Sold out", " 売り切れ"));
        priceLabel->setTextColor(zw::Color4B::RED);
    } else {
        priceLabel->setString(zw::format("×%d", game()->getItemPrice(position, entryDay)));
        // Black must be set again, as the label may still be red from a sold-out item.
        priceLabel->setTextColor(zw::Color4B::BLACK);
    }
    refreshTitle(item);
}

void ShopScene::refreshTitle(const CatalogueItem& item) {
    if (item.hasId && item.idNumber < kPermanentIds) {
        // Shows the level the next purchase would give, capped at the maximum. With a maximum of
        // 3, owning 1 shows Lv2, and owning 2 or 3 shows Lv3.
        const int level = std::min(game()->getItemCount(item.id.c_str()) + 1, item.maxCount);
        titleLabel->setString(zw::format("-%s Lv%d-", item.name.c_str(), level));
    } else {
        titleLabel->setString(zw::format("-%s-", item.name.c_str()));
    }
}

// ---- buying and leaving ------------------------------------------------------

void ShopScene::buy() {
    if (!panel || leaving) return;
    const int position = selectedIndex;
    if (isSoldOut(position)) {
        // The notices pass no delegate, so closing them leads to no further step here.
        CustomAlert::create("", Common::localize("'Sorry, we're sold out.'", "「ごめんね。売り切れだよ。」"), kAlertNotice,
                            nullptr, "OK")
            ->show();
        return;
    }
    const int price = game()->getItemPrice(position, entryDay);
    // Having exactly the price is enough.
    if (game()->getMedal() < price) {
        CustomAlert::create("", Common::localize("'You're short on medals.'", "「カネが足りないよ。」"),
                            kAlertNotice, nullptr, "OK")
            ->show();
        return;
    }
    // The offer is stored apart from the selection, so purchase works with what the alert showed.
    // No medals move until the alert is confirmed.
    offeredPosition = position;
    offeredPrice = price;
    const CatalogueItem& item = items[static_cast<std::size_t>(position)];
    // The localized text is itself the format, so each translation must keep the number first and
    // the item's text second.
    purchaseMessage =
        zw::format(Common::localize("'That's %d medals.\n%s'", "「カネ%d枚です。\n%s」").c_str(), price, item.subText.c_str());
    CustomAlert::create("", purchaseMessage, kAlertPurchase, this, Common::localize("Buy", "買う"),
                        Common::localize("Pass", "やめる"))
        ->show();
}

void ShopScene::close() {
    if (!panel || leaving) return;
    // Only asks; the farewell starts when the first button of this alert is chosen.
    CustomAlert::create("", Common::localize("Guess I'll head home.", "今日はもう帰ろうかな。"), kAlertLeave, this,
                        Common::localize("Go home", "帰る"), Common::localize("Stay", "まだ見る"))
        ->show();
}

void ShopScene::didDismissWithButtonIndex(int tag, int buttonIndex) {
    if (buttonIndex != 0) return;  // "Pass", "Stay": the player stays as she was
    if (tag == kAlertPurchase) purchase();
    if (tag == kAlertLeave) farewell();
}

void ShopScene::purchase() {
    const int position = offeredPosition;
    // Clearing the offer makes it good for one use: a second confirmation finds -1 and buys
    // nothing.
    offeredPosition = -1;
    if (position < 0 || !panel) return;
    DataManager* g = game();
    const CatalogueItem& item = items[static_cast<std::size_t>(position)];
    // Confirmed at the price shown; refused only if the offer no longer stands.
    if (isSoldOut(position) || g->getMedal() < offeredPrice) {
        zw::log("shop: purchase of position %d no longer possible; nothing bought", position);
        return;
    }
    const int price = offeredPrice;
    g->groupedChange([g, &item, price] {
        g->setMedal(g->getMedal() - price);
        g->addItem(item.id.c_str(), 1);
    });
    // Counted outside the grouped change because the stock belongs to the scene, not to the game
    // state. Two purchases take it from 2 to 0, after which isSoldOut refuses the item.
    if (item.idNumber == ItemCatalogue::kDopeId) --dopeStock;
    topBar->reloadMedalLabel();
    // Selecting the same position again redraws its mark, price and level. It has to follow the
    // changes above, or the item just used up would still show a price.
    setSelectedIndex(selectedIndex);
}

// ---- keys ------------------------------------------------------------------------

bool ShopScene::alertShown() const {
    const zw::Scene* scene = getScene();
    if (!scene) return false;
    for (const zw::Node* child : scene->getChildren())
        if (dynamic_cast<const CustomAlert*>(child)) return true;
    return false;
}

// Returns true for the keys it acts on, even when a move stops at the grid's edge, and false for
// the rest.
bool ShopScene::onKey(zw::Key key) {
    // Only the panel has keys of its own; the text box and the alerts hear theirs.
    if (!panel || leaving || alertShown()) return false;
    switch (key) {
        case zw::Key::Left: moveSelection(-1); return true;
        case zw::Key::Right: moveSelection(1); return true;
        case zw::Key::Up: moveSelection(-ItemCatalogue::kColumns); return true;
        case zw::Key::Down: moveSelection(ItemCatalogue::kColumns); return true;
        case zw::Key::Enter:
            // The sound is played here because buy and close are silent themselves; a tap plays it
            // in the button's call-back.
            Common::playSE("p.mp3");
            buy();
            return true;
        case zw::Key::Escape:
            Common::playSE("p.mp3");
            close();
            return true;
        default: return false;
    }
}

void ShopScene::moveSelection(int delta) {
    const int target = selectedIndex + delta;
    // Left and Right run on through the rows: Right from 3 lands on 4, the start of the lower row.
    // Up from 2 gives -2 and Down from 5 gives 9, so both are dropped without a sound.
    if (target < 0 || target >= ItemCatalogue::kShownItems) return;  // the grid's edge
    Common::playSE("shu.mp3");
    setSelectedIndex(target);
}
