// Texture loading (SDL_image) and the cache keyed by full path. A picture read
// from a file knows its size from the file's header and is decoded when first
// drawn, so nothing is decoded that is never drawn; pictures made in memory are
// decoded at once. The GPU copy is made when a picture is first drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "sdl/render/DecodeLimit.h"
#include "sdl/render/ImageHeader.h"
#include "sdl/render/PngDecode.h"
#include "sdl/render/SdlBackend.h"
#include "sdl/render/TextureBackend.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Texture.h"

namespace zw {
namespace {

// Every texture that has pixels, so a renderer change can drop all GPU copies.
std::unordered_set<Texture*>& liveTextures() {
    static auto* set = new std::unordered_set<Texture*>();
    return *set;
}

struct CacheState {
    std::map<std::string, Texture*> entries;  // each holds one reference
};

CacheState& cache() {
    static auto* state = new CacheState();  // never destroyed: textures outlive static teardown
    return *state;
}

// True when no pixel of the ARGB8888 surface is translucent. Most pictures with
// an alpha channel show it in their first rows, so the scan is usually short.
bool everyPixelOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// The frame being drawn, and the bytes the renderer's copies take.
std::uint64_t g_frame = 1;
std::uint64_t g_uses = 0;  // every texture made or drawn counts one
std::size_t g_handleBytes = 0;
std::size_t g_budgetBytes = TextureBackend::kDefaultBudgetBytes;
bool g_halfSet = false;

std::size_t bytesOf(const Texture* t) {
    return static_cast<std::size_t>(t->getPixelsWide()) * static_cast<std::size_t>(t->getPixelsHigh()) * 4;
}

// The two layouts pictures usually decode to (PNG without and with alpha),
// converted by hand: the same values SDL's conversion gives, several times faster.
// `opaque` is cleared when a pixel is translucent.
SDL_Surface* commonToArgb(const SDL_Surface* s, bool& opaque) {
    const Uint32 f = s->format->format;
    const bool rgb = f == SDL_PIXELFORMAT_RGB24, rgba = f == SDL_PIXELFORMAT_RGBA32;
    if ((!rgb && !rgba) || SDL_MUSTLOCK(s) || SDL_HasColorKey(const_cast<SDL_Surface*>(s))) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    uint32_t alphas = 0xFF;
    for (int y = 0; y < s->h; ++y) {
        const auto* from = static_cast<const uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch);
        if (rgb) {
            for (int x = 0; x < s->w; ++x, from += 3)
                to[x] = 0xFF000000u | (uint32_t(from[0]) << 16) | (uint32_t(from[1]) << 8) | from[2];
        } else {
            for (int x = 0; x < s->w; ++x, from += 4) {
                alphas &= from[3];
                to[x] = (uint32_t(from[3]) << 24) | (uint32_t(from[0]) << 16) | (uint32_t(from[1]) << 8) | from[2];
            }
        }
    }
    opaque = alphas == 0xFF;
    return out;
}

// A decoded picture in the one format textures keep (ARGB8888); nullptr when it
// cannot be converted. Takes ownership of `s`.
SDL_Surface* toArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    bool opaque = false;
    SDL_Surface* argb = commonToArgb(s, opaque);
    if (!argb) argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

class TextureImpl : public Texture {
public:
    TextureImpl(SDL_Surface* s, const std::string& path, bool placeholder, bool opaque, bool fromFile) {
        width_ = contentW_ = s->w;
        height_ = contentH_ = s->h;
        pixels_ = s;
        path_ = path;
        placeholder_ = placeholder;
        opaque_ = opaque;
        fromFile_ = fromFile && !placeholder;
        decoded_ = true;
        serial_ = nextSerial();
        liveTextures().insert(this);
    }
    // A picture of a file not decoded yet: its size as the header declares it, and
    // the size it is drawn at (a half-size picture's full-size picture's).
    TextureImpl(const std::string& path, int width, int height, int contentW, int contentH) {
        width_ = width;
        height_ = height;
        contentW_ = contentW;
        contentH_ = contentH;
        path_ = path;
        fromFile_ = true;
        serial_ = nextSerial();
        liveTextures().insert(this);
    }

private:
    static std::uint64_t nextSerial() {
        static std::uint64_t made = 0;
        return ++made;
    }
};

// The size a picture file declares in its header (PNG: its first 24 bytes; JPEG:
// its first frame header, within the first 64 KiB); nullopt when unknown.
std::optional<DeclaredSize> fileImageSize(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::vector<uint8_t> head(64 * 1024);
    std::size_t n = SDL_RWread(rw, head.data(), 1, 24);
    if (n == 24 && head[0] == 0xFF && head[1] == 0xD8) n += SDL_RWread(rw, head.data() + 24, 1, head.size() - 24);
    SDL_RWclose(rw);
    return declaredImageSize(head.data(), n);
}

// The pixels of a picture file of w x h as ARGB8888, and whether every one is
// opaque; nullptr with `why` when the file does not decode. PNG files go through
// our own decoder when it is built, other formats through SDL_image.
SDL_Surface* decodeFile(const std::string& path, int w, int h, bool& opaque, std::string& why) {
    if (pngDecoderBuilt()) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!out) {
            why = SDL_GetError();
            return nullptr;
        }
        if (decodePngInto(path, w, h, out->pixels, out->pitch, opaque, why)) return out;
        SDL_FreeSurface(out);
        if (why != "not a PNG file") return nullptr;
    }
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        why = IMG_GetError();
        return nullptr;
    }
    if (s->w != w || s->h != h) {
        SDL_FreeSurface(s);
        why = "its size is not the one its header gave";
        return nullptr;
    }
    const bool noAlpha = s->format->Amask == 0 && !SDL_HasColorKey(s);
    SDL_Surface* argb = commonToArgb(s, opaque);
    if (argb) {
        SDL_FreeSurface(s);
        return argb;
    }
    argb = toArgb(s);
    if (argb) opaque = noAlpha || everyPixelOpaque(argb);
    else why = SDL_GetError();
    return argb;
}

