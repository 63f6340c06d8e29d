/*
 * Builds a modal box out of engine nodes and turns one button press into an answer for its
 * delegate. init() records the texts and registers the touch and key listeners; show() builds,
 * measures and places the contents before the alert joins the running scene. A press or a key ends
 * in clickedButton(), which reports at once and starts the fade-out, and onExit() sends the second
 * report. The flags dismissing, pressed and leftByItself carry the state between these steps.
 */
#include "CustomAlert.h"

#include "Common.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/NineSliceSprite.h"
#include "zw/Ref.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace {

const zw::Color3B kButtonGrey{166, 166, 166};
constexpr float kWidestBox = 800.f;
constexpr float kFadeSeconds = 0.1f;
constexpr uint8_t kVeilOpacity = 100;
constexpr uint8_t kPressedOpacity = 200;

zw::Label* blackLabel(const std::string& text, float fontSize, const zw::Size& box = {}) {
    zw::Label* label = zw::Label::create(text, Common::kBodyFont, fontSize, box, zw::TextHAlignment::CENTER,
                                         zw::TextVAlignment::CENTER);
    label->setTextColor(zw::Color4B::BLACK);
    return label;
}

// One look of a button: a grey rectangle with its title centred on it.
zw::Node* buttonLook(const std::string& title, const zw::Size& size, float fontSize, uint8_t opacity) {
    zw::Sprite* plate = zw::Sprite::createPlain(size);
    plate->setColor(kButtonGrey);
    plate->setOpacity(opacity);
    plate->setCascadeOpacityEnabled(true);
    zw::Label* label = blackLabel(title, fontSize);
    // A title wider than its button ("やめておく" on a third of a narrow box) is
    // shrunk to fit rather than running into its neighbour.
    const float room = size.width * 0.92f, wide = label->getContentSize().width;
    // The width is measured before scaling, so the ratio is the scale itself: a plate 200 wide
    // leaves room for 184, and a title 230 wide is drawn at 184 / 230 = 0.8.
    if (wide > room) label->setScale(room / wide);
    label->setPosition(size.width / 2.f, size.height / 2.f);
    plate->addChild(label);
    return plate;
}

// Taken from the bounding box, so a node's scale counts. Measuring and placing both use it, which
// keeps the box's height and the positions inside it in step.
float heightOf(const zw::Node* node) { return node->getBoundingBox().size.height; }

}  // namespace

CustomAlert* CustomAlert::create(const std::string& title, const std::string& message, int tag,
                                 CustomAlertDelegate* delegate, const std::vector<std::string>& buttonTitles) {
    auto* alert = new CustomAlert();
    alert->autorelease();
    if (!alert->init(title, message, tag, delegate, buttonTitles)) return nullptr;
    return alert;
}

CustomAlert::~CustomAlert() { zw::log("カスタムアラートを解放"); }

bool CustomAlert::init(const std::string& titleText, const std::string& messageText, int alertTag,
                       CustomAlertDelegate* receiver, const std::vector<std::string>& titles) {
    initWithColor(zw::Color4B(0, 0, 0, 0));
    const float screen = getContentSize().width;
    // A screen 640 wide gives a box of 512; from 1000 upwards it stays at 800. Font and button
    // sizes are fractions of this width.
    width = screen * 0.8f > kWidestBox ? kWidestBox : screen * 0.8f;
    title = titleText;
    message = messageText;
    setTag(alertTag);
    delegate = receiver;
    buttonTitles = titles;
    if (buttonTitles.empty()) {
        // Without a button nothing could ever close the alert.
        zw::log("CustomAlert: no button titles; showing \"OK\"");
        buttonTitles.emplace_back("OK");
    }

    // Swallows every touch that the buttons above it do not take.
    zw::TouchListener* blocker = zw::TouchListener::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](const zw::Touch&) { return true; };
    zw::Director::instance().getEventDispatcher().addTouchListener(blocker, this);
    // In the window Enter presses the first button and Escape the last; every
    // other key stops here too, as touches do.
    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) {
        if (key == zw::Key::Enter) clickedButton(0);
        if (key == zw::Key::Escape) clickedButton(static_cast<int>(buttonTitles.size()) - 1);
        return true;
    };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, this);
    return true;
}

const std::string& CustomAlert::getTitle() const { return title; }
void CustomAlert::setTitle(const std::string& text) { title = text; }
const std::string& CustomAlert::getMessage() const { return message; }
void CustomAlert::setMessage(const std::string& text) { message = text; }

void CustomAlert::setTag(int alertTag) {
    tag = alertTag;
    zw::Node::setTag(alertTag);
}

void CustomAlert::show() { show(getTag()); }

void CustomAlert::show(int alertTag) {
    if (getParent()) {
        zw::log("CustomAlert: already shown (tag %d)", tag);
        return;
    }
    zw::Scene* scene = zw::Director::instance().getRunningScene();
    if (!scene) {
        zw::log("CustomAlert: no running scene to show tag %d in", alertTag);
        return;
    }
    if (alertTag != tag) setTag(alertTag);
    // Comes after both checks, so a show() that finds no scene has built nothing and can be called
    // again.
    createUI();
    scene->addChild(this, 0);
    runAction(zw::fadeTo(kFadeSeconds, kVeilOpacity));
}

void CustomAlert::dismiss() {
    // A delegate may dismiss the alert from its press report; the call clickedButton() makes
    // afterwards then ends here instead of starting a second fade.
    if (dismissing) return;
    dismissing = true;
    // From here the box follows the layer's opacity, so fading the veil takes the frame, texts and
    // buttons with it.
    setCascadeOpacityEnabled(true);
    // The flag is set before the removal because onExit() runs as part of the removal and reads
    // it.
    runAction(zw::seq({zw::fadeOut(kFadeSeconds), zw::call([this] { leftByItself = true; }), zw::removeSelf()}));
}

