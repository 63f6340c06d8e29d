// The save as a whole: grouped changes killed at every step, checked loading of
// bad stored values, damaged lists, a store that lost its game, half-made games
// of older builds, and the folders a launch refuses.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstring>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "GameStateFixture.h"
#include "SaveStore.h"
#include "base/AtomicFile.h"
#include "zw/Log.h"

namespace fs = std::filesystem;

namespace {

// The tests compare whole states as text, end a child process in the middle of a write, or damage
// the files by hand, then relaunch and look at the state, the log and the folder.
class Save : public GameStateFixture {
protected:
    // Everything a player could notice of the state, as one text.
    static std::string stateOf(DataManager* g) {
        // A single text lets one comparison cover the numbers, the calendar and the item counts
        // together, so a mix of two states cannot pass for either of them.
        std::ostringstream s;
        s << "day=" << g->getDay() << " hp=" << g->getHp() << " heart=" << g->getHeart() << " tech=" << g->getTech()
          << " power=" << g->getPower() << " medal=" << g->getMedal() << " remodel=" << g->getRemodel()
          << " shop=" << g->getShop() << " reborn=" << g->getRebornCount() << " score=" << g->getScore()
          << " best=" << g->getBestScore() << " sound=" << g->getStopSound() << " review=" << g->getReview();
        s << "\ncalendar=" << zw::FileUtils::instance().serializeValueMap(g->getDayEvents());
        s << "\ncounts=" << zw::FileUtils::instance().serializeValueMap(g->getItemCounts());
        return s.str();
    }

