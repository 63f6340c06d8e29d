// The components page. It lays out one sample of each piece, keeps the typewriter
// run going round, walks the energy bar through its clamps and sends the heroines
// through their motions, so a screenshot at any moment shows them at work.
#include "gallery/components_page.h"

#include <string>
#include <vector>

#include "CharacterSprite.h"
#include "Common.h"
#include "CustomAlert.h"
#include "DataManager.h"
#include "FireBaseBridge.h"
#include "PhysicalBar.h"
#include "PowerGaugeSprite.h"
#include "RoundedBoxSprite.h"
#include "TopBarSprite.h"
#include "TypeWriteSprite.h"
#include "gallery/GalleryKit.h"
#include "host/HostRegistry.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Menu.h"

namespace {

using zw::Size;
using zw::Vec2;

// didEndAllTexts ignores boxes with any other tag, so startTypewriter must set this one or the
// round stops.
constexpr int kTypewriterTag = 1;
constexpr float kHeroineScale = 0.22f;
constexpr float kCellWidth = 105.f;
const zw::Color3B kPanelWhite{255, 250, 250};

// Each sample value the page shows is written through the game's own setters;
// the stored value is put back straight after, so the player's save stays as it was.
template <class F>
void keepingStoredValues(F&& show) {
    // Both values are read before `show` runs and written back right after it returns. `show` must
    // therefore do its work at once; a value stored later, from an action or a timer it started,
    // would not be undone.
    DataManager* game = DataManager::sharedManager();
    const int power = game->getPower();
    const float hp = game->getHp();
    show();
    game->setPower(power);
    game->setHp(hp);
}

// The page is its own delegate for the typewriter and the alerts. The typewriter's end starts the
// next round, and the alert's two callbacks write the report and free the way for another alert.
// Two timers drive the energy bar and the heroines.
class ComponentsPage : public zw::Node, public TypeWriteDelegate, public CustomAlertDelegate {
public:
    static ComponentsPage* create(const Size& size, bool japanese) {
        auto* page = new ComponentsPage(japanese);
        page->autorelease();
        // The size goes in before build(), because the top bar and the typewriter box are placed
        // by it.
        page->setContentSize(size);
        page->build();
        return page;
    }

    void didEndAllTexts(int tag) override {
        if (tag != kTypewriterTag) return;
        // The finished box is removed first, so the one made a second later does not join it under
        // the same name.
        removeChildByName(TypeWriteSprite::kName);
        // Round again after a breath, so the page never runs out of text.
        runAction(zw::seq({zw::delay(1.f), zw::call([this] { startTypewriter(); })}));
    }
    void clickedButtonAtIndex(int tag, int index) override {
        report->setString(zw::format("clickedButtonAtIndex(%d, %d)", tag, index));
    }
    void didDismissWithButtonIndex(int tag, int index) override {
        // Appended under the line that clickedButtonAtIndex wrote, so both calls can be read in
        // the order they came.
        report->setString(report->getString() + zw::format("\ndidDismissWithButtonIndex(%d, %d)", tag, index));
        // Clearing the pointer is what lets showAlert open the next alert.
        alert = nullptr;
    }
    void onExit() override {
        // The house-ad manager lets go of the strip as the home scene makes it.
        FireBaseBridge::getInstance()->deleteIconBanner();
        // An alert lives on the scene, not on the page: it must not report to a
        // page that is gone.
        if (alert) {
            // The delegate is taken off before the dismissal, so didDismissWithButtonIndex can't
            // be relied on to clear `alert`; it is cleared by hand below.
            alert->setDelegate(nullptr);
            alert->dismiss();
            alert = nullptr;
        }
        zw::Node::onExit();
    }

private:
    explicit ComponentsPage(bool inJapanese) : japanese(inJapanese) {}

    std::string text(const char* english, const char* japaneseText) const { return japanese ? japaneseText : english; }

    void build() {
        // Must come before addHeroines, so that the heroines are built from a fresh last-seen
        // state and not from what an earlier page or scene left behind.
        CharacterSprite::resetLastSeenState();
        startTypewriter();  // first, so the buttons above it see their taps first
        addTopBar();
        addRoundedBoxes();
        addEnergyBar();
        addAlertButtons();
        addIconStrip();
        addGauge();
        addHeroines();
    }

    void addTopBar() {
        const Size size = getContentSize();
        TopBarSprite* bar = TopBarSprite::create({size.width, size.height * 0.125f});
        // Puts the bar's top edge 96 below the page's top. On a page 1136 high the bar is 142
        // high, so its centre is at 1136 - 96 - 71 = 969.
        bar->setPosition(size.width / 2.f, size.height - 96.f - bar->getContentSize().height / 2.f);
        addChild(bar);
    }

