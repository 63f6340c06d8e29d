/*
 * Decides from the text alone whether an address may be opened and which language a locale name
 * means.
 */
#include "base/DeviceRules.h"

#include <cctype>
#include <strings.h>

namespace zw {

bool isOpenableUrl(const std::string& url) {
    std::size_t rest;
    if (strncasecmp(url.c_str(), "http://", 7) == 0)
        rest = 7;
    else if (strncasecmp(url.c_str(), "https://", 8) == 0)
        rest = 8;
    else
        return false;
    if (url.size() == rest || url[rest] == '/') return false;  // no host
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

std::string languageFromLocale(const char* locale) {
    if (!locale) return "en";
    auto a = static_cast<unsigned char>(locale[0]);
    if (!std::isalpha(a)) return "en";
    auto b = static_cast<unsigned char>(locale[1]);
    if (!std::isalpha(b)) return "en";
    // Reading index 2 is in bounds because two letters came before it; for "ja" it is the
    // terminator, which is no letter.
    auto c = static_cast<unsigned char>(locale[2]);
    if (std::isalpha(c)) return "en";  // three-letter codes are not ours
    return {static_cast<char>(std::tolower(a)), static_cast<char>(std::tolower(b))};
}

}  // namespace zw
