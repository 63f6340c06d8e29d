// The pure rules behind Device.h, kept apart from SDL so they can be checked.
#pragma once

#include <string>

namespace zw {

// True for an http:// or https:// address (scheme in any case) with a host part
// and no spaces or control characters anywhere.
bool isOpenableUrl(const std::string& url);

// The lower-case two-letter language of a locale name ("ja", "en_US", "PT-br");
// "en" when it does not start with two letters.
std::string languageFromLocale(const char* locale);

}  // namespace zw
