// Font faces over SDL_ttf. Each font file (and face in it) is opened once and set
// to the size a face asks for when it needs the rasteriser; metrics, kerning and
// glyphs are cached per face, so sizes seldom switch. Each glyph is rendered once
// in white with TTF_RenderGlyph32_Blended, cropped to its ink and packed into the
// glyph atlas of its file (all sizes share it); labels tint the letter sprites to
// their text colour.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "render/text_font.h"
#include "sdl/render/TextureBackend.h"
#include "zw/Log.h"
#include "zw/Ref.h"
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

// The glyphs of a font file at every size, packed in rows into pictures of kSide
// (one picture of its own for a glyph too large for them), each with a
// transparent pixel around it so filtering never reaches a neighbour. Pictures
// live for the process, like the files.
class GlyphAtlas {
public:
    explicit GlyphAtlas(std::string name) : name_(std::move(name)) {}

    static constexpr int kSide = 512;
    static constexpr int kPad = 1;

    // A place for a w x h picture: the texture and the top-left corner.
    Texture* place(int w, int h, int& x, int& y) {
        const int cellW = w + 2 * kPad, cellH = h + 2 * kPad;
        if (cellW > kSide || cellH > kSide) {
            x = y = kPad;
            return keep(TextureBackend::blank(cellW, cellH, name_ + " glyph"));
        }
        if (packing_ && penX_ + cellW > kSide) {
            penX_ = 0;
            penY_ += rowHeight_;
            rowHeight_ = 0;
        }
        if (!packing_ || penY_ + cellH > kSide) {
            packing_ = keep(TextureBackend::blank(kSide, kSide, name_ + " glyphs"));
            if (!packing_) return nullptr;
            penX_ = penY_ = rowHeight_ = 0;
        }
        x = penX_ + kPad, y = penY_ + kPad;
        penX_ += cellW;
        rowHeight_ = std::max(rowHeight_, cellH);
        return packing_;
    }

private:
    Texture* keep(Texture* t) {
        if (t) {
            pages_.emplace_back(t);
            t->release();  // the atlas's reference is the one kept
        }
        return t;
    }

    std::string name_;
    std::vector<RefPtr<Texture>> pages_;
    Texture* packing_ = nullptr;  // the page glyphs go into (one of pages_)
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
};

// One opened face of a font file, shared by every size of it.
class FontFile {
public:
    FontFile(TTF_Font* font, int size, std::string name) : font_(font), size_(size), name_(name), atlas_(name) {}
    // Files live for the whole process (shared by every label); never closed.

    // The font, set to `pixels` (a switch re-reads the size's metrics).
    TTF_Font* at(int pixels) {
        if (size_ != pixels) {
            if (TTF_SetFontSize(font_, pixels) != 0 && !sizeFailed_) {
                sizeFailed_ = true;
                log("Label: cannot size '%s' to %d pixels: %s", name_.c_str(), pixels, TTF_GetError());
            }
            size_ = pixels;
        }
        return font_;
    }
    TTF_Font* font() const { return font_; }
    GlyphAtlas& atlas() { return atlas_; }

private:
    TTF_Font* font_;
    int size_;
    std::string name_;
    bool sizeFailed_ = false;
    GlyphAtlas atlas_;
};

struct Metrics {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
};


class TtfFace final : public FontFace {
public:
    TtfFace(std::shared_ptr<FontFile> file, int pixels, std::string name)
        : file_(std::move(file)), pixels_(pixels), name_(std::move(name)) {
        TTF_Font* f = file_->at(pixels_);
        ascent_ = TTF_FontAscent(f);
        lineSkip_ = TTF_FontLineSkip(f);
    }

    bool hasGlyph(char32_t cp) const override { return TTF_GlyphIsProvided32(file_->font(), cp) != 0; }

    float advance(char32_t cp) const override { return static_cast<float>(metrics(cp).advance); }

