// The save's files: targets the atomic write refuses, the previous version kept
// beside a file, damaged files set aside and recovered, leftover temp files,
// and quoting outside text in messages.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "TempFolder.h"
#include "base/AtomicFile.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Printable.h"

namespace {

namespace fs = std::filesystem;
using zw::FileUtils;
using zw::ValueMap;

FileUtils& files() { return FileUtils::instance(); }

// Gives the exact bytes of a written save, so the cases below can cut them short or place them as
// a backup.
std::string listText(const ValueMap& m) { return files().serializeValueMap(m); }

// Both kinds of write, plain and save, must refuse, since replacing by rename would put a regular
// file where the link, folder or pipe was.
TEST(SaveFiles, AtomicWriteRefusesEverythingButARegularFile) {
    TempFolder dir;
    TempFolder::write(dir / "real.plist", "the link's target");
    struct Case {
        const char* what;
        // Builds the obstacle at the path it is given; the path does not exist before the call.
        std::function<void(const std::string&)> make;
        const char* kind;
    };
    const Case cases[] = {
        {"a link to a file", [&](const std::string& p) { fs::create_symlink(dir / "real.plist", p); },
         "a symbolic link"},
        {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }, "a symbolic link"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "a folder"},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "a pipe"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name for each case, so no obstacle meets the one before it.
        const std::string target = dir / ("target" + std::to_string(n++) + ".plist");
        c.make(target);
        // Looks at the entry itself without following a link. Following it would report the
        // target's type and miss that the link had been replaced.
        const auto before = fs::symlink_status(target).type();
        zw::LogCapture cap;
        EXPECT_FALSE(files().writeStringToFile("new", target));
        EXPECT_FALSE(files().writeSaveFile(ValueMap{{"1", 1}}, target));
        // One line for each of the two refused writes; the loop stops here if one is missing,
        // before the lines are indexed.
        ASSERT_EQ(cap.lines().size(), 2u);
        EXPECT_NE(cap.lines()[0].find("refusing to replace"), std::string::npos) << cap.lines()[0];
        EXPECT_NE(cap.lines()[0].find(c.kind), std::string::npos) << cap.lines()[0];
        EXPECT_EQ(fs::symlink_status(target).type(), before);
    }
    // The refusal must also not write through the link into its target.
    EXPECT_EQ(TempFolder::read(dir / "real.plist"), "the link's target");
    // Refused writes may not leave a temp file either.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(SaveFiles, WritesAndMovesKeepThePreviousVersionBeside) {
    TempFolder dir;
    const std::string path = dir / "itemCounts.plist";
    const ValueMap first{{"0", 1}}, second{{"0", 2}}, third{{"0", 3}};
    ASSERT_TRUE(files().writeSaveFile(first, path));
    EXPECT_FALSE(fs::exists(path + ".bak"));  // nothing came before the first version
    ASSERT_TRUE(files().writeSaveFile(second, path));
    // The backup is the version just replaced, one step back and not a history: after the move
    // below it holds the second version and the first is gone.
    EXPECT_EQ(files().getValueMapFromFile(path + ".bak"), first);

    const std::string staged = files().stagingPathFor(path);
    ASSERT_TRUE(files().writeValueMapToFile(third, staged));
    // A staged file carries the name form of an atomic temp file, so one left behind by a stopped
    // run can be recognised as such.
    EXPECT_TRUE(zw::isAtomicTempName(fs::path(staged).filename().string()));
    // The move keeps a backup just as a direct write does: the second version goes to .bak and the
    // staged third takes its place.
    ASSERT_TRUE(files().moveSaveFile(staged, path));
    EXPECT_FALSE(fs::exists(staged));
    EXPECT_EQ(files().getValueMapFromFile(path), third);
    EXPECT_EQ(files().getValueMapFromFile(path + ".bak"), second);

