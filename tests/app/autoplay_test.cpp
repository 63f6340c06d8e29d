// Autoplay: a whole generation played by the program itself, the rebirth it ends
// with as the next generation finds it, its flags, and a screen it cannot get past.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "DataManager.h"
#include "EngineTest.h"
#include "ProgramRun.h"
#include "autoplay/AutoPlayer.h"
#include "zw/FileUtils.h"
#include "zw/Label.h"
#include "zw/Scene.h"
#include "zw/Settings.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder for one test, removed with all its contents when the object goes out of scope, so
// what a test checks in it must be read before then.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zwoop-autoplay-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in pattern itself, so the path is copied
        // only after the call.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// One line of the state log (autoplay::describeSave): "key=value" fields, the
// calendar as thirty numbers and the item counts as "id:count".
struct SavedState {
    std::map<std::string, std::string> fields;
    std::vector<int> calendar;
    std::map<std::string, int> items;

    // A missing field gives -1, so it cannot pass for a real 0. Text that is not a number gives 0,
    // as atof does.
    double num(const std::string& key) const {
        auto it = fields.find(key);
        return it == fields.end() ? -1.0 : std::atof(it->second.c_str());
    }
    // For example, "day=3 items=0:2,1:1" gives the fields day and items, then a count of 2 for
    // item "0" and 1 for item "1". Pieces without their '=' or ':' are skipped.
    static SavedState parse(const std::string& line) {
        SavedState s;
        std::istringstream in(line);
        for (std::string field; in >> field;) {
            const auto eq = field.find('=');
            if (eq == std::string::npos) continue;
            s.fields[field.substr(0, eq)] = field.substr(eq + 1);
        }
        // When the line has no calendar, operator[] adds an empty field and the calendar stays
        // empty; items below work the same way.
        std::istringstream days(s.fields["calendar"]);
        for (std::string d; std::getline(days, d, ',');) s.calendar.push_back(std::atoi(d.c_str()));
        std::istringstream items(s.fields["items"]);
        for (std::string item; std::getline(items, item, ',');) {
            const auto colon = item.find(':');
            if (colon != std::string::npos) s.items[item.substr(0, colon)] = std::atoi(item.c_str() + colon + 1);
        }
        return s;
    }
};

std::vector<SavedState> readStates(const fs::path& file) {
    std::vector<SavedState> states;
    std::istringstream in(zwtest::readWholeFile(file));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) states.push_back(SavedState::parse(line));
    return states;
}

