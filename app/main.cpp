// The program: reads the flags, sets up the data folder, language and random
// source they name, opens the save, and runs the window or headless loop. Exit
// codes: 0 done, 1 the run failed (a save that cannot be used or written, a
// second copy on the same save, among others), 2 bad flags or a malformed input
// script.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BuildSettings.h"
#include "DataManager.h"
#include "GameCenterBridge.h"
#include "LaunchFlags.h"
#include "SaveStore.h"
#include "SceneApp.h"
#include "autoplay/AutoPlayer.h"
#include "gallery/Gallery.h"
#include "host/DesktopHost.h"
#ifdef __EMSCRIPTEN__
#include "host/WebHost.h"
#endif
#include "zw/Application.h"
#include "zw/Device.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/MessageBox.h"
#include "zw/Printable.h"
#include "zw/Random.h"

#ifndef ZWOOP_VERSION
#define ZWOOP_VERSION "dev"
#endif

namespace {

int badFlags(const std::string& message) {
    std::fprintf(stderr, "zwoop: %s\nTry 'zwoop --help'.\n", message.c_str());
    return 2;
}

// The data folder is made when missing; one that cannot be made is a bad flag.
bool useDataDir(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path full = fs::absolute(dir, ec);
    const std::string quoted = "'" + zw::printable(dir, 80) + "'";
    std::error_code linkEc;
    if (!ec && fs::is_symlink(fs::symlink_status(full, linkEc)) && !fs::exists(full, linkEc)) {
        // A link whose target is gone: creating the folder would only say "File exists".
        error = "--data-dir: cannot use the folder " + quoted + " (it is a symbolic link to '" +
                zw::printable(fs::read_symlink(full, linkEc).string(), 80) + "', which does not exist)";
        return false;
    }
    if (!ec) fs::create_directories(full, ec);
    if (ec || !fs::is_directory(full)) {
        error = "--data-dir: cannot use the folder " + quoted + (ec ? " (" + ec.message() + ")" : "");
        return false;
    }
    zw::FileUtils::instance().setWritablePath(full.string());
    return true;
}

// A save that cannot be used is not covered by a fresh game: the player is told
// which folder and why (stderr, and a message box in the window), and the
// program stops before anything is played.
int cannotUseSave(const std::string& problem, bool inUse, bool headless) {
    const std::string advice = inUse ? "Close the other Zwoop first, or start this one with --data-dir and another "
                                       "folder."
                                     : "Make the folder writable and its files readable, or start Zwoop with "
                                       "--data-dir and another folder.";
    const std::string message =
        problem + ".\nYour saved game there is left as it is: nothing was played or saved.\n" + advice;
    std::fprintf(stderr, "zwoop: %s\n", message.c_str());
    if (!headless && inUse) zw::showMessageBox("Zwoop is already running", message);
    if (!headless && !inUse) zw::showMessageBox("Zwoop cannot open its save", "Zwoop " + message);
    return 1;
}

// The desktop's host, or in the browser the web host (the same stand-ins; pages
// and shares go to the browser).
host::DesktopHost& installHost() {
#ifdef __EMSCRIPTEN__
    return host::WebHost::install();
#else
    return host::DesktopHost::install();
#endif
}

// A write of the save that fails ends play at once, as a kill would, which the
// save survives: the game stands as it was before the step or after it. The
// player is told which folder and what failed; exit code 1.
void endPlayOnFailedWrite(bool headless) {
    SaveStore::setFailureHandler([headless](const SaveStore::Failure& f) {
        const std::string message =
            "Zwoop cannot save in the folder " + zw::printable(f.folder, 200) + ": " + f.reason + " (writing " +
            f.file + ").\nYour game is kept as it was at the last step that could be saved; nothing more was "
            "saved and play has stopped.\nFree some space on the disk or make the folder writable, then start "
            "Zwoop again.";
        std::fprintf(stderr, "zwoop: %s\n", message.c_str());
        if (!headless) zw::showMessageBox("Zwoop cannot save your game", message);
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    });
}

// With ZWOOP_CHECK_GROUPED=1 a run that wrote the save outside a grouped change fails.
int checkedExit(int code) {
    const int ungrouped = SaveStore::instance().getUngroupedWrites();
    if (ungrouped == 0) return code;
    std::fprintf(stderr, "zwoop: %d write(s) of the save outside a grouped change (ZWOOP_CHECK_GROUPED; see the log "
                         "lines \"save check: ...\")\n", ungrouped);
    return code == 0 ? 1 : code;
}

}  // namespace

int main(int argc, char** argv) {
    FlagsResult parsed = parseLaunchFlags(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) return badFlags(parsed.error);
    const LaunchFlags& flags = parsed.flags;
    if (flags.help) {
        std::fputs(launchUsage().c_str(), stdout);
        return 0;
    }
    if (flags.version) {
        std::printf("zwoop %s\n", ZWOOP_VERSION);
        return 0;
    }
#ifndef __EMSCRIPTEN__
    // A player's terminal shows what went wrong only; files and pipes (tests, scripts) get every line.
    if (!flags.verbose && ::isatty(STDERR_FILENO)) zw::setLogEcho(zw::LogEcho::WarningsOnly);
#endif
    std::string error;
    if (!flags.dataDir.empty() && !useDataDir(flags.dataDir, error)) return badFlags(error);
    if (!flags.language.empty()) zw::setLanguageOverride(flags.language);
    if (flags.seed) zw::setRandomSource(zw::makeSeededSource(*flags.seed));
    bool inUse = false;
    if (!flags.gallery && !DataManager::openSave(error, inUse)) return cannotUseSave(error, inUse, flags.run.headless);
    endPlayOnFailedWrite(flags.run.headless);
#ifndef __EMSCRIPTEN__
    // Only once the save's folder is ours (locked): a refused copy writes nothing there.
    if (!flags.gallery) zw::openLogFile(zw::FileUtils::instance().getWritablePath());
#endif
    // The local leaderboard names the game's board and writes its heights as the game does.
    installHost().describeBoard(
        BuildSettings::getLeaderboardId(),
        {GameCenterBridge::kBoardTitle, GameCenterBridge::kBoardTitleJapanese, &GameCenterBridge::boardScoreText});

    zw::RunOptions run = runOptionsOf(flags);
    run.iconFile = "icons/128.png";  // the desktop icon (app/desktop/icons); installed in share/zwoop
    if (flags.gallery) {
        SceneApp gallery(createGalleryScene);
        return zw::runApplication(gallery, run);
    }
    AppDelegate app;
    installHost().showBannerFromFirstFrame();
    std::unique_ptr<autoplay::AutoPlayer> player;
    if (flags.autoplay > 0) {
        autoplay::AutoPlayOptions options;
        options.generations = flags.autoplay;
        if (!flags.strategy.empty()) options.strategy = flags.strategy;
        options.seed = flags.seed ? *flags.seed : std::random_device{}();
        // The kill campaign (tools/killcheck) reads the states a seeded run passes through.
        if (const char* log = std::getenv("ZWOOP_STATE_LOG")) options.stateLog = log;
        if (const char* trace = std::getenv("ZWOOP_AUTOPLAY_TRACE")) options.trace = *trace && *trace != '0';
        player = std::make_unique<autoplay::AutoPlayer>(options);
        run.frameDriver = [&player] { return player->beginFrame(); };
    }
    return checkedExit(zw::runApplication(app, run));
}