    void addRoundedBoxes() {
        gallery::addCaption(this, text("Rounded boxes (radius / points per corner)", "角丸の箱（半径／角ごとの点）"),
                            {30.f, 890.f});
        const struct {
            float radius;
            int segments;
            zw::Color3B color;
        } boxes[] = {{15.f, 8, {255, 250, 250}}, {12.f, 12, {255, 193, 193}}, {10.f, 10, {153, 204, 255}},
                     {0.f, 8, {166, 166, 166}}};
        // Centres run 95, 235, 375 and 515: each step of 140 is a box of 120 and a gap of 20.
        float x = 95.f;
        for (const auto& b : boxes) {
            RoundedBoxSprite* box = RoundedBoxSprite::create({120.f, 50.f}, b.color, b.radius, b.segments);
            box->setPosition(x, 830.f);
            addChild(box);
            zw::Label* label = zw::Label::create(zw::format("%g / %d", static_cast<double>(b.radius), b.segments),
                                                 Common::kBodyFont, 22.f);
            label->setTextColor(zw::Color4B::BLACK);
            label->setPosition(x, 830.f);
            addChild(label, 1);
            x += 140.f;
        }
    }

    void addEnergyBar() {
        gallery::addCaption(this, text("Energy bar", "体力バー"), {30.f, 798.f});
        // Creating the bar is wrapped as well as changing it, so whatever it stores on the way is
        // put back.
        keepingStoredValues([this] { energy = PhysicalBar::create({340.f, 24.f}); });
        energy->setPosition(200.f, 752.f);
        addChild(energy);
        energyLabel = zw::Label::create("", Common::kBodyFont, 18.f);
        energyLabel->setAnchorPoint({0.f, 0.5f});
        energyLabel->setPosition(390.f, 752.f);
        addChild(energyLabel);
        schedule([this](float) { nextEnergyValue(); }, 1.2f, "energy");
        // Shows the first value at once; the timer alone would leave the label empty for its first
        // 1.2 seconds. The label must exist by now, as nextEnergyValue writes to it.
        nextEnergyValue();
    }

    void nextEnergyValue() {
        // The last two are clamped: to the floor and to the maximum.
        static const float values[] = {80.f, 35.f, 5.f, -5.f, 150.f};
        // The counter moves on after it is read and wraps by the remainder, so the values come as
        // 80, 35, 5, -5, 150 and then 80 again, a round of five steps or 6 seconds.
        const float asked = values[energyStep++ % 5];
        keepingStoredValues([&] { energy->setPhysicalPoint(asked); });
        // The right-hand number is read back from the bar and not copied from `asked`, so a
        // clamped value shows as a difference between the two.
        energyLabel->setString(zw::format("setPhysicalPoint(%g) → %g", static_cast<double>(asked),
                                          static_cast<double>(energy->getPhysicalPoint())));
    }

    void addAlertButtons() {
        gallery::addCaption(this, text("Alerts", "アラート"), {30.f, 732.f});
        report = zw::Label::create("", Common::kBodyFont, 12.f);
        // Anchored at its top left, so the second line added on dismissal grows downwards and the
        // first stays where it is.
        report->setAnchorPoint({0.f, 1.f});
        report->setPosition(130.f, 731.f);
        addChild(report);

        zw::Menu* menu = zw::Menu::create();
        menu->setName("componentsAlertButtons");
        const char* names[] = {"1", "2", "3"};
        for (int n = 1; n <= 3; ++n) {
            // Builds a new box with its own label on each call, as the item needs one for its
            // normal look and one for its pressed look. It captures by reference, which holds
            // because it is used only within this pass of the loop.
            auto look = [&](const zw::Color3B& color) {
                RoundedBoxSprite* box = RoundedBoxSprite::create({100.f, 44.f}, color, 12.f, 12);
                zw::Label* label = zw::Label::create(
                    zw::format("%s%s", names[n - 1], text(n == 1 ? " button" : " buttons", "ボタン").c_str()),
                    Common::kBodyFont, 18.f);
                label->setTextColor(zw::Color4B::BLACK);
                label->setPosition(50.f, 22.f);
                box->addChild(label, 2);
                return box;
            };
            // `n` is captured by value: the callback runs on a tap, when the loop variable is
            // gone.
            zw::MenuItemSprite* item = zw::MenuItemSprite::create(look(kPanelWhite), look({255, 193, 193}),
                                                                  [this, n](zw::MenuItem*) { showAlert(n); });
            item->setName(zw::format("alert%d", n));
            // Gives centres 85, 195 and 305, so buttons 100 wide stand 10 apart.
            item->setPosition(110.f * static_cast<float>(n) - 25.f, 675.f);
            menu->addChild(item);
        }
        addChild(menu);
    }

