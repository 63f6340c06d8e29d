// fntgen: makes one bitmap font (text .fnt + one PNG page) holding exactly the
// glyphs of the given texts, drawn from a TrueType/OpenType font with our styles.
//
//   fntgen --font F.otf --fallback F.ttc --size PX --style gold|red|white
//          --face NAME --out DIR/NAME  TEXT...
//
// Glyphs the main font lacks come from the fallback (face 0). Every glyph is a
// filled shape over a dark outline and a soft drop shadow; gold and red fill with a
// vertical gradient measured over the line, white stays flat.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Channels run 0 to 255, as hex() fills them; Canvas::blend divides by 255 when it paints.
struct Rgb { float r, g, b; };

// The stops must stand in rising order and there must be at least one, because gradientAt walks
// them in order and falls back on the last.
struct Style {
    std::vector<std::pair<float, Rgb>> fill;  // gradient stops over the line height, 0 = top
    Rgb outline;
    float outlineRatio;                        // outline width / font size
    // Multiplies the coverage of the outlined render, so the shadow is a paler copy of the
    // outline's shape.
    float shadowAlpha;
};

Rgb hex(unsigned v) { return {float((v >> 16) & 255), float((v >> 8) & 255), float(v & 255)}; }

// Any name other than gold and red gives the white style, whose two equal stops make gradientAt
// return one flat colour.
Style styleNamed(const std::string& name) {
    if (name == "gold")
        return {{{0.00f, hex(0xFFFBD6)}, {0.38f, hex(0xFFE066)}, {0.62f, hex(0xFFB81C)}, {1.00f, hex(0xE07B00)}},
                hex(0x5C3312), 0.085f, 0.45f};
    if (name == "red")
        return {{{0.00f, hex(0xFFE1E1)}, {0.38f, hex(0xFF8A8A)}, {0.62f, hex(0xFF4A5A)}, {1.00f, hex(0xC21E3A)}},
                hex(0x4E1024), 0.085f, 0.45f};
    return {{{0.0f, hex(0xFFFFFF)}, {1.0f, hex(0xFFFFFF)}}, hex(0x4A3540), 0.10f, 0.40f};
}

// Finds the first stop at or below height t on the line and mixes it with the stop before. For
// gold at t = 0.5 that is the pair 0.38 and 0.62, so k = 0.5 and (255, 224, 102) with (255, 184,
// 28) gives (255, 204, 65).
Rgb gradientAt(const Style& s, float t) {
    t = std::clamp(t, 0.f, 1.f);
    for (size_t i = 1; i < s.fill.size(); ++i) {
        if (t <= s.fill[i].first) {
            const auto& [t0, c0] = s.fill[i - 1];
            const auto& [t1, c1] = s.fill[i];
            // Two stops at the same height would divide by zero; k = 0 takes the earlier colour
            // instead.
            float k = (t1 > t0) ? (t - t0) / (t1 - t0) : 0.f;
            return {c0.r + (c1.r - c0.r) * k, c0.g + (c1.g - c0.g) * k, c0.b + (c1.b - c0.b) * k};
        }
    }
    return s.fill.back().second;
}

// The lead byte's high bits give the length n, and each further byte adds six bits. E3 81 82 has n
// = 3: 3, then 3 * 64 + 1 = 0xC1, then 0xC1 * 64 + 2 = U+3042.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A byte that cannot start a character, or a sequence cut off by the end of the text, ends
        // the program with code 2. The length test also keeps the loop below from reading past the
        // string.
        if (n == 0 || i + n > s.size()) { std::fprintf(stderr, "fntgen: bad UTF-8 in a text\n"); std::exit(2); }
        // ASCII is taken whole, since the mask for n = 1 would be 0x3F and turn 'A' (0x41) into 1.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// A premultiplied-free RGBA float canvas, enough for compositing a few layers.
