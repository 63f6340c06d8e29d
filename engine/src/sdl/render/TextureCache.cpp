// Texture loading (SDL_image) and the cache keyed by full path. Pixels are
// decoded to a surface at once, so a texture knows its size before any renderer
// exists; the GPU copy is made when it is first drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <unordered_set>

#include "sdl/render/DecodeLimit.h"
#include "sdl/render/ImageHeader.h"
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

class TextureImpl : public Texture {
public:
    TextureImpl(SDL_Surface* s, const std::string& path, bool placeholder, bool opaque) {
        width_ = s->w;
        height_ = s->h;
        pixels_ = s;
        path_ = path;
        placeholder_ = placeholder;
        opaque_ = opaque;
        static std::uint64_t made = 0;
        serial_ = ++made;
        liveTextures().insert(this);
    }
};

bool tooLarge(int w, int h) {
    return w <= 0 || h <= 0 || w > TextureBackend::kMaxSide || h > TextureBackend::kMaxSide;
}

Texture* remember(const std::string& key, Texture* tex) {
    if (!tex) return nullptr;
    if (key.empty()) {
        tex->autorelease();
        return tex;
    }
    cache().entries[key] = tex;  // the creator's reference becomes the cache's
    return tex;
}

// The largest single allocation a decoder of picture data may make: the pixels of
// the largest texture, and some room for row padding.
constexpr std::size_t kMaxDecodeBytes =
    std::size_t(TextureBackend::kMaxSide) * TextureBackend::kMaxSide * 4 + (std::size_t(1) << 20);

// Encoded pictures name their size in the header: refuse absurd sizes before
// decoding, so hostile bytes cannot make a decoder allocate gigabytes.
bool declaredTooLarge(const std::vector<uint8_t>& b) {
    auto size = declaredImageSize(b.data(), b.size());
    return size && (size->width > TextureBackend::kMaxSide || size->height > TextureBackend::kMaxSide);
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

Texture::~Texture() {
    liveTextures().erase(this);
    if (handle_) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle_));
    if (pixels_) SDL_FreeSurface(static_cast<SDL_Surface*>(pixels_));
}

Texture* TextureBackend::fromSurface(SDL_Surface* surface, const std::string& path, bool isPlaceholder) {
    if (!surface) return nullptr;
    if (tooLarge(surface->w, surface->h)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // A picture without an alpha channel (and without a colour key) is opaque
    // by its format; one with alpha is looked at.
    const bool noAlpha = surface->format->Amask == 0 && !SDL_HasColorKey(surface);
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != surface) SDL_FreeSurface(surface);
    if (!argb) return nullptr;
    return new TextureImpl(argb, path, isPlaceholder, noAlpha || everyPixelOpaque(argb));
}

Texture* TextureBackend::placeholder(const std::string& name, int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    return fromSurface(s, name, true);
}

SDL_Texture* TextureBackend::sdlTexture(Texture* tex, SDL_Renderer* renderer) {
    if (!tex || !renderer || !tex->pixels_) return nullptr;
    if (tex->handle_ && tex->owner_ == renderer) return static_cast<SDL_Texture*>(tex->handle_);
    if (tex->handle_) SDL_DestroyTexture(static_cast<SDL_Texture*>(tex->handle_));
    tex->handle_ = nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface(tex));
    if (!t) {
        log("Texture: cannot upload '%s': %s", tex->path_.c_str(), SDL_GetError());
        // Forget the pixels so the failure is logged once, not every frame.
        SDL_FreeSurface(surface(tex));
        tex->pixels_ = nullptr;
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    tex->handle_ = t;
    tex->owner_ = renderer;
    return t;
}

void TextureBackend::dropAllHandles() {
    for (Texture* t : liveTextures()) {
        if (t->handle_) SDL_DestroyTexture(static_cast<SDL_Texture*>(t->handle_));
        t->handle_ = nullptr;
        t->owner_ = nullptr;
    }
}

TextureCache& TextureCache::instance() {
    static auto* c = new TextureCache();
    return *c;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (auto* hit = getTextureForKey(name)) return hit;
    std::string full = FileUtils::instance().fullPathForFilename(name);
    if (full.empty()) {
        log("Texture: cannot find '%s', drawing a placeholder", name.c_str());
        return remember(name, TextureBackend::placeholder(name));
    }
    if (auto* hit = getTextureForKey(full)) return hit;
    SDL_Surface* s = IMG_Load(full.c_str());
    Texture* tex = s ? TextureBackend::fromSurface(s, full, false) : nullptr;
    if (!tex) {
        log("Texture: cannot decode '%s' (%s), drawing a placeholder", full.c_str(), s ? "too large" : IMG_GetError());
        return remember(full, TextureBackend::placeholder(full));
    }
    return remember(full, tex);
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

void TextureCache::removeAll() {
    auto entries = std::move(cache().entries);
    cache().entries.clear();
    for (auto& [key, tex] : entries) tex->release();
}

std::size_t TextureCache::size() const { return cache().entries.size(); }

}  // namespace zw