    void showAlert(int buttons) {
        // One alert at a time: `alert` stays set from here until the dismissal callback or onExit
        // clears it, and taps in between do nothing.
        if (alert) return;
        std::vector<std::string> titles;
        std::string title, message;
        if (buttons == 1) {
            title = text("Notice", "お知らせ");
            message = text("The shop is closed today.", "今日はお店はお休みです。");
            titles = {text("OK", "OK")};
        } else if (buttons == 2) {
            title = text("Question", "質問");
            message = text("Buy the energy drink for 30 medals?", "エナジードリンクを30枚で買いますか？");
            titles = {text("Yes", "はい"), text("No", "いいえ")};
        } else {
            title = text("Thank you for playing!", "遊んでくれてありがとう！");
            message = text("Would you write a review of the game?", "レビューを書いてもらえませんか？");
            titles = {text("Review", "レビューする"), text("Later", "あとで"), text("Never", "しない")};
        }
        // Each branch above fills `titles` with exactly `buttons` entries; keep the two in step
        // when adding a case.
        alert = CustomAlert::create(title, message, buttons, this, titles);
        alert->show();
    }

    // The house-ad strip as the home scene shows it: 200 x 100, two icons. The
    // icons are asked of the host once per run; they fill the strip when they come.
    void addIconStrip() {
        gallery::addCaption(this, text("Icon strip (house ads)", "アイコン広告"), {420.f, 732.f});
        // The well has the strip's size and place and is added first, so it marks the area even
        // while the strip has no icons.
        zw::Sprite* well = zw::Sprite::createPlain({200.f, 100.f});
        well->setColor({70, 74, 96});
        well->setPosition(520.f, 650.f);
        addChild(well);

        FireBaseBridge* ads = FireBaseBridge::getInstance();
        // Static, so it outlives the page: opening the page again in the same run does not repeat
        // the request.
        static bool asked = false;
        const bool hostServes = host::HostRegistry::instance().has(host::HostClass::CloudBridge,
                                                                    "loadingIconHouseAd", "()V");
        // The flag is set only when a request really goes out. A visit without a serving host, or
        // with icons already there, leaves it unset.
        if (!asked && hostServes && ads->getIcons().empty()) {
            asked = true;
            ads->loadingHouseIcons();
        }
        zw::Sprite* strip = ads->getIconBanner({200.f, 100.f}, 2);
        strip->setPosition(520.f, 650.f);
        addChild(strip);
        if (!hostServes) {
            zw::Label* none = zw::Label::create(text("no host: no icons", "ホストなし"), Common::kBodyFont, 16.f);
            none->setPosition(520.f, 650.f);
            addChild(none);
        }
    }

    void addGauge() {
        gallery::addCaption(this, text("Power gauge", "パワーゲージ"), {30.f, 632.f});
        PowerGaugeSprite* gauge = PowerGaugeSprite::create({100.f, 240.f}, kPanelWhite, 20.f, 20);
        gauge->setPosition(80.f, 470.f);
        addChild(gauge);
    }

    void addHeroines() {
        motionLabel = zw::Label::create("", Common::kBodyFont, 16.f);
        motionLabel->setAnchorPoint({0.f, 1.f});
        motionLabel->setPosition(170.f, 625.f);
        addChild(motionLabel);

        // The everyday row plays the one-shot motions of the room, the competition
        // row the endless idle motions (the two would fight over her position).
        // Highest body type first, so that building them shows no level-up caption.
        const int powers[] = {10, 50, 120, 200};
        const char* names[] = {"0", "1", "2", "3"};
        for (int type = 3; type >= 0; --type) {
            for (int outfit = 0; outfit < 2; ++outfit) {
                // Types 0 to 3 stand at x = 215, 320, 425 and 530, one cell width apart; the two
                // outfits form rows at 500 and 370.
                const float x = 215.f + kCellWidth * static_cast<float>(type);
                const float feet = outfit == 0 ? 500.f : 370.f;
                CharacterSprite* heroine = nullptr;
                keepingStoredValues([&] {
                    DataManager::sharedManager()->setPower(powers[type]);
                    heroine = CharacterSprite::create(static_cast<Crothes>(outfit));
                });
                addHeroine(heroine, {x, feet}, type, outfit == 1);
                zw::Label* caption = zw::Label::create(
                    zw::format("%s %s", text(outfit == 0 ? "everyday" : "competition", outfit == 0 ? "普段着" : "競技服").c_str(),
                               names[type]),
                    Common::kBodyFont, 13.f);
                caption->setPosition(x, feet - 10.f);
                addChild(caption);
            }
        }
        // Unlike the energy bar there is no first call here, so the motion label stays empty and
        // the walkers do no motion from nextMotion for the first 3 seconds.
        schedule([this](float) { nextMotion(); }, 3.f, "motions");
    }

