// The settings scene and the how-to pages: the sound switch and the music, the
// record rows, what each row asks of the host, "Back" to the room, the keys, and
// the pages' texts, pictures and arrows (also for broken page files).
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "DataManager.h"
#include "EngineTest.h"
#include "HowToLayer.h"
#include "SettingScene.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/FileUtils.h"
#include "zw/Label.h"
#include "zw/Menu.h"
#include "zw/Scene.h"
#include "zw/Settings.h"
#include "zw/Sprite.h"
#include "zw/TableView.h"
#include "zw/Texture.h"

namespace {

// The length test comes first because the sizes are unsigned: with a shorter s, s.size() -
// tail.size() would wrap round to a huge start position. Textures and music are known by paths, so
// the tests compare just the file name at the end.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Holds what the settings tests share. The data manager, the build settings and the search paths
// outlive a single test, so SetUp and TearDown reset them around each one. The row helpers go
// through settings() without a null check and need open() to have run first.
class SettingSceneTest : public zwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Taken after the base SetUp, so the saved list is the one in force when the test body
        // starts.
        savedSearchPaths = zw::FileUtils::instance().getSearchPaths();
        DataManager::destroyForTests();
        BuildSettings::restoreDefaults();
    }
    void TearDown() override {
        EngineTest::TearDown();
        DataManager::destroyForTests();
        // Drops the directory that usePages() puts in front; otherwise later tests would read the
        // pages file written by this one.
        zw::FileUtils::instance().setSearchPaths(savedSearchPaths);
    }

    DataManager* game() { return DataManager::sharedManager(); }

    // Runs a new settings scene and then empties the audio and host recordings, so a test sees
    // only what its own taps and keys caused. Stored values are best set before the call, as the
    // tests do, since the rows are checked right after it.
    SettingScene* open() {
        game();
        runScene(SettingScene::createScene());
        audio().clear();
        recordingHost().clear();
        return settings();
    }
    // Gives null when no scene runs, when the scene has no children, or when its first child is
    // something else, as it may be after "Back" has led to the room.
    SettingScene* settings() const {
        zw::Scene* scene = zw::Director::instance().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<SettingScene*>(scene->getChildren().front());
    }
    // EXPECT_NE records the failure but does not stop the test, so a null cell still goes back to
    // callers that dereference it. Ask only for rows that have a cell.
    zw::Node* row(std::size_t index) const {
        zw::Node* cell = settings()->getTableView()->cellAtIndex(index);
        EXPECT_NE(cell, nullptr) << "row " << index;
        return cell;
    }
    // A row without a value label yields a readable text, so the comparison fails with a message
    // instead of a crash.
    std::string rowValue(std::size_t index) const {
        auto* label = dynamic_cast<zw::Label*>(row(index)->findDescendantByName("rowValue"));
        return label ? label->getString() : "(no value)";
    }
    zw::MenuItemToggle* soundSwitch() const {
        return dynamic_cast<zw::MenuItemToggle*>(row(SettingScene::RowSound)->findDescendantByName("soundSwitch"));
    }
    // Follows the toggle's selected item to its normal image and on to the texture's path. A gap
    // after the switch itself gives "", which no picture name matches; the switch must exist,
    // which the test asserts beforehand.
    std::string switchPicture() const {
        auto* look = dynamic_cast<zw::MenuItemSprite*>(soundSwitch()->getSelectedItem());
        auto* sprite = look ? dynamic_cast<zw::Sprite*>(look->getNormalImage()) : nullptr;
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    }
    void tapRow(std::size_t index) { tapAt(centreOf(*row(index))); }
    // Sends the key straight to the dispatcher, with no release after it.
    static void press(zw::Key key) { zw::Director::instance().getEventDispatcher().keyPressed(key); }

    // Opens the how-to pages from their row and waits for the panel.
    HowToLayer* openHowTo() {
        tapRow(SettingScene::RowHowTo);
        advance(0.2);
        // The named node is the panel inside the layer, so the layer is its parent. The name is
        // looked up first because a panel that failed to open has no parent to ask.
        auto* layer = dynamic_cast<HowToLayer*>(findByName("howToPanel") ? findByName("howToPanel")->getParent()
                                                                         : nullptr);
        EXPECT_NE(layer, nullptr) << dumpTree();
        return layer;
    }
    // A pages file of this test, found before the game's own.
    void usePages(const std::string& arrayBody) {
        const std::string dir = dataDir() + "content/";
        std::filesystem::create_directories(dir);
        // ASSERT_TRUE leaves only this helper, not the test that called it. A later call in the
        // same test overwrites the file, so the last body given is the one in force at the next
        // opening.
        ASSERT_TRUE(zw::FileUtils::instance().writeStringToFile(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>" + arrayBody +
                "</array>\n</plist>\n",
            dir + HowToLayer::kPagesFile));
        zw::FileUtils::instance().addSearchPath(dir, true);
    }
    // Four different letters let a mixed-up field or language show: page("3") has the title T3,
    // the detail D3 and the Japanese texts J3 and K3.
    static std::string page(const std::string& n) {
        return "<dict><key>title</key><string>T" + n + "</string><key>detail</key><string>D" + n +
               "</string><key>title_jp</key><string>J" + n + "</string><key>detail_jp</key><string>K" + n +
               "</string></dict>";
    }
    std::size_t logsContaining(const std::string& part) {
        std::size_t n = 0;
        // The comparison adds 0 or 1, so a line that holds the part twice still counts once.
        for (const std::string& line : logs().lines()) n += line.find(part) != std::string::npos;
        return n;
    }

    std::vector<std::string> savedSearchPaths;
};

