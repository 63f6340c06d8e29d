#include "GameScene.h"

#include <algorithm>
#include <vector>

#include "BreakScene.h"
#include "BuildSettings.h"
#include "CharacterSprite.h"
#include "Common.h"
#include "CustomAlert.h"
#include "DataManager.h"
#include "FireBaseBridge.h"
#include "InterstitialBridge.h"
#include "NativeBridge.h"
#include "PachiScene.h"
#include "PhysicalBar.h"
#include "RemodelingScene.h"
#include "SettingScene.h"
#include "ShopScene.h"
#include "StatusScene.h"
#include "TopBarSprite.h"
#include "TrainingChoiceLayer.h"
#include "TrainingScene.h"
#include "TypeWriteSprite.h"
#include "ZwoopScene.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/Random.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

constexpr int kTabCount = 5;
constexpr uint8_t kTabPressedOpacity = 150;
constexpr float kMenuFadeSeconds = 0.1f;
constexpr float kReviewDelay = 0.1f;
constexpr int kRehearsalDay = 10;
const char* const kLuckItem = "7";
const char* const kDopeG = "3";

std::string L(const char* english, const char* japanese) { return Common::localize(english, japanese); }

DataManager* game() { return DataManager::sharedManager(); }

// ---- the dialogue -------------------------------------------------------------

std::vector<std::string> firstDayTexts() {
    return {L("OK!\nI begin to prepare for the championship from today!",
              "よーし！今日から早速大会に向けて準備を始めるわ！"),
            L("Championship will be held in 30 days.\nCondition the body to up to that time!",
              "大会は30日目ね。\nそれまでに体を鍛えて鍛えて鍛えまくるよー！")};
}

std::vector<std::string> championshipTexts() {
    return {L("(The day)", "(大会当日)"), L("Championship will be held.\nLet's go!", "...時は来た！\n競技場に向かうよー！")};
}

std::vector<std::string> rehearsalTexts() {
    return {L("There is a rehearsal of the championship today.", "今日はズウープ選手権の予行練習があるみたい。"),
            L("I try to participate.\nLet's go!", "参加してみようかな。\n場所は競技場ね。レッツゴー！")};
}

// Texts 4 to 6 of a delivery, by its event.
struct DeliveryRow {
    int event;
    int tag;
    const char* english[3];
    const char* japanese[3];
};

const DeliveryRow kDeliveries[] = {
    {DayEventDopeG,
     GameScene::RunDeliveryDopeG,
     {"Wow!It's Dope-G!", "I will drink when I'm tired.", "(Got Dope-G.)"},
     {"これは！\n「ドーピンG」だ！", "疲れた時に飲もうっと！", "(「ドーピンG」を手に入れた。)"}},
    {DayEventHeartDVD,
     GameScene::RunDeliveryHeartDVD,
     {"Wow!It's -DVD Mr Zwoop's spirit-!", "Let's watch this.\nHmm...",
      "(Impressed with his spirit.\n心 was raised 3.)"},
     {"これは！\n「DVD Mrズウープの心」だ！\n(Mrズウープ:ズウープ界のスター選手)", "早速見てみよう。\nふむふむ。ほほう。",
      "(ズウープの心の大きさに感銘を受けた。\n心が3上がった。)"}},
    {DayEventTechDVD,
     GameScene::RunDeliveryTechDVD,
     {"Wow!It's -DVD Mr Zwoop's technic-!", "Let's watch this.\nHmm...",
      "(Impressed with his technic.\n技 was raised 3.)"},
     {"これは！\n「DVD Mrズウープの技」だ！\n(Mrズウープ:ズウープ界のスター選手)", "早速見てみよう。\nふむふむ。ほほう。",
      "(ズウープの華麗な技に見惚れた。\n技が3上がった。)"}},
    {DayEventPowerDVD,
     GameScene::RunDeliveryPowerDVD,
     {"Wow!It's -DVD Mr Zwoop's power-!", "Let's watch this.\nHmm...", "(Impressed with his power.\n体 was raised 3.)"},
     {"これは！\n「DVD Mrズウープの体」だ！\n(Mrズウープ:ズウープ界のスター選手)", "早速見てみよう。\nふむふむ。ほほう。",
      "(ズウープの肉体に興奮した。\n体が3上がった。)"}},
    {DayEventDunningLetter,
     GameScene::RunDeliveryDunning,
     {"Wow!It's dun...", "Oh my god...", "(Energy fell.)"},
     {"これは！\n「借金の催促」か...\n", "うわぁ、こんなに...\nはぁ...疲れた..", "(体力が下がりました。)"}},
};

