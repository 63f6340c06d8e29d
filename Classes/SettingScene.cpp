/*
 * Shows the settings as a table of rows under a top bar, with a back button below, and carries out
 * what the player picks. init fixes the heights and the row titles first, since the table divides
 * its height by the number of titles, and the table then asks this layer for each row's cell.
 * Touches and keys meet in the same handlers: a picked row goes through didSelectRow and a changed
 * switch through didSwitchSound. Scores and the sound setting live in DataManager and are read
 * when a cell is built, while the layer itself keeps the row picked by keys and whether it is
 * already leaving.
 */
#include "SettingScene.h"

#include <algorithm>
#include <cmath>

#include "BuildSettings.h"
#include "Common.h"
#include "DataManager.h"
#include "GameCenterBridge.h"
#include "GameScene.h"
#include "HowToLayer.h"
#include "NativeBridge.h"
#include "RoundedBoxSprite.h"
#include "TopBarSprite.h"
#include "zw/Director.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/Ref.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

const zw::Color4B kBackground{240, 240, 240, 255};
// The frame of the row picked with the arrow keys.
const zw::Color3B kKeyboardFrame{255, 140, 0};
// Taken once from the width and once from the height of the frame, so with the card centred the
// border shows 5 units wide on each side.
constexpr float kCardInset = 10.f;
constexpr float kTitleInset = 0.02f;  // of the card's width
constexpr int kHowToZ = 1;  // over everything of the settings
// markKeyboardRow looks this name up among the direct children of a cell, so the frame must stay
// directly under the cell.
constexpr const char* kFrameName = "rowFrame";
constexpr const char* kSwitchName = "soundSwitch";

zw::Label* blackLabel(const std::string& text, float fontSize, const zw::Size& box = {},
                      zw::TextHAlignment h = zw::TextHAlignment::LEFT) {
    zw::Label* label = zw::Label::create(text, Common::kBodyFont, fontSize, box, h, zw::TextVAlignment::CENTER);
    label->setTextColor(zw::Color4B::BLACK);
    return label;
}

}  // namespace

zw::Scene* SettingScene::createScene() {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Setting");
    // When create() gives null the scene is still returned, just without the layer.
    if (SettingScene* layer = create()) scene->addChild(layer);
    return scene;
}

SettingScene* SettingScene::create() {
    auto* layer = new SettingScene();
    // Done before init, so that a layer whose init fails is left to the autorelease pool and needs
    // no delete here.
    layer->autorelease();
    if (!layer->init()) return nullptr;
    return layer;
}

SettingScene::~SettingScene() {
    // The table may outlive this layer by a moment while the tree is taken apart.
    if (tableView) {
        // createTable gave the table a bare pointer to this layer in both roles; cleared here,
        // neither can be called through after the layer is gone.
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
}

bool SettingScene::init() {
    initWithColor(kBackground);
    const zw::Size size = getContentSize();
    topBarHeight = size.height * 0.125f;
    backButtonHeight = size.height * 0.075f;
    // The strip left under the table is the banner plus 1.5 button heights. With a height of 1000
    // and a banner of 100, the bar takes 125 and the button 75, which leaves 662.5 for the table
    // and puts its lower edge at 212.5.
    tableHeight = size.height - topBarHeight - 1.5f * backButtonHeight - Common::returnBannerSizeWithFit();

    const float best = DataManager::sharedManager()->getBestScore();
    // Only logged, and the screen opens all the same; didSelectRow makes its own check before it
    // reports the score.
    if (!std::isfinite(best)) zw::log("SettingScene: the best score is not a number (%f); shown as 0.0m", static_cast<double>(best));

    createData();
    createTopBar();
    createBackMenu();
    createTable();

    zw::KeyListener* keys = zw::KeyListener::create();
    // The callback holds a bare pointer to this layer and must not run after the layer is gone;
    // the layer is handed over together with the listener below.
    keys->onKeyPressed = [this](zw::Key key) { return onKey(key); };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, this);
    return true;
}

