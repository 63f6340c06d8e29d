// The SDL renderer backend: turns the director's draw list into SDL calls. World
// space is design units with y up; SDL wants y down, so every y becomes
// (design height - y). Axis-aligned quads of one colour are copied or filled;
// everything else goes through SDL_RenderGeometry.
#include "sdl/render/SdlBackend.h"

#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "sdl/render/TextureBackend.h"
#include "zw/Director.h"
#include "zw/DrawList.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Printable.h"
#include "zw/Scene.h"
#include "zw/Screenshot.h"
#include "zw/Texture.h"

namespace zw::sdl {
namespace {

struct ShotRequest {
    std::string fullPath;
    Screenshot::Callback done;
};

// What the headless picture shows: the draw list it was last drawn from, its
// textures named by serial. A frame that would draw the same again is skipped.
class ShownFrame {
public:
    bool matches(const DrawList& list) const {
        if (!valid_ || list.vertices().size() != vertices_.size() || list.indices().size() != indices_.size() ||
            list.batches().size() != batches_.size())
            return false;
        for (std::size_t i = 0; i < batches_.size(); ++i)
            if (!(key(list.batches()[i]) == batches_[i])) return false;
        static_assert(sizeof(Vertex) == 5 * sizeof(float), "vertices compare as bytes");
        if (vertices_.empty()) return indices_.empty();  // (no memcmp on the null data of empty lists)
        return std::memcmp(list.vertices().data(), vertices_.data(), vertices_.size() * sizeof(Vertex)) == 0 &&
               (indices_.empty() ||
                std::memcmp(list.indices().data(), indices_.data(), indices_.size() * sizeof(uint32_t)) == 0);
    }
    void take(const DrawList& list) {
        vertices_.assign(list.vertices().begin(), list.vertices().end());
        indices_.assign(list.indices().begin(), list.indices().end());
        batches_.clear();
        for (const DrawBatch& b : list.batches()) batches_.push_back(key(b));
        valid_ = true;
    }
    void forget() { valid_ = false; }

private:
    struct Key {
        std::uint64_t texture;
        uint32_t firstIndex, indexCount, firstVertex, vertexCount;
        bool aligned;
        bool operator==(const Key& o) const {
            return texture == o.texture && firstIndex == o.firstIndex && indexCount == o.indexCount &&
                   firstVertex == o.firstVertex && vertexCount == o.vertexCount && aligned == o.aligned;
        }
    };
    static Key key(const DrawBatch& b) {
        return {TextureBackend::serial(b.texture), b.firstIndex, b.indexCount, b.firstVertex, b.vertexCount,
                b.axisAlignedQuad};
    }
    bool valid_ = false;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Key> batches_;
};

// The headless software renderer scales a picture by stretching it into a
// temporary picture and blitting that, every time it is drawn. A picture drawn
// at the same size frame after frame (a background, the clouds of the sky) is
// stretched once into a texture of that size here, by the renderer itself, and
// then copied 1:1: the same pixels for a fraction of the work.
class ScaledCopies {
public:
    // A texture holding `src` of `tex` stretched to w x h, or nullptr (draw it
    // scaled as usual). Made the second frame in a row the same size is asked for.
    SDL_Texture* find(SDL_Renderer* r, Texture* tex, const SDL_Rect& src, int w, int h) {
        const Key key{TextureBackend::serial(tex), src.x, src.y, src.w, src.h, w, h};
        for (Entry& e : entries_)
            if (e.key == key) {
                e.lastFrame = frame_;
                return e.texture;
            }
        const auto bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        if (bytes > kBudget) return nullptr;
        bool askedBefore = false;
        for (const Key& k : askedLastFrame_) askedBefore = askedBefore || k == key;
        if (!askedBefore) {
            asked_.push_back(key);
            return nullptr;
        }
        SDL_Texture* t = TextureBackend::sdlTexture(tex, r);
        if (!t) return nullptr;
        while (bytes_ + bytes > kBudget && !entries_.empty()) dropLeastRecent();
        SDL_Texture* out = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!out) return nullptr;
        SDL_Texture* previous = SDL_GetRenderTarget(r);
        if (SDL_SetRenderTarget(r, out) != 0) {
            SDL_DestroyTexture(out);
            return nullptr;
        }
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        const SDL_Rect whole{0, 0, w, h};
        SDL_RenderCopy(r, t, &src, &whole);
        SDL_SetRenderTarget(r, previous);
        SDL_SetTextureScaleMode(out, SDL_ScaleModeLinear);
        entries_.push_back({key, out, frame_, bytes});
        bytes_ += bytes;
        return out;
    }