    // Plain writes (screenshots, the leaderboard) keep no backup.
    ASSERT_TRUE(files().writeStringToFile("x", dir / "plain.txt"));
    ASSERT_TRUE(files().writeStringToFile("y", dir / "plain.txt"));
    EXPECT_FALSE(fs::exists(dir / "plain.txt.bak"));
}

TEST(SaveFiles, DamagedFileIsSetAsideAndItsPreviousVersionUsed) {
    const ValueMap good{{"1", 14}, {"2", 3}}, older{{"1", 1}, {"2", 3}};
    struct Case {
        const char* what;
        std::string damage;                         // the file's bytes
        std::optional<std::string> backup;          // the .bak's bytes, when there is one
        FileUtils::SaveFileState state;
        ValueMap map;
    };
    const Case cases[] = {
        {"a whole file", listText(good), std::nullopt, FileUtils::SaveFileState::Read, good},
        {"cut in half, with a previous version", listText(good).substr(0, 60), listText(older),
         FileUtils::SaveFileState::Restored, older},
        {"an array at the root, with a previous version", "<plist><array/></plist>", listText(older),
         FileUtils::SaveFileState::Restored, older},
        {"cut in half, no previous version", listText(good).substr(0, 60), std::nullopt,
         FileUtils::SaveFileState::Lost, {}},
        {"cut in half, previous version damaged too", listText(good).substr(0, 60), std::string("junk"),
         FileUtils::SaveFileState::Lost, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder, so the numbering of set-aside files starts at 1 again.
        TempFolder dir;
        const std::string path = dir / "dayEvents.plist";
        TempFolder::write(path, c.damage);
        if (c.backup) TempFolder::write(path + ".bak", *c.backup);

        zw::LogCapture cap;
        FileUtils::SaveFileRead r = files().readSaveFile(path);
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.map, c.map);
        // A whole file ends the case here: nothing is logged or set aside, so the checks below do
        // not apply.
        if (c.state == FileUtils::SaveFileState::Read) {
            EXPECT_TRUE(cap.lines().empty());
            continue;
        }
        // Damage and its outcome share one line, even when the backup is damaged as well.
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_NE(cap.lines()[0].find("is damaged"), std::string::npos) << cap.lines()[0];
        // The damaged bytes are kept, never overwritten.
        EXPECT_EQ(TempFolder::read(path + ".corrupt-1"), c.damage);
        if (c.state == FileUtils::SaveFileState::Restored) {
            EXPECT_EQ(TempFolder::read(path), *c.backup);  // in place for the next launch too
        } else {
            // With no usable backup the path is left empty, so the damaged bytes are found only
            // under their new name.
            EXPECT_FALSE(fs::exists(path));
        }
        // A second damage goes beside the first.
        TempFolder::write(path, "again");
        // The number goes up to 2 instead of reusing 1, so the first set-aside file survives.
        files().readSaveFile(path);
        EXPECT_EQ(TempFolder::read(path + ".corrupt-2"), "again");
    }

    // A previous version that is there but cannot be read is said so, not taken for none.
    {
        TempFolder dir;
        const std::string path = dir / "itemCounts.plist";
        TempFolder::write(path, "<plist><dict>");
        // A folder under the backup's name exists but cannot be read as a file, and the message
        // has to name that reason.
        fs::create_directory(path + ".bak");
        zw::LogCapture cap;
        EXPECT_EQ(files().readSaveFile(path).state, FileUtils::SaveFileState::Lost);
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_NE(cap.lines()[0].find("its previous version cannot be read (not a regular file)"), std::string::npos)
            << cap.lines()[0];
    }
    // An empty dictionary, where every save holds entries, counts as damaged when asked.
    {
        TempFolder dir;
        const std::string path = dir / "dayEvents.plist";
        TempFolder::write(path, listText({}));
        TempFolder::write(path + ".bak", listText(good));
        // The lenient read comes first because it leaves the file in place. The strict read after
        // it sets the file aside and restores the backup, so the order cannot be swapped.
        EXPECT_EQ(files().readSaveFile(path).state, FileUtils::SaveFileState::Read);
        zw::LogCapture cap;
        const FileUtils::SaveFileRead r = files().readSaveFile(path, true);
        EXPECT_EQ(r.state, FileUtils::SaveFileState::Restored);
        EXPECT_EQ(r.map, good);
        EXPECT_TRUE(cap.contains("an empty dictionary"));
    }

    TempFolder dir;
    // Missing and Unreadable are separate states: nothing there is normal for a new save, while a
    // folder in the way is not. The folder stays where it is and is not set aside as damage.
    EXPECT_EQ(files().readSaveFile(dir / "none.plist").state, FileUtils::SaveFileState::Missing);
    fs::create_directory(dir / "folder.plist");
    EXPECT_EQ(files().readSaveFile(dir / "folder.plist").state, FileUtils::SaveFileState::Unreadable);
    EXPECT_TRUE(fs::is_directory(dir / "folder.plist"));
}

