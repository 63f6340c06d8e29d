// The heroine's room: what each day event starts, what the end of each run and
// each answer stores, the sounds and moves at their texts, eating, the video's
// reward, the random action for every draw, the menu and its keys, the review
// prompt and the house-ad strip.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "PhysicalBar.h"
#include "TopBarSprite.h"
#include "host/HostRegistry.h"
#include "host/RecordingHost.h"
#include "room_fixture.h"
#include "zw/Action.h"
#include "zw/Label.h"
#include "zw/FileUtils.h"
#include "zw/Sprite.h"

namespace {

using Kind = host::RecordingRewardVideoSdk::Call::Kind;

// Looks through every call recorded since the SDK double was last cleared, so a false answer
// speaks for one case only when clear() came before it.
bool sdkCalled(const host::RecordingRewardVideoSdk& sdk, Kind kind) {
    const auto& calls = sdk.calls();
    return std::any_of(calls.begin(), calls.end(), [kind](const auto& c) { return c.kind == kind; });
}

// ---- entering: what each event starts ----------------------------------------------

TEST_F(RoomTest, EachEventStartsItsRunOrOnlyTheMenu) {
    using Texts = std::vector<std::string>;
    // The four texts that open every delivery; the parcel's own three follow as texts 4 to 6,
    // which is why a delivery has seven in all.
    const Texts door = {"(Ding-dong! Delivery!)", "Coming!\nJust a sec!", "................",
                        "Phew. What could it be?\nLet's open it up."};
    const auto delivery = [&door](Texts own) {
        Texts all = door;
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    const Texts oldFood = {"Looks pretty old...\nWhat should I do?"};
    struct Case {
        const char* what;
        int day;
        int event;
        int run;          // tag of the dialogue started, -1 for none
        int storedAfter;  // today's calendar entry once entered
        Texts texts;      // what the dialogue shows, in order
        // The members from here on have defaults, so a row spells out just what differs from a
        // ready video, no remodelling, no log line and English.
        bool videoReady = true;
        RemodelState remodel = RemodelNone;
        const char* logLine = nullptr;
        const char* language = "en";
    };
    // Several events appear twice because something besides the event decides. The postcard needs
    // a ready video, and the gym invitation is passed over once the gym is complete or closed.
    // Good condition is stored as announced on entering, so its second row has no run. An event
    // number without a meaning, such as 99 or -4, leaves the menu up, keeps its stored value and
    // is logged.
    const Case cases[] = {
        {"no event", 3, DayEventNone, -1, DayEventNone, {}},
        {"first day", 1, DayEventFirstDay, GameScene::RunFirstDay, DayEventFirstDay,
         {"Alright!\nFrom today, I get ready for the championship!",
          "It's on day 30.\nTill then I train,\ntrain, TRAIN!"}},
        {"championship", 30, DayEventChampionship, GameScene::RunChampionship, DayEventChampionship,
         {"(Championship day)", "...The time has come!\nOff to the stadium!"}},
        {"Dope-G", 3, DayEventDopeG, GameScene::RunDeliveryDopeG, DayEventDopeG,
         delivery({"Whoa! It's a Dope-G!", "I'll drink it when I'm tired!", "(Got a Dope-G.)"})},
        {"heart DVD", 3, DayEventHeartDVD, GameScene::RunDeliveryHeartDVD, DayEventHeartDVD,
         delivery({"Whoa! A DVD:\n\"Mr. Zwoop's Heart\"!\n(He's a Zwoop superstar.)",
                   "Let's watch it now!\nHmm, hmm... Ooh!", "(His big heart moved me.\nHeart went up by 3.)"})},
        {"technique DVD", 3, DayEventTechDVD, GameScene::RunDeliveryTechDVD, DayEventTechDVD,
         delivery({"Whoa! A DVD:\n\"Mr. Zwoop's Technique\"!\n(He's a Zwoop superstar.)",
                   "Let's watch it now!\nHmm, hmm... Ooh!", "(Dazzled by his moves!\nTechnique went up by 3.)"})},
        {"power DVD", 3, DayEventPowerDVD, GameScene::RunDeliveryPowerDVD, DayEventPowerDVD,
         delivery({"Whoa! A DVD:\n\"Mr. Zwoop's Body\"!\n(He's a Zwoop superstar.)",
                   "Let's watch it now!\nHmm, hmm... Ooh!", "(Those muscles! So hot!\nBody went up by 3.)"})},
        {"postcard, video ready", 9, DayEventPostcard, GameScene::RunPostcard, DayEventPostcard,
         {"...An envelope arrived.", "...Let's see?\n'Watch a video to open!'\nSeriously..?"}},
        {"postcard, no video", 9, DayEventPostcard, -1, DayEventPostcard, {}, false, RemodelNone,
         "動画取得できていません。"},
        {"dunning letter", 3, DayEventDunningLetter, GameScene::RunDeliveryDunning, DayEventDunningLetter,
         delivery({"Uh-oh...\nIt's a debt reminder...", "Yikes, that much...?\nSigh... I'm exhausted...",
                   "(Energy fell.)"})},
        {"good condition", 3, DayEventGoodCondition, GameScene::RunGoodCondition, DayEventGoodConditionAnnounced,
         {"...Oh! I feel great today!", "Might be a perfect day for training!", "(Training success rate went up.)"}},
        {"good condition announced", 3, DayEventGoodConditionAnnounced, -1, DayEventGoodConditionAnnounced, {}},
        {"pudding", 3, DayEventPudding, GameScene::RunPuddingFound, DayEventPudding,
         {"...Oh right, there's a pudding in the fridge.", oldFood[0]}},
        {"meat rice balls", 3, DayEventRiceBalls, GameScene::RunRiceBallsFound, DayEventRiceBalls,
         {"...Oh right, there are meat rice balls in the fridge.", oldFood[0]}},
        {"meat rice balls, in Japanese", 3, DayEventRiceBalls, GameScene::RunRiceBallsFound, DayEventRiceBalls,
         {"...そういえば冷蔵庫に肉おにぎりがあったな。", "結構古そうだけど、どうしよう？"}, true, RemodelNone, nullptr, "ja"},
        {"pudding, in Japanese", 3, DayEventPudding, GameScene::RunPuddingFound, DayEventPudding,
         {"...そういえば冷蔵庫にプリンがあったな。", "結構古そうだけど、どうしよう？"}, true, RemodelNone, nullptr, "ja"},
        {"rehearsal", 10, DayEventRehearsal, GameScene::RunRehearsal, DayEventRehearsal,
         {"Looks like there's a rehearsal for the Zwoop Championship today.",
          "Maybe I'll give it a try.\nIt's at the stadium.\nLet's go!"}},
        {"done", 3, DayEventDone, -1, DayEventDone, {}},
        {"gym invitation", 3, DayEventGymInvitation, GameScene::RunGymInvitation, DayEventGymInvitation,
         {"...A letter arrived.", "...Let's see?\n'Secret Gym Invitation'\nSeriously..?"}},
        {"invitation, gym complete", 3, DayEventGymInvitation, -1, DayEventGymInvitation, {}, true, RemodelComplete},
        {"invitation, gym closed", 3, DayEventGymInvitation, -1, DayEventGymInvitation, {}, true, RemodelClosed},
        {"event past the table", 3, 99, -1, 99, {}, true, RemodelNone, "unknown event 99"},
        {"negative event", 3, -4, -1, -4, {}, true, RemodelNone, "unknown event -4"},
    };
    for (const Case& c : cases) {
        setLanguage(c.language);
        // Everything the room looks at is set again for each row before enter(), because the
        // dialogue is chosen while entering and an earlier row's closed gym would otherwise carry
        // over.
        game()->setRemodel(c.remodel);
        rewardVideoSdk().setPrepared(c.videoReady);
        logs().clear();
        enter(c.day, c.event);
        EXPECT_EQ(runTag(), c.run) << c.what;
        EXPECT_EQ(shownTexts(), c.texts) << c.what;
        // Menu and dialogue exclude each other on entering: either a run is on, or its tag is -1
        // and the menu is up.
        EXPECT_EQ(menuShown(), c.run < 0) << c.what;
        EXPECT_EQ(game()->getTodayEvent(), c.storedAfter) << c.what;
        EXPECT_EQ(alert(), nullptr) << c.what;
        if (c.logLine) {
            EXPECT_TRUE(logs().contains(c.logLine)) << c.what;
        }
    }
}

TEST_F(RoomTest, ADayOutsideTheCycleShowsTheMenuWithOneLogLine) {
    for (int day : {0, 31, -2}) {
        logs().clear();
        game()->setDay(day);
        runScene(GameScene::createScene());
        EXPECT_TRUE(menuShown()) << day;
        EXPECT_EQ(runTag(), -1) << day;
        const auto& lines = logs().lines();
        // Counting the matches, rather than asking whether the log contains one, also notices a
        // warning that is repeated.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("outside 1..30") != std::string::npos; }),
                  1)
            << day;
    }
}

TEST_F(RoomTest, AHandEditedCalendarShowsTheMenu) {
    game()->setDay(3);
    // The data manager goes first, so that the next use has to load the calendar from the edited
    // file instead of going on with entries in memory.
    DataManager::destroyForTests();
    const std::string path = dataDir() + DataManager::kDayEventsFile;
    std::string text = zw::FileUtils::instance().getStringFromFile(path);
    // With the tag included, 3 can't match inside the key of day 13 or 23.
    const std::string day3 = "<key>3</key>";
    const auto at = text.find(day3);
    ASSERT_NE(at, std::string::npos);
    // Skips the value's opening tag: the inner find gets its first bracket, the outer one the
    // bracket that ends it. The next line then finds the end of the closing tag, so the span from
    // the key to there holds the whole value element.
    const auto end = text.find('>', text.find('<', at + day3.size()) + 1);
    const auto close = text.find('>', end + 1);
    // The length runs from just behind the key up to and including the last bracket, hence the +
    // 1. A text now stands where the calendar holds a number.
    text.replace(at + day3.size(), close + 1 - (at + day3.size()), "<string>pudding?</string>");
    ASSERT_TRUE(zw::FileUtils::instance().writeStringToFile(text, path));
    logs().clear();
    runScene(GameScene::createScene());
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(runTag(), -1);
    EXPECT_EQ(alert(), nullptr);
    // The launch's check of the calendar repairs the entry, with its own line.
    EXPECT_TRUE(logs().contains("calendar day 3 held the text 'pudding?'"));
}

TEST_F(RoomTest, TheRoomIsBuiltAsDescribed) {
    GameScene* r = enter(3, DayEventNone);
    EXPECT_EQ(zw::Director::instance().getRunningScene()->getName(), "Game");
    EXPECT_EQ(r->getColor(), zw::Color3B(153, 204, 255));
    zw::Node* picture = r->getChildByName("room");
    ASSERT_NE(picture, nullptr);
    // The picture may stick out over the screen, but none of its four edges may leave a gap inside
    // 640 x 1136.
    const zw::Rect covered = picture->getBoundingBox();
    EXPECT_LE(covered.getMinX(), 0.f);
    EXPECT_LE(covered.getMinY(), 0.f);
    EXPECT_GE(covered.getMaxX(), 640.f);
    EXPECT_GE(covered.getMaxY(), 1136.f);
    ASSERT_NE(r->getTopBar(), nullptr);
    // The bar is flush with the top edge and takes one eighth of the height, 142 of 1136.
    EXPECT_FLOAT_EQ(r->getTopBar()->getBoundingBox().getMaxY(), 1136.f);
    EXPECT_FLOAT_EQ(r->getTopBar()->getBoundingBox().size.height, 1136.f * 0.125f);
    ASSERT_NE(r->getCharacter(), nullptr);
    EXPECT_EQ(r->getCharacter()->getClothes(), CrothesEveryday);
    EXPECT_EQ(audio().currentMusic().find("room_bgm.mp3") != std::string::npos, true);
    // The room has registered itself for the video's call-backs by the time it is entered, even on
    // a day without a postcard.
    EXPECT_EQ(RewardMovieManager::sharedManager()->getDelegate(), r);
}

// ---- the end of each run ----------------------------------------------------------------

TEST_F(RoomTest, TheEndOfEachRunStoresItsEffectAndGoesOn) {
    struct Case {
        const char* what;
        int day;
        int event;
        // Expected changes from a starting value of 100, which leaves room in both directions so
        // that no limit blurs a change of 3.
        int heart = 0, tech = 0, power = 0;  // changes
        float hp = 0.f;
        int dopeG = 0;
        // Unless a row says otherwise, the day's event is used up when its run ends.
        int storedAfter = DayEventDone;
        bool menu = true;
        int alertAfter = -1;
        int reborn = 0;
        bool review = false;
    };
    // The first day ends in three ways: tips in the first generation, the review prompt in a later
    // one, or, if that one has the review flag set, a full-screen advertisement and no alert.
    // Events that end in a question keep their stored value and hold the menu back, because the
    // answer is still open.
    const Case cases[] = {
        {"first day, first generation", 1, DayEventFirstDay, 0, 0, 0, 0.f, 0, DayEventDone, true, GameScene::AlertNotice},
        {"first day, later generation", 1, DayEventFirstDay, 0, 0, 0, 0.f, 0, DayEventDone, true, GameScene::AlertReview,
         2},
        {"first day, reviewed", 1, DayEventFirstDay, 0, 0, 0, 0.f, 0, DayEventDone, true, -1, 2, true},
        {"Dope-G", 3, DayEventDopeG, 0, 0, 0, 0.f, 1},
        {"heart DVD", 3, DayEventHeartDVD, 3},
        {"technique DVD", 3, DayEventTechDVD, 0, 3},
        {"power DVD", 3, DayEventPowerDVD, 0, 0, 3},
        {"dunning letter", 3, DayEventDunningLetter, 0, 0, 0, -10.f},
        {"good condition", 3, DayEventGoodCondition, 0, 0, 0, 0.f, 0, DayEventGoodConditionAnnounced},
        {"postcard", 9, DayEventPostcard, 0, 0, 0, 0.f, 0, DayEventPostcard, false, GameScene::AlertPostcard},
        {"pudding", 3, DayEventPudding, 0, 0, 0, 0.f, 0, DayEventPudding, false, GameScene::AlertPudding},
        {"meat rice balls", 3, DayEventRiceBalls, 0, 0, 0, 0.f, 0, DayEventRiceBalls, false, GameScene::AlertRiceBalls},
        {"gym invitation", 3, DayEventGymInvitation, 0, 0, 0, 0.f, 0, DayEventGymInvitation, false,
         GameScene::AlertGymInvitation},
    };
    // Without a ready video the postcard row would have no run to finish.
    rewardVideoSdk().setPrepared(true);
    for (const Case& c : cases) {
        DataManager* g = game();
        g->setRebornCount(c.reborn);
        g->setReview(c.review);
        g->setHeart(100);
        g->setTech(100);
        g->setPower(100);
        g->setHp(50.f);
        // Item counts build up from row to row, so the gain is measured against the count just
        // before entering.
        const int dopeG = g->getItemCount("3");
        // Cleared per row, or an advertisement launched in a first-day row would count for the
        // later ones.
        recordingHost().clear();
        enter(c.day, c.event);
        finishRun();
        advance(0.5);
        EXPECT_EQ(runTag(), -1) << c.what;
        EXPECT_EQ(g->getHeart(), 100 + c.heart) << c.what;
        EXPECT_EQ(g->getTech(), 100 + c.tech) << c.what;
        EXPECT_EQ(g->getPower(), 100 + c.power) << c.what;
        EXPECT_FLOAT_EQ(g->getHp(), 50.f + c.hp) << c.what;
        EXPECT_EQ(g->getItemCount("3"), dopeG + c.dopeG) << c.what;
        EXPECT_EQ(g->getTodayEvent(), c.storedAfter) << c.what;
        EXPECT_EQ(menuShown(), c.menu) << c.what;
        EXPECT_EQ(alertTag(), c.alertAfter) << c.what;
        const bool interstitial = !recordingHost().callsOf("launchAdmobInterstitial").empty() ||
                                  !recordingHost().callsOf("launchZucksInterstitial").empty();
        EXPECT_EQ(interstitial, c.event == DayEventFirstDay && c.review) << c.what;
        // The last button is the one that declines, or the lone OK, so the next row starts without
        // an open question. The review prompt has three titles and gets answer 2, which leaves its
        // flag unset.
        if (alert()) answer(static_cast<int>(alert()->getButtonTitles().size()) - 1);
    }
}

TEST_F(RoomTest, TheFirstDayTipsAndTheirTexts) {
    enter(1, DayEventFirstDay);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTexts(), (std::vector<std::string>{
                                     "Alright!\nFrom today, I get ready for the championship!",
                                     "It's on day 30.\nTill then I train,\ntrain, TRAIN!"}));
    finishRun();
    advance(0.2);
    EXPECT_EQ(alertTitle(), "Lady's Tips");
    EXPECT_EQ(alert()->getMessage(),
              "Like to read the rules\nbefore you play?\nSee \"How to play\"\nin the Settings menu.");
    EXPECT_EQ(alert()->getButtonTitles(), std::vector<std::string>{"OK"});
    EXPECT_EQ(alert()->getDelegate(), nullptr);
    answer(0);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(RoomTest, ChampionshipAndRehearsalLeaveForTheJumpThroughWhite) {
    for (int day : {30, 10}) {
        const int event = day == 30 ? DayEventChampionship : DayEventRehearsal;
        enter(day, event);
        finishRun();
        expectFade("ZwoopScene", 1.0f, zw::Color3B::WHITE, std::to_string(day));
        // Leaving for the jump doesn't spend the day; it is still 30 or 10 once the fade has been
        // checked.
        EXPECT_EQ(game()->getDay(), day);
    }
}

TEST_F(RoomTest, EachAnswerOfTheDayEventAlerts) {
    const char* const postcard = "Looks like something good is inside.\nWatch the video?";
    const char* const invitation = "A shady invitation.\nGo to the secret gym?";
    struct Case {
        const char* what;
        int event;
        const char* message;
        std::vector<std::string> buttons;
        int button;
        const char* destination;  // nullptr: the menu stays
        bool videoPlayed = false;
    };
    // Eating isn't among the rows, since its result depends on a random draw and has a test of its
    // own.
    const Case cases[] = {
        {"postcard, watch", DayEventPostcard, postcard, {"Watch", "Pass"}, 0, nullptr, true},
        {"postcard, pass", DayEventPostcard, postcard, {"Watch", "Pass"}, 1, nullptr},
        {"pudding, pass", DayEventPudding, "A tasty-looking pudding.\nBest before: who knows?",
         {"Eat", "Pass"}, 1, nullptr},
        {"meat rice balls, pass", DayEventRiceBalls, "Meat rice balls... yum!\nBest before: who knows?",
         {"Eat", "Pass"}, 1, nullptr},
        {"invitation, pass", DayEventGymInvitation, invitation, {"Go!", "Pass"}, 1, nullptr},
        {"invitation, go", DayEventGymInvitation, invitation, {"Go!", "Pass"}, 0, "RemodelingScene"},
    };
    for (const Case& c : cases) {
        rewardVideoSdk().setPrepared(true);
        rewardVideoSdk().clear();
        game()->setHp(50.f);
        game()->setPower(100);
        // Every row plays on day 9, whatever the event, so that the checks below can look up one
        // fixed calendar entry.
        enter(9, c.event);
        finishRun();
        ASSERT_NE(alert(), nullptr) << c.what;
        EXPECT_EQ(alertTitle(), "") << c.what;
        EXPECT_EQ(alert()->getMessage(), c.message) << c.what;
        EXPECT_EQ(alert()->getButtonTitles(), c.buttons) << c.what;
        // What a kill could leave: the days and events at the end of each grouped change.
        std::vector<std::pair<int, int>> groupEnds;
        // Called at the end of each grouped change; it notes the day and day 9's event as they
        // stand at that moment.
        DataManager::setGroupedChangeObserver(
            [&] { groupEnds.emplace_back(game()->getDay(), game()->getDayEvents().at("9").asInt()); });
        answer(c.button);
        // The observer refers to this row's groupEnds, so it has to be removed before the vector
        // goes out of scope.
        DataManager::setGroupedChangeObserver({});
        if (c.destination) {
            // Going to the gym uses the invitation and the day in one change.
            const std::vector<std::pair<int, int>> together = {{10, DayEventDone}};
            // A single entry is expected, with the day already 10 and the event done. Two separate
            // changes would give two entries, and a stop between them could use up one without the
            // other.
            EXPECT_EQ(groupEnds, together) << c.what;
        }
        // The gym spends its day as it is built, so look at day 9 itself.
        EXPECT_EQ(game()->getDayEvents().at("9").asInt(), DayEventDone) << c.what;
        EXPECT_FLOAT_EQ(game()->getHp(), 50.f) << c.what;
        EXPECT_EQ(game()->getPower(), 100) << c.what;
        EXPECT_EQ(sdkCalled(rewardVideoSdk(), Kind::Play), c.videoPlayed) << c.what;
        if (c.destination) {
            expectFade(c.destination, 1.0f, zw::Color3B::WHITE, c.what);
        } else {
            EXPECT_TRUE(menuShown()) << c.what;
        }
    }
}

// ---- sounds and moves at their texts ----------------------------------------------------

TEST_F(RoomTest, DeliveriesPlayEachSoundAndMoveOnceAtItsText) {
    struct Case {
        int event;
        const char* lastSound;
        bool tumbles;
    };
    // The DVD ends in a jump and the debt reminder in a tumble; both share the walk to the door
    // and back.
    for (const Case& c : {Case{DayEventHeartDVD, "pinpon.mp3", false}, Case{DayEventDunningLetter, "buu.mp3", true}}) {
        GameScene* r = enter(3, c.event);
        CharacterSprite* heroine = r->getCharacter();
        const float home = heroine->getPositionX();
        const float floor = heroine->getPositionY();
        std::vector<std::vector<std::string>> soundsAt;  // effects heard by the start of each text
        std::vector<float> xAt;
        for (int text = 0; text < 7; ++text) {
            if (text > 0) nextText();
            // Copied before any time passes, so a sound that came late would be missing from this
            // text's list.
            soundsAt.push_back(audio().effects());
            stepFrame(0.3f);
            // 0.3 seconds in, the last move is still under way, so it can be told apart: the
            // tumble turns her without lifting her, the jump lifts her without turning her.
            if (text == 6) {
                EXPECT_EQ(heroine->getRotation() != 0.f, c.tumbles) << c.event;
                EXPECT_EQ(heroine->getPositionY() > floor, !c.tumbles) << c.event;
            }
            // Lets the move finish, 1.3 seconds after the text began, so that the position noted
            // next is a resting one.
            stepFrame(1.0f);
            xAt.push_back(heroine->getPositionX());
        }
        // Each text's own sound, plus the box's "p.mp3" for every tap that went on.
        const std::vector<std::vector<std::string>> expected = {
            {"chime.mp3"},
            {"chime.mp3", "p.mp3"},
            {"chime.mp3", "p.mp3", "p.mp3"},
            {"chime.mp3", "p.mp3", "p.mp3", "p.mp3"},
            {"chime.mp3", "p.mp3", "p.mp3", "p.mp3", "p.mp3"},
            {"chime.mp3", "p.mp3", "p.mp3", "p.mp3", "p.mp3", "p.mp3"},
            {"chime.mp3", "p.mp3", "p.mp3", "p.mp3", "p.mp3", "p.mp3", "p.mp3", c.lastSound},
        };
        EXPECT_EQ(soundsAt, expected) << c.event;
        EXPECT_NEAR(xAt[0], home, 0.01f);
        EXPECT_NEAR(xAt[1], home + 640.f, 0.01f) << "out of the room at text 1";
        EXPECT_NEAR(xAt[2], home + 640.f, 0.01f);
        EXPECT_NEAR(xAt[3], home, 0.01f) << "back in at text 3";
        EXPECT_NEAR(xAt[6], home, 0.01f);
    }
}

TEST_F(RoomTest, GoodConditionAndNoMotivationSoundAtTheirTexts) {
    enter(3, DayEventGoodCondition);
    nextText();
    EXPECT_EQ(audio().effects(), std::vector<std::string>{"p.mp3"});
    nextText();
    // The success sound belongs to the third text, so it comes after the second tap and not with
    // the announcement before it.
    EXPECT_EQ(audio().effects(), (std::vector<std::string>{"p.mp3", "p.mp3", "pinpon.mp3"}));
    finishRun();
    // The day stays announced: the next visit has no run.
    enter(3, game()->getTodayEvent());
    EXPECT_EQ(runTag(), -1);
    EXPECT_TRUE(menuShown());
}

// ---- eating --------------------------------------------------------------------------------

TEST_F(RoomTest, EatingOutcomesWithAndWithoutTheLuckItem) {
    struct Case {
        const char* what;
        bool pudding;
        // 0 finds the food good and 1 finds it bad, unless a luck item turns the result.
        int draw;
        int luck;
        float hpBefore;
        int run;
        float hpAfter;
        int powerAfter;
        const char* sound;
        const char* text1;
        const char* text2;
    };
    const char* const yum = "...Mm!\nDelicious!";
    const char* const yuck = "...Ugh!\nYuck!";
    const char* const energyUp = "(Energy recovered.)";
    const char* const energyDown = "(Energy fell.)";
    // Pudding moves energy by 20 and meat moves the body value by 3. Near the limits energy stops:
    // 90 + 20 gives 100 and 10 - 20 leaves 0.01. A luck item makes the bad draw good, and the row
    // with two of them shows that a second one neither adds to the gain nor gets used up.
    const Case cases[] = {
        {"pudding, good draw", true, 0, 0, 50.f, GameScene::RunPuddingGood, 70.f, 100, "pinpon.mp3", yum, energyUp},
        {"pudding, bad draw", true, 1, 0, 50.f, GameScene::RunPuddingBad, 30.f, 100, "buu.mp3", yuck, energyDown},
        {"pudding, bad draw, lucky", true, 1, 1, 50.f, GameScene::RunPuddingGood, 70.f, 100, "pinpon.mp3", yum,
         energyUp},
        {"pudding, good, full energy", true, 0, 0, 90.f, GameScene::RunPuddingGood, 100.f, 100, "pinpon.mp3", yum,
         energyUp},
        {"pudding, bad, little energy", true, 1, 0, 10.f, GameScene::RunPuddingBad, 0.01f, 100, "buu.mp3", yuck,
         energyDown},
        {"meat, good draw", false, 0, 0, 50.f, GameScene::RunRiceBallsGood, 50.f, 103, "pinpon.mp3", yum,
         "(Body went up by 3!)"},
        {"meat, bad draw", false, 1, 0, 50.f, GameScene::RunRiceBallsBad, 50.f, 97, "buu.mp3", yuck,
         "(Body went down by 3.)"},
        {"meat, bad draw, lucky", false, 1, 2, 50.f, GameScene::RunRiceBallsGood, 50.f, 103, "pinpon.mp3", yum,
         "(Body went up by 3!)"},
    };
    for (const Case& c : cases) {
        DataManager* g = game();
        // addItem() takes a difference, so this brings the count to exactly c.luck: going from a
        // lucky row with 1 to a row with 0 adds -1.
        g->addItem("7", c.luck - g->getItemCount("7"));
        g->setHp(c.hpBefore);
        g->setPower(100);
        enter(3, c.pudding ? DayEventPudding : DayEventRiceBalls);
        finishRun();
        // Queued after the run and before the answer, because the food is decided at the moment
        // she chooses to eat.
        scriptRandom({c.draw});
        answer(0);
        // The outcome is stored before its run is shown.
        EXPECT_EQ(runTag(), c.run) << c.what;
        EXPECT_FLOAT_EQ(g->getHp(), c.hpAfter) << c.what;
        EXPECT_EQ(g->getPower(), c.powerAfter) << c.what;
        EXPECT_EQ(g->getTodayEvent(), DayEventDone) << c.what;
        EXPECT_EQ(g->getItemCount("7"), c.luck) << c.what << ": the luck item is kept";
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->getTexts().at(0), "...Munch, munch.") << c.what;
        EXPECT_EQ(box()->getTexts().at(1), c.text1) << c.what;
        EXPECT_EQ(box()->getTexts().at(2), c.text2) << c.what;
        // The saved energy has already changed by now; the bar has to show it by the time the
        // third text is reached.
        PhysicalBar* bar = room()->getTopBar()->energyBar;
        const float shownBefore = bar->getPhysicalPoint();
        audio().clear();
        nextText();
        nextText();
        EXPECT_EQ(audio().effects(), (std::vector<std::string>{"p.mp3", "p.mp3", c.sound})) << c.what;
        EXPECT_FLOAT_EQ(bar->getPhysicalPoint(), c.hpAfter) << c.what << " (shown " << shownBefore << " before)";
        finishRun();
        EXPECT_TRUE(menuShown()) << c.what;
    }
}

