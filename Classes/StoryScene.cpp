/*
 * Plays one opening story as typed text over a backdrop and then moves on to a new GameScene. The
 * backdrop and the key listener are built in init, while music, text box and SKIP wait for the
 * entering transition to finish. The box reports back through didStartTypingText and
 * didEndAllTexts, and SKIP and Escape call the latter directly. From there the first generation's
 * story goes straight home, while a later one first shows an alert whose dismissal goes home. The
 * flags started, ended and leaving let each stage happen only once.
 */
#include "StoryScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Common.h"
#include "CustomAlert.h"
#include "DataManager.h"
#include "GameScene.h"
#include "StoryData.h"
#include "TypeWriteSprite.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/FileUtils.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/NineSliceSprite.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"
#include "zw/Value.h"

namespace {

constexpr int kTypeWriteZ = 10;
constexpr int kFlyerIndex = 2;  // "...Hm? What's this...?"
constexpr float kHomeFade = 2.f;

}  // namespace

zw::Scene* StoryScene::createScene(StoryType type) {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Story");
    scene->addChild(create(type));
    return scene;
}

StoryScene* StoryScene::create(StoryType type) {
    auto* layer = new StoryScene();
    // Autoreleased before init, so the failure path can return null without deleting the layer
    // itself.
    layer->autorelease();
    if (!layer->init(type)) return nullptr;
    return layer;
}

bool StoryScene::init(StoryType type) {
    initWithColor(zw::Color4B::BLACK);
    storyType = type;
    setName("StoryScene type=" + std::to_string(static_cast<int>(type)));
    createBack();
    createKeyListener();
    return true;
}

void StoryScene::createBack() {
    const zw::Size size = getContentSize();
    if (storyType != StoryTypeFirstGeneration) {
        // A later life has no background of its own: the black layer, dressed with a
        // dark night street by the parlour (nothing more when its picture is missing).
        if (zw::Sprite* night = Common::createBackdrop("story_later.png", size)) {
            night->setName(kNightName);
            addChild(night);
        }
        return;
    }
    background = zw::Sprite::create("pachiya.png");
    const zw::Size pic = background->getContentSize();
    if (pic.width > 0.f && pic.height > 0.f) {
        // The larger ratio makes the picture cover the screen, cropping what sticks out: 320x640
        // on a 640x960 screen gives ratios 2 and 1.5, so it is drawn at 640x1280.
        background->setScale(std::max(size.width / pic.width, size.height / pic.height));
    }
    background->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(background);
}

void StoryScene::onEnterTransitionDidFinish() {
    zw::ColorLayer::onEnterTransitionDidFinish();
    // A scene can finish entering more than once; a second pass must not add another box and SKIP
    // or restart the music.
    if (started) return;
    started = true;
    Common::playBGM(storyType == StoryTypeFirstGeneration ? "pachiya_bgm.mp3" : "end_bgm.mp3");
    createTypeWrite();
    createSkip();
}

void StoryScene::createTypeWrite() {
    const zw::Size size = getContentSize();
    TypeWriteSprite* box = TypeWriteSprite::create(size.width, StoryData::retunStoryTexts(storyType));
    // The delegate is set before startTypewrite so that reports from the very first line onwards
    // reach this scene.
    box->setDelegate(this);
    box->setPosition(size.width / 2.f, box->getBoundingBox().size.height / 2.f + Common::returnBannerSizeWithFit());
    addChild(box, kTypeWriteZ);
    box->startTypewrite();
}

// True when the story has to be watched to its end: the first one at a reborn count of 0, a later
// one at 1. At a count of 2, the later story can be skipped.
bool StoryScene::judgeMustWatch(StoryType type, int rebornCount) {
    if (type == StoryTypeFirstGeneration) return rebornCount == 0;
    return rebornCount == 1;
}

