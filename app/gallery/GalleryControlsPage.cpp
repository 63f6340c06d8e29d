/*
 * Builds a gallery page that shows menu items and a scrolling table at work. build() stacks the
 * menu, a status line and the table from top to bottom. Taps come back through the items'
 * callbacks or the table's delegate call, and they end in report(), which writes to the status
 * line and the log. The page is both data source and delegate of its table, so the table asks it
 * for the row count, sizes and nodes.
 */
#include "gallery/GalleryControlsPage.h"

#include "gallery/GalleryKit.h"
#include "gallery/GalleryPages.h"
#include "zw/Log.h"

namespace gallery {

using zw::Size;
using zw::Vec2;

namespace {

// Sizes the title array too: raising it without adding titles leaves null entries there, while too
// many titles do not compile.
constexpr std::size_t kRows = 14;

const char* const kRowTitles[kRows] = {
    "Sounds / サウンド",        "Reborn count / 転生回数", "Best score / 最高記録", "Ranking / ランキング",
    "How to / プレイ方法",       "Review / 評価する",       "More app / 他のアプリ", "Row 8 / 八行目",
    "Row 9 / 九行目",            "Row 10 / 十行目",         "Row 11 / 十一行目",     "Row 12 / 十二行目",
    "Row 13 / 十三行目",         "The last row / 最後の行",
};

zw::MenuItemSprite* switchLook(const char* file, float height) {
    zw::MenuItemSprite* item = zw::MenuItemSprite::create(file, "");
    // Scaled evenly by height: a picture 112 high shown at 56 gets the scale 0.5 and keeps its
    // proportions.
    item->setScale(height / item->getContentSize().height);
    return item;
}

}  // namespace

zw::Node* createControlsPage(const Size& size) { return ControlsPage::create(size); }

ControlsPage* ControlsPage::create(const Size& size) {
    auto* page = new ControlsPage();
    page->autorelease();
    page->build(size);
    return page;
}

void ControlsPage::build(const Size& size) {
    // Has to come first, since createMenu() and createTable() read the width back from the content
    // size.
    setContentSize(size);
    const float margin = 40.f;
    // y runs down from the top. On a page 960 high the first caption is at 840, the menu starts
    // from 800, the status line is at 578, the second caption at 540 and the table's top at 500.
    float y = size.height - 120.f;
    addCaption(this, "Menu: toggle, button, disabled item", {margin, y});
    createMenu(y - 40.f);
    // Made after the menu, which is fine because the items' callbacks use it only once something
    // is tapped.
    status_ = zw::Label::create("Tap something.", kBodyFont, 22.f);
    status_->setTextColor(zw::Color4B(255, 230, 150, 255));
    status_->setPosition(size.width / 2, y - 262.f);
    addChild(status_);
    y -= 300.f;
    addCaption(this, "Table view: drag to scroll, tap a row", {margin, y});
    createTable(y - 40.f);
}

void ControlsPage::createMenu(float top) {
    const float W = getContentSize().width;
    zw::Menu* menu = zw::Menu::create();
    menu->setName("ControlsMenu");
    addChild(menu);

    auto* toggle = zw::MenuItemToggle::create(
        [this](zw::MenuItem* m) {
            // The "on" picture is first in the list below, so index 0 means on; swapping the
            // pictures would turn the meaning round.
            switchOn_ = static_cast<zw::MenuItemToggle*>(m)->getSelectedIndex() == 0;
            report(switchOn_ ? "Switch: on" : "Switch: off");
        },
        {switchLook("gallery/switch_on.png", 56.f), switchLook("gallery/switch_off.png", 56.f)});
    toggle->setName("Toggle");
    toggle->setPosition(110.f, top - 50.f);
    menu->addChild(toggle);

    zw::Sprite* normal = zw::Sprite::create("gallery/button.png");
    zw::Sprite* pressed = zw::Sprite::create("gallery/button_pressed.png");
    // Each picture gets a caption of its own, so the text is there in both the normal and the
    // pressed look.
    for (zw::Sprite* look : {normal, pressed}) {
        zw::Label* text = zw::Label::create("Tap me / 押して", kBodyFont, 26.f);
        text->setPosition(look->getContentSize().width / 2, look->getContentSize().height / 2);
        look->addChild(text);
    }
    auto* button = zw::MenuItemSprite::create(normal, pressed, [this](zw::MenuItem*) {
        ++taps_;
        report(zw::format("Tapped %d time%s", taps_, taps_ == 1 ? "" : "s"));
    });
    button->setName("Button");
    button->setPosition(W - 180.f, top - 50.f);
    menu->addChild(button);

    auto* zoom = zw::MenuItemLabel::create(zw::Label::create("Label item (grows while held)", kBodyFont, 26.f),
                                           [this](zw::MenuItem*) { report("Label item tapped"); });
    zoom->setPosition(W / 2, top - 130.f);
    menu->addChild(zoom);

    // Its callback is there to give itself away: the message would appear only if a disabled item
    // still reacted to a tap.
    auto* disabled = zw::MenuItemLabel::create(zw::Label::create("Disabled item / 無効", kBodyFont, 26.f),
                                               [this](zw::MenuItem*) { report("The disabled item ran!"); });
    disabled->setEnabled(false);
    disabled->setPosition(W / 2, top - 182.f);
    menu->addChild(disabled);
}

void ControlsPage::createTable(float top) {
    const float W = getContentSize().width, margin = 40.f;
    const float bottom = 110.f;
    // The table takes what is left between `top` and 110 units above the page's bottom edge: a top
    // of 500 gives a height of 390. Fourteen rows of 86 make 1204, so there is something to
    // scroll.
    const Size view(W - 2 * margin, top - bottom);
    addRect(this, {W / 2, bottom + view.height / 2}, view, {24, 26, 34});
    // Set before the table is created, because the table gets its row sizes from this field
    // through tableCellSizeForIndex().
    rowSize_ = Size(view.width, 86.f);
    table_ = zw::TableView::create(this, view);
    table_->setDelegate(this);
    // The table is placed by its lower left corner, the backing rectangle above by its centre;
    // both cover the same area.
    table_->setPosition(margin, bottom);
    table_->setName("Table");
    addChild(table_);
}

std::size_t ControlsPage::numberOfCellsInTableView(zw::TableView*) { return kRows; }

Size ControlsPage::tableCellSizeForIndex(zw::TableView*, std::size_t) { return rowSize_; }

// Every row is built anew when it comes into view, as the settings screen does.
zw::Node* ControlsPage::tableCellAtIndex(zw::TableView*, std::size_t index) {
    zw::Node* row = zw::Node::create();
    row->setContentSize(rowSize_);
    // Smaller than the row, which leaves 8 units free at each side and a gap of 10 between
    // neighbouring cards.
    const Size card(rowSize_.width - 16.f, rowSize_.height - 10.f);
    addRect(row, {rowSize_.width / 2, rowSize_.height / 2}, card, index % 2 ? zw::Color3B(236, 240, 248)
                                                                            : zw::Color3B(255, 255, 255));
    zw::Label* title = zw::Label::create(kRowTitles[index], kBodyFont, 26.f);
    title->setTextColor(zw::Color4B::BLACK);
    title->setAnchorPoint({0.f, 0.5f});
    title->setPosition(24.f, rowSize_.height / 2);
    row->addChild(title);
    if (index == 0) {
        zw::Menu* menu = zw::Menu::create();
        // The state of this switch is stored nowhere in the page, so a row built again after
        // scrolling starts with a new toggle, whatever was chosen before.
        auto* toggle = zw::MenuItemToggle::create(
            [this](zw::MenuItem* m) {
                report(static_cast<zw::MenuItemToggle*>(m)->getSelectedIndex() == 0 ? "Row switch: on"
                                                                                     : "Row switch: off");
            },
            {switchLook("gallery/switch_on.png", 46.f), switchLook("gallery/switch_off.png", 46.f)});
        toggle->setPosition(rowSize_.width - 80.f, rowSize_.height / 2);
        menu->addChild(toggle);
        row->addChild(menu);
    } else if (index <= 2) {
        // A fixed width, right alignment and an anchor on the right edge together keep the values
        // ending 24 units from the row's edge, whatever their length.
        zw::Label* value = zw::Label::create(index == 1 ? "3回" : "123.4m", kBodyFont, 26.f,
                                             Size(200.f, 0.f), zw::TextHAlignment::RIGHT);
        value->setTextColor(zw::Color4B(80, 80, 80, 255));
        value->setAnchorPoint({1.f, 0.5f});
        value->setPosition(rowSize_.width - 24.f, rowSize_.height / 2);
        row->addChild(value);
    }
    return row;
}

void ControlsPage::tableCellTouched(zw::TableView*, zw::Node*, std::size_t index) {
    // Rows count from 0 but are reported from 1, to agree with titles such as "Row 8" at index 7.
    report(zw::format("Tapped row %zu", index + 1));
}

void ControlsPage::report(const std::string& text) {
    status_->setString(text);
    zw::log("gallery: %s", text.c_str());
}

}  // namespace gallery
