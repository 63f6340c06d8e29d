// The program: reads the flags, sets up the data folder, language and random
// source they name, opens the save, and runs the window or headless loop. Exit
// codes: 0 done, 1 the run failed (a save that cannot be used among others),
// 2 bad flags or a malformed input script.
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
#include "zw/MessageBox.h"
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
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(dir, ec);
    if (!ec) std::filesystem::create_directories(full, ec);
    if (ec || !std::filesystem::is_directory(full)) {
        error = "--data-dir: cannot use the folder '" + dir + "'" + (ec ? " (" + ec.message() + ")" : "");
        return false;
    }
    zw::FileUtils::instance().setWritablePath(full.string());
    return true;
}

// A save that cannot be used is not covered by a fresh game: the player is told
// which folder and why (stderr, and a message box in the window), and the
// program stops before anything is played.
int cannotUseSave(const std::string& problem, bool headless) {
    const std::string message = problem +
                                ".\nYour saved game there is left as it is: nothing was played or saved.\n"
                                "Make the folder writable and its files readable, or start Zwoop with "
                                "--data-dir and another folder.";
    std::fprintf(stderr, "zwoop: %s\n", message.c_str());
    if (!headless) zw::showMessageBox("Zwoop cannot open its save", "Zwoop " + message);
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
    std::string error;
    if (!flags.dataDir.empty() && !useDataDir(flags.dataDir, error)) return badFlags(error);
    if (!flags.language.empty()) zw::setLanguageOverride(flags.language);
    if (flags.seed) zw::setRandomSource(zw::makeSeededSource(*flags.seed));
    if (!flags.gallery && !DataManager::openSave(error)) return cannotUseSave(error, flags.run.headless);
    // The local leaderboard names the game's board and writes its heights as the game does.
    installHost().describeBoard(
        BuildSettings::getLeaderboardId(),
        {GameCenterBridge::kBoardTitle, GameCenterBridge::kBoardTitleJapanese, &GameCenterBridge::boardScoreText});

    if (flags.gallery) {
        SceneApp gallery(createGalleryScene);
        return zw::runApplication(gallery, flags.run);
    }
    AppDelegate app;
    installHost().showBannerFromFirstFrame();
    zw::RunOptions run = flags.run;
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
    return zw::runApplication(app, run);
}