bool softwareRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool tooLarge(int w, int h) {
    return w <= 0 || h <= 0 || w > TextureBackend::kMaxSide || h > TextureBackend::kMaxSide;
}

Texture* remember(const std::string& key, Texture* tex) {
    if (!tex) return nullptr;
    // The renderer's copy is made when the picture is first drawn (never, for one
    // that is not: --fast draws only the frames a screenshot needs).
    if (key.empty()) {
        tex->autorelease();
        return tex;
    }
    cache().entries[key] = tex;  // the creator's reference becomes the cache's
    return tex;
}

// The largest single allocation a decoder of outside picture data may make: the
// pixels of the largest picture taken from outside, and some room for row padding.
constexpr std::size_t kMaxDecodeBytes =
    std::size_t(TextureCache::kMaxOutsideSide) * TextureCache::kMaxOutsideSide * 4 + (std::size_t(1) << 20);

bool outsideTooLarge(int64_t w, int64_t h) {
    return w > TextureCache::kMaxOutsideSide || h > TextureCache::kMaxOutsideSide;
}

// Encoded pictures name their size in the header: refuse large sizes before
// decoding, so hostile bytes cannot make a decoder allocate gigabytes.
bool declaredTooLarge(const std::vector<uint8_t>& b) {
    auto size = declaredImageSize(b.data(), b.size());
    return size && outsideTooLarge(size->width, size->height);
}

// Picture data from outside (delivered house ads) is decoded only as PNG, JPEG or
// WebP. The loader's other readers are not for untrusted bytes: its GIF reader
// frees a wild pointer on some malformed files, and BMP and XCF headers make it
// reserve gigabytes (XCF then crashes).
SDL_Surface* decodeOutsidePicture(SDL_RWops* rw) {
    if (IMG_isPNG(rw)) return IMG_LoadPNG_RW(rw);
    if (IMG_isJPG(rw)) return IMG_LoadJPG_RW(rw);
    if (IMG_isWEBP(rw)) return IMG_LoadWEBP_RW(rw);
    IMG_SetError("not a PNG, JPEG or WebP picture");
    return nullptr;
}

}  // namespace

