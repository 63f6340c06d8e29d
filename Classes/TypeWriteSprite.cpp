#include "TypeWriteSprite.h"

#include <algorithm>

#include "Common.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Ref.h"

namespace {

constexpr unsigned kBlinkTimes = 65535;
// The box's own wait for a text that ends in a space or line break.
constexpr int kReadyActionTag = 1;

// Where things sit in the picture (fractions of its size): its inner frame line
// runs 1.9 % of the width in from the sides and 4.1 % of the height in from the
// top and bottom (art/pictures/ui.py). The text fills the frame less a margin,
// 13 letters of the box's own size a line, four lines high; "NEXT>" blinks in the
// lower right corner with its letters clear of the frame line.
constexpr float kTextWidth = 0.94f;      // centred
constexpr float kTextHeight = 0.9f;      // centred
constexpr float kNextRight = 0.95f;      // the right end of NEXT>
constexpr float kNextInkBottom = 0.07f;  // NEXT>'s letters stand on this, from the bottom
constexpr float kNextGap = 0.025f;       // kept between NEXT>'s letters and the text

zw::Label* createNext(float imageWidth) {
    return zw::Label::create("NEXT>", Common::kBodyFont, imageWidth / 12.f);
}

// The union of a label's letters, in the label's own space.
zw::Rect inkOf(const zw::Label* label) {
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    bool first = true;
    for (const zw::Node* letter : label->getChildren()) {
        const zw::Rect box = letter->getBoundingBox();
        minX = first ? box.getMinX() : std::min(minX, box.getMinX());
        minY = first ? box.getMinY() : std::min(minY, box.getMinY());
        maxX = first ? box.getMaxX() : std::max(maxX, box.getMaxX());
        maxY = first ? box.getMaxY() : std::max(maxY, box.getMaxY());
        first = false;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Where NEXT> goes in the box: its right end at kNextRight, its letters standing
// on kNextInkBottom.
zw::Vec2 nextPosition(const zw::Size& image, const zw::Label* next) {
    const zw::Size own = next->getContentSize();
    return {image.width * kNextRight - own.width / 2.f,
            image.height * kNextInkBottom + own.height / 2.f - inkOf(next).getMinY()};
}

// The right end of a label's last line, in the label's space: its lowest letters.
float lastLineRight(const zw::Label* label) {
    float lowest = 0.f;
    bool first = true;
    for (const zw::Node* letter : label->getChildren()) {
        lowest = first ? letter->getPositionY() : std::min(lowest, letter->getPositionY());
        first = false;
    }
    float right = 0.f;
    for (const zw::Node* letter : label->getChildren()) {
        if (letter->getPositionY() < lowest + label->getLineHeight() / 2.f)
            right = std::max(right, letter->getBoundingBox().getMaxX());
    }
    return right;
}

}  // namespace

TypeWriteSprite* TypeWriteSprite::create(float width, const std::vector<std::string>& texts) {
    auto* box = new TypeWriteSprite();
    box->autorelease();
    if (!box->init(width, texts)) return nullptr;
    return box;
}

bool TypeWriteSprite::init(float width, const std::vector<std::string>& list) {
    initWithFile("type_back.png");
    setName(kName);
    setTag(0);
    index = 0;
    interval = 0.05f;
    texts = list;

    const zw::Size image = getContentSize();
    if (image.width > 0.f) setScale(width / image.width);

    textLabel = zw::Label::create("", Common::kBodyFont, image.width / 14.f,
                                  zw::Size(image.width * kTextWidth, image.height * kTextHeight),
                                  zw::TextHAlignment::LEFT, zw::TextVAlignment::TOP);
    textLabel->setPosition(image.width / 2.f, image.height / 2.f);
    addChild(textLabel);
    // Where NEXT>'s letters will be, for the text to keep clear of them.
    zw::Label* next = createNext(image.width);
    const zw::Vec2 at = nextPosition(image, next);
    const zw::Rect ink = inkOf(next);
    nextInk = zw::Rect(at.x - next->getContentSize().width / 2.f + ink.getMinX(),
                       at.y - next->getContentSize().height / 2.f + ink.getMinY(), ink.size.width, ink.size.height);

    // Taps anywhere on the screen count, but only while the box waits for one.
    zw::TouchListener* listener = zw::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](const zw::Touch&) { return advance(); };
    zw::Director::instance().getEventDispatcher().addTouchListener(listener, this);
    // In the window Space and Enter do what a tap does.
    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) {
        return (key == zw::Key::Space || key == zw::Key::Enter) && advance();
    };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, this);
    return true;
}