TEST_F(SettingSceneTest, SoundSwitchShowsTheStoredStateAndPlaysAtOnce) {
    for (bool stoppedAtStart : {false, true}) {
        SCOPED_TRACE(stoppedAtStart ? "sound off at start" : "sound on at start");
        game()->setStopSound(stoppedAtStart);
        open();
        ASSERT_NE(soundSwitch(), nullptr);
        EXPECT_TRUE(endsWith(switchPicture(), stoppedAtStart ? "switch_off.png" : "switch_on.png")) << switchPicture();

        // Tapped, then Space: each flips the stored flag and the music at once.
        for (int flip = 1; flip <= 2; ++flip) {
            // The expected flag after this flip. Starting with the sound off, flip 1 gives true !=
            // true, so stopped is false and the music plays; flip 2 gives true != false, so it is
            // stopped again.
            const bool stopped = stoppedAtStart != (flip % 2 == 1);
            if (flip == 1) {
                ASSERT_TRUE(tapNode("soundSwitch"));
            } else {
                press(zw::Key::Space);
            }
            EXPECT_EQ(game()->getStopSound(), stopped);
            // Looks in the settings store as well as the data manager, so a flip kept only in
            // memory fails here.
            EXPECT_EQ(zw::Settings::instance().getBoolForKey("StopSound"), stopped);
            EXPECT_TRUE(endsWith(switchPicture(), stopped ? "switch_off.png" : "switch_on.png"));
            EXPECT_EQ(audio().currentMusic().empty(), stopped);
            if (!stopped) {
                EXPECT_TRUE(endsWith(audio().currentMusic(), "room_bgm.mp3")) << audio().currentMusic();
            }
        }
    }
}

