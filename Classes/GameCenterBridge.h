// The host's ranking bridge: sign-in to the leaderboard service, score reports
// and the leaderboard screen. Static calls, no state. The host always provides
// these methods; a missing one is a programming error.
#pragma once

#include <string>

class GameCenterBridge {
public:
    GameCenterBridge() = delete;

    static void authenticateLocalPlayer();
    // `kind` is passed to the host as it is (0 or 2).
    static void reportFloatScore(const std::string& leaderboardId, float score, int kind);
    // Sent as a float with kind 0.
    static void reportIntScore(const std::string& leaderboardId, int score);
    static void showRanking();

    // The game's board as the leaderboard service is set up to show it: its title
    // in both languages, and a best height written as the settings write it.
    static constexpr const char* kBoardTitle = "Highest jump";
    static constexpr const char* kBoardTitleJapanese = "最高到達点";
    static std::string boardScoreText(float best);
};