void StoryScene::createSkip() {
    // Returning here leaves skip unset, which also disables Escape, since the key handler checks
    // it.
    if (judgeMustWatch(storyType, DataManager::sharedManager()->getRebornCount())) return;
    const zw::Size size = getContentSize();
    zw::Label* label = zw::Label::create("SKIP", Common::kBodyFont, size.height * 0.06f);
    label->setTextColor(zw::Color4B(255, 0, 0, 255));
    zw::MenuItemLabel* item = zw::MenuItemLabel::create(label, [this](zw::MenuItem*) { didEndAllTexts(0); });
    item->setName(kSkipName);
    // A small framed plate under the word, so it reads as a button on any picture.
    if (zw::NineSliceSprite* plate = Common::createDecorationFrame("alert_back.png")) {
        const zw::Size text = item->getContentSize();
        const float k = size.width / 640.f;
        plate->setName("skipPlate");
        // Divided by k here and multiplied again by setScale, so the plate fits the word while its
        // frame scales with the screen. At width 1280, k is 2: a 200x100 word gives a 130x45
        // plate, drawn at 260x90.
        plate->setContentSize(zw::Size((text.width + text.height * 0.6f) / k, text.height * 0.9f / k));
        plate->setScale(k);
        plate->setPosition(text.width / 2.f, text.height / 2.f);
        item->addChild(plate, -1);
    }
    item->setPosition(size.width - item->getContentSize().width, size.height * 0.9f);
    skip = zw::Menu::create({item});
    skip->setPosition(0.f, 0.f);
    addChild(skip, kTypeWriteZ + 1);
}

void StoryScene::createKeyListener() {
    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) {
        if (key != zw::Key::Escape || !skip || ended) return false;
        didEndAllTexts(0);
        return true;
    };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, this);
}

void StoryScene::didStartTypingText(int index, int /*tag*/) {
    // The name check keeps a repeated report of the same line from stacking a second flyer.
    if (storyType != StoryTypeFirstGeneration || index != kFlyerIndex || getChildByName(kFlyerName)) return;
    const zw::Size size = getContentSize();
    zw::Sprite* flyer = zw::Sprite::create(Common::localize("tissue_en.png", "tissue.png"));
    const float width = flyer->getContentSize().width;
    if (width > 0.f) flyer->setScale(size.width * 0.75f / width);
    flyer->setName(kFlyerName);
    flyer->setOpacity(0);
    flyer->setPosition(size.width / 2.f, size.height * 0.6f);
    addChild(flyer);
    flyer->runAction(zw::fadeIn(0.5f));
}

void StoryScene::didEndAllTexts(int /*tag*/) {
    // The box's last tap and SKIP both end the story; only the first counts.
    if (ended) return;
    ended = true;
    // Null when the story had to be watched. It is hidden rather than removed, as this may be
    // running inside SKIP's own callback.
    if (skip) skip->setVisible(false);
    if (storyType == StoryTypeFirstGeneration) {
        goHome();
        return;
    }
    const int generation = DataManager::sharedManager()->getRebornCount();
    generationTitle = zw::format(Common::localize("End of Generation %d", "%d代目終了").c_str(), generation);
    CustomAlert* alert = CustomAlert::create(generationTitle, getHint(generation), kGenerationAlertTag, this,
                                             Common::localize("Reborn", "転生！"));
    alert->show();
}

std::string StoryScene::getHint(int rebornCount) {
    const zw::ValueVector hints = zw::FileUtils::instance().getValueVectorFromFile(kHintFile);
    if (hints.empty()) {
        zw::log("StoryScene: no hints in %s; the generation alert shows none", kHintFile);
        return {};
    }
    const int count = static_cast<int>(hints.size());
    // Wraps any count into the list, negatives included: with 5 hints, 7 gives 2 and -1 gives 4. A
    // count of 1 therefore reads the second hint, not the first.
    const int position = ((rebornCount % count) + count) % count;
    const zw::ValueMap& hint = hints[static_cast<std::size_t>(position)].asValueMap();
    const char* key = Common::judgeLanguageIsJapanese() ? "jp" : "en";
    auto it = hint.find(key);
    // An entry without the player's language yields an empty hint, not the other language's text.
    return it == hint.end() ? std::string() : it->second.asString();
}

void StoryScene::didDismissWithButtonIndex(int tag, int /*buttonIndex*/) {
    // The alert has a single button, so its index is ignored.
    if (tag == kGenerationAlertTag) goHome();
}

void StoryScene::goHome() {
    // Stops a second call from replacing the scene again while the fade is still running.
    if (leaving) return;
    leaving = true;
    zw::Director::instance().replaceScene(GameScene::createScene(), kHomeFade, zw::Color3B::WHITE);
}
