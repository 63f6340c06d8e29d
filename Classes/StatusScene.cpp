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
#include "zw/NineSliceSprite.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

constexpr int kTopBarZ = 10;
constexpr int kCellZ = 0;
constexpr int kCellContentZ = 1;
constexpr int kFocusZ = 2;
constexpr int kCountZ = 3;
constexpr float kAbilityMax = 255.f;
// The item picture's share of its cell, at the cell's top: the strip under it is left
// to the count, so the count never lies on the drawing.
constexpr float kArtShare = 0.76f;
constexpr float kCountMargin = 0.05f;  // from the cell's bottom edge to the digits, in cells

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

// A nine-slice decoration spanning `rect` (design units), or nothing when its picture is missing.
void addPanel(zw::Node* parent, const char* file, const zw::Rect& rect, const std::string& name) {
    zw::NineSliceSprite* panel = Common::createDecorationFrame(file);
    if (!panel) return;
    panel->setName(name);
    panel->setContentSize(rect.size);
    panel->setPosition(rect.getMidX(), rect.getMidY());
    parent->addChild(panel);
}

// Where a label's letters are drawn, in its own content space (each letter's box is
// its glyph's ink); an empty rectangle for a label without letters.
zw::Rect inkRect(const zw::Label* label) {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    bool any = false;
    for (const zw::Node* letter : label->getChildren()) {
        const zw::Rect r = letter->getBoundingBox();
        x0 = any ? std::min(x0, r.getMinX()) : r.getMinX();
        y0 = any ? std::min(y0, r.getMinY()) : r.getMinY();
        x1 = any ? std::max(x1, r.getMaxX()) : r.getMaxX();
        y1 = any ? std::max(y1, r.getMaxY()) : r.getMaxY();
        any = true;
    }
    return any ? zw::Rect(x0, y0, x1 - x0, y1 - y0) : zw::Rect();
}

// A heading's ribbon: its letters' height and a half, two ribbon-heights wider than
// they are, centred on them (positions in the label's parent, the label unscaled).
zw::Rect ribbonRect(const zw::Label* title, float maxWidth) {
    const zw::Rect ink = inkRect(title);
    const zw::Vec2 origin = title->getPosition() - zw::Vec2(title->getContentSize().width * title->getAnchorPoint().x,
                                                            title->getContentSize().height * title->getAnchorPoint().y);
    const float h = ink.size.height * 1.5f;
    const float w = std::min(ink.size.width + 2.f * h, maxWidth);
    return {origin.x + ink.getMidX() - w / 2.f, origin.y + ink.getMidY() - h / 2.f, w, h};
}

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

    // The board behind everything; without its picture the screen stays plain.
    if (zw::Sprite* back = Common::createBackdrop("status_back.png", getContentSize())) {
        back->setName("statusBack");
        addChild(back);
    }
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

    const float rh = (statusHeight - titleHeight) / 3.f;
    const float rowsTop = titleY - titleHeight / 2.f;
    const zw::Rect ribbon = ribbonRect(title, size.width * 0.9f);
    addPanel(this, "status_panel.png", band(rowsTop - 3.f * rh - panelPad() * 0.4f, ribbon.getMidY()), "statusPanel");
    addPanel(this, "status_ribbon.png", ribbon, "statusRibbon");
    addChild(title);

    const float fullLength = size.width * 0.8f;
    // Each name takes the room of one ability character (its font size), so the bars
    // start where they do in Japanese. Names wider than that, the English words, stand
    // as a caption over their bar instead, from the column's left edge, the three at
    // one size.
    const float slot = 0.8f * rh;
    zw::Label* names[3];
    float widest = 0.f;
    for (int i = 0; i < 3; ++i) {
        names[i] = zw::Label::create(Common::abilityName(i), Common::kTitleFont, slot, zw::Size(0.f, rh),
                                     zw::TextHAlignment::CENTER, zw::TextVAlignment::CENTER);
        widest = std::max(widest, names[i]->getContentSize().width);
    }
    const bool captions = widest > slot * 1.1f;
    if (captions)
        for (zw::Label* name : names) name->setFontSize(std::min(slot, rh * 0.3f));
    DataManager* g = game();
    for (int i = 0; i < 3; ++i) {
        const AbilityRow& row = kRows[i];
        zw::Label* character = names[i];
        character->setName(zw::format("ability_%d", i));
        character->setTextColor(zw::Color4B::WHITE);
        const float charWidth = captions ? slot : character->getContentSize().width;
        const float y = rowsTop - rh / 2.f - static_cast<float>(i) * rh;
        const float barHeight = rh / 2.f;
        if (captions) {
            character->setDimensions(0.f, 0.f);
            character->setAnchorPoint({0.f, 0.f});
            character->setPosition(0.1f * slot, y + barHeight / 2.f + rh * 0.02f);
        } else {
            character->setPosition(0.6f * charWidth, y);
        }
        addChild(character);

        const float barX = 1.15f * charWidth;  // the name's column, then a gap
        zw::Sprite* bar = zw::Sprite::createPlain({1.f, barHeight});
        bar->setName(zw::format("bar_%d", i));
        bar->setColor(row.color);
        bar->setAnchorPoint({0.f, 0.5f});
        bar->setPosition(barX, y);
        zw::Sprite* strip = zw::Sprite::createPlain({1.f, barHeight * 0.2f});
        strip->setColor(zw::Color3B::WHITE);
        strip->setOpacity(100);
        strip->setAnchorPoint({0.f, 1.f});
        strip->setPosition(0.f, barHeight);
        bar->addChild(strip);
        addChild(bar);

        const int value = (g->*row.value)();
        const float barLength = fullLength * static_cast<float>(value) / kAbilityMax;
        zw::Label* number = zw::Label::create(zw::format("%.0f", static_cast<double>(value)), Common::kBodyFont,
                                              barHeight * 0.6f, zw::Size(), zw::TextHAlignment::LEFT,
                                              zw::TextVAlignment::CENTER);
        number->setName(zw::format("value_%d", i));
        number->setTextColor(zw::Color4B::WHITE);
        number->setAnchorPoint({0.f, 0.5f});
        number->setPosition(valueX(barX, barLength, number->getContentSize().width, barHeight), y);
        number->runAction(zw::repeatForever(
            zw::seq({zw::tintTo(0.25f, 220, 220, 220), zw::tintTo(0.25f, zw::Color3B::WHITE)})));
        addChild(number, kCellContentZ);

        bar->runAction(zw::scaleTo(0.3f, barLength, 1.f));
    }
}