namespace {

void dropHandle(Texture* t, void*& handle) {
    if (!handle) return;
    SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
    handle = nullptr;
    g_handleBytes -= bytesOf(t);
}

}  // namespace

Texture::~Texture() {
    liveTextures().erase(this);
    dropHandle(this, handle_);
    if (pixels_) SDL_FreeSurface(static_cast<SDL_Surface*>(pixels_));
}

Texture* TextureBackend::fromSurface(SDL_Surface* surface, const std::string& path, bool isPlaceholder,
                                     bool fromFile) {
    if (!surface) return nullptr;
    if (tooLarge(surface->w, surface->h)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // A picture without an alpha channel (and without a colour key) is opaque
    // by its format; one with alpha is looked at.
    const bool noAlpha = surface->format->Amask == 0 && !SDL_HasColorKey(surface);
    bool opaque = false;
    SDL_Surface* argb = commonToArgb(surface, opaque);
    if (argb) {
        SDL_FreeSurface(surface);
    } else {
        argb = toArgb(surface);
        if (!argb) return nullptr;
        opaque = noAlpha || everyPixelOpaque(argb);
    }
    return new TextureImpl(argb, path, isPlaceholder, opaque, fromFile);
}

Texture* TextureBackend::placeholder(const std::string& name, int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    return fromSurface(s, name, true);
}

Texture* TextureBackend::blank(int width, int height, const std::string& name) {
    if (tooLarge(width, height)) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    return fromSurface(s, name, false);
}

void TextureBackend::writePixels(Texture* tex, int x, int y, const SDL_Surface* from) {
    SDL_Surface* to = surface(tex);
    if (!to || !from || x < 0 || y < 0 || x + from->w > to->w || y + from->h > to->h) return;
    for (int row = 0; row < from->h; ++row)
        SDL_memcpy(static_cast<uint8_t*>(to->pixels) + static_cast<std::ptrdiff_t>(y + row) * to->pitch + x * 4,
                   static_cast<const uint8_t*>(from->pixels) + static_cast<std::ptrdiff_t>(row) * from->pitch,
                   static_cast<std::size_t>(from->w) * 4);
    if (tex->handle_) {
        const SDL_Rect at{x, y, from->w, from->h};
        SDL_UpdateTexture(static_cast<SDL_Texture*>(tex->handle_), &at,
                          static_cast<const uint8_t*>(to->pixels) + static_cast<std::ptrdiff_t>(y) * to->pitch + x * 4,
                          to->pitch);
    }
}

SDL_Texture* TextureBackend::sdlTexture(Texture* tex, SDL_Renderer* renderer) {
    if (!tex || !renderer) return nullptr;
    tex->lastUse_ = ++g_uses;
    if (tex->handle_ && tex->owner_ == renderer) {
        tex->lastDrawn_ = g_frame;
        return static_cast<SDL_Texture*>(tex->handle_);
    }
    dropHandle(tex, tex->handle_);
    SDL_Texture* t = nullptr;
    if (!tex->pixels_ && tex->fromFile_ && pngDecoderBuilt() && softwareRenderer(renderer)) {
        // The software renderer's copy is plain memory: the file is decoded into it,
        // so the picture is never held twice. A file that does not decode there is
        // left to decode() below, which says why.
        t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tex->width_,
                              tex->height_);
        void* pixels = nullptr;
        int pitch = 0;
        bool opaque = false;
        std::string why;
        if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
            const bool ok = decodePngInto(tex->path_, tex->width_, tex->height_, pixels, pitch, opaque, why);
            SDL_UnlockTexture(t);
            if (ok) {
                tex->opaque_ = opaque;
                tex->decoded_ = true;
            } else {
                SDL_DestroyTexture(t);
                t = nullptr;
            }
        } else if (t) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
    if (!t) {
        if (!tex->pixels_ && tex->fromFile_ && !TextureBackend::decode(tex)) return nullptr;
        if (!tex->pixels_) return nullptr;
        t = SDL_CreateTextureFromSurface(renderer, surface(tex));
    }
    if (!t) {
        log("Texture: cannot upload '%s': %s", tex->path_.c_str(), SDL_GetError());
        // Forget the pixels so the failure is logged once, not every frame.
        SDL_FreeSurface(surface(tex));
        tex->pixels_ = nullptr;
        tex->fromFile_ = false;
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    tex->handle_ = t;
    tex->owner_ = renderer;
    tex->lastDrawn_ = g_frame;
    g_handleBytes += bytesOf(tex);
    // The renderer has its own copy now; a picture from a file can be read again.
    if (tex->fromFile_) {
        SDL_FreeSurface(surface(tex));
        tex->pixels_ = nullptr;
    }
    return t;
}

bool TextureBackend::decode(Texture* tex) {
    if (!tex || tex->pixels_ || !tex->fromFile_) return tex && tex->pixels_;
    bool opaque = false;
    std::string why;
    if (SDL_Surface* s = decodeFile(tex->path_, tex->width_, tex->height_, opaque, why)) {
        tex->pixels_ = s;
        tex->opaque_ = opaque;
        tex->decoded_ = true;
        return true;
    }
    tex->fromFile_ = false;  // logged once, not every frame
    if (tex->decoded_) {
        // Drawn before: the file changed under the running game.
        log("Texture: cannot read '%s' again (%s); it is no longer drawn", tex->path_.c_str(), why.c_str());
        return false;
    }
    // Damaged behind a sound header: the magenta stand-in, at the size it declared.
    log("Texture: cannot decode '%s' (%s), drawing a placeholder", tex->path_.c_str(), why.c_str());
    SDL_Surface* magenta = SDL_CreateRGBSurfaceWithFormat(0, tex->width_, tex->height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!magenta) return false;
    SDL_FillRect(magenta, nullptr, SDL_MapRGBA(magenta->format, 255, 0, 255, 255));
    tex->pixels_ = magenta;
    tex->placeholder_ = true;
    tex->opaque_ = true;
    tex->decoded_ = true;
    return true;
}

void TextureBackend::dropAllHandles() {
    for (Texture* t : liveTextures()) {
        dropHandle(t, t->handle_);
        t->owner_ = nullptr;
    }
}

std::size_t TextureBackend::handleBytes() { return g_handleBytes; }

void TextureBackend::setBudgetBytes(std::size_t bytes) { g_budgetBytes = bytes; }

std::size_t TextureBackend::budgetBytes() { return g_budgetBytes; }

std::size_t TextureBackend::pixelBytes() {
    std::size_t bytes = 0;
    for (const Texture* t : liveTextures())
        if (t->pixels_) bytes += bytesOf(t);
    return bytes;
}

std::size_t TextureBackend::bytesInMemory() { return g_handleBytes + pixelBytes(); }

void TextureBackend::endFrame() {
    const std::uint64_t ended = g_frame++;
    if (g_handleBytes == 0) return;
    const std::size_t kept = pixelBytes();  // decoded pixels the renderer's copies cannot free
    if (g_handleBytes + kept <= g_budgetBytes) return;
    std::vector<Texture*> idle;
    for (Texture* t : liveTextures())
        if (t->handle_ && t->lastDrawn_ < ended) idle.push_back(t);
    std::sort(idle.begin(), idle.end(), [](const Texture* a, const Texture* b) { return a->lastDrawn_ < b->lastDrawn_; });
    for (Texture* t : idle) {
        if (g_handleBytes + kept <= g_budgetBytes) break;
        // A picture made in memory keeps its pixels, so only the copy goes.
        dropHandle(t, t->handle_);
        t->owner_ = nullptr;
    }
}

TextureCache& TextureCache::instance() {
    static auto* c = new TextureCache();
    return *c;
}

namespace {

std::optional<std::pair<int, int>> usableSize(const std::string& path) {
    auto size = fileImageSize(path);
    if (!size) return std::nullopt;
    const int w = static_cast<int>(std::min<int64_t>(size->width, INT32_MAX));
    const int h = static_cast<int>(std::min<int64_t>(size->height, INT32_MAX));
    if (tooLarge(w, h)) return std::nullopt;
    return std::make_pair(w, h);
}

// The half-size picture of `full`, or empty when there is none: the same path
// under the 1x/ folder of the search path that holds it (the deepest, as an asset
// folder is searched as itself and as its res/), whether it was asked for by name
// or by its full path (a bitmap font's pages).
std::string halfPictureFor(const std::string& full) {
    const std::string* folder = nullptr;
    for (const std::string& dir : FileUtils::instance().getSearchPaths())
        if (full.size() > dir.size() && full.compare(0, dir.size(), dir) == 0 && (!folder || dir.size() > folder->size()))
            folder = &dir;
    if (!folder) return {};
    const std::string rel = full.substr(folder->size());
    if (rel.rfind(TextureCache::kHalfSetFolder, 0) == 0) return {};  // asked for a half picture itself
    std::string half = *folder + TextureCache::kHalfSetFolder + rel;
    SDL_RWops* rw = SDL_RWFromFile(half.c_str(), "rb");
    if (!rw) return {};
    SDL_RWclose(rw);
    return half;
}

// The cache key (full or half-size path) each name was last found under, so that
// asking again for a picture the cache holds looks at no file. Forgotten when the
// search paths or the set change; a key no longer cached is looked up anew.
struct FoundUnder {
    std::vector<std::string> searchPaths;
    bool halfSet = false;
    std::unordered_map<std::string, std::string> keys;
};

FoundUnder& foundUnder() {
    static auto* f = new FoundUnder();
    const std::vector<std::string>& paths = FileUtils::instance().getSearchPaths();
    if (f->halfSet != g_halfSet || f->searchPaths != paths) {
        f->searchPaths = paths;
        f->halfSet = g_halfSet;
        f->keys.clear();
    }
    return *f;
}

// The texture for `name` by its files: its half-size picture or the full one, from
// the cache when held, else read (or a placeholder).
Texture* findImage(const TextureCache& cache, const std::string& name) {
    std::string full = FileUtils::instance().fullPathForFilename(name);
    if (full.empty()) {
        warn("Texture: cannot find '%s', drawing a placeholder", name.c_str());
        return remember(name, TextureBackend::placeholder(name));
    }
    if (g_halfSet) {
        // Drawn at the full picture's size; a half picture that cannot be read is
        // passed over for the full one.
        if (std::string half = halfPictureFor(full); !half.empty()) {
            if (auto* hit = cache.getTextureForKey(half)) return hit;
            auto halfSize = usableSize(half);
            auto fullSize = halfSize ? usableSize(full) : std::nullopt;
            if (halfSize && fullSize)
                return remember(half, new TextureImpl(half, halfSize->first, halfSize->second, fullSize->first,
                                                      fullSize->second));
            static auto* told = new std::unordered_set<std::string>();
            if (!halfSize && told->insert(half).second)
                log("Texture: the half-size '%s' has no readable size, the full-size picture is drawn", half.c_str());
        }
    }
    if (auto* hit = cache.getTextureForKey(full)) return hit;
    if (auto size = usableSize(full))
        return remember(full, new TextureImpl(full, size->first, size->second, size->first, size->second));
    // A header that names no size (another format, or a damaged one): decoded now.
    SDL_Surface* s = IMG_Load(full.c_str());
    Texture* tex = s ? TextureBackend::fromSurface(s, full, false, true) : nullptr;
    if (!tex) {
        warn("Texture: cannot decode '%s' (%s), drawing a placeholder", full.c_str(), s ? "too large" : IMG_GetError());
        return remember(full, TextureBackend::placeholder(full));
    }
    return remember(full, tex);
}

}  // namespace

void TextureCache::setHalfSet(bool half) { g_halfSet = half; }

bool TextureCache::halfSet() const { return g_halfSet; }

Texture* TextureCache::addImage(const std::string& name) {
    if (auto* hit = getTextureForKey(name)) return hit;
    FoundUnder& found = foundUnder();
    if (auto it = found.keys.find(name); it != found.keys.end())
        if (auto* hit = getTextureForKey(it->second)) return hit;
    Texture* tex = findImage(*this, name);
    if (tex && tex->getPath() != name) found.keys[name] = tex->getPath();
    return tex;
}

Texture* TextureCache::addImageData(const std::vector<uint8_t>& bytes, const std::string& key) {
    if (!key.empty())
        if (auto* hit = getTextureForKey(key)) return hit;
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        log("Texture: no picture data%s%s", key.empty() ? "" : " for ", key.c_str());
        return nullptr;
    }
    if (declaredTooLarge(bytes)) {
        log("Texture: picture data%s%s is too large to show", key.empty() ? "" : " for ", key.c_str());
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    {
        DecodeLimit limit(kMaxDecodeBytes);
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        s = rw ? decodeOutsidePicture(rw) : nullptr;
        if (rw) SDL_RWclose(rw);
    }
    if (s && outsideTooLarge(s->w, s->h)) {
        log("Texture: picture data%s%s is too large to show (%dx%d)", key.empty() ? "" : " for ", key.c_str(), s->w,
            s->h);
        SDL_FreeSurface(s);
        return nullptr;
    }
    Texture* tex = s ? TextureBackend::fromSurface(s, key, false) : nullptr;
    if (!tex) {
        log("Texture: picture data%s%s does not decode (%zu bytes): %s", key.empty() ? "" : " for ", key.c_str(),
            bytes.size(), s ? "too large" : IMG_GetError());
        return nullptr;
    }
    return remember(key, tex);
}

Texture* TextureCache::addRGBA(const uint8_t* pixels, int width, int height, const std::string& key) {
    if (!key.empty())
        if (auto* hit = getTextureForKey(key)) return hit;
    if (!pixels || tooLarge(width, height)) {
        log("Texture: bad pixel block %dx%d%s%s", width, height, key.empty() ? "" : " for ", key.c_str());
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y)
        SDL_memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                   pixels + static_cast<std::ptrdiff_t>(y) * width * 4, static_cast<std::size_t>(width) * 4);
    Texture* tex = TextureBackend::fromSurface(s, key, false);
    return tex ? remember(key, tex) : nullptr;
}

