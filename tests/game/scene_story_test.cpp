// The stories that open a generation: SKIP by story and generation, the flyer with
// the first story's third text, the way home, the generation alert with its hint
// (position by generation, a short or missing hint list), and both languages.
#include <filesystem>
#include <string>
#include <vector>

#include "CustomAlert.h"
#include "StoryData.h"
#include "StoryScene.h"
#include "scene_visit_fixture.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/FileUtils.h"
#include "zw/Sprite.h"

namespace {

// The fixture for the stories. Its helpers are meant to be called in order: useHints if a test
// wants its own list, then enterStory, then readTexts or a tap on SKIP, then alert.
class StoryTest : public VisitTest {
protected:
    // savedPaths is filled by useHints alone, so a test that kept the game's own hint list leaves
    // it empty and the search paths are not touched here.
    void TearDown() override {
        VisitTest::TearDown();
        if (!savedPaths.empty()) zw::FileUtils::instance().setSearchPaths(savedPaths);
    }

    // The rebirth count is set before the scene is created, because SKIP and the alert's title and
    // hint depend on it. The director is reset first, so one test can enter several stories in a
    // row. The pointer in story then refers to the latest one.
    StoryScene* enterStory(StoryType type, int reborn) {
        zw::Director::instance().reset();
        game()->setRebornCount(reborn);
        return story = enter<StoryScene>(StoryScene::createScene(type));
    }
    // Looks at the direct children of the running scene and gives null when no alert is up, so
    // callers assert on it before reading a title or message.
    CustomAlert* alert() const {
        for (zw::Node* n : zw::Director::instance().getRunningScene()->getChildren())
            if (auto* a = dynamic_cast<CustomAlert*>(n)) return a;
        return nullptr;
    }
    // One tap per text, each after the text has typed out. From the start of a story, readTexts(2)
    // therefore leaves the third text just beginning, and as many calls as there are texts ends
    // the story.
    void readTexts(int n) {
        for (int i = 0; i < n; ++i) {
            waitForText();
            tapAt({320.f, 500.f});
        }
    }
    // A hint list of this test, found before the game's own; none given: a file
    // that is not a list.
    void useHints(const std::vector<std::string>& english) {
        // The list is saved before the test folder joins it. Call this once per test: a second
        // call would save a list that already holds the folder, and TearDown would then keep it.
        savedPaths = zw::FileUtils::instance().getSearchPaths();
        const std::string folder = dataDir() + "content/";
        std::filesystem::create_directories(folder);
        std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
        // The Japanese hint is the English one with "ja " in front, so a mix-up of languages shows
        // in the result. The text goes in unescaped, so hints must be free of & and <.
        for (const std::string& e : english)
            body += "<dict><key>jp</key><string>ja " + e + "</string><key>en</key><string>" + e + "</string></dict>\n";
        body += "</array>\n</plist>\n";
        const std::string text = english.empty() ? std::string("not a list") : body;
        ASSERT_TRUE(zw::FileUtils::instance().writeStringToFile(text, folder + "hint.plist"));
        zw::FileUtils::instance().addSearchPath(folder, true);
    }

