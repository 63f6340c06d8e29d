// Device facts from SDL: preferred language, display density, web addresses.
#include "zw/Device.h"

#include <SDL.h>

#include "base/DeviceRules.h"
#include "zw/Log.h"
#include "zw/Printable.h"

namespace zw {
namespace {

std::string g_languageOverride;
float g_dpiOverride = 0.f;
constexpr float kDefaultDpi = 160.f;

std::string systemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    // The list is ordered by preference, so its first entry decides; without a list the rule gets
    // a null name. The result is a string of its own, made before the list is freed.
    std::string code = languageFromLocale(locales ? locales[0].language : nullptr);
    SDL_free(locales);
    return code;
}

}  // namespace

std::string getLanguageCode() {
    if (!g_languageOverride.empty()) return g_languageOverride;
    // Only the system's answer is fixed for the run; the override is tested first on each call, so
    // it can still be set or cleared later.
    static const std::string code = systemLanguage();  // asked once per run
    return code;
}

void setLanguageOverride(const std::string& code) {
    // Empty clears the override; anything else is taken like a locale name.
    g_languageOverride = code.empty() ? std::string() : languageFromLocale(code.c_str());
}

float getDeviceDPI() {
    if (g_dpiOverride > 0.f) return g_dpiOverride;
    float ddpi = 0.f;
    // Display 0 is asked only while the video subsystem is up; without it, or on a failed or zero
    // reading, the default density is returned.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.f) return ddpi;
    return kDefaultDpi;
}

// Zero, negative values and NaN all clear the override, since none of them compares greater than
// 0.
void setDeviceDPI(float dpi) { g_dpiOverride = dpi > 0.f ? dpi : 0.f; }

bool openUrlWithSystem(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log("device: refused to open '%s': only http and https addresses are opened", printable(url).c_str());
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        log("device: cannot open %s (%s)", printable(url).c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace zw