// ---- the reward video ------------------------------------------------------------------------

TEST_F(RoomTest, TheVideosRewardComesOneFrameAfterItCloses) {
    struct Case {
        bool finished;
        int draw;
        int medals;
        const char* title;
        const char* message;
    };
    // The medals are the draw plus 4, so 0 gives 4 and 4 gives 8. The failed video pays nothing.
    const Case cases[] = {
        {true, 0, 4, "Unsealed!", "4 medals were inside!\nLucky!"},
        {true, 4, 8, "Unsealed!", "8 medals were inside!\nLucky!"},
        {false, 0, 0, "Still Sealed", "It wouldn't open.\nSorry..."},
    };
    const std::string appId = BuildSettings::getRewardVideoAppId();
    for (const Case& c : cases) {
        game()->setMedal(10);
        rewardVideoSdk().setPrepared(true);
        GameScene* r = enter(9, DayEventPostcard);
        finishRun();
        answer(0);
        ASSERT_TRUE(sdkCalled(rewardVideoSdk(), Kind::Play));
        // Has to be in place before the video closes, since the prize is drawn in the frame after
        // it.
        scriptRandom({c.draw});
        // The double's call-backs are fired by hand in the order start, finished or failed, close.
        // The game is paused from the start until the close.
        rewardVideoSdk().fireStartPlaying(appId, "network");
        EXPECT_TRUE(zw::Director::instance().isPaused());
        if (c.finished) {
            rewardVideoSdk().fireFinishedPlaying(appId);
        } else {
            rewardVideoSdk().fireFailedPlaying(appId);
        }
        rewardVideoSdk().fireAdClose(appId);
        EXPECT_FALSE(zw::Director::instance().isPaused());
        // The call-back notes just whether the video was watched to the end; the medals and the
        // alert wait for the next frame.
        EXPECT_EQ(r->getRewardSucceeded(), c.finished);
        EXPECT_EQ(game()->getMedal(), 10) << "nothing happens inside the call-back";
        EXPECT_EQ(alertTag(), -1);
        stepFrame();
        EXPECT_EQ(game()->getMedal(), 10 + c.medals);
        EXPECT_EQ(r->getRewardMessage(), c.message);
        EXPECT_EQ(alertTitle(), c.title);
        EXPECT_EQ(alertTag(), GameScene::AlertNotice);
        EXPECT_EQ(alert()->getDelegate(), nullptr);
        // This holds after a failed video too, so there is one try per postcard.
        EXPECT_EQ(game()->getTodayEvent(), DayEventDone) << "the postcard does not come back";
        answer(0);
        EXPECT_TRUE(menuShown());
    }
}

