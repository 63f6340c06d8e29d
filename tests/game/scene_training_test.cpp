// The training choice pop-up and the training scene: the pop-up's fade that
// swallows touches, the selection by tap and by key, its arrows and success line,
// "Close" and "Train"; the scene's draw against the chance, the big success's gains,
// the energy it costs, the dialogue and its stamp, her picture at each training,
// and the way home.
#include <algorithm>
#include <string>
#include <vector>

#include "DataManager.h"
#include "PhysicalBar.h"
#include "TopBarSprite.h"
#include "TrainingChoiceLayer.h"
#include "TrainingScene.h"
#include "TypeWriteSprite.h"
#include "component_fixture.h"
#include "scene_shop_fixture.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/FileUtils.h"
#include "zw/Headless.h"
#include "zw/Label.h"
#include "zw/Menu.h"
#include "zw/Ref.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace {

// What a training may change, as stored.
struct Snapshot {
    // The order of the fields matters: snapshot() and the expected value in the stored-outcome
    // test fill them by position.
    int day, heart, tech, power, medal;
    float hp;
    // Energy is compared exactly, so a value read back from the store has to be the same float
    // that was written.
    bool operator==(const Snapshot&) const = default;
};

class TrainingTest : public ComponentTest {
protected:
    // A day without an event (so the chance follows the energy) and known abilities.
    void setUpDay(float hp, int day = 3) {
        // The event is set for the same day that was just stored. A test that wants another event
        // has to set it after this helper, which would otherwise put it back to none.
        game()->setDay(day);
        game()->setDayEvent(DayEventNone, day);
        game()->setHp(hp);
        game()->setHeart(50);
        game()->setTech(50);
        game()->setPower(50);
    }
    Snapshot snapshot() {
        DataManager* g = game();
        return {g->getDay(), g->getHeart(), g->getTech(), g->getPower(), g->getMedal(), g->getHp()};
    }
    // What the next launch would load.
    Snapshot relaunched() {
        // Dropping the live manager makes the next game() load from the store, so values held in
        // memory alone are lost. A DataManager pointer taken earlier must not be used after this.
        DataManager::destroyForTests();
        return snapshot();
    }

    // A new stand-in room, running.
    void newRoom() {
        scene = zw::Scene::create();
        layer = zw::ColorLayer::create(zw::Color4B(153, 204, 255, 255));
        scene->addChild(layer);
        runScene(scene);
    }
    // The pop-up over the stand-in room, faded in and slid into place.
    TrainingChoiceLayer* openChoice() {
        TrainingChoiceLayer* choice = TrainingChoiceLayer::create();
        layer->addChild(choice);
        // Long enough for the fade of about 0.1 s and the 0.2 s slide after it. The panel does not
        // exist until the fade is over, so the helpers that read it need this wait.
        advance(0.35);
        return choice;
    }
    std::string arrowFile(const TrainingChoiceLayer* choice, int i) {
        auto* arrow = choice->getPanel()->getChildByName<zw::Sprite>("Arrow_" + std::to_string(i));
        // A missing arrow or texture gives an empty string, so the caller's comparison fails with
        // a readable message instead of a crash.
        return arrow && arrow->getTexture() ? arrow->getTexture()->getPath() : "";
    }

