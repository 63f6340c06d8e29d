// A plain message for the player outside the game's own scenes, for when the game
// cannot start: the desktop's own message box, waiting for the player to close it.
#pragma once

#include <string>

namespace zw {

// False when no box could be shown (no display, or SDL's dummy video driver);
// the caller has printed the message to stderr anyway.
bool showMessageBox(const std::string& title, const std::string& message);

}  // namespace zw