void CustomAlert::createUI() {
    std::vector<zw::Node*> contents;
    contents.push_back(blackLabel(title, width / 15.f));
    contents.push_back(blackLabel(message, width / 15.f, zw::Size(width * 0.9f, 0.f)));
    contents.push_back(createButtonMenu());
    placementContents(contents);
}

zw::Menu* CustomAlert::createButtonMenu() {
    const int count = static_cast<int>(buttonTitles.size());
    const bool column = count > 2;
    const float h = width / 10.f;
    // In a box 800 wide, two buttons are 800 / 3, about 267, wide each and those of a column 560;
    // both are 80 high. Dividing by count + 1 leaves space for the gap and the sides.
    const zw::Size size(column ? width * 0.7f : width / static_cast<float>(count + 1), h);

    buttons = zw::Menu::create();
    buttons->setTag(kMenuTag);
    for (int i = 0; i < count; ++i) {
        const std::string& text = buttonTitles[static_cast<std::size_t>(i)];
        zw::MenuItemSprite* item = zw::MenuItemSprite::create(
            buttonLook(text, size, 0.8f * h, 255), buttonLook(text, size, 0.5f * h, kPressedOpacity),
            [this, i](zw::MenuItem*) { clickedButton(i); });
        item->setTag(i);
        buttons->addChild(item);
    }
    if (column) {
        buttons->alignItemsVertically(kButtonGap);
    } else {
        buttons->alignItemsHorizontally(kButtonGap);
    }
    return buttons;
}

// The space the items take, gaps included: three items 80 high make 3 x 80 + 2 x 10 = 260. More
// than two items means a column, which has to agree with createButtonMenu(). The other dimension
// comes from the last item, as the items share one size.
zw::Size CustomAlert::calculateMenuHeight(const zw::Menu* menu) const {
    const auto& items = menu->getChildren();
    if (items.empty()) return {};
    const float gaps = static_cast<float>(items.size() - 1) * kButtonGap;
    const zw::Size last = items.back()->getBoundingBox().size;
    float sum = 0.f;
    if (items.size() > 2) {
        for (const zw::Node* item : items) sum += item->getBoundingBox().size.height;
        return {last.width, sum + gaps};
    }
    for (const zw::Node* item : items) sum += item->getBoundingBox().size.width;
    return {sum + gaps, last.height};
}

zw::Size CustomAlert::calculateContentsSize(const std::vector<zw::Node*>& contents, float margin) const {
    // One margin above the first node and one after each: heights of 60, 120 and 80 with a margin
    // of 50 give 50 + 110 + 170 + 130 = 460.
    float height = margin;
    for (const zw::Node* node : contents) {
        const auto* menu = node->getTag() == kMenuTag ? dynamic_cast<const zw::Menu*>(node) : nullptr;
        height += (menu ? calculateMenuHeight(menu).height : heightOf(node)) + margin;
    }
    return {width, height};
}

void CustomAlert::placementContents(const std::vector<zw::Node*>& contents) {
    zw::Texture* picture = zw::TextureCache::instance().addImage("alert_back.png");
    const zw::Size pic = picture->getContentSize();
    zw::NineSliceSprite* box = zw::NineSliceSprite::createWithTexture(
        picture, zw::Rect(pic.width * 0.1f, pic.height * 0.1f, pic.width * 0.8f, pic.height * 0.8f));
    box->setContentSize(calculateContentsSize(contents, kMargin));
    const zw::Size screen = getContentSize();
    box->setPosition(screen.width / 2.f, screen.height / 2.f);
    addChild(box);
    frame = box;

    const zw::Size boxSize = box->getContentSize();
    // Runs down from the top edge. In a box 460 high, contents of 60, 120 and 80 are centred at
    // 380, 240 and 90, which leaves the margin of 50 below the last.
    float y = boxSize.height;
    for (zw::Node* node : contents) {
        const auto* menu = node->getTag() == kMenuTag ? dynamic_cast<const zw::Menu*>(node) : nullptr;
        const float half = (menu ? calculateMenuHeight(menu).height : heightOf(node)) / 2.f;
        y -= kMargin + half;
        node->setPosition(boxSize.width / 2.f, y);
        box->addChild(node);
        y -= half;
    }

    // The box pops in: from 1.1 times its size and transparent to its place.
    box->setCascadeOpacityEnabled(true);
    box->setOpacity(0);
    box->setScale(1.1f);
    box->runAction(zw::spawn({zw::fadeIn(kFadeSeconds), zw::easeIn(zw::scaleTo(kFadeSeconds, 1.f), 2.f)}));
}

void CustomAlert::clickedButton(int index) {
    if (dismissing) return;  // a second press while fading out is not a second answer
    // The delegate may take the alert off the scene in its report; this reference keeps the object
    // alive until dismiss() has returned.
    zw::RefPtr<CustomAlert> keep(this);
    buttonIndex = index;
    pressed = true;
    // Null until createUI() has run, whereas the key listener exists from init() on.
    if (buttons) buttons->setEnabled(false);
    if (delegate) delegate->clickedButtonAtIndex(tag, index);
    dismiss();
}

// Both flags are needed: a dismiss() by code sets leftByItself without a press, and a scene that
// ends during the fade leaves a press without leftByItself. The delegate is tested again because
// setDelegate() may have changed it since the press. It is not owned, so an owner that goes first
// has to clear it.
void CustomAlert::onExit() {
    zw::ColorLayer::onExit();
    // Torn down with its scene, or closed by code, it was never answered: owners
    // act on a real press only.
    if (delegate && pressed && leftByItself) delegate->didDismissWithButtonIndex(tag, buttonIndex);
}
