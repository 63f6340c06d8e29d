/*
 * Exercises the logger through its capture object: text is formatted, logged and read back as
 * captured lines. Captures nest, so the results depend on the scope in which a capture is created
 * and destroyed.
 */
#include <gtest/gtest.h>

#include "zw/Log.h"

namespace {

TEST(Log, FormatAndCaptureKeepOneLinePerCall) {
    EXPECT_EQ(zw::format("%s=%d %.2f", "day", 7, 0.5), "day=7 0.50");
    // The 5000 characters must come back whole, so formatting cannot cut text at a small fixed
    // buffer.
    EXPECT_EQ(zw::format("%s", std::string(5000, 'x').c_str()).size(), 5000u);

    zw::LogCapture cap;
    zw::log("イベントセーブ%s", "成功");
    zw::log("ends with newline\n");
    ASSERT_EQ(cap.lines().size(), 2u);
    EXPECT_EQ(cap.lines()[0], "イベントセーブ成功");
    EXPECT_EQ(cap.lines()[1], "ends with newline");
    EXPECT_TRUE(cap.contains("セーブ"));
    EXPECT_FALSE(cap.contains("失敗"));
}

TEST(Log, NestedCapturesRestoreTheOuterOne) {
    zw::LogCapture outer;
    {
        zw::LogCapture inner;
        zw::log("both");
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    zw::log("outer only");
    // The outer capture holds two lines because "both" reached it as well as the inner one.
    ASSERT_EQ(outer.lines().size(), 2u);
    EXPECT_EQ(outer.lines()[1], "outer only");
}

TEST(Log, QuietCaptureKeepsLinesOffStderr) {
    testing::internal::CaptureStderr();
    {
        zw::LogCapture loud(false);
        zw::log("heard %d", 1);
        zw::LogCapture quiet;
        zw::log("silent");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "heard 1\n");
}

}  // namespace
