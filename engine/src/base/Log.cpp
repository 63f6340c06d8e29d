// Development log: one line per call on stderr, mirrored into the live captures.
#include "zw/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace zw {
namespace {

std::mutex g_logMutex;
LogCapture* g_innermost = nullptr;  // the newest live capture; each links to the one before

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
    while (!line.empty() && line.back() == '\n') line.pop_back();

    std::lock_guard<std::mutex> lock(g_logMutex);
    // Every live capture sees the line; the newest one decides about stderr.
    for (LogCapture* c = g_innermost; c; c = c->previous_) c->lines_.push_back(line);
    if (!g_innermost || !g_innermost->quiet_) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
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
