/*
 * Plays the championship jump, or on the rehearsal day the practice jump, from the rules card to
 * the way home. Control runs through callbacks: the first entry opens the card, closing it starts
 * the countdown and registers the input, and a tap or key launches her. A timed sequence then
 * calls atApex and afterTurn, which opens the end layer or applies the rehearsal gains and types
 * the closing texts. The launch power is the score in DataManager, read once at launch, and it
 * counts as metres. The flags firstEntry, launched, finished and leaving keep these stages from
 * running twice.
 */
#include "ZwoopScene.h"

#include <algorithm>
#include <vector>

#include "CharacterSprite.h"
#include "Common.h"
#include "DataManager.h"
#include "EndLayer.h"
#include "GameScene.h"
#include "InterstitialBridge.h"
#include "PrepareLayer.h"
#include "TypeWriteSprite.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Log.h"
#include "zw/NineSliceSprite.h"
#include "zw/ParallaxContainer.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

// Scene units for one metre of height: a score of 25 makes a jump of 2500 units.
constexpr float kUnitsPerMetre = 100.f;
constexpr float kShortestFlight = 0.2f;
constexpr float kLongestTurn = 0.4f;
// A fraction of the screen height, used by update().
constexpr float kCameraLine = 0.6f;  // of the height: the camera follows her above it
constexpr float kHomeFade = 0.5f;
constexpr int kRehearsalDay = 10;

}  // namespace

zw::Scene* ZwoopScene::createScene() {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Zwoop");
    scene->addChild(create());
    return scene;
}

ZwoopScene* ZwoopScene::create() {
    auto* layer = new ZwoopScene();
    layer->autorelease();
    if (!layer->init()) return nullptr;
    return layer;
}

// The order matters. groundHeight comes first because the builders place things on it, createHuman
// looks up the stage that createBackSprite made, and createHeightLabel reads her position and
// startHeight.
bool ZwoopScene::init() {
    initWithColor(zw::Color4B(51, 203, 255, 255));
    setName("ZwoopScene");
    rehearsal = DataManager::sharedManager()->getDay() == kRehearsalDay;
    setAnchorPoint({0.5f, 0.f});
    groundHeight = Common::returnBannerSizeWithFit() + 10.f;
    createBackSprite();
    createField();
    createHuman();
    createHeightLabel();
    return true;
}

void ZwoopScene::createBackSprite() {
    const zw::Size size = getContentSize();
    zw::Sprite* stage = zw::Sprite::create("stage.png");
    stage->setTag(kStageTag);
    const float h = stage->getContentSize().height;
    if (h > 0.f) stage->setScale(size.height * 0.6f / h);
    const float stageHeight = stage->getBoundingBox().size.height;
    parallax = zw::ParallaxContainer::create();
    // The stage's vertical ratio of 1.8 is above the clouds' 0.5 to 1.5, as it is nearer than they
    // are; the horizontal ratio of 0 keeps it from drifting sideways.
    parallax->addChild(stage, 2, zw::Vec2(0.f, 1.8f), zw::Vec2(size.width / 2.f, groundHeight + stageHeight / 2.f));
    addChild(parallax);
    createCloudParallax();
}

void ZwoopScene::createCloudParallax() {
    const zw::Size size = getContentSize();
    struct Layer {
        const char* file;
        float ratio;
    };
    // Added far first, so the near clouds draw in front.
    const Layer layers[] = {{"cloud_far.png", 0.5f}, {"cloud_middle.png", 1.f}, {"cloud_near.png", 1.5f}};
    // Three rows stacked upwards, so that sky remains above as the view climbs. With ground at 60
    // and a scaled cloud 800 high, the centres lie at 460, 1260 and 2060.
    for (int i = 0; i < 3; ++i) {
        for (const Layer& layer : layers) {
            zw::Sprite* cloud = zw::Sprite::create(layer.file);
            const float w = cloud->getContentSize().width;
            if (w > 0.f) cloud->setScale(size.width / w);
            const float h = cloud->getBoundingBox().size.height;
            const zw::Vec2 offset(size.width / 2.f, groundHeight + h / 2.f + h * static_cast<float>(i));
            parallax->addChild(cloud, 1, zw::Vec2(0.f, layer.ratio), offset);
        }
    }
}

// The field is a child of the layer itself, not of the parallax, so update() does not move it.
void ZwoopScene::createField() {
    const zw::Size size = getContentSize();
    zw::Sprite* field = zw::Sprite::createPlain(zw::Size(size.width, groundHeight));
    field->setName("Field");
    field->setColor(zw::Color3B(102, 102, 51));
    field->setPosition(size.width / 2.f, groundHeight / 2.f);
    addChild(field);
}