    // After each frame: what was asked for is remembered for one frame, and
    // copies not drawn for a second are dropped.
    void endFrame() {
        askedLastFrame_.swap(asked_);
        asked_.clear();
        ++frame_;
        for (std::size_t i = 0; i < entries_.size();) {
            if (frame_ - entries_[i].lastFrame > kKeepFrames) drop(i);
            else ++i;
        }
    }

    // Before the renderer the copies belong to goes away.
    void clear() {
        while (!entries_.empty()) drop(entries_.size() - 1);
        asked_.clear();
        askedLastFrame_.clear();
    }

private:
    struct Key {
        std::uint64_t texture;
        int x, y, sw, sh, w, h;
        bool operator==(const Key& o) const {
            return texture == o.texture && x == o.x && y == o.y && sw == o.sw && sh == o.sh && w == o.w && h == o.h;
        }
    };
    struct Entry {
        Key key;
        SDL_Texture* texture;
        std::uint64_t lastFrame;
        std::size_t bytes;
    };
    static constexpr std::size_t kBudget = std::size_t(24) << 20;
    static constexpr std::uint64_t kKeepFrames = 60;

    void drop(std::size_t i) {
        SDL_DestroyTexture(entries_[i].texture);
        bytes_ -= entries_[i].bytes;
        entries_[i] = entries_.back();
        entries_.pop_back();
    }
    void dropLeastRecent() {
        std::size_t oldest = 0;
        for (std::size_t i = 1; i < entries_.size(); ++i)
            if (entries_[i].lastFrame < entries_[oldest].lastFrame) oldest = i;
        drop(oldest);
    }

