/*
 * Plays one visit to the gym as a chain of text boxes, each carrying a tag that didEndAllTexts()
 * uses to choose the next step. Arrival leads to the owner, his question and the grade alert; the
 * answer leads either to refuse() or to lottery() and the push word. The lottery settles and
 * stores the outcome before the word appears, so pushing only reveals it. Success and bonus are
 * kept in members for the closing texts, and each way out ends in leave().
 */
#include "RemodelingScene.h"

#include <algorithm>

#include "Common.h"
#include "CustomAlert.h"
#include "GameScene.h"
#include "PhysicalBar.h"
#include "TopBarSprite.h"
#include "TypeWriteSprite.h"
#include "zw/Action.h"
#include "zw/BitmapLabel.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/Random.h"
#include "zw/Scene.h"
#include "zw/Skeleton.h"
#include "zw/Sprite.h"

namespace {

constexpr const char* kOwnerFile = "res/Skeleton_kaizo.csb";
constexpr const char* kGoldFont = "res/Push_Gold.fnt";
constexpr const char* kRedFont = "res/Push_Red.fnt";
constexpr const char* kLuckItem = "7";
constexpr int kLuckBonus = 15;
constexpr float kHpChange = 50.f;
// The owner stands in front of the veil after a failure, the closing texts in front of all.
constexpr int kOwnerFrontZ = 5;
constexpr int kClosingTextZ = 10;
// Title-font stand-ins for the bitmap colours, should a bitmap font fail to load.
const zw::Color4B kGoldText{255, 204, 0, 255};
const zw::Color4B kRedText{230, 30, 30, 255};

struct Arrival {
    const char* english;
    const char* japanese;
    const char* callEnglish;
    const char* callJapanese;
};

// The first two arrival lines by state; the last row is every later state.
const Arrival kArrivals[] = {
    {"Huh, I've ended up somewhere shady...", "なんだか、怪しいところに来ちゃった。", "Hello-o? Anyone here?",
     "すいませーん、誰かいますかー？"},
    {"Here I am again.", "また来ちゃった。", "Mister? Are you in?", "おじさーん、いますかー？"},
    {"Here I am again.\nI'm a total regular now.", "また来ちゃった。\nもう完全なリピーターだわ。",
     "Mister? Are you in?", "おじさーん、いますかー？"},
    {"Remodel time, remodel time!\nOoh, my body's itching for it.", "さぁ改造改造。\nあぁ体が疼くわ。",
     "Mister? Are you in?", "おじさーん、いますかー？"},
};

// The grade alert's message by state (English, Japanese); the last row is every later state.
const char* const kGrades[][2] = {
    {"Thump-thump! Bulge-bulge!\nBody Remodel -I-\n\nRisk: ★☆☆", "ドキドキ！ムキムキ！\n肉体改造-壱-\n\n危険度:★☆☆"},
    {"Thump-thump! Bulge-bulge!\nBody Remodel -II-\n\nRisk: ★★☆", "ドキドキ！ムキムキ！\n肉体改造-弐-\n\n危険度:★★☆"},
    {"Thump-thump! Bulge-bulge!\nBody Remodel -III-\n\nRisk: ★★★", "ドキドキ！ムキムキ！\n肉体改造-参-\n\n危険度:★★★"},
    {"Thump-thump! Bulge-bulge!\nBody Remodel -DEATH-\n\nRisk: ★★★★", "ドキドキ！ムキムキ！\n肉体改造-死-\n\n危険度:★★★★"},
};

// Keeps the row inside both four-row tables: a state of 5 reads row 3, and a negative one row 0.
std::size_t rowFor(RemodelState state) {
    return static_cast<std::size_t>(std::clamp(static_cast<int>(state), 0, 3));
}

}  // namespace

zw::Scene* RemodelingScene::createScene() {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Remodeling");
    scene->addChild(create());
    return scene;
}

RemodelingScene* RemodelingScene::create() {
    auto* layer = new RemodelingScene();
    layer->autorelease();
    return layer;
}