    StoryScene* story = nullptr;
    std::vector<std::string> savedPaths;
};

// Watched in full on the very first opening and after the first rebirth only.
TEST_F(StoryTest, SkipByStoryAndGeneration) {
    struct Case {
        StoryType type;
        int reborn;
        bool skip;
        // The track expected to be playing once the scene has been entered.
        const char* music;
        bool background;
    };
    // The rows sit on both sides of the rule: the first story has no SKIP at count 0 and has it at
    // 3, while the later story has none at 1 and gains it at 2.
    const Case cases[] = {
        {StoryTypeFirstGeneration, 0, false, "pachiya_bgm.mp3", true},
        {StoryTypeFirstGeneration, 3, true, "pachiya_bgm.mp3", true},
        {StoryTypeLaterGeneration, 1, false, "end_bgm.mp3", false},
        {StoryTypeLaterGeneration, 2, true, "end_bgm.mp3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " after " + std::to_string(c.reborn) + " rebirths");
        // The first two rows expect the same track, as do the last two. Without the stop, music
        // left over from the row before would satisfy the check even if the new scene started
        // none.
        Common::stopBGM();
        enterStory(c.type, c.reborn);
        EXPECT_EQ(audio().currentMusic(), c.music);
        EXPECT_EQ(story->getBackground() != nullptr, c.background);
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->getTexts(), StoryData::retunStoryTexts(c.type));
        EXPECT_EQ(box()->getTag(), 0);
        EXPECT_EQ(findByName(StoryScene::kSkipName) != nullptr, c.skip);
    }
}

TEST_F(StoryTest, FirstStoryShowsTheFlyerWithItsThirdTextAndGoesHome) {
    enterStory(StoryTypeFirstGeneration, 0);
    // The taps below are counted against these seven texts: one, then one more that brings the
    // flyer, then five.
    ASSERT_EQ(box()->getTexts().size(), 7u);
    readTexts(1);
    // The second text is read to its end as well, to show that the flyer does not come early.
    waitForText();
    EXPECT_EQ(findByName(StoryScene::kFlyerName), nullptr);
    tapAt({320.f, 500.f});  // the third text begins: the flyer with it
    auto* flyer = dynamic_cast<zw::Sprite*>(findByName(StoryScene::kFlyerName));
    ASSERT_NE(flyer, nullptr);
    // Checked straight after the tap, with the fade-in barely begun. Half a second later it has to
    // be complete.
    EXPECT_LT(flyer->getOpacity(), 60);
    EXPECT_FLOAT_EQ(flyer->getBoundingBox().size.width, 640.f * 0.75f);
    EXPECT_NE(flyer->getTexture()->getPath().find("tissue_en.png"), std::string::npos);
    advance(0.5);
    EXPECT_EQ(flyer->getOpacity(), 255);

    readTexts(5);
    EXPECT_EQ(runningSceneName(), "Story");
    // Slightly more than half of the 2 s fade: by then the director already reports the new scene
    // as the running one.
    advance(1.05);
    EXPECT_EQ(runningSceneName(), "Game") << "2 s via white";
    EXPECT_EQ(game()->getRebornCount(), 0);
}

TEST_F(StoryTest, LaterStoryEndsInTheGenerationAlertThenHome) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "SKIP" : "read to the end");
        // The two ways need different counts: at 1 the later story offers no SKIP, so it has to be
        // read through, and at 2 the button is there.
        enterStory(StoryTypeLaterGeneration, skip ? 2 : 1);
        if (skip) {
            waitForText();
            ASSERT_TRUE(tapText("SKIP"));
            // At once, over the unfinished box, which stays.
            EXPECT_NE(box(), nullptr);
            EXPECT_EQ(box()->getIndex(), 0);
        } else {
            // The later story has six texts, so the sixth tap is the one that ends it.
            readTexts(6);
        }
        advance(0.2);
        ASSERT_NE(alert(), nullptr) << dumpTree();
        EXPECT_EQ(alert()->getTitle(), skip ? "End of Generation 2" : "End of Generation 1");
        EXPECT_EQ(alert()->getTag(), StoryScene::kGenerationAlertTag);
        EXPECT_EQ(alert()->getButtonTitles(), std::vector<std::string>{"Reborn"});
        // The expected hint comes from getHint with the same count, which keeps the test
        // independent of the wording. The next check is needed because two empty strings would
        // also be equal.
        EXPECT_EQ(alert()->getMessage(), StoryScene::getHint(skip ? 2 : 1));
        EXPECT_FALSE(alert()->getMessage().empty());
        ASSERT_TRUE(tapText("Reborn"));
        advance(1.2);
        EXPECT_EQ(runningSceneName(), "Game");
    }
}

TEST_F(StoryTest, AGenerationAlertGoneWithoutAPressGoesNowhere) {
    enterStory(StoryTypeLaterGeneration, 2);
    waitForText();
    ASSERT_TRUE(tapText("SKIP"));
    advance(0.2);
    ASSERT_NE(alert(), nullptr);
    zw::Scene* elsewhere = zw::Scene::create();
    // Replacing the scene takes the alert away with its button unpressed. The wait that follows is
    // longer than the 1.2 s in which a press on "Reborn" reaches the game, so a late jump home
    // would show.
    zw::Director::instance().replaceScene(elsewhere);
    advance(1.5);
    EXPECT_EQ(zw::Director::instance().getRunningScene(), elsewhere);
}

TEST_F(StoryTest, EscapeIsSkipWhereSkipIsOffered) {
    enterStory(StoryTypeFirstGeneration, 0);
    zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Escape);
    // The same wait as in the second half, where it is long enough to reach the game. Staying in
    // the story here thus means that the key was ignored.
    advance(1.2);
    EXPECT_EQ(runningSceneName(), "Story");

    // Count 1 is enough for SKIP in the first story, although the later story does not offer it at
    // that count.
    enterStory(StoryTypeFirstGeneration, 1);
    zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Escape);
    advance(1.2);
    EXPECT_EQ(runningSceneName(), "Game");
}