float StatusScene::valueX(float barX, float barLength, float numberWidth, float barHeight) const {
    // A quarter of the way across while the number fits in the bar with room to
    // spare; a bar too short for it has it just after its end instead, on the board.
    const float pad = barHeight * 0.25f;
    const float inside = getContentSize().width / 4.f;
    if (inside + numberWidth + pad <= barX + barLength) return inside;
    return barX + barLength + pad;
}

float StatusScene::panelPad() const { return getContentSize().height * 0.008f; }

zw::Rect StatusScene::band(float bottom, float top) const {
    // Wider than the screen: only its top and bottom lines show, clear of the ability
    // characters at the left edge.
    const float over = getContentSize().width * 0.05f;
    return {-over, bottom, getContentSize().width + 2.f * over, top - bottom};
}

void StatusScene::createItemCollections() {
    const zw::Size size = getContentSize();
    const float banner = Common::returnBannerSizeWithFit();
    zw::Label* title = whiteLabel(Common::localize("Items", "~アイテム~"), size.height * 0.05f);
    title->setName("itemsTitle");
    const float titleHeight = title->getContentSize().height;
    // Wholly inside its own section, its ribbon's top just under the abilities' panel:
    // centred on the boundary, the heading's top half would lie on the body row. (The
    // ribbon is measured with the heading at height 0, then the heading is raised.)
    title->setPosition(size.width / 2.f, 0.f);
    const float boundary = backHeight + itemsHeight + banner;
    title->setPositionY(boundary - panelPad() - ribbonRect(title, size.width * 0.9f).getMaxY());
    const zw::Rect ribbon = ribbonRect(title, size.width * 0.9f);

    // Two rows of cells with a gap of an eighth of a cell above, between and below them;
    // smaller than 0.4 of the section where they would reach down to the Back button.
    const float backTop = banner + 1.25f * backHeight;
    const float s = std::min(0.4f * (itemsHeight - titleHeight), (ribbon.getMinY() - backTop - panelPad()) / 2.375f);
    const float g = s / 8.f;
    const float gridTop = ribbon.getMinY() - g;
    addPanel(this, "status_panel.png", band(gridTop - 2.f * s - 2.f * g, ribbon.getMidY()), "itemsPanel");
    addPanel(this, "status_ribbon.png", ribbon, "itemsRibbon");
    addChild(title);

    DataManager* data = game();
    itemButtons.assign(ItemCatalogue::kShownItems, nullptr);
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < ItemCatalogue::kColumns; ++k) {
            const int position = ItemCatalogue::kColumns * r + k;
            const CatalogueItem& item = items[static_cast<std::size_t>(position)];
            const zw::Vec2 centre(size.width / 2.f + (s + g) * (static_cast<float>(k) - 1.5f),
                                  gridTop - s / 2.f - (s + g) * static_cast<float>(r));
            RoundedBoxSprite* cell = RoundedBoxSprite::create({s, s}, kCellGrey, 12.f, 12);
            cell->setName(zw::format("cell_%d", position));
            cell->setPosition(centre);
            addChild(cell, kCellZ);

            const int owned = item.hasId ? data->getItemCount(item.id.c_str()) : 0;
            zw::MenuItemSprite* button = zw::MenuItemSprite::create(
                createItemLook(item.picture), nullptr, [this, position](zw::MenuItem*) { popup(position); });
            button->setName(zw::format("item_%d", position));
            const float w = button->getContentSize().width;
            if (w > 0.f) button->setScale(s / w);
            button->setPosition(centre);
            button->setOpacity(owned > 0 ? 255 : kNotOwnedOpacity);
            zw::Menu* menu = zw::Menu::create({button});
            menu->setPosition(0.f, 0.f);
            addChild(menu, kCellContentZ);
            itemButtons[static_cast<std::size_t>(position)] = button;

            // Right-aligned within 90 % of the cell, its digits standing on the cell's
            // bottom margin, on the strip under the picture.
            zw::Label* count = zw::Label::create(zw::format("%d", owned), Common::kBodyFont, s * 0.3f);
            count->setName(zw::format("count_%d", position));
            count->setTextColor(zw::Color4B::BLACK);
            count->setAnchorPoint({1.f, 0.f});
            count->setPosition(centre.x + s * 0.45f, centre.y - s / 2.f + s * kCountMargin - inkRect(count).getMinY());
            addChild(count, kCountZ);

            if (item.idNumber == ItemCatalogue::kDopeId) {
                dopeButton = button;
                dopeCountLabel = count;
            }
        }
    }
}

