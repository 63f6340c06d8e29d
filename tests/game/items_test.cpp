// Item counts, prices, discount days and the sold-out test, over a small
// catalogue of this test's own.
#include "GameStateFixture.h"
#include "zw/Log.h"

namespace {

// Builds one catalogue entry, a position key followed by its dict. There is no outer dict, so the
// caller joins the entries and wraps them.
std::string entry(int position, int id, int price, int maxCount) {
    return "<key>" + std::to_string(position) + "</key><dict><key>ID</key><integer>" + std::to_string(id) +
           "</integer><key>Price</key><integer>" + std::to_string(price) +
           "</integer><key>MaxCount</key><integer>" + std::to_string(maxCount) + "</integer></dict>";
}

class Items : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        useContentFolder();
        // Position and ID are the same number in each entry, so the tests can name one item as "3"
        // for addItem and as 3 for getItemPrice.
        writeContent("ItemData.plist", "<dict>" + entry(0, 0, 100, 3) + entry(1, 1, 10, 3) + entry(2, 2, 10, 3) +
                                           entry(3, 3, 10, 9) + entry(4, 4, 10, 1) + entry(5, 5, 7, 1) +
                                           entry(6, 6, 10, 1) + entry(7, 7, 10, 1) + "</dict>");
    }
};

TEST_F(Items, PricesRiseWithPermanentLevelsAndDropOnDaysEndingInFive) {
    struct Case {
        int position;
        int owned;
        int day;
        int price;
    };
    // Item 0 costs its base price times the owned count plus one: 100, 200, 300. Items 3 and 5
    // keep theirs with some owned. Days 5, 15 and 25 take a fifth off, 200 to 160, and drop the
    // fraction: 7 gives 5.6, so 5.
    const Case cases[] = {
        {0, 0, 4, 100}, {0, 1, 4, 200}, {0, 1, 5, 160}, {0, 1, 10, 200}, {0, 1, 15, 160}, {0, 1, 25, 160},
        {0, 1, 20, 200}, {0, 2, 30, 300}, {5, 0, 15, 5},  {5, 0, 14, 7},   {5, 1, 4, 7},     {3, 4, 1, 10},
    };
    DataManager* g = game();
    for (const Case& c : cases) {
        const std::string id = std::to_string(c.position);
        // addItem adds to a count rather than setting it, and the rows share one game, so the
        // difference is passed: from one owned to two adds 1.
        g->addItem(id.c_str(), c.owned - g->getItemCount(id.c_str()));
        EXPECT_EQ(g->getItemPrice(c.position, c.day), c.price)
            << "position " << c.position << " owned " << c.owned << " day " << c.day;
    }
}

TEST_F(Items, SoldOutAtTheMaximumCount) {
    DataManager* g = game();
    g->addItem("0", 2);
    // True means there is room for another: 2 of 3 passes, 3 of 3 does not.
    EXPECT_TRUE(g->judgeMaxCount(0));
    g->addItem("0", 1);
    EXPECT_FALSE(g->judgeMaxCount(0));
    EXPECT_TRUE(g->judgeMaxCount(4));
    g->addItem("4", 1);
    EXPECT_FALSE(g->judgeMaxCount(4));
    EXPECT_FALSE(g->judgeMaxCount(8));  // no such entry: nothing to sell
}

TEST_F(Items, AddItemChangesTheCountAndSavesIt) {
    DataManager* g = game();
    EXPECT_EQ(g->getItemCount("3"), 0);
    zw::LogCapture log;
    g->addItem("3", 1);
    EXPECT_EQ(g->getItemCount("3"), 1);
    EXPECT_EQ(readWritable(DataManager::kItemCountsFile).at("3").asInt(), 1);
    g->addItem("3", -1);
    EXPECT_EQ(g->getItemCount("3"), 0);
    // A count back at zero keeps its entry in the file.
    EXPECT_EQ(readWritable(DataManager::kItemCountsFile).at("3").asInt(), 0);
    EXPECT_TRUE(log.contains("アイテムデータを保存成功"));
}

TEST_F(Items, EveryCatalogueIdHasACountAndUnknownIdsKeepOnlyACount) {
    // An ID the catalogue does not know keeps its entry (a later catalogue may
    // know it) while it holds a count; any other value goes, with its log line.
    struct Case {
        const char* id;
        const char* stored;
        bool kept;
    };
    // Zero and a real without a fraction are valid counts; 99999999999 is dropped because it does
    // not fit a 32-bit int.
    const Case cases[] = {
        {"42", "<integer>5</integer>", true},        {"43", "<integer>0</integer>", true},
        {"44", "<real>2</real>", true},              {"29", "<integer>-7</integer>", false},
        {"30", "<real>2.5</real>", false},           {"31", "<string>many</string>", false},
        {"32", "<integer>99999999999</integer>", false}, {"33", "<real>nan</real>", false},
        {"34", "<dict/>", false},                    {"35", "<true/>", false},
    };
    // Stores a game first: over a store without one, the counts file would be set aside as a lost
    // game's instead of being checked.
    game();
    std::string body = "<dict><key>2</key><integer>4</integer>";
    for (const Case& c : cases) body += std::string("<key>") + c.id + "</key>" + c.stored;
    writeFile(dir + DataManager::kItemCountsFile, body + "</dict>");
    zw::LogCapture log;
    DataManager* g = relaunch();
    for (int id = 0; id < 8; ++id) EXPECT_EQ(g->getItemCounts().count(std::to_string(id)), 1u) << id;
    EXPECT_EQ(g->getItemCount("2"), 4);
    // Read before any further change, so it shows that loading itself writes the repaired counts
    // back.
    const zw::ValueMap file = readWritable(DataManager::kItemCountsFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " = " + c.stored);
        EXPECT_EQ(g->getItemCounts().count(c.id), c.kept ? 1u : 0u);
        EXPECT_EQ(file.count(c.id), c.kept ? 1u : 0u);
        const std::string line = std::string("save: item \"") + c.id + "\"";
        EXPECT_EQ(log.contains(line), !c.kept);
    }
    EXPECT_EQ(g->getItemCount("42"), 5);
    EXPECT_EQ(g->getItemCount("44"), 2);

    // Saving a change to item 3 must carry the unknown 42 along.
    g->addItem("3", 1);
    EXPECT_EQ(readWritable(DataManager::kItemCountsFile).at("42").asInt(), 5);
    log.clear();
    g = relaunch();
    EXPECT_EQ(g->getItemCount("42"), 5);
    EXPECT_FALSE(log.contains("save: "));
}

}  // namespace
