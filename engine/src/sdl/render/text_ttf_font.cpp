// Font faces over SDL_ttf. Each glyph is rendered once in white with
// TTF_RenderGlyph32_Blended, cropped to its ink and handed to the texture cache
// as RGBA pixels; labels tint the letter sprites to their text colour.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "render/text_font.h"
#include "zw/Log.h"
#include "zw/Texture.h"

namespace zw::text {
namespace {

bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        log("Label: cannot start the font renderer: %s", TTF_GetError());
        return false;
    }
    return true;
}

struct Metrics {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
};

class TtfFace final : public FontFace {
public:
    TtfFace(TTF_Font* font, std::string key) : font_(font), key_(std::move(key)) {}
    // Faces live for the whole process (shared by every label); never closed.

    bool hasGlyph(char32_t cp) const override { return TTF_GlyphIsProvided32(font_, cp) != 0; }

    float advance(char32_t cp) const override { return static_cast<float>(metrics(cp).advance); }

    float kerning(char32_t a, char32_t b) const override {
        return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, a, b));
    }

    float ascent() const override { return static_cast<float>(TTF_FontAscent(font_)); }
    float lineSkip() const override { return static_cast<float>(TTF_FontLineSkip(font_)); }

    Texture* glyph(char32_t cp, Rect& ink) const override;

private:
    const Metrics& metrics(char32_t cp) const {
        auto it = metrics_.find(cp);
        if (it != metrics_.end()) return it->second;
        Metrics m;
        if (TTF_GlyphMetrics32(font_, cp, &m.minx, &m.maxx, &m.miny, &m.maxy, &m.advance) != 0) m = Metrics{};
        return metrics_.emplace(cp, m).first->second;
    }

    TTF_Font* font_;
    std::string key_;
    mutable std::unordered_map<char32_t, Metrics> metrics_;
    mutable std::unordered_map<char32_t, Rect> inks_;  // ink boxes of textures already made
};

// The ink box of an ARGB8888 surface (alpha above 0); false when it is empty.
bool inkBounds(const SDL_Surface* s, int& x0, int& y0, int& x1, int& y1) {
    x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    return x1 >= 0;
}

Texture* TtfFace::glyph(char32_t cp, Rect& ink) const {
    std::string key = key_ + ":" + std::to_string(static_cast<uint32_t>(cp));
    if (Texture* hit = TextureCache::instance().getTextureForKey(key)) {
        auto it = inks_.find(cp);
        if (it != inks_.end()) {
            ink = it->second;
            return hit;
        }
    }
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
    if (!raw) return nullptr;
    SDL_Surface* s = raw->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? raw
                         : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    if (s != raw) SDL_FreeSurface(raw);
    if (!s) return nullptr;
    int x0, y0, x1, y1;
    Texture* tex = nullptr;
    if (inkBounds(s, x0, y0, x1, y1)) {
        // SDL_ttf puts the pen at x = max(0, -minx) and the baseline at the ascent,
        // lowered when the glyph rises above it.
        const Metrics& m = metrics(cp);
        int penX = m.minx < 0 ? -m.minx : 0;
        int baseline = TTF_FontAscent(font_) + std::max(0, m.maxy - TTF_FontAscent(font_));
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + (y0 + y) * s->pitch);
            for (int x = 0; x < w; ++x) {
                uint32_t p = row[x0 + x];
                uint8_t* out = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                out[0] = static_cast<uint8_t>(p >> 16), out[1] = static_cast<uint8_t>(p >> 8);
                out[2] = static_cast<uint8_t>(p), out[3] = static_cast<uint8_t>(p >> 24);
            }
        }
        TextureCache::instance().removeTextureForKey(key);
        tex = TextureCache::instance().addRGBA(rgba.data(), w, h, key);
        ink = Rect(static_cast<float>(x0 - penX), static_cast<float>(baseline - y1 - 1), static_cast<float>(w),
                   static_cast<float>(h));
        inks_[cp] = ink;
    }
    SDL_FreeSurface(s);
    return tex;
}

struct FaceCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<FontFace>> faces;  // null: failed to open
};

FaceCache& faceCache() {
    static auto* cache = new FaceCache();  // faces outlive static teardown
    return *cache;
}

}  // namespace

std::shared_ptr<FontFace> openFontFace(const std::string& fullPath, int faceIndex, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    std::string key = "glyph:" + fullPath + "#" + std::to_string(faceIndex) + "@" + std::to_string(pixelSize);
    FaceCache& cache = faceCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.faces.find(key);
    if (it != cache.faces.end()) return it->second;
    std::shared_ptr<FontFace> face;
    if (ensureTtf()) {
        TTF_Font* f = fullPath.empty() ? nullptr : TTF_OpenFontIndex(fullPath.c_str(), pixelSize, faceIndex);
        if (f) {
            face = std::make_shared<TtfFace>(f, key);
        } else {
            log("Label: cannot open font '%s' (face %d): %s", fullPath.c_str(), faceIndex, TTF_GetError());
        }
    }
    cache.faces.emplace(key, face);
    return face;
}

}  // namespace zw::text
