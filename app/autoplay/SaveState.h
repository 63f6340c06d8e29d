// The saved game as one line of text: every stored value, the calendar and the
// item counts, as the game state holds them. Autoplay writes the states a run
// passes through to a file (ZWOOP_STATE_LOG) and tools/killcheck compares the
// state a launch loads after a kill with them.
#pragma once

#include <cstdio>
#include <string>

namespace autoplay {

// The shared game state now, in one line (no line break).
std::string describeSave();

// Appends each state that differs from the last one written, one line each,
// flushed at once so that a run killed at any instant has written all it passed.
class StateLog {
public:
    // False (with a log line) when the file cannot be opened for appending.
    bool open(const std::string& path);
    ~StateLog();
    void note();
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    std::string last_;
};

}  // namespace autoplay
