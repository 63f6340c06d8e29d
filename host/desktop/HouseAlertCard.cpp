/*
 * Builds a pop-up panel that offers an app and asks the player to open or dismiss it. The factory
 * makes an autoreleased node and fills it in one pass, so the texts are read once and a later
 * change to them does not reach the card. Sizes and positions are fractions of the panel, while
 * the text heights follow the screen height. The two callbacks go to the keys first and to the
 * buttons last.
 */
#include "HouseAlertCard.h"

#include "CardKit.h"
#include "host/HouseAdFeed.h"
#include "zw/Action.h"
#include "zw/DrawNode.h"
#include "zw/FileUtils.h"
#include "zw/ColorLayer.h"
#include "zw/Label.h"
#include "zw/Menu.h"
#include "zw/Sprite.h"

namespace host {
namespace {

// A Japanese text that is missing falls back to the English one.
std::string pick(const std::string& english, const std::string& japanese) {
    // With no Japanese text the English one fills both slots, so the language choice itself stays
    // in card::localized.
    return card::localized(english, japanese.empty() ? english : japanese);
}

}  // namespace

HouseAlertCard* HouseAlertCard::create(const zw::Size& screen, const Texts& texts, std::function<void()> onOpen,
                                       std::function<void()> onClose) {
    auto* c = new HouseAlertCard();
    c->autorelease();
    c->build(screen, texts, std::move(onOpen), std::move(onClose));
    return c;
}

void HouseAlertCard::build(const zw::Size& screen, const Texts& texts, std::function<void()> onOpen,
                           std::function<void()> onClose) {
    const float h = screen.height;
    zw::Node* box = card::dimmedPanel(this, screen);
    const zw::Size panel = box->getContentSize();

    const float pw = panel.width, ph = panel.height;
    // A path that is set but has no file behind it is treated like an empty one: the card appears
    // without a picture and the other parts keep their places.
    if (!texts.picture.empty() && zw::FileUtils::instance().isFileExist(texts.picture)) {
        zw::Sprite* icon = card::picture(texts.picture, ph * 0.3f);
        icon->setPosition(pw / 2.f, ph * 0.78f);
        box->addChild(icon);
    }
    zw::Label* title = card::text(pick(texts.title, texts.titleJa), h * 0.038f, pw * 0.9f, zw::Color4B(40, 40, 48, 255));
    title->setPosition(pw / 2.f, ph * 0.55f);
    box->addChild(title);
    zw::Label* message = card::text(pick(texts.message, texts.messageJa), h * 0.025f, pw * 0.86f,
                                    zw::Color4B(90, 90, 100, 255));
    message->setPosition(pw / 2.f, ph * 0.38f);
    box->addChild(message);
    zw::Label* tag = card::text(card::localized("From the makers of Zwoop", "Zwoopの作者の新作"), h * 0.018f, 0.f,
                                zw::Color4B(150, 150, 160, 255));
    tag->setPosition(pw / 2.f, ph * 0.955f);
    box->addChild(tag);

    // This has to come before the buttons, because std::move below hands the callbacks over and
    // would leave the keys with emptied functions.
    card::modalKeys(this, onClose, onOpen);
    // The buttons sit at 0.27 and 0.73 of the width, mirrored about the middle; at 0.4 wide they
    // leave a gap of 0.06 between them.
    const zw::Size buttonSize(pw * 0.4f, ph * 0.13f);
    zw::MenuItem* close = card::button(card::localized("Close", "閉じる"), buttonSize, zw::Color4B(170, 170, 180, 255),
                                       zw::Color4B(255, 255, 255, 255), HouseAdFeed::kCloseName, std::move(onClose));
    close->setPosition(pw * 0.27f, ph * 0.13f);
    box->addChild(card::menuOf(close));
    zw::MenuItem* open = card::button(card::localized("Open", "開く"), buttonSize, zw::Color4B(46, 170, 90, 255),
                                      zw::Color4B(255, 255, 255, 255), HouseAdFeed::kOpenName, std::move(onOpen));
    open->setPosition(pw * 0.73f, ph * 0.13f);
    box->addChild(card::menuOf(open));
}

}  // namespace host