    float kerning(char32_t a, char32_t b) const override {
        const uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
        auto it = kerning_.find(key);
        if (it != kerning_.end()) return it->second;
        auto k = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(file_->at(pixels_), a, b));
        kerning_.emplace(key, k);
        return k;
    }

    float ascent() const override { return static_cast<float>(ascent_); }
    float lineSkip() const override { return static_cast<float>(lineSkip_); }

    const Glyph* glyph(char32_t cp) const override;

private:
    const Metrics& metrics(char32_t cp) const {
        auto it = metrics_.find(cp);
        if (it != metrics_.end()) return it->second;
        Metrics m;
        if (TTF_GlyphMetrics32(file_->at(pixels_), cp, &m.minx, &m.maxx, &m.miny, &m.maxy, &m.advance) != 0)
            m = Metrics{};
        return metrics_.emplace(cp, m).first->second;
    }

    std::shared_ptr<FontFile> file_;
    int pixels_;
    std::string name_;
    int ascent_ = 0, lineSkip_ = 0;
    mutable std::unordered_map<char32_t, Metrics> metrics_;
    mutable std::unordered_map<uint64_t, float> kerning_;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;  // texture nullptr: no ink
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

const Glyph* TtfFace::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second.texture ? &it->second : nullptr;
    Glyph& g = glyphs_[cp];  // no ink until shown otherwise
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(file_->at(pixels_), cp, SDL_Color{255, 255, 255, 255});
    if (!raw) return nullptr;
    SDL_Surface* s = raw->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? raw
                         : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    if (s != raw) SDL_FreeSurface(raw);
    if (!s) return nullptr;
    int x0, y0, x1, y1;
    if (inkBounds(s, x0, y0, x1, y1)) {
        // SDL_ttf puts the pen at x = max(0, -minx) and the baseline at the ascent,
        // lowered when the glyph rises above it.
        const Metrics& m = metrics(cp);
        int penX = m.minx < 0 ? -m.minx : 0;
        int baseline = ascent_ + std::max(0, m.maxy - ascent_);
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int x = 0, y = 0;
        Texture* page = file_->atlas().place(w, h, x, y);
        SDL_Surface* ink = SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y0) * s->pitch + x0 * 4, w, h, 32, s->pitch,
            SDL_PIXELFORMAT_ARGB8888);
        if (page && ink) {
            TextureBackend::writePixels(page, x, y, ink);
            g.texture = page;
            g.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
            g.ink = Rect(static_cast<float>(x0 - penX), static_cast<float>(baseline - y1 - 1), static_cast<float>(w),
                         static_cast<float>(h));
        }
        if (ink) SDL_FreeSurface(ink);
    }
    SDL_FreeSurface(s);
    return g.texture ? &g : nullptr;
}

struct FaceCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<FontFile>> files;  // by path and face; null: failed to open
    std::map<std::string, std::shared_ptr<FontFace>> faces;  // by path, face and size
};

FaceCache& faceCache() {
    static auto* cache = new FaceCache();  // faces outlive static teardown
    return *cache;
}

}  // namespace

std::shared_ptr<FontFace> openFontFace(const std::string& fullPath, int faceIndex, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    const std::string fileKey = fullPath + "#" + std::to_string(faceIndex);
    const std::string key = fileKey + "@" + std::to_string(pixelSize);
    FaceCache& cache = faceCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.faces.find(key);
    if (it != cache.faces.end()) return it->second;
    std::shared_ptr<FontFile> file;
    if (auto f = cache.files.find(fileKey); f != cache.files.end()) {
        file = f->second;
    } else {
        if (ensureTtf()) {
            TTF_Font* opened = fullPath.empty() ? nullptr : TTF_OpenFontIndex(fullPath.c_str(), pixelSize, faceIndex);
            if (opened) file = std::make_shared<FontFile>(opened, pixelSize, fileKey);
            else log("Label: cannot open font '%s' (face %d): %s", fullPath.c_str(), faceIndex, TTF_GetError());
        }
        cache.files.emplace(fileKey, file);
    }
    std::shared_ptr<FontFace> face;
    if (file) face = std::make_shared<TtfFace>(file, pixelSize, key);
    cache.faces.emplace(key, face);
    return face;
}

}  // namespace zw::text
