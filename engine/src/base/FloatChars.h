// Shortest round-trip text for a double and strict parsing of one, as
// std::to_chars / std::from_chars do. The standard library of the browser build
// has only their integer forms; there the same results come from snprintf and
// strtod (the text may pick another of the equally short forms).
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <string>
#include <system_error>

namespace zw {

#if defined(__cpp_lib_to_chars) || !defined(__EMSCRIPTEN__)
inline std::to_chars_result floatToChars(char* first, char* last, double v) { return std::to_chars(first, last, v); }
template <class F>
std::from_chars_result floatFromChars(const char* first, const char* last, F& out) {
    return std::from_chars(first, last, out);
}
#else
inline std::to_chars_result floatToChars(char* first, char* last, double v) {
    char buf[40];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (!std::isfinite(v) || std::strtod(buf, nullptr) == v) break;
    }
    if (n <= 0 || n > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = buf[i];
    return {first + n, std::errc()};
}
// Decimal (or "inf"/"nan") only, no blanks or hexadecimal, like the standard's
// general format; out of range leaves `out` as it was.
template <class F>
std::from_chars_result floatFromChars(const char* first, const char* last, F& out) {
    std::string text(first, last);
    if (text.empty() || text.find_first_of(" \t\n\r\f\vxX+") == 0 || text.find_first_of("xX") != std::string::npos)
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE || (std::isfinite(v) && !std::isfinite(static_cast<F>(v))))
        return {stop, std::errc::result_out_of_range};
    out = static_cast<F>(v);
    return {stop, std::errc()};
}
#endif

}  // namespace zw
