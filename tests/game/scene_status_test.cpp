// The status screen: the ability bars and their numbers, the Dope-G cell with and
// without a bottle and at full energy, the other items' pop-up, a faulty catalogue
// entry, the keys, Back to each of the two places it can lead, and the layout at
// both screen sizes in both languages (numbers and their bars, counts and the item
// pictures, the two sections and the Back button).
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CustomAlert.h"
#include "StatusScene.h"
#include "TopBarSprite.h"
#include "PhysicalBar.h"
#include "scene_shop_fixture.h"
#include "zw/Event.h"
#include "zw/Headless.h"
#include "zw/Label.h"
#include "zw/Menu.h"
#include "zw/Scene.h"
#include "zw/Settings.h"

namespace {

// Opens the status screen over a prepared game state and checks three things: what it shows, what
// its cells and keys do to the saved game, and where its parts lie. Tests set abilities, energy
// and items through game() first, then call open(), since the scene builds its bars and counts
// from them, and let some time pass before measuring because the bars grow into place. The layout
// tests at the end reuse the same helpers in a fixture that takes screen size and language as
// parameters, and measure in world space or in rendered pixels.
class StatusTest : public SceneTest {
protected:
    StatusScene* open() {
        runScene(StatusScene::createScene());
        return status();
    }
    StatusScene* status() const { return dynamic_cast<StatusScene*>(findByName("StatusScene")); }
    std::string text(const std::string& name) const {
        auto* label = dynamic_cast<zw::Label*>(findByName(name));
        return label ? label->getString() : "<no " + name + ">";
    }
    CustomAlert* alert() const {
        // Gives the first alert among the running scene's direct children, or null when there is
        // none, so a test can also check that a tap opened nothing. The pointer is good while that
        // alert is still in the scene; the tests ask again after each answer.
        for (zw::Node* n : zw::Director::instance().getRunningScene()->getChildren())
            if (auto* a = dynamic_cast<CustomAlert*>(n)) return a;
        return nullptr;
    }
    static bool key(zw::Key k) { return zw::Director::instance().getEventDispatcher().keyPressed(k); }
};

// The full bar is 640 × 0.8 = 512 wide, so 255 gives 512, 128 about 257.004 and 1 about 2.008. The
// narrow tolerance shows that the width is not rounded to whole units.
TEST_F(StatusTest, EachBarIsItsAbilityOver255OfFourFifthsOfTheWidth) {
    game()->setHeart(255);
    game()->setTech(128);
    game()->setPower(1);
    open();
    advance(0.3);
    struct Row {
        int ability;
        const char* number;
    };
    const Row rows[] = {{255, "255"}, {128, "128"}, {1, "1"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        zw::Node* bar = findByName(zw::format("bar_%d", i));
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->getBoundingBox().size.width, 640.f * 0.8f * static_cast<float>(rows[i].ability) / 255.f,
                    1e-3f);
        EXPECT_EQ(text(zw::format("value_%d", i)), rows[i].number);
    }
    // Top to bottom: heart, technique, power.
    EXPECT_GT(findByName("bar_0")->getPositionY(), findByName("bar_1")->getPositionY());
    // The y axis points up, so the higher row has the greater y.
    EXPECT_GT(findByName("bar_1")->getPositionY(), findByName("bar_2")->getPositionY());
}

// The names differ much in width between the languages. The bars must not shift with them, so the
// starts found in the first round are kept and compared with those of the second.
TEST_F(StatusTest, TheRowsNameTheAbilitiesAndTheBarsStartInTheSamePlaceInBothLanguages) {
    struct Case {
        const char* language;
        std::vector<std::string> names;
    };
    const Case cases[] = {{"ja", {"心", "技", "体"}}, {"en", {"Heart", "Technique", "Body"}}};
    std::vector<float> barStarts[2];
    for (std::size_t lang = 0; lang < 2; ++lang) {
        const Case& c = cases[lang];
        SCOPED_TRACE(c.language);
        setLanguage(c.language);
        open();
        advance(0.5);  // the bars have grown
        for (int i = 0; i < 3; ++i) {
            zw::Node* name = findByName(zw::format("ability_%d", i));
            zw::Node* bar = findByName(zw::format("bar_%d", i));
            ASSERT_TRUE(name && bar);
            EXPECT_EQ(name->describe(), c.names[static_cast<std::size_t>(i)]);
            // The name is on the screen, before its bar (a character) or over it (a word),
            // and touches no bar.
            const zw::Rect box = name->getBoundingBox();
            EXPECT_GE(box.getMinX(), 0.f);
            EXPECT_LE(box.getMaxX(), designSize().width);
            // Round 0 is Japanese, whose single character stands to the left of the bar. An
            // English word stands above its bar and may reach past the bar's start, so this check
            // is left out for it.
            if (lang == 0) EXPECT_LT(box.getMaxX(), bar->getPositionX());
            // Compared with all three bars, not just its own: a word placed above one bar could
            // run into the bar of the row over it.
            for (int j = 0; j < 3; ++j)
                EXPECT_FALSE(box.intersectsRect(findByName(zw::format("bar_%d", j))->getBoundingBox())) << i << " " << j;
            barStarts[lang].push_back(bar->getPositionX());
        }
    }
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(barStarts[1][i], barStarts[0][i], 1.f) << i;
}

// A bottle is used up even when there is nothing to refill, as the row with 100 energy shows. With
// two bottles one is left and the cell stays open; with the last one gone the cell dims and stops
// answering taps.
TEST_F(StatusTest, DopeGRefillsTheEnergyAndIsUsedUpEvenAtFull) {
    struct Case {
        int owned;
        float energy;
        int left;  // -1: the cell does not open
    };
    const Case cases[] = {{0, 40.f, -1}, {1, 40.f, 0}, {1, 100.f, 0}, {2, 30.f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << " at " << c.energy);
        DataManager* g = game();
        // Adds the difference to what the game holds, because the count carries over between
        // rounds: after a round that ends with 0, a row that owns 2 adds 2.
        g->addItem("3", c.owned - g->getItemCount("3"));
        g->setHp(c.energy);
        StatusScene* s = open();
        EXPECT_EQ(s->getDopeButton()->getOpacity(), c.owned > 0 ? 255 : StatusScene::kNotOwnedOpacity);
        tapAt(centreOf(*s->getDopeButton()));
        advance(0.2);
        if (c.left < 0) {
            EXPECT_EQ(alert(), nullptr);
            // The tap on an empty cell must not push the count below zero either.
            EXPECT_EQ(g->getItemCount("3"), 0);
            continue;
        }
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->getTitle(), "Dope-G");
        answer("Use");
        advance(0.5);
        EXPECT_EQ(g->getItemCount("3"), c.left);
        // The count is saved in a file of its own and the energy in the settings store, so both
        // places are read. One use has to reach the two of them.
        EXPECT_EQ(readWritable(DataManager::kItemCountsFile).at("3").asInt(), c.left);
        EXPECT_FLOAT_EQ(g->getHp(), 100.f);
        EXPECT_FLOAT_EQ(zw::Settings::instance().getFloatForKey("hp"), 100.f);
        // The bar in the top bar is animated, which is why half a second passes between the answer
        // and this check.
        EXPECT_FLOAT_EQ(s->getTopBar()->energyBar->getPhysicalPoint(), 100.f);
        EXPECT_EQ(s->getDopeCountLabel()->getString(), std::to_string(c.left));
        EXPECT_EQ(s->getDopeButton()->getOpacity(), c.left > 0 ? 255 : StatusScene::kNotOwnedOpacity);
        // A dimmed cell no longer opens.
        tapAt(centreOf(*s->getDopeButton()));
        advance(0.2);
        EXPECT_EQ(alert() != nullptr, c.left > 0);
    }
}

