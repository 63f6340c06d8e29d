#include "zw/Printable.h"

#include <cstdint>
#include <cstdio>

namespace zw {
namespace {

// Length of the valid UTF-8 sequence at `p` (0 when it is not one); its code point in `cp`.
std::size_t sequenceAt(const unsigned char* p, const unsigned char* end, uint32_t& cp) {
    const unsigned c = *p;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    std::size_t extra = 0;
    if (c >= 0xC2 && c < 0xE0) extra = 1;
    else if (c >= 0xE0 && c < 0xF0) extra = 2;
    else if (c >= 0xF0 && c <= 0xF4) extra = 3;
    else return 0;
    if (static_cast<std::size_t>(end - p) <= extra) return 0;
    cp = c & (0x3Fu >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3Fu);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return extra + 1;
}

bool isControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

std::string printable(const std::string& text, std::size_t maxChars) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    std::size_t chars = 0;
    while (p < end) {
        if (chars == maxChars) {
            out += "...";
            break;
        }
        uint32_t cp = 0;
        std::size_t n = sequenceAt(p, end, cp);
        if (n == 0 || isControl(cp)) {
            // The first byte alone becomes an escape; the rest are looked at afresh.
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\x%02X", static_cast<unsigned>(*p));
            out += esc;
            p += 1;
        } else {
            out.append(reinterpret_cast<const char*>(p), n);
            p += n;
        }
        ++chars;
    }
    return out;
}

}  // namespace zw
