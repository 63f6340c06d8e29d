/*
 * Stores the result of a night before showing it: init draws the room and the top bar, then writes
 * energy and days, so all that follows is presentation. Once the transition ends, oversleeping
 * first types an announcement, while a normal sleep goes straight to the animation. The typewriter
 * box reports back through the delegate calls, and the tag of its run picks the next step: the
 * announcement leads to the animation, the closing message to the room scene.
 */
#include "BreakScene.h"

#include <algorithm>
#include <string>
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
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

constexpr uint8_t kNightOpacity = 200;
constexpr int kTypeZ = 20;

}  // namespace

zw::Scene* BreakScene::createScene(BreakType type) {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Break");
    if (BreakScene* layer = create(type)) scene->addChild(layer);
    return scene;
}

BreakScene* BreakScene::create(BreakType type) {
    auto* layer = new BreakScene();
    layer->autorelease();
    if (!layer->init(type)) return nullptr;
    return layer;
}

BreakScene::~BreakScene() { zw::log("休憩シーン解放"); }

bool BreakScene::init(BreakType type) {
    initWithColor(zw::Color4B(0, 0, 0, 0));
    setName("BreakScene");
    // A number outside the two known kinds becomes a normal sleep, so the later tests need only
    // tell oversleeping from the rest.
    if (type != BreakTypeSleep && type != BreakTypeOversleep) {
        zw::log("BreakScene: no night of kind %d, a normal sleep instead", static_cast<int>(type));
        type = BreakTypeSleep;
    }
    breakType = type;
    createBackGround();
    createTopBar();  // still the energy before the night
    applyNight();
    return true;
}

// Runs once per scene, after the top bar is built. A sleep at 20 energy on day 5 asks for 85 and
// day 6; oversleeping asks for 100 and day 7 whatever the energy was.
void BreakScene::applyNight() {
    DataManager* game = DataManager::sharedManager();
    // Energy and days land together.
    game->groupedChange([&] {
        if (breakType == BreakTypeOversleep) {
            game->setHp(100.f);
            game->setDay(game->getDay() + 2);
        } else {
            game->setHp(game->getHp() + kSleepEnergy);
            game->setDay(game->getDay() + 1);
        }
    });
}

void BreakScene::createBackGround() {
    const zw::Size size = getContentSize();
    zw::Sprite* room = zw::Sprite::create("room_bed.png");
    room->setName("room");
    const zw::Size image = room->getContentSize();
    // The larger ratio makes the picture cover the screen: a 640 x 960 picture on 640 x 1136 has
    // ratios 1 and 1.18, so 1.18 is used and the sides overhang. An empty picture is left
    // unscaled, which avoids dividing by zero.
    if (image.width > 0.f && image.height > 0.f)
        room->setScale(std::max(size.width / image.width, size.height / image.height));
    room->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(room);

    // The night over the whole picture, in the picture's own units.
    zw::Sprite* night = zw::Sprite::createPlain(image);
    night->setName("night");
    night->setColor(zw::Color3B::BLACK);
    night->setOpacity(kNightOpacity);
    night->setPosition(image.width / 2.f, image.height / 2.f);
    room->addChild(night);
}

void BreakScene::createTopBar() {
    const zw::Size size = getContentSize();
    topBar = TopBarSprite::create({size.width, size.height * 0.125f});
    topBar->setPosition(size.width / 2.f, size.height - topBar->getContentSize().height / 2.f);
    addChild(topBar);
}

void BreakScene::onEnterTransitionDidFinish() {
    zw::ColorLayer::onEnterTransitionDidFinish();
    // Only the first arrival starts the night; a repeated call would type or animate it again.
    if (entered) return;
    entered = true;
    if (breakType == BreakTypeOversleep) {
        showRun("A nice long rest today. Nighty night!", "今日はたっぷり体を休めよう。\nおやすみなさーい！", kTagGoodNight);
    } else {
        startSleepingAnimation();
    }
}

void BreakScene::startSleepingAnimation() {
    // The night is already stored, so this reads the new energy while the bar was built with the
    // old.
    topBar->energyBar->setPhysicalPoint(DataManager::sharedManager()->getHp());
    // The Z appear at 0.1, 0.6 and 1.1 s and the message at 2.4 s. Each Z lasts 2 s, so the last
    // is still fading when the text begins.
    runAction(zw::seq({zw::delay(0.1f), zw::call([this] { createZ(); }), zw::delay(0.5f),
                       zw::call([this] { createZ(); }), zw::delay(0.5f), zw::call([this] { createZ(); }),
                       zw::delay(1.3f), zw::call([this] { createMessage(); })}));
}

void BreakScene::createZ() {
    const zw::Size size = getContentSize();
    zw::Label* z = zw::Label::create("Z", Common::kBodyFont, 50.f);
    z->setName("Z");
    z->setTextColor(zw::Color4B(zw::Color3B::GRAY));
    z->setPosition(size.width * 0.6f, size.height * 0.6f);
    addChild(z);
    z->runAction(zw::seq({zw::spawn({zw::scaleBy(2.f, 2.3f), zw::moveBy(2.f, {-150.f, 150.f}), zw::fadeOut(2.f)}),
                          zw::removeSelf()}));
}

void BreakScene::createMessage() {
    if (breakType == BreakTypeOversleep) {
        showRun("...Oops, I overslept.\n2 days went by. Teehee!", "...ついつい寝すぎちゃった。\n2日経過した。てへ", kTagMessage);
    } else {
        showRun("(Energy recovered.)", "(体力が回復しました。)", kTagMessage);
    }
}

void BreakScene::showRun(const char* english, const char* japanese, int tag) {
    const zw::Size size = getContentSize();
    TypeWriteSprite* box = TypeWriteSprite::create(size.width, {Common::localize(english, japanese)});
    box->setTag(tag);
    box->setDelegate(this);
    box->setPosition(size.width / 2.f, box->getBoundingBox().size.height / 2.f + Common::returnBannerSizeWithFit());
    addChild(box, kTypeZ);
    box->startTypewrite();
}

void BreakScene::didStartTypingText(int index, int tag) {
    if (tag != kTagMessage || index != 0) return;
    Common::playSE(breakType == BreakTypeOversleep ? "buu.mp3" : "pinpon.mp3");
}

void BreakScene::didEndAllTexts(int tag) {
    if (tag == kTagGoodNight) {
        // The announcement box goes first, because the animation ends by adding a box of its own.
        removeChildByName(TypeWriteSprite::kName);
        startSleepingAnimation();
        return;
    }
    // The scene change takes 0.5 s; a second report in that time must not replace the scene again.
    if (tag != kTagMessage || leaving) return;
    leaving = true;
    zw::Director::instance().replaceScene(GameScene::createScene(), 0.5f, zw::Color3B::WHITE);
}