// The alert disappears with its scene and no button is pressed; the bottle and the energy of 40
// must stay as they were.
TEST_F(StatusTest, ADopeGAlertGoneWithoutAPressUsesNothing) {
    game()->addItem("3", 1);
    game()->setHp(40.f);
    StatusScene* s = open();
    tapAt(centreOf(*s->getDopeButton()));
    advance(0.2);
    ASSERT_NE(alert(), nullptr);
    zw::Director::instance().replaceScene(zw::Scene::create());
    advance(0.5);
    EXPECT_EQ(game()->getItemCount("3"), 1);
    EXPECT_FLOAT_EQ(game()->getHp(), 40.f);
}

// The bottle and the energy land together: after a kill at any step of its use the
// next launch finds one bottle at energy 30 or none at energy 100.
TEST_F(StatusTest, ADopeGUseKilledAtAnyStepIsWholeOrNotAtAll) {
    // Both values are set before the files are copied, since that copy is the starting point of
    // every round.
    game()->addItem("3", 1);
    game()->setHp(30.f);
    const auto before = saveFiles();
    std::map<std::string, int> outcomes;
    for (int k = 1; k < 50; ++k) {
        SCOPED_TRACE("killed before step " + std::to_string(k));
        putBack(before);
        DataManager::destroyForTests();
        // The parent stops with the alert open, so the forked child has just the "Use" press left
        // to do and the killed steps all belong to the use of the bottle.
        StatusScene* s = open();
        tapAt(centreOf(*s->getDopeButton()));
        advance(0.2);
        const bool killed = killedAtStep(k, [this] { answer("Use"); });
        // This process never saw the child's changes. Loading again gives what a new launch would
        // find on disk.
        DataManager::destroyForTests();
        // Both values go into one text, so that a mixed state, such as no bottle at energy 30,
        // matches neither of the two allowed ones and is printed as it is.
        const std::string state = zw::format("Dope-G %d, energy %.0f", game()->getItemCount("3"),
                                             static_cast<double>(game()->getHp()));
        EXPECT_TRUE(state == "Dope-G 1, energy 30" || state == "Dope-G 0, energy 100") << state;
        ++outcomes[state];
        if (!killed) {
            // A child that was not killed has finished the use, so the old state is no longer
            // acceptable here.
            EXPECT_EQ(state, "Dope-G 0, energy 100");
            break;
        }
    }
    EXPECT_EQ(outcomes.size(), 2u) << "kills before and after the use landed";
}

