/*
 * Checks the log through its three outlets: captures in memory, stderr and the rotating file. A
 * line passes to every open capture, and then to stderr unless a quiet capture or the echo setting
 * holds it back. Captures, echo mode and log file are shared by the whole process, so the tests
 * close or reset what they set.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "zw/Log.h"

namespace {

TEST(Log, FormatAndCaptureKeepOneLinePerCall) {
    EXPECT_EQ(zw::format("%s=%d %.2f", "day", 7, 0.5), "day=7 0.50");
    // Far longer than a usual fixed buffer, so a cut result would show.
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
    // The inner capture does not take lines away from the outer one, so "both" is counted here
    // too.
    ASSERT_EQ(outer.lines().size(), 2u);
    EXPECT_EQ(outer.lines()[1], "outer only");
}

TEST(Log, QuietCaptureKeepsLinesOffStderr) {
    testing::internal::CaptureStderr();
    {
        zw::LogCapture loud(false);
        zw::log("heard %d", 1);
        // Declared last, so it silences only the second line, and both captures end before stderr
        // is read.
        zw::LogCapture quiet;
        zw::log("silent");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "heard 1\n");
}

TEST(Log, TheTerminalCanShowWarningsOnly) {
    testing::internal::CaptureStderr();
    zw::setLogEcho(zw::LogEcho::WarningsOnly);
    zw::log("a development line");
    zw::warn("save: %s is damaged", "settings.sqlite");
    // Put back before the checks, or later tests would lose their echo.
    zw::setLogEcho(zw::LogEcho::Everything);
    zw::log("every line again");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "save: settings.sqlite is damaged\nevery line again\n");
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The file holds the lines from before it opened; each opening and each overflow
// starts a new file, keeping two older ones at most.
TEST(Log, TheLogFileKeepsEarlyLinesAndRotates) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("zw_log_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    zw::LogCapture quiet;
    zw::log("before the file");
    ASSERT_TRUE(zw::openLogFile(dir.string(), 3, 64));
    zw::log("run 1");
    EXPECT_EQ(readAll(dir / "zwoop.log"), "before the file\nrun 1\n");

    // Reopening moves the file of run 1 to .1, and the third opening moves it on to .2. The long
    // line of run 3 takes 77 bytes with its newline, so the next line rotates once more and run 1
    // drops off the end.
    ASSERT_TRUE(zw::openLogFile(dir.string(), 3, 64));
    zw::log("run 2");
    ASSERT_TRUE(zw::openLogFile(dir.string(), 3, 64));
    zw::log("run 3 %s", std::string(70, 'x').c_str());  // past 64 bytes: the next line rotates
    zw::log("run 3 goes on");
    zw::closeLogFile();
    zw::log("after closing");
    EXPECT_EQ(readAll(dir / "zwoop.log"), "run 3 goes on\n");
    EXPECT_EQ(readAll(dir / "zwoop.log.1"), "run 3 " + std::string(70, 'x') + "\n");
    EXPECT_EQ(readAll(dir / "zwoop.log.2"), "run 2\n");
    EXPECT_FALSE(fs::exists(dir / "zwoop.log.3"));

    // The parent folder is missing and is not created, so opening fails and says so.
    EXPECT_FALSE(zw::openLogFile((dir / "no" / "such").string()));
    EXPECT_TRUE(quiet.contains("log: cannot write"));
    fs::remove_all(dir);
}

}  // namespace
