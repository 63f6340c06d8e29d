/*
 * Runs a modal pop-up in two stages. init() dims the screen, claims input and reads the page list;
 * once a short action ends, createMain() builds the panel and setPage(0) fills it. A non-null
 * titleLabel marks the second stage, and setPage() and onKey() test it before they touch the
 * panel's pieces. Arrow taps and arrow keys both end in turnPage(), which checks the range and
 * calls setPage(). The sizes createMain() measures (picture box, title room, text room) are the
 * limits setPage() fits each page into.
 */
#include "HowToLayer.h"

#include <algorithm>
#include <limits>

#include "Common.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/FileUtils.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/Ref.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace {

// The veil goes from 127 to 125, a change hardly to be seen, so the fade serves mainly as a 0.1 s
// delay before the panel is built.
constexpr uint8_t kVeilOpacity = 127;
constexpr uint8_t kFadedVeilOpacity = 125;
constexpr float kFadeSeconds = 0.1f;
constexpr const char* kFirstPicture = "howto_jp_0.png";
constexpr const char* kTextKeys[] = {"title", "detail", "title_jp", "detail_jp"};

zw::Label* blackLabel(const std::string& text, float fontSize, const zw::Size& box = {},
                      zw::TextHAlignment h = zw::TextHAlignment::CENTER, zw::TextVAlignment v = zw::TextVAlignment::CENTER) {
    zw::Label* label = zw::Label::create(text, Common::kBodyFont, fontSize, box, h, v);
    label->setTextColor(zw::Color4B::BLACK);
    return label;
}

zw::MenuItemLabel* textItem(const std::string& text, float fontSize, zw::MenuItem::Callback callback) {
    zw::MenuItemLabel* item = zw::MenuItemLabel::create(blackLabel(text, fontSize), std::move(callback));
    // Dimming is the opacity alone; the text stays black.
    item->setDisabledColor(zw::Color3B::BLACK);
    return item;
}

// A menu at the panel's origin holding only `item`.
void addAlone(zw::Node* panel, zw::MenuItem* item) {
    zw::Menu* menu = zw::Menu::create({item});
    menu->setPosition(0.f, 0.f);
    panel->addChild(menu);
}

// For the direction that needs no limit: the title is bounded in width only, the detail text in
// height only.
constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// Shrinks the label's font from `fontSize` until the text fits the room, down to
// half the size at most.
void fitText(zw::Label* label, float fontSize, float maxWidth, float maxHeight) {
    // Each step takes 8% off. From size 100 the sizes run 92, 84.6, 77.9 and so on to 51.3; the
    // next, 47.2, would be under half, so the loop ends there even if the text is still too large.
    constexpr float kStep = 0.92f;
    const float smallest = fontSize * 0.5f;
    // Starts again from full size, or a short text would keep the small font of a long one shown
    // before it.
    label->setFontSize(fontSize);
    // The size is read anew on each call because every font change alters it.
    auto fits = [&] {
        const zw::Size size = label->getContentSize();
        return size.width <= maxWidth && size.height <= maxHeight;
    };
    while (!fits() && fontSize * kStep >= smallest) {
        fontSize *= kStep;
        label->setFontSize(fontSize);
    }
}

void showArrow(zw::MenuItemLabel* item, bool enabled) {
    item->setEnabled(enabled);
    item->setOpacity(enabled ? 255 : HowToLayer::kDimmedOpacity);
}

}  // namespace

HowToLayer* HowToLayer::create() {
    auto* layer = new HowToLayer();
    // When init() fails, the pool still owns the layer and frees it, so returning nullptr leaks
    // nothing.
    layer->autorelease();
    if (!layer->init()) return nullptr;
    return layer;
}

bool HowToLayer::init() {
    initWithColor(zw::Color4B(0, 0, 0, kVeilOpacity));
    // The veil is about half transparent; without this the panel and its texts would take on that
    // opacity too.
    setCascadeOpacityEnabled(false);

    // The settings underneath see no touch while the pages are open.
    zw::EventDispatcher& events = zw::Director::instance().getEventDispatcher();
    zw::TouchListener* blocker = zw::TouchListener::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](const zw::Touch&) { return true; };
    events.addTouchListener(blocker, this);
    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) { return onKey(key); };
    events.addKeyListener(keys, this);

    readPages();
    // The order matters: setPage() before createMain() would store the number and draw nothing. A
    // page chosen during the fade is replaced by page 0 here.
    runAction(zw::seq({zw::fadeTo(kFadeSeconds, kFadedVeilOpacity), zw::call([this] {
                           createMain();
                           setPage(0);
                       })}));
    return true;
}

