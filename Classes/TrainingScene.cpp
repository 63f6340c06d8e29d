/*
 * Settles a training completely in `init` and then only tells the result. `manage` draws the
 * outcome and stores the gains, `createTopMenu` takes the energy, and the day moves on, all in one
 * grouped change. Once the transition is over the typewriter box starts; its second text brings
 * the stamp, and its end leads to the game scene. `result` and `resultText` carry the outcome from
 * the first part to the second, so the later steps must not run before `init`.
 */
#include "TrainingScene.h"

#include <cmath>
#include <vector>

#include "Common.h"
#include "DataManager.h"
#include "GameScene.h"
#include "PhysicalBar.h"
#include "TopBarSprite.h"
#include "TypeWriteSprite.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Random.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

constexpr int kTopBarZ = 10;
constexpr int kTypeZ = 20;
// The picture of her at this training: added first, so it lies under the name and the stamp.
constexpr int kBackZ = 0;
const zw::Color4B kStampShadow{74, 53, 64, 200};

}  // namespace

zw::Scene* TrainingScene::createScene(int trainingIndex) {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Training");
    if (TrainingScene* layer = create(trainingIndex)) scene->addChild(layer);
    return scene;
}

TrainingScene* TrainingScene::create(int trainingIndex) {
    auto* layer = new TrainingScene();
    layer->autorelease();
    if (!layer->init(trainingIndex)) return nullptr;
    return layer;
}

bool TrainingScene::init(int index) {
    initWithColor(zw::Color4B(255, 255, 255, 255));
    setName("TrainingScene");
    // The index picks the picture, the name, the gains and the energy cost, so it is put right
    // once here, before it is stored: 6 becomes 0.
    if (index < 0 || index > 5) {
        zw::log("TrainingScene: no training %d, training 0 instead", index);
        index = 0;
    }
    trainingIndex = index;
    createBackGround();

    // The whole outcome lands together: abilities, energy and the day.
    DataManager* game = DataManager::sharedManager();
    game->groupedChange([&] {
        // The order matters. The chance is read before the energy is taken, and the top bar reads
        // the day while it is built, so it shows the day of the training and not the one that
        // follows.
        manage();
        createTopMenu();
        game->setDay(game->getDay() + 1);
    });
    createTrainingTitle();
    return true;
}

// Rounds to the nearest whole number, with halves going up for positive gains: 1 gives 2, 2 gives
// 3 and 3 gives 5. A gain of 0 stays 0.
int TrainingScene::bigSuccessGain(int gain) { return static_cast<int>(std::lround(gain * 1.5)); }

void TrainingScene::manage() {
    DataManager* game = DataManager::sharedManager();
    const std::vector<int> gains = game->getTrainingEffects(trainingIndex);
    const float chance = game->calcuateSuccess(trainingIndex);

    const int r = zw::randomInt(0, 99);
    // A failure returns before any ability or `resultText` is touched; `createTypeWrite` shows a
    // fixed line in that case.
    if (!(static_cast<float>(r) <= chance)) {
        result = kFailed;
        return;
    }
    // The effects come in the order heart, technique, body, and at least three are needed.
    heartGain = gains[0];
    techGain = gains[1];
    powerGain = gains[2];
    if (game->judgeBigSuccess()) {
        result = kBigSuccess;
        heartGain = bigSuccessGain(heartGain);
        techGain = bigSuccessGain(techGain);
        powerGain = bigSuccessGain(powerGain);
    } else {
        result = kSucceeded;
    }
    game->setHeart(game->getHeart() + heartGain);
    game->setTech(game->getTech() + techGain);
    game->setPower(game->getPower() + powerGain);

    // One line per ability the training raises, with the gain applied.
    const std::string lines[3] = {Common::localize("Heart went up by %d!\n", "心が%d上がった！\n"),
                                  Common::localize("Technique went up by %d!\n", "技が%d上がった！\n"),
                                  Common::localize("Body went up by %d!\n", "体が%d上がった！")};
    // The base gain decides whether a line appears, and the applied gain is the number in it: a
    // base gain of 3 with a big success reads 5, the same amount that was added above.
    const int applied[3] = {heartGain, techGain, powerGain};
    resultText.clear();
    for (std::size_t i = 0; i < 3; ++i)
        if (gains[i] > 0) resultText += zw::format(lines[i].c_str(), applied[i]);
}

void TrainingScene::createBackGround() {
    // Over the white page, so a missing picture leaves the page as it was.
    zw::Sprite* back = Common::createBackdrop(zw::format("training_back_%d.png", trainingIndex), getContentSize());
    if (!back) return;
    back->setName("trainingBack");
    addChild(back, kBackZ);
}

