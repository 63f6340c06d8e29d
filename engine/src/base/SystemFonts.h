// Where the system's font packages keep the fonts the game names as
// "fonts/<file>": an installed game has no fonts/ folder of its own and takes
// them from M+ and Noto Sans CJK (Debian's fonts-mplus and fonts-noto-cjk), at
// their Debian paths or wherever fontconfig knows them.
#pragma once

#include <string>
#include <vector>

namespace zw {

// The system's files that may stand for `name` ("fonts/body.otf"), best first:
// the Debian path, then (when that is missing) fontconfig's file of the same
// family and weight. Empty for a name that is not one of the game's fonts.
std::vector<std::string> systemFontPaths(const std::string& name);

// fontconfig's file of face 0 of exactly that family and weight (its scale:
// 80 regular, 100 medium, 200 bold, 210 black); empty when it only has a
// substitute, which it always offers, or in a build without fontconfig.
std::string fontconfigFile(const char* family, int weight);

}  // namespace zw