// Unlike the Dope-G cell, an owned permanent item opens a pop-up with "Close" as its single
// button, and closing it leaves the count and the energy alone. An item that is not owned opens
// nothing.
TEST_F(StatusTest, OtherOwnedItemsOnlyTellWhatTheyAre) {
    game()->addItem("0", 3);
    game()->setHp(50.f);
    StatusScene* s = open();
    EXPECT_EQ(text("count_0"), "3");
    EXPECT_EQ(text("count_1"), "0");
    tapAt(centreOf(*findByName("item_1")));  // not owned
    advance(0.2);
    EXPECT_EQ(alert(), nullptr);

    tapAt(centreOf(*findByName("item_0")));
    advance(0.2);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Headband of Grit");
    EXPECT_EQ(alert()->getMessage(), "+2 Heart in every new life. Kept for good.");
    EXPECT_EQ(alert()->getButtonTitles(), std::vector<std::string>{"Close"});
    EXPECT_EQ(s->getPopupName(), "Headband of Grit");
    answer("Close");
    EXPECT_EQ(game()->getItemCount("0"), 3);
    EXPECT_FLOAT_EQ(game()->getHp(), 50.f);
}

TEST_F(StatusTest, AFaultyEntryBuildsTheGridAndOpensNothing) {
    std::string catalogue = "<dict>";
    for (int p = 0; p < 8; ++p) {
        // Position 3 gets a text where the ID should be a number; the other seven positions carry
        // their own position as ID.
        const std::string id = p == 3 ? "<string>three</string>" : "<integer>" + std::to_string(p) + "</integer>";
        catalogue += "<key>" + std::to_string(p) + "</key><dict><key>ID</key>" + id +
                     "<key>Price</key><integer>4</integer><key>MaxCount</key><integer>9</integer></dict>";
    }
    // Has to come before the first game() call, because the game's own catalogue would be read
    // otherwise.
    writeContent("ItemData.plist", catalogue + "</dict>");
    game()->addItem("3", 1);
    StatusScene* s = open();
    EXPECT_TRUE(logs().contains("status: catalogue position 3 has no item ID from 0 to 7"));
    // The Dope-G cell is known by its item ID and not by its position. With that ID in no entry
    // there is no such button, and getDopeButton() gives null.
    EXPECT_EQ(s->getDopeButton(), nullptr);
    // The game does hold one bottle under "3", but a cell without a valid ID has nothing to look
    // up and shows 0. The bottle itself is still there at the end.
    EXPECT_EQ(text("count_3"), "0");
    tapAt(centreOf(*findByName("item_3")));
    advance(0.2);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(game()->getItemCount("3"), 1);
}