    // The draws are taken and the result is stored inside createScene, before the scene runs.
    // scriptRandom and setUpDay must therefore come before this call, and a snapshot taken after
    // it already holds the outcome.
    TrainingScene* runTraining(int kind) {
        zw::Scene* built = TrainingScene::createScene(kind);
        auto* training = dynamic_cast<TrainingScene*>(built->getChildren().front());
        runScene(built);
        return training;
    }
    // Waits until the current text has typed out, then taps past it.
    void nextText() {
        auto* box = dynamic_cast<TypeWriteSprite*>(findByName(TypeWriteSprite::kName));
        ASSERT_NE(box, nullptr);
        // The frame limit keeps a box that does not finish typing from hanging the test; the
        // assertion after it then reports the failure.
        for (int frame = 0; frame < 240 && !box->getEnable(); ++frame) stepFrame();
        ASSERT_TRUE(box->getEnable());
        tapAt({320.f, 700.f});
    }
    // The fade in progress: its colour and, `at` seconds in, the scene it shows.
    void expectFadeTo(const char* sceneName, float duration, const zw::Color3B& colour) {
        zw::Director& d = zw::Director::instance();
        // Looks at a quarter, at three quarters and just past the end. For 0.2 s that is 0.05,
        // 0.15 and 0.22 s: first the colour, then the new scene running while the fade is still
        // active, then the fade over. It has to be called right after the fade starts.
        advance(duration * 0.25);
        ASSERT_TRUE(d.getFadeInfo().active);
        EXPECT_EQ(d.getFadeInfo().color, colour);
        advance(duration * 0.5);
        ASSERT_NE(d.getRunningScene(), nullptr);
        EXPECT_EQ(d.getRunningScene()->getName(), sceneName);
        EXPECT_TRUE(d.getFadeInfo().active);
        advance(duration * 0.25 + 0.02);
        EXPECT_FALSE(d.getFadeInfo().active);
    }
};

// ---- the choice pop-up -----------------------------------------------------------

TEST_F(TrainingTest, TouchesDuringTheFadeAreSwallowedAndOpeningSelectsTrainingZero) {
    setUpDay(100.f);
    int tapsBelow = 0;
    // Stands for the room behind. It would claim any touch that got through the pop-up, so the
    // count staying at zero proves the swallowing.
    zw::TouchListener* below = zw::TouchListener::create();
    below->onTouchBegan = [&](const zw::Touch&) {
        ++tapsBelow;
        return true;
    };
    zw::Director::instance().getEventDispatcher().addTouchListener(below, layer);

    TrainingChoiceLayer* choice = TrainingChoiceLayer::create();
    layer->addChild(choice);
    // About half of the fade, so the layer's opacity lies between 0 and its final 125. The 0.06 s
    // further down brings the total to 0.11 s, just past its end.
    advance(0.05);
    EXPECT_EQ(choice->getPanel(), nullptr) << "the panel waits for the fade";
    tapAt({320.f, 568.f});
    tapAt({100.f, 100.f});
    // Keys are held back during the fade too: a selection would have played a sound, and the list
    // of effects stays empty.
    zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Right);
    EXPECT_EQ(tapsBelow, 0);
    EXPECT_TRUE(effects().empty());
    EXPECT_GT(choice->getOpacity(), 0);
    EXPECT_LT(choice->getOpacity(), 125);

    advance(0.06);
    EXPECT_EQ(choice->getOpacity(), 125);
    ASSERT_NE(choice->getPanel(), nullptr);
    EXPECT_EQ(choice->getSelectedIndex(), 0);
    advance(0.2);
    EXPECT_FLOAT_EQ(choice->getPanel()->getPositionX(), 320.f) << "slid in from the right";
    // 640 x 0.85 = 544 wide and 1136 x 0.6 = 681.6 high.
    EXPECT_EQ(choice->getPanel()->getContentSize(), zw::Size(640.f * 0.85f, 1136.f * 0.6f));

    for (int i = 0; i < 6; ++i) {
        zw::Node* menu = choice->getPanel()->getChildByName("Menu_" + std::to_string(i));
        ASSERT_NE(menu, nullptr);
        // The selected icon is fully opaque and the other five are dimmed.
        EXPECT_EQ(menu->getOpacity(), i == 0 ? 255 : 125) << "icon " << i;
    }
    zw::Node* icon0 = choice->getPanel()->getChildByName("Menu_0")->getChildren().front();
    EXPECT_EQ(choice->getSelectFrame()->getPosition(), icon0->getPosition());
    EXPECT_EQ(choice->getTitleLabel()->getString(), "-Falls-");
    EXPECT_EQ(choice->getInfoLabel()->getString(), "Falls: 99.9% success");
    EXPECT_EQ(choice->getOpacity(), 125) << "the layer's opacity does not pass to the panel";
    EXPECT_EQ(choice->getPanel()->getDisplayedOpacity(), 255);

    // The frame pulses between pink and red, 0.2 s each way.
    int lowest = 255, highest = 0;
    // At 60 frames a second this would be 0.8 s, two full pulses. Red stays at 255 while green and
    // blue move together. The limits of 20 and 175 leave room because sampling once per frame can
    // miss the exact ends.
    for (int frame = 0; frame < 48; ++frame) {
        stepFrame();
        const zw::Color3B c = choice->getSelectFrame()->getColor();
        EXPECT_EQ(c.r, 255);
        EXPECT_EQ(c.g, c.b);
        lowest = std::min<int>(lowest, c.g);
        highest = std::max<int>(highest, c.g);
    }
    EXPECT_LE(lowest, 20);
    EXPECT_GE(highest, 175);
}

