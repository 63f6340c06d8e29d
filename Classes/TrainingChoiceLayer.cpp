/*
 * Fades a dark layer in, then builds the choice panel off screen, selects training 0 and slides
 * the panel into place. Touches on icons and buttons and the key presses meet in `selectByPlayer`,
 * `decide` and `close`, which all do nothing once `leaving` is set. `setSelectedIndex` is the one
 * place that refreshes the view: it finds icons and arrows by name under `panel` and reads name,
 * chance and gains from DataManager. Until the fade ends `panel` is null, and keys are taken
 * without effect.
 */
#include "TrainingChoiceLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Common.h"
#include "DataManager.h"
#include "RoundedBoxSprite.h"
#include "TrainingScene.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace {

constexpr uint8_t kShownOpacity = 125;
const zw::Color3B kFramePink{255, 193, 193};
const zw::Color3B kInfoGrey{230, 230, 230};
const zw::Color3B kDoRed{230, 80, 80};
constexpr int kFrameZ = 1;  // the frame stays over whichever icon it marks

// These two names link the builders to `setSelectedIndex`, which looks the nodes up by them. Build
// and look-up must both go through these helpers.
std::string menuName(int k) { return "Menu_" + std::to_string(k); }
std::string arrowName(int i) { return "Arrow_" + std::to_string(i); }

// The arrow picture for a gain: none, small (1..3), big (4..5) or the largest (6+).
const char* arrowFor(int gain) {
    // Tested from the largest down, so the first match is the right band: 5 misses the first test
    // and gets the big arrow. Zero and negative gains fall through to the last line.
    if (gain >= 6) return "arrow_max.png";
    if (gain >= 4) return "arrow_big.png";
    if (gain >= 1) return "arrow_small.png";
    return "arrow_none.png";
}

zw::Label* blackLabel(const std::string& text, const std::string& font, float size, const zw::Size& box = {},
                      zw::TextHAlignment h = zw::TextHAlignment::LEFT,
                      zw::TextVAlignment v = zw::TextVAlignment::TOP) {
    zw::Label* label = zw::Label::create(text, font, size, box, h, v);
    label->setTextColor(zw::Color4B::BLACK);
    return label;
}

}  // namespace

TrainingChoiceLayer* TrainingChoiceLayer::create() {
    auto* layer = new TrainingChoiceLayer();
    layer->autorelease();
    if (!layer->init()) return nullptr;
    return layer;
}

bool TrainingChoiceLayer::init() {
    initWithColor(zw::Color4B(0, 0, 0, 0));
    setName("TrainingChoiceLayer");
    dimOpacity = 125.f;
    // The layer itself stops at opacity 125 of 255. If that were passed on to its children, the
    // white panel and all its contents would look half transparent too.
    setCascadeOpacityEnabled(false);

    // Nothing under the pop-up can be touched; the panel's menus lie above it.
    zw::EventDispatcher& events = zw::Director::instance().getEventDispatcher();
    // Returning true claims the touch, and only a claimed touch is swallowed.
    zw::TouchListener* touch = zw::TouchListener::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [](const zw::Touch&) { return true; };
    events.addTouchListener(touch, this);
    // Registered at once rather than with the panel, so keys are already held back from the room
    // during the fade.
    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) { return onKey(key); };
    events.addKeyListener(keys, this);

    // `createMain` has to come first: it leaves the title, the info text and the arrows blank, and
    // `setSelectedIndex` fills them in.
    runAction(zw::seq({zw::fadeTo(kFadeSeconds, kShownOpacity), zw::call([this] {
                           createMain();
                           setSelectedIndex(0);
                       })}));
    return true;
}