    // Runs `op` in a child process that ends itself, as a kill would, just before
    // its k-th step on disk (k from 1); `setup` runs there first, unwatched.
    // True when the child was ended there, false when `op` finished first.
    bool killedAtStep(int k, const std::function<void()>& setup, const std::function<void()>& op) {
        // The manager goes before the fork, so the child builds its own over the store it opens.
        // In the parent, pointers from an earlier game() or relaunch() are no longer valid after
        // this helper.
        DataManager::destroyForTests();
        zw::Settings::instance().close();  // a database connection must not cross a fork
        pid_t child = fork();
        if (child == 0) {
            zw::Settings::instance().open(dir + "settings.sqlite");
            if (setup) setup();
            int step = 0;
            // Installed after `setup`, so the disk steps of loading are not counted. With k = 3,
            // two steps are carried out and the process ends on entering the third. SIGKILL cannot
            // be caught: no destructor runs and no buffer is flushed, so the disk keeps just what
            // had been written by then.
            zw::setDurableStepHook([&](const char*) {
                if (++step == k) kill(getpid(), SIGKILL);
            });
            op();
            // Leaves without running exit handlers or flushing stream buffers inherited from the
            // parent, so the child does not repeat the test program's own ending or output.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // The parent closed its store for the fork and needs it again, as callers read keys and
        // relaunch right after this returns.
        EXPECT_TRUE(zw::Settings::instance().open(dir + "settings.sqlite"));
        return WIFSIGNALED(status);
    }

    // The folder's files, for putting the save back as it was.
    std::map<std::string, std::string> snapshot() const {
        // Maps file names to their bytes for the top level of the folder. Files that the database
        // keeps beside its main one are taken too, so writes still held there come back with a
        // restore.
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) out[e.path().filename().string()] = readBytes(e.path().string());
        return out;
    }
    void restore(const std::map<std::string, std::string>& files) {
        // The store is closed before its file is replaced and opened again on the new bytes. An
        // empty map thus means a fresh folder. Tests that call game() straight after a restore
        // destroy the manager first, since a live one would still hold the old game.
        zw::Settings::instance().close();
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) fs::remove(e.path());
        // Each stream is a temporary that closes at the end of its statement, so the bytes are in
        // the files before the store opens.
        for (const auto& [name, bytes] : files) std::ofstream(dir + name, std::ios::binary) << bytes;
        zw::Settings::instance().open(dir + "settings.sqlite");
    }
    static std::string readBytes(const std::string& path) {
        // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
        // string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Lines of a launch that say something was wrong with the save.
    static std::vector<std::string> repairLines(const zw::LogCapture& log) {
        std::vector<std::string> out;
        for (const std::string& line : log.lines()) {
            // rfind with position 0 tests for a prefix. Finishing an interrupted change is normal
            // work after a kill, so "save: finishing" is left out; other "save: " lines count, and
            // so does "damaged" anywhere in a line.
            const bool save = line.rfind("save: ", 0) == 0 && line.rfind("save: finishing", 0) != 0;
            if (save || line.find("damaged") != std::string::npos) out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // Covers unfinished temporary files, damaged files set aside, and files of a game that
            // is gone. A launch after a mere kill should leave none of the three.
            if (name.find(".tmp-") != std::string::npos || name.find(".corrupt-") != std::string::npos ||
                name.find(".orphan-") != std::string::npos)
                out.push_back(name);
        }
        return out;
    }
    // A fixed seed makes a new game draw the same values each time. Set it again before each run
    // to be compared, since every draw moves the source on; a forked child inherits the source as
    // it stands.
    void useSeed() { zw::setRandomSource(zw::makeSeededSource(11)); }
};

TEST_F(Save, FirstLaunchKilledAtAnyStepLeavesNoGameOrTheWholeOne) {
    const char* gameKeys[] = {"day", "hp", "heart", "tech", "power", "remodel"};
    useSeed();
    // 1000 is meant to lie beyond the last step, so the child finishes and leaves a whole game to
    // compare with. The assertion stops the test if the operation ever needs that many steps.
    ASSERT_FALSE(killedAtStep(1000, nullptr, [] { DataManager::sharedManager(); }));
    const std::string whole = stateOf(relaunch());
    const auto empty = std::map<std::string, std::string>{};

    int kills = 0;
    // The number of steps is not written down anywhere. If the launch takes 7, k = 1 to 7 each end
    // the child, and at k = 8 it finishes and the loop breaks.
    for (int k = 1;; ++k) {
        SCOPED_TRACE("killed before step " + std::to_string(k));
        restore(empty);
        useSeed();
        if (!killedAtStep(k, nullptr, [] { DataManager::sharedManager(); })) break;
        ++kills;
        // On disk: either nothing of a game, or all of it with its calendar.
        int stored = 0;
        // Counts the keys on disk before the relaunch can add or repair any. A number between 0
        // and 6 would mean that the game was not committed as one.
        for (const char* key : gameKeys) stored += zw::Settings::instance().hasKey(key) ? 1 : 0;
        EXPECT_TRUE(stored == 0 || stored == 6) << stored << " of the six keys";
        if (stored == 0) {
            EXPECT_FALSE(writableExists(DataManager::kDayEventsFile));
        } else {  // the calendar is in place, or recorded to be put there
            EXPECT_TRUE(writableExists(DataManager::kDayEventsFile) ||
                        zw::Settings::instance().hasKey(DataManager::kPendingFilesKey));
        }

        // After an early kill the relaunch makes a new game, and after a late one it completes the
        // stored game. With the same seed both must end in the same state, so one expected text
        // serves every k.
        useSeed();
        zw::LogCapture log;
        EXPECT_EQ(stateOf(relaunch()), whole);
        // front() is evaluated only when the expectation fails, and then the vector is not empty.
        // The same holds for the leftovers.
        EXPECT_TRUE(repairLines(log).empty()) << repairLines(log).front();
        EXPECT_TRUE(leftovers().empty()) << leftovers().front();
        EXPECT_FALSE(zw::Settings::instance().hasKey(DataManager::kPendingFilesKey));
    }
    // Guards against an empty success: if the hook were not called at all, the loop would break at
    // k = 1 and nothing above would have been checked.
    EXPECT_GE(kills, 5);  // staging, commit, moving the calendar in, dropping the record
}

TEST_F(Save, RebirthKilledAtAnyStepIsTheOldGenerationOrTheNewOne) {
    DataManager* g = game();
    g->groupedChange([&] {
        g->addItem("0", 2);
        g->addItem("3", 1);
        g->setMedal(80);
        g->setDay(30);
        g->setHeart(150);
        g->setScore(120.f);
    });
    // Day 1 is marked as played, which has to happen while it is the current day; then the game
    // goes back to day 30, where the rebirth takes place.
    g->setDay(1);
    g->setDayEventDone();
    g->setDay(30);
    // Taken from a relaunch, so it is the state as loaded from disk, the same way the states after
    // each kill are read.
    const std::string before = stateOf(relaunch());
    const auto prepared = snapshot();
    // What the result board does: the prize, then the rebirth, as one outcome.
    auto rebirth = [] {
        // The manager is fetched inside the lambda because this runs in the child, which has made
        // its own. A pointer captured from the test would refer to the one destroyed before the
        // fork.
        DataManager* d = DataManager::sharedManager();
        d->groupedChange([d] {
            // The prize is worked out from the height, so it is taken before the reset. Grouping
            // the two means that a kill between them must not leave medals paid in a generation
            // that goes on.
            d->setMedal(d->getMedal() + d->getPrizeMedal());
            d->resetGameScores();
        });
    };
    auto load = [] { DataManager::sharedManager(); };

    // Here and in the loop the seed is set before the fork, so whatever the rebirth draws is the
    // same in each run and "after" is one fixed text.
    useSeed();
    ASSERT_FALSE(killedAtStep(1000, load, rebirth));
    const std::string after = stateOf(relaunch());
    // If both states read the same, the comparison in the loop would prove nothing.
    ASSERT_NE(after, before);

    int kills = 0;
    std::set<std::string> seen;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("killed before step " + std::to_string(k));
        restore(prepared);
        useSeed();
        if (!killedAtStep(k, load, rebirth)) break;
        ++kills;
        zw::LogCapture log;
        const std::string state = stateOf(relaunch());
        // The seed is not set again before this relaunch: it has to bring back one of the two
        // stored outcomes, not draw another.
        EXPECT_TRUE(state == before || state == after) << state;
        seen.insert(state == before ? "before" : "after");
        EXPECT_TRUE(repairLines(log).empty()) << repairLines(log).front();
        EXPECT_TRUE(leftovers().empty()) << leftovers().front();
        EXPECT_EQ(stateOf(relaunch()), state);  // and it stays so
    }
    EXPECT_GE(kills, 8);
    // Both outcomes must turn up over the run of k. Seeing just one would mean that the kills all
    // fell on the same side of the commit.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Save, AFailedWriteEndsWritingAndTheRelaunchFindsTheStateBeforeOrAfter) {
    DataManager* g = game();
    g->groupedChange([&] {
        g->addItem("0", 2);
        g->addItem("3", 1);
        g->setMedal(80);
        g->setDay(30);
        g->setScore(120.f);
    });
    const std::string before = stateOf(relaunch());
    DataManager::destroyForTests();
    const auto prepared = snapshot();
    auto rebirth = [] {
        DataManager* d = DataManager::sharedManager();
        d->groupedChange([d] {
            d->setMedal(d->getMedal() + d->getPrizeMedal());
            d->resetGameScores();
        });
    };
    useSeed();
    rebirth();
    const std::string after = stateOf(relaunch());
    ASSERT_NE(after, before);