TEST_F(StatusTest, ArrowsFrameAnItemEnterOpensItEscapeGoesBack) {
    game()->addItem("3", 1);
    game()->setHp(20.f);
    open();
    EXPECT_FALSE(key(zw::Key::Enter));  // no frame yet
    // The first press puts the frame on item 0 and the other four move it on, so five presses end
    // on item 4, past the end of the first row of four.
    for (zw::Key k : {zw::Key::Right, zw::Key::Right, zw::Key::Right, zw::Key::Right, zw::Key::Right})
        EXPECT_TRUE(key(k));
    zw::Node* frame = findByName("focusFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), findByName("item_4")->getPosition());
    // Up goes from 4 to 0 and Right to 1. The frame pointer stays in use because the same node is
    // moved, not built anew.
    EXPECT_TRUE(key(zw::Key::Up));
    EXPECT_TRUE(key(zw::Key::Right));
    EXPECT_EQ(frame->getPosition(), findByName("item_1")->getPosition());
    // From 1 to 3, the Dope-G, whose alert is the one with a "Use" button.
    key(zw::Key::Right);
    key(zw::Key::Right);
    EXPECT_TRUE(key(zw::Key::Enter));
    advance(0.2);
    ASSERT_NE(alert(), nullptr);
    answer("Use");
    EXPECT_FLOAT_EQ(game()->getHp(), 100.f);

    EXPECT_TRUE(key(zw::Key::Escape));
    finishFade();
    EXPECT_EQ(runningSceneName(), "Game");
}

// What decides is whether a scene lies under this one, not the day: day 10 appears twice, once
// pushed over the jump scene and once opened from the room, and leads to different places.
TEST_F(StatusTest, BackPopsToTheJumpSceneItWasPushedOverElseBuildsTheRoom) {
    struct Case {
        const char* what;
        int day;
        bool pushed;
        const char* after;
    };
    const Case cases[] = {
        {"from the room", 12, false, "Game"},
        {"pre-jump menu of the rehearsal", 10, true, "Jump"},
        {"pre-jump menu of the championship", 30, true, "Jump"},
        {"rehearsal day, from the room", 10, false, "Game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game()->setDay(c.day);
        zw::Scene* jump = nullptr;
        if (c.pushed) {
            jump = zw::Scene::create();
            jump->setName("Jump");
            runScene(jump);
            zw::Director::instance().pushScene(StatusScene::createScene());
            // The director changes scenes between frames, so one frame has to run before the
            // pushed screen is the running scene.
            stepFrame();
        } else {
            runScene(StatusScene::createScene());
        }
        ASSERT_NE(status(), nullptr);
        ASSERT_TRUE(tapNode("backButton"));
        finishFade();
        EXPECT_EQ(runningSceneName(), c.after);
        // One scene is left either way: the pushed screen is popped off the stack, the other one
        // is replaced by the room.
        EXPECT_EQ(zw::Director::instance().getSceneStackSize(), 1u);
        if (jump) {
            // Compared by pointer: a new scene that was merely named "Jump" would have lost the
            // state of the jump in progress.
            EXPECT_EQ(zw::Director::instance().getRunningScene(), jump) << "the same jump scene, unchanged";
        }
        EXPECT_EQ(game()->getDay(), c.day);
    }
}

// ---- layout --------------------------------------------------------------------------

struct Screen {
    float width, height;
    const char* language;
};

std::string screenName(const Screen& s) {
    // Gives names such as "640x1136_en". They also become part of the test names, where GoogleTest
    // accepts letters, digits and underscores.
    return zw::format("%.0fx%.0f_%s", static_cast<double>(s.width), static_cast<double>(s.height), s.language);
}

// GoogleTest finds this by argument lookup and uses it in failure messages; without it a Screen
// would be printed as raw bytes.
void PrintTo(const Screen& s, std::ostream* out) { *out << screenName(s); }

// The node's content box in world space (axis-aligned: nothing here is rotated).
zw::Rect worldBox(const zw::Node& node) {
    const zw::Size& s = node.getContentSize();
    // Converting two opposite corners takes in the scale and position of the node and all its
    // parents. The minimum and the absolute difference keep the box valid if a negative scale
    // swaps the corners.
    const zw::Vec2 a = node.convertToWorldSpace({0.f, 0.f});
    const zw::Vec2 b = node.convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Where a label's letters are drawn: the union of their boxes (each is its glyph's ink).
zw::Rect inkBox(const zw::Node& label) {
    // Starts inside out, so that the first letter sets all four edges. A label without letters
    // leaves x1 below x0 and gives an empty box at the end.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const zw::Node* letter : label.getChildren()) {
        const zw::Rect r = worldBox(*letter);
        x0 = std::min(x0, r.getMinX());
        y0 = std::min(y0, r.getMinY());
        x1 = std::max(x1, r.getMaxX());
        y1 = std::max(y1, r.getMaxY());
    }
    return x1 < x0 ? zw::Rect() : zw::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Adds the parameter to StatusTest through WithParamInterface, so the helpers are shared while the
// plain tests above still run once, without a parameter.
class StatusLayoutTest : public StatusTest, public ::testing::WithParamInterface<Screen> {
protected:
    zw::Size designSize() const override { return {GetParam().width, GetParam().height}; }
    void SetUp() override {
        StatusTest::SetUp();
        // Comes after the base set-up, which starts the engine in English, and before a test opens
        // the scene, whose texts and positions depend on the language.
        setLanguage(GetParam().language);
    }
    zw::Node* node(const std::string& name) const {
        zw::Node* n = findByName(name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    }
};

TEST_P(StatusLayoutTest, EachNumberLiesInsideItsBarOrClearOfItsEndNeverAcrossIt) {
    const zw::Size screen = designSize();
    // Runs from the full bar down to one that is almost nothing. At 640 wide the bars measure 512
    // for 255, about 80 for 40, about 24 for 12 and 2 for 1, so the number has to move from inside
    // the bar to behind it somewhere on the way.
    for (int ability : {255, 128, 60, 40, 25, 12, 1}) {
        SCOPED_TRACE(ability);
        game()->setHeart(ability);
        game()->setTech(ability);
        game()->setPower(ability);
        open();
        advance(0.35);  // the bars have grown
        for (int i = 0; i < 3; ++i) {
            const zw::Rect bar = worldBox(*node(zw::format("bar_%d", i)));
            const zw::Rect number = worldBox(*node(zw::format("value_%d", i)));
            // A number that starts in the bar and ends beyond it satisfies neither condition, and
            // that is the case to be caught.
            const bool inside = number.getMinX() >= bar.getMinX() && number.getMaxX() <= bar.getMaxX();
            const bool after = number.getMinX() >= bar.getMaxX();
            EXPECT_TRUE(inside || after) << "row " << i << ": number " << number.getMinX() << ".."
                                         << number.getMaxX() << ", bar " << bar.getMinX() << ".." << bar.getMaxX();
            EXPECT_LE(number.getMaxX(), screen.width);
            EXPECT_NEAR(number.getMidY(), bar.getMidY(), 1.f);
        }
    }
}

TEST_P(StatusLayoutTest, ItemCountsLieOnTheCellsPlainStripNotOnTheirPictures) {
    // Two digits take more room than one, which makes this the harder case for the strip.
    for (int id = 0; id < 8; ++id) game()->addItem(std::to_string(id).c_str(), 10 + id);  // two digits each
    open();
    advance(0.35);
    std::vector<zw::Rect> counts;
    for (int p = 0; p < 8; ++p) {
        zw::Node* count = node(zw::format("count_%d", p));
        counts.push_back(inkBox(*count));
        // An empty box would let the pixel loop below pass with next to nothing looked at.
        EXPECT_GT(counts.back().size.width, 0.f);
        EXPECT_TRUE(worldBox(*node(zw::format("cell_%d", p))).intersectsRect(counts.back()));
        // The place of the digits is noted first and the label hidden afterwards, so that the
        // pixels show what lies under the digits and not the digits themselves.
        count->setVisible(false);
    }
    // With the counts hidden, where their digits go shows the cell's plain grey only.
    ASSERT_TRUE(zw::renderFrame());
    for (int p = 0; p < 8; ++p) {
        const zw::Rect r = counts[static_cast<std::size_t>(p)];
        // Samples every second unit in both directions. Each channel may be 6 away from 240, so
        // 234 to 246 passes; the ASSERT ends the test at the first wrong pixel instead of
        // reporting hundreds.
        for (float x = r.getMinX(); x <= r.getMaxX(); x += 2.f) {
            for (float y = r.getMinY(); y <= r.getMaxY(); y += 2.f) {
                const zw::Color4B c = zw::readHeadlessPixel({x, y});
                ASSERT_TRUE(std::abs(c.r - 240) <= 6 && std::abs(c.g - 240) <= 6 && std::abs(c.b - 240) <= 6)
                    << "cell " << p << " at (" << x << ", " << y << ") shows " << int(c.r) << "," << int(c.g) << ","
                    << int(c.b) << ": the picture reaches under its count";
            }
        }
    }
}

TEST_P(StatusLayoutTest, TheSectionsKeepClearOfEachOtherAndOfTheBackButton) {
    open();
    advance(0.35);
    // The items heading starts below the body row and its bar.
    const zw::Rect heading = inkBox(*node("itemsTitle"));
    // The lower of the two counts, as the name and its bar are arranged differently in the two
    // languages. With y pointing up, "below" means that the heading's top edge is less than this
    // value.
    const float bodyBottom = std::min(inkBox(*node("ability_2")).getMinY(), worldBox(*node("bar_2")).getMinY());
    EXPECT_LT(heading.getMaxY(), bodyBottom);
    // The status heading stays under the top bar.
    EXPECT_LE(inkBox(*node("statusTitle")).getMaxY(), worldBox(*node("topBar")).getMinY());
    // The cells lie under the items heading and above the Back button.
    const float backTop = worldBox(*node("backBox")).getMaxY();
    // Every cell is checked against both neighbours, the heading above and the Back button below,
    // so either row of the grid may be the one that comes too close.
    for (int p = 0; p < 8; ++p) {
        const zw::Rect cell = worldBox(*node(zw::format("cell_%d", p)));
        EXPECT_LT(cell.getMaxY(), heading.getMinY()) << p;
        EXPECT_GT(cell.getMinY(), backTop) << p;
    }
}

// Three layout tests on four screens make twelve runs, each named after its screen by the function
// at the end. Another size or language needs one more value here and no new test.
INSTANTIATE_TEST_SUITE_P(BothSizesBothLanguages, StatusLayoutTest,
                         ::testing::Values(Screen{640.f, 1136.f, "en"}, Screen{640.f, 1136.f, "ja"},
                                           Screen{1080.f, 1920.f, "en"}, Screen{1080.f, 1920.f, "ja"}),
                         [](const ::testing::TestParamInfo<Screen>& p) { return screenName(p.param); });

}  // namespace
