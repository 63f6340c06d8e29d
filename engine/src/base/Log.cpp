// Development log: one line per call on stderr (or only the warnings), in the
// log file once it is open, mirrored into the live captures.
#include "zw/Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace zw {
namespace {

std::mutex g_logMutex;
LogCapture* g_innermost = nullptr;  // the newest live capture; each links to the one before
LogEcho g_echo = LogEcho::Everything;

constexpr std::size_t kEarlyLines = 500;  // kept for the log file until it opens
struct LogFile {
    std::FILE* file = nullptr;
    std::string path;
    int keep = 3;
    std::size_t maxBytes = 0;
    std::size_t written = 0;
    std::deque<std::string> early;
    bool opened = false;  // once opened (even if closed since), no more early lines are kept
};
LogFile g_file;

// zwoop.log -> zwoop.log.1 -> ... ; the oldest beyond `keep` files goes.
void rotate(const std::string& path, int keep) {
    for (int i = keep - 1; i >= 1; --i) {
        const std::string from = i == 1 ? path : path + "." + std::to_string(i - 1);
        std::rename(from.c_str(), (path + "." + std::to_string(i)).c_str());
    }
}

// Under g_logMutex.
void writeToFile(const std::string& line) {
    if (!g_file.file) {
        if (!g_file.opened) {
            g_file.early.push_back(line);
            if (g_file.early.size() > kEarlyLines) g_file.early.pop_front();
        }
        return;
    }
    if (g_file.written > g_file.maxBytes) {
        std::fclose(g_file.file);
        rotate(g_file.path, g_file.keep);
        g_file.file = std::fopen(g_file.path.c_str(), "w");
        g_file.written = 0;
        if (!g_file.file) return;
    }
    std::fprintf(g_file.file, "%s\n", line.c_str());
    std::fflush(g_file.file);
    g_file.written += line.size() + 1;
}

}  // namespace

struct LogSink {
    static void emit(std::string line, bool warning);
};

void LogSink::emit(std::string line, bool warning) {
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::lock_guard<std::mutex> lock(g_logMutex);
    // Every live capture sees the line; the newest one decides about stderr.
    for (LogCapture* c = g_innermost; c; c = c->previous_) c->lines_.push_back(line);
    if ((!g_innermost || !g_innermost->quiet_) && (warning || g_echo == LogEcho::Everything)) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    writeToFile(line);
}

namespace {

std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = vformat(fmt, args);
    va_end(args);
    LogSink::emit(std::move(line), false);
}

void warn(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = vformat(fmt, args);
    va_end(args);
    LogSink::emit(std::move(line), true);
}

void setLogEcho(LogEcho echo) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_echo = echo;
}

bool openLogFile(const std::string& folder, int keep, std::size_t maxBytes) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += "zwoop.log";
    std::unique_lock<std::mutex> lock(g_logMutex);
    if (g_file.file) std::fclose(g_file.file);
    g_file.keep = keep < 1 ? 1 : keep;
    g_file.maxBytes = maxBytes;
    g_file.path = path;
    g_file.opened = true;
    g_file.written = 0;
    rotate(path, g_file.keep);
    g_file.file = std::fopen(path.c_str(), "w");
    std::deque<std::string> early = std::move(g_file.early);
    g_file.early.clear();
    if (!g_file.file) {
        lock.unlock();
        log("log: cannot write %s; the log goes on without it", path.c_str());
        return false;
    }
    for (const auto& line : early) writeToFile(line);
    return true;
}

void closeLogFile() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_file.file) std::fclose(g_file.file);
    g_file.file = nullptr;
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    previous_ = g_innermost;
    g_innermost = this;
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    // Normally the newest one goes first; unlink from the middle otherwise.
    for (LogCapture** p = &g_innermost; *p; p = &(*p)->previous_) {
        if (*p == this) {
            *p = previous_;
            break;
        }
    }
}

bool LogCapture::contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace zw