    int failures = 0;
    SaveStore::setFailureHandler([&](const SaveStore::Failure& f) {
        ++failures;
        EXPECT_EQ(f.folder, dir);
        EXPECT_FALSE(f.reason.empty());
    });
    std::set<std::string> seen;
    const std::pair<zw::DiskOp, const char*> ops[] = {{zw::DiskOp::Open, "open"},
                                                      {zw::DiskOp::Write, "write"},
                                                      {zw::DiskOp::Sync, "sync"},
                                                      {zw::DiskOp::Rename, "rename"},
                                                      {zw::DiskOp::Unlink, "unlink"}};
    int rounds = 0;
    for (const auto& [op, opName] : ops) {
        for (int k = 1;; ++k) {
            const int err = k % 2 ? ENOSPC : EIO;
            SCOPED_TRACE(std::string("the rebirth's ") + opName + " number " + std::to_string(k) + " fails with " +
                         std::strerror(err));
            DataManager::destroyForTests();
            restore(prepared);
            DataManager* d = game();
            useSeed();
            failures = 0;
            int seenOps = 0;
            zw::setDiskFailureHook([&, kind = op](zw::DiskOp o, const std::string& path) {
                if (o != kind || path.compare(0, dir.size(), dir) != 0) return 0;
                return ++seenOps == k ? err : 0;
            });
            rebirth();
            zw::setDiskFailureHook({});
            if (seenOps < k) break;  // the rebirth did not need that many
            ++rounds;
            // Only a file's .bak may fail without ending play: the change is whole without it.
            EXPECT_LE(failures, 1);
            EXPECT_EQ(SaveStore::instance().hasFailed(), failures == 1);
            if (failures == 1) {
                // Play goes on in memory for the rest of the frame, but nothing more is written.
                const auto atFailure = snapshot();
                d->setStopSound(true);
                d->groupedChange([d] {
                    d->setDay(d->getDay() + 1);
                    d->addItem("3", 1);
                });
                d->setDayEventDone();
                EXPECT_TRUE(snapshot() == atFailure) << "a file changed after the failure";
            }

            zw::LogCapture log;
            const std::string state = stateOf(relaunch());
            EXPECT_TRUE(state == before || state == after) << state;
            if (failures == 0) {
                EXPECT_EQ(state, after);
            }
            seen.insert(state == before ? "before" : "after");
            EXPECT_TRUE(repairLines(log).empty()) << repairLines(log).front();
            EXPECT_TRUE(leftovers().empty()) << leftovers().front();
            EXPECT_EQ(stateOf(relaunch()), state);
        }
    }
    SaveStore::setFailureHandler({});
    EXPECT_GE(rounds, 10);
    EXPECT_EQ(seen.size(), 2u);  // a failure before the commit, and one after it (or a sync that kept it)
}