TEST_F(RoomTest, TheReplacedRoomLetsGoOfTheVideoAndTheIconStripButNotTheNextRoomsOnes) {
    FireBaseBridge* bridge = FireBaseBridge::getInstance();
    GameScene* first = enter(3, DayEventNone);
    zw::Node* firstStrip = first->getChildByName(GameScene::kIconBannerName);
    ASSERT_NE(firstStrip, nullptr);
    EXPECT_EQ(bridge->getCurrentBanner(), firstStrip);
    // 540 across and 944 up: 100 in from the right edge, and 50 below the lower edge of the bar,
    // which lies at 994.
    EXPECT_FLOAT_EQ(firstStrip->getPositionX(), 640.f - 100.f);
    EXPECT_FLOAT_EQ(firstStrip->getPositionY(), 1136.f - 1136.f * 0.125f - 50.f);

    // The next room is built while this one still runs: it takes the video call-back.
    zw::Scene* next = GameScene::createScene();
    auto* second = dynamic_cast<GameScene*>(next->getChildren().front());
    // Both rooms exist for a while here. The first one goes after the second has registered, so
    // clearing the shared delegate without checking whose it is would cut off the new room.
    zw::Director::instance().replaceScene(next, 0.3f, zw::Color3B::BLACK);
    advance(0.5);
    EXPECT_EQ(room(), second);
    EXPECT_EQ(RewardMovieManager::sharedManager()->getDelegate(), second);
    zw::Node* secondStrip = second->getChildByName(GameScene::kIconBannerName);
    ASSERT_NE(secondStrip, nullptr);
    EXPECT_EQ(bridge->getCurrentBanner(), secondStrip);

    // With an empty scene there is no successor, so the room must take itself out of both shared
    // objects. Otherwise they would keep a pointer to a node that is gone.
    zw::Director::instance().replaceScene(zw::Scene::create());
    stepFrame();
    stepFrame();
    EXPECT_EQ(RewardMovieManager::sharedManager()->getDelegate(), nullptr);
    EXPECT_EQ(bridge->getCurrentBanner(), nullptr);
}