void TrainingChoiceLayer::createMain() {
    // A second call keeps the existing panel, since the label and frame pointers refer to its
    // children.
    if (panel) return;
    const zw::Size screen = getContentSize();
    const zw::Size size(screen.width * 0.85f, screen.height * 0.6f);
    panel = zw::Sprite::createPlain(size);
    panel->setName("panel");
    panel->setColor(zw::Color3B::WHITE);
    // Far enough right to be out of sight: on a screen 400 wide the panel is 340 wide and centred
    // at 600, so its left edge is at 430. The slide at the end brings the centre to 200.
    panel->setPosition(screen.width * 1.5f, screen.height / 2.f);
    addChild(panel);
    Common::dressBoard(panel, screen.width, {});

    titleLabel = blackLabel("", Common::kBodyFont, size.height * 0.06f, zw::Size(size.width, 0.f),
                            zw::TextHAlignment::CENTER);
    titleLabel->setName("titleLabel");
    titleLabel->setPosition(size.width / 2.f, size.height * 0.95f);
    panel->addChild(titleLabel);

    createIcons();
    createInfo();
    createAbilityRows();
    createButtons();
    panel->runAction(zw::moveTo(kSlideSeconds, {screen.width / 2.f, panel->getPositionY()}));
}

// Places the icons in rows of `kColumns`, hung from their top edges. With a panel 400 high, s is
// 60 and g is 18, so neighbours are 78 apart; icon 4 is row 1, column 1, centred across the panel
// with its top at 340 - 78 = 262. Each icon has a menu of its own, so that `setSelectedIndex` can
// dim one without the others.
void TrainingChoiceLayer::createIcons() {
    const zw::Size size = panel->getContentSize();
    const float s = size.height * 0.15f;
    const float g = s * 0.3f;
    for (int k = 0; k < kTrainingCount; ++k) {
        const int r = k / kColumns, c = k % kColumns;
        const std::string file = zw::format("trainingIcon_%d.png", k);
        zw::MenuItemSprite* icon = zw::MenuItemSprite::create(file, "", [this, k](zw::MenuItem*) {
            selectByPlayer(k);
        });
        const float w = icon->getContentSize().width;
        if (w > 0.f) icon->setScale(s / w);
        icon->setAnchorPoint({0.5f, 1.f});
        icon->setPosition(size.width / 2.f + (s + g) * static_cast<float>(c - 1),
                          size.height * 0.85f - (s + g) * static_cast<float>(r));
        zw::Menu* menu = zw::Menu::create({icon});
        menu->setPosition(0.f, 0.f);
        menu->setName(menuName(k));
        panel->addChild(menu);

        // One frame serves all the icons. It is made along with icon 0 and takes that icon's
        // scaled width and anchor, so copying another icon's position is enough to mark it.
        if (k != 0) continue;
        selectFrame = zw::Sprite::create("selectFrame.png");
        selectFrame->setName("selectFrame");
        selectFrame->setAnchorPoint(icon->getAnchorPoint());
        const float fw = selectFrame->getContentSize().width;
        if (fw > 0.f) selectFrame->setScale(icon->getBoundingBox().size.width / fw);
        selectFrame->setPosition(icon->getPosition());
        panel->addChild(selectFrame, kFrameZ);
        selectFrame->runAction(zw::repeatForever(
            zw::seq({zw::tintTo(0.2f, kFramePink), zw::tintTo(0.2f, zw::Color3B::RED)})));
    }
}

// The text box is 95% of the grey box's width, which leaves 2.5% free at each side. Both share one
// centre, and the label is added second so that it is drawn over the box.
void TrainingChoiceLayer::createInfo() {
    const zw::Size size = panel->getContentSize();
    const zw::Size box(size.width * 0.95f, size.height * 0.1f);
    const zw::Vec2 at(size.width / 2.f, size.height * 0.375f);
    RoundedBoxSprite* back = RoundedBoxSprite::create(box, kInfoGrey, 10.f, 12);
    back->setName("infoBox");
    back->setPosition(at);
    panel->addChild(back);

    infoLabel = blackLabel("", Common::kBodyFont, size.height * 0.06f, zw::Size(box.width * 0.95f, box.height),
                           zw::TextHAlignment::LEFT, zw::TextVAlignment::CENTER);
    infoLabel->setName("infoLabel");
    infoLabel->setPosition(at);
    panel->addChild(infoLabel);
}