struct Canvas {
    int w = 0, h = 0;
    std::vector<float> px;  // r, g, b, a in 0..1
    // All zeros is a fully transparent canvas, which the trimming in main relies on to find the
    // empty border.
    Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 4, 0.f) {}
    // "over" blend of a colour with coverage a at (x, y).
    void blend(int x, int y, Rgb c, float a) {
        // Points off the canvas are dropped, so a layer can be painted at an offset without
        // clipping it first.
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.f) return;
        float* p = &px[(size_t(y) * w + x) * 4];
        // With a = 0.5 over an existing alpha of 0.4, outA is 0.5 + 0.4 * 0.5 = 0.7, and the new
        // colour weighs 0.5 / 0.7, the old one 0.2 / 0.7.
        float outA = a + p[3] * (1.f - a);
        if (outA <= 0.f) return;
        float cr = c.r / 255.f, cg = c.g / 255.f, cb = c.b / 255.f;
        p[0] = (cr * a + p[0] * p[3] * (1.f - a)) / outA;
        p[1] = (cg * a + p[1] * p[3] * (1.f - a)) / outA;
        p[2] = (cb * a + p[2] * p[3] * (1.f - a)) / outA;
        // Stored last, because the three colour lines above still need the old alpha.
        p[3] = outA;
    }
};

// Reads four bytes a pixel, so the surface must come from renderGlyph, which converts to RGBA32.
// Outside the surface, or without one, the coverage is 0.
float alphaAt(SDL_Surface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0.f;
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    uint32_t v = reinterpret_cast<uint32_t*>(row)[x];
    uint8_t r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return a / 255.f;
}

// A width of 0 marks a glyph with nothing to draw: it takes no room on the page but still gets its
// char line, so the pen advances.
struct Glyph {
    uint32_t id;
    int w = 0, h = 0, xoff = 0, yoff = 0, advance = 0;
    int x = 0, y = 0;            // place on the page
    std::vector<uint8_t> rgba;   // trimmed picture
};

// Draws with whatever outline is currently set on the font. The caller frees the result; null
// means the render or the conversion failed.
SDL_Surface* renderGlyph(TTF_Font* f, uint32_t cp) {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, white);
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