const DeliveryRow* deliveryFor(int event) {
    for (const DeliveryRow& row : kDeliveries)
        if (row.event == event) return &row;
    return nullptr;
}

std::vector<std::string> deliveryTexts(const DeliveryRow& row) {
    std::vector<std::string> texts = {L("(Hello!\nHome delivery service!)", "(ピンポーン！宅配便でーす！)"),
                                      L("OK!\nWait a minute..", "はーい！\n今行きまーす！"), "................",
                                      L("Hmm,what is this?\nLet's open!", "ふう。なんだろう？\n開けてみよう。")};
    for (int i = 0; i < 3; ++i) texts.push_back(L(row.english[i], row.japanese[i]));
    return texts;
}

bool isDeliveryRun(int tag) { return tag >= GameScene::RunDeliveryDopeG && tag <= GameScene::RunDeliveryDunning; }

std::vector<std::string> goodConditionTexts() {
    return {L("The good condition of the body.", "...お！何だか体の調子がいいよ！"),
            L("Today is good day for training.", "今日は修行日和かも！"),
            L("(Success rate of training rise.)", "(修行成功率が上がりました)")};
}

std::vector<std::string> foodFoundTexts(bool pudding) {
    return {pudding ? L("I remembered that their is pudding in refrigerator.", "...そういえば冷蔵庫にプリンがあったな。")
                    : L("I remembered that there is beef in refrigerator.", "...そういえば冷蔵庫に肉おにぎりがあったな。"),
            L("This looks old...", "結構古そうだけど、どうしよう？")};
}

std::vector<std::string> postcardTexts() {
    return {L("...There is postcard.", "...何か封筒が届いていたわ。"),
            L("Hmm?\n'If you watch video,you will be happy'??", "...えーと？\n「動画を見ると封が開きます。」\nだって..？")};
}

std::vector<std::string> invitationTexts() {
    return {L("...There is postcard.", "...何か手紙が届いているわ。"),
            L("Hmm?\n'Invitation to secret gym'??", "...えーと？\n「隠れジム招待状」\nだって..？")};
}

bool isKnownEvent(int event) { return event >= DayEventNone && event <= DayEventGymInvitation; }

}  // namespace

// ---- construction ---------------------------------------------------------------

zw::Scene* GameScene::createScene() {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Game");
    scene->addChild(create());
    return scene;
}

GameScene* GameScene::create() {
    auto* layer = new GameScene();
    layer->autorelease();
    return layer;
}

GameScene::GameScene() {
    initWithColor(zw::Color4B(153, 204, 255, 255));
    setName("GameScene day=" + std::to_string(game()->getDay()));
    RewardMovieManager::sharedManager()->setDelegate(this);
    createBackGround();
    createTopMenu();
    createCharacter();
}

GameScene::~GameScene() {
    // The next room is built before this one goes: leave its strip and its
    // video call-back alone.
    FireBaseBridge* bridge = FireBaseBridge::getInstance();
    if (iconBanner && bridge->getCurrentBanner() == iconBanner) bridge->deleteIconBanner();
    RewardMovieManager* videos = RewardMovieManager::sharedManager();
    if (videos->getDelegate() == this) videos->setDelegate(nullptr);
}

void GameScene::createBackGround() {
    zw::Sprite* room = zw::Sprite::create("room.png");
    if (!room) {
        zw::log("GameScene: room.png could not be loaded");
        return;
    }
    const zw::Size size = getContentSize();
    const zw::Size image = room->getContentSize();
    if (image.width > 0.f && image.height > 0.f)
        room->setScale(std::max(size.width / image.width, size.height / image.height));
    room->setPosition(size.width / 2.f, size.height / 2.f);
    room->setName("room");
    addChild(room);
}