// Lays the three abilities out in columns 0.3 of the panel's width apart, each with a name and a
// gain arrow. The names are measured at full size first, because their width decides between the
// two layouts.
void TrainingChoiceLayer::createAbilityRows() {
    const zw::Size size = panel->getContentSize();
    const float fontSize = size.height * 0.075f;
    const float rowY = size.height * 0.225f;
    zw::Label* labels[3];
    float widest = 0.f;
    for (int i = 0; i < 3; ++i) {
        labels[i] = blackLabel(Common::abilityName(i), Common::kTitleFont, fontSize);
        widest = std::max(widest, labels[i]->getContentSize().width);
    }
    // The arrows keep the place and size they have after one ability character (as
    // wide as the font size). Names wider than a character, the English words, go
    // above their arrows instead, the three at one size that fits a column and the
    // room up to the info box.
    const float line = labels[0]->getBoundingBox().size.height;
    // The factor 1.1 leaves room for a single character slightly wider than the font size. With a
    // font size of 30, names up to 33 wide stay beside their arrows.
    const bool words = widest > fontSize * 1.1f;
    if (words) {
        const float column = size.width * 0.3f * 0.9f;
        // 0.325 is the lower edge of the info box in `createInfo`, its centre 0.375 less half its
        // height of 0.1, and 0.01 is a gap; move them together. With a panel 400 high and a line
        // of 36, the room is 126 - (90 + 18) = 18, so the scale is at most 0.5.
        const float above = size.height * (0.325f - 0.01f) - (rowY + line / 2.f);
        const float scale = std::min(column / widest, above / line);
        // Capped at 1, so names may shrink but do not grow. `line` keeps the height measured
        // before this, which is why the arrows stay the same size in both layouts.
        for (zw::Label* label : labels) label->setFontSize(fontSize * std::min(scale, 1.f));
    }
    for (int i = 0; i < 3; ++i) {
        zw::Label* label = labels[i];
        const float x = size.width / 2.f + static_cast<float>(i - 1) * (size.width * 0.3f);
        // A single character ends at x and its arrow is centred one character width further right.
        // Words use the font size as that width, which puts the arrow in the same place, and stand
        // centred on top of it.
        const float arrowX = x + (words ? fontSize : label->getContentSize().width);
        if (words) {
            label->setAnchorPoint({0.5f, 0.f});
            label->setPosition(arrowX, rowY + line / 2.f);
        } else {
            label->setAnchorPoint({1.f, 0.5f});
            label->setPosition(x, rowY);
        }
        panel->addChild(label);

        zw::Sprite* arrow = zw::Sprite::create("arrow_none.png");
        const float h = arrow->getContentSize().height;
        if (h > 0.f) arrow->setScale(line / h);
        arrow->setPosition(arrowX, rowY);
        arrow->setName(arrowName(i));
        panel->addChild(arrow);
    }
}

void TrainingChoiceLayer::createButtons() {
    const zw::Size size = panel->getContentSize();
    const float bw = size.width * 0.4f;
    const float bh = getContentSize().height * 0.075f;
    // The two buttons leave three equal gaps. On a panel 300 wide, bw is 120 and the gap 20, so
    // the centres are at 80 and 220 and the second button ends 20 short of the edge.
    const float gap = (size.width - 2.f * bw) / 3.f;
    struct Button {
        std::string title;
        zw::Color3B colour;
        void (TrainingChoiceLayer::*action)();
    };
    const Button buttons[2] = {{Common::localize("Train", "決定"), kDoRed, &TrainingChoiceLayer::decide},
                               {Common::localize("Close", "閉じる"), kInfoGrey, &TrainingChoiceLayer::close}};
    for (int i = 0; i < 2; ++i) {
        const Button& b = buttons[i];
        const zw::Vec2 at(bw / 2.f + gap + (gap + bw) * static_cast<float>(i), size.height * 0.08f);
        RoundedBoxSprite* box = RoundedBoxSprite::create({bw, bh}, b.colour, 12.f, 12);
        box->setPosition(at);
        panel->addChild(box);

        zw::Label* text = blackLabel(b.title, Common::kBodyFont, bh * 0.6f);
        // Copied out because the callback runs long after `buttons` and the reference `b` are
        // gone.
        auto action = b.action;
        zw::MenuItemLabel* item = zw::MenuItemLabel::create(text, [this, action](zw::MenuItem*) { (this->*action)(); });
        item->setName("Item");
        item->setPosition(at);
        zw::Menu* menu = zw::Menu::create({item});
        menu->setPosition(0.f, 0.f);
        panel->addChild(menu);
    }
}