bool TextureCache::decode(Texture* tex) { return TextureBackend::decode(tex); }

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto& e = cache().entries;
    auto it = e.find(key);
    return it == e.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto& e = cache().entries;
    auto it = e.find(key);
    if (it == e.end()) return;
    Texture* t = it->second;
    e.erase(it);
    t->release();
}

std::size_t TextureCache::removeUnusedTextures(std::size_t keepBytes) {
    std::size_t inMemory = TextureBackend::bytesInMemory();
    if (inMemory <= keepBytes) return 0;
    auto& e = cache().entries;
    std::vector<std::map<std::string, Texture*>::iterator> unused;
    for (auto it = e.begin(); it != e.end(); ++it)
        if (it->second->getReferenceCount() == 1 && !it->second->isPlaceholder()) unused.push_back(it);
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) {
        return a->second->lastUse_ < b->second->lastUse_;
    });
    std::size_t removed = 0;
    for (auto it : unused) {
        if (inMemory <= keepBytes) break;
        Texture* t = it->second;
        inMemory -= (t->handle_ ? bytesOf(t) : 0) + (t->pixels_ ? bytesOf(t) : 0);
        e.erase(it);
        t->release();
        ++removed;
    }
    return removed;
}

void TextureCache::removeAll() {
    auto entries = std::move(cache().entries);
    cache().entries.clear();
    for (auto& [key, tex] : entries) tex->release();
}

std::size_t TextureCache::size() const { return cache().entries.size(); }

}  // namespace zw