void HowToLayer::readPages() {
    pages = zw::FileUtils::instance().getValueVectorFromFile(kPagesFile);
    if (pages.empty()) {
        zw::log("HowToLayer: %s has no pages; the panel stays empty", kPagesFile);
        return;
    }
    // This pass only reports. Faulty entries stay in the list, so each page keeps the index that
    // names its picture.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const zw::Value& entry = pages[i];
        // Starting from the type test keeps asValueMap() from being called on a value that is not
        // a map.
        bool whole = entry.getType() == zw::Value::Type::Map;
        for (const char* key : kTextKeys) {
            if (!whole) break;
            auto it = entry.asValueMap().find(key);
            whole = it != entry.asValueMap().end() && it->second.getType() == zw::Value::Type::String;
        }
        if (!whole) zw::log("HowToLayer: page %zu of %s lacks some of its texts; they stay empty", i, kPagesFile);
    }
}

void HowToLayer::createMain() {
    // A second call would add a second panel over the first.
    if (titleLabel) return;
    const zw::Size screen = getContentSize();
    // Every size and position below is a share of the panel's width or height, in the panel's own
    // coordinates.
    const float pw = screen.width * 0.8f;
    const float ph = screen.height * 0.7f;

    zw::Sprite* panel = zw::Sprite::createPlain(zw::Size(pw, ph));
    panel->setColor(zw::Color3B::WHITE);
    panel->setPosition(screen.width / 2.f, screen.height * 0.55f);
    panel->setName("howToPanel");
    addChild(panel);
    Common::dressBoard(panel, screen.width, {});

    titleFontSize = ph * 0.06f;
    titleLabel = blackLabel("", titleFontSize);
    titleLabel->setPosition(pw / 2.f, ph * 0.95f);
    titleLabel->setName("howToTitle");
    panel->addChild(titleLabel);

    const float closeFontSize = ph * 0.1f;
    zw::MenuItemLabel* closeItem = textItem("×", closeFontSize, [this](zw::MenuItem*) { close(); });
    const zw::Size closeSize = closeItem->getContentSize();
    // The centre lies one item width from the right edge, which leaves half a width of margin
    // beside the "×".
    closeItem->setPosition(pw - closeSize.width, titleLabel->getPositionY());
    closeItem->setName("howToClose");
    addAlone(panel, closeItem);

    pageImage = zw::Sprite::create(kFirstPicture);
    // The smaller share wins. A panel of 800 by 1400 gives min(680, 840) = 680; one of 800 by 420
    // gives min(680, 252) = 252.
    const float side = std::min(pw * 0.85f, ph * 0.6f);
    const zw::Size picture = pageImage->getContentSize();
    if (picture.width > 0.f) pageImage->setScale(side / picture.width);
    pictureWidth = side;
    // The scaled height of the first picture fixes the box for all pages, and the text's place
    // below it, so neither moves when pages turn.
    pictureHeight = picture.height * pageImage->getScaleY();
    // Anchored at its top edge, the picture hangs from the lower edge of the "×" whatever its
    // height.
    pageImage->setAnchorPoint(zw::Vec2(0.5f, 1.f));
    pageImage->setPosition(pw / 2.f, closeItem->getPositionY() - closeSize.height / 2.f);
    pageImage->setName("howToPicture");
    panel->addChild(pageImage);

    detailFontSize = ph * 0.05f;
    detailLabel = blackLabel("", detailFontSize, zw::Size(pw * 0.9f, 0.f), zw::TextHAlignment::LEFT,
                             zw::TextVAlignment::TOP);
    detailLabel->setAnchorPoint(zw::Vec2(0.5f, 1.f));
    detailLabel->setPosition(pageImage->getPositionX(), pageImage->getPositionY() - pictureHeight);
    detailLabel->setName("howToDetail");
    panel->addChild(detailLabel);

    // As large as "×" looks: its font size (the body font's line box is far taller than its glyphs).
    const float arrowSize = closeFontSize;
    previousItem = textItem("<-", arrowSize, [this](zw::MenuItem*) { turnPage(-1); });
    const zw::Size prev = previousItem->getContentSize();
    // Half the size plus a tenth: an arrow 100 wide is centred at 60 and spans 10 to 110. Its top
    // edge is thus at 1.1 times its height, the figure detailRoom uses.
    previousItem->setPosition(0.6f * prev.width, 0.6f * prev.height);
    previousItem->setName("howToPrevious");
    addAlone(panel, previousItem);

    nextItem = textItem("->", arrowSize, [this](zw::MenuItem*) { turnPage(1); });
    const zw::Size next = nextItem->getContentSize();
    nextItem->setPosition(pw - 0.6f * next.width, 0.6f * next.height);
    nextItem->setName("howToNext");
    addAlone(panel, nextItem);

    const float gap = ph * 0.02f;
    // The title is centred, so the free space to the right of the middle counts twice. With a
    // width of 800, the "×" 40 wide at 760 and a gap of 28, the half is 740 - 28 - 400 = 312 and
    // the room 624.
    titleRoom = 2.f * (closeItem->getPositionX() - closeSize.width / 2.f - gap - pw / 2.f);
    // The height from the top of the text down to the taller arrow's top edge, less the gap.
    detailRoom = detailLabel->getPositionY() - 1.1f * std::max(prev.height, next.height) - gap;
}