TEST_F(Save, BadStoredValuesLoadAsDocumented) {
    struct Case {
        const char* key;
        zw::Value stored;  // Null: a NaN, which the store keeps as NULL
        double loaded;
        std::function<double(DataManager*)> read;
    };
    auto hp = [](DataManager* g) { return static_cast<double>(g->getHp()); };
    auto heart = [](DataManager* g) { return static_cast<double>(g->getHeart()); };
    auto tech = [](DataManager* g) { return static_cast<double>(g->getTech()); };
    auto day = [](DataManager* g) { return static_cast<double>(g->getDay()); };
    auto medal = [](DataManager* g) { return static_cast<double>(g->getMedal()); };
    auto score = [](DataManager* g) { return static_cast<double>(g->getScore()); };
    auto best = [](DataManager* g) { return static_cast<double>(g->getBestScore()); };
    const Case cases[] = {
        {"hp", zw::Value(), 100.0, hp},
        {"hp", zw::Value(INFINITY), 100.0, hp},
        {"hp", zw::Value(1e9), 100.0, hp},
        {"hp", zw::Value(-3), static_cast<double>(0.01f), hp},
        {"hp", zw::Value("full"), 100.0, hp},
        {"heart", zw::Value(1e12), 255.0, heart},
        {"tech", zw::Value(-7), 1.0, tech},
        {"day", zw::Value(0), 1.0, day},
        {"day", zw::Value(45), 30.0, day},
        {"day", zw::Value(12.5), 12.0, day},
        {"day", zw::Value("x"), 1.0, day},
        {"remodel", zw::Value(99), 5.0, [](DataManager* g) { return static_cast<double>(g->getRemodel()); }},
        {"shop", zw::Value(-3), 0.0, [](DataManager* g) { return static_cast<double>(g->getShop()); }},
        {"medal", zw::Value(-5), 0.0, medal},
        {"medal", zw::Value(1e12), static_cast<double>(INT_MAX), medal},
        {"score", zw::Value(INFINITY), 0.0, score},
        {"BestScore", zw::Value(-1.5), 0.0, best},
        {"BestScore", zw::Value(), 0.0, best},
        {"reborn", zw::Value(-1), 0.0, [](DataManager* g) { return static_cast<double>(g->getRebornCount()); }},
        {"StopSound", zw::Value(7), 1.0, [](DataManager* g) { return g->getStopSound() ? 1.0 : 0.0; }},
        {"Review", zw::Value("yes"), 0.0, [](DataManager* g) { return g->getReview() ? 1.0 : 0.0; }},
    };
    game()->setDay(12);
    zw::Settings& store = zw::Settings::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.asString());
        switch (c.stored.getType()) {
            case zw::Value::Type::Integer: store.setIntegerForKey(c.key, c.stored.asInt()); break;
            case zw::Value::Type::Real: store.setDoubleForKey(c.key, c.stored.asDouble()); break;
            case zw::Value::Type::String: store.setStringForKey(c.key, c.stored.asString()); break;
            default: store.setDoubleForKey(c.key, std::nan("")); break;
        }
        zw::LogCapture log;
        DataManager* g = relaunch();
        EXPECT_DOUBLE_EQ(c.read(g), c.loaded);
        // A day moved forward also passes fixed days of the calendar, which are marked done.
        std::vector<std::string> lines = repairLines(log);
        std::erase_if(lines, [](const std::string& l) { return l.rfind("save: calendar day", 0) == 0; });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(std::string("save: \"") + c.key + "\" held ", 0), 0u) << lines[0];
        // Repaired in the store too: the next launch has nothing to say.
        log.clear();
        EXPECT_DOUBLE_EQ(c.read(relaunch()), c.loaded);
        EXPECT_TRUE(repairLines(log).empty());
        store.setIntegerForKey("day", 12);
    }
    // An ability that holds no number is drawn afresh, as a first launch would.
    store.setStringForKey("power", "strong");
    DataManager* g = relaunch();
    EXPECT_GE(g->getPower(), 1);
    EXPECT_LE(g->getPower(), 9);
}

TEST_F(Save, CalendarIsCheckedDayByDay) {
    // The stored day decides how a bad entry is mended: here days 1 to 11 are past and days 13 to
    // 30 lie ahead.
    game()->setDay(12);
    // Day 12 of a generation: first every day as it may be, then nine entries
    // that their day cannot hold, day 2 left out and a day 31 added.
    std::map<int, std::string> entries;
    for (int d = 1; d <= 30; ++d) entries[d] = "<integer>0</integer>";
    entries[1] = "<integer>14</integer>";
    entries[9] = "<integer>4</integer>";  // a delivery of the prize competition on a postcard day
    entries[10] = "<integer>13</integer>";
    // A whole number written as a real is accepted: it loads as 9 and is not among the repairs
    // counted below.
    entries[11] = "<real>9</real>";
    entries[19] = entries[29] = "<integer>7</integer>";
    entries[30] = "<integer>2</integer>";
    // These replace the good entries above. Day 10 is past, so its 5 becomes 14, done; day 19 lies
    // ahead, so its 13 goes back to 7. Day 30 claims to be done before it has come and returns to
    // 2. Day 13 has no fixed event, so -1 becomes 0.
    const std::map<int, std::string> bad = {
        {1, "<integer>0</integer>"},   {5, "<integer>7</integer>"},   {6, "<integer>16</integer>"},
        {7, "<string>x</string>"},     {8, "<dict/>"},                {10, "<integer>5</integer>"},
        {13, "<integer>-1</integer>"}, {19, "<integer>13</integer>"}, {30, "<integer>14</integer>"},
    };
    for (const auto& [d, entry] : bad) entries[d] = entry;
    entries.erase(2);
    std::string body = "<dict>";
    for (const auto& [d, entry] : entries) body += "<key>" + std::to_string(d) + "</key>" + entry;
    body += "<key>31</key><integer>3</integer></dict>";
    writeFile(dir + DataManager::kDayEventsFile, body);

    zw::LogCapture log;
    DataManager* g = relaunch();
    // Past fixed days become done, fixed days ahead their event, other days none.
    const std::map<int, int> expected = {{1, 14}, {2, 0},  {5, 0},  {6, 0},  {7, 0},  {8, 0},  {9, 4},
                                         {10, 14}, {11, 9}, {13, 0}, {19, 7}, {29, 7}, {30, 2}};
    const zw::ValueMap& calendar = g->getDayEvents();
    EXPECT_EQ(calendar.size(), 30u);
    for (const auto& [d, event] : expected) EXPECT_EQ(calendar.at(std::to_string(d)).asInt(), event) << "day " << d;
    EXPECT_EQ(repairLines(log).size(), 11u);  // the nine bad days, the missing one, the key 31
    // The mended calendar is on disk too, not just in memory, which is why the second launch has
    // nothing to report.
    EXPECT_EQ(readWritable(DataManager::kDayEventsFile), calendar);
    log.clear();
    relaunch();
    EXPECT_TRUE(repairLines(log).empty());
}

