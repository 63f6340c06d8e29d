// What killcheck checks of a save after a kill, shared by its two campaigns: the
// values in range and the calendar's days (over a loaded game state), and the
// files as they lie on disk.
#pragma once

#include <string>
#include <vector>

class DataManager;

namespace killcheck {

// Whether event `e` can stand on calendar day `d` at any moment of a generation.
bool possibleEvent(int d, int e);
// Everything a player could notice, one text; range faults appended to `faults`.
std::string stateOf(DataManager* g, std::vector<std::string>& faults);
// settings.sqlite passes SQLite's integrity check and both property lists parse
// (a missing file is no fault). Empty when all is well.
std::vector<std::string> fileFaults(const std::string& folder);

}  // namespace killcheck
