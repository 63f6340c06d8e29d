// The desktop host's interstitial cards and banner strip, drawn over the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common.h"
#include "host/DesktopHost.h"
#include "host/HostRegistry.h"
#include "overlay_kit.h"
#include "zw/Device.h"
#include "zw/Director.h"
#include "zw/Event.h"

using host::DesktopBanner;
using host::DesktopInterstitials;
using host::HostClass;
using overlaytest::findOnOverlay;
using overlaytest::overlayShows;

namespace {

// Sits on the fixture that first runs an empty scene and then creates `desktop` over it, so the
// host's cards and the game's own listeners are both live. Pages that would open land in `opened`.
class DesktopOverlay : public overlaytest::DesktopOverlayTest {
protected:
    void TearDown() override {
        // The banner test leaves 480 dpi behind after its last case, and the base set-up and
        // tear-down do not touch the density. Without this line the next test would measure its
        // strip at three times the scale.
        zw::setDeviceDPI(160.f);
        DesktopOverlayTest::TearDown();
    }
    // A listener on the running scene counting the touches that reach the game.
    void countSceneTouches() {
        zw::TouchListener* l = zw::TouchListener::create();
        // Returning true claims the touch as a game listener would. A count still at zero
        // therefore means that something on the overlay took the touch first.
        l->onTouchBegan = [this](const zw::Touch&) {
            ++sceneTouches;
            return true;
        };
        // Tied to the running scene, so a scene must already run when this is called; SetUp has
        // seen to that.
        zw::Director::instance().getEventDispatcher().addTouchListener(l, zw::Director::instance().getRunningScene());
    }

    int sceneTouches = 0;
};

}  // namespace

TEST_F(DesktopOverlay, EachInterstitialLaunchShowsItsNetworksCardUntilClosed) {
    countSceneTouches();
    struct Case {
        const char* method;
        const char* tag;
    };
    for (const Case& c : {Case{"launchAdmobInterstitial", "Interstitial · network 1"},
                          Case{"launchZucksInterstitial", "Interstitial · network 2"}}) {
        SCOPED_TRACE(c.method);
        // The signature is in JNI form: no arguments, void result. An assertion, because the
        // checks below mean nothing without a card.
        ASSERT_TRUE(host::HostRegistry::instance().call(HostClass::Activity, c.method, "()V"));
        ASSERT_NE(findOnOverlay(DesktopInterstitials::kCardName), nullptr);
        EXPECT_TRUE(overlayShows(c.tag));
        // This tap must also leave the card open: tapOverlay below reports a failure if the close
        // button has gone.
        tapAt({320, 300});
        EXPECT_EQ(sceneTouches, 0) << "the card keeps touches from the game";
        tapOverlay(DesktopInterstitials::kCloseName);
        EXPECT_EQ(findOnOverlay(DesktopInterstitials::kCardName), nullptr);
    }
    // Checked after both rounds: neither the tap on the card nor the close button may open a page.
    EXPECT_TRUE(opened.empty());
}

TEST_F(DesktopOverlay, InterstitialOpenButtonOpensItsPageAndCloses) {
    // Two launches without a close between them. The second must take the place of the first, not
    // lie on top of it, so that a single tap on the open button leaves nothing showing.
    host::HostRegistry::instance().call(HostClass::Activity, "launchZucksInterstitial", "()V");
    host::HostRegistry::instance().call(HostClass::Activity, "launchAdmobInterstitial", "()V");
    EXPECT_EQ(desktop->interstitials().shownNetwork(), host::InterstitialNetwork::First) << "the newer card replaces";
    tapOverlay(DesktopInterstitials::kOpenName);
    // The whole list is compared, so the page must open once and the replaced card's link must not
    // appear.
    EXPECT_EQ(opened, (std::vector<std::string>{DesktopInterstitials::advertisedLink(host::InterstitialNetwork::First)}));
    EXPECT_FALSE(desktop->interstitials().isShowing());
}

// The strip is exactly the space the scenes keep free.
TEST_F(DesktopOverlay, BannerFillsTheReservedSpaceAtTheBottom) {
    struct Case {
        float dpi;
        zw::Size design;
        float height;
    };
    // The heights fit a strip of 50 or 90 units at 160 dpi, scaled by dpi / 160. At 320 dpi a
    // height of 1136 counts as 568 and gets 50, doubled to 100; at 480 dpi 1920 counts as 640 and
    // gets 50, tripled to 150. At 160 dpi 700 still gets 50, while 1136 gets 90.
    for (const Case& c : {Case{160.f, {640.f, 1136.f}, 90.f}, Case{160.f, {640.f, 700.f}, 50.f},
                          Case{320.f, {640.f, 1136.f}, 100.f}, Case{480.f, {1080.f, 1920.f}, 150.f}}) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, height " << c.design.height);
        zw::setDeviceDPI(c.dpi);
        zw::Director::instance().setDesignSize(c.design);
        // Host and game must agree with each other and also with a fixed number; the first check
        // alone would pass if both were off by the same amount.
        EXPECT_FLOAT_EQ(DesktopBanner::height(), Common::returnBannerSizeWithFit());
        EXPECT_FLOAT_EQ(DesktopBanner::height(), c.height);
        // Called again in each round with no hide before it, so the strip has to take up the new
        // density and design size even though one is already there.
        desktop->banner().show();
        zw::Node* strip = findOnOverlay(DesktopBanner::kName);
        ASSERT_NE(strip, nullptr);
        const zw::Rect box = strip->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMinY(), 0.f);
        EXPECT_FLOAT_EQ(box.size.height, c.height);
        EXPECT_FLOAT_EQ(box.size.width, c.design.width);
    }
}

