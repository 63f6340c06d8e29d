// The desktop host: pages through the system handler (http and https only),
// shares saved to numbered files, and the local leaderboard file.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameCenterBridge.h"
#include "NativeBridge.h"
#include "host/DesktopHost.h"
#include "host/HostRegistry.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"

namespace fs = std::filesystem;

namespace {

// These tests run the real DesktopHost behind the bridges, with a temporary directory as the
// writable path and a recording function in place of the system's page opener. A bridge call goes
// through the host registry to the desktop host, and the result is read from the opened list, the
// files on disk or the log. The writable path has to be set before a host is created. A second
// host on the same directory plays the part of a restart.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream closes when the function returns, so the file is complete before a host looks at it.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Bare names in a set, so the order in which the directory is listed doesn't matter. The iterator
// throws if the directory isn't there.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The eight bytes of the PNG signature followed by plain text. It counts as a picture in these
// tests, so the signature decides and the image isn't decoded.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture-bytes";

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X characters.
        char tmpl[] = "/tmp/zwoop-host-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        zw::FileUtils::instance().setWritablePath(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Notes the address and reports success, so no browser starts. It holds a pointer to the
    // fixture and must not outlive the test.
    host::DesktopHost::UrlOpener recordingOpener() {
        return [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }

    fs::path dir;
    // Addresses that got past the host's check, in order of arrival.
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(DesktopHostTest, OpensOnlyHttpAndHttpsAddresses) {
    struct Case {
        std::string url;
        bool opens;
    };
    const std::vector<Case> cases{
        {"https://zwoop.example/review", true},
        {"http://zwoop.example", true},
        {"HTTPS://ZWOOP.EXAMPLE/apps?id=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@zwoop.example", false},
        {"zwoop.example/review", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://zwoop.example/a b", false},
        {"https://zwoop.example/\n--flag", false},
        {"", false},
    };
    host::DesktopHost desktop(recordingOpener());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared so that an address opened by the previous case isn't counted for this one.
        opened.clear();
        zw::LogCapture log;
        NativeBridge::openUrl(c.url);
        // An accepted address must arrive exactly as given, capitals included; a refused one must
        // not arrive at all.
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        if (!c.opens) {
            EXPECT_TRUE(log.contains("refused")) << testing::PrintToString(log.lines());
        }
    }
}

TEST_F(DesktopHostTest, SharesAreSavedUnderNumbersOnly) {
    host::DesktopHost desktop(recordingOpener());
    writeFile(dir / "screenshot.png", kPng);
    writeFile(dir / "not-a-picture.png", "plain text");

    // The shared text looks like a path but is content, so it ends up inside share-0001.txt and
    // never becomes a file name.
    NativeBridge::openShareMenu("../../escape.txt");
    NativeBridge::openShareMenu("I flew 812 m!", (dir / "screenshot.png").string());
    {
        zw::LogCapture log;
        // A picture that is missing or isn't a PNG doesn't stop the share: its text is still saved
        // and uses up a number, here 3 and 4.
        NativeBridge::openShareMenu("no picture", (dir / "missing.png").string());
        NativeBridge::openShareMenu("bad picture", (dir / "not-a-picture.png").string());
        EXPECT_TRUE(log.contains("not a PNG"));
    }

    const fs::path shares = dir / "shares";
    // The full listing, so a .png for share 3 or 4, or a leftover file, would fail as well.
    EXPECT_EQ(namesIn(shares), (std::set<std::string>{"share-0001.txt", "share-0002.txt", "share-0002.png",
                                                      "share-0003.txt", "share-0004.txt"}));
    EXPECT_EQ(readFile(shares / "share-0001.txt"), "../../escape.txt");
    EXPECT_EQ(readFile(shares / "share-0002.txt"), "I flew 812 m!");
    EXPECT_EQ(readFile(shares / "share-0002.png"), kPng);
    // From the shares directory, "../../escape.txt" would land next to the test directory.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.txt"));
}

TEST_F(DesktopHostTest, ShareNumbersContinueAfterTheHighestOneThere) {
    fs::create_directories(dir / "shares");
    // A picture alone is enough to occupy number 7, so the next text is 8. notes.txt has no number
    // and is passed over.
    writeFile(dir / "shares" / "share-0007.png", kPng);
    writeFile(dir / "shares" / "notes.txt", "mine");
    host::DesktopHost desktop(recordingOpener());
    EXPECT_EQ(desktop.shares().save("next"), (dir / "shares" / "share-0008.txt").string());
}

TEST_F(DesktopHostTest, LeaderboardKeepsTheBestScorePerBoardAcrossARestart) {
    {
        host::DesktopHost desktop(recordingOpener());
        GameCenterBridge::authenticateLocalPlayer();
        NativeBridge::createLeaderBoard();
        // The file is there before the first score has been reported.
        EXPECT_TRUE(fs::exists(dir / host::LocalLeaderboard::kFileName));
        GameCenterBridge::reportFloatScore("height", 120.5f, 2);
        // Lower than 120.5, so the stored best stays.
        GameCenterBridge::reportFloatScore("height", 80.f, 2);
        GameCenterBridge::reportIntScore("rehearsal", 40);
        // NaN and an empty board name must leave no entry; the exact comparison after the restart
        // shows it.
        GameCenterBridge::reportFloatScore("height", std::nanf(""), 2);
        GameCenterBridge::reportFloatScore("", 999.f, 2);
    }
    // The first host is gone by now, so the height of 120.5 can come from the file alone, while 55
    // replaces the stored 40.
    host::DesktopHost desktop(recordingOpener());
    GameCenterBridge::reportFloatScore("rehearsal", 55.f, 0);
    EXPECT_EQ(desktop.leaderboard().bests(), (std::map<std::string, float>{{"height", 120.5f}, {"rehearsal", 55.f}}));

    zw::LogCapture log;
    GameCenterBridge::showRanking();
    EXPECT_TRUE(log.contains("height: 120.50"));
    // Two decimals are printed here although this score was reported with a last argument of 0.
    EXPECT_TRUE(log.contains("rehearsal: 55.00"));
}

TEST_F(DesktopHostTest, UnreadableLeaderboardIsKeptAsideBeforeItIsReplaced) {
    // A property list that breaks off in the middle, so it can't be parsed.
    const std::string garbage = "<plist><dict><key>boards</key>";
    writeFile(dir / host::LocalLeaderboard::kFileName, garbage);
    {
        zw::LogCapture log;
        host::DesktopHost desktop(recordingOpener());
        GameCenterBridge::reportFloatScore("height", 10.f, 2);
        EXPECT_TRUE(log.contains("could not be read"));
    }
    // The old bytes survive unchanged under the same name with ".unreadable" added, although a new
    // score has been saved meanwhile.
    EXPECT_EQ(readFile(dir / (std::string(host::LocalLeaderboard::kFileName) + ".unreadable")), garbage);
    // A further start must read the replacement file normally and find the new score in it.
    host::DesktopHost desktop(recordingOpener());
    EXPECT_EQ(desktop.leaderboard().bests(), (std::map<std::string, float>{{"height", 10.f}}));
}

TEST_F(DesktopHostTest, ProvidesEveryMethodOfTheHostInterface) {
    host::DesktopHost desktop(recordingOpener());
    // Goes by the interface's own list, so a method added there without a desktop version fails
    // here with its class, name and signature.
    for (const host::HostMethodInfo& m : host::hostInterface()) {
        EXPECT_TRUE(host::HostRegistry::instance().has(m.cls, m.method, m.signature))
            << host::hostClassName(m.cls) << " " << m.method << " " << m.signature;
    }
}
