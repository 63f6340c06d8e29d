/*
 * Plays input scripts against recording hooks and checks which hook runs at which frame, how many
 * frames a script takes and which exit code it leaves. play() parses the text, gives the commands
 * to a ScriptRunner and calls beginFrame() until it returns false. Each hook adds a line to the
 * events, stamped with the number of frames counted so far.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zw/InputScript.h"
#include "zw/ScriptRunner.h"
#include "zw/Log.h"

namespace {

// Plays a script with recording hooks; each event is "frame:what".
struct Played {
    std::vector<std::string> events;
    int frames = 0;
    int exitCode = 0;
};

Played play(const char* text, bool shotsSucceed = true) {
    auto parsed = zw::parseInputScript(text);
    EXPECT_FALSE(parsed.error);
    Played p;
    // The loop raises p.frames only after beginFrame() has returned, so whatever runs inside the
    // first call is stamped 0.
    auto note = [&p](const std::string& what) { p.events.push_back(std::to_string(p.frames) + ":" + what); };
    auto at = [](const zw::Vec2& v) { return std::to_string(int(v.x)) + "," + std::to_string(int(v.y)); };
    zw::ScriptRunner::Hooks hooks;
    hooks.touchBegan = [&](const zw::Vec2& v) { note("began " + at(v)); };
    hooks.touchMoved = [&](const zw::Vec2& v) { note("moved " + at(v)); };
    hooks.touchEnded = [&](const zw::Vec2& v) { note("ended " + at(v)); };
    hooks.shot = [&](const std::string& f) { note("shot " + f); return shotsSucceed; };
    hooks.dump = [&] { note("dump"); };
    hooks.keyPressed = [&](zw::Key k) { note(std::string("key ") + zw::keyName(k)); };
    zw::ScriptRunner runner(std::move(parsed.commands), {640, 1136}, hooks);
    while (runner.beginFrame()) {
        ++p.frames;
        EXPECT_LT(p.frames, 10000) << "the script never finished";
        // EXPECT_LT records a failure but does not stop the loop; the break does.
        if (p.frames >= 10000) break;
    }
    EXPECT_TRUE(runner.isFinished());
    EXPECT_FALSE(runner.beginFrame()) << "a finished script stays finished";
    p.exitCode = runner.exitCode();
    return p;
}

TEST(ScriptRunner, OnlyWaitsAndTapsTakeFrames) {
    Played p = play(
        "touch down 10 20\n"
        "wait 0.05\n"        // 3 frames
        "touch move 30 40\n"
        "touch up 50 60\n"
        "tap 50% 25%\n"      // began, one frame, ended
        "wait 0\n"
        "dump\n"
        "key escape\n"      // one frame
        "key 3\n"
        "shot a.png\n"
        "quit\n"
        "tap 1 1\n");        // never reached
    // The wait fills frames 0 to 2, the tap takes one and each key one: 3 + 1 + 1 + 1 = 6. The
    // percentages are of the 640 x 1136 design size, so 50% 25% is 320,284.
    const std::vector<std::string> expect = {
        "0:began 10,20", "3:moved 30,40", "3:ended 50,60", "3:began 320,284",
        "4:ended 320,284", "4:dump", "4:key escape", "5:key 3", "6:shot a.png",
    };
    EXPECT_EQ(p.events, expect);
    EXPECT_EQ(p.frames, 6);
    EXPECT_EQ(p.exitCode, 0);
}

TEST(ScriptRunner, EndOfScriptFinishesAfterTheLastTapEnds) {
    Played p = play("wait 1\ntap 1 2");
    // 60 frames for the second of waiting, plus the one between the tap's began and ended.
    EXPECT_EQ(p.frames, 61);
    EXPECT_EQ(p.events, (std::vector<std::string>{"60:began 1,2", "61:ended 1,2"}));

    EXPECT_EQ(play("").frames, 0);
    EXPECT_EQ(play("# nothing\n").frames, 0);
}

TEST(ScriptRunner, AFailedShotGoesOnButEndsWithExitCodeOne) {
    zw::LogCapture logs;
    Played p = play("shot nowhere/x.png\nwait 0.1\ndump\n", false);
    EXPECT_EQ(p.events, (std::vector<std::string>{"0:shot nowhere/x.png", "6:dump"}));
    EXPECT_EQ(p.exitCode, 1);
    EXPECT_TRUE(logs.contains("line 1")) << "the log names the script line";
}

}  // namespace
