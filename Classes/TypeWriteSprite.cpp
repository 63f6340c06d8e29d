#include "TypeWriteSprite.h"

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
                                  zw::Size(image.width * 0.925f, image.height * 0.9f), zw::TextHAlignment::LEFT,
                                  zw::TextVAlignment::TOP);
    textLabel->setPosition(image.width / 2.f, image.height / 2.f);
    addChild(textLabel);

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
    nextLabel = zw::Label::create("NEXT>", Common::kBodyFont, image.width / 12.f);
    nextLabel->setTextColor(zw::Color4B::RED);
    nextLabel->setOpacity(0);
    nextLabel->setPosition(image.width * 0.95f - nextLabel->getContentSize().width / 2.f, image.height * 0.1f);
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
// narrow box) is set smaller until it fits, rather than running out of the box;
// every other text keeps the box's own size.
void TypeWriteSprite::fitText() {
    const float base = getContentSize().width / 14.f;
    if (textLabel->getFontSize() != base) textLabel->setFontSize(base);
    const float room = textLabel->getDimensions().height;
    if (room <= 0.f) return;
    float size = base;
    while (static_cast<float>(textLabel->getLineCount()) * textLabel->getLineHeight() > room && size > base * 0.5f) {
        size *= 0.95f;
        textLabel->setFontSize(size);
    }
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
