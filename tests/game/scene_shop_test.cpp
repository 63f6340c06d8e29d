// The shop: the arrival texts by visit and generation, the day used up on arrival,
// the discount days and their prices, the two Dope-G of a visit, a permanent item's
// level and price, the money check, the answers that change nothing, the farewell,
// the keys, a purchase killed at any step, and a catalogue with faulty entries.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CustomAlert.h"
#include "ShopScene.h"
#include "TopBarSprite.h"
#include "scene_shop_fixture.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Menu.h"
#include "zw/Scene.h"
#include "zw/Settings.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace {

// The headband's first level in res/ItemData.plist, as the shop shows it.
constexpr int kHeadbandPrice = 7;

// Plays whole shop visits through the headless director and compares what the player sees with
// what the game holds and has stored. A visit starts with open(), which runs a fresh ShopScene;
// openPanel() goes on through both text runs until the panel is up, which is when select(),
// buySelected() and the price labels have something to work on. Medals, item counts and the day
// live in the DataManager behind game(), which outlasts a scene. A test that loops over cases
// therefore carries them from one round into the next and has to set again whatever the round
// depends on.
class ShopTest : public SceneTest {
protected:
    ShopScene* open() {
        runScene(ShopScene::createScene());
        return shop();
    }
    ShopScene* shop() const { return dynamic_cast<ShopScene*>(findByName("ShopScene")); }
    // Arrival, the shopkeeper's walk and greeting: the panel is up.
    ShopScene* openPanel() {
        // The order follows the scene: the arrival run has to be tapped away before the walk, and
        // the greeting comes up after it. The 1.6 s cover that walk; with a shorter wait the
        // second finishRun() would find no box, return at once and leave the greeting standing in
        // front of the panel.
        open();
        finishRun();
        fastForward(1.6);
        finishRun();
        EXPECT_NE(shop()->getPanel(), nullptr) << dumpTree();
        return shop();
    }
    std::string text(const char* name) const {
        // A missing label gives "<no priceLabel>" instead of a null access, so the comparison in
        // the test fails with the name in its message.
        auto* label = dynamic_cast<zw::Label*>(findByName(name));
        return label ? label->getString() : "<no " + std::string(name) + ">";
    }
    zw::Node* button(int position) const {
        zw::Node* menu = findByName(zw::format("Menu_%d", position));
        return menu ? menu->getChildByName("MenuItem") : nullptr;
    }
    bool markedOut(int position) const {
        // Also false when the button itself is missing, so an EXPECT_FALSE on this is paired with
        // a select(), which asserts that the button exists.
        zw::Node* b = button(position);
        return b && b->getChildByName("Out");
    }
    void select(int position) {
        zw::Node* b = button(position);
        ASSERT_NE(b, nullptr);
        tapAt(centreOf(*b));
    }
    void buySelected() {
        // The shop's own button and the alert's button carry the same title. The first is found by
        // node name, the second by answer(), which accepts a title only under a CustomAlert.
        ASSERT_TRUE(tapNode("buyButton"));
        answer("Buy");
    }
    bool alertSays(const std::string& message) const {
        // Looks at the direct children of the running scene and compares the whole message,
        // quotation marks included.
        for (zw::Node* n : zw::Director::instance().getRunningScene()->getChildren())
            if (auto* alert = dynamic_cast<CustomAlert*>(n); alert && alert->getMessage() == message) return true;
        return false;
    }
    static bool key(zw::Key k) { return zw::Director::instance().getEventDispatcher().keyPressed(k); }
};

