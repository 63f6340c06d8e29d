/*
 * Settles a visit's result while the scene is being built, then plays it back as a story. The
 * constructor draws the outcome, stores it in DataManager together with the next day, and prepares
 * the result text. Once the transition ends, a typewriter box tells the lines, and its callbacks
 * drive the rest: the result line updates the top bar, and the end of the texts leads back to
 * GameScene. The outcome, the amounts won and repeatedDigitDay are fixed before the story starts,
 * so the telling only reads them.
 */
#include "PachiScene.h"

#include <algorithm>

#include "Common.h"
#include "DataManager.h"
#include "GameScene.h"
#include "PhysicalBar.h"
#include "TopBarSprite.h"
#include "TypeWriteSprite.h"
#include "zw/Director.h"
#include "zw/Log.h"
#include "zw/Random.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

constexpr const char* kLuckItem = "7";
constexpr float kHpChange = 20.f;

}  // namespace

zw::Scene* PachiScene::createScene() {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Pachi");
    scene->addChild(create());
    return scene;
}

PachiScene* PachiScene::create() {
    auto* layer = new PachiScene();
    layer->autorelease();
    return layer;
}

// The four results are 50, 65 on a repeated-digit day, 68 with the luck item and 83 with both.
int PachiScene::judgeRate(bool repeatedDigit, bool lucky) {
    const int rate = repeatedDigit ? 65 : 50;
    return lucky ? rate + 18 : rate;
}

PachiScene::PachiScene() {
    initWithColor(zw::Color4B(0, 0, 0, 255));
    createBackGround();
    createTopBar();  // before the draw: it shows the state the heroine came in with
    DataManager* data = DataManager::sharedManager();
    // Read before the day moves on, or a visit on day 10 would count as day 11. It is kept in a
    // member because the story asks for it after the day has changed.
    repeatedDigitDay = data->getDay() == 11 || data->getDay() == 22;
    // The draw's gains or losses and the day it costs are stored within one grouped change.
    data->groupedChange([&] {
        lottery();
        data->setDay(data->getDay() + 1);
    });
    // Needs the outcome and amounts that lottery() has just set.
    createResultText();
}

void PachiScene::createBackGround() {
    const zw::Size size = getContentSize();
    zw::Sprite* back = zw::Sprite::create("pachiya.png");
    const zw::Size picture = back->getContentSize();
    // The larger ratio covers the whole screen and lets the rest overhang: on 1000 by 2000, a
    // picture of 500 by 500 gets max(2, 4) = 4. A picture without size keeps its scale, which
    // avoids a division by zero.
    if (picture.width > 0.f && picture.height > 0.f)
        back->setScale(std::max(size.width / picture.width, size.height / picture.height));
    back->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(back);
}

void PachiScene::createTopBar() {
    const zw::Size size = getContentSize();
    // One eighth of the screen's height, placed flush with the top edge.
    topBar = TopBarSprite::create(zw::Size(size.width, size.height * 0.125f));
    topBar->setPosition(size.width / 2.f, size.height - topBar->getContentSize().height / 2.f);
    addChild(topBar);
}

void PachiScene::lottery() {
    DataManager* data = DataManager::sharedManager();
    const int rate = judgeRate(repeatedDigitDay, data->getItemCount(kLuckItem) > 0);
    zw::log("勝率は%d", rate);
    int hintChance = 20;
    // At a rate of 65 the draws 0 to 64 win. A quarter of the wins are then big ones, so a rate of
    // 50 gives 12.5% big wins and 37.5% plain ones.
    if (zw::randomInt(0, 99) < rate) {
        heartWon = 3.f;
        if (zw::randomInt(0, 3) == 0) {
            outcome = OutcomeBigWin;
            hintChance = 70;
            medalsWon = 10;
            data->setHp(data->getHp() + kHpChange);
        } else {
            outcome = OutcomeWin;
            hintChance = 40;
            medalsWon = 5;
        }
        data->setMedal(data->getMedal() + medalsWon);
        // Heart is stored as a whole number while the gain is a float, so the sum is made in float
        // and then cut.
        data->setHeart(static_cast<int>(static_cast<float>(data->getHeart()) + heartWon));
    } else {
        // heartWon and medalsWon keep their initial 0 on a loss.
        outcome = OutcomeLoss;
        data->setHp(data->getHp() - kHpChange);
    }
    // The hint is a second draw that leans on the outcome without giving it away: 20% on a loss,
    // 40% on a win, 70% on a big win. At a rate of 50 a hint is followed by a win about 70 times
    // in 100.
    bigChance = zw::randomInt(0, 99) < hintChance;
}

