#include "base/SystemFonts.h"

namespace zw {
namespace {

struct SystemFont {
    const char* name;
    const char* file;
};

// Debian 12's paths (fonts-mplus, fonts-noto-cjk).
const SystemFont kFonts[] = {
    {"fonts/body.otf", "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf"},
    {"fonts/title.otf", "/usr/share/fonts/opentype/mplus/Mplus1-Black.otf"},
    {"fonts/fallback.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
    {"fonts/fallback_bold.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
};

}  // namespace

std::vector<std::string> systemFontPaths(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& font : kFonts)
        if (name == font.name) out.push_back(font.file);
    return out;
}

}  // namespace zw