TEST(Autoplay, OneGenerationEndsInTheNextWithTheRebirthsValues) {
    TempFolder dir;
    const fs::path data = dir.path() / "data";
    const auto r = zwtest::runProgram(
        dir.path(), {"--headless", "--fast", "--autoplay", "1", "--seed", "5", "--data-dir", data.string()},
        {{"ZWOOP_STATE_LOG", (dir.path() / "states.txt").string()}});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);

    std::smatch m;
    const std::regex line(R"re(generation 1: height ([0-9.]+) m, title "([^"]+)", prize (\d+), medals (\d+), )re"
                          R"re(abilities heart (\d+) tech (\d+) power (\d+), days((?: [a-z0-9-]+ \d+)+)\n)re");
    ASSERT_TRUE(std::regex_match(r.out, m, line)) << "one line for the one generation: " << r.out;
    const double height = std::stod(m[1]);
    const int prize = std::stoi(m[3]), medals = std::stoi(m[4]);
    // Days 1 to 29 are each spent on something seen; day 30 is the championship.
    std::map<std::string, int> days;
    std::istringstream counts(m[8].str());
    for (std::string name; counts >> name;) counts >> days[name];
    int spent = 0;
    for (const auto& [name, n] : days) spent += n;
    EXPECT_EQ(spent, 29) << m[8];
    EXPECT_EQ(days["other"], 0) << m[8];
    EXPECT_EQ(days.size(), 14u) << "every activity is listed, none twice: " << m[8];

    // The states just before and just after the rebirth, and the last one written.
    const std::vector<SavedState> states = readStates(dir.path() / "states.txt");
    ASSERT_GE(states.size(), 30u) << "thirty days pass through many states";
    std::size_t first = 0;
    while (first < states.size() && states[first].num("reborn") == 0) ++first;
    ASSERT_GT(first, 0u);
    ASSERT_LT(first, states.size()) << "a rebirth happened";
    const SavedState& before = states[first - 1];
    const SavedState& after = states[first];
    EXPECT_EQ(before.num("day"), 30) << "the championship ends the generation";
    EXPECT_NEAR(before.num("score"), height, 0.01) << "the height printed is the one jumped";

    EXPECT_EQ(after.num("reborn"), 1);
    EXPECT_EQ(after.num("day"), 1);
    EXPECT_EQ(after.num("hp"), 100);
    EXPECT_EQ(after.num("score"), 0);
    EXPECT_EQ(after.num("remodel"), 0);
    EXPECT_EQ(after.num("shop"), 0);
    EXPECT_EQ(after.num("medal"), before.num("medal") + prize) << "the prize is paid with the rebirth";
    EXPECT_EQ(after.num("medal"), medals);
    EXPECT_EQ(after.num("best"), before.num("best"));
    EXPECT_GE(after.num("best") + 0.01, height);
    // The permanent items stay, the others go; each permanent item adds 2 to its
    // ability's new draw (1..9, or 31..61 for a genius).
    const char* abilities[3] = {"heart", "tech", "power"};
    for (int id = 0; id < 8; ++id) {
        const std::string key = std::to_string(id);
        SCOPED_TRACE("item " + key);
        EXPECT_EQ(after.items.at(key), id < 3 ? before.items.at(key) : 0);
        if (id >= 3) continue;
        const double drawn = after.num(abilities[id]) - 2 * after.items.at(key);
        EXPECT_TRUE((drawn >= 1 && drawn <= 9) || (drawn >= 31 && drawn <= 61)) << drawn;
    }
    // A new calendar: the fixed days in their place, the first day still to play.
    ASSERT_EQ(after.calendar.size(), 30u);
    EXPECT_EQ(after.calendar[0], DayEventFirstDay);
    EXPECT_EQ(after.calendar[9], DayEventRehearsal);
    EXPECT_EQ(after.calendar[29], DayEventChampionship);
    for (int d : {9, 19, 29}) EXPECT_EQ(after.calendar[static_cast<std::size_t>(d - 1)], DayEventPostcard);
    EXPECT_EQ(states.back().fields, after.fields) << "the story and the room change nothing before the first day";

    // What the next launch loads is that state.
    std::string lastLine;
    std::istringstream log(zwtest::readWholeFile(dir.path() / "states.txt"));
    for (std::string l; std::getline(log, l);)
        if (!l.empty()) lastLine = l;
    zw::FileUtils::instance().setWritablePath(data.string() + "/");
    ASSERT_TRUE(zw::Settings::instance().open((data / "settings.sqlite").string()));
    DataManager::destroyForTests();
    EXPECT_EQ(autoplay::describeSave(), lastLine);
    DataManager::destroyForTests();
    zw::Settings::instance().close();
}

TEST(Autoplay, GenerationsOfPlayWriteTheSaveOnlyInGroupedChangesAndAccountForEveryDay) {
    // Every outcome is one grouped change, so a kill leaves a state between two
    // outcomes; the check mode reports (and fails the run on) any other write.
    // Each generation's days 1 to 29 went to something autoplay saw, whims included.
    const std::regex days(R"re(, days((?: [a-z0-9-]+ \d+)+)$)re");
    for (const char* strategy : {"random", "greedy", "thrifty", "saver"}) {
        SCOPED_TRACE(strategy);
        TempFolder dir;
        const auto r = zwtest::runProgram(dir.path(),
                                          {"--headless", "--fast", "--autoplay", "3", "--strategy", strategy, "--seed",
                                           "11", "--data-dir", (dir.path() / "data").string()},
                                          {{"ZWOOP_CHECK_GROUPED", "1"}}, 300);
        EXPECT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
        EXPECT_EQ(r.err.find("save check:"), std::string::npos) << r.err.substr(r.err.find("save check:"), 200);
        std::istringstream lines(r.out);
        int generations = 0;
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, days)) continue;
            ++generations;
            std::istringstream counts(m[1].str());
            int spent = 0, other = -1;
            for (std::string name; counts >> name;) {
                int n = 0;
                counts >> n;
                spent += n;
                if (name == "other") other = n;
            }
            EXPECT_EQ(spent, 29) << line;
            EXPECT_EQ(other, 0) << line;
        }
        EXPECT_EQ(generations, 3) << r.out;
    }
}

