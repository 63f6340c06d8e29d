// Development log lines, printf style, to stderr (never shown to the player).
// Tests capture them with a LogCapture.
#pragma once

#include <string>
#include <vector>

namespace zw {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// While alive, every log line is also appended to lines(); with `quiet` the
// lines do not reach stderr.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    bool quiet_;
    LogCapture* previous_;
    friend void log(const char*, ...);
};

}  // namespace zw
