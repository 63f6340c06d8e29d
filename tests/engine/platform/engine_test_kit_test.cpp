// The test kit's own promises: exact time, taps that reach the front-most node,
// finding by name and text, and a fresh folder per test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineTest.h"
#include "zw/ColorLayer.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/InputScript.h"
#include "zw/Label.h"
#include "zw/SceneText.h"
#include "zw/ScriptRunner.h"
#include "zw/FileUtils.h"
#include "zw/Node.h"
#include "zw/Scene.h"
#include "zw/Settings.h"
#include "zw/Sprite.h"

namespace {

// A sprite whose describe() returns a given text, so tests can look up a box by what it says
// without loading a font. zw::Label is another class, and is written with its namespace below.
class Label : public zw::Sprite {
public:
    static Label* create(std::string text) {
        auto* l = new Label(std::move(text));
        l->autorelease();
        return l;
    }
    std::string describe() const override { return text_; }

private:
    explicit Label(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

class Kit : public zwtest::EngineTest {
protected:
    // A box that counts the touches it claims.
    zw::Node* button(zw::Scene* scene, const std::string& name, zw::Rect r, int& taps, const char* text = "") {
        Label* b = Label::create(text);
        b->setName(name);
        // The texture rect gives the box its size, and the zero anchor puts the position at its
        // corner, so the bounding box equals r.
        b->setTextureRect({0, 0, r.size.width, r.size.height});
        b->setAnchorPoint({0, 0});
        b->setPosition(r.origin);
        scene->addChild(b);
        zw::TouchListener* l = zw::TouchListener::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [b](const zw::Touch& t) {
            // The bounding box is in the parent's coordinates, so the touch is converted to the
            // parent's space, not the node's own. Returning true claims the touch, and only then
            // does onTouchEnded count it.
            return b->getBoundingBox().containsPoint(b->getParent()->convertToNodeSpace(t.getLocation()));
        };
        // Holds a reference to the caller's counter, which has to live for as long as touches can
        // arrive.
        l->onTouchEnded = [&taps](const zw::Touch&) { ++taps; };
        // Tied to the node, so overlapping boxes are asked in drawing order, the front one first.
        zw::Director::instance().getEventDispatcher().addTouchListener(l, b);
        return b;
    }
};

TEST_F(Kit, AdvanceStepsExactlyTheTimeAsked) {
    runScene(zw::Scene::create());
    zw::Director& d = zw::Director::instance();
    const double start = d.getTotalTime();
    const auto frames = d.getFrameCount();
    advance(0.25);
    // 0.25 s at 60 frames a second is 15 frames.
    EXPECT_EQ(d.getFrameCount() - frames, 15u);
    advance(0.01);
    EXPECT_EQ(d.getFrameCount() - frames, 16u) << "a short rest is one short frame";
    advance(0.1);
    // 0.1 s is 6 frames, and 16 + 6 = 22. Neither 0.1 nor 1/60 is exact in binary, so repeated
    // subtraction could leave a tiny rest that would count as a seventh frame.
    EXPECT_EQ(d.getFrameCount() - frames, 22u) << "0.1 s is six frames, not five and a sliver";
    // 0.25 + 0.01 + 0.1 = 0.36; the tolerance covers rounding in the summed frame times.
    EXPECT_NEAR(d.getTotalTime() - start, 0.36, 1e-5);
}

TEST_F(Kit, TapsReachTheFrontMostNodeByNameOrText) {
    zw::Scene* scene = zw::Scene::create();
    int backTaps = 0, frontTaps = 0;
    // This box spans 100 to 300 on both axes and the next one 150 to 350. They share 150 to 300,
    // and (110, 110) lies in this one alone.
    button(scene, "back", {100, 100, 200, 200}, backTaps, "Back");
    button(scene, "front", {150, 150, 200, 200}, frontTaps, "Front");
    runScene(scene);

    tapAt({200, 200});
    EXPECT_EQ(frontTaps, 1) << "the node drawn last is hit first and swallows";
    EXPECT_EQ(backTaps, 0);
    EXPECT_TRUE(tapNode("back"));  // centre (200, 200) is covered by front too
    EXPECT_EQ(frontTaps, 2);
    tapAt({110, 110});
    EXPECT_EQ(backTaps, 1);
    // The centre of the front box, (250, 250), lies in both boxes too, and the front one takes the
    // tap.
    EXPECT_TRUE(tapText("Front"));
    EXPECT_EQ(frontTaps, 3);

    EXPECT_EQ(findByText("Back"), findByName("back"));
    EXPECT_EQ(findAllByText("Back").size(), 1u);
    EXPECT_EQ(findByName("nobody"), nullptr);
}

TEST_F(Kit, MissingOrHiddenTargetsFailTheTestWithTheTree) {
    zw::Scene* scene = zw::Scene::create();
    int taps = 0;
    button(scene, "hidden", {0, 0, 50, 50}, taps, "Hidden")->setVisible(false);
    runScene(scene);
    // The macro wants exactly one failure containing the given text. The helper raises that
    // failure itself and returns false, so the inner EXPECT_FALSE passes and adds no second one.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(tapNode("nobody")), "name=\"hidden\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(tapText("Hidden")), "no visible node shows \"Hidden\"");
    // Finding by text includes hidden nodes, while tapping by text does not.
    EXPECT_EQ(findAllByText("Hidden").size(), 1u);
    EXPECT_EQ(taps, 0);
}

TEST_F(Kit, ScriptsRunAgainstTheRunningScene) {
    zw::Scene* scene = zw::Scene::create();
    int taps = 0;
    button(scene, "b", {0, 0, 320, 568}, taps);
    runScene(scene);
    // The first tap falls inside the box and the second beyond its 320 by 568, hence a single tap.
    std::string dumps = runScript("tap 25% 25%\nwait 0.5\ntap 90% 90%\ndump\n");
    EXPECT_EQ(taps, 1);
    EXPECT_NE(dumps.find("name=\"b\""), std::string::npos) << dumps;
}

TEST_F(Kit, ScriptsFindTextsInEitherLanguageAndFailWithTheLineAndTheScreen) {
    zw::Scene* scene = zw::Scene::create();
    int yes = 0, no = 0, hidden = 0;
    button(scene, "no", {0, 0, 320, 200}, no, "いいえ");
    button(scene, "yes", {320, 0, 320, 200}, yes, "はい");
    button(scene, "hidden", {0, 600, 320, 200}, hidden, "Hidden")->setVisible(false);
    // A transparent layer that does not pass its opacity on still shows its children.
    zw::ColorLayer* clear = zw::ColorLayer::create(zw::Color4B(0, 0, 0, 0));
    scene->addChild(clear);
    clear->addChild(zw::Label::create("Under glass", "fonts/body.otf", 20.f));
    runScene(scene);
    EXPECT_NE(zw::findShownText("Under glass"), nullptr);
    // Once the layer passes its opacity of 0 on, the label is transparent as well and no longer
    // counts as shown.
    clear->setCascadeOpacityEnabled(true);
    EXPECT_EQ(zw::findShownText("Under glass"), nullptr);
    // Pairs the two texts, so a script that says "Yes" finds the node showing "はい".
    zw::noteTranslation("Yes", "はい");
    // The wait is met by part of a text: "いい" is the start of "いいえ". The hidden box must not
    // satisfy a lookup, so expect-not passes.
    runScript("expect \"Yes\"\ntap \"Yes\"\nwait-until \"いい\" 0.1\nexpect-not \"Hidden\"\n");
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);

    // A failing check ends the run at its line: what follows never runs.
    auto parsed = zw::parseInputScript("wait 0.1\nwait-until \"Hidden\" 0.2\ntap \"Yes\"\n");
    zw::ScriptRunner runner(std::move(parsed.commands), zw::Director::instance().getWinSize());
    int frames = 0;
    // beginFrame() returns false once the script has ended or failed, so the loop counts exactly
    // the frames the script used.
    while (runner.beginFrame()) {
        stepFrame();
        ++frames;
    }
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_EQ(frames, 6 + 12);  // the wait and 0.2 s of looking
    // Still 1 from the first script: the tap on the third line was not carried out.
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(logs().contains("script line 2")) << "the log names the line";
    EXPECT_TRUE(logs().contains("\"はい\"")) << "and the texts on screen";
    // Translations are global and would otherwise still apply in later tests.
    zw::clearTranslations();
}

// A failure quotes what the script asked for, what is on screen and the paths it
// names cut to 80 characters with control bytes escaped, however long they are.
TEST_F(Kit, FailuresQuoteTextsAndPathsShortAndEscaped) {
    zw::Scene* scene = zw::Scene::create();
    // Begins with a terminal control sequence, then runs on for a mebibyte, so both the escaping
    // and the cutting are put to work.
    scene->addChild(Label::create("\x1b[2J" + std::string(1 << 20, 'o')));
    runScene(scene);
    const std::string wanted(1 << 20, 'w'), path = std::string(4000, 'p') + "\x1b.png";
    // Each command, and whether its message quotes the long text asked for.
    const std::pair<std::string, bool> commands[] = {
        {"tap \"" + wanted + "\"", true},
        {"expect \"" + wanted + "\"", true},
        {"expect-not \"[2J\"", false},
        {"wait-until \"" + wanted + "\" 0.05", true},
        {"shot " + path, false},
    };
    for (const auto& [command, quotesWanted] : commands) {
        SCOPED_TRACE(command.substr(0, 12));
        auto parsed = zw::parseInputScript(command);
        ASSERT_FALSE(parsed.error) << parsed.error->message;
        zw::ScriptRunner::Hooks hooks;
        // Reports that no picture was taken, which makes the shot command fail like the others.
        hooks.shot = [](const std::string&) { return false; };
        zw::ScriptRunner runner(std::move(parsed.commands), zw::Director::instance().getWinSize(), hooks);
        // Lines from the previous command must go, because exactly one line is expected for each.
        logs().clear();
        while (runner.beginFrame()) stepFrame();
        EXPECT_EQ(runner.exitCode(), 1);
        ASSERT_EQ(logs().lines().size(), 1u);
        const std::string& line = logs().lines().front();
        EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << "control bytes are escaped";
        const bool shot = command.starts_with("shot");
        // The cut texts as they must appear (built without operator+, which the optimiser warns about).
        std::string screen = "\"\\x1B[2J", cutPath(80, 'p'), asked = "\"";
        // The cut counts characters before escaping: the escape byte, "[", "2" and "J" make 4, and
        // 76 more make 80, although the escaped form is longer.
        screen.append(76, 'o').append("...\"");
        cutPath.append("...");
        asked.append(80, 'w').append("...\"");
        // A failed shot names its path; the other commands quote what is on screen.
        EXPECT_NE(line.find(shot ? cutPath : screen), std::string::npos) << line;
        if (quotesWanted) {
            EXPECT_NE(line.find(asked), std::string::npos) << line;
        }
    }
}

TEST_F(Kit, EachTestGetsAFreshFolderAndStoreThatTeardownRemoves) {
    EXPECT_EQ(zw::FileUtils::instance().getWritablePath(), dataDir());
    EXPECT_EQ(zw::Settings::instance().getPath(), dataDir() + "settings.sqlite");
    EXPECT_TRUE(zw::Settings::instance().setIntegerForKey("day", 3));
    // A copy, because dataDir() gives another folder after the second SetUp.
    const std::string first = dataDir();

    // Called by hand to look at the folder afterwards. The SetUp below must follow, since gtest
    // runs TearDown once more when the body ends.
    TearDown();
    EXPECT_FALSE(std::filesystem::exists(first));
    SetUp();
    EXPECT_NE(dataDir(), first);
    EXPECT_FALSE(zw::Settings::instance().hasKey("day"));
}

}  // namespace
