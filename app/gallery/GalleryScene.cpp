/*
 * Shows one gallery page at a time under a fixed background, heading and menu. A table pairs each
 * title with the function that builds its page. The fixed parts are built once, before the first
 * page is shown, because showing a page writes to the title label. Each switch drops the old page
 * and builds the new one afresh, so its animations start over.
 */
#include "gallery/GalleryScene.h"

#include "gallery/GalleryKit.h"
#include "gallery/GalleryPages.h"
#include "gallery/asset_sheet_pages.h"
#include "gallery/components_page.h"
#include "zw/Director.h"
#include "zw/Log.h"
#include "zw/Menu.h"

namespace gallery {

namespace {

struct PageInfo {
    const char* name;
    zw::Node* (*create)(const zw::Size&);
};

// The order here is the page order. An entry left out would leave a null function for the switcher
// to call, so the list and kPageCount must change together.
constexpr PageInfo kPages[GalleryScene::kPageCount] = {
    {"Text labels", createTextPage},
    {"Pictures and clipping", createPicturesPage},
    {"Motion", createMotionPage},
    {"Menus and table view", createControlsPage},
    {"Game components", createComponentsGalleryPage},
    {"Backgrounds", createBackgroundSheet},
    {"Sky, flyers, how-to", createSkySheet},
    {"Interface pictures", createInterfaceSheet},
    {"Icons and items", createIconSheet},
    {"Characters", createCharacterSheet},
    {"Sounds", createSoundSheet},
};

}  // namespace

GalleryScene* GalleryScene::create(int page) {
    auto* scene = new GalleryScene();
    scene->autorelease();
    scene->build();
    scene->showPage(page >= 0 && page < kPageCount ? page : 0);
    return scene;
}

void GalleryScene::build() {
    const zw::Size size = zw::Director::instance().getWinSize();
    setContentSize(size);
    zw::Sprite* bg = zw::Sprite::createPlain(size);
    bg->setColor(kPageColor);
    bg->setAnchorPoint({0.f, 0.f});
    addChild(bg, -10);

    zw::Label* heading = zw::Label::create("Zwoop engine gallery", kBodyFont, 20.f);
    heading->setTextColor(zw::Color4B(140, 150, 180, 255));
    heading->setPosition(size.width / 2, size.height - 24.f);
    addChild(heading);
    title_ = zw::Label::create("", kTitleFont, 36.f);
    title_->setPosition(size.width / 2, size.height - 64.f);
    addChild(title_);

    zw::Menu* nav = zw::Menu::create();
    nav->setName("GalleryNav");
    // Pages are added later than the menu, so it takes a higher z to stay above them.
    addChild(nav, 10);
    auto navItem = [&](const char* text, float x, int step) {
        auto* item = zw::MenuItemLabel::create(zw::Label::create(text, kBodyFont, 30.f),
                                               [this, step](zw::MenuItem*) {
                                                   // Adding kPageCount keeps the sum from going
                                                   // negative: Prev on page 0 gives 10 % 11 = 10, and
                                                   // Next on page 10 gives 22 % 11 = 0.
                                                   showPage((page_ + step + kPageCount) % kPageCount);
                                               });
        item->setPosition(x, 45.f);
        nav->addChild(item);
    };
    navItem("< Prev", 80.f, -1);
    navItem("Next >", size.width - 80.f, 1);
}

// The index must lie in 0 to kPageCount - 1; create() and the menu items both see to that before
// calling.
void GalleryScene::showPage(int page) {
    if (current_) current_->removeFromParent();
    page_ = page;
    current_ = kPages[page].create(getContentSize());
    current_->setName(zw::format("GalleryPage%d", page + 1));
    addChild(current_);
    title_->setString(zw::format("%d/%d  %s", page + 1, kPageCount, kPages[page].name));
    zw::log("gallery: page %d (%s)", page + 1, kPages[page].name);
}

}  // namespace gallery