TEST_F(TrainingTest, SelectionShowsNameChanceWithOneDecimalAndArrowSizes) {
    struct Case {
        const char* what;
        const char* lang;
        int kind;
        // Item ids, added once each before the pop-up opens and taken back at the end of the row.
        std::vector<const char*> boosters;
        bool goodCondition;
        std::string title, info;
        std::vector<std::string> arrows;  // heart, technique, body
    };
    // The rows with and without boosters at training 0 show the same 67.5%: boosters enlarge the
    // arrow but leave the chance alone. Good condition lifts the chance to 99.9 at the same energy
    // of 50.
    const Case cases[] = {
        {"hard at energy 50", "en", 0, {}, false, "-Falls-", "Falls: 67.5% success",
         {"arrow_big.png", "arrow_none.png", "arrow_small.png"}},
        {"light at energy 50", "ja", 3, {}, false, "-座禅-", "'座禅'を行う(成功:90.0%)",
         {"arrow_small.png", "arrow_none.png", "arrow_small.png"}},
        {"boosters reach the largest arrow", "en", 0, {"4", "6"}, false, "-Falls-", "Falls: 67.5% success",
         {"arrow_max.png", "arrow_none.png", "arrow_small.png"}},
        {"a booster makes 3 a big arrow", "en", 4, {"5"}, false, "-Read-", "Read: 90.0% success",
         {"arrow_small.png", "arrow_big.png", "arrow_none.png"}},
        {"good condition", "ja", 2, {}, true, "-登山-", "'登山'を行う(成功:99.9%)",
         {"arrow_none.png", "arrow_small.png", "arrow_big.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setLanguage(c.lang);
        DataManager::destroyForTests();
        setUpDay(50.f);
        for (const char* id : c.boosters) game()->addItem(id, 1);
        // Set after setUpDay, which has just stored "no event" for this day.
        if (c.goodCondition) game()->setDayEvent(DayEventGoodCondition, game()->getDay());

        TrainingChoiceLayer* choice = openChoice();
        // Selecting refreshes the title, the success line and the arrows at once, so nothing has
        // to be advanced before they are read.
        choice->setSelectedIndex(c.kind);
        EXPECT_EQ(choice->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(choice->getInfoLabel()->getString(), c.info);
        for (int i = 0; i < 3; ++i) {
            const std::string file = arrowFile(choice, i);
            // Compares the file name after the last slash. When there is no slash, rfind gives
            // npos, and npos + 1 wraps to 0, so the whole string is compared.
            EXPECT_EQ(file.substr(file.rfind('/') + 1), c.arrows[static_cast<std::size_t>(i)]) << "ability " << i;
        }
        choice->removeFromParent();
        // Takes the boosters back so that they do not enlarge the arrows of the next row.
        for (const char* id : c.boosters) game()->addItem(id, -1);
    }
}

TEST_F(TrainingTest, TheAbilityNamesInBothLanguagesLeaveTheArrowsWhereTheyAre) {
    struct Case {
        const char* language;
        std::vector<std::string> names;
        bool above;  // the names stand over their arrows, not before them
    };
    const Case cases[] = {{"ja", {"心", "技", "体"}, false}, {"en", {"Heart", "Technique", "Body"}, true}};
    // Index 0 holds the Japanese layout and index 1 the English one, in the order of the cases.
    // The loop at the end compares the two.
    std::vector<zw::Rect> arrows[2];
    for (std::size_t lang = 0; lang < 2; ++lang) {
        const Case& c = cases[lang];
        SCOPED_TRACE(c.language);
        setLanguage(c.language);
        setUpDay(100.f);
        newRoom();
        TrainingChoiceLayer* choice = openChoice();
        zw::Node* panel = choice->getPanel();
        const zw::Rect info = panel->getChildByName("infoBox")->getBoundingBox();
        // Starts at the panel's left edge, so the first column too has to begin inside the panel.
        float previousEnd = 0.f;
        for (int i = 0; i < 3; ++i) {
            zw::Node* name = nullptr;
            // The name labels are found by their text. The boxes compared below belong to children
            // of the panel, so they share its coordinates.
            for (zw::Node* child : panel->getChildren())
                if (child->describe() == c.names[static_cast<std::size_t>(i)]) name = child;
            zw::Node* arrow = panel->getChildByName("Arrow_" + std::to_string(i));
            ASSERT_TRUE(name && arrow) << i << "\n" << dumpTree();
            const zw::Rect box = name->getBoundingBox();
            const zw::Rect mark = arrow->getBoundingBox();
            if (c.above) {
                EXPECT_NEAR(box.getMidX(), mark.getMidX(), 0.5f) << i;
                EXPECT_GE(box.getMinY(), mark.getMaxY() - 0.5f) << i;
                EXPECT_LE(box.getMaxY(), info.getMinY()) << i << ": clear of the info box";
            } else {
                EXPECT_LT(box.getMaxX(), mark.getMinX()) << i << ": before its arrow";
            }
            // Left to right, nothing overlaps: a name starts after the previous column ends.
            EXPECT_GT(std::min(box.getMinX(), mark.getMinX()), previousEnd) << i;
            previousEnd = std::max(box.getMaxX(), mark.getMaxX());
            EXPECT_LT(previousEnd, panel->getContentSize().width) << i;
            arrows[lang].push_back(mark);
        }
    }
    // The arrows are the fixed points of the layout: changing the language may move the names but
    // not the arrows. The horizontal tolerance is the widest, at one unit.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(arrows[1][i].getMidX(), arrows[0][i].getMidX(), 1.f) << i;
        EXPECT_NEAR(arrows[1][i].getMidY(), arrows[0][i].getMidY(), 0.01f) << i;
        EXPECT_NEAR(arrows[1][i].size.height, arrows[0][i].size.height, 0.5f) << i;
    }
}

TEST_F(TrainingTest, ArrowKeysMoveTheSelection) {
    struct Case {
        int from;
        zw::Key key;
        int to;
    };
    // The icons form two rows, 0 1 2 over 3 4 5. Left and Right run through all six and wrap, so 2
    // goes to 3 and 5 to 0. Up and Down move by three within a column: 1 to 4, and 4 back to 1.
    // Another key leaves the index as it was.
    const Case cases[] = {
        {0, zw::Key::Right, 1}, {2, zw::Key::Right, 3}, {5, zw::Key::Right, 0}, {0, zw::Key::Left, 5},
        {4, zw::Key::Left, 3},  {1, zw::Key::Down, 4},  {4, zw::Key::Down, 1},  {5, zw::Key::Up, 2},
        {0, zw::Key::Up, 3},    {3, zw::Key::Digit1, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrainingChoiceLayer::indexAfterKey(c.from, c.key), c.to) << c.from << " " << zw::keyName(c.key);

    setUpDay(100.f);
    TrainingChoiceLayer* choice = openChoice();
    zw::EventDispatcher& events = zw::Director::instance().getEventDispatcher();
    // From 0, Down leads to 3 and Right to 4. Each move plays its own sound.
    EXPECT_TRUE(events.keyPressed(zw::Key::Down));
    EXPECT_TRUE(events.keyPressed(zw::Key::Right));
    EXPECT_EQ(choice->getSelectedIndex(), 4);
    EXPECT_EQ(choice->getTitleLabel()->getString(), "-Read-");
    EXPECT_EQ(effects(), (std::vector<std::string>{"shu.mp3", "shu.mp3"}));
    // This key selects nothing, yet the pop-up reports it as handled, and that is what keeps it
    // from the room.
    EXPECT_TRUE(events.keyPressed(zw::Key::Digit7)) << "the room behind hears no key while the pop-up is up";

    // A tapped icon is selected the same way.
    audio().clear();
    zw::Node* icon2 = choice->getPanel()->getChildByName("Menu_2")->getChildren().front();
    tapAt(centreOf(*icon2));
    EXPECT_EQ(choice->getSelectedIndex(), 2);
    EXPECT_EQ(effects(), (std::vector<std::string>{"shu.mp3"}));
}

TEST_F(TrainingTest, CloseByTapOrEscapeChangesNothing) {
    setUpDay(40.f);
    const Snapshot before = snapshot();
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "tap");
        audio().clear();
        openChoice();
        if (byKey) {
            zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Escape);
        } else {
            ASSERT_TRUE(tapText("Close"));
        }
        // Gives the pop-up time to close and be removed before the layer is searched for.
        advance(0.5);
        EXPECT_EQ(findByName("TrainingChoiceLayer"), nullptr);
        EXPECT_EQ(zw::Director::instance().getRunningScene(), scene);
        EXPECT_EQ(effects(), (std::vector<std::string>{"cancel.mp3"}));
        EXPECT_EQ(snapshot(), before);
    }
    // The checks in the loop see the manager in memory; this one sees the store. It comes last
    // because it destroys that manager.
    EXPECT_EQ(relaunched(), before);
}