    std::vector<Entry> entries_;
    std::vector<Key> asked_, askedLastFrame_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
};

struct Backend {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target, else nullptr
    bool software = false;
    DrawList list;
    ShownFrame shown;  // headless only
    ScaledCopies scaled;  // headless only
    const Scene* lastScene = nullptr;  // running when the last frame was drawn (compared, never used)
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    std::vector<ShotRequest> shots;
};

Backend& backend() {
    static auto* b = new Backend();
    return *b;
}

SDL_Color toSdl(Color4B c) { return {c.r, c.g, c.b, c.a}; }

bool invisible(const DrawList& list, const DrawBatch& b) {
    const auto& v = list.vertices();
    for (uint32_t i = b.firstVertex; i < b.firstVertex + b.vertexCount; ++i)
        if (v[i].color.a != 0) return false;
    return true;
}

bool integral(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// Blending costs the software renderer most of its time and changes nothing
// where the source is fully opaque: an opaque colour, and an opaque picture
// drawn at full opacity, are drawn as plain writes.
SDL_BlendMode blendFor(const Texture* tex, bool opaqueColours) {
    return opaqueColours && (!tex || tex->isOpaque()) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

bool opaqueColours(const DrawList& list, const DrawBatch& b) {
    const auto& v = list.vertices();
    for (uint32_t i = b.firstVertex; i < b.firstVertex + b.vertexCount; ++i)
        if (v[i].color.a != 255) return false;
    return true;
}

void drawGeometry(Backend& be, const DrawList& list, const DrawBatch& b, SDL_Texture* t, float height) {
    const auto& v = list.vertices();
    be.verts.resize(b.vertexCount);
    for (uint32_t i = 0; i < b.vertexCount; ++i) {
        const Vertex& s = v[b.firstVertex + i];
        be.verts[i] = {{s.pos.x, height - s.pos.y}, toSdl(s.color), {s.uv.x, s.uv.y}};
    }
    const auto& idx = list.indices();
    be.indices.clear();
    for (uint32_t i = 0; i < b.indexCount; ++i) {
        // SDL's software renderer turns pairs of triangles that form an upright
        // rectangle into a plain copy, and gets quarter-turned pictures transposed
        // there; a zero-area triangle between each pair keeps them triangles.
        if (be.software && i > 0 && i % 3 == 0) be.indices.insert(be.indices.end(), 3, be.indices.back());
        be.indices.push_back(static_cast<int>(idx[b.firstIndex + i] - b.firstVertex));
    }
    const SDL_BlendMode blend = blendFor(b.texture, opaqueColours(list, b));
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, blend);
    } else {
        SDL_SetRenderDrawBlendMode(be.renderer, blend);
    }
    SDL_RenderGeometry(be.renderer, t, be.verts.data(), static_cast<int>(b.vertexCount), be.indices.data(),
                       static_cast<int>(be.indices.size()));
}

// Returns false when the quad is better left to the triangle path (a source
// rectangle that does not fall on whole texels).
bool drawAlignedQuad(Backend& be, const DrawList& list, const DrawBatch& b, uint32_t firstVertex, float height) {
    const Vertex* q = &list.vertices()[firstVertex];  // bottom-left, bottom-right, top-right, top-left
    float x0 = std::min(q[0].pos.x, q[1].pos.x), x1 = std::max(q[0].pos.x, q[1].pos.x);
    float y0 = std::min(q[0].pos.y, q[3].pos.y), y1 = std::max(q[0].pos.y, q[3].pos.y);
    SDL_FRect dst{x0, height - y1, x1 - x0, y1 - y0};
    Color4B c = q[0].color;
    Texture* tex = b.texture;
    if (!tex) {
        SDL_SetRenderDrawBlendMode(be.renderer, blendFor(nullptr, c.a == 255));
        SDL_SetRenderDrawColor(be.renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(be.renderer, &dst);
        return true;
    }
    auto tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    float uL = q[0].uv.x, uR = q[1].uv.x, vB = q[0].uv.y, vT = q[3].uv.y;
    float sx = std::min(uL, uR) * tw, sy = std::min(vB, vT) * th;
    float sw = std::fabs(uR - uL) * tw, sh = std::fabs(vB - vT) * th;
    if (!integral(sx) || !integral(sy) || !integral(sw) || !integral(sh) || sx < -0.5f || sy < -0.5f ||
        sx + sw > tw + 0.5f || sy + sh > th + 0.5f)
        return false;
    SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                 static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    if (src.w <= 0 || src.h <= 0) return true;
    int flip = SDL_FLIP_NONE;
    if ((q[1].pos.x - q[0].pos.x) * (uR - uL) < 0.f) flip |= SDL_FLIP_HORIZONTAL;
    if ((q[3].pos.y - q[0].pos.y) * (vT - vB) > 0.f) flip |= SDL_FLIP_VERTICAL;
    // SDL's software renderer places a copy on the whole pixels its rectangle
    // truncates to; headless it draws at scale 1 with no viewport offset. A copy
    // drawn from a stretched one leaves the picture itself undrawn, so the
    // texture budget may let it go.
    SDL_Texture* t = nullptr;
    if (be.surface && flip == SDL_FLIP_NONE) {
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        if ((w != src.w || h != src.h) && w > 0 && h > 0)
            if (SDL_Texture* scaled = be.scaled.find(be.renderer, tex, src, w, h)) {
                t = scaled;
                src = {0, 0, w, h};
            }
    }
    if (!t) t = TextureBackend::sdlTexture(tex, be.renderer);
    if (!t) return true;  // nothing to draw it with (logged once)
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_SetTextureBlendMode(t, blendFor(tex, c.a == 255));
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(be.renderer, t, &src, &dst);  // the software renderer's quickest path
    else
        SDL_RenderCopyExF(be.renderer, t, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

// Each quad of an upright batch is copied or filled, or else drawn as its two
// triangles.
void drawAlignedQuads(Backend& be, const DrawList& list, const DrawBatch& b, float height) {
    for (uint32_t v = b.firstVertex; v + 4 <= b.firstVertex + b.vertexCount; v += 4) {
        const Vertex* q = &list.vertices()[v];
        if (q[0].color.a == 0 || drawAlignedQuad(be, list, b, v, height)) continue;
        SDL_Texture* t = b.texture ? TextureBackend::sdlTexture(b.texture, be.renderer) : nullptr;
        if (b.texture && !t) continue;
        DrawBatch one = b;
        one.firstVertex = v;
        one.vertexCount = 4;
        one.firstIndex = b.firstIndex + (v - b.firstVertex) / 4 * 6;
        one.indexCount = 6;
        drawGeometry(be, list, one, t, height);
    }
}

void submit(Backend& be, const DrawList& list) {
    float height = Director::instance().getWinSize().height;
    for (const DrawBatch& b : list.batches()) {
        if (b.indexCount == 0 || invisible(list, b)) continue;
        if (b.axisAlignedQuad) {
            drawAlignedQuads(be, list, b, height);
            continue;
        }
        SDL_Texture* t = b.texture ? TextureBackend::sdlTexture(b.texture, be.renderer) : nullptr;
        if (b.texture && !t) continue;
        drawGeometry(be, list, b, t, height);
    }
}

// True when the first thing drawn is an opaque upright quad over the whole
// headless picture, so clearing it first would be wasted.
bool firstDrawCoversTarget(const Backend& be, const DrawList& list) {
    if (!be.surface) return false;  // a window's clear also blanks the letterbox bars
    for (const DrawBatch& b : list.batches()) {
        if (b.indexCount == 0 || invisible(list, b)) continue;
        if (!b.axisAlignedQuad || b.vertexCount != 4) return false;
        // Its pixels first: a picture's opacity is known once it is decoded.
        if (b.texture && !b.texture->handle() && !TextureBackend::sdlTexture(b.texture, be.renderer)) return false;
        if (blendFor(b.texture, opaqueColours(list, b)) != SDL_BLENDMODE_NONE) return false;
        const Vertex* q = &list.vertices()[b.firstVertex];
        float x0 = std::min(q[0].pos.x, q[1].pos.x), x1 = std::max(q[0].pos.x, q[1].pos.x);
        float y0 = std::min(q[0].pos.y, q[3].pos.y), y1 = std::max(q[0].pos.y, q[3].pos.y);
        return x0 <= 0.f && y0 <= 0.f && x1 >= static_cast<float>(be.surface->w) &&
               y1 >= static_cast<float>(be.surface->h);
    }
    return false;
}

// Draws the director's frame. On screen (the headless picture or the window), a
// frame that would draw exactly what the screen shows is not drawn: false. The
// headless picture keeps what was drawn, and a window keeps showing the last
// frame presented until it is told to redraw (redrawNextFrame).
// The first frame of a new scene: while the pictures in memory pass the texture
// budget, those no scene uses now are let go, the least recently used first.
void sweepAfterSceneChange(Backend& be) {
    const Scene* running = Director::instance().getRunningScene();
    if (running == be.lastScene) return;
    if (be.lastScene) TextureCache::instance().removeUnusedTextures(TextureBackend::budgetBytes());
    be.lastScene = running;
}

bool renderFrame(Backend& be, bool onScreen) {
    if (onScreen) sweepAfterSceneChange(be);
    be.list.clear();
    Director::instance().visitFrame(be.list);
    if (onScreen && be.shown.matches(be.list)) return false;
    if (!onScreen || !firstDrawCoversTarget(be, be.list)) {
        SDL_SetRenderDrawColor(be.renderer, 0, 0, 0, 255);
        SDL_RenderClear(be.renderer);
    }
    submit(be, be.list);
    if (onScreen) {
        be.shown.take(be.list);
        if (be.surface) be.scaled.endFrame();
        TextureBackend::endFrame();
    }
    return true;
}

// What the screen shows, as an ARGB8888 surface of the design size (headless: the
// target itself; in a window the frame is drawn again into a texture of that size,
// so the picture does not depend on the window's scaling).
SDL_Surface* capturePixels(Backend& be) {
    if (be.surface) {
        SDL_RenderFlush(be.renderer);
        return SDL_ConvertSurfaceFormat(be.surface, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    const Size design = Director::instance().getWinSize();
    int w = static_cast<int>(std::lround(design.width)), h = static_cast<int>(std::lround(design.height));
    SDL_Texture* target = SDL_RenderTargetSupported(be.renderer)
                              ? SDL_CreateTexture(be.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                              : nullptr;
    if (target && SDL_SetRenderTarget(be.renderer, target) == 0) {
        renderFrame(be, false);
    } else {
        if (target) SDL_DestroyTexture(target);
        target = nullptr;
        SDL_GetRendererOutputSize(be.renderer, &w, &h);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = s && SDL_RenderReadPixels(be.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (target) {
        SDL_SetRenderTarget(be.renderer, nullptr);
        SDL_DestroyTexture(target);
    }
    if (!ok && s) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return s;
}

// An SDL_RWops that appends to a byte vector, so the PNG can be written with an
// atomic replace instead of straight into the final file.
SDL_RWops* vectorWriter(std::vector<uint8_t>* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = out;
    rw->hidden.unknown.data2 = nullptr;  // position, as an integer in a pointer
    rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* c, Sint64 off, int whence) -> Sint64 {
        auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
        auto pos = static_cast<Sint64>(reinterpret_cast<intptr_t>(c->hidden.unknown.data2));
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? pos : static_cast<Sint64>(v->size());
        Sint64 next = base + off;
        if (next < 0) return -1;
        c->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(next));
        return next;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
        auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
        auto pos = static_cast<size_t>(reinterpret_cast<intptr_t>(c->hidden.unknown.data2));
        size_t n = size * num;
        if (v->size() < pos + n) v->resize(pos + n);
        if (n) SDL_memcpy(v->data() + pos, p, n);
        c->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(pos + n));
        return num;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

bool savePng(SDL_Surface* s, const std::string& fullPath) {
    std::vector<uint8_t> bytes;
    SDL_RWops* rw = vectorWriter(&bytes);
    if (!rw || IMG_SavePNG_RW(s, rw, 1) != 0 || bytes.empty()) {
        log("Screenshot: cannot encode '%s': %s", printable(fullPath).c_str(), IMG_GetError());
        return false;
    }
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(fullPath, ec);
    if (ec || !FileUtils::instance().writeDataToFile(bytes, p.string())) {
        log("Screenshot: cannot write '%s'", printable(fullPath).c_str());
        return false;
    }
    return true;
}

bool capture(Backend& be, const std::string& fullPath) {
    if (!be.renderer) {
        log("Screenshot: no renderer, '%s' not written", printable(fullPath).c_str());
        return false;
    }
    SDL_Surface* s = capturePixels(be);
    if (!s) {
        log("Screenshot: cannot read the screen: %s", SDL_GetError());
        return false;
    }
    bool ok = savePng(s, fullPath);
    SDL_FreeSurface(s);
    return ok;
}

void finishShots(Backend& be, bool drawn) {
    if (be.shots.empty()) return;
    auto shots = std::move(be.shots);
    be.shots.clear();
    for (auto& shot : shots) {
        bool ok = drawn && capture(be, shot.fullPath);
        if (shot.done)
            Director::instance().runOnNextFrame([done = std::move(shot.done), ok, path = shot.fullPath] { done(ok, path); });
    }
}

bool plainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

void attachRenderer(SDL_Renderer* renderer, SDL_Surface* surface) {
    Backend& be = backend();
    if (renderer != be.renderer) {
        TextureBackend::dropAllHandles();
        be.scaled.clear();
    }
    if (!renderer) finishShots(be, false);
    be.shown.forget();
    be.renderer = renderer;
    be.surface = renderer ? surface : nullptr;
    SDL_RendererInfo info;
    be.software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* currentRenderer() { return backend().renderer; }

bool drawFrame() {
    Backend& be = backend();
    if (!be.renderer) {
        finishShots(be, false);
        return false;
    }
    // Paused, the scene stands still, but the host overlay may still be moving.
    const Director& director = Director::instance();
    const bool drawn = (!director.isPaused() || director.getOverlay()) && renderFrame(be, true);
    finishShots(be, true);
    return drawn;
}

bool drawFrameWhenSeen() {
    Backend& be = backend();
    if (!be.renderer || !be.shots.empty()) return drawFrame();
    sweepAfterSceneChange(be);
    return false;
}

void redrawNextFrame() { backend().shown.forget(); }

bool writeScreenshot(const std::string& fullPath) {
    // In a window the back buffer is undefined after present; capturePixels draws
    // the frame again into a texture there.
    return capture(backend(), fullPath);
}

}  // namespace zw::sdl

namespace zw {

void Screenshot::capture(const std::string& fileName, Callback done) {
    auto& be = sdl::backend();
    std::string full = FileUtils::instance().getWritablePath() + fileName;
    bool refused = !sdl::plainFileName(fileName);
    if (refused) log("Screenshot: refusing file name '%s'", printable(fileName).c_str());
    else if (!be.renderer) log("Screenshot: nothing is drawn, '%s' not written", printable(full).c_str());
    if (refused || !be.renderer) {
        if (done) Director::instance().runOnNextFrame([done = std::move(done), full] { done(false, full); });
        return;
    }
    be.shots.push_back({full, std::move(done)});
}

}  // namespace zw
