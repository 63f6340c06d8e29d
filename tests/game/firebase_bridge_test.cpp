// The house-ad manager: alerts delivered, shuffled with priorities first and
// shown once; the icon strip's choice and layout; bad or late deliveries; and
// the analytics calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "FireBaseBridge.h"
#include "host/HostRegistry.h"
#include "zw/Director.h"
#include "zw/Menu.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

using host::ByteArray;
using host::StringArray;

namespace {

// Plays the host's part towards the house-ad manager: deliveries of alerts and icons go to the
// registered receiver, and the tests read back what was stored, shown, opened or logged. The
// manager is one shared object with static alert data, so it is cleared around each test and
// between the rounds of a looping one. An icon strip may be requested before or after its icons
// arrive, and both orders are covered. Pictures are read from the resource folder, where a file
// that cannot be opened gives empty bytes.
ByteArray picture(const std::string& name) {
    std::ifstream in(std::string(ZWOOP_SOURCE_DIR) + "/res/housead/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const ByteArray kNotAPicture{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};

class FireBaseBridgeTest : public zwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fetched after the engine's own SetUp and emptied, since the shared instance may still
        // hold the ads of an earlier test.
        bridge = FireBaseBridge::getInstance();
        bridge->clearHouseAds();
        // Makes the bridge the target of the recording host's deliveries.
        host::HostRegistry::instance().setHouseAdReceiver(bridge);
        runScene(zw::Scene::create());
    }
    void TearDown() override {
        bridge->clearHouseAds();
        EngineTest::TearDown();
    }

    // Five alerts "a".."e" linking to "https://zwoop.example/a".., "b" and "d" with priority.
    void deliverFiveAlerts() {
        recordingHost().deliverAlerts(
            {"https://zwoop.example/a", "https://zwoop.example/b", "https://zwoop.example/c",
             "https://zwoop.example/d", "https://zwoop.example/e"},
            {"a", "b", "c", "d", "e"}, {false, true, false, true, false});
    }
    // Each alert's text is one letter, so the stored order reads as a word such as "dbace".
    static std::string order() {
        std::string s;
        for (const HouseAlert& a : FireBaseBridge::alertObjects) s += a.content;
        return s;
    }
    std::vector<std::string> shownAlerts() {
        std::vector<std::string> out;
        for (const host::HostCall& c : recordingHost().callsOf("showHouseAlert")) out.push_back(host::argString(c.args, 0));
        return out;
    }
    std::vector<std::string> openedUrls() {
        std::vector<std::string> out;
        for (const host::HostCall& c : recordingHost().callsOf("openUrl")) out.push_back(host::argString(c.args, 0));
        return out;
    }
    // Two icons: sky gardener (priority) and cat weather.
    void deliverTwoIcons() {
        recordingHost().deliverIcons({"https://zwoop.example/sky", "https://zwoop.example/cat"},
                                     {picture("sky_gardener.png"), picture("cat_weather.png")}, {true, false});
    }
    // The icon items of a strip, left to right.
    static std::vector<zw::MenuItem*> iconsOn(zw::Node* strip) {
        std::vector<zw::MenuItem*> items;
        for (zw::Node* menu : strip->getChildren())
            for (zw::Node* n : menu->getChildren())
                if (auto* item = dynamic_cast<zw::MenuItem*>(n)) items.push_back(item);
        // Sorted by position, because the order of the children need not be their order on screen.
        std::sort(items.begin(), items.end(),
                  [](zw::MenuItem* a, zw::MenuItem* b) { return a->getPositionX() < b->getPositionX(); });
        return items;
    }

    FireBaseBridge* bridge = nullptr;
};

}  // namespace

TEST_F(FireBaseBridgeTest, DeliveredAlertsArePriorityFirstAndTheFirstIsShown) {
    // Fixed seeds make the random orders repeatable, and several of them make a lucky pass less
    // likely.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        bridge->clearHouseAds();
        recordingHost().clear();
        logs().clear();
        // Set before the delivery, because the shuffle happens when the alerts arrive.
        seedRandom(seed);
        // Asked for before the delivery, so that the first alert is shown as soon as the list is
        // in.
        bridge->loadingAlertHouseAd(true);
        deliverFiveAlerts();

        const std::string o = order();
        ASSERT_EQ(o.size(), 5u);
        EXPECT_TRUE((o[0] == 'b' || o[0] == 'd') && (o[1] == 'b' || o[1] == 'd')) << o;
        std::string sorted = o;
        std::sort(sorted.begin(), sorted.end());
        // Sorting the letters proves that the shuffle neither lost nor doubled an alert.
        EXPECT_EQ(sorted, "abcde");
        // One showing only, and of the alert that ended up in front.
        EXPECT_EQ(shownAlerts(), (std::vector<std::string>{o.substr(0, 1)}));
    }
    // The logs were cleared in each round, so these lines come from the last seed.
    EXPECT_TRUE(logs().contains("アラートロード終了"));
    EXPECT_TRUE(logs().contains("アラート5個取得しました。"));
    EXPECT_TRUE(logs().contains("Alert格納終了"));
}