// The house-ad icons under the top bar at the right: scaled with the screen, on it,
// and off the poster on the wall, on a narrow and a wide screen.
class RoomIconsOnScreen : public RoomTest, public ::testing::WithParamInterface<zw::Size> {
protected:
    zw::Size designSize() const override { return GetParam(); }
};

TEST_P(RoomIconsOnScreen, IconsSitBelowTheBarBesideThePoster) {
    FireBaseBridge* bridge = FireBaseBridge::getInstance();
    // The receiver has to be known before the icons are delivered, and the icons come before the
    // room is entered, because the strip is looked up right after entering.
    host::HostRegistry::instance().setHouseAdReceiver(bridge);
    auto icon = [](const char* name) {
        const std::string path = std::string(ZWOOP_SOURCE_DIR) + "/res/housead/" + name;
        const auto bytes = zw::FileUtils::instance().getDataFromFile(path);
        return bytes ? host::ByteArray(bytes->begin(), bytes->end()) : host::ByteArray();
    };
    recordingHost().deliverIcons({"https://zwoop.example/sky", "https://zwoop.example/cat"},
                                 {icon("sky_gardener.png"), icon("cat_weather.png")}, {false, false});
    GameScene* r = enter(3, DayEventNone);
    const zw::Size screen = GetParam();
    // Scale against the 640-wide design: 1 on the small screen, 1080 / 640 = 1.6875 on the large
    // one, where an icon is 151.875 wide.
    const float unit = screen.width / 640.f;

    // The poster as drawn on the wall (art/pictures/backgrounds.py): in the 640 x 1136
    // picture, y down, 150 x 196 at (450, 262).
    zw::Node* picture = r->getChildByName("room");
    ASSERT_NE(picture, nullptr);
    // Units of the picture's own size per unit of the 640-wide drawing, since the image may be
    // stored larger.
    const float k = picture->getContentSize().width / 640.f;
    // Turns the drawing's downward y into the node's upward y. The poster's bottom is 262 + 196 =
    // 458 from the top, so with k = 1 and a height of 1136 it lies at 678, and its top at 1136 -
    // 262 = 874.
    const zw::Vec2 low = picture->convertToWorldSpace({450.f * k, picture->getContentSize().height - 458.f * k});
    const zw::Vec2 high = picture->convertToWorldSpace({600.f * k, picture->getContentSize().height - 262.f * k});
    const zw::Rect poster(low, zw::Size(high.x - low.x, high.y - low.y));

    zw::Node* strip = r->getChildByName(GameScene::kIconBannerName);
    ASSERT_NE(strip, nullptr);
    std::vector<zw::Node*> icons;
    for (zw::Node* menu : strip->getChildren())
        for (zw::Node* item : menu->getChildren()) icons.push_back(item);
    ASSERT_EQ(icons.size(), 2u);
    // The bar takes the top eighth, leaving its lower edge at 994 of 1136 or 1680 of 1920.
    const float barBottom = screen.height * (1.f - 0.125f);
    for (zw::Node* item : icons) {
        const zw::Rect box = worldBox(*item);
        SCOPED_TRACE(testing::Message() << "icon at " << box.getMinX() << "," << box.getMinY());
        EXPECT_NEAR(box.size.width, 90.f * unit, 0.01f) << "icons grow with the screen";
        EXPECT_GE(box.getMinX(), 0.f);
        EXPECT_LE(box.getMaxX(), screen.width);
        EXPECT_LE(box.getMaxY(), barBottom);
        EXPECT_GE(box.getMinY(), 0.f);
        EXPECT_FALSE(box.intersectsRect(poster));
    }
    EXPECT_NEAR(worldBox(*strip).getMaxX(), screen.width, 0.01f);
    EXPECT_NEAR(worldBox(*strip).getMaxY(), barBottom, 0.01f);
}