// Building the bar also pays for the training, through the energy bar it contains, so this must
// run once per training and inside the grouped change.
void TrainingScene::createTopMenu() {
    const zw::Size size = getContentSize();
    topBar = TopBarSprite::create({size.width, size.height * 0.125f});
    topBar->setPosition(size.width / 2.f, size.height - topBar->getContentSize().height / 2.f);
    addChild(topBar, kTopBarZ);
    // Trying costs the energy, whether it worked or not.
    topBar->energyBar->addPhysicalPoint(-DataManager::sharedManager()->getConsumptionOfHp(trainingIndex));
}

void TrainingScene::createTrainingTitle() {
    const zw::Size size = getContentSize();
    zw::Label* title = zw::Label::create(DataManager::sharedManager()->getTrainingName(trainingIndex),
                                         Common::kTitleFont, size.width * 0.25f);
    title->setName("trainingTitle");
    title->setTextColor(zw::Color4B::BLACK);
    title->setPosition(size.width / 2.f, size.height * 0.7f);
    title->setOpacity(0);
    title->setScale(2.f);
    addChild(title);
    title->runAction(zw::spawn({zw::scaleTo(0.5f, 1.f), zw::fadeIn(0.5f)}));
}

void TrainingScene::onEnterTransitionDidFinish() {
    zw::ColorLayer::onEnterTransitionDidFinish();
    // A scene can be entered more than once; the flag keeps a second box from being opened over
    // the first.
    if (typewriteStarted) return;
    typewriteStarted = true;
    createTypeWrite();
}

void TrainingScene::createTypeWrite() {
    const bool success = result != kFailed;
    // `didStartTypingText` counts on this order: the entry at index 1 announces the end of the
    // training and triggers the stamp.
    const std::vector<std::string> texts = {
        Common::localize("Training...", "修行中.........."),
        success ? Common::localize("Finished!", "修行を終えた！") : Common::localize("Finished...", "修行を終えた...."),
        success ? resultText : Common::localize("...Nothing came of it.", "なんの成果も得られなかった。"),
    };
    const zw::Size size = getContentSize();
    TypeWriteSprite* box = TypeWriteSprite::create(size.width, texts);
    // Set before typing starts, so that no text begins unreported. The box's lower edge rests on
    // top of the height reserved for the banner.
    box->setDelegate(this);
    box->setPosition(size.width / 2.f, box->getBoundingBox().size.height / 2.f + Common::returnBannerSizeWithFit());
    addChild(box, kTypeZ);
    box->startTypewrite();
}

void TrainingScene::didStartTypingText(int index, int /*tag*/) {
    // Waiting for the second text keeps the outcome hidden while "Training..." is typed.
    if (index == 1) createResultStamp();
}

void TrainingScene::createResultStamp() {
    struct Stamp {
        const char* sound;
        std::string text;
        zw::Color3B colour;
    };
    // Failure is the starting value, and at most one of the two tests below replaces it.
    Stamp stamp{"buu.mp3", Common::localize("Failed", "失敗"), zw::Color3B::BLUE};
    if (result == kBigSuccess) stamp = {"pinpon.mp3", Common::localize("Success!", "大成功"), zw::Color3B::YELLOW};
    if (result == kSucceeded) stamp = {"pinpon.mp3", Common::localize("Success", "成功"), zw::Color3B::RED};
    Common::playSE(stamp.sound);
    const zw::Size size = getContentSize();
    zw::Label* label = zw::Label::create(stamp.text, Common::kTitleFont, size.width * 0.15f);
    label->setName("resultStamp");
    label->setTextColor(zw::Color4B(stamp.colour));
    label->setPosition(size.width / 2.f, size.height * 0.55f);
    label->setOpacity(0);
    label->setScale(2.f);
    addShadow(label);
    addChild(label);
    label->runAction(zw::spawn({zw::fadeIn(0.2f), zw::scaleTo(0.2f, 1.f)}));
}

void TrainingScene::addShadow(zw::Label* stamp) {
    // A dark copy just behind and below the word, so a yellow or red stamp reads on her
    // picture as well as on the white page; it fades and grows with the stamp.
    zw::Label* shadow = zw::Label::create(stamp->getString(), Common::kTitleFont, stamp->getFontSize());
    shadow->setName("resultStampShadow");
    shadow->setTextColor(kStampShadow);
    const zw::Size s = stamp->getContentSize();
    // The offset follows the font size: at 60 the shadow lies 3 to the right and 3 down.
    const float offset = stamp->getFontSize() * 0.05f;
    shadow->setPosition(s.width / 2.f + offset, s.height / 2.f - offset);
    // Without this the shadow would be visible at once while the stamp is still fading in. The
    // negative order draws it behind the word.
    stamp->setCascadeOpacityEnabled(true);
    stamp->addChild(shadow, -1);
}

void TrainingScene::didEndAllTexts(int /*tag*/) {
    // A repeated callback must not ask for a second scene change. Nothing is stored here, because
    // `init` has already done it.
    if (leaving) return;
    leaving = true;
    zw::Director::instance().replaceScene(GameScene::createScene(), 0.5f, zw::Color3B::WHITE);
}