TEST_F(TrainingTest, DoByTapOrEnterStartsTheSelectedTrainingThroughBlack) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Enter" : "tap");
        // The round before ended in the training scene, so the second way needs a room of its own.
        // setUpDay likewise puts the day back to 3.
        newRoom();
        setUpDay(100.f);
        audio().clear();
        TrainingChoiceLayer* choice = openChoice();
        choice->setSelectedIndex(2);
        if (byKey) {
            zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Enter);
        } else {
            ASSERT_TRUE(tapText("Train"));
        }
        EXPECT_EQ(effects(), (std::vector<std::string>{"p.mp3"}));
        // Checked before the fade has been advanced: day 3 has become 4 although the new scene is
        // not on show yet.
        EXPECT_EQ(game()->getDay(), 4) << "the training is settled as its scene is built";
        expectFadeTo("Training", 0.2f, zw::Color3B::BLACK);
        auto* training = dynamic_cast<TrainingScene*>(findByName("TrainingScene"));
        ASSERT_NE(training, nullptr);
        EXPECT_EQ(training->getTrainingIndex(), 2);
    }
}

// ---- the training scene ------------------------------------------------------------

TEST_F(TrainingTest, SuccessWhenTheDrawIsAtMostTheChance) {
    struct Case {
        const char* what;
        float hp;
        int kind;
        int draw;
        bool succeeds;
    };
    // Energy 10 gives the floor of 20 on a hard training; energy 100 the cap of 99.9.
    const Case cases[] = {
        {"chance 20, draw 0", 10.f, 0, 0, true},    {"chance 20, draw 20", 10.f, 0, 20, true},
        {"chance 20, draw 21", 10.f, 0, 21, false}, {"chance 20, draw 99", 10.f, 0, 99, false},
        {"chance 99.9, draw 99", 100.f, 1, 99, true}, {"chance 40, draw 41", 10.f, 4, 41, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataManager::destroyForTests();
        setUpDay(c.hp);
        const Snapshot before = snapshot();
        // Must come before the scene is built, since the draws are taken there. The first decides
        // success and the second, 99, rules out a big one.
        scriptRandom({c.draw, 99});  // the second draw: no big success
        TrainingScene* training = runTraining(c.kind);
        ASSERT_NE(training, nullptr);

        // The gains are asked from the game rather than written out here, so this test checks the
        // rule and not the numbers.
        const std::vector<int> gains = game()->getTrainingEffects(c.kind);
        const int expectedGain[3] = {c.succeeds ? gains[0] : 0, c.succeeds ? gains[1] : 0, c.succeeds ? gains[2] : 0};
        EXPECT_EQ(training->getResult(), c.succeeds ? TrainingScene::kSucceeded : TrainingScene::kFailed);
        EXPECT_EQ(game()->getHeart(), before.heart + expectedGain[0]);
        EXPECT_EQ(game()->getTech(), before.tech + expectedGain[1]);
        EXPECT_EQ(game()->getPower(), before.power + expectedGain[2]);
        // Success or not, the energy is charged and the day is used up.
        const float cost = game()->getConsumptionOfHp(c.kind);
        // Energy stops at 0.01 instead of going to zero or below. Training 1, for instance, costs
        // 30: from 100 it leaves 70, but from 10 it would leave -20 and gives 0.01.
        EXPECT_FLOAT_EQ(game()->getHp(), std::max(0.01f, c.hp - cost));
        EXPECT_FLOAT_EQ(training->getTopBar()->energyBar->getPhysicalPoint(), game()->getHp());
        EXPECT_EQ(game()->getDay(), before.day + 1);
        EXPECT_EQ(game()->getMedal(), before.medal);
    }
}

TEST_F(TrainingTest, BigSuccessGainsAreOneAndAHalfRoundedHalfAway) {
    // 1 gives 1.5 and becomes 2; 5 gives 7.5 and becomes 8. The row for 3 matters most: 4.5 has to
    // become 5, where rounding half to even would give 4.
    const int table[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 5}, {4, 6}, {5, 8}, {6, 9}};
    for (const auto& row : table) EXPECT_EQ(TrainingScene::bigSuccessGain(row[0]), row[1]) << row[0];

    struct Case {
        const char* lang;
        int kind;
        int heart, tech, power;  // applied
        const char* lines;
    };
    // Training 0 normally gives 5, 0 and 2, which become 8, 0 and 3. An ability without a gain
    // gets no line. In Japanese the body line ends without a line break, unlike the other lines,
    // so the strings are compared exactly.
    const Case cases[] = {
        {"en", 0, 8, 0, 3, "Heart went up by 8!\nBody went up by 3!\n"},
        {"ja", 0, 8, 0, 3, "心が8上がった！\n体が3上がった！"},
        {"ja", 4, 2, 5, 0, "心が2上がった！\n技が5上がった！\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " kind " + std::to_string(c.kind));
        setLanguage(c.lang);
        DataManager::destroyForTests();
        setUpDay(100.f);
        // Both draws are 0: the first makes it a success and the second turns that into a big one.
        scriptRandom({0, 0});  // success, then a big one
        TrainingScene* training = runTraining(c.kind);
        EXPECT_EQ(training->getResult(), TrainingScene::kBigSuccess);
        EXPECT_EQ(training->getHeartGain(), c.heart);
        EXPECT_EQ(training->getTechGain(), c.tech);
        EXPECT_EQ(training->getPowerGain(), c.power);
        EXPECT_EQ(game()->getHeart(), 50 + c.heart);
        EXPECT_EQ(game()->getTech(), 50 + c.tech);
        EXPECT_EQ(game()->getPower(), 50 + c.power);
        EXPECT_EQ(training->getResultText(), c.lines);
    }
}

TEST_F(TrainingTest, EnergyNeverFallsBelowTheBarsFloorAndAbilitiesStayInRange) {
    // 5 is less than the training costs, so the bar's floor is what remains.
    setUpDay(5.f);
    // One below the maximum: the gain of 5 would make 259, and the stored value stops at 255.
    game()->setHeart(254);
    scriptRandom({0, 99});
    runTraining(0);
    EXPECT_FLOAT_EQ(game()->getHp(), 0.01f);
    EXPECT_EQ(game()->getHeart(), 255) << "the store clamps the gain";
}

TEST_F(TrainingTest, DialogueStampAndTheWayHome) {
    struct Case {
        const char* lang;
        // A failure takes a single draw. The second, which decides on a big success, is scripted
        // for successes alone.
        std::vector<int> draws;
        const char* finished;
        const char* last;
        const char* stamp;
        zw::Color3B colour;
        const char* sound;
    };
    const Case cases[] = {
        {"en", {0, 99}, "Finished!", "Heart went up by 5!\nBody went up by 2!\n", "Success", zw::Color3B::RED,
         "pinpon.mp3"},
        {"en", {0, 0}, "Finished!", "Heart went up by 8!\nBody went up by 3!\n", "Success!", zw::Color3B::YELLOW,
         "pinpon.mp3"},
        {"ja", {99}, "修行を終えた....", "なんの成果も得られなかった。", "失敗", zw::Color3B::BLUE, "buu.mp3"},
        {"en", {99}, "Finished...", "...Nothing came of it.", "Failed", zw::Color3B::BLUE, "buu.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        setLanguage(c.lang);
        DataManager::destroyForTests();
        // A draw of 99 fails only when energy is low: at 10 the chance is 20, while at 100 it is
        // 99.9 and the same draw would succeed.
        setUpDay(c.draws.front() == 99 ? 10.f : 100.f);
        scriptRandom(c.draws);
        runTraining(0);
        // Cleared after the scene is built, so the counts below cover the dialogue alone.
        audio().clear();

        // The name grows in from twice its size.
        auto* title = dynamic_cast<zw::Label*>(findByName("trainingTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), game()->getTrainingName(0));
        // Long enough for the title to reach its normal size and full opacity.
        advance(0.6);
        EXPECT_FLOAT_EQ(title->getScale(), 1.f);
        EXPECT_EQ(title->getOpacity(), 255);

        auto* box = dynamic_cast<TypeWriteSprite*>(findByName(TypeWriteSprite::kName));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getTexts(),
                  (std::vector<std::string>{c.lang == std::string("ja") ? "修行中.........." : "Training...",
                                            c.finished, c.last}));
        EXPECT_EQ(findByName("resultStamp"), nullptr) << "no stamp before the second text";
        // The first tap starts the second text, and the stamp comes with it. The tap's own sound
        // is therefore first in the list and the stamp's sound second.
        nextText();
        auto* stamp = dynamic_cast<zw::Label*>(findByName("resultStamp"));
        ASSERT_NE(stamp, nullptr);
        EXPECT_EQ(stamp->getString(), c.stamp);
        EXPECT_EQ(stamp->getTextColor(), zw::Color4B(c.colour));
        EXPECT_EQ(effects(), (std::vector<std::string>{"p.mp3", c.sound}));
        advance(0.25);
        EXPECT_EQ(stamp->getOpacity(), 255);
        EXPECT_FLOAT_EQ(stamp->getScale(), 1.f);

        nextText();
        // Taken with the last text on show. The tap after it ends the dialogue, and the values
        // must still be those settled when the scene was built.
        const Snapshot settled = snapshot();
        nextText();
        EXPECT_EQ(snapshot(), settled) << "the dialogue changes nothing";
        expectFadeTo("Game", 0.5f, zw::Color3B::WHITE);
        // The last tap adds one more sound, cancel, as the scene is left.
        EXPECT_EQ(effects().size(), 4u) << "p, the stamp, p, cancel: " << effects().back();
    }
}

TEST_F(TrainingTest, HerPictureAtEachTrainingLiesUnderTheNameAndIsLeftOutWhenMissing) {
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        setUpDay(100.f);
        runTraining(kind);
        advance(0.6);
        ASSERT_TRUE(zw::renderFrame());
        auto* back = dynamic_cast<zw::Sprite*>(findByName("trainingBack"));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->getTexture()->getPath().ends_with(zw::format("training_back_%d.png", kind)));
        // The picture has to cover the whole 640 x 1136 page in both directions. It may be larger.
        EXPECT_GE(back->getBoundingBox().size.width, 640.f);
        EXPECT_GE(back->getBoundingBox().size.height, 1136.f);
        // A lower draw order means drawn earlier, so the name lies on top of the picture.
        EXPECT_LT(back->getDrawOrder(), findByName("trainingTitle")->getDrawOrder());
    }
    // Without the pictures folder the page stays white and the training plays through.
    std::vector<std::string> withoutPictures;
    // Dropping the folder that ends in "res/" makes the pictures impossible to find while the
    // other paths keep working.
    for (const std::string& path : zw::FileUtils::instance().getSearchPaths())
        if (!path.ends_with("res/")) withoutPictures.push_back(path);
    zw::FileUtils::instance().setSearchPaths(withoutPictures);
    logs().clear();
    setUpDay(100.f);
    scriptRandom({0, 99});
    runTraining(2);
    EXPECT_EQ(findByName("trainingBack"), nullptr);
    EXPECT_TRUE(logs().contains("training_back_2.png"));
    // The full dialogue of three texts is played, to show that a missing picture does not hold up
    // the training or the way home.
    for (int i = 0; i < 3; ++i) nextText();
    expectFadeTo("Game", 0.5f, zw::Color3B::WHITE);
    // The stand-ins are cached under the pictures' names: later tests get the real ones.
    zw::TextureCache::instance().removeAll();
}

// A kill at any instant after the scene is built keeps the whole training:
// what the next launch loads right after the build is the final state.
TEST_F(TrainingTest, TheOutcomeIsStoredWholeWhileTheSceneIsBuilt) {
    setUpDay(60.f);
    const Snapshot before = snapshot();
    scriptRandom({0, 0});
    // The holder keeps the scene alive without running it, so whatever the snapshot shows was done
    // by createScene itself.
    zw::RefPtr<zw::Scene> built(TrainingScene::createScene(1));
    const Snapshot atBuild = snapshot();
    // Training 1 as a big success: gains of 2 and 5 become 3 and 8, giving 53 and 58. Power stays
    // at 50, energy goes from 60 to 30 and the day from 3 to 4.
    EXPECT_EQ(atBuild, (Snapshot{4, 53, 58, 50, before.medal, 30.f}));
    built = nullptr;  // never shown: the program ended here
    advance(0.1);
    EXPECT_EQ(relaunched(), atBuild);
}

// A kill at every step the training takes on disk: the next launch finds the day
// before it or the whole of it (abilities, energy and day), never a part.
class TrainingKillTest : public SceneTest {};

TEST_F(TrainingKillTest, KilledAtAnyStepTheTrainingLandsWholeOrNotAtAll) {
    game()->setDay(3);
    game()->setDayEvent(DayEventNone, 3);
    game()->setHp(60.f);
    game()->setHeart(50);
    game()->setTech(50);
    game()->setPower(50);
    // The state on disk before the training. It is put back for each round, so that the rounds do
    // not build on one another.
    const auto before = saveFiles();
    const std::string untouched = "day 3, hp 60, heart 50, tech 50, power 50";
    const std::string trained = "day 4, hp 30, heart 53, tech 58, power 50";  // Study, a big success
    std::map<std::string, int> outcomes;
    // Each round is stopped one step later than the last. The loop normally ends at the break
    // below; 50 is an upper limit that keeps it finite.
    for (int k = 1; k < 50; ++k) {
        SCOPED_TRACE("killed before step " + std::to_string(k));
        // The files go back first, then the old manager is dropped, and game() loads the restored
        // state. Loading happens outside the killed call, so the steps counted there belong to the
        // training.
        putBack(before);
        DataManager::destroyForTests();
        game();
        scriptRandom({0, 0});
        const bool killed = killedAtStep(k, [] { zw::RefPtr<zw::Scene> built(TrainingScene::createScene(1)); });
        // The manager that was interrupted may hold values that did not reach the disk. It is
        // dropped so that the state below comes from the files.
        DataManager::destroyForTests();
        DataManager* g = game();
        const std::string state =
            zw::format("day %d, hp %g, heart %d, tech %d, power %d", g->getDay(), static_cast<double>(g->getHp()),
                       g->getHeart(), g->getTech(), g->getPower());
        EXPECT_TRUE(state == untouched || state == trained) << state;
        ++outcomes[state];
        // No kill took place, so k lies beyond the last step and the training ran to its end. This
        // round must show the finished state, and later ones would add nothing.
        if (!killed) {
            EXPECT_EQ(state, trained);
            break;
        }
    }
    // The round that runs to its end accounts for the trained state. The second entry therefore
    // has to come from a kill that left the day before untouched, which shows that the kills
    // really reached the saving.
    EXPECT_EQ(outcomes.size(), 2u) << "kills before and after the training landed";
}

}  // namespace
