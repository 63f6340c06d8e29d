#include "StatusScene.h"

#include <algorithm>

#include "Common.h"
#include "CustomAlert.h"
#include "DataManager.h"
#include "GameScene.h"
#include "PhysicalBar.h"
#include "RoundedBoxSprite.h"
#include "TopBarSprite.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

constexpr int kTopBarZ = 10;
constexpr int kCellZ = 0;
constexpr int kCellContentZ = 1;
constexpr int kFocusZ = 2;
constexpr int kCountZ = 3;
constexpr float kAbilityMax = 255.f;

const zw::Color3B kCellGrey{240, 240, 240};

struct AbilityRow {
    zw::Color3B color;
    int (DataManager::*value)();
};
// Heart, technique and body, top to bottom (their names: Common::abilityName).
const AbilityRow kRows[3] = {
    {{65, 105, 225}, &DataManager::getHeart},
    {{0, 205, 102}, &DataManager::getTech},
    {{238, 64, 0}, &DataManager::getPower},
};

DataManager* game() { return DataManager::sharedManager(); }

zw::Label* whiteLabel(const std::string& text, float fontSize) {
    zw::Label* label = zw::Label::create(text, Common::kBodyFont, fontSize, zw::Size(), zw::TextHAlignment::CENTER,
                                         zw::TextVAlignment::CENTER);
    label->setTextColor(zw::Color4B::WHITE);
    return label;
}

}  // namespace

zw::Scene* StatusScene::createScene() {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Status");
    scene->addChild(create());
    return scene;
}

StatusScene* StatusScene::create() {
    auto* layer = new StatusScene();
    layer->autorelease();
    return layer;
}

StatusScene::StatusScene() {
    initWithColor(zw::Color4B(30, 30, 30, 255));
    setName("StatusScene");
    const zw::Size size = getContentSize();
    topBarHeight = size.height / 8.f;
    backHeight = size.height * 0.075f;
    statusHeight = (size.height - topBarHeight - backHeight - Common::returnBannerSizeWithFit()) / 2.f;
    itemsHeight = statusHeight;
    items = ItemCatalogue::shownItems(game()->getItemData(), "status", "shown without a count");

    createTopBar();
    createBackMenu();
    createStatusBars();
    createItemCollections();

    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) { return onKey(key); };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, this);
}

void StatusScene::createTopBar() {
    const zw::Size size = getContentSize();
    topBar = TopBarSprite::create({size.width, topBarHeight});
    topBar->setName("topBar");
    topBar->setPosition(size.width / 2.f, size.height - topBarHeight / 2.f);
    addChild(topBar, kTopBarZ);
}

void StatusScene::createBackMenu() {
    const zw::Size box(2.f * backHeight, backHeight);
    const zw::Vec2 centre(0.6f * box.width, Common::returnBannerSizeWithFit() + 0.75f * box.height);
    RoundedBoxSprite* look = RoundedBoxSprite::create(box, zw::Color3B::WHITE, 15.f, 8);
    look->setName("backBox");
    look->setPosition(centre);
    addChild(look);

    // The label spans its box, so the whole box answers a tap.
    zw::Label* label = zw::Label::create(Common::localize("Back", "戻る"), Common::kBodyFont, box.height * 0.6f, box,
                                         zw::TextHAlignment::CENTER, zw::TextVAlignment::CENTER);
    label->setTextColor(zw::Color4B::BLACK);
    zw::MenuItemLabel* item = zw::MenuItemLabel::create(label, [this](zw::MenuItem*) { back(); });
    item->setName("backButton");
    item->setPosition(centre);
    zw::Menu* menu = zw::Menu::create({item});
    menu->setPosition(0.f, 0.f);
    addChild(menu, kCellContentZ);
}