TEST_F(Save, AnEmptyCalendarFallsBackOnItsPreviousVersion) {
    DataManager* g = game();
    g->setDayEventDone();  // day 1 played: the calendar's .bak is the one before
    g->groupedChange([g] { g->setDay(3); });
    const zw::ValueMap played = g->getDayEvents();
    DataManager::destroyForTests();
    fs::remove(dir + SaveStore::kPreviousFile);  // an older save, without a previous version of the whole
    writeFile(dir + DataManager::kDayEventsFile, "<dict/>");

    zw::LogCapture log;
    g = relaunch();
    EXPECT_TRUE(log.contains("an empty dictionary"));
    EXPECT_EQ(g->getDayEvents(), played);
    EXPECT_EQ(g->getDayEvents().at("1").asInt(), DayEventDone);  // the opening story is not told again
    EXPECT_EQ(readWritable(DataManager::kDayEventsFile), played);
}

TEST_F(Save, ADayThatIsPastNeverStillHoldsItsFixedEvent) {
    // Play: days slept through with their postcard still to come are done with the day.
    DataManager* g = game();
    g->groupedChange([g] { g->setDay(18); });
    ASSERT_EQ(g->getDayEvents().at("19").asInt(), DayEventPostcard);
    std::vector<int> atTheEnd;
    DataManager::setGroupedChangeObserver([&] { atTheEnd.push_back(g->getDayEvents().at("19").asInt()); });
    g->groupedChange([g] { g->setDay(20); });  // oversleeping: two days
    DataManager::setGroupedChangeObserver({});
    EXPECT_EQ(atTheEnd, std::vector<int>{DayEventDone});  // in the same change as the day

    // Loading: an older calendar (a .bak put back) whose past days still hold their
    // fixed events has them marked done, so neither the first day's story nor a
    // rehearsal comes back; days ahead keep theirs.
    g->groupedChange([g] { g->setDay(20); });
    DataManager::destroyForTests();
    std::string body = "<dict>";
    for (int d = 1; d <= 30; ++d) {
        const int event = DataManager::getFixedEvent(d);
        body += "<key>" + std::to_string(d) + "</key><integer>" + std::to_string(event) + "</integer>";
    }
    writeFile(dir + DataManager::kDayEventsFile, body + "</dict>");
    zw::LogCapture log;
    g = relaunch();
    for (int d : {1, 9, 10, 19}) EXPECT_EQ(g->getDayEvents().at(std::to_string(d)).asInt(), DayEventDone) << d;
    EXPECT_EQ(g->getDayEvents().at("29").asInt(), DayEventPostcard);
    EXPECT_EQ(g->getDayEvents().at("30").asInt(), DayEventChampionship);
    EXPECT_EQ(repairLines(log).size(), 4u);
    log.clear();
    relaunch();
    EXPECT_TRUE(repairLines(log).empty());
}

