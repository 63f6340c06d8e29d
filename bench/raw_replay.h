// A bare SDL loop drawing what one engine frame draws. The frame's draw list is
// taken once and turned into the calls a hand-written SDL loop makes for the same
// sprites: one copy per upright picture, one fill per rectangle, and the geometry
// of the rest (a rotated or tinted quad, a polygon) as one call per sprite. The
// pictures are the engine's own SDL textures, blended as SDL blends every picture
// with an alpha channel; fills blend only when they are translucent (SDL's own
// default draws without blending). The replay then issues those calls every frame.
#pragma once

#include <SDL.h>

#include <cmath>
#include <vector>

#include "sdl/render/TextureBackend.h"
#include "zw/Director.h"
#include "zw/DrawList.h"
#include "zw/Texture.h"

namespace benchkit {

class RawReplay {
public:
    // Takes the current frame of the director as it would be drawn on `renderer`.
    RawReplay(SDL_Renderer* renderer, float screenHeight) : renderer_(renderer), height_(screenHeight) {
        zw::DrawList list;
        zw::Director::instance().visitFrame(list);
        for (const zw::DrawBatch& b : list.batches()) take(list, b);
        for (const Op& op : ops_)
            if (op.texture) SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
    }

    void draw() const {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Op& op : ops_) {
            switch (op.kind) {
                case Kind::Fill:
                    SDL_SetRenderDrawBlendMode(renderer_, op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
                    SDL_RenderFillRectF(renderer_, &op.dst);
                    break;
                case Kind::Copy:
                    SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
                    SDL_SetTextureAlphaMod(op.texture, op.color.a);
                    SDL_RenderCopyExF(renderer_, op.texture, &op.src, &op.dst, 0.0, nullptr, op.flip);
                    break;
                case Kind::Geometry:
                    if (op.texture) {
                        SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                        SDL_SetTextureAlphaMod(op.texture, 255);
                    } else {
                        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                    }
                    SDL_RenderGeometry(renderer_, op.texture, verts_.data() + op.firstVertex, op.vertexCount,
                                       indices_.data() + op.firstIndex, op.indexCount);
                    break;
            }
        }
    }

    std::size_t calls() const { return ops_.size(); }

private:
    enum class Kind { Fill, Copy, Geometry };
    struct Op {
        Kind kind = Kind::Geometry;
        SDL_Texture* texture = nullptr;
        SDL_Color color{255, 255, 255, 255};
        SDL_Rect src{};
        SDL_FRect dst{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };

    static bool near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

    // One sprite's quad (bottom-left, bottom-right, top-right, top-left) as a copy or
    // a fill, when it is upright, of one colour and on whole texels.
    bool asCopy(const zw::Vertex* q, zw::Texture* tex, SDL_Texture* t) {
        bool upright = near(q[0].pos.y, q[1].pos.y) && near(q[2].pos.y, q[3].pos.y) && near(q[0].pos.x, q[3].pos.x) &&
                       near(q[1].pos.x, q[2].pos.x);
        bool oneColour = q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color;
        bool uvs = q[0].uv.x == q[3].uv.x && q[1].uv.x == q[2].uv.x && q[0].uv.y == q[1].uv.y && q[2].uv.y == q[3].uv.y;
        if (!upright || !oneColour || !uvs) return false;
        Op op;
        float x0 = std::fmin(q[0].pos.x, q[1].pos.x), x1 = std::fmax(q[0].pos.x, q[1].pos.x);
        float y0 = std::fmin(q[0].pos.y, q[3].pos.y), y1 = std::fmax(q[0].pos.y, q[3].pos.y);
        op.dst = {x0, height_ - y1, x1 - x0, y1 - y0};
        op.color = {q[0].color.r, q[0].color.g, q[0].color.b, q[0].color.a};
        if (!t) {
            op.kind = Kind::Fill;
            ops_.push_back(op);
            return true;
        }
        auto tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
        float sx = std::fmin(q[0].uv.x, q[1].uv.x) * tw, sy = std::fmin(q[0].uv.y, q[3].uv.y) * th;
        float sw = std::fabs(q[1].uv.x - q[0].uv.x) * tw, sh = std::fabs(q[0].uv.y - q[3].uv.y) * th;
        for (float v : {sx, sy, sw, sh})
            if (!near(v, std::round(v))) return false;
        op.kind = Kind::Copy;
        op.texture = t;
        op.src = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)), static_cast<int>(std::lround(sw)),
                  static_cast<int>(std::lround(sh))};
        int flip = SDL_FLIP_NONE;
        if ((q[1].pos.x - q[0].pos.x) * (q[1].uv.x - q[0].uv.x) < 0.f) flip |= SDL_FLIP_HORIZONTAL;
        if ((q[3].pos.y - q[0].pos.y) * (q[3].uv.y - q[0].uv.y) > 0.f) flip |= SDL_FLIP_VERTICAL;
        op.flip = static_cast<SDL_RendererFlip>(flip);
        ops_.push_back(op);
        return true;
    }

    void geometry(const zw::Vertex* v, int vertexCount, const uint32_t* idx, int indexCount, uint32_t base,
                  SDL_Texture* t) {
        Op op;
        op.kind = Kind::Geometry;
        op.texture = t;
        op.firstVertex = static_cast<int>(verts_.size());
        op.vertexCount = vertexCount;
        op.firstIndex = static_cast<int>(indices_.size());
        op.indexCount = indexCount;
        for (int i = 0; i < vertexCount; ++i)
            verts_.push_back({{v[i].pos.x, height_ - v[i].pos.y},
                              {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                              {v[i].uv.x, v[i].uv.y}});
        for (int i = 0; i < indexCount; ++i) indices_.push_back(static_cast<int>(idx[i] - base));
        ops_.push_back(op);
    }

    // A batch of quads (indices 0,1,2 0,2,3 per quad) is drawn sprite by sprite;
    // anything else as the batch's geometry.
    void take(const zw::DrawList& list, const zw::DrawBatch& b) {
        if (b.indexCount == 0) return;
        SDL_Texture* t = b.texture ? zw::TextureBackend::sdlTexture(b.texture, renderer_) : nullptr;
        if (b.texture && !t) return;
        const zw::Vertex* v = &list.vertices()[b.firstVertex];
        const uint32_t* idx = &list.indices()[b.firstIndex];
        bool quads = b.vertexCount % 4 == 0 && b.indexCount == b.vertexCount / 4 * 6;
        for (uint32_t q = 0; quads && q < b.vertexCount / 4; ++q) {
            const uint32_t* k = idx + q * 6;
            uint32_t s = b.firstVertex + q * 4;
            quads = k[0] == s && k[1] == s + 1 && k[2] == s + 2 && k[3] == s && k[4] == s + 2 && k[5] == s + 3;
        }
        if (!quads) {
            geometry(v, static_cast<int>(b.vertexCount), idx, static_cast<int>(b.indexCount), b.firstVertex, t);
            return;
        }
        static const uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
        for (uint32_t q = 0; q < b.vertexCount / 4; ++q) {
            bool invisible = true;
            for (int i = 0; i < 4; ++i) invisible = invisible && v[q * 4 + i].color.a == 0;
            if (invisible) continue;
            if (!asCopy(v + q * 4, b.texture, t)) geometry(v + q * 4, 4, kQuad, 6, 0, t);
        }
    }

    SDL_Renderer* renderer_;
    float height_;
    std::vector<Op> ops_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace benchkit
