// The registry itself: lookups by class, name and signature, tolerant argument
// reads, and native deliveries to the game's receiver.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/HostRegistry.h"
#include "host/RecordingHost.h"
#include "zw/Director.h"
#include "zw/Log.h"

using host::HostArgs;
using host::HostClass;
using host::HostRegistry;

namespace {

// Exercises the shared registry in both directions. Calls out of the game are matched to a host's
// methods and written down by a RecordingHost, while deliveries into the game end in this
// recorder's overrides. The recorder registers itself when built and clears the registration when
// destroyed, so it must be alive while a delivery runs. A new delivery overwrites the arrays, with
// links and priorities shared by alerts and icons, whereas clicks pile up in order.
class ReceiverRecorder : public host::HouseAdReceiver {
public:
    ReceiverRecorder() { HostRegistry::instance().setHouseAdReceiver(this); }
    ~ReceiverRecorder() override { HostRegistry::instance().setHouseAdReceiver(nullptr); }
    void gotAlerts(const host::StringArray& l, const host::StringArray& c, const std::vector<bool>& p) override {
        links = l;
        contents = c;
        priorities = p;
    }
    void gotIcons(const host::StringArray& l, const std::vector<host::ByteArray>& i,
                  const std::vector<bool>& p) override {
        links = l;
        images = i;
        priorities = p;
    }
    void clickHouseAlertUrl(bool clicked) override { clicks.push_back(clicked); }

    host::StringArray links, contents;
    std::vector<host::ByteArray> images;
    std::vector<bool> priorities, clicks;
};

}  // namespace

TEST(HostRegistry, MethodsAreFoundByClassNameAndSignature) {
    host::RecordingHost rec;
    HostRegistry& reg = HostRegistry::instance();
    EXPECT_TRUE(reg.call(HostClass::Activity, "openUrl", "(Ljava/lang/String;)V", {std::string("x")}));
    // The name and signature are the ones just found, so this miss shows that the class is part of
    // the key.
    EXPECT_FALSE(reg.call(HostClass::CloudBridge, "openUrl", "(Ljava/lang/String;)V", {std::string("x")}));
    EXPECT_FALSE(reg.call(HostClass::Activity, "openUrl", "()V"));
    // The name differs only in the case of its last letters, and the match is exact.
    EXPECT_FALSE(reg.call(HostClass::Activity, "openURL", "(Ljava/lang/String;)V"));
    // The three misses leave no record, so the one entry is the first call.
    EXPECT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].cls, HostClass::Activity);
}

TEST(HostRegistry, ArgumentsOfTheWrongKindReadAsEmpty) {
    const HostArgs args{std::string("s"), 7, 2.5f, true, host::StringArray{"k"}};
    EXPECT_EQ(host::argString(args, 0), "s");
    EXPECT_EQ(host::argInt(args, 1), 7);
    EXPECT_EQ(host::argFloat(args, 2), 2.5f);
    EXPECT_TRUE(host::argBool(args, 3));
    EXPECT_EQ(host::argStrings(args, 4), host::StringArray{"k"});
    EXPECT_EQ(host::argString(args, 1), "");
    EXPECT_EQ(host::argInt(args, 0), 0);
    // Index 9 lies past the five arguments and reads as zero, just like an argument of the wrong
    // kind.
    EXPECT_EQ(host::argFloat(args, 9), 0.f);
    EXPECT_EQ(host::describeArgs(args), "\"s\", 7, 2.5, true, [k]");
}

TEST(HostRegistry, DeliveriesReachTheReceiverWithMatchingArrayLengths) {
    host::RecordingHost rec;
    ReceiverRecorder receiver;
    rec.deliverAlerts({"l1", "l2"}, {"c1", "c2"}, {true, false});
    EXPECT_EQ(receiver.contents, (host::StringArray{"c1", "c2"}));
    EXPECT_EQ(receiver.priorities, (std::vector<bool>{true, false}));

    zw::LogCapture log;
    // The arrays hold 3, 2 and 3 entries, so the delivery is cut to the shortest: l3 and the last
    // flag are dropped, and the mismatch is logged.
    rec.deliverIcons({"l1", "l2", "l3"}, {{1, 2}, {3}}, {false, true, true});
    EXPECT_EQ(receiver.links, (host::StringArray{"l1", "l2"}));
    EXPECT_EQ(receiver.images.size(), 2u);
    EXPECT_EQ(receiver.priorities, (std::vector<bool>{false, true}));
    EXPECT_TRUE(log.contains("unequal length"));

    rec.deliverAlertClick(true);
    EXPECT_EQ(receiver.clicks, std::vector<bool>{true});
}

TEST(HostRegistry, DeliveryWithoutAReceiverIsDroppedWithALogLine) {
    // No recorder is built here, so the test needs the receiver to be null, which is what
    // ReceiverRecorder's destructor leaves behind.
    host::RecordingHost rec;
    zw::LogCapture log;
    rec.deliverAlertClick(true);
    EXPECT_TRUE(log.contains("no receiver"));
}

TEST(HostRegistry, PostedDeliveriesRunOnTheNextFrame) {
    zw::Director::instance().reset();
    ReceiverRecorder receiver;
    // The post calls only queue their delivery, unlike the deliver calls above, whose results can
    // be read at once.
    HostRegistry::instance().postAlertClick(false);
    HostRegistry::instance().postAlerts({"l"}, {"c"}, {true});
    EXPECT_TRUE(receiver.clicks.empty());
    // A single frame runs both posted deliveries.
    zw::Director::instance().stepFrame(1.f / 60.f);
    EXPECT_EQ(receiver.clicks, std::vector<bool>{false});
    EXPECT_EQ(receiver.contents, host::StringArray{"c"});
    zw::Director::instance().reset();
}

TEST(HostRegistry, RecordingHostsNestAndTheOuterOneComesBack) {
    host::RecordingHost outer;
    // Taking openUrl away marks the outer host: once the inner one is gone, a failing openUrl
    // proves that the outer one answers again.
    outer.removeMethod(HostClass::Activity, "openUrl", "(Ljava/lang/String;)V");
    {
        host::RecordingHost inner;
        // The inner host still has openUrl and takes the call, although the outer one lacks it.
        HostRegistry::instance().call(HostClass::Activity, "openUrl", "(Ljava/lang/String;)V");
        EXPECT_EQ(inner.calls().size(), 1u);
    }
    EXPECT_TRUE(outer.calls().empty());
    EXPECT_FALSE(HostRegistry::instance().call(HostClass::Activity, "openUrl", "(Ljava/lang/String;)V"));
    EXPECT_TRUE(HostRegistry::instance().call(HostClass::RankingBridge, "showLeaderBoard", "()V"));
    // The failed openUrl is not recorded, so the one entry is showLeaderBoard.
    EXPECT_EQ(outer.calls().size(), 1u);
}