void GameScene::createTopMenu() {
    const zw::Size size = getContentSize();
    topBar = TopBarSprite::create(zw::Size(size.width, size.height * 0.125f));
    topBar->setPosition(size.width / 2.f, size.height - topBar->getContentSize().height / 2.f);
    addChild(topBar, 10);
}

void GameScene::createCharacter() {
    const zw::Size size = getContentSize();
    character = CharacterSprite::create(CrothesEveryday);
    if (!character) return;
    character->setPosition(size.width / 2.f, size.height * 0.5f - character->getContentSize().height / 2.f);
    addChild(character);
}

void GameScene::onEnterTransitionDidFinish() {
    zw::ColorLayer::onEnterTransitionDidFinish();
    if (entered) return;  // the day's event plays once per visit
    entered = true;
    createDayEvent();
    Common::playBGM("room_bgm.mp3");
    if (character) character->boneAnimate();
    showHouseIcon();
}

// ---- the day's event --------------------------------------------------------------

void GameScene::createDayEvent() {
    DataManager* data = game();
    const int day = data->getDay();
    if (day < 1 || day > DataManager::kDaysPerGeneration) {
        zw::log("GameScene: day %d is outside 1..%d; only the menu is shown", day, DataManager::kDaysPerGeneration);
        createTabMenu();
        return;
    }
    const zw::ValueMap& calendar = data->getDayEvents();
    const auto entry = calendar.find(std::to_string(day));
    if (entry != calendar.end() && entry->second.getType() != zw::Value::Type::Integer) {
        zw::log("GameScene: day %d's calendar entry is not a number; only the menu is shown", day);
        createTabMenu();
        return;
    }
    const int event = data->getTodayEvent();
    if (!isKnownEvent(event)) {
        zw::log("GameScene: day %d has the unknown event %d; only the menu is shown", day, event);
        createTabMenu();
        return;
    }
    switch (event) {
        case DayEventFirstDay: showTexts(firstDayTexts(), RunFirstDay); return;
        case DayEventChampionship: showTexts(championshipTexts(), RunChampionship); return;
        case DayEventRehearsal: showTexts(rehearsalTexts(), RunRehearsal); return;
        case DayEventDopeG:
        case DayEventHeartDVD:
        case DayEventTechDVD:
        case DayEventPowerDVD:
        case DayEventDunningLetter: createDeliveryEvent(event); return;
        case DayEventGoodCondition:
            data->setDayEvent(DayEventGoodConditionAnnounced, day);
            showTexts(goodConditionTexts(), RunGoodCondition);
            return;
        case DayEventPudding: showTexts(foodFoundTexts(true), RunPuddingFound); return;
        case DayEventRiceBalls: showTexts(foodFoundTexts(false), RunRiceBallsFound); return;
        case DayEventPostcard:
            if (!RewardMovieManager::sharedManager()->isPrepared()) {
                zw::log("動画取得できていません。");
                createTabMenu();
                return;
            }
            showTexts(postcardTexts(), RunPostcard);
            return;
        case DayEventGymInvitation: {
            const RemodelState remodel = data->getRemodel();
            if (remodel == RemodelComplete || remodel == RemodelClosed) {
                createTabMenu();
                return;
            }
            showTexts(invitationTexts(), RunGymInvitation);
            return;
        }
        default:
            createTabMenu();
            if (day == kRehearsalDay) scheduleOnce([this](float dt) { showReviewAlert(dt); }, kReviewDelay, "review");
            return;
    }
}

void GameScene::createDeliveryEvent(int event) {
    if (const DeliveryRow* row = deliveryFor(event)) showTexts(deliveryTexts(*row), row->tag);
}

void GameScene::showTexts(const std::vector<std::string>& texts, int tag) {
    const zw::Size size = getContentSize();
    TypeWriteSprite* box = TypeWriteSprite::create(size.width, texts);
    if (!box) return;
    box->setDelegate(this);
    box->setTag(tag);
    box->setPosition(size.width / 2.f, box->getBoundingBox().size.height / 2.f + Common::returnBannerSizeWithFit());
    addChild(box);
    box->startTypewrite();
}