void SettingScene::createData() {
    // A title's position is its row index, which the rest of the code compares with the Row
    // constants. Moving a title without its constant would put the switch, a value or an action on
    // the wrong row.
    rowTitles = {
        Common::localize("Sound", "サウンド"),       Common::localize("Rebirths", "転生回数"),
        Common::localize("Best score", "最高記録"),  Common::localize("Leaderboard", "ランキング"),
        Common::localize("How to play", "プレイ方法"), Common::localize("Review", "評価する"),
        Common::localize("More apps", "他のアプリ"),
    };
}

void SettingScene::createTopBar() {
    const zw::Size size = getContentSize();
    topBar = TopBarSprite::create(zw::Size(size.width, topBarHeight));
    topBar->setPosition(size.width / 2.f, size.height - topBarHeight / 2.f);
    topBar->setName("topBar");
    addChild(topBar);
}

void SettingScene::createBackMenu() {
    const zw::Size boxSize(2.f * backButtonHeight, backButtonHeight);
    RoundedBoxSprite* box = RoundedBoxSprite::create(boxSize, zw::Color3B::WHITE, 15.f, 8);
    // Centred in the strip between banner and table, with a quarter of the button's height free
    // above and below: for a height of 75 and a banner of 100 the box spans 118.75 to 193.75.
    box->setPosition(boxSize.width * 0.6f, Common::returnBannerSizeWithFit() + boxSize.height * 0.75f);
    box->setName("backBox");
    addChild(box);

    zw::Label* label = blackLabel(Common::localize("Back", "戻る"), boxSize.height * 0.6f,
                                  zw::Size(boxSize.width, 0.f), zw::TextHAlignment::CENTER);
    zw::MenuItemLabel* item = zw::MenuItemLabel::create(label, [this](zw::MenuItem*) { back(); });
    item->setPosition(box->getPosition());
    item->setName("backItem");
    zw::Menu* menu = zw::Menu::create({item});
    // With the menu at the layer's origin, the position copied from the box means the same spot
    // for the item, so label and box coincide.
    menu->setPosition(0.f, 0.f);
    addChild(menu);
}

void SettingScene::createTable() {
    const zw::Size size = getContentSize();
    // The rows share the view's height, so all seven show whole without scrolling
    // (rows of 0.15 of it would cut the last one at rest).
    const std::size_t rows = std::max<std::size_t>(rowTitles.size(), 1);
    // The floor of 1 on the row count keeps this division defined even with no titles.
    cellSize = zw::Size(size.width, tableHeight / static_cast<float>(rows));
    tableView = zw::TableView::create(this, zw::Size(size.width, tableHeight));
    tableView->setDelegate(this);
    tableView->setPosition(0.f, size.height - topBarHeight - tableHeight);
    tableView->setName("settingTable");
    addChild(tableView);
    tableView->reloadData();
}

std::size_t SettingScene::numberOfCellsInTableView(zw::TableView* table) {
    (void)table;
    return rowTitles.size();
}

zw::Size SettingScene::tableCellSizeForIndex(zw::TableView* table, std::size_t index) {
    (void)table, (void)index;
    return cellSize;
}

std::string SettingScene::rebornText() {
    // The format itself is localized, so each translation has to keep exactly one %d: a count of
    // 12 gives "12" or "12回".
    return zw::format(Common::localize("%d", "%d回").c_str(), DataManager::sharedManager()->getRebornCount());
}

std::string SettingScene::bestScoreText() {
    return Common::heightText(DataManager::sharedManager()->getBestScore(), Common::kRecordDecimals);
}