// Both screens have almost the same shape but differ in scale, so a size left in fixed 640-wide
// units fails on the second.
INSTANTIATE_TEST_SUITE_P(Sizes, RoomIconsOnScreen, ::testing::Values(zw::Size(640.f, 1136.f), zw::Size(1080.f, 1920.f)),
                         zwtest::sizeName);

// ---- the random action -------------------------------------------------------------------------

TEST_F(RoomTest, TheRandomActionForEveryDraw) {
    struct Case {
        const char* what;
        int day;
        int draw;
        const char* destination;  // nullptr: a run in the room
        float seconds;
        bool white;
        int run = -1;
        // The day right after the run has started: prize and idling have already moved on to the
        // next day, training hasn't.
        int dayAfterRun = 0;
        int secondDraw = 0;  // the training or the prize
    };
    const std::map<int, std::vector<std::string>> runTexts = {
        {GameScene::RunRandomTraining, {"...Maybe I'll do some serious training.", "Alright, let's get to it!"}},
        {GameScene::RunPrizeCompetition,
         {"...I'll try a prize draw!", "Right, postcard time!\nGo, go, go~!",
          "Hope I win something~"}},
        {GameScene::RunNoMotivation, {"...No motivation at all.\nI'll just zone out!", "(A whole day wasted.)"}},
    };
    // On day 3: gym 0-9, pachinko 10-19, shop 20-29, rest 30-34, training 35-44,
    // prize 45-54, idle 55-60. On days 9 and 29 rest and prize are left out.
    const Case cases[] = {
        {"gym", 3, 0, "RemodelingScene", 1.0f, true},
        {"pachinko", 3, 10, "PachiScene", 1.0f, true},
        {"shop", 3, 29, "ShopScene", 1.0f, true},
        {"oversleeping", 3, 30, "BreakScene 1", 1.0f, true},
        {"training", 3, 35, "TrainingScene 4", 0.3f, false, GameScene::RunRandomTraining, 3, 4},
        {"prize competition", 3, 45, "GameScene", 0.3f, false, GameScene::RunPrizeCompetition, 4, 3},
        {"no motivation", 3, 60, "GameScene", 0.3f, false, GameScene::RunNoMotivation, 4},
        {"day 9: 30 is training", 9, 30, "TrainingScene 0", 0.3f, false, GameScene::RunRandomTraining, 9},
        {"day 9: 40 is idle", 9, 40, "GameScene", 0.3f, false, GameScene::RunNoMotivation, 10},
        {"day 29: 39 is training", 29, 39, "TrainingScene 0", 0.3f, false, GameScene::RunRandomTraining, 29},
        {"day 29: 45 is idle", 29, 45, "GameScene", 0.3f, false, GameScene::RunNoMotivation, 30},
        {"day 11: always pachinko", 11, 0, "PachiScene", 1.0f, true},
        {"day 15: always the shop", 15, 0, "ShopScene", 1.0f, true},
    };
    // The rows use draws at the edges of the ranges where these tell neighbours apart, such as 29
    // for the shop and 30 for rest. On days 9 and 29 the shorter list makes 30 to 39 training, and
    // idling starts at 40. Draw 0 would mean the gym on day 3, so using it on days 11 and 15 shows
    // that their destination is fixed.
    for (const Case& c : cases) {
        // Read before playing, because idling moves on to the next day and must leave its event
        // alone. Earlier rows can have changed it: the prize row stores a delivery for day 4, and
        // the idle row starts from day 3 again. 0 stands for a day without an entry.
        const int nextEvent = game()->getDayEvents().count(std::to_string(c.day + 1))
                                  ? game()->getDayEvents().at(std::to_string(c.day + 1)).asInt()
                                  : 0;
        enter(c.day, DayEventDone);
        // The menu takes no taps until it has faded in.
        advance(0.2);
        ASSERT_TRUE(tapNode("tab1")) << c.what;
        EXPECT_EQ(alertTitle(), "Random") << c.what;
        answer(0);
        EXPECT_FALSE(menuShown()) << c.what << ": the menu goes for good";
        EXPECT_EQ(runTag(), GameScene::RunRandomAnnounced) << c.what;
        EXPECT_EQ(shownTexts(), std::vector<std::string>{"Whim it is! Now what..?"}) << c.what;
        // The first draw picks the action when the announcement ends, the second is for the action
        // itself: 4 leads to TrainingScene 4, and 3 makes the prize a power DVD.
        scriptRandom({c.draw, c.secondDraw});
        finishRun();
        if (c.run >= 0) {
            EXPECT_EQ(runTag(), c.run) << c.what;
            EXPECT_EQ(shownTexts(), runTexts.at(c.run)) << c.what;
            EXPECT_EQ(game()->getDay(), c.dayAfterRun) << c.what;
            if (c.run == GameScene::RunPrizeCompetition) {
                // The day has already moved on, so today's event here is the prize written for the
                // day after the draw.
                EXPECT_EQ(game()->getTodayEvent(), DayEventPowerDVD) << c.what << ": the prize is delivered tomorrow";
            } else if (c.run == GameScene::RunNoMotivation) {
                EXPECT_EQ(game()->getTodayEvent(), nextEvent) << c.what;
            }
            // Cleared here so that the idle run's list holds one tap, the sound at its second text
            // and the one at its end.
            audio().clear();
            finishRun();
            if (c.run == GameScene::RunNoMotivation) {
                EXPECT_EQ(audio().effects(), (std::vector<std::string>{"p.mp3", "buu.mp3", "cancel.mp3"})) << c.what;
            }
        }
        expectFade(c.destination, c.seconds, c.white ? zw::Color3B::WHITE : zw::Color3B::BLACK, c.what);
    }
}