void GameScene::didStartTypingText(int index, int tag) {
    if (isDeliveryRun(tag)) {
        if (index == 0) Common::playSE("chime.mp3");
        if (index == 1 && character) character->moveOutOfRoom();
        if (index == 3 && character) character->moveInRoom();
        if (index == 6) {
            const bool dunning = tag == RunDeliveryDunning;
            Common::playSE(dunning ? "buu.mp3" : "pinpon.mp3");
            if (character) dunning ? character->tumble() : character->jump();
        }
        return;
    }
    if (index == 1 && tag == RunNoMotivation) Common::playSE("buu.mp3");
    if (index != 2) return;
    switch (tag) {
        case RunGoodCondition: Common::playSE("pinpon.mp3"); break;
        case RunPuddingGood:
        case RunRiceBallsGood:
        case RunPuddingBad:
        case RunRiceBallsBad: {
            if (topBar && topBar->energyBar) topBar->energyBar->setPhysicalPoint(game()->getHp());
            const bool good = tag == RunPuddingGood || tag == RunRiceBallsGood;
            Common::playSE(good ? "pinpon.mp3" : "buu.mp3");
            if (character) good ? character->jump() : character->tumble();
            break;
        }
        default: break;
    }
}

void GameScene::didEndAllTexts(int tag) {
    removeChildByName(TypeWriteSprite::kName);
    DataManager* data = game();
    switch (tag) {
        case RunFirstDay:
            data->setDayEventDone();
            createTabMenu();
            if (data->getRebornCount() == 0) {
                showTips();
            } else if (!data->getReview()) {
                showReviewAlert(0.f);
            } else {
                InterstitialBridge::showIS();
            }
            return;
        case RunChampionship:
        case RunRehearsal: leaveRoomFor(ZwoopScene::createScene(), 1.0f, true); return;
        case RunDeliveryDopeG:
            data->groupedChange([&] {
                data->setDayEventDone();
                data->addItem(kDopeG, 1);
            });
            createTabMenu();
            return;
        case RunDeliveryHeartDVD:
        case RunDeliveryTechDVD:
        case RunDeliveryPowerDVD:
            data->groupedChange([&] {
                data->setDayEventDone();
                if (tag == RunDeliveryHeartDVD) data->setHeart(data->getHeart() + 3);
                if (tag == RunDeliveryTechDVD) data->setTech(data->getTech() + 3);
                if (tag == RunDeliveryPowerDVD) data->setPower(data->getPower() + 3);
            });
            createTabMenu();
            return;
        case RunDeliveryDunning:
            data->groupedChange([&] {
                data->setDayEventDone();
                if (topBar && topBar->energyBar) {
                    topBar->energyBar->addPhysicalPoint(-10.f);
                } else {
                    data->setHp(data->getHp() - 10.f);
                }
            });
            createTabMenu();
            return;
        case RunPostcard:
            showQuestion(AlertPostcard, "",
                         L("Likely it contains something good.\n Do you watch the video?",
                           "何か良いものが入っていそうだ。\n動画を見てみますか？"),
                         L("Watch", "見る"), L("Not", "やめておく"));
            return;
        case RunPuddingFound:
            showQuestion(AlertPudding, "",
                         L("Mouthwatering pudding.\nThe expiry date is unknown.", "おいしそうなプリン。\n賞味期限は不明。"),
                         L("Eat", "食べる"), L("Not", "やめておく"));
            return;
        case RunRiceBallsFound:
            showQuestion(AlertRiceBalls, "",
                         L("Mouthwatering meat rice balls. The expiry date is unknown.",
                           "おいしそうな肉おにぎり。\n賞味期限は不明。"),
                         L("Eat", "食べる"), L("Not", "やめておく"));
            return;
        case RunGymInvitation:
            showQuestion(AlertGymInvitation, "", L("Will you go to secret gym?", "怪しい招待状。\n隠れジムに行く？"),
                         L("Go!", "行く！"), L("Not", "やめておく"));
            return;
        case RunGoodCondition:
        case RunPuddingGood:
        case RunPuddingBad:
        case RunRiceBallsGood:
        case RunRiceBallsBad: createTabMenu(); return;
        case RunRandomAnnounced: randomAction(); return;
        case RunNoMotivation:
        case RunPrizeCompetition: leaveRoomFor(GameScene::createScene(), 0.3f, false); return;
        case RunRandomTraining: leaveRoomFor(TrainingScene::createScene(zw::randomInt(0, 5)), 0.3f, false); return;
        default: return;
    }
}