// One DataManager serves all rows, so the row order counts: "first visit" does nothing beforehand
// and must come first, because entering the shop sets the visited flag for every later round. The
// rebirth row shows that resetGameScores() clears the flag again.
TEST_F(ShopTest, ArrivalTellsAFirstVisitOfTheGenerationFromALaterOne) {
    struct Case {
        const char* what;
        const char* language;
        std::function<void(DataManager*)> before;
        std::string second;
    };
    const Case cases[] = {
        {"first visit", "en", [](DataManager*) {}, "I've always wanted to check out this shop~"},
        {"again", "en", [](DataManager* g) { g->setShop(ShopVisited); },
         "Here I am again.\nMaybe I'll take a look around."},
        {"again, Japanese", "ja", [](DataManager* g) { g->setShop(ShopVisited); },
         "また来ちゃった。\n何か見ていこうかな。"},
        {"after a rebirth", "en",
         [](DataManager* g) {
             g->setShop(ShopVisited);
             g->resetGameScores();
         },
         "I've always wanted to check out this shop~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setLanguage(c.language);
        DataManager* g = game();
        g->setDay(7);
        c.before(g);
        // Read after the row's preparation rather than assumed to be 7, since resetGameScores()
        // runs after setDay() and may move the day.
        const int day = g->getDay();
        open();
        // The std::string makes this a comparison of characters; two const char pointers would be
        // compared by address.
        EXPECT_EQ(runTexts(), (std::vector<std::string>{c.language == std::string("ja") ? "〜55雑貨〜" : "~Shop 55~",
                                                        c.second}));
        // The visit has used up the day the moment the shop is entered.
        EXPECT_EQ(shop()->getEntryDay(), day);
        EXPECT_EQ(g->getDay(), day + 1);
        EXPECT_EQ(g->getShop(), ShopVisited);
        // The stored values are read as well as the ones in memory: a visit must already be on
        // disk at this point, before a single text has been tapped away.
        EXPECT_EQ(zw::Settings::instance().getIntegerForKey("day"), day + 1);
        EXPECT_EQ(zw::Settings::instance().getIntegerForKey("shop"), 1);
    }
}

// The fifth off is rounded down: 7 gives 5.6 and shows as 5, 4 gives 3.2 and shows as 3. Days 10
// and 20 are multiples of five that do not end in 5, so they tell the real rule from a test for
// divisibility.
TEST_F(ShopTest, DaysEndingInFiveGreetWithTheDiscountAndTakeAFifthOff) {
    struct Case {
        int day;
        bool discount;
        const char* headband;  // kHeadbandPrice, a fifth off on a sale day
        const char* dope;      // base 4
    };
    const Case cases[] = {{5, true, "×5", "×3"},   {15, true, "×5", "×3"},  {25, true, "×5", "×3"},
                          {10, false, "×7", "×4"}, {20, false, "×7", "×4"}, {4, false, "×7", "×4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        game()->setDay(c.day);
        open();
        finishRun();
        fastForward(1.6);
        std::vector<std::string> greeting = {"'Welcome!'"};
        if (c.discount) greeting.push_back("'Any day with a 5: sale!'");
        // Read while the greeting is still on screen, which is why this test goes through the
        // arrival by itself instead of calling openPanel(), where the greeting is tapped away.
        EXPECT_EQ(runTexts(), greeting);
        finishRun();
        // Priced by the day she came in, though the day has moved on.
        EXPECT_EQ(game()->getDay(), c.day + 1);
        EXPECT_EQ(text("priceLabel"), c.headband);
        select(3);
        EXPECT_EQ(text("priceLabel"), c.dope);
    }
}

// The stock belongs to the scene and the bottles to the game: a new ShopScene starts with two
// again, while the count and the medals carry over. Two bottles at 4 take 100 medals to 92.
TEST_F(ShopTest, TwoDopeGAVisitThenSoldOutUntilTheNextVisit) {
    game()->setMedal(100);
    openPanel();
    select(3);
    EXPECT_EQ(text("titleLabel"), "-Dope-G-");
    buySelected();
    EXPECT_FALSE(markedOut(3));
    buySelected();
    EXPECT_EQ(game()->getItemCount("3"), 2);
    EXPECT_EQ(game()->getMedal(), 92);
    EXPECT_EQ(shop()->getDopeStock(), 0);
    EXPECT_TRUE(markedOut(3));
    EXPECT_EQ(text("priceLabel"), "Sold out");

    // Far below the catalogue's nine, and still refused.
    ASSERT_TRUE(tapNode("buyButton"));
    advance(0.2);
    EXPECT_TRUE(alertSays("'Sorry, we're sold out.'"));
    answer("OK");
    EXPECT_EQ(game()->getItemCount("3"), 2);
    EXPECT_EQ(game()->getMedal(), 92);

    // Runs a second scene over the same game, one day later.
    openPanel();
    select(3);
    EXPECT_EQ(shop()->getDopeStock(), 2);
    EXPECT_FALSE(markedOut(3));
    EXPECT_EQ(text("priceLabel"), "×4");
}

// The title names the level that the next purchase gives, and the price grows with it: 7 for the
// first, 14 for the second, so 21 of the 100 medals are gone after two. Day 4 keeps the sale price
// out of these sums.
TEST_F(ShopTest, APermanentItemShowsItsNextLevelAndCostsMoreEachTime) {
    game()->setMedal(100);
    game()->setDay(4);
    openPanel();
    EXPECT_EQ(text("titleLabel"), "-Headband of Grit Lv1-");
    EXPECT_EQ(text("priceLabel"), zw::format("×%d", kHeadbandPrice));
    buySelected();
    EXPECT_EQ(text("titleLabel"), "-Headband of Grit Lv2-");
    EXPECT_EQ(text("priceLabel"), zw::format("×%d", 2 * kHeadbandPrice));
    EXPECT_EQ(game()->getItemCount("0"), 1);
    EXPECT_EQ(game()->getMedal(), 100 - kHeadbandPrice);
    EXPECT_EQ(shop()->getTopBar()->medalLabel->getString(), zw::format("×%d", 100 - kHeadbandPrice));
    buySelected();
    EXPECT_EQ(text("titleLabel"), "-Headband of Grit Lv3-");
    EXPECT_EQ(game()->getMedal(), 100 - 3 * kHeadbandPrice);
}

TEST_F(ShopTest, MoneyIsCheckedWhenBuyIsPressed) {
    struct Case {
        int medals;
        bool bought;
    };
    // The limit itself, one medal below it, and nothing at all: 7 medals buy and leave 0, 6 are
    // refused.
    for (const Case& c : {Case{kHeadbandPrice, true}, Case{kHeadbandPrice - 1, false}, Case{0, false}}) {
        SCOPED_TRACE(c.medals);
        // Has to be set in each round because the visit uses the day up. Left alone, the second
        // round would arrive on day 5, where the headband costs 5 and 6 medals would be enough.
        game()->setDay(4);
        game()->setMedal(c.medals);
        // Takes back the headband bought in the first round; with it, the next one offered would
        // be level 2 at 14 medals.
        game()->addItem("0", -game()->getItemCount("0"));
        openPanel();
        ASSERT_TRUE(tapNode("buyButton"));
        advance(0.2);
        if (c.bought) {
            EXPECT_EQ(shop()->getPurchaseMessage(),
                      zw::format("'That's %d medals.\nTie it on and your spirit never breaks!\n", kHeadbandPrice) +
                      "It stays with you through rebirth!'");
            answer("Buy");
        } else {
            EXPECT_TRUE(alertSays("'You're short on medals.'"));
            answer("OK");
        }
        EXPECT_EQ(game()->getMedal(), c.bought ? c.medals - kHeadbandPrice : c.medals);
        EXPECT_EQ(game()->getItemCount("0"), c.bought ? 1 : 0);
    }
}

// Day 12 becomes 13 on arrival and must still be 13 at the end: neither of the two refusals nor
// going home uses up another day.
TEST_F(ShopTest, NotAndStillSeeChangeNothingAndGoHomeSaysGoodbye) {
    game()->setMedal(50);
    game()->setDay(12);
    openPanel();
    ASSERT_TRUE(tapNode("buyButton"));
    answer("Pass");
    ASSERT_TRUE(tapNode("closeButton"));
    answer("Stay");
    EXPECT_EQ(game()->getMedal(), 50);
    EXPECT_EQ(game()->getItemCount("0"), 0);
    EXPECT_EQ(game()->getDay(), 13);
    EXPECT_NE(shop()->getPanel(), nullptr);
    // Staying must not start the farewell, so no text run may be on screen here.
    EXPECT_EQ(runTexts(), std::vector<std::string>{});

    ASSERT_TRUE(tapNode("closeButton"));
    answer("Go home");
    // The panel goes as soon as the answer is given, while the farewell is still being read; the
    // change to the room follows after that run and its fade.
    EXPECT_EQ(findByName("panel"), nullptr);
    EXPECT_EQ(runTexts(), std::vector<std::string>{"'Come again soon!'"});
    finishRun();
    finishFade();
    EXPECT_EQ(runningSceneName(), "Game");
    EXPECT_EQ(game()->getDay(), 13);
}

TEST_F(ShopTest, ArrowsMoveTheSelectionEnterBuysEscapeCloses) {
    game()->setMedal(50);
    openPanel();
    ShopScene* s = shop();
    struct Step {
        zw::Key key;
        int selected;
    };
    // The eight positions are two rows of four, 0 to 3 over 4 to 7. Up and Down move by four and
    // do nothing at the edge (5 stays 5, 2 stays 2). Left and Right move by one through both rows,
    // so Left from 4 lands on 3, and Right stops at 7. The walk ends on 3 because the rest of the
    // test buys the Dope-G there.
    const Step steps[] = {{zw::Key::Right, 1}, {zw::Key::Down, 5},  {zw::Key::Down, 5}, {zw::Key::Right, 6},
                          {zw::Key::Right, 7}, {zw::Key::Right, 7}, {zw::Key::Up, 3},   {zw::Key::Left, 2},
                          {zw::Key::Up, 2},    {zw::Key::Down, 6},  {zw::Key::Left, 5}, {zw::Key::Left, 4},
                          {zw::Key::Left, 3}};
    for (const Step& st : steps) {
        // The key counts as handled even where the selection cannot move.
        EXPECT_TRUE(key(st.key));
        EXPECT_EQ(s->getSelectedIndex(), st.selected) << zw::keyName(st.key);
    }
    EXPECT_EQ(text("titleLabel"), "-Dope-G-");

    EXPECT_TRUE(key(zw::Key::Enter));
    advance(0.2);
    EXPECT_EQ(s->getPurchaseMessage(), "'That's 4 medals.\nOne shot for a tired body!\nOnly two per visit, though.'");
    key(zw::Key::Left);  // the alert is in front: the selection stays
    EXPECT_EQ(s->getSelectedIndex(), 3);
    answer("Buy");
    EXPECT_EQ(game()->getItemCount("3"), 1);

    EXPECT_TRUE(key(zw::Key::Escape));
    advance(0.2);
    EXPECT_TRUE(alertSays("Guess I'll head home."));
}

// Replacing the scene takes the alert away with no button pressed. Such an end must count as a
// refusal, not as consent to the purchase.
TEST_F(ShopTest, AConfirmationGoneWithoutAnAnswerBuysNothing) {
    game()->setMedal(50);
    openPanel();
    ASSERT_TRUE(tapNode("buyButton"));
    advance(0.2);
    zw::Director::instance().replaceScene(zw::Scene::create());
    advance(0.1);
    EXPECT_EQ(game()->getMedal(), 50);
    EXPECT_EQ(game()->getItemCount("0"), 0);
}

// Money and item land together: after a kill at any step of the purchase the next
// launch finds the heroine before it (20 medals, no headband) or after it (one, 20
// medals less its price).
TEST_F(ShopTest, APurchaseKilledAtAnyStepIsWholeOrNotAtAll) {
    game()->setDay(4);
    game()->setMedal(20);
    const auto before = saveFiles();
    std::map<std::string, int> outcomes;
    // Each round starts from the same files and kills one step later, until the purchase finishes
    // before step k is reached. The limit of 50 keeps the loop finite.
    for (int k = 1; k < 50; ++k) {
        SCOPED_TRACE("killed before step " + std::to_string(k));
        putBack(before);
        // Dropped after the files are back, so that openPanel() loads the 20 medals from them and
        // not what an earlier round left in memory.
        DataManager::destroyForTests();
        openPanel();
        ASSERT_TRUE(tapNode("buyButton"));
        advance(0.2);
        // The alert is opened in the parent and answered in the child, so the steps counted are
        // those of the answer alone.
        const bool killed = killedAtStep(k, [this] { answer("Buy"); });
        // The child worked on its own copy of memory. This process still holds the state before
        // the purchase and must load again to see what reached the disk.
        DataManager::destroyForTests();
        const std::string state = zw::format("medal %d, headbands %d", game()->getMedal(), game()->getItemCount("0"));
        const std::string after = zw::format("medal %d, headbands 1", 20 - kHeadbandPrice);
        EXPECT_TRUE(state == "medal 20, headbands 0" || state == after) << state;
        ++outcomes[state];
        if (!killed) {
            // The child exits with 0 whatever its own checks found, so the saved state, 13 medals
            // and one headband, is the proof that the purchase went through.
            EXPECT_EQ(state, after);
            break;
        }
    }
    // The unkilled round supplies the "after" state, so two outcomes mean that at least one kill
    // fell before the purchase had landed.
    EXPECT_EQ(outcomes.size(), 2u) << "kills before and after the purchase landed";
}

// ---- a catalogue with faulty entries -------------------------------------------

std::string entry(int position, const std::string& id, const std::string& price, const std::string& maxCount) {
    // The id, price and count are passed as finished plist elements, not as bare values, which
    // lets a caller put in a wrong type or an empty string. An empty id leaves the ID key out
    // altogether.
    std::string body = "<key>" + std::to_string(position) + "</key><dict>";
    if (!id.empty()) body += "<key>ID</key>" + id;
    body += "<key>Price</key>" + price + "<key>MaxCount</key>" + maxCount;
    body += "<key>Name_en</key><string>Thing " + std::to_string(position) + "</string>";
    body += "<key>SubText_en</key><string>Good.</string></dict>";
    return body;
}

// Each faulty position fails in its own way: 1 has no ID, 2 an ID outside 0 to 7, 4 a price that
// is text, 5 an empty maximum, 6 no entry at all, and 7 a good entry with an unreadable picture.
// Positions 0 and 3 are in order and must go on selling.
TEST_F(ShopTest, FaultyCatalogueEntriesShowSoldOutAndTheRestSells) {
    const std::string good = "<integer>5</integer>";
    writeContent("ItemData.plist",
                 "<dict>" + entry(0, "<integer>0</integer>", good, good) + entry(1, "", good, good) +
                     entry(2, "<integer>42</integer>", good, good) + entry(3, "<integer>3</integer>", good, good) +
                     entry(4, "<integer>4</integer>", "<string>abc</string>", good) +
                     entry(5, "<integer>5</integer>", good, "<string></string>") +
                     entry(7, "<integer>7</integer>", good, good) + "</dict>");
    // A picture that does not decode.
    ASSERT_TRUE(zw::FileUtils::instance().writeStringToFile("not a picture", dataDir() + "content/item_7.png"));
    game()->setMedal(50);
    game()->setDay(4);
    openPanel();

    const int faulty[] = {1, 2, 4, 5, 6, 7};
    for (int p : faulty) {
        SCOPED_TRACE(p);
        int lines = 0;
        for (const std::string& line : logs().lines())
            if (line.find(zw::format("shop: catalogue position %d has", p)) != std::string::npos) ++lines;
        // Exactly one log line for a position: the fault is reported, but not again when the item
        // is selected or refused.
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(markedOut(p));
        select(p);
        EXPECT_EQ(text("priceLabel"), "Sold out");
        ASSERT_TRUE(tapNode("buyButton"));
        advance(0.2);
        EXPECT_TRUE(alertSays("'Sorry, we're sold out.'"));
        answer("OK");
    }
    for (int p : {2, 6, 7}) {
        auto* picture = dynamic_cast<zw::Sprite*>(button(p)->getChildren().front());
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->getTexture()->isPlaceholder()) << p;
    }
    EXPECT_EQ(game()->getMedal(), 50);

    for (int p : {0, 3}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(markedOut(p));
        select(p);
        buySelected();
    }
    // Both good entries cost 5, so 50 becomes 40; day 4 keeps the full price.
    EXPECT_EQ(game()->getMedal(), 40);
    EXPECT_EQ(game()->getItemCount("0"), 1);
    EXPECT_EQ(game()->getItemCount("3"), 1);
}

}  // namespace