// ---- the menu and its keys ------------------------------------------------------------------

TEST_F(RoomTest, TheMenuIgnoresTapsAndKeysWhileItFadesIn) {
    GameScene* r = enter(3, DayEventNone);
    ASSERT_TRUE(menuShown());
    ASSERT_EQ(r->getTabMenu()->getChildren().size(), 5u);
    advance(0.05);
    EXPECT_LT(r->getTabMenu()->getOpacity(), 255);
    // Finding the tab isn't the same as its taking the tap: it is there, but partly through the
    // fade neither tap nor key may open anything.
    ASSERT_TRUE(tapNode("tab2"));
    press(zw::Key::Digit3);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(audio().effects().empty());
    // 0.05 + 0.06 = 0.11 seconds in all, by which time the menu is fully opaque and takes input.
    advance(0.06);
    EXPECT_EQ(r->getTabMenu()->getOpacity(), 255);
    ASSERT_TRUE(tapNode("tab2"));
    EXPECT_EQ(alertTitle(), "Heal");
    EXPECT_EQ(audio().effects(), std::vector<std::string>{"p.mp3"});
}

TEST_F(RoomTest, EachTabByTapAndByDigitKey) {
    struct Case {
        int tab;
        const char* alertTitle;  // or the scene left for
        const char* destination;
    };
    // Digit keys count from 1 and tabs from 0, so tab 2 is key 3. Tab 0 has neither alert nor
    // destination, since it opens the training choice within the room.
    const Case cases[] = {
        {0, nullptr, nullptr},
        {1, "Random", nullptr},
        {2, "Heal", nullptr},
        {3, nullptr, "StatusScene"},
        {4, nullptr, "SettingScene"},
    };
    for (bool byKey : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(byKey ? "key " : "tap ") + std::to_string(c.tab + 1);
            GameScene* r = enter(3, DayEventNone);
            advance(0.2);
            if (byKey) {
                press(zw::digitKey(c.tab + 1));
            } else {
                ASSERT_TRUE(tapNode("tab" + std::to_string(c.tab)));
            }
            if (c.alertTitle) {
                EXPECT_EQ(alertTitle(), c.alertTitle) << what;
                EXPECT_EQ(alert()->getButtonTitles(), (std::vector<std::string>{"Yes", "No"})) << what;
                press(zw::Key::Escape);  // "No"
                advance(0.2);
                EXPECT_EQ(alert(), nullptr) << what;
                EXPECT_TRUE(menuShown()) << what;
                EXPECT_EQ(room(), r) << what;
            } else if (c.destination) {
                expectFade(c.destination, 0.3f, zw::Color3B::BLACK, what);
            } else {
                // The training choice opens over the untouched menu and holds the digits back.
                EXPECT_NE(r->getChildByName("TrainingChoiceLayer"), nullptr) << what;
                // Digit 2 would open the Random question if it got through to the menu underneath.
                press(zw::Key::Digit2);
                EXPECT_EQ(alert(), nullptr) << what;
                EXPECT_TRUE(menuShown()) << what;
            }
        }
    }
}

