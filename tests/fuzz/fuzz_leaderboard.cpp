// The desktop's leaderboard file (host/LocalLeaderboard): whatever the file
// holds, the board loads only bests a report could have made (a named board, a
// finite score), keeps a file it cannot read beside the new one, and what it
// writes after a new best reads back as the same board.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "FuzzTargets.h"
#include "host/LocalLeaderboard.h"
#include "zw/Log.h"

namespace fs = std::filesystem;

namespace zwfuzz {

FuzzResult fuzzLeaderboard(const uint8_t* data, std::size_t size) {
    const std::string& dir = scratchFolder("leaderboard");
    const std::string file = dir + host::LocalLeaderboard::kFileName;
    const std::string given(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << given;
    zw::LogCapture quiet(true);

    FuzzResult result;
    host::LocalLeaderboard board(dir);
    board.load();
    for (const auto& [id, best] : board.bests()) {
        if (id.empty()) result.fault = "a board without a name was loaded";
        if (!std::isfinite(best)) result.fault = "a best that is not a finite score was loaded";
    }
    result.accepted = !board.bests().empty();
    board.logTable();
    if (!result.fault.empty()) return result;

    const auto before = board.bests();
    const bool beaten = board.report("zwoop.fuzz.best", 1e6f);
    if (!beaten && !before.count("zwoop.fuzz.best")) return {result.accepted, "a first best was not taken"};
    if (fs::exists(file + ".unreadable") && bytesOf(file + ".unreadable") != given)
        return {result.accepted, "the unreadable file was not kept as it was"};
    host::LocalLeaderboard again(dir);
    again.load();
    if (again.bests() != board.bests()) return {result.accepted, "the board written does not read back the same"};
    return result;
}

}  // namespace zwfuzz