    void addHeroine(CharacterSprite* heroine, const Vec2& feet, int type, bool idle) {
        // A cell of its own: her walks cross the cell, and her idle motions set
        // her scale, which the cell's smaller scale leaves alone.
        zw::Node* cell = zw::Node::create();
        // The width is divided by the scale set below, so the cell still covers 105 units of the
        // page: 105 / 0.22 is about 477 in its own units. The bottom-centre anchor makes `feet`
        // the point she stands on.
        cell->setContentSize({kCellWidth / kHeroineScale, 10.f});
        cell->setAnchorPoint({0.5f, 0.f});
        cell->setScale(kHeroineScale);
        cell->setPosition(feet);
        addChild(cell);
        heroine->setPosition(cell->getContentSize().width / 2.f, 0.f);
        cell->addChild(heroine);
        heroine->boneAnimate();
        // Everyday heroines stop here and wait for nextMotion; only the competition row goes on to
        // get an endless motion matching her body type.
        if (!idle) {
            walkers.push_back(heroine);
            return;
        }
        switch (type) {
            case CharaSlim: heroine->animatePuyopuyo(); break;
            case CharaFit: heroine->animateJump(); break;
            case CharaSoftMacho: heroine->animateSoftMacho(); break;
            default: heroine->animateGorilla(); break;
        }
        idlers.push_back(heroine);
    }

    // Goes through four steps, one for each timer call, so a round takes 12 seconds. The names in
    // the label follow the same numbering as the switch and must be changed along with it.
    void nextMotion() {
        const int step = motionStep++ % 4;
        const char* names[] = {"moveOutOfRoom → moveInRoom", "tumble", "jump", "levelUpAnimate"};
        motionLabel->setString(names[step]);
        // The idlers join in only for the level-up; the other three steps belong to the walkers
        // alone.
        if (step == 3)
            for (CharacterSprite* h : idlers) h->levelUpAnimate();
        for (CharacterSprite* h : walkers) {
            switch (step) {
                case 0:
                    h->moveOutOfRoom();
                    // After 1.2 seconds she is set half a cell width left of the cell's left edge,
                    // about -239 in cell units, and then walks in from there. Her height is read
                    // when the sequence is built, not when she is placed.
                    h->runAction(zw::seq({zw::delay(1.2f), zw::place({h->getParent()->getContentSize().width * -0.5f,
                                                                      h->getPositionY()}),
                                          zw::call([h] { h->moveInRoom(); })}));
                    break;
                case 1: h->tumble(); break;
                case 2: h->jump(); break;
                default: h->levelUpAnimate(); break;
            }
        }
    }

    void startTypewriter() {
        const Size size = getContentSize();
        std::vector<std::string> texts = {
            text("Good morning!\nA new day of training.", "おはよう！\n今日もトレーニング日和。"),
            text("Letters come one by one. Tap anywhere when NEXT> blinks.",
                 "一文字ずつ表示される。NEXT>が点滅したらタップ。"),
            text("This text ends in a line break.\n", "この文は改行で終わる。\n"),
        };
        TypeWriteSprite* box = TypeWriteSprite::create(520.f, texts);
        box->setTag(kTypewriterTag);
        // Tag and delegate are set before startTypewrite, so the end of the run is sure to reach
        // this page with the tag it checks.
        box->setDelegate(this);
        box->setPosition(size.width / 2.f, 95.f + box->getBoundingBox().size.height / 2.f);
        // The negative order keeps the box beneath the other children on later rounds too, when it
        // is added after them and being first in build() no longer helps.
        addChild(box, -1);
        box->startTypewrite();
    }

    bool japanese;
    PhysicalBar* energy = nullptr;     // child
    zw::Label* energyLabel = nullptr;  // child
    zw::Label* report = nullptr;       // child
    zw::Label* motionLabel = nullptr;  // child
    // Null means that no alert is open; showAlert and onExit both decide by it.
    CustomAlert* alert = nullptr;      // on the scene while shown
    std::vector<CharacterSprite*> walkers;  // children of their cells
    std::vector<CharacterSprite*> idlers;
    int energyStep = 0;
    int motionStep = 0;
};

}  // namespace

zw::Node* createComponentsPage(const Size& size, bool japanese) { return ComponentsPage::create(size, japanese); }

// For callers without a size of their own: the page fills the director's window.
zw::Node* createComponentsPage(bool japanese) {
    return createComponentsPage(zw::Director::instance().getWinSize(), japanese);
}

// The gallery's entry: the caller gives the size, and the language is the one the game itself
// would choose.
zw::Node* createComponentsGalleryPage(const Size& size) {
    return createComponentsPage(size, Common::judgeLanguageIsJapanese());
}