TEST_F(SettingSceneTest, RecordRowsForAFirstGenerationAndAfterRebirths) {
    struct Case {
        const char* language;
        int reborn;
        float best;
        const char* rebornText;
        const char* bestText;
    };
    // As a float, 123.45 is really about 123.449997, so plain one-decimal formatting would print
    // 123.4 while the row has to show 123.5. NaN and infinity have to show as 0.0m rather than as
    // text such as "nan".
    const Case cases[] = {
        {"en", 0, 0.f, "0", "0.0m"},
        {"en", 3, 123.46f, "3", "123.5m"},
        {"en", 2, 123.45f, "2", "123.5m"},  // the result board's 123.45M, not 123.4m
        {"ja", 12, 8.04f, "12回", "8.0m"},
        {"en", 1, std::numeric_limits<float>::quiet_NaN(), "1", "0.0m"},
        {"en", 1, std::numeric_limits<float>::infinity(), "1", "0.0m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.bestText + " " + std::to_string(c.best));
        setLanguage(c.language);
        // Cleared before the score is set, so the count below covers this case alone, whichever
        // step writes the message.
        logs().clear();
        game()->setRebornCount(c.reborn);
        game()->setBestScore(c.best);
        open();
        EXPECT_EQ(rowValue(SettingScene::RowReborn), c.rebornText);
        EXPECT_EQ(rowValue(SettingScene::RowBestScore), c.bestText);
        // Exactly one message for NaN or infinity, and none for a finite score.
        EXPECT_EQ(logsContaining("best score is not a number"), std::isfinite(c.best) ? 0u : 1u);
    }
    setLanguage("en");
    open();
    EXPECT_EQ(settings()->getRowTitles(), (std::vector<std::string>{"Sound", "Rebirths", "Best score", "Leaderboard",
                                                                    "How to play", "Review", "More apps"}));
    // The scene is opened anew after the language changes, so its titles are built in that
    // language.
    setLanguage("ja");
    open();
    EXPECT_EQ(settings()->getRowTitles(),
              (std::vector<std::string>{"サウンド", "転生回数", "最高記録", "ランキング", "プレイ方法", "評価する", "他のアプリ"}));
}

// Every row whole in the list's view at rest, the view between the top bar and
// "Back", on a narrow and a wide screen.
class SettingRowsOnScreen : public SettingSceneTest, public ::testing::WithParamInterface<zw::Size> {
protected:
    zw::Size designSize() const override { return GetParam(); }
};

TEST_P(SettingRowsOnScreen, EveryRowIsWholeInTheViewAtRest) {
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        open();
        const zw::Size screen = GetParam();
        const zw::Rect view = worldBox(*settings()->getTableView());
        // The top bar takes the upper eighth of the screen, so on a height of 1136 the list has to
        // end at 994, and on 1920 at 1680.
        EXPECT_NEAR(view.getMaxY(), screen.height * (1.f - 0.125f), 0.01f) << "right under the top bar";
        EXPECT_GE(view.getMinY(), worldBox(*findByName("backBox")).getMaxY());
        for (std::size_t i = 0; i < settings()->getRowTitles().size(); ++i) {
            SCOPED_TRACE(i);
            const zw::Rect frame = worldBox(*row(i)->getChildByName("rowFrame"));
            EXPECT_GE(frame.getMinY(), view.getMinY() - 0.01f);
            EXPECT_LE(frame.getMaxY(), view.getMaxY() + 0.01f);
            EXPECT_TRUE(isShown(*row(i)));
        }
        // The last row is picked from the keyboard without moving the list.
        press(zw::Key::Up);
        for (int i = 0; i < SettingScene::RowMoreApp; ++i) press(zw::Key::Down);
        EXPECT_EQ(settings()->getKeyboardRow(), SettingScene::RowMoreApp);
        // All rows fit, so picking the last one by key has no reason to scroll.
        EXPECT_NEAR(settings()->getTableView()->getScrollOffset(), 0.f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingRowsOnScreen,
                         ::testing::Values(zw::Size(640.f, 1136.f), zw::Size(1080.f, 1920.f)), zwtest::sizeName);

TEST_F(SettingSceneTest, SwitchRowOutsideTheSwitchAndRecordRowsDoNothing) {
    open();
    // The title lies in the same row as the switch but outside it, so this tap would reveal a row
    // that toggles as a whole.
    zw::Node* title = row(SettingScene::RowSound)->findDescendantByName("rowTitle");
    ASSERT_NE(title, nullptr);
    tapAt(centreOf(*title));
    tapRow(SettingScene::RowReborn);
    tapRow(SettingScene::RowBestScore);
    // Gives a panel or a scene change time to appear, so that the checks below would catch it.
    advance(0.5);
    EXPECT_FALSE(game()->getStopSound());
    EXPECT_TRUE(recordingHost().calls().empty());
    // The recordings were emptied by open(), so an empty list means that none of the three taps
    // made a sound.
    EXPECT_TRUE(audio().records().empty());
    EXPECT_EQ(findByName("howToPanel"), nullptr);
    EXPECT_EQ(zw::Director::instance().getRunningScene()->getName(), "Setting");
}

TEST_F(SettingSceneTest, EachActionRowAsksTheHost) {
    BuildSettings::Values values = BuildSettings::getDefaults();
    values.leaderboardId = "board.best";
    values.reviewPageAddress = "https://review.example/zwoop";
    values.developerPageAddress = "https://apps.example/maker";
    // Stays in force until the next SetUp restores the defaults.
    BuildSettings::override(values);
    // 42.25 is exact in binary, so the reported float can be compared for equality.
    game()->setBestScore(42.25f);
    open();

    tapRow(SettingScene::RowRanking);
    // The order counts: the score goes out before the board is shown. The signature stands for a
    // string, a float and an int with no result, matching the three arguments.
    const std::vector<host::HostCall> ranking{
        {host::HostClass::RankingBridge, "reportFloatScore", "(Ljava/lang/String;FI)V", {"board.best", 42.25f, 2}},
        {host::HostClass::RankingBridge, "showLeaderBoard", "()V", {}},
    };
    EXPECT_EQ(recordingHost().calls(), ranking);

    recordingHost().clear();
    tapRow(SettingScene::RowReview);
    tapRow(SettingScene::RowMoreApp);
    const std::vector<host::HostCall> pages{
        {host::HostClass::Activity, "openUrl", "(Ljava/lang/String;)V", {"https://review.example/zwoop"}},
        {host::HostClass::Activity, "openUrl", "(Ljava/lang/String;)V", {"https://apps.example/maker"}},
    };
    EXPECT_EQ(recordingHost().calls(), pages);
    EXPECT_FALSE(game()->getReview());  // only the room's review prompt answers it

    // The same rows from the keyboard: Down to the row, Enter.
    recordingHost().clear();
    // Presses Down once more than the row's index, as this run starts without the Up that the
    // layout test sends first. Both ways have to end on the last row.
    for (int i = 0; i <= SettingScene::RowMoreApp; ++i) press(zw::Key::Down);
    press(zw::Key::Enter);
    EXPECT_EQ(settings()->getKeyboardRow(), SettingScene::RowMoreApp);
    EXPECT_EQ(recordingHost().callsOf("openUrl").size(), 1u);

    // A best height that is not a number is not reported; the board still shows.
    recordingHost().clear();
    // Changed while the scene is open, so the row has to read the score when tapped, not keep the
    // one from opening.
    game()->setBestScore(std::numeric_limits<float>::quiet_NaN());
    tapRow(SettingScene::RowRanking);
    EXPECT_TRUE(recordingHost().callsOf("reportFloatScore").empty());
    EXPECT_EQ(recordingHost().callsOf("showLeaderBoard").size(), 1u);
}

TEST_F(SettingSceneTest, BackReturnsToTheRoomOnTheSameDay) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "Back");
        game()->setDay(17);
        // Read before leaving, so that a return which starts a new day or pays out medals is
        // noticed.
        const int medal = game()->getMedal();
        open();
        if (byKey) {
            press(zw::Key::Escape);
        } else {
            ASSERT_TRUE(tapText("Back"));
        }
        // Checked before time advances: the sound comes with the tap or key itself, while the room
        // is looked for only after the wait.
        EXPECT_EQ(audio().effects(), std::vector<std::string>{"cancel.mp3"});
        advance(0.35);
        EXPECT_EQ(zw::Director::instance().getRunningScene()->getName(), "Game");
        EXPECT_EQ(game()->getDay(), 17);
        EXPECT_EQ(game()->getMedal(), medal);
    }
}

