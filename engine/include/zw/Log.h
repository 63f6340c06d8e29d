// Development log lines, printf style (never shown to the player), to stderr and,
// once openLogFile() is called, to a log file. Tests capture them with a LogCapture.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zw {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A line about something wrong (a damaged save, a missing asset): logged as log()
// does, and on the terminal even when it shows warnings only.
void warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Which lines reach stderr: all of them (the default), or only warn()'s.
enum class LogEcho { Everything, WarningsOnly };
void setLogEcho(LogEcho echo);

// From now on every line is also appended to folder/zwoop.log, which starts each
// run afresh: the last runs' logs are kept as zwoop.log.1 .. zwoop.log.<keep-1>, and
// a log that outgrows maxBytes is rotated the same way. The lines logged before
// the call (up to a few hundred) are written first. False with a log line when
// the file cannot be opened (the log then goes on without it).
bool openLogFile(const std::string& folder, int keep = 3, std::size_t maxBytes = 2u << 20);
void closeLogFile();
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
    friend struct LogSink;
};

}  // namespace zw
