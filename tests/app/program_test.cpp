// Runs the real program binary as a player's shell would and checks what it
// prints, what it writes and how it exits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// What one run of the program left behind. exitCode stays -1 until run() has reaped the child; a
// run ended by a signal is stored as 128 plus the signal number.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a missing file
// and an empty one look the same to the caller.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own temporary folder, which is the program's working folder and also holds
// its scripts, captured output and save. Runs within one test share that folder, so a later run
// finds the save an earlier one made.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zwoop-app-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, and
        // only after this call does it hold the folder's real name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the path is handed to a run. A file of the same name is replaced.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }

    // Runs zwoop with `args` in the test's folder; killed after a minute. With
    // `unprivileged` a run as root drops to the "nobody" user first, for whom
    // folder permissions hold.
    Outcome run(const std::vector<std::string>& args, bool unprivileged = false) {
        const std::string binary = std::string(ZWOOP_BINARY_DIR) + "/app/zwoop";
        // Files rather than pipes take the output, so the child can print any amount without the
        // parent reading along. The next run truncates both, which is why Outcome carries copies.
        fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        pid_t pid = fork();
        // The child must leave this branch through execv or _exit. Returning would run the rest of
        // the tests a second time, and exit() would flush buffers copied from the parent. 127
        // means the folder or binary could not be entered, 126 that the user could not be changed.
        if (pid == 0) {
            if (chdir(dir_.c_str()) != 0) _exit(127);
            setenv("SDL_VIDEODRIVER", "dummy", 1);  // no window on the desktop, no sound
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // Opened before the user is dropped: descriptors stay usable afterwards, while
            // "nobody" could not create files in a folder owned by root.
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            // Groups and group id go first, because after setuid the process no longer has the
            // right to change them. When the tests do not run as root the condition stops at
            // geteuid() and the user stays as it is.
            if (unprivileged && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                _exit(126);
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
        Outcome r;
        int status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop polls every 5 ms
        // and ends once the status has been collected.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // This second wait blocks until the killed child is reaped, so status is filled in
                // for the line after the loop: SIGKILL is 9, giving exit code 137.
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "zwoop did not finish within a minute";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = readFile(out);
        r.err = readFile(err);
        return r;
    }

    // Each call uses the same "data" folder and rewrites the same s.txt, the name that script
    // errors quote. The extra flags follow the fixed ones.
    Outcome runHeadless(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--data-dir", (dir_ / "data").string(), "--script",
                                      write("s.txt", script).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }

    fs::path dir_;
};

TEST_F(Program, HelpAndVersion) {
    Outcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--headless", "--size WxH", "--data-dir", "--lang en|ja", "--seed", "--script",
                             "--fullscreen", "--gallery", "--version", "--verbose", "$XDG_DATA_HOME/zwoop/Zwoop/",
                             "zwoop.log"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;

    Outcome version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(version.out.rfind("zwoop ", 0), 0u) << version.out;
    EXPECT_TRUE(version.err.empty()) << version.err;
}

TEST_F(Program, BadFlagsSayWhatIsWrongAndExitTwo) {
    // Each row pairs arguments with a fragment of the expected message. Several sit just past a
    // limit: 63 and 4097 around the allowed 64 to 4096, and 4294967296, which is 2^32 and one more
    // than 32 unsigned bits hold.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown flag '--bogus'"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--size"}, "--size expects a value"},
        {{"--size", "640"}, "WIDTHxHEIGHT"},
        {{"--size", "0x100"}, "WIDTHxHEIGHT"},
        {{"--size=640x-1"}, "WIDTHxHEIGHT"},
        {{"--size", "9000x100"}, "WIDTHxHEIGHT"},
        {{"--size", "63x1136"}, "each side 64 to 4096"},
        {{"--size", "640x4097"}, "each side 64 to 4096"},
        {{"--data-dir", "--headless"}, "--data-dir expects a value"},
        {{"--lang", "en", "--lang", "ja"}, "--lang is given twice"},
        {{"--headless", "--gallery", "--headless"}, "--headless is given twice"},
        {{"--lang", "fr"}, "en or ja"},
        {{"--seed", "-3"}, "whole number"},
        {{"--seed", "4294967296"}, "whole number"},
        {{"--assets", "quarter"}, "--assets expects full, half or auto"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--data-dir", "/proc/zwoop"}, "cannot use the folder"},
        {{"--headless", "--script", "missing.txt"}, "missing.txt: cannot read"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.front());
        Outcome r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(Program, ABadTokenIsQuotedShortAndWithoutControlBytes) {
    Outcome r = run({"--lang", "\x1b[2J" + std::string(200, 'x')});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    // The argument is 204 bytes: escape, "[2J" and 200 x's. The message keeps the first 80, which
    // are those 4 plus 76 x's, then adds "...". The escape byte appears as the four characters
    // \x1B.
    EXPECT_NE(r.err.find("not '\\x1B[2J" + std::string(76, 'x') + "...'"), std::string::npos) << r.err;
}

TEST_F(Program, ASaveThatCannotBeWrittenIsToldAndLeftAsItIs) {
    ASSERT_EQ(runHeadless("quit\n").exitCode, 0);
    const fs::path data = dir_ / "data";
    const fs::path store = data / "settings.sqlite";
    std::map<std::string, std::string> before;
    // A snapshot of file names and contents, compared after each refused run to show that nothing
    // was changed, added or removed.
    for (const auto& e : fs::directory_iterator(data)) before[e.path().filename().string()] = readFile(e.path());
    ASSERT_TRUE(before.count("settings.sqlite") && before.count("dayEvents.plist"));
    // mkdtemp creates the folder with mode 0700, which would stop another user from even entering
    // it.
    chmod(dir_.c_str(), 0755);  // the script and the folder are reachable for that user
    struct Case {
        const char* what;
        mode_t folder, file;  // the modes of the folder and of the store
        std::string said;
    };
    const Case cases[] = {
        {"a read-only folder", 0555, 0644, "cannot save in the folder " + data.string()},
        {"a read-only store in a writable folder", 0777, 0444,
         "cannot write the saved settings " + store.string() + " (the file cannot be written (Permission denied))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chmod(data.c_str(), c.folder);
        chmod(store.c_str(), c.file);
        Outcome r =
            run({"--headless", "--data-dir", data.string(), "--script", write("s.txt", "dump\n").string()}, true);
        // The modes go back before any check, since the ASSERT below can leave the test early and
        // TearDown cannot empty a read-only folder unless it runs as root.
        chmod(data.c_str(), 0755);
        chmod(store.c_str(), 0644);
        ASSERT_NE(r.exitCode, 126) << "could not drop to an unprivileged user";
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing was played: " << r.out;
        std::map<std::string, std::string> after;
        for (const auto& e : fs::directory_iterator(data)) after[e.path().filename().string()] = readFile(e.path());
        after.erase("zwoop.lock");  // the lock may be made by the copy that is refused
        std::map<std::string, std::string> same = before;
        same.erase("zwoop.lock");
        EXPECT_EQ(after, same);
    }
}

TEST_F(Program, ASecondCopyOnTheSameSaveIsRefused) {
    ASSERT_EQ(runHeadless("quit\n").exitCode, 0);
    const fs::path data = dir_ / "data";
    // The lock a running copy holds.
    const int fd = open((data / "zwoop.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // A flock belongs to the open file, so the program's own open of the same path conflicts with
    // it. LOCK_NB makes a lock that is already taken fail the test instead of hanging it.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const std::string settings = readFile(data / "settings.sqlite");
    Outcome r = runHeadless("dump\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Zwoop is already running with this save folder: " + data.string()), std::string::npos)
        << r.err;
    EXPECT_TRUE(r.out.empty()) << "nothing was played: " << r.out;
    EXPECT_EQ(readFile(data / "settings.sqlite"), settings);
    // The child inherited this descriptor too, but run() has waited for it to end, so this closes
    // the last copy and frees the lock for the next run.
    close(fd);
    EXPECT_EQ(runHeadless("quit\n").exitCode, 0);  // once the first copy is gone
}

TEST_F(Program, AFolderThatIsALinkToNothingIsSaidSo) {
    fs::create_symlink(dir_ / "gone", dir_ / "link");
    Outcome r = run({"--headless", "--data-dir", (dir_ / "link").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("it is a symbolic link to '" + (dir_ / "gone").string() + "', which does not exist"),
              std::string::npos)
        << r.err;
    // Making a folder where a dangling link stands fails with "File exists", which would mislead
    // the player, so that system text must not show up.
    EXPECT_EQ(r.err.find("File exists"), std::string::npos) << r.err;
}

TEST_F(Program, AMalformedScriptStopsBeforeAnythingRuns) {
    Outcome r = runHeadless("shot before.png\ndump\ntap 1\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("s.txt:3: tap expects two coordinates"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << "the dump on line 2 did not run: " << r.out;
    EXPECT_FALSE(fs::exists(dir_ / "before.png"));
}

// The lines of a dump that start a tree (no indent): one per dump command.
std::vector<std::string> roots(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != ' ') lines.push_back(line);
    return lines;
}

TEST_F(Program, HeadlessScriptTapsDumpsShootsAndQuits) {
    // The second dump stands after quit, so counting the trees shows where the run stopped.
    // Positions mix plain coordinates with percentages of the scene: 25% 75% of 640x1136 is
    // (160,852).
    Outcome r = runHeadless(
        "wait 0.5\n"
        "tap 25% 75%     # wherever it lands, the run goes on\n"
        "touch down 10 10\n"
        "wait 0.1\n"
        "touch move 50% 50%\n"
        "touch up 50% 50%\n"
        "wait 1\n"
        "shot shots/first.png\n"
        "dump\n"
        "quit\n"
        "dump\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> trees = roots(r.out);
    ASSERT_EQ(trees.size(), 1u) << "one dump ran, none after quit:\n" << r.out;
    EXPECT_NE(trees[0].find(" pos=(0,0) size=(640,1136) opacity=255 visible=yes"), std::string::npos) << trees[0];
    EXPECT_NE(r.out.find("\n  "), std::string::npos) << "the scene's children are indented:\n" << r.out;
    // Nothing in the test makes the "shots" folder, so the program has to create it.
    std::string png = readFile(dir_ / "shots" / "first.png");
    // A PNG file begins with one non-text byte followed by the letters "PNG", hence the offset of
    // 1.
    EXPECT_EQ(png.substr(1, 3), "PNG") << "written relative to the working folder";
    EXPECT_TRUE(fs::is_directory(dir_ / "data")) << "the data folder is made";
}

TEST_F(Program, EndOfScriptEndsTheRunAndFlagsShapeIt) {
    // The script has neither a quit nor a final newline: the last line must still count, and
    // reaching the end must exit with 0.
    Outcome game = runHeadless("dump", {"--size", "320x480", "--lang", "ja", "--seed", "7"});
    EXPECT_EQ(game.exitCode, 0) << game.err;
    ASSERT_EQ(roots(game.out).size(), 1u) << game.out;
    EXPECT_NE(roots(game.out)[0].find("size=(320,480)"), std::string::npos) << game.out;

    EXPECT_NE(game.err.find("pictures: the full-size set"), std::string::npos) << "headless: the full set";
    Outcome half = runHeadless("dump", {"--assets", "half"});
    EXPECT_EQ(half.exitCode, 0) << half.err;
    EXPECT_NE(half.err.find("pictures: the half-size set"), std::string::npos) << half.err;

    Outcome gallery = runHeadless("dump", {"--gallery"});
    EXPECT_EQ(gallery.exitCode, 0) << gallery.err;
    ASSERT_EQ(roots(gallery.out).size(), 1u) << gallery.out;
    EXPECT_NE(gallery.out, game.out) << "the gallery is not the game";
}

// The window loop on SDL's dummy video driver (set for every run): a window, the
// software renderer it falls back to, and a script played against the real clock.
TEST_F(Program, WindowModePlaysAScriptAgainstTheRealClock) {
    // The measured time includes starting the program, so only the lower bound of 0.3 seconds can
    // be checked.
    auto start = std::chrono::steady_clock::now();
    Outcome r = run({"--data-dir", (dir_ / "data").string(), "--script",
                     write("w.txt", "wait 0.3\ntap 50% 50%\nshot w.png\ndump\n").string()});
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(roots(r.out).size(), 1u) << r.out;
    EXPECT_TRUE(fs::exists(dir_ / "w.png"));
    EXPECT_GE(seconds, 0.3) << "a wait in the window lets real frames pass";
    EXPECT_NE(r.err.find("pictures: the half-size set"), std::string::npos) << "a 640x1136 window: " << r.err;
}

TEST_F(Program, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // A plain file where a folder is needed makes the write fail for every user, root included,
    // which permissions would not.
    write("blocker", "a file, not a folder");
    Outcome r = runHeadless("shot blocker/x.png\nquit\n");
    // Exit code 1 marks a failure during the run; the tests above expect 2 for bad flags, folders
    // or scripts.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("blocker/x.png"), std::string::npos) << r.err;
}

}  // namespace