// Percent, compared by lottery() with a draw from 0 to 99. States other than the three named share
// the lowest chance.
int RemodelingScene::judgeChance(RemodelState state) {
    switch (state) {
        case RemodelNone: return 80;
        case RemodelOnce: return 50;
        case RemodelTwice: return 27;
        default: return 10;
    }
}

std::string RemodelingScene::getGradeMessage(RemodelState state) {
    const char* const* grade = kGrades[rowFor(state)];
    return Common::localize(grade[0], grade[1]);
}

RemodelingScene::RemodelingScene() {
    // Comes first because the builders below lay themselves out by getContentSize().
    initWithColor(zw::Color4B(0, 0, 0, 255));
    Common::playBGM("remodel_bgm.mp3");
    createBackGround();
    createTopMenu();
    // The visit takes the day; the top bar above still shows the day of the visit.
    DataManager* data = DataManager::sharedManager();
    // Spent on construction, so a visit costs its day even when the player refuses the treatment.
    data->groupedChange([&] { data->setDay(data->getDay() + 1); });

    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) {
        // Keys count only while the push word is waiting; at other times they are passed on
        // unhandled.
        if ((key != zw::Key::Space && key != zw::Key::Enter) || !pushEnabled) return false;
        pushed();
        return true;
    };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, this);
}

void RemodelingScene::createBackGround() {
    const zw::Size size = getContentSize();
    zw::Sprite* back = zw::Sprite::create("kaizou.png");
    const zw::Size picture = back->getContentSize();
    // The larger ratio covers the whole layer and lets the picture overflow on the other axis: 640
    // x 960 on 640 x 1136 is scaled by about 1.18, not 1, which would leave bands.
    if (picture.width > 0.f && picture.height > 0.f)
        back->setScale(std::max(size.width / picture.width, size.height / picture.height));
    back->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(back);
}

void RemodelingScene::createTopMenu() {
    const zw::Size size = getContentSize();
    topBar = TopBarSprite::create(zw::Size(size.width, size.height * 0.125f));
    topBar->setPosition(size.width / 2.f, size.height - topBar->getContentSize().height / 2.f);
    addChild(topBar, kTopBarZ);
}

void RemodelingScene::onEnterTransitionDidFinish() {
    zw::ColorLayer::onEnterTransitionDidFinish();
    // Kept for the whole visit: lottery() and refuse() overwrite the stored value, while the texts
    // and the chance go by the state she arrived with.
    state = DataManager::sharedManager()->getRemodel();
    const Arrival& arrival = kArrivals[rowFor(state)];
    showTexts({Common::localize("~Secret Gym~", "〜改造の隠れジム〜"), Common::localize(arrival.english, arrival.japanese),
               Common::localize(arrival.callEnglish, arrival.callJapanese)},
              kArrivalTag);
}

void RemodelingScene::showTexts(const std::vector<std::string>& texts, int tag, int z) {
    const float width = getContentSize().width;
    TypeWriteSprite* box = TypeWriteSprite::create(width, texts);
    box->setTag(tag);
    // Tag and delegate have to be in place before startTypewrite(), since the box reports back
    // through them and this scene advances on nothing else.
    box->setDelegate(this);
    // Rests on the bottom edge, raised by the height the banner takes.
    box->setPosition(width / 2.f, box->getBoundingBox().size.height / 2.f + Common::returnBannerSizeWithFit());
    addChild(box, z);
    box->startTypewrite();
}

void RemodelingScene::didEndAllTexts(int tag) {
    // The finished box goes first, because the next step may add another and the removal works by
    // name.
    removeChildByName(TypeWriteSprite::kName);
    switch (tag) {
        case kArrivalTag: showCharacter(); break;
        case kQuestionTag:
            CustomAlert::create("", getGradeMessage(state), kGradeAlertTag, this, Common::localize("Try", "する"),
                                Common::localize("Pass", "しない"))
                ->show();
            break;
        case kLeavingTag: leave(); break;
        default: break;
    }
}