void ZwoopScene::createHuman() {
    const zw::Size size = getContentSize();
    // The container is as large as the layer and centred in it, so positions inside it equal layer
    // positions until update() lowers it.
    humanContainer = zw::Sprite::createPlain(size);
    humanContainer->setName("HumanContainer");
    humanContainer->setOpacity(0);
    humanContainer->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(humanContainer);

    human = CharacterSprite::create(CrothesCompetition);
    if (!human) return;
    const float w = human->getContentSize().width;
    if (w > 0.f) human->setScale(size.width / 3.f / w);
    const zw::Node* stage = parallax->getChildByTag(kStageTag);
    const float stageHeight = stage ? stage->getBoundingBox().size.height : 0.f;
    // Her feet line and the zero of the first read-out: a fraction of the scaled stage picture, so
    // it follows the screen size.
    startHeight = groundHeight + stageHeight * kPlatformFraction;
    human->setPosition(size.width / 2.f, startHeight);
    humanContainer->addChild(human);
    human->boneAnimate();
}

void ZwoopScene::createHeightLabel() {
    const zw::Size size = getContentSize();
    heightBox = zw::NineSliceSprite::create("label_back.png", zw::Rect());
    const zw::Size pic = heightBox->getTexture() ? heightBox->getTexture()->getContentSize() : zw::Size();
    // A tenth of the picture on each side is kept as the border and the middle stretches. Height
    // is at least 120: on a width of 1000 the box is 400 by 120, since 400 / 7 is only about 57.
    heightBox->setCenterRect(zw::Rect(pic.width * 0.1f, pic.height * 0.1f, pic.width * 0.8f, pic.height * 0.8f));
    const zw::Size box(size.width * 0.4f, std::max(size.width * 0.4f / 7.f, 120.f));
    heightBox->setContentSize(box);
    heightBox->setName("HeightBox");
    heightBox->setPosition(size.width - box.width / 2.f, size.height - box.height / 2.f);
    addChild(heightBox, 5);

    heightLabel = zw::Label::create("", Common::kBodyFont, box.height / 1.5f, zw::Size(), zw::TextHAlignment::CENTER,
                                    zw::TextVAlignment::CENTER);
    heightLabel->setName("Height");
    heightLabel->setPosition(box.width / 2.f, box.height / 2.f);
    heightBox->addChild(heightLabel);
    showHeight(human ? (human->getPositionY() - startHeight) / kUnitsPerMetre : 0.f);
}

void ZwoopScene::showHeight(float metres) {
    heightLabel->setString(Common::heightText(metres, Common::kJumpDecimals));
    // A long read-out is shrunk rather than spilling out of its box.
    const float room = heightBox->getContentSize().width * 0.9f;
    const float width = heightLabel->getContentSize().width;
    // The scale is set on every call, so a shorter text returns to full size. With room for 360, a
    // text 450 wide gets 0.8.
    heightLabel->setScale(width > room ? room / width : 1.f);
}

void ZwoopScene::onEnterTransitionDidFinish() {
    zw::ColorLayer::onEnterTransitionDidFinish();
    // Popping the status scene enters this scene again: nothing starts twice.
    if (!firstEntry) return;
    firstEntry = false;
    Common::playBGM("zwoop_bgm.mp3");
    // A score above 0 is a launch power already set, so she jumps at once, without card, countdown
    // or input.
    if (DataManager::sharedManager()->getScore() > 0.f) {
        createJumpAnimation();
    } else {
        createMenuLayer();
    }
}

void ZwoopScene::createMenuLayer() {
    ZwoopMenuLayer* menu = ZwoopMenuLayer::create();
    menu->setDelegate(this);
    addChild(menu, 10);
}

// Called by the card just before it removes itself. The launch input is registered only here, so a
// tap on the card cannot launch her.
void ZwoopScene::didCloseMenu() {
    createCountDownLayer();
    createListener();
}

void ZwoopScene::createCountDownLayer() { addChild(PrepareLayer::create(), 10); }

void ZwoopScene::createListener() {
    zw::EventDispatcher& events = zw::Director::instance().getEventDispatcher();
    zw::TouchListener* touch = zw::TouchListener::create();
    touch->setSwallowTouches(false);
    // The timing layer above swallows every touch until "PUSH!", so the first one
    // that arrives here is the launch.
    touch->onTouchBegan = [this](const zw::Touch&) {
        if (launched) return false;
        createJumpAnimation();
        return true;
    };
    events.addTouchListener(touch, this);

    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) {
        if ((key != zw::Key::Space && key != zw::Key::Enter) || launched) return false;
        createJumpAnimation();
        return true;
    };
    events.addKeyListener(keys, this);
}

// A tenth of a second per metre, but at least 0.2 s: power 25 flies for 2.5 s, while power 1 would
// give 0.1 s and gets 0.2 s.
float ZwoopScene::flightSeconds(float launchPower) {
    const float t = launchPower / 10.f;
    return t > kShortestFlight ? t : kShortestFlight;
}

