/*
 * Runs a visit to the room as a chain of tagged call-backs. createDayEvent picks the dialogue for
 * the day and showTexts plays it under a RunTag; didStartTypingText adds sounds and movement to
 * chosen texts, and didEndAllTexts then applies the effect, asks a question, opens the menu or
 * leaves. Answers return by AlertTag in didDismissWithButtonIndex, which may start a further
 * dialogue. Lasting state sits in DataManager, while the room itself holds only its nodes and a
 * few flags. A new tag needs a case in the matching call-back, or the visit stops there without a
 * menu.
 */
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
// Out of 255, so a pressed tab is drawn at about 59 percent.
constexpr uint8_t kTabPressedOpacity = 150;
constexpr float kMenuFadeSeconds = 0.1f;
constexpr float kReviewDelay = 0.1f;
// On this day createDayEvent adds the review prompt once there is no dialogue to play.
constexpr int kRehearsalDay = 10;
// Item key; holding at least one makes each food outcome in eat a good one.
const char* const kLuckItem = "7";
// Item key of what the Dope-G delivery adds to the player's items.
const char* const kDopeG = "3";

std::string L(const char* english, const char* japanese) { return Common::localize(english, japanese); }

DataManager* game() { return DataManager::sharedManager(); }

// ---- the dialogue -------------------------------------------------------------

std::vector<std::string> firstDayTexts() {
    return {L("Alright!\nFrom today, I get ready for the championship!",
              "よーし！今日から早速大会に向けて準備を始めるわ！"),
            L("It's on day 30.\nTill then I train,\ntrain, TRAIN!",
              "大会は30日目ね。\nそれまでに体を鍛えて鍛えて鍛えまくるよー！")};
}

std::vector<std::string> championshipTexts() {
    return {L("(Championship day)", "(大会当日)"),
            L("...The time has come!\nOff to the stadium!", "...時は来た！\n競技場に向かうよー！")};
}

std::vector<std::string> rehearsalTexts() {
    return {L("Looks like there's a rehearsal for the Zwoop Championship today.",
              "今日はズウープ選手権の予行練習があるみたい。"),
            L("Maybe I'll give it a try.\nIt's at the stadium.\nLet's go!", "参加してみようかな。\n場所は競技場ね。レッツゴー！")};
}

// Texts 4 to 6 of a delivery, by its event.
struct DeliveryRow {
    // deliveryFor searches on this and stops at the first match, so a second row for the same
    // event would not be reached.
    int event;
    // didEndAllTexts applies the effect by this tag. The amounts quoted in the row's texts, such
    // as 3 points for a DVD, have to agree with the amounts there.
    int tag;
    // Both arrays are read at the same index, so entry i here and entry i of the Japanese array
    // must say the same thing.
    const char* english[3];
    const char* japanese[3];
};

const DeliveryRow kDeliveries[] = {
    {DayEventDopeG,
     GameScene::RunDeliveryDopeG,
     {"Whoa! It's a Dope-G!", "I'll drink it when I'm tired!", "(Got a Dope-G.)"},
     {"これは！\n「ドーピンG」だ！", "疲れた時に飲もうっと！", "(「ドーピンG」を手に入れた。)"}},
    {DayEventHeartDVD,
     GameScene::RunDeliveryHeartDVD,
     {"Whoa! A DVD:\n\"Mr. Zwoop's Heart\"!\n(He's a Zwoop superstar.)", "Let's watch it now!\nHmm, hmm... Ooh!",
      "(His big heart moved me.\nHeart went up by 3.)"},
     {"これは！\n「DVD Mrズウープの心」だ！\n(Mrズウープ:ズウープ界のスター選手)", "早速見てみよう。\nふむふむ。ほほう。",
      "(ズウープの心の大きさに感銘を受けた。\n心が3上がった。)"}},
    {DayEventTechDVD,
     GameScene::RunDeliveryTechDVD,
     {"Whoa! A DVD:\n\"Mr. Zwoop's Technique\"!\n(He's a Zwoop superstar.)", "Let's watch it now!\nHmm, hmm... Ooh!",
      "(Dazzled by his moves!\nTechnique went up by 3.)"},
     {"これは！\n「DVD Mrズウープの技」だ！\n(Mrズウープ:ズウープ界のスター選手)", "早速見てみよう。\nふむふむ。ほほう。",
      "(ズウープの華麗な技に見惚れた。\n技が3上がった。)"}},
    {DayEventPowerDVD,
     GameScene::RunDeliveryPowerDVD,
     {"Whoa! A DVD:\n\"Mr. Zwoop's Body\"!\n(He's a Zwoop superstar.)", "Let's watch it now!\nHmm, hmm... Ooh!",
      "(Those muscles! So hot!\nBody went up by 3.)"},
     {"これは！\n「DVD Mrズウープの体」だ！\n(Mrズウープ:ズウープ界のスター選手)", "早速見てみよう。\nふむふむ。ほほう。",
      "(ズウープの肉体に興奮した。\n体が3上がった。)"}},
    {DayEventDunningLetter,
     GameScene::RunDeliveryDunning,
     {"Uh-oh...\nIt's a debt reminder...", "Yikes, that much...?\nSigh... I'm exhausted...", "(Energy fell.)"},
     {"これは！\n「借金の催促」か...\n", "うわぁ、こんなに...\nはぁ...疲れた..", "(体力が下がりました。)"}},
};

