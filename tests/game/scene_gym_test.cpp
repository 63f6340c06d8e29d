// The secret gym: a whole visit with success and with failure (texts, owner, veil,
// button, sounds, the top bar catching up, the way home), the lottery's borders per
// state and with the luck item, the grade alert and the refusal, the PUSH! colours
// by draw, the button's one press after "kin.mp3", and a bitmap font that fails.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "CustomAlert.h"
#include "PhysicalBar.h"
#include "RemodelingScene.h"
#include "TopBarSprite.h"
#include "scene_visit_fixture.h"
#include "zw/BitmapLabel.h"
#include "zw/Event.h"
#include "zw/FileUtils.h"
#include "zw/Menu.h"
#include "zw/Settings.h"
#include "zw/Texture.h"

namespace {

// Shared helpers for driving the gym. `gym` is set by enterGym() and read by tryWith() and the
// tests, so enterGym() has to run first; entering again replaces it with the newest scene.
class GymTest : public VisitTest {
protected:
    RemodelingScene* enterGym() { return gym = enter<RemodelingScene>(RemodelingScene::createScene()); }

    // The alert is looked up among the direct children of the running scene, not under `gym`, so
    // it is no longer found once another scene runs. Gives nullptr when none is up.
    CustomAlert* alert() const {
        for (zw::Node* n : zw::Director::instance().getRunningScene()->getChildren())
            if (auto* a = dynamic_cast<CustomAlert*>(n)) return a;
        return nullptr;
    }
    // From the arrival texts to the grade alert on screen.
    void reachAlert() {
        readAll();
        advance(2.05);  // the owner's wait and walk
        readAll();
        advance(0.2);
        ASSERT_NE(alert(), nullptr) << dumpTree();
    }
    // "Try" chosen with the lottery's draw and the button's colour draw scripted.
    void tryWith(int lotteryDraw, int colourDraw) {
        // Order matters: the first scripted value decides the lottery, the second the button's
        // colour.
        scriptRandom({lotteryDraw, colourDraw});
        // Answers the alert through its callback with button index 0, so no alert has to be on
        // screen and no waiting is needed. The outcome can be checked straight after.
        gym->didDismissWithButtonIndex(RemodelingScene::kGradeAlertTag, 0);
    }
    // The label is the normal image of the "Push" menu item. Gives nullptr when the button is
    // absent or is another kind of node.
    zw::Node* pushLabel() const {
        auto* item = dynamic_cast<zw::MenuItemSprite*>(findByName("Push"));
        return item ? item->getNormalImage() : nullptr;
    }
    // "Push_Gold_0.png", "Push_Red_0.png" or "title" for the title-font label.
    static std::string fontOf(zw::Node* label) {
        // A bitmap label is recognised by the file name of its first letter's texture. The
        // bracketed results stand for no real font, so a failed comparison shows which step went
        // wrong.
        if (auto* bitmap = dynamic_cast<zw::BitmapLabel*>(label)) {
            zw::Sprite* letter = bitmap->getLetter(0);
            return letter && letter->getTexture()
                       ? std::filesystem::path(letter->getTexture()->getPath()).filename().string()
                       : "(no letter)";
        }
        auto* text = dynamic_cast<zw::Label*>(label);
        return text && text->getFontFile() == Common::kTitleFont ? "title" : "(other)";
    }

    RemodelingScene* gym = nullptr;
};

// One scripted visit: the lottery draw, the energy before it, and what has to be stored, heard and
// read afterwards. The abilities always start at 10, so only their end value varies.
struct VisitCase {
    int draw;
    bool success;
    float hpBefore, hpAfter;
    int abilitiesAfter;
    RemodelState stateAfter;
    const char* sound;
    const char* lastText;
};

class GymVisit : public GymTest, public ::testing::WithParamInterface<VisitCase> {};

// The two draws sit on either side of the first visit's chance of 80: 79 is below it and wins, 80
// is not and loses. From 10, the abilities go to 15 or 5; energy goes from 80 to 100, or from 30
// to 0.01.
INSTANTIATE_TEST_SUITE_P(
    SuccessAndFailure, GymVisit,
    ::testing::Values(VisitCase{79, true, 80.f, 100.f, 15, RemodelOnce, "pinpon.mp3",
                                "Heart went up by 5!\nTechnique went up by 5!\nBody went up by 5!"},
                      VisitCase{80, false, 30.f, 0.01f, 5, RemodelClosed, "buu.mp3", "(Abilities went down.)"}));

TEST_P(GymVisit, FromArrivalToHome) {
    const VisitCase& c = GetParam();
    game()->setDay(7);
    game()->setRemodel(RemodelNone);
    game()->setHp(c.hpBefore);
    setAbilities(10);
    setLuckItem(false);
    audio().clear();
    enterGym();
    EXPECT_EQ(audio().currentMusic(), "remodel_bgm.mp3");
    EXPECT_EQ(labelText("dayLabel"), "Day 7");
    // Entering the gym has already moved the stored day on, while the label keeps showing the day
    // of the visit.
    EXPECT_EQ(game()->getDay(), 8);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTexts(), (std::vector<std::string>{"~Secret Gym~",
                                                            "Huh, I've ended up somewhere shady...",
                                                            "Hello-o? Anyone here?"}));

