/*
 * Looks a game font name up in a fixed table and offers the row's Debian path first. In a build
 * with ZWOOP_FONTCONFIG, an unreadable path leads to a fontconfig query for the row's family and
 * weight, and its answer is appended only when it matches exactly. The configuration behind that
 * query is loaded on first need and shared by later calls.
 */
#include "base/SystemFonts.h"

#ifdef ZWOOP_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <strings.h>
#include <unistd.h>

#include <cstdlib>

namespace zw {
namespace {

struct SystemFont {
    const char* name;
    const char* file;    // Debian 12's path (fonts-mplus, fonts-noto-cjk)
    const char* family;  // elsewhere: asked of fontconfig, face 0 of that family and weight
    int weight;          // fontconfig's scale
};

const SystemFont kFonts[] = {
    {"fonts/body.otf", "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf", "M PLUS 1", 100},
    {"fonts/title.otf", "/usr/share/fonts/opentype/mplus/Mplus1-Black.otf", "M PLUS 1", 210},
    {"fonts/fallback.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK JP", 80},
    {"fonts/fallback_bold.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "Noto Sans CJK JP", 200},
};

}  // namespace

#ifdef ZWOOP_FONTCONFIG
std::string fontconfigFile(const char* family, int weight) {
    // Loaded once, for the process; given back at exit, when fontconfig frees its own.
    static FcConfig* config = [] {
        FcConfig* c = FcInitLoadConfigAndFonts();
        if (c) std::atexit([] {
            FcConfigDestroy(config);
            FcFini();
        });
        // A failed load is kept as null too, so later calls return empty without trying again.
        return c;
    }();
    if (!config) return {};
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(want, FC_WEIGHT, weight);
    // Both substitutions must come before FcFontMatch, which expects a pattern already completed
    // by them.
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, want, &result);
    FcPatternDestroy(want);
    if (!found) return {};
    std::string file;
    bool sameFamily = false;
    FcChar8* s = nullptr;
    // A font may list several family names, for instance one per language; a match on any of them
    // will do.
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        if (::strcasecmp(reinterpret_cast<const char*>(s), family) == 0) sameFamily = true;
    // -1 remains when the property is absent, so the test below fails. It also fails if 100 was
    // wanted and 80 came back.
    int gotWeight = -1, index = -1;
    FcPatternGetInteger(found, FC_WEIGHT, 0, &gotWeight);
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    if (sameFamily && gotWeight == weight && index == 0 && FcPatternGetString(found, FC_FILE, 0, &s) == FcResultMatch)
        file = reinterpret_cast<const char*>(s);
    // s points into this pattern, so the path is copied out before the pattern goes.
    FcPatternDestroy(found);
    return file;
}
#else
std::string fontconfigFile(const char*, int) { return {}; }
#endif

std::vector<std::string> systemFontPaths(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& font : kFonts) {
        if (name != font.name) continue;
        // Added unchecked, so a caller must be ready for a path that does not exist.
        out.push_back(font.file);
#ifdef ZWOOP_FONTCONFIG
        // Only asked when the Debian path is not there: loading fontconfig takes a while.
        if (::access(font.file, R_OK) != 0)
            if (std::string file = fontconfigFile(font.family, font.weight); !file.empty()) out.push_back(file);
#endif
    }
    return out;
}

}  // namespace zw