TEST_F(RoomTest, HealYesSleepsThroughBlackAndTheQuestionsInJapanese) {
    enter(3, DayEventNone);
    advance(0.2);
    // Digit 3 is tab 2, the question about sleeping, and Enter stands for its first button.
    press(zw::Key::Digit3);
    press(zw::Key::Enter);
    advance(0.1);
    // Sleeping by choice leads to BreakScene 0 with a short fade to black, whereas oversleeping in
    // the random action leads to BreakScene 1 through white.
    expectFade("BreakScene 0", 0.3f, zw::Color3B::BLACK, "heal");

    setLanguage("ja");
    GameScene* r = enter(3, DayEventNone);
    advance(0.2);
    r->tabTapped(2);
    EXPECT_EQ(alertTitle(), "体力を回復");
    EXPECT_EQ(alert()->getMessage(), "今日はもう寝る？");
    EXPECT_EQ(alert()->getButtonTitles(), (std::vector<std::string>{"Yes", "No"}));
    answer(1);
    r->tabTapped(1);
    EXPECT_EQ(alertTitle(), "ランダム");
    EXPECT_EQ(alert()->getButtonTitles(), (std::vector<std::string>{"Yes", "No"}));
}

TEST_F(RoomTest, TheTypewriterGoesOnWithSpaceEnterOrATapAnywhere) {
    enter(1, DayEventFirstDay);
    // A key counts only once the text is fully typed, so typing is finished first.
    typeOut();
    press(zw::Key::Digit1);  // not one of its keys
    EXPECT_EQ(box()->getIndex(), 0);
    press(zw::Key::Space);
    EXPECT_EQ(box()->getIndex(), 1);
    press(zw::Key::Enter);  // still typing: nothing
    EXPECT_EQ(box()->getIndex(), 1);
    typeOut();
    tapAt({30.f, 1100.f});  // far from the box
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(alertTitle(), "Lady's Tips");
    press(zw::Key::Digit3);  // the alert keeps every key from the menu
    advance(0.2);
    EXPECT_EQ(alertTitle(), "Lady's Tips");
    press(zw::Key::Enter);
    advance(0.2);
    EXPECT_EQ(alert(), nullptr);
}

