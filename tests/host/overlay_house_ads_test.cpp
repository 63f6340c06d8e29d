// The desktop's house ads: the assets' list delivered through the native entry
// points after a short delay, and the alert card's two answers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FireBaseBridge.h"
#include "host/DesktopHost.h"
#include "host/HostRegistry.h"
#include "overlay_kit.h"
#include "zw/Sprite.h"

using host::HostClass;
using host::HostRegistry;
using host::HouseAdFeed;
using overlaytest::findOnOverlay;
using overlaytest::overlayShows;

namespace {

// Follows house ads from a request to the answer. Calls on CloudBridge make the host deliver its
// list after a delay, or show an alert card at once, and the results come back through the
// registered receiver. The fixture puts its own Receiver in that place and restores the previous
// one afterwards; the last test swaps in the game's FireBaseBridge to run the whole path.
// assetBytes() reads a picture straight from the resource folder, so that delivered bytes can be
// compared with the file.
host::ByteArray assetBytes(const std::string& name) {
    std::ifstream in(std::string(ZWOOP_SOURCE_DIR) + "/res/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Receiver : public host::HouseAdReceiver {
public:
    void gotAlerts(const host::StringArray& l, const host::StringArray& c, const std::vector<bool>& p) override {
        alertLinks = l;
        contents = c;
        alertPriorities = p;
        ++alertDeliveries;
    }
    void gotIcons(const host::StringArray& l, const std::vector<host::ByteArray>& i,
                  const std::vector<bool>& p) override {
        iconLinks = l;
        images = i;
        iconPriorities = p;
        ++iconDeliveries;
    }
    void clickHouseAlertUrl(bool clicked) override { clicks.push_back(clicked); }

    host::StringArray alertLinks, contents, iconLinks;
    std::vector<host::ByteArray> images;
    std::vector<bool> alertPriorities, iconPriorities, clicks;
    // Counting deliveries tells one that never came from one that came with empty arrays.
    int alertDeliveries = 0, iconDeliveries = 0;
};

class DesktopHouseAds : public overlaytest::DesktopOverlayTest {
protected:
    void SetUp() override {
        DesktopOverlayTest::SetUp();
        // Read after the base SetUp, once the desktop host exists, so whatever is registered by
        // then is what gets restored.
        previous = HostRegistry::instance().getHouseAdReceiver();
        HostRegistry::instance().setHouseAdReceiver(&receiver);
    }
    void TearDown() override {
        // The receiver is a member of the fixture, so leaving it registered would give the
        // registry a dangling pointer after the test.
        HostRegistry::instance().setHouseAdReceiver(previous);
        DesktopOverlayTest::TearDown();
    }
    static void callCloud(const char* method) { HostRegistry::instance().call(HostClass::CloudBridge, method, "()V"); }
    static void showAlert(const std::string& content) {
        HostRegistry::instance().call(HostClass::CloudBridge, "showHouseAlert", "(Ljava/lang/String;)V", {content});
    }

    Receiver receiver;
    host::HouseAdReceiver* previous = nullptr;
};

}  // namespace

TEST_F(DesktopHouseAds, TheListArrivesThroughTheEntryPointsAfterTheDelay) {
    callCloud("loadingAlertHouseAd");
    callCloud("loadingIconHouseAd");
    // Stops a tenth of a second short of the delay; the advance after the check makes up the rest.
    advance(HouseAdFeed::kDeliveryDelay - 0.1);
    EXPECT_EQ(receiver.alertDeliveries + receiver.iconDeliveries, 0);
    advance(0.1);
    ASSERT_EQ(receiver.alertDeliveries, 1);
    ASSERT_EQ(receiver.iconDeliveries, 1);

    EXPECT_EQ(receiver.contents, (host::StringArray{"sky-gardener", "cat-weather", "moon-bakery"}));
    EXPECT_EQ(receiver.alertLinks.front(), "https://zwoop.example/apps/sky-gardener");
    EXPECT_EQ(receiver.alertPriorities, (std::vector<bool>{true, false, false}));
    // The list differs by kind: four icons but three alerts, each with a single priority entry at
    // the front.
    ASSERT_EQ(receiver.iconLinks.size(), 4u);
    EXPECT_EQ(receiver.iconPriorities, (std::vector<bool>{true, false, false, false}));
    // The picture arrives as the unchanged bytes of the file, not as decoded pixels.
    EXPECT_EQ(receiver.images[2], assetBytes("housead/noodle_tower.png"));
    // Every picture must also decode, since the game builds its icons from these bytes.
    for (const host::ByteArray& picture : receiver.images) EXPECT_NE(zw::Sprite::createWithData(picture), nullptr);
}

TEST_F(DesktopHouseAds, TheAlertCardAnswersOpenOrClose) {
    struct Case {
        const char* language;
        const char* title;
        const char* button;
        bool answer;
    };
    for (const Case& c : {Case{"en", "Cat Weather", HouseAdFeed::kOpenName, true},
                          Case{"ja", "ねこ天気", HouseAdFeed::kCloseName, false}}) {
        SCOPED_TRACE(c.button);
        setLanguage(c.language);
        // Clicks pile up in the receiver, so the second case would otherwise see the first one's
        // answer as well.
        receiver.clicks.clear();
        // The content is an ad's id here: the host looks it up and shows the title in the current
        // language, Cat Weather for en and ねこ天気 for ja.
        showAlert("cat-weather");
        ASSERT_NE(findOnOverlay(HouseAdFeed::kAlertName), nullptr);
        EXPECT_TRUE(overlayShows(c.title));
        tapOverlay(c.button);
        EXPECT_EQ(receiver.clicks, (std::vector<bool>{c.answer}));
        EXPECT_EQ(findOnOverlay(HouseAdFeed::kAlertName), nullptr);
    }
    EXPECT_TRUE(opened.empty()) << "the game opens the link, not the host";
}

TEST_F(DesktopHouseAds, AnUnknownAlertShowsItsContentAsText) {
    showAlert("Try our new game!");
    EXPECT_TRUE(overlayShows("Try our new game!"));
}

// From the game's launch requests to the page: the priority alert comes first,
// and the icon strip fills with two of the icons once they are in.
TEST_F(DesktopHouseAds, TheGameShowsThePriorityAlertAndFillsItsIconStrip) {
    FireBaseBridge* bridge = FireBaseBridge::getInstance();
    // The bridge is a shared instance, so ads left from earlier use would mix with this delivery;
    // they are cleared again at the end.
    bridge->clearHouseAds();
    // Replaces the fixture's receiver for this test; TearDown still restores the one that was
    // saved in SetUp.
    HostRegistry::instance().setHouseAdReceiver(bridge);
    zw::Sprite* strip = bridge->getIconBanner(zw::Size(200.f, 100.f), 2);
    zw::Director::instance().getRunningScene()->addChild(strip);

    bridge->loadingHouseIcons();
    bridge->loadingAlertHouseAd(true);
    // Both requests were made in the same moment, so one delay brings in the icons and the alert.
    advance(HouseAdFeed::kDeliveryDelay);
    ASSERT_TRUE(overlayShows("Sky Gardener"));
    tapOverlay(HouseAdFeed::kOpenName);
    // The card only reports the answer; the bridge then opens the link that belongs to the alert.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://zwoop.example/apps/sky-gardener"}));

    const std::vector<HouseIcon>& chosen = bridge->getIcons();
    // Four icons were delivered, but the strip was asked for two.
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_NE(chosen[0].link, chosen[1].link);
    // Fails only if the second icon has priority and the first has not; two plain icons are a
    // valid choice.
    EXPECT_FALSE(chosen[1].priority && !chosen[0].priority) << "a chosen priority icon goes first";
    EXPECT_EQ(strip->getChildrenCount(), 2u);
    bridge->deleteIconBanner();
    bridge->clearHouseAds();
}
