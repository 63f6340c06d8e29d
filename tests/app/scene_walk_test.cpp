// Every scene once, played by the program from input scripts that name what they
// tap and expect by its text (in English; the game runs in English and Japanese).
// Each walk starts from a save made for it: a fresh game, or one whose day,
// money or calendar puts the scene it visits within a few taps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "ProgramRun.h"
#include "zw/FileUtils.h"
#include "zw/Settings.h"
#include "zw/Value.h"

namespace fs = std::filesystem;

namespace {

// `n` texts of the message box read to their end, each moved on with a tap.
std::string next(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "wait-until \"NEXT>\" 20\ntap \"NEXT>\"\n";
    return out;
}

// The top bar's day, as the player's language writes it.
std::string withDays(std::string script, const std::string& lang) {
    for (std::size_t at; (at = script.find("{day ")) != std::string::npos;) {
        const std::size_t end = script.find('}', at);
        const std::string n = script.substr(at + 5, end - at - 5);
        script.replace(at, end - at + 1, lang == "ja" ? n + "日目" : "Day " + n);
    }
    return script;
}

// A scene reached through a fade, once the fade is over and taps count.
std::string enter(const std::string& text) { return "wait-until \"" + text + "\" 6\nwait 0.6\n"; }

// The room of day `day` with its menu shown (the top bar's "{day N}" is localised below).
std::string room(int day) { return enter("{day " + std::to_string(day) + "}"); }

// An alert's question, answered once it has popped up.
std::string answer(const std::string& question, const std::string& button) {
    return "wait-until \"" + question + "\" 3\nwait 0.3\ntap \"" + button + "\"\n";
}

// The rules card's "Start", the gauge stopped, the count-down and "PUSH!": the launch.
std::string jump() {
    return enter("Start") + "tap \"Start\"\nwait-until \"Stop the bar!\" 5\nwait 3.2\nkey space\n"
                            "wait-until \"PUSH!\" 8\nwait 0.5\ntap \"PUSH!\"\n";
}

struct Walk {
    const char* name;
    std::map<std::string, int> values;  // stored values of the save (firstDay: the first day played)
    std::map<int, int> events;          // calendar day -> event (days the walk plays are set, none left to chance)
    std::string script;
};

const Walk kWalks[] = {
    {"story, room, training, night, status, settings and how-to",
     {},
     {{2, 0}, {3, 0}},
     next(7) +                                                   // the first generation's story
         next(2) + answer("Lady's Tips", "OK") +                 // the first day and the tips
         room(1) + "key 1\n" + enter("Train") + "expect \"Falls\"\ntap \"Train\"\n" +
         enter("Training...") + next(3) +                      // the training
         room(2) + "key 3\n" + answer("Call it a day and go to bed?", "Yes") +
         "wait-until \"(Energy recovered.)\" 6\n" + next(1) +    // the night
         room(3) + "key 4\n" + enter("Items") + "expect \"Status\"\ntap \"Back\"\n" +
         room(3) + "key 5\n" + enter("Sound") + "expect \"Rebirths\"\ntap \"How to play\"\n"
         "wait-until \"->\" 3\nwait 0.2\ntap \"->\"\nwait 0.2\ntap \"<-\"\nwait 0.2\ntap \"×\"\nwait 0.2\n"
         "tap \"Back\"\n" + room(3)},
    {"the shop on a discount day",
     {{"firstDay", 1}, {"day", 5}, {"medal", 40}},
     {{5, 0}, {6, 0}},
     room(5) + "key 2\n" + answer("Act on a whim today?", "Yes") + next(1) + enter("~Shop 55~") + next(2) +
         "wait-until \"'Welcome!'\" 5\n" + next(2) + "wait-until \"Leave\" 3\ntap \"Buy\"\n" +
         answer("Pass", "Buy") + "wait 0.3\nexpect \"×11\"\ntap \"Leave\"\n" +  // level 2 on sale
         answer("Guess I'll head home.", "Go home") + next(1) + room(6)},
    {"the parlour on day 11",
     {{"firstDay", 1}, {"day", 11}},
     {{11, 0}, {12, 0}},
     room(11) + "key 2\n" + answer("Act on a whim today?", "Yes") + next(1) + enter("~Parlor JANJAN~") + next(7) +
         room(12)},
    {"the secret gym by invitation",
     {{"firstDay", 1}, {"day", 4}},
     {{4, 15}, {5, 0}},
     next(2) + answer("Go!", "Go!") + enter("~Secret Gym~") + next(3) +
         "wait-until \"'Hiya! Name's Remodel.'\" 5\n" + next(2) + answer("Try", "Try") +
         // "PUSH!" grows in for 2.7 s before it takes a tap.
         "wait-until \"PUSH!\" 5\nwait 3\ntap \"PUSH!\"\n" + next(3) + room(5)},
    {"the rehearsal, with the status screen from the rules card",
     {{"firstDay", 1}, {"day", 10}},
     {},
     next(2) + enter("Zwoop Championship Rules") + "tap \"Status\"\n" + enter("Items") + "tap \"Back\"\n" + jump() +
         next(3) +
         // The interstitial over the room closes with Escape (its buttons open pages).
         room(10) + "key escape\n"},
    {"the championship, its result, the rebirth and the next story",
     {{"firstDay", 1}, {"day", 30}, {"power", 60}},
     {},
     next(2) + jump() + "wait-until \"End\" 30\nexpect \"Results\"\nexpect \"Record\"\ntap \"End\"\n" + next(2) +
         next(6) + answer("Reborn", "Reborn") + "wait-until \"NEXT>\" 5\nexpect \"{day 1}\"\n"},
};

class SceneWalk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zwoop-walk-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A fresh game made by one launch, then the walk's values and calendar days.
    fs::path makeSave(const Walk& walk, const std::string& name) {
        const fs::path data = dir_ / name;
        std::ofstream(dir_ / "quit.txt") << "quit\n";
        auto made = zwtest::runProgram(dir_, {"--headless", "--seed", "1", "--data-dir", data.string(), "--script",
                                              (dir_ / "quit.txt").string()});
        EXPECT_EQ(made.exitCode, 0) << made.err;
        zw::Settings& store = zw::Settings::instance();
        EXPECT_TRUE(store.open((data / "settings.sqlite").string()));
        std::map<int, int> events = walk.events;
        for (const auto& [key, value] : walk.values) {
            if (key == "firstDay") {
                events[1] = 14;  // played: the launch opens the room
            } else {
                store.setIntegerForKey(key, value);
            }
        }
        store.close();
        if (!events.empty()) {
            const std::string calendar = (data / "dayEvents.plist").string();
            zw::ValueMap days = zw::FileUtils::instance().getValueMapFromFile(calendar);
            for (const auto& [day, event] : events) days[std::to_string(day)] = zw::Value(event);
            EXPECT_TRUE(zw::FileUtils::instance().writeValueMapToFile(days, calendar));
        }
        return data;
    }

    fs::path dir_;
};

TEST_F(SceneWalk, EveryScenePlaysThroughTheTextsItShowsInBothLanguages) {
    int n = 0;
    for (const Walk& walk : kWalks) {
        for (const char* lang : {"en", "ja"}) {
            SCOPED_TRACE(std::string(walk.name) + ", " + lang);
            const std::string name = "walk" + std::to_string(n++);
            const fs::path data = makeSave(walk, name);
            std::ofstream(dir_ / (name + ".txt")) << withDays(walk.script, lang);
            const auto r = zwtest::runProgram(dir_, {"--headless", "--fast", "--seed", "14", "--lang", lang,
                                                     "--data-dir", data.string(), "--script",
                                                     (dir_ / (name + ".txt")).string()});
            // The failed line and the texts on screen, or the end of the log.
            const std::size_t from = r.err.find("script line");
            const std::size_t tail = r.err.size() > 3000 ? r.err.size() - 3000 : 0;
            EXPECT_EQ(r.exitCode, 0) << r.err.substr(from == std::string::npos ? tail : from, 3000);
        }
    }
}

}  // namespace
