// contact_sheet: lays screenshots out on one PNG, in rows, each picture scaled to
// the same width with its file name under it and a title above them all.
//   contact_sheet --out sheet.png [--title TEXT] [--columns N] [--width PX]
//                 [--font FILE] [--strip SUFFIX] picture.png...
// --strip removes a suffix from the captions (the tour names its files
// room-menu_en_640x1136.png; the sheet of en 640x1136 strips "_en_640x1136").
// Exit codes: 0 written, 1 a picture or the output could not be read or written,
// 2 bad arguments.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// An empty `title`, `font` or `strip` means the flag was not given; `out` and `pictures` must be
// filled for `parse` to succeed.
struct Options {
    std::string out, title, font, strip;
    int columns = 8, width = 200;
    std::vector<std::string> pictures;
};

// Returns the exit code for bad arguments, so that `main` can print the usage and leave in one
// statement.
int usage(const char* why) {
    std::fprintf(stderr,
                 "contact_sheet: %s\nusage: contact_sheet --out sheet.png [--title TEXT] [--columns N] "
                 "[--width PX] [--font FILE] [--strip SUFFIX] picture.png...\n",
                 why);
    return 2;
}

// Flags and pictures may come in any order, and the captions and cells follow the order of the
// pictures. A repeated flag keeps its last value.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument whatever it looks like, even one starting with "--", and moves
        // `i` past it so the loop does not read it again as a picture.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string number;
        if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--title") {
            if (!value(o.title)) return false;
        } else if (a == "--font") {
            if (!value(o.font)) return false;
        } else if (a == "--strip") {
            if (!value(o.strip)) return false;
        } else if (a == "--columns" || a == "--width") {
            if (!value(number)) return false;
            const int n = std::atoi(number.c_str());
            // `atoi` gives 0 for text that is no number, so this range refuses that too. The lower
            // bound also keeps the column count usable as a divisor in `main`.
            if (n < 1 || n > 4096) return false;
            (a == "--columns" ? o.columns : o.width) = n;
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            o.pictures.push_back(a);
        }
    }
    return !o.out.empty() && !o.pictures.empty();
}

// The extension goes before the suffix, so `strip` is matched without ".png": "shots/map_en.png"
// with "_en" becomes "map_en.png", "map_en", then "map". A name equal to the suffix is kept whole
// rather than emptied.
std::string caption(const std::string& path, const std::string& strip) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
    if (!strip.empty() && name.size() > strip.size() &&
        name.compare(name.size() - strip.size(), strip.size(), strip) == 0)
        name.resize(name.size() - strip.size());
    return name;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Gives a null surface when there is no font or nothing to write; `paste` skips null, so callers
// need no check.
SurfacePtr text(TTF_Font* font, const std::string& s, SDL_Color colour) {
    if (!font || s.empty()) return {nullptr, SDL_FreeSurface};
    return {TTF_RenderUTF8_Blended(font, s.c_str(), colour), SDL_FreeSurface};
}

// Pastes `s` at (x, y), shrunk to at most `maxWidth` wide.
void paste(SDL_Surface* s, SDL_Surface* sheet, int x, int y, int maxWidth) {
    if (!s) return;
    SDL_Rect to{x, y, s->w, s->h};
    if (s->w > maxWidth) {
        to.w = maxWidth;
        // Multiplies before dividing, since the integer ratio alone would round down to 0: 300x30
        // into 200 gives 30 * 200 / 300 = 20.
        to.h = s->h * maxWidth / s->w;
        SDL_BlitScaled(s, nullptr, sheet, &to);
    } else {
        SDL_BlitSurface(s, nullptr, sheet, &to);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return usage("missing or bad arguments");
    // A failure here costs only the title and captions; the pictures are still laid out.
    if (TTF_Init() != 0) std::fprintf(stderr, "contact_sheet: no text (%s)\n", TTF_GetError());

    std::vector<SurfacePtr> pictures;
    int cellHeight = 0;
    for (const std::string& path : o.pictures) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) {
            std::fprintf(stderr, "contact_sheet: cannot read %s: %s\n", path.c_str(), IMG_GetError());
            return 1;
        }
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!converted) return 1;
        // The tallest scaled picture sets the height of every cell: 640x1136 at width 200 gives
        // 1136 * 200 / 640 = 355. The `max` avoids dividing by a zero width.
        cellHeight = std::max(cellHeight, converted->h * o.width / std::max(converted->w, 1));
        pictures.emplace_back(converted, SDL_FreeSurface);
    }

    // All spacing derives from the picture width: 200 gives captions of 12, a title of 24 and a
    // gap of 12.
    const int captionSize = std::max(10, o.width / 16), titleSize = captionSize * 2, gap = captionSize;
    TTF_Font* captionFont = o.font.empty() ? nullptr : TTF_OpenFont(o.font.c_str(), captionSize);
    TTF_Font* titleFont = o.font.empty() ? nullptr : TTF_OpenFont(o.font.c_str(), titleSize);
    if (!o.font.empty() && !captionFont) std::fprintf(stderr, "contact_sheet: no font %s\n", o.font.c_str());

    // Fewer pictures than columns narrow the sheet instead of leaving empty cells. The row count
    // rounds up: 10 pictures in 8 columns give (10 + 7) / 8 = 2.
    const int columns = std::min<int>(o.columns, static_cast<int>(pictures.size()));
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    const int top = o.title.empty() ? gap : titleSize * 2;
    // A cell carries its own right and bottom gap, so the sheet adds just one more gap at the
    // left: 8 columns of 212 make 12 + 1696 = 1708.
    const int cellW = o.width + gap, cellH = cellHeight + captionSize * 2 + gap;
    const int sheetW = gap + columns * cellW, sheetH = top + rows * cellH;
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!sheet) {
        std::fprintf(stderr, "contact_sheet: no sheet of %dx%d: %s\n", sheetW, sheetH, SDL_GetError());
        return 1;
    }
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 40, 40, 48));
    const SDL_Color white{255, 255, 255, 255};
    paste(text(titleFont, o.title, white).get(), sheet.get(), gap, titleSize / 2, sheetW - 2 * gap);

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Fills row by row: with 8 columns, picture 9 (counted from 0) lands in column 1 of row 1.
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int x = gap + col * cellW, y = top + row * cellH;
        SDL_Surface* p = pictures[i].get();
        SDL_Rect to{x, y, o.width, p->h * o.width / std::max(p->w, 1)};
        // Copies pixels as they are, alpha included; the default for a surface with alpha would
        // blend them with the background.
        SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(p, nullptr, sheet.get(), &to);
        // The caption hangs from this picture's own bottom edge, not the cell's, so it stays close
        // under a short picture. The temporary text surface lives until the call ends.
        paste(text(captionFont, caption(o.pictures[i], o.strip), white).get(), sheet.get(), x,
              y + to.h + captionSize / 3, o.width);
    }

    // Fonts must be closed before `TTF_Quit`; the text is already drawn into the sheet, so saving
    // needs neither.
    if (captionFont) TTF_CloseFont(captionFont);
    if (titleFont) TTF_CloseFont(titleFont);
    TTF_Quit();
    if (IMG_SavePNG(sheet.get(), o.out.c_str()) != 0) {
        std::fprintf(stderr, "contact_sheet: cannot write %s: %s\n", o.out.c_str(), IMG_GetError());
        return 1;
    }
    return 0;
}