TEST(Autoplay, TheThriftyPlayerNeverBuysNorRemodels) {
    // Only deliveries (Dope-G) may add an item, and the gym's state never shows a win.
    TempFolder dir;
    const auto r = zwtest::runProgram(dir.path(),
                                      {"--headless", "--fast", "--autoplay", "3", "--strategy", "thrifty", "--seed",
                                       "5", "--data-dir", (dir.path() / "data").string()},
                                      {{"ZWOOP_STATE_LOG", (dir.path() / "states.txt").string()}}, 300);
    ASSERT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    const std::vector<SavedState> states = readStates(dir.path() / "states.txt");
    ASSERT_GT(states.size(), 30u);
    for (const SavedState& s : states) {
        for (const auto& [id, count] : s.items) {
            if (id == "3") continue;
            ASSERT_EQ(count, 0) << "item " << id << " in: " << s.fields.at("items");
        }
        const double remodel = s.num("remodel");
        ASSERT_TRUE(remodel == 0 || remodel == 5) << remodel;
    }
}

TEST(Autoplay, FlagsThatDoNotGoTogetherAreRefused) {
    TempFolder dir;
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--autoplay", "0"}, "number of generations"},
        {{"--headless", "--autoplay", "many"}, "number of generations"},
        {{"--headless", "--autoplay", "1", "--strategy", "best"}, "random, greedy, thrifty or saver"},
        {{"--headless", "--strategy", "greedy"}, "--strategy goes with --autoplay"},
        {{"--fast"}, "--fast goes with --headless"},
        {{"--headless", "--autoplay", "1", "--script", "s.txt"}, "cannot be used together"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.back());
        const auto r = zwtest::runProgram(dir.path(), args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    const auto help = zwtest::runProgram(dir.path(), {"--help"});
    for (const char* flag : {"--autoplay N", "--strategy NAME", "--fast"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
}

// At any design size, either orientation, autoplay plays on and never taps what
// opens a page: a button under the banner or off the screen is reached by a point
// of it that is clear, else by its key. The desktop host logs every page it opens.
class AutoplaySize : public testing::TestWithParam<const char*> {};

TEST_P(AutoplaySize, PlaysAGenerationWithoutOpeningAPage) {
    TempFolder dir;
    const auto r = zwtest::runProgram(dir.path(), {"--headless", "--fast", "--autoplay", "1", "--seed", "3", "--size",
                                                   GetParam(), "--data-dir", (dir.path() / "data").string()});
    EXPECT_EQ(r.exitCode, 0) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("generation 1: height"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_EQ(r.err.find("openUrl"), std::string::npos) << r.err.substr(r.err.find("openUrl"), 400);
    EXPECT_EQ(r.err.find("banner: "), std::string::npos) << "the banner was tapped";
}

// Landscape puts alert buttons under the banner; on the smallest screens the
// banner covers the room's tabs, and a long thin screen leaves most buttons off it.
INSTANTIATE_TEST_SUITE_P(OddSizes, AutoplaySize, testing::Values("1136x640", "128x128", "64x4096", "4096x64"),
                         [](const auto& size) { return std::string("s") + size.param; });

class AutoplayDriver : public zwtest::EngineTest {
protected:
    // Drops the DataManager while the engine is still up; the base TearDown has to be called here
    // because this override replaces it.
    void TearDown() override {
        DataManager::destroyForTests();
        EngineTest::TearDown();
    }
};

// Nothing on the screen can be tapped: after a minute of game time the run fails
// with what it waited for and the scene's tree.
TEST_F(AutoplayDriver, AScreenWithNoWayForwardFailsAfterAMinute) {
    zw::Scene* scene = zw::Scene::create();
    scene->addChild(zw::Label::create("Nothing to tap", "fonts/body.otf", 40.f));
    runScene(scene);
    autoplay::AutoPlayer player({});
    testing::internal::CaptureStdout();
    std::optional<int> code;
    int frames = 0;
    // beginFrame returns nothing while the run goes on and an exit code once it is over. The limit
    // of 5000 frames ends the loop if the player never gives up.
    while (frames < 5000 && !(code = player.beginFrame())) {
        stepFrame();
        ++frames;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    // An empty optional is not equal to 1, so running into the frame limit fails here.
    EXPECT_EQ(code, 1);
    // A minute at 60 frames a second is 3600 frames; the upper bound leaves two more for noticing
    // it.
    EXPECT_GE(frames, 60 * 60);
    EXPECT_LE(frames, 60 * 60 + 2);
    EXPECT_NE(out.find("no way forward for 60 s of game time"), std::string::npos) << out;
    EXPECT_NE(out.find("text=\"Nothing to tap\""), std::string::npos) << "the tree is dumped: " << out;
    EXPECT_EQ(player.beginFrame(), 1) << "and the run stays over";
}

}  // namespace