std::string HowToLayer::pageText(const char* key) const {
    // An empty book has no page 0, so this test also covers page == 0 with no pages. Each later
    // failure likewise gives an empty text.
    if (page < 0 || page >= getPageCount()) return {};
    const zw::Value& entry = pages[static_cast<std::size_t>(page)];
    if (entry.getType() != zw::Value::Type::Map) return {};
    auto it = entry.asValueMap().find(key);
    if (it == entry.asValueMap().end() || it->second.getType() != zw::Value::Type::String) return {};
    return it->second.asString();
}

void HowToLayer::setPage(int newPage) {
    const int count = getPageCount();
    // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; max() makes it 0. With five pages, 9 becomes 4.
    page = std::clamp(newPage, 0, std::max(0, count - 1));
    if (!titleLabel) return;

    const bool japanese = Common::judgeLanguageIsJapanese();
    // The text is set before fitText(), which measures whatever the label holds at that moment.
    titleLabel->setString(pageText(japanese ? "title_jp" : "title"));
    fitText(titleLabel, titleFontSize, titleRoom, kUnbounded);
    detailLabel->setString(pageText(japanese ? "detail_jp" : "detail"));
    fitText(detailLabel, detailFontSize, kUnbounded, detailRoom);
    pageImage->setVisible(count > 0);
    if (count > 0) {
        zw::Texture* picture = zw::TextureCache::instance().addImage(
            zw::format(japanese ? "howto_jp_%d.png" : "howto_en_%d.png", page));
        pageImage->setTexture(picture);
        // Pictures of the first one's size keep its scale; others fit in its box.
        const zw::Size size = picture->getContentSize();
        // The smaller ratio keeps the whole picture inside. In a box of 680 by 510, a picture of
        // 1000 by 1000 gets 0.51 and is drawn 510 by 510.
        if (size.width > 0.f && size.height > 0.f)
            pageImage->setScale(std::min(pictureWidth / size.width, pictureHeight / size.height));
    }
    // With no pages both conditions are false, so both arrows are dimmed.
    showArrow(previousItem, page > 0);
    showArrow(nextItem, page + 1 < count);
}

void HowToLayer::turnPage(int step) {
    const int target = page + step;
    // Checked before the sound, so a step past either end is silent; setPage() alone would clamp
    // and redraw the same page.
    if (target < 0 || target >= getPageCount()) return;
    Common::playSE("p.mp3");
    setPage(target);
}

bool HowToLayer::onKey(zw::Key key) {
    // Escape works during the fade too. The arrow items are null until createMain() has run, hence
    // the titleLabel test before them. activate() takes the same path as a tap.
    if (key == zw::Key::Escape) {
        close();
    } else if (titleLabel && key == zw::Key::Left && previousItem->isEnabled()) {
        previousItem->activate();
    } else if (titleLabel && key == zw::Key::Right && nextItem->isEnabled()) {
        nextItem->activate();
    }
    // The settings underneath hear no key while the pages are open.
    return true;
}

void HowToLayer::close() {
    // A second tap or Escape must not play the sound and remove the layer again.
    if (closing) return;
    closing = true;
    Common::playSE("cancel.mp3");
    // Leaving the parent may drop the last reference while this method, or the callback that
    // called it, is still running on the layer.
    zw::RefPtr<HowToLayer> keep(this);
    removeFromParent();
}