void GameScene::eat(bool pudding) {
    DataManager* data = game();
    std::vector<std::string> texts = {L("nom nom nom..", "...もぐもぐ。")};
    const bool good = zw::randomInt(0, 1) == 0 || data->getItemCount(kLuckItem) >= 1;
    texts.push_back(good ? L("...Good taste!", "...う！\nうまい！") : L("...Yuck!", "...う！\nうげぇ！"));
    int tag = 0;
    data->groupedChange([&] {
        if (pudding) {
            data->setHp(data->getHp() + (good ? 20.f : -20.f));
        } else {
            data->setPower(data->getPower() + (good ? 3 : -3));
        }
        data->setDayEventDone();
    });
    if (pudding) {
        texts.push_back(good ? L("(Energy was raised.)", "(体力が回復しました。)") : L("(Energy fell.)", "(体力が減少しました。)"));
        tag = good ? RunPuddingGood : RunPuddingBad;
    } else {
        texts.push_back(good ? L("(体 was raised 3.)", "(体が3上がった！)") : L("体 fell 3.", "(体が3下がった。)"));
        tag = good ? RunRiceBallsGood : RunRiceBallsBad;
    }
    showTexts(texts, tag);
}

void GameScene::showTips() {
    CustomAlert* tips = CustomAlert::create(
        L("Lady's Tips", "おなごのヒント"),
        L("People who have viewed the instructions to start the game should look at how to play from the Settings menu.",
          "説明を見てからプレイするタイプの人は設定メニューからプレイ方法を見てね。"),
        AlertNotice, nullptr, L("OK", "オッケー"));
    if (tips) tips->show();
}

void GameScene::showQuestion(int tag, const std::string& title, const std::string& message, const std::string& yes,
                             const std::string& no) {
    if (CustomAlert* alert = CustomAlert::create(title, message, tag, this, yes, no)) alert->show();
}

void GameScene::didDismissWithButtonIndex(int tag, int buttonIndex) {
    // An alert that goes with the room (the scene replaced under it) reports its
    // first button without anyone pressing it: that is no answer.
    if (!isRunning()) return;
    DataManager* data = game();
    const bool yes = buttonIndex == 0;
    switch (tag) {
        case AlertHeal:
            if (yes) leaveRoomFor(BreakScene::createScene(BreakTypeSleep), 0.3f, false);
            return;
        case AlertRandom:
            if (!yes) return;
            if (tabMenu) {
                tabMenu->removeFromParent();
                tabMenu = nullptr;
            }
            showTexts({L("OK,depend on my mood...", "よーし気分に任せよう。\nさてどうしようかな..？")}, RunRandomAnnounced);
            return;
        case AlertReview:
            if (buttonIndex == 0) {
                data->setReview(true);
                NativeBridge::openUrl(BuildSettings::getReviewPageAddress());
            } else if (buttonIndex == 1) {
                data->setReview(true);
            }
            return;
        case AlertPostcard:
            data->setDayEventDone();
            if (yes) RewardMovieManager::sharedManager()->play();
            createTabMenu();
            return;
        case AlertPudding:
        case AlertRiceBalls:
            if (yes) {
                eat(tag == AlertPudding);
            } else {
                createTabMenu();
                data->setDayEventDone();
            }
            return;
        case AlertGymInvitation:
            if (yes) {
                // The gym takes its day as it is built: the invitation and that day land together.
                zw::Scene* gym = nullptr;
                data->groupedChange([&] {
                    data->setDayEventDone();
                    gym = RemodelingScene::createScene();
                });
                leaveRoomFor(gym, 1.0f, true);
            } else {
                data->setDayEventDone();
                createTabMenu();
            }
            return;
        default: return;
    }
}

