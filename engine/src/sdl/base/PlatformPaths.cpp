/*
 * Copies the folder strings SDL allocates, frees the originals and ends each non-empty path with a
 * slash; a null from SDL becomes an empty string.
 */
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

std::string defaultWritableFolder() { return takeSdlString(SDL_GetPrefPath("zwoop", "Zwoop")); }

}  // namespace zw