// Builds a new cell on each call, nested as cell, black frame, white card, then the contents. The
// frame shows around the card as the border, which is what markKeyboardRow recolours.
zw::Node* SettingScene::tableCellAtIndex(zw::TableView* table, std::size_t index) {
    (void)table;
    zw::Node* cell = zw::Node::create();
    cell->setContentSize(cellSize);
    cell->setName("row" + std::to_string(index));

    zw::Sprite* frame = zw::Sprite::createPlain(zw::Size(cellSize.width * 0.9f, cellSize.height * 0.95f));
    frame->setColor(zw::Color3B::BLACK);
    frame->setPosition(cellSize.width / 2.f, cellSize.height / 2.f);
    frame->setName(kFrameName);
    cell->addChild(frame);

    const zw::Size frameSize = frame->getContentSize();
    const zw::Size cardSize(frameSize.width - kCardInset, frameSize.height - kCardInset);
    zw::Sprite* card = zw::Sprite::createPlain(cardSize);
    card->setColor(zw::Color3B::WHITE);
    card->setPosition(frameSize.width / 2.f, frameSize.height / 2.f);
    card->setName("rowCard");
    frame->addChild(card);

    zw::Label* title = blackLabel(index < rowTitles.size() ? rowTitles[index] : "", cardSize.width / 14.f);
    // A little room from the border: Japanese glyphs have no side bearing.
    title->setPosition(cardSize.width * kTitleInset + title->getContentSize().width / 2.f, cardSize.height / 2.f);
    title->setName("rowTitle");
    card->addChild(title);

    if (index == RowSound) {
        zw::MenuItemToggle* toggle = zw::MenuItemToggle::create(
            [this](zw::MenuItem* item) { didSwitchSound(static_cast<zw::MenuItemToggle*>(item)->getSelectedIndex()); },
            {zw::MenuItemSprite::create("switch_on.png", ""), zw::MenuItemSprite::create("switch_off.png", "")});
        toggle->setSelectedIndex(DataManager::sharedManager()->getStopSound() ? 1 : 0);
        const float h = toggle->getContentSize().height;
        // Scales the switch to half the row's height: an 80 high image in a row of 100 gets 0.625.
        // An image without height keeps its scale, which avoids dividing by zero.
        if (h > 0.f) toggle->setScale(cellSize.height * 0.5f / h);
        // Must follow the scaling, because the bounding box gives the scaled width; a quarter of
        // that width stays free at the card's right edge.
        toggle->setPosition(cardSize.width - 0.75f * toggle->getBoundingBox().size.width, cardSize.height / 2.f);
        toggle->setName(kSwitchName);
        zw::Menu* menu = zw::Menu::create({toggle});
        menu->setPosition(0.f, 0.f);
        card->addChild(menu);
    } else if (index == RowReborn || index == RowBestScore) {
        // The box is 90% of the card and centred, so the right-aligned text ends 5% short of the
        // card's edge.
        zw::Label* value = blackLabel(index == RowReborn ? rebornText() : bestScoreText(), cellSize.height * 0.4f,
                                      zw::Size(cardSize.width * 0.9f, 0.f), zw::TextHAlignment::RIGHT);
        value->setPosition(cardSize.width / 2.f, cardSize.height / 2.f);
        value->setName("rowValue");
        card->addChild(value);
    }
    // A cell built while its row is picked gets the highlight at once, so rebuilding the table's
    // cells doesn't lose it.
    markKeyboardRow(cell, static_cast<int>(index) == keyboardRow);
    return cell;
}

void SettingScene::tableCellTouched(zw::TableView* table, zw::Node* cell, std::size_t index) {
    (void)table, (void)cell;
    didSelectRow(index);
}

// Reached from a touch and from Enter. The sound row and the two value rows fall to the default
// and do nothing here; the switch is worked by its own menu item or by switchSound.
void SettingScene::didSelectRow(std::size_t row) {
    switch (row) {
    case RowRanking: {
        const float best = DataManager::sharedManager()->getBestScore();
        if (std::isfinite(best)) {
            GameCenterBridge::reportFloatScore(BuildSettings::getLeaderboardId(), best, 2);
        } else {
            zw::log("SettingScene: the best score is not a number; not reported");
        }
        // The leaderboard opens even when the score was not fit to be reported.
        GameCenterBridge::showRanking();
        break;
    }
    case RowHowTo:
        if (HowToLayer* howTo = HowToLayer::create()) addChild(howTo, kHowToZ);
        break;
    case RowReview:
        NativeBridge::openUrl(BuildSettings::getReviewPageAddress());
        break;
    case RowMoreApp:
        NativeBridge::openUrl(BuildSettings::getDeveloperPageAddress());
        break;
    default:
        break;
    }
}