// Returns null for an event without a row, and createDeliveryEvent then shows neither dialogue nor
// menu. The five events createDayEvent sends there each have a row; a new delivery case needs one
// too.
const DeliveryRow* deliveryFor(int event) {
    for (const DeliveryRow& row : kDeliveries)
        if (row.event == event) return &row;
    return nullptr;
}

// Builds seven texts, indices 0 to 6. didStartTypingText ties the chime, the walk out, the walk
// back and the final reaction to indices 0, 1, 3 and 6, so adding or dropping a text here means
// moving those numbers as well.
std::vector<std::string> deliveryTexts(const DeliveryRow& row) {
    std::vector<std::string> texts = {L("(Ding-dong! Delivery!)", "(ピンポーン！宅配便でーす！)"),
                                      L("Coming!\nJust a sec!", "はーい！\n今行きまーす！"), "................",
                                      L("Phew. What could it be?\nLet's open it up.", "ふう。なんだろう？\n開けてみよう。")};
    for (int i = 0; i < 3; ++i) texts.push_back(L(row.english[i], row.japanese[i]));
    return texts;
}

// A range test, so the delivery tags must stay consecutive in RunTag (7 to 11). A tag placed
// between them would be played as a delivery.
bool isDeliveryRun(int tag) { return tag >= GameScene::RunDeliveryDopeG && tag <= GameScene::RunDeliveryDunning; }

std::vector<std::string> goodConditionTexts() {
    return {L("...Oh! I feel great today!", "...お！何だか体の調子がいいよ！"),
            L("Might be a perfect day for training!", "今日は修行日和かも！"),
            L("(Training success rate went up.)", "(修行成功率が上がりました)")};
}

std::vector<std::string> foodFoundTexts(bool pudding) {
    return {pudding ? L("...Oh right, there's a pudding in the fridge.", "...そういえば冷蔵庫にプリンがあったな。")
                    : L("...Oh right, there are meat rice balls in the fridge.",
                        "...そういえば冷蔵庫に肉おにぎりがあったな。"),
            L("Looks pretty old...\nWhat should I do?", "結構古そうだけど、どうしよう？")};
}

std::vector<std::string> postcardTexts() {
    return {L("...An envelope arrived.", "...何か封筒が届いていたわ。"),
            L("...Let's see?\n'Watch a video to open!'\nSeriously..?", "...えーと？\n「動画を見ると封が開きます。」\nだって..？")};
}

std::vector<std::string> invitationTexts() {
    return {L("...A letter arrived.", "...何か手紙が届いているわ。"),
            L("...Let's see?\n'Secret Gym Invitation'\nSeriously..?", "...えーと？\n「隠れジム招待状」\nだって..？")};
}

// Also a range test: an event numbered above DayEventGymInvitation is treated as unknown and leads
// only to the menu, even if the switch in createDayEvent has a case for it.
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
    // The larger ratio makes the picture cover the whole layer, cropping the overhang instead of
    // leaving bare edges. A 640x960 picture on a 640x1136 layer has ratios 1 and 1.183; at 1.183
    // it is about 757 wide and loses some 58 units on either side. The size test avoids a division
    // by zero.
    if (image.width > 0.f && image.height > 0.f)
        room->setScale(std::max(size.width / image.width, size.height / image.height));
    room->setPosition(size.width / 2.f, size.height / 2.f);
    room->setName("room");
    addChild(room);
}