// An index out of range is logged and changes nothing. A valid one is stored even without a panel,
// but makes no sound, so the first selection on opening is silent.
void TrainingChoiceLayer::setSelectedIndex(int index) {
    if (index < 0 || index >= kTrainingCount) {
        zw::log("TrainingChoiceLayer: no training %d; the selection stays at %d", index, selectedIndex);
        return;
    }
    selectedIndex = index;
    if (!panel) return;  // still fading in: the panel shows it once built

    for (int i = 0; i < kTrainingCount; ++i) {
        zw::Node* menu = panel->getChildByName(menuName(i));
        if (!menu) continue;
        if (i != index) {
            menu->setOpacity(static_cast<uint8_t>(dimOpacity));
            continue;
        }
        menu->setOpacity(255);
        // The menus lie at the panel's origin, so an icon's position inside its menu is also right
        // for the frame, which is a child of the panel.
        if (selectFrame && !menu->getChildren().empty())
            selectFrame->setPosition(menu->getChildren().front()->getPosition());
    }

    DataManager* game = DataManager::sharedManager();
    const std::string name = game->getTrainingName(index);
    titleLabel->setString(zw::format("-%s-", name.c_str()));
    // Both translations must take the name first and the chance second, in that order; %% prints
    // the percent sign, so a chance of 72.5 reads "72.5% success".
    const std::string info = Common::localize("%s: %.1f%% success", "'%s'を行う(成功:%.1f%%)");
    infoLabel->setString(zw::format(info.c_str(), name.c_str(), static_cast<double>(game->calcuateSuccess(index))));

    const std::vector<int> gains = game->getTrainingEffects(index);
    for (int i = 0; i < 3 && i < static_cast<int>(gains.size()); ++i) {
        auto* arrow = panel->getChildByName<zw::Sprite>(arrowName(i));
        const int gain = gains[static_cast<std::size_t>(i)];
        if (arrow) arrow->setTexture(zw::TextureCache::instance().addImage(arrowFor(gain)));
    }
}

// Adding `kTrainingCount` before stepping left keeps the remainder from going negative: from 0 it
// gives 5 % 6 = 5. Up and down can share one formula because there are just two rows: 1 goes to 4,
// and 4 goes to 7 % 6 = 1. `from` must be a valid index.
int TrainingChoiceLayer::indexAfterKey(int from, zw::Key key) {
    switch (key) {
        case zw::Key::Left: return (from + kTrainingCount - 1) % kTrainingCount;
        case zw::Key::Right: return (from + 1) % kTrainingCount;
        case zw::Key::Up:
        case zw::Key::Down: return (from + kColumns) % kTrainingCount;
        default: return from;
    }
}

bool TrainingChoiceLayer::onKey(zw::Key key) {
    // Every key stops here while the pop-up is up, so the room behind hears none.
    if (!panel || leaving) return true;
    // Reached only with a built panel and no choice made, so Enter during the fade does not start
    // a training.
    switch (key) {
        case zw::Key::Escape: close(); break;
        case zw::Key::Enter:
        case zw::Key::Space: decide(); break;
        case zw::Key::Left:
        case zw::Key::Right:
        case zw::Key::Up:
        case zw::Key::Down: selectByPlayer(indexAfterKey(selectedIndex, key)); break;
        default: break;
    }
    return true;
}

void TrainingChoiceLayer::selectByPlayer(int index) {
    if (leaving) return;
    Common::playSE("shu.mp3");
    setSelectedIndex(index);
}

void TrainingChoiceLayer::decide() {
    if (leaving) return;
    // Set before the scene change, because this layer can still receive input during the 0.2 s
    // transition; a second press must not start another change or close the pop-up.
    leaving = true;
    Common::playSE("p.mp3");
    zw::Director::instance().replaceScene(TrainingScene::createScene(selectedIndex), 0.2f, zw::Color3B::BLACK);
}

void TrainingChoiceLayer::close() {
    if (leaving) return;
    leaving = true;
    Common::playSE("cancel.mp3");
    // Kept last, since leaving the parent may free this layer and no member may be used
    // afterwards.
    removeFromParent();
}
