/*
 * Exercises the file layer on real temporary folders. Property lists are built in memory, written,
 * read back and compared as whole dictionaries, or handed over as raw text to pin down how odd and
 * broken input is read. Bad input and failed writes are judged by three things together: the
 * returned value, the number of log lines, and what is left on disk. The tests work on one shared
 * FileUtils instance, so the fixture must put its settings back before the next test runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cfloat>
#include <filesystem>

#include "TempFolder.h"
#include "base/AtomicFile.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"

namespace {

namespace fs = std::filesystem;
using zw::Value;
using zw::ValueMap;
using zw::ValueVector;

// Search paths and writable folder are restored after each test.
class FileUtilsTest : public testing::Test {
protected:
    // Relies on the previous TearDown: saved_ takes whatever paths are set now, and these count as
    // the defaults only while every test puts them back.
    void SetUp() override {
        saved_ = files().getSearchPaths();
        files().setWritablePath(dir.path());
    }
    // Runs even when an ASSERT ends a test early. Without the hook reset here, a test stopped
    // inside the failure loop would make the writes of later tests fail too.
    void TearDown() override {
        files().setSearchPaths(saved_);
        files().setWritablePath("");
        zw::setWriteFailureHook({});
    }
    static zw::FileUtils& files() { return zw::FileUtils::instance(); }
    // Lists leftovers of unfinished atomic writes directly inside the test folder, without looking
    // into subfolders. An empty result after a write, successful or not, shows that its temp file
    // is gone.
    std::vector<std::string> tempFiles() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) out.push_back(e.path());
        return out;
    }

    TempFolder dir;
    std::vector<std::string> saved_;
};

// Picks values that a text format easily spoils: an integer beyond 32 bits, reals with no short
// exact decimal, a real without a fraction, a string of blanks only, a CR LF pair that XML parsers
// turn into LF, and bytes that XML text cannot carry. The length 3 given for "bytes" is needed,
// since a plain literal would end at its leading zero byte.
ValueMap everyKind() {
    ValueMap inner{{"ID", 3}, {"Name", "ドープG"}, {"Name_en", "Dope-G"}};
    return ValueMap{
        {"1", 1},
        {"30", 2},
        {"big", int64_t{1} << 40},
        {"neg", -7},
        {"hp", 0.01f},
        {"real", 1.0 / 3.0},
        {"whole", 100.0},
        {"max", DBL_MAX},
        {"yes", true},
        {"no", false},
        {"jp", "心・技・体「よし！」"},
        {"escapes", "a < b && c > d \"q\" 'a'"},
        {"spaces", "   "},
        {"lines", "one\r\ntwo\n"},
        {"bytes", std::string("\x00\x01\xff", 3)},
        {"empty", ""},
        {"emptyDict", ValueMap{}},
        {"emptyArray", ValueVector{}},
        {"list", ValueVector{Value(1), Value("two"), Value(3.5), Value(ValueVector{Value(true)}), Value(inner)}},
        {"catalogue", ValueMap{{"0", inner}}},
        {"aKeyNoCatalogueKnows", "kept"},
    };
}

// Goes both ways round, through a file and through memory, so a difference between the two paths
// shows. One comparison of the whole dictionary catches a lost key as well as a changed value or
// kind.
TEST_F(FileUtilsTest, PropertyListRoundTripsEveryKind) {
    const ValueMap dict = everyKind();
    const std::string path = dir / "itemCounts.plist";
    ASSERT_TRUE(files().writeValueMapToFile(dict, path));
    EXPECT_EQ(files().getValueMapFromFile(path), dict);
    const std::string text = files().serializeValueMap(dict);
    EXPECT_EQ(files().getValueMapFromData(text.data(), text.size()), dict);
    EXPECT_TRUE(tempFiles().empty());
}

TEST_F(FileUtilsTest, WrittenListIsTheStandardFormWithSortedKeys) {
    // Keys sort as text, so "10" comes before "a" although it was added third. The float 0.1f is
    // widened to a double, whose shortest exact text is 0.10000000149011612 and not 0.1.
    const ValueMap dict{{"b", 0.1f}, {"a", ValueVector{Value(true), Value(false)}}, {"10", 13}, {"c", "ジャンプ"}};
    EXPECT_EQ(files().serializeValueMap(dict),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist>\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>10</key>\n"
              "\t<integer>13</integer>\n"
              "\t<key>a</key>\n"
              "\t<array>\n"
              "\t\t<true/>\n"
              "\t\t<false/>\n"
              "\t</array>\n"
              "\t<key>b</key>\n"
              "\t<real>0.10000000149011612</real>\n"
              "\t<key>c</key>\n"
              "\t<string>ジャンプ</string>\n"
              "</dict>\n"
              "</plist>\n");
}

// Covers XML that the writer above does not produce: a DOCTYPE with a public identifier, comments,
// CDATA, character references, and the data and date elements.
TEST_F(FileUtilsTest, ReadsListsWrittenByOtherTools) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"http://example.com/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict>\n"
        "  <!-- a comment -->\n"
        "  <key>blob</key><data>\n  aGVs\n  bG8=\n  </data>\n"
        "  <key>when</key><date>2024-01-02T03:04:05Z</date>\n"
        "  <key>cdata</key><string><![CDATA[<raw>]]></string>\n"
        "  <key>amp</key><string>&amp;&#x3042;</string>\n"
        "  <key>r</key><real>-2.5e3</real>\n"
        "  <key>i</key><integer>  42 </integer>\n"
        "  <key>dup</key><integer>1</integer><key>dup</key><integer>2</integer>\n"
        "</dict></plist>\n";
    TempFolder::write(dir / "other.plist", text);
    // The base64 is broken by a newline and spaces, which have to be skipped so that aGVs and bG8=
    // join to "hello". A date stays text, blanks around 42 are dropped, and the later of two equal
    // keys wins.
    const ValueMap expect{{"blob", "hello"}, {"when", "2024-01-02T03:04:05Z"}, {"cdata", "<raw>"}, {"amp", "&あ"},
                          {"r", -2500.0},    {"i", 42},                      {"dup", 2}};
    EXPECT_EQ(files().getValueMapFromFile(dir / "other.plist"), expect);

    // An array at the root is valid for the vector reader, while the map reader refuses it, as a
    // case further down shows.
    TempFolder::write(dir / "list.plist", "<plist><array><integer>1</integer><string>x</string></array></plist>");
    EXPECT_EQ(files().getValueVectorFromFile(dir / "list.plist"), (ValueVector{Value(1), Value("x")}));
}

// Blanks around a number are dropped, but trailing letters, a fraction in an integer element or an
// overflow turn the value into a string. 99999999999999999999 is above the 64-bit maximum of
// 9223372036854775807, so its digits are kept as text rather than wrapped or clamped.
TEST_F(FileUtilsTest, ANumberIsReadOnlyWhenItsWholeTextIsOne) {
    // Anything else stays the text it was, so a checked reader sees that it is wrong.
    const std::pair<const char*, Value> cases[] = {
        {"<integer>5</integer>", Value(5)},
        {"<integer>\n -12 \t</integer>", Value(-12)},
        {"<integer>+7</integer>", Value(7)},
        {"<integer>5junk</integer>", Value("5junk")},
        {"<integer>junk</integer>", Value("junk")},
        {"<integer></integer>", Value("")},
        {"<integer>5.5</integer>", Value("5.5")},
        {"<integer>99999999999999999999</integer>", Value("99999999999999999999")},
        {"<real>2.5</real>", Value(2.5)},
        {"<real>-1e3</real>", Value(-1000.0)},
        {"<real>/in</real>", Value("/in")},
        {"<real>3x</real>", Value("3x")},
        {"<real></real>", Value("")},
    };
    for (const auto& [element, expected] : cases) {
        SCOPED_TRACE(element);
        const std::string text = std::string("<plist><dict><key>n</key>") + element + "</dict></plist>";
        const ValueMap m = files().getValueMapFromData(text.data(), text.size());
        // Stops here when the key is lost, because at() would throw on it.
        ASSERT_EQ(m.count("n"), 1u);
        EXPECT_EQ(m.at("n"), expected);
    }
    // Infinity counts as a number in a real element, so it must not fall back to text like "/in"
    // in the table.
    const std::string inf = "<plist><dict><key>n</key><real>-inf</real></dict></plist>";
    EXPECT_EQ(files().getValueMapFromData(inf.data(), inf.size()).at("n").asDouble(), -INFINITY);
}

// The count of exactly one line matters in both directions: silence would hide a damaged file, and
// several lines would report one fault more than once.
TEST_F(FileUtilsTest, MissingOrMalformedListsReadEmptyWithOneLogLine) {
    std::string deep;
    // The 5000 open arrays are meant to exhaust a reader that recurses once per level; it has to
    // give up with a log line instead of crashing.
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"not XML", "\x89PNG\r\n\x1a\n garbage"},
        {"truncated", "<plist><dict><key>1</key><integer>2</inte"},
        {"root is not a container", "<plist><string>x</string></plist>"},
        {"key without value", "<plist><dict><key>1</key></dict></plist>"},
        {"value without key", "<plist><dict><integer>1</integer></dict></plist>"},
        {"bad base64", "<plist><dict><key>d</key><data>@@@@</data></dict></plist>"},
        {"unknown element", "<plist><dict><key>d</key><float>1</float></dict></plist>"},
        {"array where a dictionary is wanted", "<plist><array/></plist>"},
        {"deeply nested and never closed", "<plist>" + deep},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        TempFolder::write(dir / "bad.plist", bytes);
        // A fresh capture for each case keeps the count from including lines of the case before.
        zw::LogCapture cap;
        EXPECT_TRUE(files().getValueMapFromFile(dir / "bad.plist").empty());
        EXPECT_EQ(cap.lines().size(), 1u);
    }
    zw::LogCapture cap;
    EXPECT_TRUE(files().getValueMapFromFile(dir / "nowhere.plist").empty());
    // A bare name goes through the search paths and an absolute one does not, yet each logs once,
    // which gives the two lines.
    EXPECT_TRUE(files().getValueMapFromFile("nowhere.plist").empty());
    EXPECT_EQ(cap.lines().size(), 2u);
}

// Each of the 1000 arrays is closed, so the XML is valid and only a limit on depth can refuse it.
// The word in the log tells this refusal from a syntax error.
TEST_F(FileUtilsTest, DeeplyNestedWellFormedListIsRefused) {
    std::string open, close;
    for (int i = 0; i < 1000; ++i) {
        open += "<array>";
        close += "</array>";
    }
    const std::string text = "<plist><dict><key>a</key>" + open + close + "</dict></plist>";
    zw::LogCapture cap;
    EXPECT_TRUE(files().getValueMapFromData(text.data(), text.size()).empty());
    EXPECT_TRUE(cap.contains("deeply"));
}

TEST_F(FileUtilsTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string path = dir / "dayEvents.plist";
    const ValueMap old{{"1", 1}, {"30", 2}};
    ASSERT_TRUE(files().writeValueMapToFile(old, path));
    // Compares raw bytes rather than parsed values, so even a rewrite with equal content in
    // another form would be noticed.
    const std::string before = TempFolder::read(path);

    for (auto step : {zw::WriteStep::Open, zw::WriteStep::Write, zw::WriteStep::Sync, zw::WriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // The hook returns true for the one step that is to fail and lets the others pass, so each
        // round breaks the write at a later point than the round before.
        zw::setWriteFailureHook([step](zw::WriteStep s) { return s == step; });
        zw::LogCapture cap;
        EXPECT_FALSE(files().writeValueMapToFile(ValueMap{{"1", 14}}, path));
        EXPECT_EQ(cap.lines().size(), 1u);
        EXPECT_EQ(TempFolder::read(path), before);
        EXPECT_TRUE(tempFiles().empty());
    }
    // Cleared so that the next failure comes from the file system alone.
    zw::setWriteFailureHook({});

    // A real failure: the folder in the path is a regular file.
    TempFolder::write(dir / "plain", "x");
    zw::LogCapture cap;
    EXPECT_FALSE(files().writeStringToFile("text", dir / "plain/inside.plist"));
    EXPECT_TRUE(cap.contains("cannot write"));
    EXPECT_EQ(files().getValueMapFromFile(path), old);
}

TEST_F(FileUtilsTest, RemoveFileReportsWhetherSomethingWent) {
    const std::string path = dir / "dayEvents.plist";
    ASSERT_TRUE(files().writeStringToFile("x", path));
    EXPECT_TRUE(files().removeFile(path));
    EXPECT_FALSE(fs::exists(path));
    zw::LogCapture cap;
    // The second removal finds nothing, which is reported as false with a log line, not as
    // success.
    EXPECT_FALSE(files().removeFile(path));
    EXPECT_EQ(cap.lines().size(), 1u);
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    // Two folders that share one file name but hold different contents show which path answered.
    TempFolder a, b;
    TempFolder::write(a / "both.plist", "A");
    TempFolder::write(b / "both.plist", "B");
    TempFolder::write(b / "onlyB.plist", "B");
    fs::create_directory(a / "folder.png");  // a folder is not a file

    files().setSearchPaths({a.path().substr(0, a.path().size() - 1), b.path()});  // slash added when missing
    EXPECT_EQ(files().getSearchPaths()[0], a.path());
    EXPECT_EQ(files().fullPathForFilename("both.plist"), a / "both.plist");
    EXPECT_EQ(files().fullPathForFilename("onlyB.plist"), b / "onlyB.plist");
    EXPECT_EQ(files().fullPathForFilename("folder.png"), "");
    EXPECT_EQ(files().fullPathForFilename("none.png"), "");
    EXPECT_EQ(files().fullPathForFilename(b / "both.plist"), b / "both.plist");  // absolute, as it is
    EXPECT_EQ(files().fullPathForFilename(a / "none.png"), "");

    // With true the path goes in front, so "both.plist" now reads B. The earlier lookup of the
    // same name gave the file in a, so an old answer must not be reused.
    files().addSearchPath(b.path(), true);
    EXPECT_EQ(files().getStringFromFile("both.plist"), "B");
    // Without the flag the path goes to the end, where it is tried last.
    files().addSearchPath(dir.path());
    EXPECT_EQ(files().getSearchPaths().back(), dir.path());
}

TEST_F(FileUtilsTest, DefaultSearchPathsAreTheProgramFolderItsResAndTheSourceAssets) {
    // SetUp took this copy before the test body could change a path, so it holds the defaults.
    const auto& paths = saved_;
    ASSERT_GE(paths.size(), 3u);
    // Asks Linux for the running program's own location, so the check does not depend on the
    // current directory the tests start in.
    const std::string exe = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(paths[0], exe);
    EXPECT_EQ(paths[1], exe + "res/");
    EXPECT_EQ(paths[2], std::string(ZWOOP_SOURCE_DIR) + "/res/");
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    // Neither "a" nor "a/b" exists yet, so both levels have to be made.
    files().setWritablePath(dir / "a/b");
    EXPECT_EQ(files().getWritablePath(), dir / "a/b/");
    EXPECT_TRUE(fs::is_directory(dir / "a/b"));
}

}  // namespace

namespace {

// A name that exists but cannot be read as a file is a failure, not empty data.
TEST_F(FileUtilsTest, ANameThatCannotBeReadIsNoData) {
    fs::create_directory(dir / "folder.plist");
    zw::LogCapture cap;
    // The empty optional tells an unreadable name from an empty file; the empty map on the next
    // line cannot, so the log has to.
    EXPECT_FALSE(files().getDataFromFile(dir / "folder.plist").has_value());
    EXPECT_TRUE(files().getValueMapFromFile(dir / "folder.plist").empty());
    EXPECT_FALSE(cap.lines().empty());
}

}  // namespace