void PachiScene::createResultText() {
    const double heart = static_cast<double>(heartWon);
    switch (outcome) {
        case OutcomeBigWin:
            resultText = Common::localize(
                zw::format("(Energy recovered.\nHeart went up by %.0f.\nGot %d medals.)", heart, medalsWon),
                zw::format("(体力が回復した。\n心が%.0f上がった。\nカネを%d枚手に入れた。)", heart, medalsWon));
            break;
        case OutcomeWin:
            resultText = Common::localize(zw::format("(Heart went up by %.0f.\nGot %d medals.)", heart, medalsWon),
                                          zw::format("(心が%.0f上がった。\nカネを%d枚手に入れた。)", heart, medalsWon));
            break;
        case OutcomeLoss:
            resultText = Common::localize("(Not one smile all day.\nEnergy fell.)",
                                          "(その日彼女の笑顔を見たものは誰もいなかった。\n体力を消費しました。)");
            break;
    }
}

std::vector<std::string> PachiScene::getStoryTexts() const {
    // Both kinds of win share the fifth-from-last tone of "A hit!"; only the line after the three
    // hours tells them apart.
    const bool won = outcome != OutcomeLoss;
    std::vector<std::string> texts;
    texts.push_back(Common::localize("~Parlor JANJAN~", "〜パーラーJANJAN〜"));
    texts.push_back(repeatedDigitDay ? Common::localize("Matching digits today!\nI'm here to win!",
                                                        "今日はゾロ目。\n勝負に来たわ！")
                                     : Common::localize("I'm here to win!\nTime to get fired up~",
                                                        "勝負に来たわ！\n気合い入れていくよ〜"));
    // Depends on the hint, not on the outcome, so a promising line can still end in a loss.
    texts.push_back(bigChance ? Common::localize("...Oh! Red-hot already!\nCome on, come on~!",
                                                 "...お！いきなり激アツ！\n当たれ当たれ〜！")
                              : Common::localize("...Oh! Almost a hit!\nCome on, come on~!", "...お！リーチ！\n当たれ当たれ〜！"));
    texts.push_back(won ? Common::localize("......A hit!\nKeep 'em coming!", "......当たったー！\nジャンジャンいこー！")
                        : Common::localize("......A miss?!\nI'm not done yet~!", "......外れかい！\nまだまだやるよ〜！"));
    texts.push_back(Common::localize("~3 hours later~", "〜3時間後〜"));
    switch (outcome) {
        case OutcomeBigWin:
            texts.push_back(Common::localize("......Huge win!\nIt's barbecue tonight!", "......大勝利ー！\n今日は焼肉だー！"));
            break;
        case OutcomeWin:
            texts.push_back(Common::localize("......I won!\nTime to head home~!", "......勝利ー！\nそろそろかーえろ！"));
            break;
        case OutcomeLoss:
            texts.push_back(Common::localize("......Crap!\nNever coming back here!", "......クソ！\n二度と来るか、ボケ！"));
            break;
    }
    // This must stay the seventh text, index 6: didStartTypingText() compares with kResultIndex,
    // so a line added above would make the sound and the top bar come too early.
    texts.push_back(resultText);
    return texts;
}

void PachiScene::onEnterTransitionDidFinish() {
    zw::ColorLayer::onEnterTransitionDidFinish();
    Common::playBGM("pachiya_bgm.mp3");
    const float width = getContentSize().width;
    // Started only after the transition, so no line is typed while the scene is still coming in.
    TypeWriteSprite* box = TypeWriteSprite::create(width, getStoryTexts());
    // Tag and delegate are set before startTypewrite(), since both callbacks ignore any other tag.
    box->setTag(kStoryTag);
    box->setDelegate(this);
    box->setPosition(width / 2.f, box->getBoundingBox().size.height / 2.f + Common::returnBannerSizeWithFit());
    addChild(box);
    box->startTypewrite();
}

void PachiScene::didStartTypingText(int index, int tag) {
    // The bar keeps the values from before the draw until this line, so it does not reveal the
    // result early.
    if (tag != kStoryTag || index != kResultIndex) return;
    const bool won = outcome != OutcomeLoss;
    Common::playSE(won ? "pinpon.mp3" : "buu.mp3");
    // Energy changes on a big win or a loss; after a plain win the bar is given the value it
    // already shows. Medals change only on a win, so only then is their label reloaded.
    topBar->energyBar->setPhysicalPoint(DataManager::sharedManager()->getHp());
    if (won) topBar->reloadMedalLabel();
}

void PachiScene::didEndAllTexts(int tag) {
    // The flag keeps a repeated callback from replacing the scene twice.
    if (tag != kStoryTag || leaving) return;
    leaving = true;
    removeChildByName(TypeWriteSprite::kName);
    zw::Director::instance().replaceScene(GameScene::createScene(), 0.3f, zw::Color3B::BLACK);
}
