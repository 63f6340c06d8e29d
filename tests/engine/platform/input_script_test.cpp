/*
 * Checks the input script parser by feeding it short texts and comparing the commands or the
 * single error it returns. Parsing is all or nothing: a good text gives commands with their kind,
 * 1-based source line and arguments, while a bad one gives an error and an empty command list.
 * Coordinates stay unresolved until point() is given a design size, so percentages are tested
 * against a concrete one. Further tests cover the conversion of seconds to frames and loading from
 * disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "zw/InputScript.h"

namespace {

using K = zw::ScriptCommand::Kind;

TEST(InputScript, ParsesEveryCommand) {
    auto s = zw::parseInputScript(
        "wait 1.5\n"
        "tap 320 568\n"
        "tap 50% 25%\n"
        "touch down -4 0.5\n"
        "touch move 10 +20\n"
        "touch up 100% 0%\n"
        "shot out/first.png\n"
        "dump\n"
        "quit\n");
    // The message is streamed only when the assertion fails, which is when error holds a value, so
    // the dereference is never reached without one.
    ASSERT_FALSE(s.error) << s.error->message;
    // A fatal check, because the loop below indexes nine entries whatever the size.
    ASSERT_EQ(s.commands.size(), 9u);
    const zw::Size design{640, 1136};
    struct Expect {
        K kind;
        float x, y;
    };
    // Percentages scale by the matching side of the design size: 50% of 640 is 320 and 25% of 1136
    // is 284. Commands without coordinates must yield (0, 0).
    const Expect expect[] = {{K::Wait, 0, 0},       {K::Tap, 320, 568},      {K::Tap, 320, 284},
                             {K::TouchDown, -4, .5f}, {K::TouchMove, 10, 20}, {K::TouchUp, 640, 0},
                             {K::Shot, 0, 0},       {K::Dump, 0, 0},         {K::Quit, 0, 0}};
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.commands[i].kind, expect[i].kind);
        EXPECT_EQ(s.commands[i].line, static_cast<int>(i) + 1);
        EXPECT_EQ(s.commands[i].point(design), zw::Vec2(expect[i].x, expect[i].y));
    }
    EXPECT_DOUBLE_EQ(s.commands[0].seconds, 1.5);
    EXPECT_EQ(s.commands[6].file, "out/first.png");
}

TEST(InputScript, CommentsBlankLinesAndLineEndings) {
    auto s = zw::parseInputScript(
        "\xEF\xBB\xBF# opening comment\r\n"
        "\r\n"
        "   \t\n"
        "wait 2   # the fade\r\n"
        "\ttap 1 2#no space before the comment\n"
        "dump");  // last line without a newline
    ASSERT_FALSE(s.error) << s.error->message;
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].line, 4);
    EXPECT_EQ(s.commands[1].line, 5);
    // Plain coordinates do not depend on the design size, so an empty one is enough here.
    EXPECT_EQ(s.commands[1].point({}), zw::Vec2(1, 2));
    EXPECT_EQ(s.commands[2].kind, K::Dump);
    EXPECT_EQ(s.commands[2].line, 6);

    // A script with nothing to run is valid: it has no commands and is not an error.
    EXPECT_TRUE(zw::parseInputScript("").commands.empty());
    EXPECT_FALSE(zw::parseInputScript("# only a comment\n\n").error);
}

TEST(InputScript, MalformedLinesReportTheirLineAndRunNothing) {
    struct Case {
        const char* text;
        int line;
        const char* fragment;
    };
    // Each text pairs with the line to be reported and a piece of the message. Words must match as
    // a whole and in case, so "1s" is no number and "Wait" no command. Quoted words are not
    // interchangeable with bare ones. The last two entries show how a message quotes bad input: a
    // long word is shortened with dots, and a control byte is spelled out as an escape.
    const Case cases[] = {
        {"tapp 1 2", 1, "unknown command 'tapp'"},
        {"wait 1\nwait", 2, "wait expects one number"},
        {"wait -1", 1, "bad seconds"},
        {"wait 1e9", 1, "bad seconds"},
        {"wait nan", 1, "bad seconds"},
        {"wait 1s", 1, "bad seconds"},
        {"wait 1 2", 1, "wait expects one number"},
        {"tap 1", 1, "two coordinates"},
        {"tap 1 2 3", 1, "two coordinates"},
        {"tap x 2", 1, "bad X 'x'"},
        {"tap 1 %", 1, "bad Y '%'"},
        {"tap 5%% 1", 1, "bad X"},
        {"tap inf 1", 1, "bad X"},
        {"\n\ntouch", 3, "down, move or up"},
        {"touch press 1 2", 1, "unknown phase 'press'"},
        {"touch up 1", 1, "touch up expects two coordinates"},
        {"shot", 1, "one file name"},
        {"shot a b.png", 1, "one file name"},
        {"dump all", 1, "dump takes no arguments"},
        {"quit now", 1, "quit takes no arguments"},
        {"Wait 1", 1, "unknown command 'Wait'"},
        {"key", 1, "one key name"},
        {"key tab", 1, "unknown key 'tab'"},
        {"key space enter", 1, "one key name"},
        {"tap \"Yes", 1, "not closed"},
        {"tap \"Yes\" 2", 1, "one quoted text"},
        {"expect Yes", 1, "one quoted text"},
        {"expect \"\"", 1, "is empty"},
        {"expect-not \"a\tb\"", 1, "control character"},
        {"wait-until \"Go\" 0", 1, "bad seconds"},
        {"wait-until \"Go\" \"5\"", 1, "bad seconds"},
        {"\"tap\" 1 2", 1, "starts with a command"},
        {"wait \"1\"", 1, "takes no quoted text"},
        {"tap zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz 1", 1,
         "bad X 'zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...'"},
        {"tap 1\x01 2", 1, "bad X '1\\x01'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto s = zw::parseInputScript(c.text);
        ASSERT_TRUE(s.error);
        EXPECT_EQ(s.error->line, c.line);
        EXPECT_NE(s.error->message.find(c.fragment), std::string::npos) << s.error->message;
        // Commands read before the bad line are dropped too: in "wait 1\nwait" the valid first
        // line must not survive.
        EXPECT_TRUE(s.commands.empty());
    }
}

TEST(InputScript, WaitRoundsToWholeFrames) {
    // At 60 frames a second the product is rounded to the nearest frame: 0.02 s is 1.2 frames and
    // gives 1, 0.025 s is 1.5 and gives 2. A wait above zero takes at least one frame, so 0.001 s
    // gives 1 although 0.06 would round to 0.
    const std::pair<double, long long> cases[] = {
        {0.0, 0}, {0.001, 1}, {1.0 / 60.0, 1}, {0.02, 1}, {0.025, 2}, {0.1, 6}, {0.5, 30}, {2.0, 120}, {86400.0, 5184000},
    };
    for (auto [seconds, frames] : cases) EXPECT_EQ(zw::scriptWaitFrames(seconds), frames) << seconds;
}

TEST(InputScript, LoadsFilesAndReportsUnreadableOnes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zwoop-script-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, so it needs the string's writable
    // buffer, and pattern holds the real folder name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is loaded.
        std::ofstream(dir / "s.txt") << "wait 1\nquit\n";
    }
    auto ok = zw::loadInputScript((dir / "s.txt").string());
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.commands.size(), 2u);

    for (auto bad : {dir / "missing.txt", dir}) {
        auto s = zw::loadInputScript(bad.string());
        ASSERT_TRUE(s.error) << bad;
        EXPECT_EQ(s.error->line, 0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

TEST(InputScript, TextCommandsTakeOneQuotedTextWithEscapesAndHashes) {
    auto s = zw::parseInputScript(
        "tap \"Yes\"   # a comment\n"
        "expect \"Say \\\"hi\\\" #1\"\n"
        "expect-not \"はい\"\n"
        "wait-until \"Go\"\n"
        "wait-until \"Go\" 2.5\n");
    ASSERT_FALSE(s.error) << s.error->message;
    using K = zw::ScriptCommand::Kind;
    ASSERT_EQ(s.commands.size(), 5u);
    EXPECT_EQ(s.commands[0].kind, K::TapText);
    EXPECT_EQ(s.commands[0].text, "Yes");
    EXPECT_EQ(s.commands[1].kind, K::Expect);
    // The escaped quotes lose their backslashes, and a # between quotes is text, unlike the one
    // after "Yes" in the first line.
    EXPECT_EQ(s.commands[1].text, "Say \"hi\" #1");
    EXPECT_EQ(s.commands[2].kind, K::ExpectNot);
    EXPECT_EQ(s.commands[2].text, "はい");
    // Without a number the time limit falls back to the default constant.
    EXPECT_EQ(s.commands[3].seconds, zw::kDefaultWaitUntil);
    EXPECT_EQ(s.commands[4].seconds, 2.5);
}
