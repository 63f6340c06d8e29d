// The interstitial lottery: r in [0, 99], 0..49 to the first network, 50..99
// to the second, and the draw is logged.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InterstitialBridge.h"
#include "host/RecordingHost.h"
#include "zw/Log.h"
#include "zw/Random.h"

namespace {

// Remembers the bounds it was asked for; answers the upper one.
class BoundsSource : public zw::RandomSource {
public:
    explicit BoundsSource(std::vector<std::pair<int, int>>* asked) : asked_(asked) {}
    // Returning the upper bound keeps the draw within the range asked for, so showIS() runs on as
    // usual.
    int next(int a, int b) override {
        asked_->emplace_back(a, b);
        return b;
    }

private:
    // Not owned: the source is handed over to zw, so the list stays with the test, which reads it
    // afterwards and must outlive the source's use.
    std::vector<std::pair<int, int>>* asked_;
};

class InterstitialLottery : public ::testing::Test {
protected:
    // The random source is global, so a scripted one would otherwise leak into later tests.
    void TearDown() override { zw::setRandomSource(nullptr); }
    host::RecordingHost rec;
};

}  // namespace

TEST_F(InterstitialLottery, BoundaryDrawsGoToTheirNetworks) {
    struct Case {
        int draw;
        const char* network;
    };
    // Both ends of each half are drawn: 49 is the last for the first network and 50 the first for
    // the second.
    for (const Case& c : {Case{0, "launchAdmobInterstitial"}, Case{49, "launchAdmobInterstitial"},
                          Case{50, "launchZucksInterstitial"}, Case{99, "launchZucksInterstitial"}}) {
        SCOPED_TRACE(c.draw);
        // One recording host serves all four cases, so without this the count of one call would
        // fail from the second case on.
        rec.clear();
        zw::setRandomSource(std::make_unique<zw::ScriptedSource>(std::vector<int>{c.draw}));
        zw::LogCapture log;
        InterstitialBridge::showIS();
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].method, c.network);
        EXPECT_EQ(log.lines(), std::vector<std::string>{zw::format("広告を抽選→%dを引きました。", c.draw)});
    }
}

TEST_F(InterstitialLottery, DrawsFromZeroToNinetyNine) {
    std::vector<std::pair<int, int>> asked;
    zw::setRandomSource(std::make_unique<BoundsSource>(&asked));
    InterstitialBridge::showIS();
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 99}}));
}