// The index is the look now showing: 0 is switch_on.png and plays music, 1 is switch_off.png and
// stops it. The setting is stored before the music call, so the new state is already in place when
// that runs.
void SettingScene::didSwitchSound(int index) {
    const bool stop = index != 0;
    DataManager::sharedManager()->setStopSound(stop);
    if (stop) {
        Common::stopBGM();
    } else {
        Common::playBGM("room_bgm.mp3");
    }
}

// Gives null when there is no table, no cell for the row or no switch in it; switchSound then
// works without the toggle.
zw::MenuItemToggle* SettingScene::findSoundSwitch() const {
    zw::Node* cell = tableView ? tableView->cellAtIndex(RowSound) : nullptr;
    return cell ? dynamic_cast<zw::MenuItemToggle*>(cell->findDescendantByName(kSwitchName)) : nullptr;
}

void SettingScene::switchSound() {
    if (zw::MenuItemToggle* toggle = findSoundSwitch()) {
        toggle->activate();  // moves to the other look, then didSwitchSound
        return;
    }
    // No toggle to flip, so the opposite of the stored setting is passed on: with sound stopped it
    // passes 0, which starts the music.
    didSwitchSound(DataManager::sharedManager()->getStopSound() ? 0 : 1);
}

void SettingScene::back() {
    // The scene change takes 0.3 seconds, during which a second press can still arrive; without
    // this flag it would play the sound and create another GameScene.
    if (leaving) return;
    leaving = true;
    Common::playSE("cancel.mp3");
    zw::Director::instance().replaceScene(GameScene::createScene(), 0.3f, zw::Color3B::BLACK);
}

bool SettingScene::onKey(zw::Key key) {
    switch (key) {
    case zw::Key::Escape:
        back();
        return true;
    case zw::Key::Space:
        switchSound();
        return true;
    case zw::Key::Up:
        moveKeyboardRow(-1);
        return true;
    case zw::Key::Down:
        moveKeyboardRow(1);
        return true;
    case zw::Key::Enter:
        // A negative keyboardRow means no row has been picked yet, so Enter is reported as not
        // handled.
        if (keyboardRow < 0) return false;
        if (keyboardRow == RowSound) {
            switchSound();
        } else {
            didSelectRow(static_cast<std::size_t>(keyboardRow));
        }
        return true;
    default:
        return false;
    }
}

void SettingScene::moveKeyboardRow(int step) {
    const int count = static_cast<int>(rowTitles.size());
    if (count == 0) return;
    const int previous = keyboardRow;
    // The first press picks row 0 in either direction; later ones stop at the ends, so Down on row
    // 6 of seven stays on 6. Set before the scrolling below, so that a cell built from here on
    // sees the new row.
    keyboardRow = previous < 0 ? 0 : std::clamp(previous + step, 0, count - 1);
    // The old row is cleared before the new one is marked at the end; at either end both are the
    // same row, and the reverse order would leave it unmarked.
    if (previous >= 0) markKeyboardRow(tableView->cellAtIndex(static_cast<std::size_t>(previous)), false);

    // Scroll just enough for the picked row to be wholly in view.
    const float top = static_cast<float>(keyboardRow) * cellSize.height;
    const float offset = tableView->getScrollOffset();
    if (top < offset) {
        tableView->setScrollOffset(top);
    } else if (top + cellSize.height > offset + tableHeight) {
        // Brings the row's lower edge to the view's lower edge: with rows of 100 in a view of 300,
        // row 4 ends at 500 and the offset becomes 200.
        tableView->setScrollOffset(top + cellSize.height - tableHeight);
    }
    markKeyboardRow(tableView->cellAtIndex(static_cast<std::size_t>(keyboardRow)), true);
}

// Accepts a null cell, so callers can pass on whatever cellAtIndex returns.
void SettingScene::markKeyboardRow(zw::Node* cell, bool marked) const {
    zw::Node* frame = cell ? cell->getChildByName(kFrameName) : nullptr;
    if (frame) frame->setColor(marked ? kKeyboardFrame : zw::Color3B::BLACK);
}