// ---- the review prompt --------------------------------------------------------------------------

TEST_F(RoomTest, TheReviewPromptsButtons) {
    struct Case {
        const char* what;
        int button;
        bool byKey;
        bool flagAfter;
        bool pageOpened;
    };
    // Enter presses the first button and Escape the last, so a hasty Escape postpones the question
    // instead of ending it for good.
    const Case cases[] = {
        {"yes", 0, false, true, true},       {"never", 1, false, true, false}, {"next time", 2, false, false, false},
        {"enter is yes", 0, true, true, true}, {"escape is next time", 2, true, false, false},
    };
    for (const Case& c : cases) {
        // Rows that answer yes or never leave the flag set, and then the alert wouldn't open at
        // all.
        game()->setReview(false);
        recordingHost().clear();
        GameScene* r = enter(3, DayEventDone);
        // A delay of 0 opens the alert within the call, with no frame in between.
        r->showReviewAlert(0.f);
        ASSERT_EQ(alertTag(), GameScene::AlertReview) << c.what;
        EXPECT_EQ(alertTitle(), "A Lady's Desire");
        EXPECT_EQ(alert()->getButtonTitles(), (std::vector<std::string>{"Yes", "Don't ask again", "Maybe later"}));
        if (c.byKey) {
            // Keys are pressed after the alert has had 0.2 seconds; answer() is called without
            // such a wait.
            advance(0.2);
            press(c.button == 0 ? zw::Key::Enter : zw::Key::Escape);
            advance(0.2);
        } else {
            answer(c.button);
        }
        EXPECT_EQ(game()->getReview(), c.flagAfter) << c.what;
        const auto opened = recordingHost().callsOf("openUrl");
        ASSERT_EQ(opened.size(), c.pageOpened ? 1u : 0u) << c.what;
        if (c.pageOpened) {
            EXPECT_EQ(host::argString(opened[0].args, 0), BuildSettings::getReviewPageAddress());
        }
        r->showReviewAlert(0.f);
        EXPECT_EQ(alert() != nullptr, !c.flagAfter) << c.what << ": asked again only after \"Maybe later\"";
    }
}

TEST_F(RoomTest, AnAlertThatGoesWithTheRoomIsNoAnswer) {
    // Tabs 1 and 2 are the ones that ask a question; a Yes would start the random action or go to
    // sleep.
    for (int tab : {1, 2}) {
        GameScene* r = enter(3, DayEventNone);
        advance(0.2);
        r->tabTapped(tab);
        r->showReviewAlert(0.f);
        recordingHost().clear();
        zw::Scene* elsewhere = zw::Scene::create();
        zw::Director::instance().replaceScene(elsewhere);
        advance(0.5);
        // An alert removed with its scene must not count as a Yes: no other scene takes over, the
        // review flag stays unset and no page opens.
        EXPECT_EQ(zw::Director::instance().getRunningScene(), elsewhere) << tab;
        EXPECT_FALSE(game()->getReview()) << tab;
        EXPECT_TRUE(recordingHost().callsOf("openUrl").empty()) << tab;
    }
}

TEST_F(RoomTest, DayTenAsksForAReviewAfterATenthOfASecondOnEveryVisit) {
    // The second round shows that Maybe later leaves the prompt coming back on the same day.
    for (int visit = 0; visit < 2; ++visit) {
        enter(10, DayEventDone);
        EXPECT_EQ(alert(), nullptr);
        // 0.07 seconds is too early and 0.07 + 0.05 = 0.12 is past the delay of 0.1, so the two
        // checks enclose it.
        advance(0.07);
        EXPECT_EQ(alert(), nullptr);
        advance(0.05);
        EXPECT_EQ(alertTag(), GameScene::AlertReview) << visit;
        answer(2);  // next time
    }
    game()->setReview(true);
    enter(10, DayEventDone);
    advance(0.5);
    EXPECT_EQ(alert(), nullptr);
    enter(11, DayEventDone);
    game()->setReview(false);
    advance(0.5);
    EXPECT_EQ(alert(), nullptr) << "only on day 10";
}

TEST_F(RoomTest, JapaneseTextsOfTheDay) {
    setLanguage("ja");
    enter(3, DayEventTechDVD);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTexts().at(0), "(ピンポーン！宅配便でーす！)");
    EXPECT_EQ(box()->getTexts().at(6), "(ズウープの華麗な技に見惚れた。\n技が3上がった。)");
    auto* tab = dynamic_cast<zw::MenuItemSprite*>(room()->getChildByName("tabMenu"));
    EXPECT_EQ(tab, nullptr);
    finishRun();
    ASSERT_TRUE(menuShown());
    // Goes through the first tab to the sprite it shows, whose description names the picture file
    // it was made from.
    auto* first = dynamic_cast<zw::Sprite*>(
        dynamic_cast<zw::MenuItemSprite*>(room()->getTabMenu()->getChildren().front())->getNormalImage());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->describe().find("tab_0.png"), std::string::npos) << first->describe();
}

}  // namespace