TEST_F(SettingSceneTest, HowToArrowsAtTheEndsAndTheKeys) {
    open();
    HowToLayer* howTo = openHowTo();
    ASSERT_NE(howTo, nullptr);
    const int last = howTo->getPageCount() - 1;
    ASSERT_GE(last, 1);
    // Checks the look along with the state, since a disabled arrow has to be dimmed as well.
    auto arrowsAre = [&](bool previous, bool next) {
        EXPECT_EQ(howTo->getPreviousItem()->isEnabled(), previous);
        EXPECT_EQ(howTo->getPreviousItem()->getOpacity(), previous ? 255 : HowToLayer::kDimmedOpacity);
        EXPECT_EQ(howTo->getNextItem()->isEnabled(), next);
        EXPECT_EQ(howTo->getNextItem()->getOpacity(), next ? 255 : HowToLayer::kDimmedOpacity);
    };
    EXPECT_EQ(howTo->getPage(), 0);
    arrowsAre(false, true);
    audio().clear();
    // The tap does land on the dimmed arrow, yet neither it nor the Left key may turn the page or
    // make a sound.
    ASSERT_TRUE(tapNode("howToPrevious"));
    press(zw::Key::Left);
    EXPECT_EQ(howTo->getPage(), 0);
    EXPECT_TRUE(audio().effects().empty());

    ASSERT_TRUE(tapNode("howToNext"));
    EXPECT_EQ(howTo->getPage(), 1);
    arrowsAre(true, true);
    // Sends two presses more than needed. With last = 5 there are six presses from page 1: four
    // reach page 5 and two push against the end.
    for (int i = 1; i < last + 2; ++i) press(zw::Key::Right);
    EXPECT_EQ(howTo->getPage(), last);
    arrowsAre(true, false);
    ASSERT_TRUE(tapNode("howToNext"));
    EXPECT_EQ(howTo->getPage(), last);
    // One sound for each page really turned: one from the tap and last - 1 from the keys. The
    // surplus presses and the tap on the dimmed arrow stay silent.
    EXPECT_EQ(audio().effects(), std::vector<std::string>(static_cast<std::size_t>(last), "p.mp3"));
    press(zw::Key::Left);
    EXPECT_EQ(howTo->getPage(), last - 1);

    // While open, taps outside the panel and the settings' keys reach nothing below.
    recordingHost().clear();
    tapAt(centreOf(*findByName("backItem")));
    tapAt({20.f, 20.f});
    // In the settings, Space flips the sound switch, so the flag checked below shows whether the
    // key got through.
    press(zw::Key::Space);
    advance(0.5);
    EXPECT_EQ(zw::Director::instance().getRunningScene()->getName(), "Setting");
    EXPECT_FALSE(game()->getStopSound());
    EXPECT_NE(findByName("howToPanel"), nullptr);

    // "×" closes back to the settings; Escape closes a second opening.
    audio().clear();
    ASSERT_TRUE(tapNode("howToClose"));
    EXPECT_EQ(findByName("howToPanel"), nullptr);
    EXPECT_EQ(audio().effects(), std::vector<std::string>{"cancel.mp3"});
    ASSERT_NE(openHowTo(), nullptr);
    // The pages were left at last - 1, so page 0 shows that a new opening starts afresh.
    EXPECT_EQ(dynamic_cast<HowToLayer*>(findByName("howToPanel")->getParent())->getPage(), 0);
    // The same key leads from the settings to the room, so one press may close only the pages and
    // must not reach the scene below.
    press(zw::Key::Escape);
    EXPECT_EQ(findByName("howToPanel"), nullptr);
    EXPECT_EQ(zw::Director::instance().getRunningScene()->getName(), "Setting");
}

