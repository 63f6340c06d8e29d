#include "base/PlatformPaths.h"

#include <SDL.h>

namespace zw {
namespace {

std::string takeSdlString(char* s) {
    if (!s) return {};
    std::string out(s);
    SDL_free(s);
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

}  // namespace

std::string programFolder() { return takeSdlString(SDL_GetBasePath()); }

#ifdef __EMSCRIPTEN__
// The folder web/browser_save.js keeps in the browser's storage (mounted and
// loaded before main runs).
std::string defaultWritableFolder() { return "/save/"; }
#else
std::string defaultWritableFolder() { return takeSdlString(SDL_GetPrefPath("zwoop", "Zwoop")); }
#endif

}  // namespace zw