zw::Node* StatusScene::createItemLook(const std::string& picture) {
    // The button keeps the picture's size (so it is scaled to the cell as a whole);
    // the drawing inside it is smaller and raised, clear of the count's strip.
    zw::Sprite* art = zw::Sprite::create(picture);
    const zw::Size pic = art->getContentSize();
    zw::Node* look = zw::Node::create();
    look->setContentSize(pic);
    look->setCascadeOpacityEnabled(true);
    art->setScale(kArtShare);
    art->setPosition(pic.width / 2.f, pic.height * (1.f - kArtShare / 2.f));
    look->addChild(art);
    return look;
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
        // This alert gets the scene as its delegate because its answer matters; the information
        // alert passes nullptr. The first button, index 0, is Use.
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
    // The lambda captures id by reference and the count is read straight afterwards, so both rely
    // on groupedChange() running it before returning.
    g->groupedChange([g, &id, energy] {
        g->addItem(id.c_str(), -1);
        // Clamped at 100 and stored by the bar; a full bar still takes the bottle.
        energy->addPhysicalPoint(100.f);
    });
    // Reads the stored count again instead of working from the label. From 3 to 2 only the number
    // changes; from 1 to 0 the button also dims, and popup() then refuses it.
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
        // The event is read for the log only; the size of the scene stack alone decides on the
        // pop.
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
    // Alerts are looked for among the scene's direct children, beside this layer and not inside
    // it. A layer that is not yet in a scene reports none.
    const zw::Scene* scene = getScene();
    if (!scene) return false;
    for (const zw::Node* child : scene->getChildren())
        if (dynamic_cast<const CustomAlert*>(child)) return true;
    return false;
}

bool StatusScene::onKey(zw::Key key) {
    // While an alert is up every key is declined here, so Escape does not leave the screen and the
    // arrows do not move the frame behind it.
    if (leaving || alertShown()) return false;
    switch (key) {
        case zw::Key::Escape: back(); return true;
        case zw::Key::Left: moveFocus(-1); return true;
        case zw::Key::Right: moveFocus(1); return true;
        case zw::Key::Up: moveFocus(-ItemCatalogue::kColumns); return true;
        case zw::Key::Down: moveFocus(ItemCatalogue::kColumns); return true;
        case zw::Key::Enter:
        case zw::Key::Space:
            // Before the first arrow there is no frame and so no chosen item. Afterwards the key
            // counts as handled even when popup() ignores an item that is not owned.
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
        // A move off the grid is refused, while left and right run on across the rows of four:
        // from 3, right goes to 4; from 5, up goes to 1; from 2, up would be -2 and changes
        // nothing.
        if (target < 0 || target >= ItemCatalogue::kShownItems) return;
        focusIndex = target;
    }
    const zw::MenuItem* button = itemButtons[static_cast<std::size_t>(focusIndex)];
    if (!button) return;
    const float w = focusFrame->getContentSize().width;
    if (w > 0.f) focusFrame->setScale(button->getBoundingBox().size.width / w);
    focusFrame->setPosition(button->getPosition());
}