TEST_F(SettingSceneTest, HowToPagesInEitherLanguage) {
    // Read from the same file as the layer uses, so the expected texts follow the content when
    // pages are edited.
    const zw::ValueVector expected = zw::FileUtils::instance().getValueVectorFromFile(HowToLayer::kPagesFile);
    ASSERT_FALSE(expected.empty());
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        const bool ja = std::string(language) == "ja";
        setLanguage(language);
        open();
        HowToLayer* howTo = openHowTo();
        ASSERT_NE(howTo, nullptr);
        ASSERT_EQ(howTo->getPageCount(), static_cast<int>(expected.size()));
        // Taken from the first page as the measure: a picture drawn at another width would make
        // the panel jump between pages.
        const float width = howTo->getPageImage()->getBoundingBox().size.width;
        for (int i = 0; i < howTo->getPageCount(); ++i) {
            SCOPED_TRACE(i);
            if (i > 0) press(zw::Key::Right);
            const zw::ValueMap& entry = expected[static_cast<std::size_t>(i)].asValueMap();
            EXPECT_EQ(howTo->getTitleLabel()->getString(), entry.at(ja ? "title_jp" : "title").asString());
            EXPECT_EQ(howTo->getDetailLabel()->getString(), entry.at(ja ? "detail_jp" : "detail").asString());
            // Pictures are numbered by page index from 0, so the fourth page in Japanese needs
            // howto_jp_3.png.
            const std::string picture = zw::format(ja ? "howto_jp_%d.png" : "howto_en_%d.png", i);
            EXPECT_TRUE(endsWith(howTo->getPageImage()->getTexture()->getPath(), picture))
                << howTo->getPageImage()->getTexture()->getPath();
            EXPECT_FLOAT_EQ(howTo->getPageImage()->getBoundingBox().size.width, width);
            // Long texts are drawn smaller rather than over "×" and the arrows.
            const zw::Rect detail = howTo->getDetailLabel()->getBoundingBox();
            // With y growing upwards, the detail text has to fit between the top of the arrows and
            // the bottom of the picture.
            EXPECT_GE(detail.getMinY(), howTo->getPreviousItem()->getBoundingBox().getMaxY());
            EXPECT_LE(detail.getMaxY(), howTo->getPageImage()->getBoundingBox().getMinY() + 0.01f);
            EXPECT_LE(howTo->getTitleLabel()->getBoundingBox().getMaxX(),
                      findByName("howToClose")->getBoundingBox().getMinX());
        }
    }
}