void RemodelingScene::showCharacter() {
    const zw::Size size = getContentSize();
    zw::Node* owner = zw::Skeleton::createNode(kOwnerFile);
    if (!owner) {
        // The owner's file is missing (logged by the loader): he only speaks.
        showQuestion();
        return;
    }
    owner->setScale(zw::Director::instance().getWinSize().width / 640.f);
    // Measured after scaling, because the start and stop positions depend on the width as drawn.
    // On a layer 640 wide an owner of 200 starts at x 840 and stops at 540.
    const float ownerWidth = owner->getBoundingBox().size.width;
    owner->setPosition(size.width + ownerWidth, size.height * 0.4f);
    // createEndType() finds the owner by this name.
    owner->setName("Chara");
    addChild(owner);
    if (zw::SkeletonTimeline* timeline = zw::Skeleton::createTimeline(kOwnerFile)) {
        owner->runAction(timeline);
        // Loops from frame 0, so he keeps moving while he walks in and while he talks.
        timeline->gotoFrameAndPlay(0, true);
    }
    owner->runAction(zw::seq({zw::delay(1.f), zw::moveTo(1.f, {size.width - ownerWidth / 2.f, size.height * 0.4f}),
                              zw::call([this] { showQuestion(); })}));
}

void RemodelingScene::showQuestion() {
    std::vector<std::string> texts;
    // He introduces himself on a first visit only; later visits go straight to the question.
    if (state == RemodelNone)
        texts.push_back(Common::localize("'Hiya! Name's Remodel.'", "「はーい、まいねーむ いず 改造。」"));
    texts.push_back(Common::localize("'Body remodel, yes?'", "「肉体改造、する？」"));
    showTexts(texts, kQuestionTag);
}

void RemodelingScene::didDismissWithButtonIndex(int tag, int buttonIndex) {
    if (tag != kGradeAlertTag) return;
    if (buttonIndex == 0) {
        // The draw must precede remodelAction(), whose push label takes its colour odds from the
        // result.
        lottery();
        remodelAction();
    } else {
        refuse();
    }
}

void RemodelingScene::refuse() {
    DataManager* data = DataManager::sharedManager();
    // Read before RemodelClosed is stored below; afterwards each visit would look like a later
    // one.
    const bool firstVisit = data->getRemodel() == RemodelNone;
    std::vector<std::string> texts{
        firstVisit ? Common::localize("I've got a bad feeling about this...\nI think I'll go home.",
                                      "なんか嫌な予感がするし、帰ろうかな。")
                   : Common::localize("I think I'll skip it today.", "今日はやめとこうかな。"),
        Common::localize("(She went home without doing anything.)", "(何もせずに帰ることにした。)")};
    data->groupedChange([&] { data->setRemodel(RemodelClosed); });
    // Shares the closing tag so that the scene ends the same way, but has just two texts, so
    // didStartTypingText() never reaches its index 2 and plays no result sound.
    showTexts(texts, kLeavingTag);
}

void RemodelingScene::lottery() {
    DataManager* data = DataManager::sharedManager();
    int chance = judgeChance(state);
    bonus = data->getKaizouBonus();
    // Guarantees indexes 0 to 2 for addBonus() and the closing text; a missing entry counts as 0.
    bonus.resize(3, 0);
    // Holding the item is enough, and it is not used up here. The chance tops out at 80 + 15 = 95,
    // so even a first visit can fail.
    if (data->getItemCount(kLuckItem) > 0) chance += kLuckBonus;
    const int r = zw::randomInt(0, 99);
    zw::log("成功率%d :Result%d", chance, r);
    // With a chance of 65, draws 0 to 64 succeed and 65 to 99 fail, which is exactly 65 in 100.
    success = r < chance;

    data->groupedChange([&] {
        if (success) {
            // Goes straight to the store, past the energy bar, which would give the result away;
            // the bar catches up in didStartTypingText().
            data->setHp(data->getHp() + kHpChange);
            addBonus(1);
            data->setRemodel(static_cast<RemodelState>(state + 1));
        } else {
            data->setRemodel(RemodelClosed);
            data->setHp(data->getHp() - kHpChange);
            addBonus(-1);
        }
    });
}