// Nothing is written until every glyph has been found, rendered and packed; then the PNG goes out
// first and the .fnt second. Bad arguments or texts end with 2, other failures with 1.
int main(int argc, char** argv) {
    std::string fontPath, fallbackPath, styleName = "white", face = "Zwoop", out;
    int size = 64;
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the value it returns, so the loop does not take that value for a text.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) { std::fprintf(stderr, "fntgen: %s needs a value\n", a.c_str()); std::exit(2); }
            return argv[++i];
        };
        if (a == "--font") fontPath = next();
        else if (a == "--fallback") fallbackPath = next();
        else if (a == "--size") size = std::atoi(next().c_str());
        else if (a == "--style") styleName = next();
        else if (a == "--face") face = next();
        else if (a == "--out") out = next();
        else texts.push_back(a);
    }
    // atoi gives 0 for a size that is not a number, which the size test catches.
    if (fontPath.empty() || out.empty() || texts.empty() || size <= 0) {
        std::fprintf(stderr, "usage: fntgen --font F --fallback F --size PX --style S --face N --out PATH TEXT...\n");
        return 2;
    }
    if (TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "fntgen: SDL_ttf/SDL_image init failed: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* main = TTF_OpenFont(fontPath.c_str(), size);
    // A fallback that does not open stays null, which matters only once a glyph is missing from
    // the main font.
    TTF_Font* fallback = fallbackPath.empty() ? nullptr : TTF_OpenFontIndex(fallbackPath.c_str(), size, 0);
    if (!main) { std::fprintf(stderr, "fntgen: cannot open %s\n", fontPath.c_str()); return 1; }

    const Style style = styleNamed(styleName);
    // At size 64 gold gets 64 * 0.085 = 5.44, so 5 px, and the shadow below 3.2, so 3 px. The
    // floor of 1 keeps both visible at tiny sizes.
    const int outline = std::max(1, int(std::lround(size * style.outlineRatio)));
    const int shadow = std::max(1, int(std::lround(size * 0.05f)));
    const int ascent = TTF_FontAscent(main);
    // Room for the outline above and below the text plus the shadow, which falls downwards: 13 px
    // more than the font's height in that example.
    const int lineHeight = TTF_FontHeight(main) + 2 * outline + shadow;

    // The set drops repeated characters and sorts by code point, which also fixes the order of the
    // char and kerning lines.
    std::set<uint32_t> wanted;
    for (const auto& t : texts)
        for (uint32_t cp : decodeUtf8(t)) if (cp != '\n') wanted.insert(cp);

    std::vector<Glyph> glyphs;
    // Remembers which font drew each glyph, for the kerning pass at the end.
    std::map<uint32_t, TTF_Font*> fontOf;
    for (uint32_t cp : wanted) {
        TTF_Font* f = main;
        if (!TTF_GlyphIsProvided32(main, cp)) {
            if (!fallback || !TTF_GlyphIsProvided32(fallback, cp)) {
                std::fprintf(stderr, "fntgen: no font has U+%04X\n", cp);
                return 1;
            }
            f = fallback;
        }
        fontOf[cp] = f;
        Glyph g;
        g.id = cp;
        int minx, maxx, miny, maxy, adv;
        TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv);
        g.advance = adv + outline / 2;  // outlines may touch, never a fill
        if (cp == ' ') { glyphs.push_back(g); continue; }

        // Both renders are line-height tall with the pen at x = 0; the outlined one
        // is `outline` larger on every side. Fallback glyphs share the main baseline.
        TTF_SetFontOutline(f, 0);
        SDL_Surface* fill = renderGlyph(f, cp);
        TTF_SetFontOutline(f, outline);
        SDL_Surface* edge = renderGlyph(f, cp);
        // The outline stays set on the font between calls, so it is cleared before the ascent and
        // height are read here and before the next glyph's metrics.
        TTF_SetFontOutline(f, 0);
        if (!fill || !edge) { std::fprintf(stderr, "fntgen: render failed for U+%04X\n", cp); return 1; }
        // 0 for a glyph of the main font. With ascents of 60 here and 52 in the fallback, the
        // glyph is drawn 8 px lower so both sit on one baseline.
        const int baseShift = ascent - TTF_FontAscent(f);  // fallback baseline onto ours

        Canvas cv(edge->w + shadow + 2, edge->h + shadow + 2 + std::abs(baseShift));
        const int oy = std::max(0, baseShift);
        const float lineTop = float(outline), lineSpan = float(TTF_FontHeight(main));
        // shadow, then outline, then the filled glyph
        for (int y = 0; y < edge->h; ++y)
            for (int x = 0; x < edge->w; ++x)
                cv.blend(x + shadow, y + shadow + oy, style.outline, alphaAt(edge, x, y) * style.shadowAlpha);
        for (int y = 0; y < edge->h; ++y)
            for (int x = 0; x < edge->w; ++x) cv.blend(x, y + oy, style.outline, alphaAt(edge, x, y));
        for (int y = 0; y < fill->h; ++y) {
            // The outline terms cancel, leaving the row's distance from the top of the line, not
            // of the glyph, so letters of different heights share one gradient. Row 40 of an 80 px
            // line is t = 0.5; gradientAt clamps rows beyond the line.
            Rgb c = gradientAt(style, (float(y + oy + outline) - lineTop) / lineSpan);
            for (int x = 0; x < fill->w; ++x) cv.blend(x + outline, y + outline + oy, c, alphaAt(fill, x, y));
        }
        SDL_FreeSurface(fill);
        SDL_FreeSurface(edge);

        // The box starts inside out, so the first inked pixel sets all four sides and x1 stays -1
        // if there is none. The threshold is 1.02 / 255, so an alpha of 1 in 255 does not widen
        // the box.
        int x0 = cv.w, y0 = cv.h, x1 = -1, y1 = -1;
        for (int y = 0; y < cv.h; ++y)
            for (int x = 0; x < cv.w; ++x)
                if (cv.px[(size_t(y) * cv.w + x) * 4 + 3] > 0.004f) {
                    x0 = std::min(x0, x); y0 = std::min(y0, y);
                    x1 = std::max(x1, x); y1 = std::max(y1, y);
                }
        if (x1 < 0) { glyphs.push_back(g); continue; }
        g.w = x1 - x0 + 1;
        g.h = y1 - y0 + 1;
        // canvas (0, 0) is the outlined render's corner: pen x − outline, line top.
        g.xoff = x0 - outline;
        g.yoff = y0;
        g.rgba.resize(size_t(g.w) * g.h * 4);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                const float* p = &cv.px[(size_t(y + y0) * cv.w + (x + x0)) * 4];
                uint8_t* q = &g.rgba[(size_t(y) * g.w + x) * 4];
                for (int k = 0; k < 4; ++k) q[k] = uint8_t(std::lround(std::clamp(p[k], 0.f, 1.f) * 255.f));
            }
        glyphs.push_back(std::move(g));
    }

    // Shelf packing, tallest first, 2 px apart, on a power-of-two page.
    std::vector<Glyph*> order;
    // These point into glyphs, which must not grow from here on. Sorting the pointers leaves
    // glyphs itself in code point order, while the places set through them reach the page and the
    // .fnt.
    for (auto& g : glyphs) order.push_back(&g);
    // The first glyph on a shelf is its tallest, so the ones after it waste little height.
    std::sort(order.begin(), order.end(), [](Glyph* a, Glyph* b) { return a->h > b->h; });
    int pageW = 128;
    // Each glyph counts with its 2 px gap, and 30 % is added for packing waste: an area of 20000
    // needs 26000, more than 128 * 128 = 16384, so the width becomes 256.
    long area = 0;
    for (auto* g : order) area += long(g->w + 2) * (g->h + 2);
    while (long(pageW) * pageW < area * 13 / 10) pageW *= 2;
    // The widest glyph must fit on a shelf of its own with 2 px on either side.
    for (auto* g : order) pageW = std::max(pageW, g->w + 4);
    int x = 2, y = 2, shelf = 0;
    for (auto* g : order) {
        if (g->w == 0) continue;
        // On a 128 px page, x = 100 and a width of 30 reach 132 with the gap, so a new shelf
        // starts below the tallest glyph of the current one.
        if (x + g->w + 2 > pageW) { x = 2; y += shelf + 2; shelf = 0; }
        g->x = x; g->y = y;
        x += g->w + 2;
        shelf = std::max(shelf, g->h);
    }
    int pageH = 16;
    while (pageH < y + shelf + 2) pageH *= 2;

    // RGBA32 keeps bytes in the order r, g, b, a, the order of Glyph::rgba, so rows can be copied
    // as they are.
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, pageW, pageH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, 0);
    for (auto& g : glyphs)
        for (int yy = 0; yy < g.h; ++yy)
            std::copy_n(&g.rgba[size_t(yy) * g.w * 4], size_t(g.w) * 4,
                        static_cast<uint8_t*>(page->pixels) + (g.y + yy) * page->pitch + g.x * 4);

    // The .fnt names its picture without a folder, so the two must stay side by side: DIR/gold
    // gives gold_0.png. With no slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string base = out.substr(out.find_last_of('/') + 1);
    const std::string pageName = base + "_0.png";
    const std::string pagePath = out + "_0.png";
    if (IMG_SavePNG(page, pagePath.c_str()) != 0) { std::fprintf(stderr, "fntgen: cannot write %s\n", pagePath.c_str()); return 1; }
    SDL_FreeSurface(page);

    // Kerning pairs between glyphs of the same font, as the font reports them.
    std::vector<std::tuple<uint32_t, uint32_t, int>> kerns;
    // Both orders of a pair are asked for, since kerning depends on which glyph comes first. The
    // calls grow with the square of the glyph count.
    for (uint32_t a : wanted)
        for (uint32_t b : wanted)
            if (fontOf[a] == fontOf[b]) {
                int k = TTF_GetFontKerningSizeGlyphs32(fontOf[a], a, b);
                if (k != 0) kerns.emplace_back(a, b, k);
            }

    const std::string fntPath = out + ".fnt";
    FILE* f = std::fopen(fntPath.c_str(), "w");
    if (!f) { std::fprintf(stderr, "fntgen: cannot write %s\n", fntPath.c_str()); return 1; }
    std::fprintf(f, "info face=\"%s\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                    "padding=0,0,0,0 spacing=2,2 outline=%d\n", face.c_str(), size, outline);
    // The baseline is counted from the top of the outlined line, so the outline is added to the
    // ascent, matching the yoffset values.
    std::fprintf(f, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 redChnl=0 "
                    "greenChnl=0 blueChnl=0\n", lineHeight, ascent + outline, pageW, pageH);
    std::fprintf(f, "page id=0 file=\"%s\"\n", pageName.c_str());
    // Blank glyphs are counted too, since each gets a char line below.
    std::fprintf(f, "chars count=%zu\n", glyphs.size());
    for (const auto& g : glyphs)
        std::fprintf(f, "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                     g.id, g.x, g.y, g.w, g.h, g.xoff, g.yoff, g.advance);
    std::fprintf(f, "kernings count=%zu\n", kerns.size());
    for (const auto& [a, b, k] : kerns) std::fprintf(f, "kerning first=%u second=%u amount=%d\n", a, b, k);
    std::fclose(f);

    TTF_CloseFont(main);
    if (fallback) TTF_CloseFont(fallback);
    TTF_Quit();
    IMG_Quit();
    return 0;
}
