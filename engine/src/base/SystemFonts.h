// Where the system's font packages keep the fonts the game names as
// "fonts/<file>": an installed game has no fonts/ folder of its own and takes
// them from M+ and Noto Sans CJK (Debian's fonts-mplus and fonts-noto-cjk).
#pragma once

#include <string>
#include <vector>

namespace zw {

// The system's file that stands for `name` ("fonts/body.otf"), if any; empty for
// a name that is not one of the game's fonts. The file may not exist.
std::vector<std::string> systemFontPaths(const std::string& name);

}  // namespace zw
