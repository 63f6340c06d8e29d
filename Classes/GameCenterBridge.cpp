/*
 * Forwards sign-in, score reports and the leaderboard screen to the host's RankingBridge class
 * through HostRegistry, naming each host method with its JNI signature. The braced arguments must
 * match that signature in order and type: string, float, int for "(Ljava/lang/String;FI)V".
 */
#include "GameCenterBridge.h"

#include "Common.h"
#include "host/HostRegistry.h"

using host::HostClass;
using host::HostRegistry;

void GameCenterBridge::authenticateLocalPlayer() {
    HostRegistry::instance().callRequired("GameCenterBridge::authenticateLocalPlayer", HostClass::RankingBridge,
                                          "authenticateGameCenter", "()V");
}

void GameCenterBridge::reportFloatScore(const std::string& leaderboardId, float score, int kind) {
    HostRegistry::instance().callRequired("GameCenterBridge::reportFloatScore", HostClass::RankingBridge,
                                          "reportFloatScore", "(Ljava/lang/String;FI)V",
                                          {leaderboardId, score, kind});
}

// A float holds each whole number exactly only up to 16,777,216; above that, neighbouring scores
// can arrive as the same value.
void GameCenterBridge::reportIntScore(const std::string& leaderboardId, int score) {
    reportFloatScore(leaderboardId, static_cast<float>(score), 0);
}

void GameCenterBridge::showRanking() {
    HostRegistry::instance().callRequired("GameCenterBridge::showRanking", HostClass::RankingBridge,
                                          "showLeaderBoard", "()V");
}

std::string GameCenterBridge::boardScoreText(float best) {
    return Common::heightText(best, Common::kRecordDecimals);
}
