/*
 * Runs the process-wide settings store against real SQLite files and checks both what the getters
 * return and what lies on disk. The fixture opens the store on a file in a temporary folder and
 * closes it after the test. In between, the tests reopen it, read the file through a second
 * connection, kill a forked child in mid-write, overwrite the file with damage, or make disk
 * operations fail through global hooks. The store is one singleton, so whatever one step leaves
 * open, grouped or frozen is what the next step meets, and the order of close, damage and open
 * matters.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "TempFolder.h"
#include "base/AtomicFile.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Settings.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder and store; the singleton is closed afterwards.
class SettingsTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, though TearDown still runs.
    void SetUp() override { ASSERT_TRUE(store().open(dbPath())); }
    void TearDown() override { store().close(); }

    static zw::Settings& store() { return zw::Settings::instance(); }
    std::string dbPath() const { return dir / "settings.sqlite"; }
    // An ASSERT in a helper returns from the helper alone: after a failed open the calling test
    // carries on and fails at its next check.
    void reopen() {
        store().close();
        ASSERT_TRUE(store().open(dbPath()));
    }

    // Runs a query on a connection of our own and returns "a|b" rows joined by ';'.
    std::string raw(const std::string& sql) const {
        sqlite3* db = nullptr;
        // Read-only, so looking at the file can neither create it nor change it. A query that
        // fails gives an empty string just as one without rows does, which is why callers compare
        // with non-empty text.
        sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::string out;
        sqlite3_exec(
            db, sql.c_str(),
            [](void* o, int n, char** cols, char**) {
                auto& s = *static_cast<std::string*>(o);
                // The separator goes in before every row but the first: rows (a, 1) and (b, 2)
                // become "a|1;b|2".
                if (!s.empty()) s += ';';
                for (int i = 0; i < n; ++i) {
                    if (i) s += '|';
                    // SQLite passes SQL NULL as a null pointer, which must not be appended to a
                    // std::string.
                    s += cols[i] ? cols[i] : "NULL";
                }
                // Any other value would make sqlite3_exec stop after this row.
                return 0;
            },
            &out, nullptr);
        sqlite3_close(db);
        return out;
    }

    // Built with the fixture, so the path exists before SetUp, and destroyed after TearDown, when
    // the store has let go of its file.
    TempFolder dir;
};

TEST_F(SettingsTest, EveryTypeSurvivesAReopen) {
    EXPECT_TRUE(store().setBoolForKey("StopSound", true));
    EXPECT_TRUE(store().setIntegerForKey("medal", -123456));
    EXPECT_TRUE(store().setFloatForKey("hp", 0.01f));
    // The largest and the smallest positive float. A double holds every float exactly, so both
    // must come back unchanged; a decimal text with too few digits would lose them. The checks use
    // EXPECT_EQ because EXPECT_FLOAT_EQ would let a few units in the last place slip by.
    EXPECT_TRUE(store().setFloatForKey("BestScore", FLT_MAX));
    EXPECT_TRUE(store().setFloatForKey("tiny", FLT_TRUE_MIN));
    EXPECT_TRUE(store().setDoubleForKey("d", 0.1));
    EXPECT_TRUE(store().setStringForKey("name", "ズウープ"));
    EXPECT_TRUE(store().setIntegerForKey("day", 1));
    EXPECT_TRUE(store().setIntegerForKey("day", 30));  // overwrite
    reopen();
    EXPECT_TRUE(store().getBoolForKey("StopSound"));
    EXPECT_EQ(store().getIntegerForKey("medal"), -123456);
    EXPECT_EQ(store().getFloatForKey("hp"), 0.01f);  // bit-exact
    EXPECT_EQ(store().getFloatForKey("BestScore"), FLT_MAX);
    EXPECT_EQ(store().getFloatForKey("tiny"), FLT_TRUE_MIN);
    EXPECT_EQ(store().getDoubleForKey("d"), 0.1);
    EXPECT_EQ(store().getStringForKey("name"), "ズウープ");
    EXPECT_EQ(store().getIntegerForKey("day"), 30);
}

TEST_F(SettingsTest, MissingKeysReadAsDefaults) {
    EXPECT_FALSE(store().getBoolForKey("Review"));
    EXPECT_EQ(store().getIntegerForKey("day"), 0);
    EXPECT_EQ(store().getFloatForKey("score"), 0.f);
    EXPECT_EQ(store().getIntegerForKey("day", 7), 7);
    // Runs after two reads of the same key, so it also shows that reading with a default does not
    // create the key.
    EXPECT_FALSE(store().hasKey("day"));

    store().setIntegerForKey("day", 4);
    EXPECT_TRUE(store().removeKey("day"));
    // Without the reopen, a removal that never reached the file would still pass.
    reopen();
    EXPECT_FALSE(store().hasKey("day"));
    EXPECT_EQ(store().getIntegerForKey("day"), 0);
}

TEST_F(SettingsTest, AKilledProcessLosesNothingItHadSet) {
    // An SQLite connection must not be carried across fork(), so the store is closed first and
    // each process opens its own.
    store().close();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        store().open(dbPath());
        store().setIntegerForKey("day", 17);
        store().setFloatForKey("hp", 42.5f);
        kill(getpid(), SIGKILL);  // no close, no exit handlers
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Proves that the child died of the signal. Had it ended normally, exit handlers could have
    // saved the values and the checks below would show nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(store().open(dbPath()));
    EXPECT_EQ(store().getIntegerForKey("day"), 17);
    EXPECT_EQ(store().getFloatForKey("hp"), 42.5f);
}

// A bool shares the integer type and is stored as 1. The default collation compares bytes, so
// "StopSound" with its capital sorts before "hp".
TEST_F(SettingsTest, FileHoldsOneTableWithSqliteTypes) {
    store().setBoolForKey("StopSound", true);
    store().setIntegerForKey("medal", 500);
    store().setFloatForKey("hp", 99.5f);
    store().setStringForKey("s", "x");
    // Read by another connection while the store is still open: each set is committed at once.
    EXPECT_EQ(raw("SELECT key, typeof(value), value FROM settings ORDER BY key"),
              "StopSound|integer|1;hp|real|99.5;medal|integer|500;s|text|x");
    EXPECT_EQ(raw("SELECT name FROM sqlite_master WHERE type = 'table'"), "settings");
    // WAL mode is recorded in the database file itself, so a separate connection reports it too.
    EXPECT_EQ(raw("PRAGMA journal_mode"), "wal");
}

TEST_F(SettingsTest, KeysAreBoundNotPastedIntoSql) {
    // Pasted into a statement, the quote would end the string literal and the rest would run as
    // SQL. Bound, it is an odd key and nothing more, and the count of 1 shows that the table is
    // still there with its one row.
    const std::string evil = "x'); DROP TABLE settings; --";
    EXPECT_TRUE(store().setIntegerForKey(evil, 1));
    reopen();
    EXPECT_EQ(store().getIntegerForKey(evil), 1);
    EXPECT_EQ(raw("SELECT count(*) FROM settings"), "1");
}

TEST_F(SettingsTest, DamagedStoreIsMovedAsideAndAFreshOneWorks) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"garbage bytes", [](const std::string& p) { TempFolder::write(p, std::string(4096, '\x5a')); }},
        {"a database header with torn pages",
         [](const std::string& p) {
             std::string bytes = TempFolder::read(p);
             // The first 100 bytes are SQLite's file header. They stay intact, so the file still
             // passes for a database and the damage shows only when its pages are read. The fill
             // is i * 7 cut to a byte: at i = 100, 700 leaves 188.
             for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
             TempFolder::write(p, bytes);
         }},
        {"a table of another shape",
         [](const std::string& p) {
             // This file is sound as far as SQLite can tell; only its columns k and v differ from
             // the key and value the store uses.
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "DROP TABLE settings; CREATE TABLE settings(k, v)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    // Files set aside by earlier cases stay in the folder, so the suffix climbs with the case: the
    // second one must land in ".corrupt-2".
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        store().setIntegerForKey("medal", 10);
        // Closed before the damage is done, so no open connection can write its own pages over it.
        store().close();
        c.damage(dbPath());
        // Has to be read before open(), which moves the file away and puts a new one in its place.
        const std::string damaged = TempFolder::read(dbPath());

        zw::LogCapture cap;
        EXPECT_TRUE(store().open(dbPath()));
        EXPECT_TRUE(cap.contains("moved aside")) << (cap.lines().empty() ? "" : cap.lines()[0]);
        const std::string aside = dbPath() + ".corrupt-" + std::to_string(n);
        EXPECT_EQ(TempFolder::read(aside), damaged);  // kept byte for byte
        // The 10 set before the damage must not come back: the new store starts with nothing from
        // the old one.
        EXPECT_EQ(store().getIntegerForKey("medal"), 0);
        EXPECT_TRUE(store().setIntegerForKey("medal", 20));
        reopen();
        EXPECT_EQ(store().getIntegerForKey("medal"), 20);
    }
}

TEST_F(SettingsTest, AStoreThatCannotOpenKeepsValuesInMemoryAndSaysSo) {
    TempFolder::write(dir / "file", "not a folder");
    zw::LogCapture cap;
    // The parent of this path is a plain file, so no database can be created beneath it.
    EXPECT_FALSE(store().open(dir / "file/settings.sqlite"));
    EXPECT_TRUE(cap.contains("cannot open"));
    // False means "not stored", not "ignored": the next line still reads 3, from memory.
    EXPECT_FALSE(store().setIntegerForKey("day", 3));
    EXPECT_EQ(store().getIntegerForKey("day"), 3);
    EXPECT_TRUE(fs::exists(dir / "file"));  // nothing set aside: it was never a store
}

TEST_F(SettingsTest, OpensLazilyInTheWritableFolder) {
    // Drops the path given in SetUp. With no store open, the next access picks the writable folder
    // by itself.
    store().close();
    auto& files = zw::FileUtils::instance();
    TempFolder other;
    files.setWritablePath(other.path());
    EXPECT_TRUE(store().setIntegerForKey("reborn", 2));
    EXPECT_EQ(store().getPath(), other / "settings.sqlite");
    EXPECT_TRUE(fs::exists(other / "settings.sqlite"));

    // A store opened this way follows the writable folder when it moves.
    TempFolder third;
    files.setWritablePath(third.path());
    // The new folder has a store of its own, so the 2 written in the previous one is not seen.
    EXPECT_EQ(store().getIntegerForKey("reborn"), 0);
    EXPECT_EQ(store().getPath(), third / "settings.sqlite");
    // Both local folders are destroyed at the end of the body, before TearDown runs, so the store
    // must leave the third one here.
    store().close();
    files.setWritablePath("");  // back to the default folder, computed on next use
}

}  // namespace

namespace {

// Runs `writes` in a child that ends itself, as a kill would, just before its
// `k`-th step on disk; then reopens the store in this process.
void killedAtStep(const std::string& db, int k, const std::function<void()>& writes) {
    zw::Settings::instance().close();
    pid_t child = fork();
    if (child == 0) {
        zw::Settings::instance().open(db);
        int step = 0;
        // Set after open(), so the steps that opening takes are not counted. The count starts at
        // 1: k = 1 kills before the first step of the writes.
        zw::setDurableStepHook([&](const char*) {
            if (++step == k) kill(getpid(), SIGKILL);
        });
        writes();
        // Reached when the writes take fewer than k steps. _exit skips exit handlers and keeps the
        // child from running on into the parent's tests.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(zw::Settings::instance().open(db));
}

TEST_F(SettingsTest, AGroupLandsWholeOrNotAtAllAndNestsIntoTheOutermost) {
    store().setIntegerForKey("medal", 10);
    auto purchase = [] {
        zw::Settings& s = zw::Settings::instance();
        s.beginGroup();
        s.setIntegerForKey("medal", 3);
        s.beginGroup();  // an inner group joins
        s.setIntegerForKey("count", 1);
        // The inner commit reports success but makes no step on disk; the values wait for the
        // outermost commit.
        EXPECT_TRUE(s.commitGroup());
        s.removeKey("gone");
        s.setFloatForKey("hp", 50.f);
        EXPECT_TRUE(s.commitGroup());
    };
    store().setIntegerForKey("gone", 1);
    // Step 1 is the outermost commit: killed there, nothing of the group is stored.
    killedAtStep(dbPath(), 1, purchase);
    EXPECT_EQ(store().getIntegerForKey("medal"), 10);
    EXPECT_FALSE(store().hasKey("count"));
    EXPECT_TRUE(store().hasKey("gone"));
    // The first step is now allowed through, so whether the child dies at a second one or runs to
    // its end, the whole group must be there, the removal included.
    killedAtStep(dbPath(), 2, purchase);
    EXPECT_EQ(store().getIntegerForKey("medal"), 3);
    EXPECT_EQ(store().getIntegerForKey("count"), 1);
    EXPECT_FALSE(store().hasKey("gone"));
    EXPECT_EQ(store().getFloatForKey("hp"), 50.f);
}

TEST_F(SettingsTest, InsideAGroupReadsSeeItsWritesAndARollbackUndoesThem) {
    store().setIntegerForKey("day", 4);
    store().beginGroup();
    EXPECT_TRUE(store().inGroup());
    store().setIntegerForKey("day", 5);
    EXPECT_EQ(store().getIntegerForKey("day"), 5);
    // WAL readers see the last committed state without waiting for the writer, so this returns the
    // old 4 at once.
    EXPECT_EQ(raw("SELECT value FROM settings WHERE key = 'day'"), "4");  // not yet for anyone else
    store().rollbackGroup();
    EXPECT_FALSE(store().inGroup());
    EXPECT_EQ(store().getIntegerForKey("day"), 4);

    // Undone from an inner level: the outermost end reports it.
    store().beginGroup();
    store().setIntegerForKey("day", 6);
    store().beginGroup();
    store().rollbackGroup();
    EXPECT_TRUE(store().commitGroup());
    EXPECT_FALSE(store().commitGroup());
    EXPECT_EQ(store().getIntegerForKey("day"), 4);
    reopen();
    EXPECT_EQ(store().getIntegerForKey("day"), 4);
}

TEST_F(SettingsTest, StoredTypesAreReadAsTheyAreAndAnEmptyFileIsSaidToBeFresh) {
    store().setIntegerForKey("i", 7);
    store().setDoubleForKey("nan", std::nan(""));
    store().setStringForKey("s", "abc");
    reopen();
    EXPECT_EQ(store().getValueForKey("i")->getType(), zw::Value::Type::Integer);
    // A key that holds NULL is present with a null value; a key never set gives an empty optional,
    // as the last check shows.
    EXPECT_TRUE(store().getValueForKey("nan")->isNull());  // SQLite keeps a NaN as NULL
    EXPECT_EQ(*store().getValueForKey("s"), zw::Value("abc"));
    EXPECT_FALSE(store().getValueForKey("none").has_value());

    store().close();
    // A log left from the old database must not be found beside the emptied file.
    fs::remove(dbPath() + "-wal");
    fs::remove(dbPath() + "-shm");
    // SQLite takes a zero-byte file for a new database and reports no error, so the store has to
    // notice the lost content itself.
    TempFolder::write(dbPath(), "");
    zw::LogCapture cap;
    ASSERT_TRUE(store().open(dbPath()));
    EXPECT_TRUE(cap.contains("was empty (0 bytes); starting a fresh store"));
    EXPECT_TRUE(store().getOpenError().empty());
}

}  // namespace

namespace {

using SettingsCopies = SettingsTest;

TEST_F(SettingsCopies, ACopyCarriesTheStoreAndItsAttachmentsAndBecomesAStoreAgain) {
    store().setIntegerForKey("day", 12);
    store().setStringForKey("name", "x");
    std::string why;
    // The explicit length keeps the embedded zero byte; built from the literal alone, the string
    // would end after "a".
    const std::optional<std::string> bytes = store().copyWith({{"list.plist", std::string("a\0b", 3)}}, why);
    ASSERT_TRUE(bytes) << why;
    const std::optional<zw::Settings::Copy> copy = zw::Settings::readCopy(*bytes, why);
    ASSERT_TRUE(copy) << why;
    EXPECT_EQ(copy->values.at("day").asInt(), 12);
    EXPECT_EQ(copy->values.at("name").asString(), "x");
    EXPECT_EQ(copy->attachments.at("list.plist"), std::string("a\0b", 3));

    // Made into a store with a key set, it opens like any other.
    const std::optional<std::string> restored = zw::Settings::storeFromCopy(*bytes, {{"note", "put back"}}, why);
    ASSERT_TRUE(restored) << why;
    store().close();
    TempFolder::write(dbPath(), *restored);
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(dbPath() + suffix);
    // Inspected before open(), because open() would replace a damaged file and so hide the damage.
    EXPECT_EQ(zw::Settings::inspectFile(dbPath(), why), zw::Settings::FileState::Whole) << why;
    ASSERT_TRUE(store().open(dbPath()));
    EXPECT_EQ(store().getIntegerForKey("day"), 12);
    EXPECT_EQ(store().getStringForKey("note"), "put back");
    // The attachments belong to the copy alone; the restored store has no such table.
    EXPECT_EQ(raw("SELECT count(*) FROM sqlite_master WHERE name = 'attachments'"), "0");

    // A damaged copy is refused, and so is a damaged or empty store file.
    std::string cut = *bytes;
    // Bytes before 2048 are kept, header included, so refusing this takes more than a look at the
    // start of the file.
    for (std::size_t i = 2048; i < cut.size(); ++i) cut[i] = 'Z';
    EXPECT_FALSE(zw::Settings::readCopy(cut, why));
    EXPECT_FALSE(zw::Settings::readCopy("not a database", why));
    TempFolder::write(dir / "cut.sqlite", cut);
    EXPECT_EQ(zw::Settings::inspectFile(dir / "cut.sqlite", why), zw::Settings::FileState::Damaged);
    TempFolder::write(dir / "empty.sqlite", "");
    EXPECT_EQ(zw::Settings::inspectFile(dir / "empty.sqlite", why), zw::Settings::FileState::Empty);
    EXPECT_EQ(zw::Settings::inspectFile(dir / "none.sqlite", why), zw::Settings::FileState::Missing);
}

TEST_F(SettingsCopies, ACommitWhoseSyncFailsIsPossiblyStoredAndAFrozenStoreWritesNothing) {
    store().setIntegerForKey("medal", 10);
    // The log's sync at the commit fails: the commit is in the log all the same.
    zw::setDiskFailureHook([](zw::DiskOp op, const std::string& path) {
        // The hook returns an errno to inject, or 0 to let the operation go on. Only a sync of the
        // log fails; writes to it still succeed.
        return op == zw::DiskOp::Sync && path.find("-wal") != std::string::npos ? EIO : 0;
    });
    zw::LogCapture quiet(true);
    store().beginGroup();
    store().setIntegerForKey("medal", 20);
    EXPECT_FALSE(store().commitGroup());
    // The hook is global: left in place, it would also hit the operations that follow, in this
    // test and in later ones.
    zw::setDiskFailureHook({});
    EXPECT_TRUE(store().getLastFailure().possiblyStored);
    EXPECT_NE(store().getLastFailure().reason.find("Input/output error"), std::string::npos)
        << store().getLastFailure().reason;

    store().freeze();
    // Maps each path in the folder to its bytes, the log included, so one comparison catches a
    // file added, removed or changed.
    const auto files = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path())) out[e.path().string()] = TempFolder::read(e.path());
        return out;
    };
    const auto before = files();
    EXPECT_FALSE(store().setIntegerForKey("medal", 30));
    store().close();  // no checkpoint: the log is left as it lies
    EXPECT_EQ(files(), before);

    // The next launch decides from the disk: here the commit is found whole.
    ASSERT_TRUE(store().open(dbPath()));
    // Neither 10 nor 30: the commit reported as failed did survive, which is what possiblyStored
    // warned of, while the write after freeze() left no trace.
    EXPECT_EQ(store().getIntegerForKey("medal"), 20);

    // A full disk is said in the player's words.
    zw::setDiskFailureHook([](zw::DiskOp op, const std::string&) { return op == zw::DiskOp::Write ? ENOSPC : 0; });
    EXPECT_FALSE(store().setIntegerForKey("medal", 40));
    zw::setDiskFailureHook({});
    EXPECT_EQ(store().getLastFailure().reason, "the disk is full");
}

}  // namespace