TEST_F(Save, LoadingFaultsAreRepairedWithTheirLogLine) {
    // A store holding "shop" (and money) but no "day" holds no game: the new game
    // writes every key of a game, so nothing of the old one survives it.
    zw::Settings& store = zw::Settings::instance();
    store.setIntegerForKey("shop", 1);
    store.setIntegerForKey("medal", 70);
    store.setIntegerForKey("reborn", 4);
    store.setFloatForKey("BestScore", 12.5f);
    DataManager* g = game();
    EXPECT_EQ(g->getShop(), ShopNotVisited);
    EXPECT_EQ(g->getMedal(), 0);
    EXPECT_EQ(g->getRebornCount(), 0);
    EXPECT_FLOAT_EQ(g->getBestScore(), 12.5f);  // the player's record is not a game's
    g = relaunch();
    EXPECT_EQ(g->getShop(), ShopNotVisited);

    // A number that does not parse whole is a wrong value, repaired like any other.
    g->groupedChange([g] { g->setDay(12); });
    DataManager::destroyForTests();
    writeFile(dir + DataManager::kItemCountsFile,
              "<dict><key>0</key><integer>5junk</integer><key>3</key><integer>junk</integer>"
              "<key>4</key><real>/in</real><key>5</key><integer> 2 </integer></dict>");
    zw::LogCapture log;
    g = relaunch();
    EXPECT_EQ(g->getItemCount("0"), 0);
    EXPECT_EQ(g->getItemCount("3"), 0);
    EXPECT_EQ(g->getItemCount("4"), 0);
    EXPECT_EQ(g->getItemCount("5"), 2);
    ASSERT_EQ(repairLines(log).size(), 3u);
    EXPECT_NE(repairLines(log)[0].find("held the text '5junk', not a number"), std::string::npos)
        << repairLines(log)[0];
    log.clear();
    relaunch();
    EXPECT_TRUE(repairLines(log).empty());
}