TEST_F(DesktopOverlay, BannerTapOpensTheAdShownAndTheAdsTakeTurns) {
    countSceneTouches();
    desktop->banner().show();
    const float h = DesktopBanner::height();
    tapAt({320.f, h / 2.f});
    EXPECT_EQ(sceneTouches, 0);
    ASSERT_EQ(opened.size(), 1u);
    tapAt({320.f, h + 20.f});
    EXPECT_EQ(sceneTouches, 1) << "above the strip the game has its touches";

    // Read after the taps, each of which steps a frame, so the full turn below is measured from
    // the ad showing now.
    const int first = desktop->banner().current();
    advance(DesktopBanner::kTurnSeconds);
    EXPECT_NE(desktop->banner().current(), first);
    tapAt({320.f, h / 2.f});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0], opened[1]);
}

TEST_F(DesktopOverlay, LeaderboardScreenListsTheLocalBestsAndClosesByButtonOrKey) {
    countSceneTouches();
    auto show = [] { host::HostRegistry::instance().call(HostClass::RankingBridge, "showLeaderBoard", "()V"); };
    show();
    ASSERT_NE(findOnOverlay(host::DesktopHost::kLeaderboardName), nullptr);
    EXPECT_TRUE(overlayShows("No records yet."));
    tapOverlay(host::DesktopHost::kLeaderboardCloseName);
    EXPECT_EQ(findOnOverlay(host::DesktopHost::kLeaderboardName), nullptr);

    // Nothing describes this board, so its row falls back to the identifier and to two decimals:
    // 7.5 reads 7.50.
    desktop->leaderboard().report("other.board", 7.5f);
    show();
    EXPECT_TRUE(overlayShows("other.board")) << "a board the game has not described shows its identifier";
    EXPECT_TRUE(overlayShows("7.50"));
    tapOverlay(host::DesktopHost::kLeaderboardCloseName);

    // The game's own board by its title, and its score as the game writes it.
    desktop->describeBoard("zwoop.height", {"Highest jump", "最高到達点", [](float best) {
                                                // The cast cuts off and does not round: 123.456
                                                // becomes 1234.56 and the row reads "best 1234".
                                                return "best " + std::to_string(static_cast<int>(best * 10.f));
                                            }});
    desktop->leaderboard().report("zwoop.height", 123.456f);
    for (const char* language : {"ja", "en"}) {
        // Set before show(), so the title is looked up for the language in force when the screen
        // opens.
        setLanguage(language);
        show();
        EXPECT_TRUE(overlayShows(language == std::string("en") ? "Highest jump" : "最高到達点")) << language;
        EXPECT_FALSE(overlayShows("zwoop.height")) << language;
        EXPECT_TRUE(overlayShows("best 1234")) << language;
        // The screen stays open after the last language, "en", because the touch and key checks
        // below need it.
        if (language == std::string("ja")) tapOverlay(host::DesktopHost::kLeaderboardCloseName);
    }
    tapAt({320, 300});
    EXPECT_EQ(sceneTouches, 0) << "the screen keeps touches from the game";
    // Keys go to the screen, not to the game, and Escape closes it.
    bool gameHeardAKey = false;
    zw::KeyListener* keys = zw::KeyListener::create();
    // The single equals sign is meant: it notes the key and returns true, which claims it.
    keys->onKeyPressed = [&gameHeardAKey](zw::Key) { return gameHeardAKey = true; };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, zw::Director::instance().getRunningScene());
    // A key with no meaning for the screen must neither close it nor fall through to the game.
    zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Space);
    EXPECT_NE(findOnOverlay(host::DesktopHost::kLeaderboardName), nullptr);
    zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Escape);
    EXPECT_EQ(findOnOverlay(host::DesktopHost::kLeaderboardName), nullptr);
    // Looked at after both keys, so the Escape that closes the screen must not reach the game
    // either.
    EXPECT_FALSE(gameHeardAKey);
}

TEST_F(DesktopOverlay, EscapeClosesAnInterstitialAndEnterOpensIt) {
    auto launch = [] { host::HostRegistry::instance().call(HostClass::Activity, "launchAdmobInterstitial", "()V"); };
    launch();
    // No frame is stepped before the checks, so the card has to close while the key is being
    // handled.
    zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Escape);
    EXPECT_FALSE(desktop->interstitials().isShowing());
    EXPECT_TRUE(opened.empty());
    launch();
    zw::Director::instance().getEventDispatcher().keyPressed(zw::Key::Enter);
    EXPECT_FALSE(desktop->interstitials().isShowing());
    EXPECT_EQ(opened.size(), 1u);
}
