#include "ZwoopMenuLayer.h"

#include <algorithm>

#include "Common.h"
#include "RoundedBoxSprite.h"
#include "StatusScene.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Menu.h"
#include "zw/Sprite.h"

namespace {

constexpr uint8_t kVeilOpacity = 125;

// Shrinks `label` uniformly until it fits `room`; never enlarges it.
void fitInto(zw::Label* label, const zw::Size& room) {
    // The height test uses the height as already scaled for the width, so one factor serves both
    // sides. A label of 400 x 100 in a room of 300 x 50 first gets 0.75, is then still 75 high,
    // and ends at 50 / 100 = 0.5.
    const zw::Size size = label->getContentSize();
    float scale = 1.f;
    if (size.width > room.width) scale = room.width / size.width;
    if (size.height * scale > room.height) scale = room.height / size.height;
    label->setScale(scale);
}

struct ButtonLook {
    zw::Color3B color;
    const char* english;
    const char* japanese;
};

// The order must match kStartIndex and kStatusIndex, because createMenu passes the position in
// this table to tappedButton.
const ButtonLook kButtons[2] = {
    {{230, 80, 80}, "Start", "開始！"},
    {{230, 230, 230}, "Status", "能力を見る"},
};

}  // namespace

ZwoopMenuLayer* ZwoopMenuLayer::create() {
    auto* layer = new ZwoopMenuLayer();
    layer->autorelease();
    if (!layer->init()) return nullptr;
    return layer;
}

bool ZwoopMenuLayer::init() {
    initWithColor(zw::Color4B(0, 0, 0, 0));
    setName("ZwoopMenuLayer");
    // The board and its labels keep their own opacity while the veil darkens.
    setCascadeOpacityEnabled(false);
    runAction(zw::seq({zw::delay(0.3f), zw::fadeTo(1.f, kVeilOpacity), zw::call([this] { createMenu(); })}));
    createKeyListener();
    return true;
}

void ZwoopMenuLayer::createMenu() {
    if (board) return;
    const zw::Size size = getContentSize();
    const zw::Size b(size.width * 0.85f, size.height * 0.6f);
    board = zw::Sprite::createPlain(b);
    board->setName(kBoardName);
    board->setColor(zw::Color3B::WHITE);
    board->setPosition(size.width * 1.5f, size.height / 2.f);
    addChild(board);
    // Framed like the pop-ups and the result board, with a rule under the title.
    Common::dressBoard(board, size.width, {0.895f});

    // The title stays on one line and the rules keep a margin inside the board,
    // clear of the title and the buttons: both shrink when they would not fit.
    const float margin = b.width * 0.05f;
    zw::Label* title = zw::Label::create(Common::localize("Zwoop Championship Rules", "-ズウープ選手権ルール-"),
                                         Common::kTitleFont, b.height * 0.06f, zw::Size(),
                                         zw::TextHAlignment::CENTER);
    title->setTextColor(zw::Color4B::BLACK);
    title->setPosition(b.width / 2.f, b.height * 0.95f);
    fitInto(title, zw::Size(b.width - 2.f * margin, b.height * 0.08f));
    board->addChild(title);

    const float textWidth = b.width - 2.f * margin;
    zw::Label* rules = zw::Label::create(
        Common::localize("1. Stop the bar at the right moment.\n\n2. Fly.\n\n3. Fly higher than anyone!",
                         "1,タイミング良くバーを止める\n\n2,飛ぶ\n\n3,より高く飛ぶ"),
        Common::kTitleFont, b.height * 0.075f, zw::Size(textWidth, 0.f), zw::TextHAlignment::LEFT);
    rules->setTextColor(zw::Color4B::BLACK);
    rules->setPosition(b.width / 2.f, b.height * 0.55f);
    // Between the title (from 0.9 of the board up) and the buttons (up to 0.15).
    fitInto(rules, zw::Size(textWidth, 2.f * std::min(0.9f - 0.55f, 0.55f - 0.16f) * b.height));
    board->addChild(rules);

    const float bw = b.width * 0.4f;
    const float gap = (b.width - 2.f * bw) / 3.f;
    const zw::Size boxSize(bw, size.height * 0.075f);
    for (int i = 0; i < 2; ++i) {
        const zw::Vec2 at(bw / 2.f + gap + (gap + bw) * static_cast<float>(i), b.height * 0.08f);
        RoundedBoxSprite* box = RoundedBoxSprite::create(boxSize, kButtons[i].color, 12.f, 12);
        box->setPosition(at);
        board->addChild(box);

        zw::Label* text = zw::Label::create(Common::localize(kButtons[i].english, kButtons[i].japanese),
                                            Common::kTitleFont, boxSize.height / 2.f);
        text->setTextColor(zw::Color4B::BLACK);
        // The arrow keys' selection zooms the label by a fifth: it fits its box zoomed too.
        fitInto(text, zw::Size(bw * 0.9f / 1.2f, boxSize.height));
        zw::MenuItemLabel* item = zw::MenuItemLabel::create(text, [this, i](zw::MenuItem*) { tappedButton(i); });
        item->setPosition(at);
        buttons[static_cast<std::size_t>(i)] = item;
        zw::Menu* menu = zw::Menu::create({item});
        menu->setPosition(0.f, 0.f);
        board->addChild(menu);
    }

    board->runAction(zw::easeIn(zw::moveTo(0.2f, zw::Vec2(size.width / 2.f, board->getPositionY())), 1.5f));
}

void ZwoopMenuLayer::tappedButton(int index) {
    if (closed || zw::Director::instance().isInTransition()) return;
    Common::playSE("p.mp3");
    if (index == kStatusIndex) {
        zw::Director::instance().pushScene(StatusScene::createScene());
        return;
    }
    // Set before the delegate is told, so a further tap or key does nothing. The removal comes
    // last because it may free the layer; no member may be used after it.
    closed = true;
    if (delegate) delegate->didCloseMenu();
    removeFromParent();
}

void ZwoopMenuLayer::createKeyListener() {
    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) { return pressedKey(key); };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, this);
}

// Returns true when the key is used up. Before the board is built and after closing, Enter and
// Space are still used up, so they cannot reach a listener below; the arrows are passed on.
bool ZwoopMenuLayer::pressedKey(zw::Key key) {
    // The buttons do not exist before the board is built.
    if (!board || closed) return key == zw::Key::Enter || key == zw::Key::Space;
    switch (key) {
        case zw::Key::Left:
            select(kStartIndex);
            return true;
        case zw::Key::Right:
            select(kStatusIndex);
            return true;
        case zw::Key::Enter:
        case zw::Key::Space:
            tappedButton(selected == kStatusIndex ? kStatusIndex : kStartIndex);
            return true;
        default:
            return false;
    }
}

void ZwoopMenuLayer::select(int index) {
    // Selecting the same button again changes nothing. At the first arrow the old value is -1, so
    // there is no button to reset.
    if (selected == index) return;
    if (selected >= 0) buttons[static_cast<std::size_t>(selected)]->unselected();
    selected = index;
    buttons[static_cast<std::size_t>(selected)]->selected();
}