TEST_F(Save, DamagedListsFallBackOnTheirPreviousVersion) {
    struct Case {
        const char* what;
        const char* file;
        bool keepBackup;
    };
    const Case cases[] = {
        {"counts with a previous version", DataManager::kItemCountsFile, true},
        {"counts without one", DataManager::kItemCountsFile, false},
        {"calendar with a previous version", DataManager::kDayEventsFile, true},
        {"calendar without one", DataManager::kDayEventsFile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataManager::destroyForTests();
        restore({});
        DataManager* g = game();
        // The order of writes decides what the previous version holds. The counts are saved with
        // item "0", then with item "3", so their backup has the first alone. The calendar is saved
        // after day 1, then after day 12, so its backup knows day 1 as done but not day 12.
        g->addItem("0", 2);    // bought with medals: a permanent item
        g->setDayEventDone();  // day 1 played
        g->setDay(12);
        g->addItem("3", 1);
        g->setDayEventDone();  // day 12 played
        const std::string path = dir + c.file;
        const std::string bytes = readBytes(path);
        // Half of the bytes leaves a list that breaks off in the middle. The manager is still
        // alive here, so nothing may save between this line and the relaunch, or the damage would
        // be written over.
        std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        if (!c.keepBackup) fs::remove(path + ".bak");

        zw::LogCapture log;
        g = relaunch();
        EXPECT_TRUE(log.contains("is damaged")) << c.what;
        // The damaged file is kept under a new name. The number is 1 because the folder was
        // emptied at the start of the case.
        EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
        // The day is kept in the settings store, so it survives damage to either list.
        EXPECT_EQ(g->getDay(), 12);
        const bool counts = std::string(c.file) == DataManager::kItemCountsFile;
        if (counts) {
            // The previous version is one purchase older; without one the counts are gone.
            EXPECT_EQ(g->getItemCount("0"), c.keepBackup ? 2 : 0);
            // Item "3" was part of the last write alone, so it is lost with or without the
            // previous version.
            EXPECT_EQ(g->getItemCount("3"), 0);
        } else {
            // The previous version is one day older; without one the days lived
            // stay done. Either way the first day is not played again.
            for (int d = 1; d <= (c.keepBackup ? 1 : 11); ++d)
                EXPECT_EQ(g->getDayEvents().at(std::to_string(d)).asInt(), DayEventDone) << d;
            if (c.keepBackup) {
                // Day 12 was marked done in the lost write, so with the previous version its event
                // is open again.
                EXPECT_NE(g->getTodayEvent(), DayEventDone);
            }
            EXPECT_EQ(g->getDayEvents().at("30").asInt(), DayEventChampionship);
            // The counts are a separate file and are untouched when the calendar is the damaged
            // one.
            EXPECT_EQ(g->getItemCount("3"), 1);
        }
        EXPECT_TRUE(writableExists(c.file));  // a whole file again for the next launch
        log.clear();
        relaunch();
        EXPECT_FALSE(log.contains("is damaged"));
    }
}

TEST_F(Save, ADamagedFileBringsBackThePreviousVersionOfTheWholeSave) {
    struct Case {
        const char* what;
        const char* file;
        std::function<std::string(const std::string&)> damage;  // the file's bytes -> its damaged bytes
    };
    const auto garbage = [](const std::string& bytes) {
        std::string out = bytes;
        for (std::size_t i = bytes.size() / 4; i < bytes.size(); ++i) out[i] = static_cast<char>(0x5a ^ (i & 0x7f));
        return out;
    };
    const auto half = [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); };
    const Case cases[] = {
        {"a damaged store", DataManager::kSettingsFile, garbage},
        {"an empty store", DataManager::kSettingsFile, [](const std::string&) { return std::string(); }},
        {"a calendar cut short", DataManager::kDayEventsFile, half},
        {"an empty calendar", DataManager::kDayEventsFile,
         [](const std::string&) { return std::string("<plist version=\"1.0\"><dict/></plist>"); }},
        {"counts cut short", DataManager::kItemCountsFile, half},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataManager::destroyForTests();
        restore({});
        DataManager* g = game();
        g->groupedChange([g] {
            g->addItem("0", 2);
            g->setMedal(40);
            g->setDayEventDone();
            g->setDay(12);
        });
        const std::string kept = stateOf(relaunch());
        DataManager::destroyForTests();
        zw::Settings::instance().close();  // the store's log into its file, as a clean exit leaves it
        const std::string path = dir + c.file;
        const std::string damaged = c.damage(readBytes(path));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;

        zw::LogCapture log;
        std::string problem;
        ASSERT_TRUE(DataManager::openSave(problem)) << problem;
        EXPECT_TRUE(SaveStore::instance().wasRestored());
        EXPECT_EQ(stateOf(game()), kept);
        EXPECT_TRUE(log.contains(std::string("save: ") + c.file + " is damaged")) << c.what;
        EXPECT_EQ(readBytes(path + ".corrupt-1"), damaged);  // the damaged bytes are kept
        // The save put back is whole: the next launch has nothing to repair.
        log.clear();
        EXPECT_EQ(stateOf(relaunch()), kept);
        EXPECT_FALSE(SaveStore::instance().wasRestored());
        EXPECT_TRUE(repairLines(log).empty()) << repairLines(log).front();
    }

    // Without a good previous version each file is handled on its own, as before.
    DataManager::destroyForTests();
    restore({});
    DataManager* g = game();
    g->groupedChange([g] { g->setDay(12); });
    DataManager::destroyForTests();
    zw::Settings::instance().close();
    std::ofstream(dir + SaveStore::kPreviousFile, std::ios::binary | std::ios::trunc) << "not a database";
    std::ofstream(dir + DataManager::kSettingsFile, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    zw::LogCapture log;
    std::string problem;
    ASSERT_TRUE(DataManager::openSave(problem)) << problem;
    EXPECT_FALSE(SaveStore::instance().wasRestored());
    EXPECT_TRUE(log.contains("its previous version " + dir + SaveStore::kPreviousFile + " is damaged too"));
    EXPECT_EQ(game()->getDay(), 1);  // a new game, as a store that lost its game gives
}

TEST_F(Save, AStoreThatLostItsGameStartsANewOneWithItsOwnCalendar) {
    struct Case {
        const char* what;
        std::string storeBytes;
        const char* line;
    };
    // The two stores fail differently. Repeated bytes are no database and cannot be opened as one,
    // while SQLite takes a file of 0 bytes for a new, empty database without an error, so that
    // loss has to be noticed from the size.
    const Case cases[] = {
        {"a damaged store", std::string(4096, '\x5a'), "moved aside"},
        {"an empty store", std::string(), "was empty (0 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataManager::destroyForTests();
        restore({});
        DataManager* g = game();
        g->addItem("0", 3);
        g->setDayEventDone();
        g->setDay(12);
        // The manager and the store are closed before the files change. The -wal and -shm
        // companions go as well, so nothing of the old game can come back from them; the two lists
        // stay behind on purpose.
        DataManager::destroyForTests();
        zw::Settings::instance().close();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(dir + "settings.sqlite" + suffix);
        std::ofstream(dir + "settings.sqlite", std::ios::binary) << c.storeBytes;

        zw::LogCapture log;
        g = relaunch();
        EXPECT_TRUE(log.contains(c.line));
        // With no game in the store, the lists left in the folder belong to nobody. Taking them
        // over would give a new game on day 1 three of item "0" and a first day already played.
        EXPECT_TRUE(log.contains("is from a game that is gone"));
        EXPECT_EQ(g->getDay(), 1);
        EXPECT_EQ(g->getItemCount("0"), 0);
        EXPECT_EQ(g->getDayEvents().at("1").asInt(), DayEventFirstDay);  // the opening story is told
        EXPECT_TRUE(fs::exists(dir + DataManager::kDayEventsFile + ".orphan-1"));
        EXPECT_TRUE(fs::exists(dir + DataManager::kItemCountsFile + ".orphan-1"));
    }
}

TEST_F(Save, AHalfMadeGameOfAnOlderBuildIsRepaired) {
    // An older first launch wrote these keys one by one, in this order.
    const std::vector<std::pair<const char*, int>> written = {
        {"day", 1}, {"hp", 100}, {"heart", 5}, {"tech", 6}, {"power", 7}, {"remodel", 0}};
    // Runs from 1 to 5 keys. With none the launch would simply make a new game, and with all six
    // there would be nothing to repair.
    for (std::size_t kept = 1; kept < written.size(); ++kept) {
        SCOPED_TRACE(std::to_string(kept) + " key(s) written");
        DataManager::destroyForTests();
        restore({});
        // Makes a complete game first, so the calendar is in place and the missing keys are the
        // one thing wrong.
        game();
        DataManager::destroyForTests();
        zw::Settings& store = zw::Settings::instance();
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (i < kept) {
                store.setIntegerForKey(written[i].first, written[i].second);
            } else {
                store.removeKey(written[i].first);
            }
        }
        zw::LogCapture log;
        DataManager* g = relaunch();
        // One line for each missing key: with 2 kept, heart, tech, power and remodel give four.
        EXPECT_EQ(repairLines(log).size(), written.size() - kept);
        EXPECT_EQ(g->getDay(), 1);
        EXPECT_FLOAT_EQ(g->getHp(), 100.f);
        const int abilities[] = {g->getHeart(), g->getTech(), g->getPower()};
        for (std::size_t i = 0; i < 3; ++i) {
            // The abilities start at position 2 of the written list, hence i + 2. With 4 keys
            // kept, heart (4 > 2) and tech (4 > 3) must be as stored, while power (4 > 4 fails) is
            // drawn anew.
            if (kept > i + 2) {
                EXPECT_EQ(abilities[i], written[i + 2].second);  // kept as stored
            } else {
                EXPECT_GE(abilities[i], 1);  // drawn as a first launch draws
                EXPECT_LE(abilities[i], 9);
            }
        }
        EXPECT_EQ(g->getRemodel(), RemodelNone);
        for (const auto& [key, value] : written) EXPECT_TRUE(store.hasKey(key)) << key;
    }
}

TEST_F(Save, LaunchRemovesTempFilesOfInterruptedWrites) {
    game();
    // The name of a temporary file carries the number of the process that wrote it. Signal 0 sends
    // nothing and just asks whether a process can be signalled, so the loop steps down from a high
    // number until that fails.
    long deadPid = 4194304;
    while (kill(static_cast<pid_t>(deadPid), 0) == 0) --deadPid;
    const std::string temp = std::string(DataManager::kItemCountsFile) + ".tmp-" + std::to_string(deadPid) + "-3";
    // The text breaks off in the middle, as an interrupted write would. Its count of 9 must not
    // find its way into the game, which is what the last check looks at.
    std::ofstream(dir + temp) << "<plist><dict><key>0</key><integer>9</integer>";
    relaunch();
    EXPECT_FALSE(writableExists(temp));
    EXPECT_EQ(game()->getItemCount("0"), 0);
}

TEST_F(Save, OpeningRefusesASaveItCannotUseAndLeavesItAsItIs) {
    struct Case {
        const char* what;
        // Builds the case inside the test's own folder and returns the path to open, which need
        // not exist: in the first case it runs through a plain file, so it cannot be created.
        std::function<std::string(const std::string&)> make;  // makes the folder; returns it
        const char* reason;
    };
    const Case cases[] = {
        {"a folder that is a file",
         [](const std::string& d) {
             std::ofstream(d + "plain") << "x";
             return d + "plain/save";
         },
         "cannot save in the folder"},
        {"a store that is a folder",
         [](const std::string& d) {
             fs::create_directories(d + "s/settings.sqlite");
             return d + "s";
         },
         "cannot open the saved settings"},
        {"a calendar that is a link",
         [](const std::string& d) {
             fs::create_directories(d + "l");
             fs::create_symlink("/dev/null", d + "l/dayEvents.plist");
             return d + "l";
         },
         "symbolic link"},
        {"counts that are a folder",
         [](const std::string& d) {
             fs::create_directories(d + "f/itemCounts.plist");
             return d + "f";
         },
         "is a folder"},
    };
    // openSave opens the store itself, so the fixture's connection is closed first; otherwise the
    // isOpen checks below would see the old one.
    zw::Settings::instance().close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = c.make(dir);
        zw::FileUtils::instance().setWritablePath(folder);
        std::string problem;
        EXPECT_FALSE(DataManager::openSave(problem));
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        // The message has to name the folder besides the reason, so that whoever reads it knows
        // which save is meant.
        EXPECT_NE(problem.find(folder), std::string::npos) << problem;
        // A refusal must not leave a half-opened save behind, even when the trouble lies in a list
        // and not in the store.
        EXPECT_FALSE(zw::Settings::instance().isOpen());
    }
    // After the refusals, a usable folder must still open in the same process. "good" has not been
    // created here, and it is given without a closing slash, yet the store's path comes out
    // properly joined.
    zw::FileUtils::instance().setWritablePath(dir + "good");
    std::string problem;
    EXPECT_TRUE(DataManager::openSave(problem)) << problem;
    EXPECT_EQ(zw::Settings::instance().getPath(), dir + "good/settings.sqlite");
    // Puts the writable path back to the test's own folder, so that what follows the test does not
    // work in "good".
    zw::FileUtils::instance().setWritablePath(dir);
}

}  // namespace
