// Shortest round-trip text for a double and strict parsing of one, as
// std::to_chars / std::from_chars do. The standard library of the browser build
// has only their integer forms; there the same results come from snprintf and
// strtod, to the same text (ZWOOP_FLOAT_CHARS_FALLBACK picks them anywhere, for tests).
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <string>
#include <system_error>

namespace zw {

#if !defined(ZWOOP_FLOAT_CHARS_FALLBACK) && (defined(__cpp_lib_to_chars) || !defined(__EMSCRIPTEN__))
inline std::to_chars_result floatToChars(char* first, char* last, double v) { return std::to_chars(first, last, v); }
template <class F>
std::from_chars_result floatFromChars(const char* first, const char* last, F& out) {
    return std::from_chars(first, last, out);
}
#else
// The shorter of the shortest round-trip forms in %g and fixed notation, fixed
// on a tie (70 is "70", not "7e+01"), as std::to_chars picks.
inline std::to_chars_result floatToChars(char* first, char* last, double v) {
    char best[400];
    int n = std::snprintf(best, sizeof best, "%.17g", v);
    if (std::isfinite(v)) {
        char buf[400];
        for (int precision = 1; precision <= 17; ++precision) {
            const int m = std::snprintf(buf, sizeof buf, "%.*g", precision, v);
            if (std::strtod(buf, nullptr) == v) {
                std::memcpy(best, buf, static_cast<std::size_t>(m) + 1), n = m;
                break;
            }
        }
        for (int decimals = 0; decimals <= 17; ++decimals) {
            const int m = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
            if (m > 0 && m < static_cast<int>(sizeof buf) && std::strtod(buf, nullptr) == v) {
                if (m <= n) std::memcpy(best, buf, static_cast<std::size_t>(m) + 1), n = m;
                break;
            }
        }
    }
    if (n <= 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, best, static_cast<std::size_t>(n));
    return {first + n, std::errc()};
}
// Decimal (or "inf"/"nan") only, no leading blank or plus, no hexadecimal,
// like the standard's general format; out of range leaves `out` as it was.
template <class F>
std::from_chars_result floatFromChars(const char* first, const char* last, F& out) {
    std::string text(first, last);
    if (text.empty() || text.find_first_of(" \t\n\r\f\v+") == 0) return {first, std::errc::invalid_argument};
    text = text.substr(0, text.find_first_of("xX"));  // "0x10" reads as the 0 before the x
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