TEST_F(SettingSceneTest, HowToWithBrokenPages) {
    // No pages: an empty panel, both arrows dimmed.
    usePages("");
    open();
    HowToLayer* howTo = openHowTo();
    ASSERT_NE(howTo, nullptr);
    EXPECT_EQ(howTo->getPageCount(), 0);
    EXPECT_EQ(howTo->getTitleLabel()->getString(), "");
    EXPECT_FALSE(howTo->getPageImage()->isVisible());
    EXPECT_FALSE(howTo->getPreviousItem()->isEnabled());
    EXPECT_FALSE(howTo->getNextItem()->isEnabled());
    EXPECT_EQ(logsContaining("has no pages"), 1u);
    press(zw::Key::Right);
    EXPECT_EQ(howTo->getPage(), 0);
    // Closes the panel while the settings stay open; the next opening has to read the new pages
    // file.
    press(zw::Key::Escape);

    // One whole page, then one lacking its texts and one past the pictures there are.
    usePages(page("0"));
    howTo = openHowTo();
    ASSERT_NE(howTo, nullptr);
    EXPECT_EQ(howTo->getTitleLabel()->getString(), "T0");
    EXPECT_FALSE(howTo->getPreviousItem()->isEnabled());
    EXPECT_FALSE(howTo->getNextItem()->isEnabled());
    press(zw::Key::Escape);

    // Seven entries: 0 is whole, 1 has only a title, 2 is a string instead of a dictionary, and 3
    // to 6 are whole. Entries 1 and 2 account for the two messages expected below.
    usePages(page("0") + "<dict><key>title</key><string>T1</string></dict><string>odd</string>" + page("3") +
             page("4") + page("5") + page("6"));
    logs().clear();
    howTo = openHowTo();
    ASSERT_NE(howTo, nullptr);
    EXPECT_EQ(logsContaining("lacks some of its texts"), 2u);
    for (int i = 0; i < 6; ++i) press(zw::Key::Right);
    EXPECT_EQ(howTo->getPage(), 6);
    EXPECT_EQ(howTo->getTitleLabel()->getString(), "T6");
    // No picture exists for index 6, so a placeholder stands in for it.
    EXPECT_TRUE(howTo->getPageImage()->getTexture()->isPlaceholder());
    press(zw::Key::Left);
    press(zw::Key::Right);
    // Page 6 has been shown twice by now, but its missing picture may be logged only once.
    EXPECT_EQ(logsContaining("howto_en_6.png"), 1u);
    EXPECT_TRUE(howTo->getPageImage()->isVisible());
    const zw::Size box = howTo->getPageImage()->getBoundingBox().size;
    // The placeholder's own size must not decide the layout: it is held to at most 80% of the
    // layer's width.
    EXPECT_LE(box.width, howTo->getContentSize().width * 0.8f);
    howTo->setPage(1);
    EXPECT_EQ(howTo->getTitleLabel()->getString(), "T1");
    EXPECT_EQ(howTo->getDetailLabel()->getString(), "");
    // The odd entry keeps its place as an empty page instead of being dropped. Otherwise the later
    // pages would move up and be paired with the wrong picture numbers.
    howTo->setPage(2);
    EXPECT_EQ(howTo->getTitleLabel()->getString(), "");
}

}  // namespace