    readAll();
    zw::Node* owner = findByName("Chara");
    ASSERT_NE(owner, nullptr);
    const float width = owner->getBoundingBox().size.width;
    // The owner starts beyond the right edge of the 640-wide screen and walks in. With a width of
    // 200 he would go from x = 840 to x = 540.
    EXPECT_FLOAT_EQ(owner->getPositionX(), 640.f + width);
    advance(2.05);
    EXPECT_FLOAT_EQ(owner->getPositionX(), 640.f - width / 2.f);
    EXPECT_FLOAT_EQ(owner->getPositionY(), 1136.f * 0.4f);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTexts(),
              (std::vector<std::string>{"'Hiya! Name's Remodel.'", "'Body remodel, yes?'"}));
    readAll();
    advance(0.2);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getMessage(), "Thump-thump! Bulge-bulge!\nBody Remodel -I-\n\nRisk: ★☆☆");

    // Scripted before the tap, because answering the alert makes both draws. The colour draw of 99
    // asks for the plain title font.
    scriptRandom({c.draw, 99});
    ASSERT_TRUE(tapText("Try"));
    advance(0.2);
    EXPECT_TRUE(logs().contains("成功率80 :Result" + std::to_string(c.draw)));
    // Stored at once; the bar on screen still shows the energy she came with.
    EXPECT_FLOAT_EQ(game()->getHp(), c.hpAfter);
    EXPECT_EQ(game()->getHeart(), c.abilitiesAfter);
    EXPECT_EQ(game()->getTech(), c.abilitiesAfter);
    EXPECT_EQ(game()->getPower(), c.abilitiesAfter);
    EXPECT_EQ(game()->getRemodel(), c.stateAfter);
    EXPECT_FLOAT_EQ(gym->getTopBar()->energyBar->getPhysicalPoint(), c.hpBefore);
    ASSERT_NE(findByName("Black"), nullptr);

    // With the 0.2 s above, this is 2.9 s after the answer, past the roughly 2.75 s by which
    // PushTakesOnePressAndOnlyAfterKin expects the button to respond.
    advance(2.7);
    ASSERT_TRUE(tapNode("Push"));
    EXPECT_EQ(count("shot.mp3"), 1);
    advance(1.9);
    // No box yet at 1.9 s after the press, but one at 2.1 s: the pair of checks pins the moment
    // the result text appears.
    EXPECT_EQ(box(), nullptr);
    advance(0.2);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getLocalZOrder(), 10);
    // A failure keeps the veil up with the owner raised to 5, still under the text box at 10. A
    // success removes the veil and leaves him at 0.
    EXPECT_EQ(findByName("Black") != nullptr, !c.success);
    EXPECT_EQ(owner->getLocalZOrder(), c.success ? 0 : 5);
    EXPECT_EQ(box()->getTexts().back(), c.lastText);

    // The sound is checked before each tap, so it can come neither with the result box nor with
    // the first tap: the second tap has to trigger it.
    for (int line = 0; line < 2; ++line) {
        waitForText();
        EXPECT_EQ(count(c.sound), 0);
        tapAt({320.f, 568.f});
    }
    EXPECT_EQ(count(c.sound), 1);
    // Only now does the bar catch up with the energy that was stored right after the lottery.
    EXPECT_FLOAT_EQ(gym->getTopBar()->energyBar->getPhysicalPoint(), c.hpAfter);
    readAll();
    advance(0.35);
    EXPECT_EQ(runningSceneName(), "Game");
}