void GameScene::createTopMenu() {
    const zw::Size size = getContentSize();
    // The bar takes an eighth of the layer's height: on a 960-high layer that is 120, with its
    // centre at 900. showHouseIcon reads the same height to place the icon strip underneath.
    topBar = TopBarSprite::create(zw::Size(size.width, size.height * 0.125f));
    topBar->setPosition(size.width / 2.f, size.height - topBar->getContentSize().height / 2.f);
    addChild(topBar, 10);
}

void GameScene::createCharacter() {
    const zw::Size size = getContentSize();
    character = CharacterSprite::create(CrothesEveryday);
    // The room works without its heroine, so the later uses of character each test it for null.
    if (!character) return;
    // Half the character's own height below the middle of the room: on a 960-high layer, a
    // 300-high figure is placed at y = 480 - 150 = 330.
    character->setPosition(size.width / 2.f, size.height * 0.5f - character->getContentSize().height / 2.f);
    addChild(character);
}

// The event waits for the scene change to finish, so that no typing, sound or alert starts beneath
// the fade.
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
    // The three checks before the switch end in the plain menu, so a bad save or calendar still
    // leaves the player something to do. A day without a calendar entry passes them, as that is an
    // ordinary day.
    if (day < 1 || day > DataManager::kDaysPerGeneration) {
        zw::log("GameScene: day %d is outside 1..%d; only the menu is shown", day, DataManager::kDaysPerGeneration);
        createTabMenu();
        return;
    }
    const zw::ValueMap& calendar = data->getDayEvents();
    const auto entry = calendar.find(std::to_string(day));
    // The type is tested here, before getTodayEvent is asked for the day's event as a number.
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
            // Stored before the dialogue starts. The announced value has no case in this switch,
            // so a second visit on the same day goes to the menu without repeating the texts.
            data->setDayEvent(DayEventGoodConditionAnnounced, day);
            showTexts(goodConditionTexts(), RunGoodCondition);
            return;
        case DayEventPudding: showTexts(foodFoundTexts(true), RunPuddingFound); return;
        case DayEventRiceBalls: showTexts(foodFoundTexts(false), RunRiceBallsFound); return;
        case DayEventPostcard:
            // The dialogue leads to an offer to watch a video, so it is held back until one is
            // ready. The event isn't marked done here, which lets a later visit on the same day
            // try again.
            if (!RewardMovieManager::sharedManager()->isPrepared()) {
                zw::log("動画取得できていません。");
                createTabMenu();
                return;
            }
            showTexts(postcardTexts(), RunPostcard);
            return;
        case DayEventGymInvitation: {
            const RemodelState remodel = data->getRemodel();
            // There is nothing left to invite the player to once the remodelling is complete or
            // closed, so the day goes on as an ordinary one.
            if (remodel == RemodelComplete || remodel == RemodelClosed) {
                createTabMenu();
                return;
            }
            showTexts(invitationTexts(), RunGymInvitation);
            return;
        }
        default:
            createTabMenu();
            // The short delay lets the menu, built just before, finish its 0.1 s fade at about the
            // time the prompt comes up. showReviewAlert does nothing if the player has already
            // settled the matter.
            if (day == kRehearsalDay) scheduleOnce([this](float dt) { showReviewAlert(dt); }, kReviewDelay, "review");
            return;
    }
}

void GameScene::createDeliveryEvent(int event) {
    if (const DeliveryRow* row = deliveryFor(event)) showTexts(deliveryTexts(*row), row->tag);
}

// Delegate and tag are set before startTypewrite, since the call-backs find out by the tag which
// dialogue is running. The box is raised by the banner's height so that the banner doesn't cover
// it.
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