TEST(SaveFiles, LeftoverTempFilesGoUnlessTheirProcessStillRuns) {
    TempFolder dir;
    // The highest pid the system hands out is never running (pid_max is one more).
    long deadPid = 4194304;
    while (kill(static_cast<pid_t>(deadPid), 0) == 0) --deadPid;
    const std::string dead = std::to_string(deadPid);
    // The parent process is expected to be running during the test, so its temp file stands for a
    // write still under way.
    const std::string alive = std::to_string(getppid());
    // Only the first three names qualify: a dead process id followed by a number, with or without
    // .bak before it. The others belong to a live process or lack a part: "a.tmp-1-" has no number
    // at the end and "b.tmp-x-1" no numeric process id.
    for (const std::string& name : {"dayEvents.plist.tmp-" + dead + "-0", "itemCounts.plist.tmp-" + dead + "-7",
                                    "itemCounts.plist.bak.tmp-" + dead + "-12", "x.tmp-" + alive + "-1",
                                    std::string("notes.tmp"), std::string("a.tmp-1-"), std::string("b.tmp-x-1")})
        TempFolder::write(dir / name, "bytes");
    // The name matches, but it is a folder, so it has to stay.
    fs::create_directory(dir / ("folder.tmp-" + dead + "-1"));

    zw::LogCapture cap;
    EXPECT_EQ(files().removeLeftoverTempFiles(dir.path()), 3);
    EXPECT_TRUE(cap.contains("removed 3 leftover temp file(s)"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    // Directory order is not defined, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.tmp-1-", "b.tmp-x-1", "folder.tmp-" + dead + "-1", "notes.tmp",
                                              "x.tmp-" + alive + "-1"}));
    // A second pass finds nothing more to remove, which shows that the count is of files removed
    // and not of files seen.
    EXPECT_EQ(files().removeLeftoverTempFiles(dir.path()), 0);
}

TEST(SaveFiles, OutsideTextIsQuotedShortAndWithoutControlBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"640x1136", "640x1136"},
        {"心・技・体", "心・技・体"},
        {"a\x1b[2Jb", "a\\x1B[2Jb"},
        {"tab\there\n", "tab\\x09here\\x0A"},
        {"\x7f", "\\x7F"},
        {"\xc2\x9b", "\\xC2\\x9B"},   // a C1 control in UTF-8
        {"\xff\xfe", "\\xFF\\xFE"},   // not UTF-8
        {std::string(100, 'a'), std::string(80, 'a') + "..."},
        {std::string(80, 'b'), std::string(80, 'b')},
    };
    // The limit is 80 when none is given: 100 letters are cut to 80 plus three dots, while exactly
    // 80 stay whole. Valid Japanese text passes unchanged, but control characters and bytes that
    // are not UTF-8 become \x and two capital hex digits.
    for (const auto& [in, out] : cases) EXPECT_EQ(zw::printable(in), out) << in;
    // The dots come on top of the limit, so 3 gives six characters.
    EXPECT_EQ(zw::printable("abcdef", 3), "abc...");
}

}  // namespace