void StatusScene::createStatusBars() {
    const zw::Size size = getContentSize();
    zw::Label* title = whiteLabel(Common::localize("Status", "~能力~"), size.height * 0.05f);
    title->setName("statusTitle");
    const float titleHeight = title->getContentSize().height;
    const float titleY = size.height - topBarHeight - titleHeight / 2.f;
    title->setPosition(size.width / 2.f, titleY);
    addChild(title);

    const float rh = (statusHeight - titleHeight) / 3.f;
    const float fullLength = size.width * 0.8f;
    // Each name takes the room of one ability character (its font size), so the bars
    // start where they do in Japanese: wider names, the English words, are set smaller,
    // the three at one size.
    const float slot = 0.8f * rh;
    zw::Label* names[3];
    float widest = 0.f;
    for (int i = 0; i < 3; ++i) {
        names[i] = zw::Label::create(Common::abilityName(i), Common::kTitleFont, slot, zw::Size(0.f, rh),
                                     zw::TextHAlignment::CENTER, zw::TextVAlignment::CENTER);
        widest = std::max(widest, names[i]->getContentSize().width);
    }
    const bool fitted = widest > slot * 1.1f;
    if (fitted)
        for (zw::Label* name : names) name->setFontSize(slot * slot / widest);
    DataManager* g = game();
    for (int i = 0; i < 3; ++i) {
        const AbilityRow& row = kRows[i];
        zw::Label* character = names[i];
        character->setName(zw::format("ability_%d", i));
        character->setTextColor(zw::Color4B::WHITE);
        const float charWidth = fitted ? slot : character->getContentSize().width;
        const float y = titleY - titleHeight / 2.f - rh / 2.f - static_cast<float>(i) * rh;
        character->setPosition(0.6f * charWidth, y);
        addChild(character);

        const float barHeight = rh / 2.f;
        zw::Sprite* bar = zw::Sprite::createPlain({1.f, barHeight});
        bar->setName(zw::format("bar_%d", i));
        bar->setColor(row.color);
        bar->setAnchorPoint({0.f, 0.5f});
        bar->setPosition(character->getPositionX() + 0.55f * charWidth, y);
        zw::Sprite* strip = zw::Sprite::createPlain({1.f, barHeight * 0.2f});
        strip->setColor(zw::Color3B::WHITE);
        strip->setOpacity(100);
        strip->setAnchorPoint({0.f, 1.f});
        strip->setPosition(0.f, barHeight);
        bar->addChild(strip);
        addChild(bar);

        const int value = (g->*row.value)();
        zw::Label* number = zw::Label::create(zw::format("%.0f", static_cast<double>(value)), Common::kBodyFont,
                                              barHeight * 0.6f, zw::Size(), zw::TextHAlignment::LEFT,
                                              zw::TextVAlignment::CENTER);
        number->setName(zw::format("value_%d", i));
        number->setTextColor(zw::Color4B::WHITE);
        number->setAnchorPoint({0.f, 0.5f});
        number->setPosition(size.width / 4.f, y);
        number->runAction(zw::repeatForever(
            zw::seq({zw::tintTo(0.25f, 220, 220, 220), zw::tintTo(0.25f, zw::Color3B::WHITE)})));
        addChild(number, kCellContentZ);

        bar->runAction(zw::scaleTo(0.3f, fullLength * static_cast<float>(value) / kAbilityMax, 1.f));
    }
}

void StatusScene::createItemCollections() {
    const zw::Size size = getContentSize();
    const float banner = Common::returnBannerSizeWithFit();
    zw::Label* title = whiteLabel(Common::localize("Items", "~アイテム~"), size.height * 0.05f);
    title->setName("itemsTitle");
    const float titleHeight = title->getContentSize().height;
    const float titleY = backHeight + itemsHeight + banner;
    title->setPosition(size.width / 2.f, titleY);
    addChild(title);

    const float s = 0.4f * (itemsHeight - titleHeight);
    const float g = s / 8.f;
    DataManager* data = game();
    itemButtons.assign(ItemCatalogue::kShownItems, nullptr);
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < ItemCatalogue::kColumns; ++k) {
            const int position = ItemCatalogue::kColumns * r + k;
            const CatalogueItem& item = items[static_cast<std::size_t>(position)];
            const zw::Vec2 centre(size.width / 2.f + (s + g) * (static_cast<float>(k) - 1.5f),
                                  titleY - titleHeight / 2.f - g - s / 2.f - (s + g) * static_cast<float>(r));
            RoundedBoxSprite* cell = RoundedBoxSprite::create({s, s}, kCellGrey, 12.f, 12);
            cell->setName(zw::format("cell_%d", position));
            cell->setPosition(centre);
            addChild(cell, kCellZ);

            const int owned = item.hasId ? data->getItemCount(item.id.c_str()) : 0;
            zw::MenuItemSprite* button = zw::MenuItemSprite::create(
                zw::Sprite::create(item.picture), nullptr, [this, position](zw::MenuItem*) { popup(position); });
            button->setName(zw::format("item_%d", position));
            const float w = button->getContentSize().width;
            if (w > 0.f) button->setScale(s / w);
            button->setPosition(centre);
            button->setOpacity(owned > 0 ? 255 : kNotOwnedOpacity);
            zw::Menu* menu = zw::Menu::create({button});
            menu->setPosition(0.f, 0.f);
            addChild(menu, kCellContentZ);
            itemButtons[static_cast<std::size_t>(position)] = button;

            zw::Label* count = zw::Label::create(zw::format("%d", owned), Common::kBodyFont, s * 0.3f,
                                                 zw::Size(s * 0.9f, 0.f), zw::TextHAlignment::RIGHT);
            count->setName(zw::format("count_%d", position));
            count->setTextColor(zw::Color4B::BLACK);
            count->setAnchorPoint({0.5f, 0.f});
            count->setPosition(centre.x, centre.y - s / 2.f);
            addChild(count, kCountZ);

            if (item.idNumber == ItemCatalogue::kDopeId) {
                dopeButton = button;
                dopeCountLabel = count;
            }
        }
    }
}

