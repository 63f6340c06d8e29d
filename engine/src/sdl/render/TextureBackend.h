// Inside view of zw::Texture for the SDL backend: making textures from decoded
// surfaces, and the GPU copy created lazily on the attached renderer.
#pragma once

#include <SDL.h>

#include <string>

#include "zw/Texture.h"

namespace zw {

struct TextureBackend {
    // Takes ownership of `surface` (any format; converted to ARGB8888). The new
    // texture carries the creator's reference. nullptr (surface freed) when the
    // surface cannot be converted or is larger than the renderer can take.
    static Texture* fromSurface(SDL_Surface* surface, const std::string& path, bool placeholder);
    // A solid magenta stand-in of the given size.
    static Texture* placeholder(const std::string& name, int width = 64, int height = 64);

    // The SDL texture for `renderer`, created on first use and remade when the
    // renderer changes; nullptr without a renderer or when creation fails.
    static SDL_Texture* sdlTexture(Texture* tex, SDL_Renderer* renderer);
    static SDL_Surface* surface(const Texture* tex) { return static_cast<SDL_Surface*>(tex->pixels_); }
    static std::uint64_t serial(const Texture* tex) { return tex ? tex->serial_ : 0; }
    // Destroys every GPU copy (before the renderer they belong to goes away).
    static void dropAllHandles();

    static constexpr int kMaxSide = 16384;
};

}  // namespace zw