TEST_F(GymTest, SuccessBordersByStateAndLuckItem) {
    struct Case {
        RemodelState state;
        bool lucky;
        int chance;
    };
    // The luck item adds 15 points in each pair, for example 27 to 42 after two remodels. The
    // chance stops falling at 10, which RemodelThrice and RemodelComplete share.
    const Case cases[] = {
        {RemodelNone, false, 80},  {RemodelNone, true, 95},  {RemodelOnce, false, 50},     {RemodelOnce, true, 65},
        {RemodelTwice, false, 27}, {RemodelTwice, true, 42}, {RemodelThrice, false, 10},   {RemodelThrice, true, 25},
        {RemodelComplete, false, 10},
    };
    for (const Case& c : cases) {
        // Tests the last winning draw and the first losing one. For a chance of 27 these are 26
        // and 27, so an off-by-one in the comparison would show.
        for (const int draw : {c.chance - 1, c.chance}) {
            const bool success = draw < c.chance;
            SCOPED_TRACE(std::to_string(c.state) + (c.lucky ? " lucky, draw " : ", draw ") + std::to_string(draw));
            game()->setRemodel(c.state);
            game()->setHp(50.f);
            setAbilities(100);
            setLuckItem(c.lucky);
            enterGym();
            // Read before the lottery, since the draw changes the remodel state. Entry 0 is
            // compared with heart and entry 2 with power below.
            const std::vector<int> bonus = game()->getKaizouBonus();
            // Cleared after entering, so the result line found below belongs to this draw and not
            // to an earlier round.
            logs().clear();
            tryWith(draw, 99);
            EXPECT_EQ(gym->getSuccess(), success);
            EXPECT_TRUE(logs().contains("成功率" + std::to_string(c.chance) + " :Result" + std::to_string(draw)));
            // Relies on the order of the enum: a success moves to the next value, such as
            // RemodelNone to RemodelOnce. A failure leads to RemodelClosed from whichever state
            // she came in.
            EXPECT_EQ(game()->getRemodel(), success ? static_cast<RemodelState>(c.state + 1) : RemodelClosed);
            EXPECT_FLOAT_EQ(game()->getHp(), success ? 100.f : 0.01f);
            // The same amount is added on success and taken away on failure.
            EXPECT_EQ(game()->getHeart(), 100 + (success ? bonus[0] : -bonus[0]));
            EXPECT_EQ(game()->getPower(), 100 + (success ? bonus[2] : -bonus[2]));
            EXPECT_EQ(game()->getItemCount("7"), c.lucky ? 1 : 0);  // not used up
        }
    }
}

TEST_F(GymTest, GradeAlertAndRefusalTextsCloseTheGym) {
    struct Case {
        const char* language;
        RemodelState state;
        const char* message;
        const char* refuse;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"en", RemodelNone, "Thump-thump! Bulge-bulge!\nBody Remodel -I-\n\nRisk: ★☆☆", "Pass",
         {"I've got a bad feeling about this...\nI think I'll go home.", "(She went home without doing anything.)"}},
        {"en", RemodelOnce, "Thump-thump! Bulge-bulge!\nBody Remodel -II-\n\nRisk: ★★☆", "Pass",
         {"I think I'll skip it today.", "(She went home without doing anything.)"}},
        {"ja", RemodelNone, "ドキドキ！ムキムキ！\n肉体改造-壱-\n\n危険度:★☆☆", "しない",
         {"なんか嫌な予感がするし、帰ろうかな。", "(何もせずに帰ることにした。)"}},
        {"ja", RemodelOnce, "ドキドキ！ムキムキ！\n肉体改造-弐-\n\n危険度:★★☆", "しない",
         {"今日はやめとこうかな。", "(何もせずに帰ることにした。)"}},
        {"ja", RemodelTwice, "ドキドキ！ムキムキ！\n肉体改造-参-\n\n危険度:★★★", "しない",
         {"今日はやめとこうかな。", "(何もせずに帰ることにした。)"}},
        {"en", RemodelThrice, "Thump-thump! Bulge-bulge!\nBody Remodel -DEATH-\n\nRisk: ★★★★", "Pass",
         {"I think I'll skip it today.", "(She went home without doing anything.)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.state));
        // Set before entering, so that the scene is built in the language under test.
        setLanguage(c.language);
        game()->setRemodel(c.state);
        game()->setHp(50.f);
        enterGym();
        // Reports the owner's question as read to the end, which brings up the grade alert without
        // playing the arrival and the walk.
        gym->didEndAllTexts(RemodelingScene::kQuestionTag);
        advance(0.2);
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->getTitle(), "");
        EXPECT_EQ(alert()->getMessage(), c.message);
        ASSERT_TRUE(tapText(c.refuse));
        advance(0.2);
        // Refusing closes the gym just as a failed remodel does, but the energy stays at 50 and no
        // button appears.
        EXPECT_EQ(game()->getRemodel(), RemodelClosed);
        EXPECT_FLOAT_EQ(game()->getHp(), 50.f);
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->getTexts(), c.texts);
        EXPECT_EQ(findByName("Push"), nullptr);
        readAll();
        advance(0.35);
        EXPECT_EQ(runningSceneName(), "Game");
    }
}

