#include "zw/MessageBox.h"

#include <SDL.h>

#include <cstring>

namespace zw {

bool showMessageBox(const std::string& title, const std::string& message) {
    // The dummy driver (tests, scripts) has no screen to show a box on.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace zw