bool TypeWriteSprite::getEnable() const { return enable; }

void TypeWriteSprite::setEnable(bool flag) {
    enable = flag;
    if (flag) {
        if (!nextLabel) createNextLabel();
    } else if (nextLabel) {
        nextLabel->removeFromParent();
        nextLabel = nullptr;
    }
}

void TypeWriteSprite::createNextLabel() {
    const zw::Size image = getContentSize();
    nextLabel = createNext(image.width);
    nextLabel->setTextColor(zw::Color4B::RED);
    nextLabel->setOpacity(0);
    nextLabel->setPosition(nextPosition(image, nextLabel));
    addChild(nextLabel);
    nextLabel->runAction(zw::repeat(zw::seq({zw::fadeIn(0.5f), zw::fadeOut(0.3f)}), kBlinkTimes));
}

void TypeWriteSprite::startTypewrite() {
    if (index < 0 || index >= static_cast<int>(texts.size())) {
        // Nothing left to type (an empty list, or started again after the end):
        // wait for the closing tap rather than reading past the list.
        zw::log("TypeWriteSprite: no text at index %d of %zu", index, texts.size());
        textLabel->setString("");
        setEnable(true);
        return;
    }
    if (delegate) delegate->didStartTypingText(index, getTag());

    // A wait left from an earlier text must not make this one ready early.
    stopActionByTag(kReadyActionTag);
    textLabel->setString(texts[static_cast<std::size_t>(index)]);
    fitText();
    const int length = textLabel->getStringLength();
    if (length == 0) {
        // An empty text has no last position to reach: it is ready at once.
        setEnable(true);
        return;
    }
    for (int i = 0; i < length; ++i) {
        const float wait = static_cast<float>(i) * interval;
        const bool last = i == length - 1;
        if (zw::Sprite* letter = textLabel->getLetter(i)) {
            letter->setColor(zw::Color3B::BLACK);
            letter->setOpacity(0);
            letter->runAction(zw::seq({zw::delay(wait), zw::fadeIn(0.f), zw::call([this, i] {
                                           if (textLabel->getStringLength() == i + 1) setEnable(true);
                                       })}));
        } else if (last) {
            // A space or line break at the end: the box itself keeps the time.
            zw::Action* ready = zw::seq({zw::delay(wait), zw::call([this] { setEnable(true); })});
            ready->setTag(kReadyActionTag);
            runAction(ready);
        }
    }
}

// A text that wraps to more lines than the box holds (a long Japanese line in a
// narrow box), or whose last line would run into NEXT>, is set smaller until it
// fits, rather than running out of the box; every other text keeps the box's own size.
void TypeWriteSprite::fitText() {
    const float base = getContentSize().width / 14.f;
    if (textLabel->getFontSize() != base) textLabel->setFontSize(base);
    if (textLabel->getDimensions().height <= 0.f) return;
    float size = base;
    while (!textFits() && size > base * 0.5f) {
        size *= 0.95f;
        textLabel->setFontSize(size);
    }
}

bool TypeWriteSprite::textFits() const {
    const zw::Size room = textLabel->getDimensions();
    const float block = static_cast<float>(textLabel->getLineCount()) * textLabel->getLineHeight();
    if (block > room.height) return false;
    // Box coordinates: the text hangs from the top of its room.
    const float top = textLabel->getPositionY() + room.height / 2.f;
    const float gap = getContentSize().height * kNextGap;
    if (top - block >= nextInk.getMaxY() + gap) return true;
    const float left = textLabel->getPositionX() - room.width / 2.f;
    return left + lastLineRight(textLabel) <= nextInk.getMinX() - gap;
}

bool TypeWriteSprite::advance() {
    if (!enable) return false;  // still typing, or done: the touch goes on below
    zw::RefPtr<TypeWriteSprite> keep(this);  // the owner may remove the box when told
    setEnable(false);
    ++index;
    if (index < static_cast<int>(texts.size())) {
        Common::playSE("p.mp3");
        startTypewrite();
    } else {
        Common::playSE("cancel.mp3");
        if (delegate) delegate->didEndAllTexts(getTag());
    }
    return true;
}