// The window closed over the grade alert is no "Try": no lottery, nothing stored.
TEST_F(GymTest, AGradeAlertGoneWithoutAPressDrawsNothing) {
    game()->setRemodel(RemodelOnce);
    game()->setHp(50.f);
    game()->setDay(12);
    enterGym();
    gym->didEndAllTexts(RemodelingScene::kQuestionTag);
    advance(0.2);
    ASSERT_NE(alert(), nullptr);
    zw::Scene* elsewhere = zw::Scene::create();
    zw::Director::instance().replaceScene(elsewhere);
    advance(0.5);
    // The half second gives any late callback time to run; one that led home would have replaced
    // this scene.
    EXPECT_EQ(zw::Director::instance().getRunningScene(), elsewhere);
    EXPECT_EQ(game()->getRemodel(), RemodelOnce);
    // Both the game's own value and the one in the settings store are checked, so a change written
    // to only one of them is caught.
    EXPECT_EQ(zw::Settings::instance().getIntegerForKey("remodel"), RemodelOnce);
    EXPECT_FLOAT_EQ(game()->getHp(), 50.f);
    EXPECT_EQ(findByName("Push"), nullptr);
}

TEST_F(GymTest, ArrivalAndTheOwnersQuestionOnLaterVisits) {
    struct Case {
        const char* language;
        RemodelState state;
        std::vector<std::string> arrival;
    };
    const Case cases[] = {
        {"en", RemodelOnce, {"~Secret Gym~", "Here I am again.", "Mister? Are you in?"}},
        {"en", RemodelTwice, {"~Secret Gym~", "Here I am again.\nI'm a total regular now.", "Mister? Are you in?"}},
        {"en", RemodelThrice,
         {"~Secret Gym~", "Remodel time, remodel time!\nOoh, my body's itching for it.", "Mister? Are you in?"}},
        {"ja", RemodelOnce, {"〜改造の隠れジム〜", "また来ちゃった。", "おじさーん、いますかー？"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.state));
        setLanguage(c.language);
        game()->setRemodel(c.state);
        enterGym();
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->getTexts(), c.arrival);
        readAll();
        // The arrival box has been read away by now; the next one, with the owner's words, comes
        // only after his walk.
        advance(2.05);
        ASSERT_NE(box(), nullptr);
        // The owner introduces himself on the first visit only.
        EXPECT_EQ(box()->getTexts().size(), 1u);
    }
}