// ---- the reward video ------------------------------------------------------------

void GameScene::didCloseRewardMovie(bool rewarded) {
    rewardSucceeded = rewarded;
    scheduleOnce([this](float dt) { addReward(dt); }, 0.f, "addReward");
}

void GameScene::addReward(float /*elapsed*/) {
    if (rewardSucceeded) {
        const int medals = zw::randomInt(0, 4) + 4;
        game()->groupedChange([&] { game()->setMedal(game()->getMedal() + medals); });
        if (topBar) topBar->reloadMedalLabel();
        rewardMessage = zw::format(L("I found %d money!\nLucky!", "カネが%d枚入っていた！\nラッキー！").c_str(), medals);
        if (CustomAlert* alert = CustomAlert::create(L("Cancellation completion!", "解除完了！"), rewardMessage,
                                                     AlertNotice, nullptr, L("Close", "閉じる")))
            alert->show();
        return;
    }
    rewardMessage = L("Released it failed.\n I'm sorry..", "解除に失敗した。\nごめんなさい。。");
    if (CustomAlert* alert =
            CustomAlert::create(L("Failure", "解除失敗"), rewardMessage, AlertNotice, nullptr, L("Close", "閉じる")))
        alert->show();
}

// ---- the action menu ---------------------------------------------------------------

void GameScene::createTabMenu() {
    if (tabMenu) return;  // one menu per room
    const zw::Size size = getContentSize();
    const float w = size.width / static_cast<float>(kTabCount) * 0.9f;
    const bool japanese = Common::judgeLanguageIsJapanese();
    std::vector<zw::MenuItem*> items;
    for (int i = 0; i < kTabCount; ++i) {
        const std::string file = zw::format(japanese ? "tab_%d.png" : "tab_en_%d.png", i);
        zw::Sprite* normal = zw::Sprite::create(file);
        zw::Sprite* pressed = zw::Sprite::create(file);
        if (!normal || !pressed) {
            zw::log("GameScene: tab picture %s could not be loaded", file.c_str());
            normal = zw::Sprite::createPlain(zw::Size(w, w));
            pressed = zw::Sprite::createPlain(zw::Size(w, w));
        }
        pressed->setOpacity(kTabPressedOpacity);
        zw::MenuItemSprite* item =
            zw::MenuItemSprite::create(normal, pressed, [this, i](zw::MenuItem*) { tabTapped(i); });
        const float imageWidth = normal->getContentSize().width;
        if (imageWidth > 0.f) item->setScale(w / imageWidth);
        item->setName(zw::format("tab%d", i));
        items.push_back(item);
    }
    tabMenu = zw::Menu::createWithArray(items);
    tabMenu->setName(kTabMenuName);
    const float gap = (size.width - static_cast<float>(kTabCount) * w) / static_cast<float>(kTabCount + 1);
    tabMenu->alignItemsHorizontally(gap);
    tabMenu->setPosition(size.width / 2.f, w / 2.f + 20.f + Common::returnBannerSizeWithFit());
    tabMenu->setOpacity(0);
    addChild(tabMenu);
    tabMenu->runAction(zw::fadeIn(kMenuFadeSeconds));

    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) { return tabKey(zw::keyDigit(key)); };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, tabMenu);
}

bool GameScene::tabKey(int digit) {
    if (digit < 1 || digit > kTabCount) return false;
    if (trainingChoiceOpen()) return false;
    tabTapped(digit - 1);
    return true;
}

bool GameScene::trainingChoiceOpen() const { return trainingChoice && trainingChoice->getParent(); }