TEST_F(StoryTest, HintAtTheGenerationModuloTheList) {
    // Read before useHints puts another list in front of this one. With two entries or more,
    // indexes 0 and 1 are different places in the list.
    const zw::ValueVector shipped = zw::FileUtils::instance().getValueVectorFromFile(StoryScene::kHintFile);
    ASSERT_GE(shipped.size(), 2u);
    const auto englishAt = [&](std::size_t i) { return shipped[i].asValueMap().at("en").asString(); };
    EXPECT_EQ(StoryScene::getHint(1), englishAt(1));
    // With ten hints, for example, generation 11 gives 11 % 10 = 1 and generation 10 gives 0, so
    // the count may run past the end of the list.
    EXPECT_EQ(StoryScene::getHint(static_cast<int>(shipped.size()) + 1), englishAt(1));
    EXPECT_EQ(StoryScene::getHint(static_cast<int>(shipped.size())), englishAt(0));
    setLanguage("ja");
    EXPECT_EQ(StoryScene::getHint(1), shipped[1].asValueMap().at("jp").asString());
    setLanguage("en");

    // With one entry, 1 % 1 and 7 % 1 are both 0. The new text also shows that getHint does not
    // hold on to the list it read earlier in this test.
    useHints({"only one"});
    EXPECT_EQ(StoryScene::getHint(1), "only one");
    EXPECT_EQ(StoryScene::getHint(7), "only one");
}

// A hint list that does not read gives an alert without a hint, not a crash.
TEST_F(StoryTest, UnreadableHintListStillShowsTheAlert) {
    // The unreadable file has to be in place before the alert is built, since that is when the
    // hint is looked up.
    useHints({});
    enterStory(StoryTypeLaterGeneration, 2);
    ASSERT_TRUE(tapText("SKIP"));
    advance(0.2);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getMessage(), "");
    EXPECT_TRUE(logs().contains("no hints in hint.plist"));
}

TEST_F(StoryTest, EnglishTextsOfBothStories) {
    EXPECT_EQ(StoryData::retunStoryTexts(StoryTypeFirstGeneration),
              (std::vector<std::string>{"...Argh, crap!\nThis machine won't pay out at all!",
                                        "I'm flat broke...\nAt this rate I can't pay the rent!",
                                        "...Hm?\nWhat's this...?",
                                        "Zwoop Championship...?\nWait, the prize money is THIS much?!",
                                        "With a prize like that,\nI could have one more go at the machines!",
                                        "It's in exactly 30 days!\nNo time to lose, then!",
                                        "Zwoop is my life now!!!"}));
    EXPECT_EQ(StoryData::retunStoryTexts(StoryTypeLaterGeneration),
              (std::vector<std::string>{
                  "(...Prize money in hand,\nI haunted Parlor JANJAN\nto win back my losses.)",
                  "(By the time my body had gone soft, my money had run dry too.)",
                  "Crap... I'm flat broke...\nAt this rate I can't pay the rent!",
                  "No more loans, either...\nWhat do I do now...",
                  "..Can't be helped.\nGuess I'll go earn it all over again...", "Zwoop is my life now!!!"}));
}

TEST_F(StoryTest, JapaneseTextsTitleAndButton) {
    setLanguage("ja");
    EXPECT_EQ(StoryData::retunStoryTexts(StoryTypeFirstGeneration)[2], "...ん？\nこれは...？");
    EXPECT_EQ(StoryData::retunStoryTexts(StoryTypeLaterGeneration).back(), "私、ズウープで生きていく！！");
    // The same number of texts as in English, so tap counts hold in both languages.
    EXPECT_EQ(StoryData::retunStoryTexts(StoryTypeLaterGeneration).size(), 6u);
    enterStory(StoryTypeLaterGeneration, 3);
    ASSERT_TRUE(tapText("SKIP"));
    advance(0.2);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "3代目終了");
    EXPECT_EQ(alert()->getButtonTitles(), std::vector<std::string>{"転生！"});

    enterStory(StoryTypeFirstGeneration, 0);
    // Two taps reach the third text, where the flyer comes in, now with the Japanese picture.
    readTexts(2);
    auto* flyer = dynamic_cast<zw::Sprite*>(findByName(StoryScene::kFlyerName));
    ASSERT_NE(flyer, nullptr);
    EXPECT_NE(flyer->getTexture()->getPath().find("tissue.png"), std::string::npos);
}

}  // namespace