void ZwoopScene::createJumpAnimation() {
    // Set below before any action runs, launched makes a second tap or key press do nothing.
    if (launched || !human) return;
    scheduleUpdate();
    launched = true;
    Common::playSE("pyun.mp3");

    const float power = DataManager::sharedManager()->getScore();
    const float jumpHeight = power * kUnitsPerMetre;
    const float t = flightSeconds(power);
    zw::log("Height %.2fM", static_cast<double>(jumpHeight / kUnitsPerMetre));
    zw::log("Time %.2fs", static_cast<double>(t));

    // The turn gets at most the second half of the flight. Power 25 gives min(1.25, 0.4) = 0.4 s;
    // the shortest flight gives 0.1 s.
    const float turn = std::min(t / 2.f, kLongestTurn);
    human->runAction(zw::spawn({
        zw::jumpTo(t, zw::Vec2(human->getPositionX(), 0.f), jumpHeight, 1),
        zw::seq({zw::delay(t / 2.f), zw::call([this, jumpHeight] { atApex(jumpHeight / kUnitsPerMetre); }),
                 human->turnAboutMiddle(turn, 180.f, 2.f), zw::delay(1.f), zw::call([this] { afterTurn(); })}),
    }));
}

// The argument is the height in metres. Updates stop first, or the next frame would overwrite the
// exact figure with the measured one, which can miss the peak between two frames.
void ZwoopScene::atApex(float launchPower) {
    unscheduleUpdate();
    showHeight(launchPower);
}

void ZwoopScene::afterTurn() {
    if (finished) return;
    finished = true;
    if (rehearsal) {
        createRehearsalType();
    } else {
        createEndLayer();
    }
}

void ZwoopScene::update(float /*dt*/) {
    if (!human) return;
    const float line = getContentSize().height * kCameraLine;
    // Her position is in the container's space but is converted through this layer, so y leaves
    // out the container's own shift. Otherwise moving the camera would change the value that
    // drives it.
    const float y = convertToWorldSpace(human->getPosition()).y;
    if (y > line) {
        const float d = y - line;
        // The container only ever goes down, and from its start at half the height it moves once d
        // exceeds a tenth of the height. With a height of 1000 the line is 600: y = 650 asks for
        // 550 and nothing moves, y = 750 gives 450 and she stays at about 700 on screen. The
        // background shifts by a tenth of d, here -15.
        if (humanContainer->getPositionY() > line - d) {
            humanContainer->setPositionY(line - d);
            parallax->setPositionY(-d / 10.f);
        }
    }
    // Keeping the maximum means the read-out never drops during the climb.
    maxHeight = std::max(maxHeight, human->getPositionY() - groundHeight);
    showHeight(maxHeight / kUnitsPerMetre);
}

void ZwoopScene::createEndLayer() { addChild(EndLayer::create(), 20); }

void ZwoopScene::createRehearsalType() {
    DataManager* game = DataManager::sharedManager();
    // Needs at least three entries, in the order heart, technique, body.
    const std::vector<int> bonus = game->getRehearsalBonus();
    game->groupedChange([&] {
        game->setDayEventDone();
        game->setHeart(game->getHeart() + bonus[0]);
        game->setTech(game->getTech() + bonus[1]);
        game->setPower(game->getPower() + bonus[2]);
        // Back to 0 so that a later jump scene opens with the rules card instead of launching at
        // once.
        game->setScore(0.f);
    });
    raisedText = zw::format(Common::localize("Heart went up by %d!\nTechnique went up by %d!\nBody went up by %d!",
                                             "心が%d上がった！\n技が%d上がった！\n体が%d上がった！")
                                .c_str(),
                            bonus[0], bonus[1], bonus[2]);
    // Asked after the launch power went back to 0: the line for a height of 0.
    serifText = game->getMySerif();

    const zw::Size size = getContentSize();
    const std::vector<std::string> texts = {
        serifText, Common::localize("Time to train hard for the big day!", "大会までにバッチリ鍛えよう！"),
        raisedText};
    TypeWriteSprite* box = TypeWriteSprite::create(size.width, texts);
    // Tag and delegate must be set before startTypewrite(), which reports the first text
    // immediately. The box starts with tag 0, and didEndAllTexts() ignores other tags, so without
    // this one the scene would not go home.
    box->setTag(kRehearsalTextTag);
    box->setDelegate(this);
    box->setPosition(size.width / 2.f, box->getBoundingBox().size.height / 2.f + Common::returnBannerSizeWithFit());
    addChild(box, 20);
    box->startTypewrite();
}

void ZwoopScene::didEndAllTexts(int tag) {
    if (tag != kRehearsalTextTag || leaving) return;
    leaving = true;
    InterstitialBridge::showIS();
    zw::Director::instance().replaceScene(GameScene::createScene(), kHomeFade, zw::Color3B::WHITE);
}