// Priority picks go to the front (so in reverse order of picking), others to the back.
TEST_F(FireBaseBridgeTest, ShuffleFollowsThePicks) {
    struct Case {
        std::vector<int> picks;
        const char* order;
    };
    // Each pick is an index into the alerts still left. Picking 0 five times takes a to e in turn:
    // a, then b in front gives "ba", c behind "bac", d in front "dbac", e behind "dbace". The
    // picks 4 down to 0 take e first and build "e", "de", "dec", "bdec", "bdeca".
    for (const Case& c : {Case{{0, 0, 0, 0, 0}, "dbace"}, Case{{4, 3, 2, 1, 0}, "bdeca"}}) {
        bridge->clearHouseAds();
        scriptRandom(c.picks);
        deliverFiveAlerts();
        EXPECT_EQ(order(), c.order);
    }
}

TEST_F(FireBaseBridgeTest, ACancelledAlertIsStoredButNeverShown) {
    bridge->cancelShowAlertHouseAd();
    bridge->loadingAlertHouseAd(true);
    deliverFiveAlerts();
    EXPECT_EQ(FireBaseBridge::alertObjects.size(), 5u);
    // Cancelling affects only the showing; the priority alerts are still sorted to the front.
    EXPECT_TRUE(FireBaseBridge::alertObjects[0].priority && FireBaseBridge::alertObjects[1].priority);
    // The cancel also holds against a direct request to show.
    bridge->showHouseAlert();
    EXPECT_TRUE(shownAlerts().empty());
}

TEST_F(FireBaseBridgeTest, TheAlertTapOpensTheFirstLinkOnlyWhenThereIsOne) {
    recordingHost().deliverAlertClick(true);  // nothing delivered yet
    EXPECT_TRUE(openedUrls().empty());

    deliverFiveAlerts();
    // An answer of false must open nothing, even though links are stored by now.
    recordingHost().deliverAlertClick(false);
    EXPECT_TRUE(openedUrls().empty());
    recordingHost().deliverAlertClick(true);
    // The shuffle decides which alert is in front, so the expected link is read from the list
    // instead of being written out.
    EXPECT_EQ(openedUrls(), (std::vector<std::string>{FireBaseBridge::alertObjects.front().link}));
}

TEST_F(FireBaseBridgeTest, IconStripLayout) {
    struct Case {
        int count;
        std::vector<float> xs;
        float gap;
    };
    // Icons are 90 wide on a strip 200 wide, and the space left is shared equally around them. Two
    // icons leave 20 for three gaps, so they start at 20/3 and 20/3 + 90 + 20/3 = 310/3; one icon
    // leaves 110 for two gaps and starts at 55.
    for (const Case& c : {Case{2, {20.f / 3.f, 310.f / 3.f}, 20.f / 3.f}, Case{1, {55.f}, 55.f}}) {
        SCOPED_TRACE(c.count);
        bridge->clearHouseAds();
        deliverTwoIcons();
        zw::Sprite* strip = bridge->getIconBanner(zw::Size(200.f, 100.f), c.count);
        // The strip itself is invisible, and with cascading off its zero opacity does not pass
        // down to the icons.
        EXPECT_EQ(strip->getOpacity(), 0);
        EXPECT_FALSE(strip->isCascadeOpacityEnabled());
        EXPECT_EQ(strip->getContentSize(), zw::Size(200.f, 100.f));
        const std::vector<zw::MenuItem*> items = iconsOn(strip);
        ASSERT_EQ(items.size(), c.xs.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(items[i]->getPositionX(), c.xs[i], 1e-3f);
            EXPECT_FLOAT_EQ(items[i]->getPositionY(), 50.f);
            // With the anchor on the left edge, the x values above are left ends, not centres.
            EXPECT_EQ(items[i]->getAnchorPoint(), zw::Vec2(0.f, 0.5f));
            EXPECT_NEAR(items[i]->getBoundingBox().size.width, 90.f, 1e-3f);
            EXPECT_NEAR(items[i]->getBoundingBox().size.height, 90.f, 1e-3f);
        }
        EXPECT_NEAR(items.front()->getPositionX(), c.gap, 1e-3f);
        // Asking for one icon shortens the stored list of two to that one.
        EXPECT_EQ(bridge->getIcons().size(), static_cast<std::size_t>(c.count)) << "the others are dropped";
    }
}

TEST_F(FireBaseBridgeTest, TappingAnIconOpensItsLink) {
    deliverTwoIcons();
    zw::Sprite* strip = bridge->getIconBanner(zw::Size(200.f, 100.f), 2);
    strip->setPosition(400.f, 900.f);
    zw::Director::instance().getRunningScene()->addChild(strip);
    stepFrame();
    const std::vector<zw::MenuItem*> items = iconsOn(strip);
    ASSERT_EQ(items.size(), 2u);
    tapAt(centreOf(*items[1]));
    ASSERT_EQ(openedUrls().size(), 1u);
    // The second item from the left matches the second stored icon, so strip and list keep the
    // same order.
    EXPECT_EQ(openedUrls()[0], bridge->getIcons()[1].link);
}