// Plays what goes with a text as it begins; index counts from 0 within the run. Nothing here
// changes the game state, which is left to didEndAllTexts, eat and the code that starts the run.
void GameScene::didStartTypingText(int index, int tag) {
    if (isDeliveryRun(tag)) {
        if (index == 0) Common::playSE("chime.mp3");
        // She is out of the room during text 2, the row of dots, and comes back with text 3, when
        // the parcel is to be opened.
        if (index == 1 && character) character->moveOutOfRoom();
        if (index == 3 && character) character->moveInRoom();
        if (index == 6) {
            const bool dunning = tag == RunDeliveryDunning;
            Common::playSE(dunning ? "buu.mp3" : "pinpon.mp3");
            if (character) dunning ? character->tumble() : character->jump();
        }
        return;
    }
    // Text 1 is the line about the wasted day; this run has no text 2, so its sound can't be
    // handled below.
    if (index == 1 && tag == RunNoMotivation) Common::playSE("buu.mp3");
    if (index != 2) return;
    switch (tag) {
        case RunGoodCondition: Common::playSE("pinpon.mp3"); break;
        case RunPuddingGood:
        case RunRiceBallsGood:
        case RunPuddingBad:
        case RunRiceBallsBad: {
            // eat has already stored the new energy, but the bar is brought up to date only now,
            // together with the text that tells the result. For rice balls the energy is unchanged
            // and this has no visible effect.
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
    // The finished box goes first because some cases open a new one through showTexts. Removing by
    // name afterwards could take away the new box instead.
    removeChildByName(TypeWriteSprite::kName);
    DataManager* data = game();
    switch (tag) {
        case RunFirstDay:
            data->setDayEventDone();
            createTabMenu();
            // In the first generation the player gets the hint about the rules. Later generations
            // get the review prompt, and once that has been settled an interstitial takes its
            // place. The menu is already built behind whichever appears.
            if (data->getRebornCount() == 0) {
                showTips();
            } else if (!data->getReview()) {
                showReviewAlert(0.f);
            } else {
                InterstitialBridge::showIS();
            }
            return;
        case RunChampionship:
        // The event is not marked done here; the room simply gives way to the stadium scene.
        case RunRehearsal: leaveRoomFor(ZwoopScene::createScene(), 1.0f, true); return;
        case RunDeliveryDopeG:
            // Marking the event done and handing over the goods form one grouped change, so that a
            // delivery isn't recorded as done without its contents, or the other way round. The
            // DVD and reminder cases below follow the same pattern.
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
                // The loss goes through the energy bar when there is one, so the display follows.
                // Without a bar the 10 points are taken from the stored energy directly.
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
                         L("Looks like something good is inside.\nWatch the video?",
                           "何か良いものが入っていそうだ。\n動画を見てみますか？"),
                         L("Watch", "見る"), L("Pass", "やめておく"));
            return;
        case RunPuddingFound:
            showQuestion(AlertPudding, "",
                         L("A tasty-looking pudding.\nBest before: who knows?",
                           "おいしそうなプリン。\n賞味期限は不明。"),
                         L("Eat", "食べる"), L("Pass", "やめておく"));
            return;
        case RunRiceBallsFound:
            showQuestion(AlertRiceBalls, "",
                         L("Meat rice balls... yum!\nBest before: who knows?",
                           "おいしそうな肉おにぎり。\n賞味期限は不明。"),
                         L("Eat", "食べる"), L("Pass", "やめておく"));
            return;
        case RunGymInvitation:
            showQuestion(AlertGymInvitation, "",
                         L("A shady invitation.\nGo to the secret gym?", "怪しい招待状。\n隠れジムに行く？"),
                         L("Go!", "行く！"), L("Pass", "やめておく"));
            return;
        case RunGoodCondition:
        case RunPuddingGood:
        case RunPuddingBad:
        case RunRiceBallsGood:
        // Nothing is left to apply in these runs: eat stored its effect before the texts began,
        // and good condition was recorded in createDayEvent. Only the menu is still to come.
        case RunRiceBallsBad: createTabMenu(); return;
        case RunRandomAnnounced: randomAction(); return;
        case RunNoMotivation:
        // randomAction has already moved the calendar on a day, so the new room opens on the next
        // day with that day's event.
        case RunPrizeCompetition: leaveRoomFor(GameScene::createScene(), 0.3f, false); return;
        case RunRandomTraining: leaveRoomFor(TrainingScene::createScene(zw::randomInt(0, 5)), 0.3f, false); return;
        default: return;
    }
}

void GameScene::eat(bool pudding) {
    DataManager* data = game();
    std::vector<std::string> texts = {L("...Munch, munch.", "...もぐもぐ。")};
    // An even chance, unless the luck item is held, in which case the result is good whatever was
    // drawn. The item is not used up.
    const bool good = zw::randomInt(0, 1) == 0 || data->getItemCount(kLuckItem) >= 1;
    texts.push_back(good ? L("...Mm!\nDelicious!", "...う！\nうまい！") : L("...Ugh!\nYuck!", "...う！\nうげぇ！"));
    int tag = 0;
    // The effect is stored before the dialogue starts, so the outcome is settled while the texts
    // play and the tag only selects the reaction. With energy at 50, a good pudding passes 70 to
    // setHp and a bad one 30; rice balls move the body value by 3 either way.
    data->groupedChange([&] {
        if (pudding) {
            data->setHp(data->getHp() + (good ? 20.f : -20.f));
        } else {
            data->setPower(data->getPower() + (good ? 3 : -3));
        }
        data->setDayEventDone();
    });
    if (pudding) {
        texts.push_back(good ? L("(Energy recovered.)", "(体力が回復しました。)") : L("(Energy fell.)", "(体力が減少しました。)"));
        tag = good ? RunPuddingGood : RunPuddingBad;
    } else {
        texts.push_back(good ? L("(Body went up by 3!)", "(体が3上がった！)") : L("(Body went down by 3.)", "(体が3下がった。)"));
        tag = good ? RunRiceBallsGood : RunRiceBallsBad;
    }
    showTexts(texts, tag);
}

void GameScene::showTips() {
    // A notice without a delegate: closing it calls nothing back, so the menu must already be
    // there, as it is after the first-day run.
    CustomAlert* tips = CustomAlert::create(
        L("Lady's Tips", "おなごのヒント"),
        L("Like to read the rules\nbefore you play?\nSee \"How to play\"\nin the Settings menu.",
          "説明を見てからプレイするタイプの人は設定メニューからプレイ方法を見てね。"),
        AlertNotice, nullptr, L("OK", "オッケー"));
    if (tips) tips->show();
}

void GameScene::showQuestion(int tag, const std::string& title, const std::string& message, const std::string& yes,
                             const std::string& no) {
    if (CustomAlert* alert = CustomAlert::create(title, message, tag, this, yes, no)) alert->show();
}

void GameScene::didDismissWithButtonIndex(int tag, int buttonIndex) {
    DataManager* data = game();
    // Button 0 is the affirmative one in each alert that uses this room as its delegate. Any other
    // index counts as a refusal, and only the review prompt tells the others apart.
    const bool yes = buttonIndex == 0;
    switch (tag) {
        case AlertHeal:
            if (yes) leaveRoomFor(BreakScene::createScene(BreakTypeSleep), 0.3f, false);
            return;
        case AlertRandom:
            if (!yes) return;
            // The menu goes away so that no other choice can be made while the whim plays out. The
            // pointer is cleared too, since tabTapped and createTabMenu both go by it. It isn't
            // rebuilt, because each outcome of randomAction ends in leaving the room.
            if (tabMenu) {
                tabMenu->removeFromParent();
                tabMenu = nullptr;
            }
            showTexts({L("Whim it is! Now what..?", "よーし気分に任せよう。\nさてどうしようかな..？")}, RunRandomAnnounced);
            return;
        case AlertReview:
            // Buttons 0 and 1 both set the review flag, which silences the prompt from then on.
            // Button 2, "Maybe later", leaves it unset, so the prompt can come back.
            if (buttonIndex == 0) {
                data->setReview(true);
                NativeBridge::openUrl(BuildSettings::getReviewPageAddress());
            } else if (buttonIndex == 1) {
                data->setReview(true);
            }
            return;
        case AlertPostcard:
            // The envelope is used up whether or not the video is watched, and also if the video
            // fails. The result of the video arrives later through didCloseRewardMovie, while the
            // menu is already showing.
            data->setDayEventDone();
            if (yes) RewardMovieManager::sharedManager()->play();
            createTabMenu();
            return;
        case AlertPudding:
        case AlertRiceBalls:
            if (yes) {
                // No menu here: eat starts another dialogue, and didEndAllTexts opens the menu
                // when that one ends. eat also marks the event done.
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
        // Four medals are certain and the draw adds to them: a draw of 3 gives 7.
        const int medals = zw::randomInt(0, 4) + 4;
        game()->groupedChange([&] { game()->setMedal(game()->getMedal() + medals); });
        // The label is refreshed after the medals are stored, so that it shows the new total.
        if (topBar) topBar->reloadMedalLabel();
        // The localised text is itself the format string, so each language must contain exactly
        // one %d.
        rewardMessage = zw::format(L("%d medals were inside!\nLucky!", "カネが%d枚入っていた！\nラッキー！").c_str(), medals);
        if (CustomAlert* alert = CustomAlert::create(L("Unsealed!", "解除完了！"), rewardMessage,
                                                     AlertNotice, nullptr, L("Close", "閉じる")))
            alert->show();
        return;
    }
    rewardMessage = L("It wouldn't open.\nSorry...", "解除に失敗した。\nごめんなさい。。");
    if (CustomAlert* alert =
            CustomAlert::create(L("Still Sealed", "解除失敗"), rewardMessage, AlertNotice, nullptr, L("Close", "閉じる")))
        alert->show();
}

// ---- the action menu ---------------------------------------------------------------

void GameScene::createTabMenu() {
    // More than one path of a visit can ask for the menu; a second one would lie over the first
    // and add a second key listener.
    if (tabMenu) return;  // one menu per room
    const zw::Size size = getContentSize();
    // Each tab takes 90 percent of a fifth of the width, and the remainder is shared out as six
    // equal gaps. On a 640-wide layer w is 115.2, the five tabs take 576 and each gap is 64 / 6,
    // about 10.7.
    const float w = size.width / static_cast<float>(kTabCount) * 0.9f;
    const bool japanese = Common::judgeLanguageIsJapanese();
    std::vector<zw::MenuItem*> items;
    for (int i = 0; i < kTabCount; ++i) {
        const std::string file = zw::format(japanese ? "tab_%d.png" : "tab_en_%d.png", i);
        zw::Sprite* normal = zw::Sprite::create(file);
        zw::Sprite* pressed = zw::Sprite::create(file);
        // If either picture is missing, both are replaced by plain squares of the tab's width, so
        // the tab keeps its place and can still be tapped.
        if (!normal || !pressed) {
            zw::log("GameScene: tab picture %s could not be loaded", file.c_str());
            normal = zw::Sprite::createPlain(zw::Size(w, w));
            pressed = zw::Sprite::createPlain(zw::Size(w, w));
        }
        pressed->setOpacity(kTabPressedOpacity);
        // The index is captured by value, as the loop variable is gone by the time a tap arrives.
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
    // The menu starts invisible and fades in. tabTapped goes by this same opacity and ignores
    // input until it has reached 255.
    tabMenu->setOpacity(0);
    addChild(tabMenu);
    tabMenu->runAction(zw::fadeIn(kMenuFadeSeconds));

    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key key) { return tabKey(zw::keyDigit(key)); };
    // The listener is registered against the menu node, tying the digit keys to the menu and not
    // to the room.
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, tabMenu);
}

// Returns whether the key was taken. Keys 1 to 5 map to tabs 0 to 4, so key 4 opens the status
// screen. While the training choice is open the digits are declined, so they don't act on the menu
// underneath. A digit pressed during the fade counts as taken although tabTapped ignores it.
bool GameScene::tabKey(int digit) {
    if (digit < 1 || digit > kTabCount) return false;
    if (trainingChoiceOpen()) return false;
    tabTapped(digit - 1);
    return true;
}

// The RefPtr keeps the layer alive after it has been closed, so the pointer alone proves nothing.
// A layer that still has a parent is open.
bool GameScene::trainingChoiceOpen() const { return trainingChoice && trainingChoice->getParent(); }

void GameScene::tabTapped(int tab) {
    // The test of leaving also keeps a late tap from building another scene, which the calls below
    // would do before leaveRoomFor could refuse it.
    if (!tabMenu || tabMenu->getOpacity() != 255 || leaving) return;  // still fading in
    Common::playSE("p.mp3");
    switch (tab) {
        case 0:
            if (trainingChoiceOpen()) return;
            if (zw::Node* layer = TrainingChoiceLayer::create()) {
                // Layer 20 puts the choice above the top bar and the icon strip, which are both at
                // 10.
                trainingChoice = layer;
                addChild(layer, 20);
            }
            return;
        case 1:
            // The same words in both languages.
            showQuestion(AlertRandom, L("Random", "ランダム"), L("Act on a whim today?", "気分に任せて行動する？"),
                         L("Yes", "Yes"), L("No", "No"));
            return;
        case 2:
            showQuestion(AlertHeal, L("Heal", "体力を回復"), L("Call it a day and go to bed?", "今日はもう寝る？"),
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
            showTexts({L("...No motivation at all.\nI'll just zone out!", "...何もやる気起きないし、ボーッとしよ！"),
                       L("(A whole day wasted.)", "(1日をムダにしました。)")},
                      RunNoMotivation);
            return;
        case 2: leaveRoomFor(PachiScene::createScene(), 1.0f, true); return;
        case 3: leaveRoomFor(RemodelingScene::createScene(), 1.0f, true); return;
        case 4: leaveRoomFor(ShopScene::createScene(), 1.0f, true); return;
        case 5:
            showTexts({L("...Maybe I'll do some serious training.", "...真面目に修行しようかな。"),
                       L("Alright, let's get to it!", "よーし早速やるぞー！")},
                      RunRandomTraining);
            return;
        default: {
            // Drawn from the four welcome deliveries; the debt reminder is left out.
            const DayEvent prize =
                data->getRandomDayEvent({DayEventDopeG, DayEventHeartDVD, DayEventTechDVD, DayEventPowerDVD});
            data->groupedChange([&] {
                // The day moves first, so getDay on the next line already gives the new one. A
                // draw made on day 12 puts the prize on day 13, and the room opened after the
                // dialogue plays its delivery.
                data->setDay(data->getDay() + 1);
                data->setDayEvent(prize, data->getDay());
            });
            showTexts({L("...I'll try a prize draw!", "...懸賞でもするか！"),
                       L("Right, postcard time!\nGo, go, go~!", "よーし早速ハガキを書くぞ！オラオラ〜！"),
                       L("Hope I win something~", "何か当たるといいな〜")},
                      RunPrizeCompetition);
            return;
        }
    }
}

// ---- review prompt, house icon, leaving ------------------------------------------------

void GameScene::showReviewAlert(float /*elapsed*/) {
    if (game()->getReview()) return;
    CustomAlert* alert = CustomAlert::create(
        L("A Lady's Desire", "おなごの欲望"),
        L("Thanks for playing!\nWould you mind reviewing the app?",
          "プレイありがとう！\nもし良かったらアプリのレビューをしてくれないかな？"),
        AlertReview, this, L("Yes", "してやる"), L("Don't ask again", "二度と表示しない"), L("Maybe later", "また今度"));
    if (alert) alert->show();
}

void GameScene::showHouseIcon() {
    zw::Sprite* strip =
        FireBaseBridge::getInstance()->getIconBanner(zw::Size(kIconBannerWidth, kIconBannerHeight), kIconBannerCount);
    if (!strip) return;
    const zw::Size size = getContentSize();
    // The strip's size is in units of the 640-wide room: it grows with the room's picture.
    strip->setScale(size.width / kRoomDesignWidth);
    // Measured after scaling, so the strip sits flush with the right edge and just below the bar.
    // On a 1280-wide room the scale is 2; a strip 200 wide then measures 400, and its centre is at
    // x = 1080.
    const zw::Size own = strip->getBoundingBox().size;
    const float bar = topBar ? topBar->getContentSize().height : 0.f;
    strip->setPosition(size.width - own.width / 2.f, size.height - bar - own.height / 2.f);
    strip->setName(kIconBannerName);
    addChild(strip, 10);
    // Remembered so that the destructor can tell whether the bridge's current strip is still this
    // room's own.
    iconBanner = strip;
}

// The first request wins: once leaving is set, later ones are dropped, so two transitions can't be
// started from one room. A null scene is ignored without setting the flag, which leaves the room
// usable. white selects the colour of the fade, black being the other choice.
void GameScene::leaveRoomFor(zw::Scene* next, float seconds, bool white) {
    if (leaving || !next) return;
    leaving = true;
    zw::Director::instance().replaceScene(next, seconds, white ? zw::Color3B::WHITE : zw::Color3B::BLACK);
}