// Entries 0, 1 and 2 belong to heart, technique and power, the order the closing text prints them
// in. Runs inside lottery()'s grouped change and relies on its resize.
void RemodelingScene::addBonus(int sign) const {
    DataManager* data = DataManager::sharedManager();
    data->setHeart(data->getHeart() + sign * bonus[0]);
    data->setTech(data->getTech() + sign * bonus[1]);
    data->setPower(data->getPower() + sign * bonus[2]);
}

zw::Node* RemodelingScene::createPushLabel(int r) const {
    const std::string text = Common::localize("PUSH!", "押せ!");
    // The colour hints at the outcome. After a success r 0 to 4 is gold, 5 to 29 red and the rest
    // white; after a failure gold is impossible and only 0 to 4 is red. A gold word therefore
    // means success.
    const int gold = success ? 5 : 0;
    const int red = success ? 30 : 5;
    zw::Color4B colour = zw::Color4B::WHITE;
    if (r < red) {
        const char* font = r < gold ? kGoldFont : kRedFont;
        zw::BitmapLabel* bitmap = zw::BitmapLabel::create(text, font);
        // A bitmap label that came out empty falls through to the title font, which keeps the
        // colour and with it the hint.
        if (bitmap->getContentSize().width > 0.f) return bitmap;
        // Scaling an empty label to the width would be an infinite scale.
        zw::log("RemodelingScene: %s gave \"%s\" no width; the title font stands in", font, text.c_str());
        colour = r < gold ? kGoldText : kRedText;
    }
    zw::Label* label = zw::Label::create(text, Common::kTitleFont, getContentSize().width / 3.f);
    label->setTextColor(colour);
    return label;
}

void RemodelingScene::remodelAction() {
    const zw::Size size = getContentSize();
    zw::Sprite* veil = zw::Sprite::createPlain(size);
    veil->setColor(zw::Color3B::BLACK);
    veil->setPosition(size.width / 2.f, size.height / 2.f);
    veil->setOpacity(0);
    // The name lets createEndType() lift the veil after a success.
    veil->setName("Black");
    addChild(veil);
    // Holds back both the button and the keys until the word has finished growing in.
    pushEnabled = false;

    zw::Node* label = createPushLabel(zw::randomInt(0, 99));
    pushItem = zw::MenuItemSprite::create(label, label, [this](zw::MenuItem*) { pushed(); });
    pushItem->setName("Push");
    const float labelWidth = label->getBoundingBox().size.width;
    if (labelWidth > 0.f) {
        // Widens the word to the full layer. The glow added next divides by this scale, so it must
        // be set before addPushGlow().
        pushItem->setScale(size.width / labelWidth);
    } else {
        // No font at all (logged by the label): an empty button of a third of the screen.
        pushItem->setContentSize(zw::Size(size.width, size.width / 3.f));
    }
    pushItem->setPosition(size.width / 2.f, size.height * 0.45f);
    addPushGlow();
    pushMenu = zw::Menu::create({pushItem});
    pushMenu->setPosition(0.f, 0.f);
    pushMenu->setOpacity(0);
    addChild(pushMenu);

    veil->runAction(zw::fadeIn(1.f));
    // The menu shrinks unseen while its opacity is 0, then pops up to full size. Input opens after
    // 1 + 1 + 0.7 = 2.7 s.
    pushMenu->runAction(zw::seq({zw::delay(1.f), zw::scaleTo(1.f, 0.01f),
                                 zw::spawn({zw::scaleTo(0.7f, 1.f), zw::fadeIn(0.7f)}), zw::call([this] {
                                     Common::playSE("kin.mp3");
                                     pushEnabled = true;
                                 })}));
}