// Outside bytes that are not a picture: a log line, no icon, and the strip still
// fills with the icons that did decode.
TEST_F(FireBaseBridgeTest, UndecodableIconIsSkippedAndTheRestStillArrive) {
    // Requested before any delivery: the bridge must remember the strip and fill it when the icons
    // come.
    zw::Sprite* strip = bridge->getIconBanner(zw::Size(200.f, 100.f), 2);
    zw::Director::instance().getRunningScene()->addChild(strip);
    EXPECT_EQ(strip->getChildrenCount(), 0u) << "empty until the icons arrive";

    // The broken icon carries the priority flag, which must not save it a place.
    recordingHost().deliverIcons({"https://zwoop.example/broken", "https://zwoop.example/cat"},
                                 {kNotAPicture, picture("cat_weather.png")}, {true, false});
    ASSERT_EQ(bridge->getIcons().size(), 1u);
    EXPECT_EQ(bridge->getIcons()[0].link, "https://zwoop.example/cat");
    EXPECT_EQ(iconsOn(strip).size(), 1u);
    EXPECT_TRUE(logs().contains("https://zwoop.example/broken"));
    // The number in the log line counts the icons that decoded, not those delivered.
    EXPECT_TRUE(logs().contains("IconSprite格納終了 1"));

    bridge->clearHouseAds();
    strip = bridge->getIconBanner(zw::Size(200.f, 100.f), 2);
    // Empty bytes are treated like undecodable ones: nothing is stored and the strip stays empty.
    recordingHost().deliverIcons({"https://zwoop.example/x"}, {ByteArray{}}, {false});
    EXPECT_TRUE(bridge->getIcons().empty());
    EXPECT_EQ(strip->getChildrenCount(), 0u);
}

TEST_F(FireBaseBridgeTest, IconsArrivingAfterTheStripWasLeftLeaveItAlone) {
    for (bool forgotten : {true, false}) {
        SCOPED_TRACE(forgotten ? "forgotten by the scene" : "scene replaced only");
        bridge->clearHouseAds();
        // The reference keeps the strip alive after its scene is gone, so its children can still
        // be counted.
        zw::RefPtr<zw::Sprite> strip = bridge->getIconBanner(zw::Size(200.f, 100.f), 2);
        zw::Director::instance().getRunningScene()->addChild(strip.get());
        if (forgotten) bridge->deleteIconBanner();
        zw::Director::instance().replaceScene(zw::Scene::create());
        stepFrame();
        // Makes sure the strip has really left the scene; otherwise the late delivery below would
        // prove nothing.
        ASSERT_EQ(strip->getParent(), nullptr);

        deliverTwoIcons();
        EXPECT_EQ(strip->getChildrenCount(), 0u);
        // Even without deleteIconBanner, the bridge has let go of the strip by the time the
        // delivery is done.
        EXPECT_EQ(bridge->getCurrentBanner(), nullptr);
        EXPECT_EQ(bridge->getIcons().size(), 2u) << "kept for the next strip";
    }
}

TEST_F(FireBaseBridgeTest, UnequalArraysUseTheShortest) {
    bridge->loadingAlertHouseAd(true);
    // Passed straight to the bridge. Two links against three texts and three flags make two
    // alerts, so the third text and its priority flag go unused.
    bridge->gotAlerts({"https://zwoop.example/a", "https://zwoop.example/b"}, {"a", "b", "c"}, {false, false, true});
    EXPECT_EQ(FireBaseBridge::alertCount, 2);
    EXPECT_EQ(FireBaseBridge::alertObjects.size(), 2u);
    EXPECT_EQ(shownAlerts().size(), 1u);

    // The empty flag list is the shortest, so no icon is made although a link and pictures are
    // there.
    bridge->gotIcons({"https://zwoop.example/sky"}, {picture("sky_gardener.png"), picture("cat_weather.png")}, {});
    EXPECT_TRUE(bridge->getIcons().empty());
}

TEST_F(FireBaseBridgeTest, AnalyticsGoToTheHostAsPairedArrays) {
    bridge->analyticsWithName("jump");
    // Three names against two values: "extra" has no partner and is dropped, which keeps both
    // arrays equally long for the host.
    bridge->analyticsWithParameters("result", {"height", "title", "extra"}, {"123", "rookie"});
    const auto named = recordingHost().callsOf("analyticsWithName");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(host::argString(named[0].args, 0), "jump");
    const auto withParams = recordingHost().callsOf("analyticsWithParameters");
    ASSERT_EQ(withParams.size(), 1u);
    EXPECT_EQ(host::argString(withParams[0].args, 0), "result");
    EXPECT_EQ(host::argStrings(withParams[0].args, 1), (StringArray{"height", "title"}));
    EXPECT_EQ(host::argStrings(withParams[0].args, 2), (StringArray{"123", "rookie"}));
}