void GameScene::tabTapped(int tab) {
    if (!tabMenu || tabMenu->getOpacity() != 255 || leaving) return;  // still fading in
    Common::playSE("p.mp3");
    switch (tab) {
        case 0:
            if (trainingChoiceOpen()) return;
            if (zw::Node* layer = TrainingChoiceLayer::create()) {
                trainingChoice = layer;
                addChild(layer, 20);
            }
            return;
        case 1:
            // The same words in both languages.
            showQuestion(AlertRandom, L("Random", "ランダム"), L("Do you depend on her mood?", "気分に任せて行動する？"),
                         L("Yes", "Yes"), L("No", "No"));
            return;
        case 2:
            showQuestion(AlertHeal, L("Heal", "体力を回復"), L("Do you sleep anymore today?", "今日はもう寝る？"),
                         L("Yes", "Yes"), L("No", "No"));
            return;
        case 3: leaveRoomFor(StatusScene::createScene(), 0.3f, false); return;
        case 4: leaveRoomFor(SettingScene::createScene(), 0.3f, false); return;
        default: return;
    }
}

// ---- the random action -------------------------------------------------------------

void GameScene::randomAction() {
    DataManager* data = game();
    const int outcome = data->getRandomAction();
    zw::log("ランダム行動 %d", outcome);
    switch (outcome) {
        case 0: leaveRoomFor(BreakScene::createScene(BreakTypeOversleep), 1.0f, true); return;
        case 1:
            data->groupedChange([&] { data->setDay(data->getDay() + 1); });
            showTexts({L("It does not occur motivation.", "...何もやる気起きないし、ボーッとしよ！"),
                       L("(Wasted time.)", "(1日をムダにしました。)")},
                      RunNoMotivation);
            return;
        case 2: leaveRoomFor(PachiScene::createScene(), 1.0f, true); return;
        case 3: leaveRoomFor(RemodelingScene::createScene(), 1.0f, true); return;
        case 4: leaveRoomFor(ShopScene::createScene(), 1.0f, true); return;
        case 5:
            showTexts({L("...Let's train!", "...真面目に修行しようかな。"), L("Let's go!", "よーし早速やるぞー！")},
                      RunRandomTraining);
            return;
        default: {
            const DayEvent prize =
                data->getRandomDayEvent({DayEventDopeG, DayEventHeartDVD, DayEventTechDVD, DayEventPowerDVD});
            data->groupedChange([&] {
                data->setDay(data->getDay() + 1);
                data->setDayEvent(prize, data->getDay());
            });
            showTexts({L("Let's particiate in a prize competition!", "...懸賞でもするか！"),
                       L("Do immediately!\nHeyheyhey...", "よーし早速ハガキを書くぞ！オラオラ〜！"),
                       L("I hope to be elected.", "何か当たるといいな〜")},
                      RunPrizeCompetition);
            return;
        }
    }
}

// ---- review prompt, house icon, leaving ------------------------------------------------

void GameScene::showReviewAlert(float /*elapsed*/) {
    if (game()->getReview()) return;
    CustomAlert* alert = CustomAlert::create(
        L("Desire of lady", "おなごの欲望"),
        L("Thank you play!Would you review this app?", "プレイありがとう！\nもし良かったらアプリのレビューをしてくれないかな？"),
        AlertReview, this, L("Yes", "してやる"), L("Never", "二度と表示しない"), L("Next time", "また今度"));
    if (alert) alert->show();
}

void GameScene::showHouseIcon() {
    zw::Sprite* strip =
        FireBaseBridge::getInstance()->getIconBanner(zw::Size(kIconBannerWidth, kIconBannerHeight), kIconBannerCount);
    if (!strip) return;
    const zw::Size size = getContentSize();
    const zw::Size own = strip->getContentSize();
    const float bar = topBar ? topBar->getContentSize().height : 0.f;
    strip->setPosition(size.width - own.width / 2.f, size.height - bar - own.height / 2.f);
    strip->setName(kIconBannerName);
    addChild(strip, 10);
    iconBanner = strip;
}

void GameScene::leaveRoomFor(zw::Scene* next, float seconds, bool white) {
    if (leaving || !next) return;
    leaving = true;
    zw::Director::instance().replaceScene(next, seconds, white ? zw::Color3B::WHITE : zw::Color3B::BLACK);
}