TEST_F(GymTest, PushColourByItsOwnDrawAndAlwaysAsWideAsTheScreen) {
    struct Case {
        bool success;
        int colourDraw;
        const char* font;
    };
    // The cases sit on the borders. On success a draw below 5 is gold, below 30 red, and from 30
    // on the title font. On failure a draw below 5 is red and 5 is already plain, so none of these
    // failures shows gold.
    const Case cases[] = {
        {true, 0, "Push_Gold_0.png"},   {true, 4, "Push_Gold_0.png"}, {true, 5, "Push_Red_0.png"},
        {true, 29, "Push_Red_0.png"},   {true, 30, "title"},          {true, 99, "title"},
        {false, 0, "Push_Red_0.png"},   {false, 4, "Push_Red_0.png"}, {false, 5, "title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.success ? "success" : "failure") + ", colour draw " + std::to_string(c.colourDraw));
        game()->setRemodel(RemodelNone);
        enterGym();
        // Against the chance of 80 for RemodelNone, a draw of 0 wins and 99 loses.
        tryWith(c.success ? 0 : 99, c.colourDraw);
        ASSERT_EQ(gym->getSuccess(), c.success);
        zw::Node* label = pushLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(fontOf(label), c.font);
        // Only the title-font label has a font size and text colour to check: a third of the
        // screen width, in white.
        if (auto* text = dynamic_cast<zw::Label*>(label)) {
            EXPECT_FLOAT_EQ(text->getFontSize(), 640.f / 3.f);
            EXPECT_EQ(text->getTextColor(), zw::Color4B::WHITE);
        }
        // The bounding box includes the scale, so this holds for each font whatever its natural
        // width.
        EXPECT_NEAR(findByName("Push")->getBoundingBox().size.width, 640.f, 0.01f);
    }
}

TEST_F(GymTest, PushTakesOnePressAndOnlyAfterKin) {
    enum class Press { Tap, Space, Enter };
    for (const Press how : {Press::Tap, Press::Space, Press::Enter}) {
        SCOPED_TRACE(static_cast<int>(how));
        game()->setRemodel(RemodelNone);
        enterGym();
        gym->removeChildByName(TypeWriteSprite::kName);  // no box is up once the alert is answered
        tryWith(0, 99);
        // Cleared after the answer, so the counts below cover only what the button itself plays.
        audio().clear();
        auto press = [&] {
            zw::EventDispatcher& events = zw::Director::instance().getEventDispatcher();
            if (how == Press::Tap) {
                // Once the button is gone there is no node to aim at, so the tap goes to a fixed
                // point, y = 511.2. Later presses therefore still reach the screen.
                if (zw::Node* item = findByName("Push")) tapAt(centreOf(*item));
                else tapAt({320.f, 1136.f * 0.45f});
            } else {
                events.keyPressed(how == Press::Space ? zw::Key::Space : zw::Key::Enter);
            }
        };
        advance(0.5);  // at full size but unseen
        press();
        advance(2.1);  // growing in again, nearly there
        press();
        EXPECT_EQ(count("kin.mp3"), 0);
        EXPECT_EQ(count("shot.mp3"), 0);
        EXPECT_NE(findByName("Push"), nullptr);

        // About 2.75 s after the answer. The press at about 2.6 s had no effect, so the button
        // opens for presses between the two.
        advance(0.15);
        EXPECT_EQ(count("kin.mp3"), 1);
        EXPECT_TRUE(gym->getPushEnabled());
        press();
        EXPECT_EQ(count("shot.mp3"), 1);
        EXPECT_EQ(findByName("Push"), nullptr);
        // A repeated press must add neither a second shot nor a second leaving box. The 2.1 s is
        // long enough for a box to appear, as in the full visit.
        press();
        advance(2.1);
        EXPECT_EQ(count("shot.mp3"), 1);
        int boxes = 0;
        for (zw::Node* n : gym->getChildren())
            boxes += n->getName() == TypeWriteSprite::kName && n->getTag() == RemodelingScene::kLeavingTag;
        EXPECT_EQ(boxes, 1);
    }
}

TEST_F(GymTest, ABitmapFontThatFailsLeavesASaneButton) {
    // A damaged red font found before the game's own.
    const std::string folder = dataDir() + "broken/";
    std::filesystem::create_directories(folder + "res");
    ASSERT_TRUE(zw::FileUtils::instance().writeStringToFile("not a font", folder + "res/Push_Red.fnt"));
    // The search paths belong to the shared FileUtils instance and would outlast this test, so the
    // list is kept here and put back at the end.
    const std::vector<std::string> saved = zw::FileUtils::instance().getSearchPaths();
    zw::FileUtils::instance().addSearchPath(folder, true);

    enterGym();
    logs().clear();
    // A draw of 99 fails the remodel and a colour draw of 0 then asks for the red font, which is
    // the damaged one.
    tryWith(99, 0);
    zw::Node* label = pushLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(fontOf(label), "title");
    auto* text = dynamic_cast<zw::Label*>(label);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->getTextColor(), zw::Color4B::WHITE);  // still tells red from white
    int lines = 0;
    for (const std::string& line : logs().lines()) lines += line.find("RemodelingScene") != std::string::npos;
    // The fallback to the title font is reported in exactly one log line.
    EXPECT_EQ(lines, 1);
    zw::Node* item = findByName("Push");
    // A scale worked out from a label without width would be infinite or not a number, so this is
    // checked before the width.
    EXPECT_TRUE(std::isfinite(item->getScale()));
    EXPECT_NEAR(item->getBoundingBox().size.width, 640.f, 0.01f);
    // Past the moment the button starts to respond, to show that the replacement label can still
    // be pressed.
    advance(2.8);
    ASSERT_TRUE(tapNode("Push"));
    EXPECT_EQ(count("shot.mp3"), 1);
    zw::FileUtils::instance().setSearchPaths(saved);
}

}  // namespace