// ---- items -----------------------------------------------------------------------

void StatusScene::popup(int position) {
    if (position < 0 || position >= ItemCatalogue::kShownItems || leaving) return;
    const zw::MenuItem* button = itemButtons[static_cast<std::size_t>(position)];
    if (!button || button->getOpacity() != 255) return;  // not owned
    Common::playSE("shu.mp3");
    const CatalogueItem& item = items[static_cast<std::size_t>(position)];
    popupName = item.name;
    popupExplain = item.explain;
    if (item.idNumber == ItemCatalogue::kDopeId) {
        CustomAlert::create(popupName, popupExplain, kAlertDope, this, Common::localize("Use", "使う"),
                            Common::localize("Close", "閉じる"))
            ->show();
    } else {
        CustomAlert::create(popupName, popupExplain, kAlertInfo, nullptr, Common::localize("Close", "閉じる"))->show();
    }
}

void StatusScene::didDismissWithButtonIndex(int tag, int buttonIndex) {
    if (tag == kAlertDope && buttonIndex == 0) useDope();
}

void StatusScene::useDope() {
    const std::string id = std::to_string(ItemCatalogue::kDopeId);
    DataManager* g = game();
    if (g->getItemCount(id.c_str()) <= 0) {
        zw::log("status: no Dope-G left to use");
        return;
    }
    Common::playSE("huwa.mp3");
    PhysicalBar* energy = topBar->energyBar;
    g->groupedChange([g, &id, energy] {
        g->addItem(id.c_str(), -1);
        // Clamped at 100 and stored by the bar; a full bar still takes the bottle.
        energy->addPhysicalPoint(100.f);
    });
    const int left = g->getItemCount(id.c_str());
    if (dopeCountLabel) dopeCountLabel->setString(zw::format("%d", left));
    if (dopeButton && left <= 0) dopeButton->setOpacity(kNotOwnedOpacity);
}

// ---- leaving -----------------------------------------------------------------------

void StatusScene::back() {
    if (leaving) return;
    leaving = true;
    Common::playSE("cancel.mp3");
    zw::Director& director = zw::Director::instance();
    // Pushed over the jump scene (the pre-jump menu of the rehearsal and the
    // championship): back to it unchanged. Replacing would strand it below.
    if (director.getSceneStackSize() > 1) {
        const int today = game()->getTodayEvent();
        if (today != DayEventChampionship && today != DayEventRehearsal)
            zw::log("status: pushed on a day with event %d; popping back all the same", today);
        director.popScene();
        return;
    }
    director.replaceScene(GameScene::createScene(), 0.3f, zw::Color3B::BLACK);
}

// ---- keys ----------------------------------------------------------------------------

bool StatusScene::alertShown() const {
    const zw::Scene* scene = getScene();
    if (!scene) return false;
    for (const zw::Node* child : scene->getChildren())
        if (dynamic_cast<const CustomAlert*>(child)) return true;
    return false;
}

bool StatusScene::onKey(zw::Key key) {
    if (leaving || alertShown()) return false;
    switch (key) {
        case zw::Key::Escape: back(); return true;
        case zw::Key::Left: moveFocus(-1); return true;
        case zw::Key::Right: moveFocus(1); return true;
        case zw::Key::Up: moveFocus(-ItemCatalogue::kColumns); return true;
        case zw::Key::Down: moveFocus(ItemCatalogue::kColumns); return true;
        case zw::Key::Enter:
        case zw::Key::Space:
            if (!focusFrame) return false;
            popup(focusIndex);
            return true;
        default: return false;
    }
}

void StatusScene::moveFocus(int delta) {
    if (!focusFrame) {
        // The first arrow only shows the frame, on the first item.
        focusFrame = zw::Sprite::create("selectFrame.png");
        focusFrame->setName("focusFrame");
        // The frame's picture is white: tinted as the shop's frame, or it is lost on the light cells.
        focusFrame->runAction(zw::repeatForever(
            zw::seq({zw::tintTo(0.2f, zw::Color3B(255, 193, 193)), zw::tintTo(0.2f, zw::Color3B::RED)})));
        addChild(focusFrame, kFocusZ);
        focusIndex = 0;
    } else {
        const int target = focusIndex + delta;
        if (target < 0 || target >= ItemCatalogue::kShownItems) return;
        focusIndex = target;
    }
    const zw::MenuItem* button = itemButtons[static_cast<std::size_t>(focusIndex)];
    if (!button) return;
    const float w = focusFrame->getContentSize().width;
    if (w > 0.f) focusFrame->setScale(button->getBoundingBox().size.width / w);
    focusFrame->setPosition(button->getPosition());
}
