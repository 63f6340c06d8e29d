// Folders the desktop gives us; implemented over SDL in sdl/base.
#pragma once

#include <string>

namespace zw {

// The running program's own folder, ending with '/'; empty when unknown.
std::string programFolder();
// The per-user folder for saved data, ending with '/'; empty when unavailable.
std::string defaultWritableFolder();

}  // namespace zw