void RemodelingScene::addPushGlow() {
    // Rays behind the word, grown and faded in with it, gone with it; they breathe
    // rather than turn, as a big turned picture draws poorly in software.
    zw::Sprite* glow = Common::createDecoration("push_burst.png");
    if (!glow) return;
    const float itemScale = pushItem->getScaleX();
    const float side = glow->getContentSize().width;
    // Both values are divisors below; written this way the test also turns away a scale that is
    // not a number.
    if (!(itemScale > 0.f) || !(side > 0.f)) return;
    glow->setName("pushGlow");
    // As a child the glow is scaled by the item too, so that factor is divided out. On a layer 640
    // wide, with an item scale of 2 and a picture 368 wide, this gives 736 / 736 = 1, drawn 736
    // wide.
    const float scale = getContentSize().width * 1.15f / (side * itemScale);
    glow->setScale(scale);
    const zw::Size item = pushItem->getContentSize();
    glow->setPosition(item.width / 2.f, item.height / 2.f);
    pushItem->addChild(glow, -1);
    glow->runAction(zw::repeatForever(zw::seq({zw::scaleTo(0.9f, scale * 1.06f), zw::scaleTo(0.9f, scale)})));
}

void RemodelingScene::pushed() {
    // The menu item and the keys both end up here; clearing the flag at once makes a second push
    // do nothing, so the closing texts come once.
    if (!pushEnabled || !pushItem) return;
    pushEnabled = false;
    Common::playSE("shot.mp3");
    pushItem->removeFromParent();
    pushItem = nullptr;
    // Runs on the layer, because the item has just been removed and could not carry the wait.
    runAction(zw::seq({zw::delay(2.f), zw::call([this] { createEndType(); })}));
}

void RemodelingScene::createEndType() {
    std::vector<std::string> texts;
    if (success) {
        // Success clears the darkness; after a failure the veil stays and the owner is raised in
        // front of it.
        removeChildByName("Black");
        // The result line has to stay third in both lists: didStartTypingText() times the sound
        // and the energy bar by index 2.
        texts = {Common::localize("'All done, girl.\nHow you feel?'", "「おわったよ がーる。\nちょうし どう？」"),
                 Common::localize("My body feels so light!\nThank you, mister!", "体が軽くなった気がする！\nありがとう、おじさん！"),
                 Common::localize(
                     zw::format("Heart went up by %d!\nTechnique went up by %d!\nBody went up by %d!", bonus[0],
                                bonus[1], bonus[2]),
                     zw::format("心が%d上がった！\n技が%d上がった！\n体が%d上がった！", bonus[0], bonus[1], bonus[2]))};
    } else {
        // There is no owner to raise when his file could not be loaded.
        if (zw::Node* owner = getChildByName("Chara")) owner->setLocalZOrder(kOwnerFrontZ);
        texts = {Common::localize("'All done, girl.\nDon't come back.'", "「おわったよ がーる。\nもう くるなよ」"),
                 Common::localize("My body feels so heavy...\nI'll go home and sleep...", "なんか体が重い。。\n帰って寝よう。。"),
                 Common::localize("(Abilities went down.)", "(能力が下がりました。)")};
    }
    // Drawn at 10, above the raised owner at 5 and the veil.
    showTexts(texts, kLeavingTag, kClosingTextZ);
}

void RemodelingScene::didStartTypingText(int index, int tag) {
    if (tag != kLeavingTag || index != 2) return;
    Common::playSE(success ? "pinpon.mp3" : "buu.mp3");
    // Going through the bar animates the change and also clamps it and writes it back: a total
    // above the bar's maximum is stored as that maximum, and one below 0.01 as 0.01.
    topBar->energyBar->setPhysicalPoint(DataManager::sharedManager()->getHp());
}

void RemodelingScene::leave() {
    // A repeated call must not start a second scene change while the 0.3 s transition is running.
    if (leaving) return;
    leaving = true;
    zw::Director::instance().replaceScene(GameScene::createScene(), 0.3f, zw::Color3B::BLACK);
}
