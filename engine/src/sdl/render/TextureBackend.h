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
    // `fromFile`: `path` is the file it was decoded from, so it can be read again.
    static Texture* fromSurface(SDL_Surface* surface, const std::string& path, bool placeholder,
                                bool fromFile = false);
    // A solid magenta stand-in of the given size.
    static Texture* placeholder(const std::string& name, int width = 64, int height = 64);
    // A transparent picture made in memory, to be drawn into with writePixels
    // (the glyph atlas). Carries the creator's reference; nullptr when too large.
    static Texture* blank(int width, int height, const std::string& name);
    // Copies the ARGB8888 pixels of `from` into `tex` at (x, y), in the texture's
    // own pixels and in the renderer's copy if there is one. The rectangle must lie
    // inside the texture, and the texture must keep its pixels (made in memory).
    static void writePixels(Texture* tex, int x, int y, const SDL_Surface* from);

    // Decodes the pixels of a picture read from a file now (drawing does so on its
    // own); true when it has pixels. A file that does not decode logs one line and
    // becomes the magenta stand-in, unless it was drawn before (then it is no
    // longer drawn).
    static bool decode(Texture* tex);
    // The SDL texture for `renderer`, created on first use and remade when the
    // renderer changes; nullptr without a renderer or when creation fails.
    static SDL_Texture* sdlTexture(Texture* tex, SDL_Renderer* renderer);
    static SDL_Surface* surface(const Texture* tex) { return static_cast<SDL_Surface*>(tex->pixels_); }
    static std::uint64_t serial(const Texture* tex) { return tex ? tex->serial_ : 0; }
    // Destroys every GPU copy (before the renderer they belong to goes away).
    static void dropAllHandles();
    // Called once per frame drawn: copies drawn from here on count as drawn in a
    // new frame, and when the renderer's copies and the decoded pixels together
    // pass the budget the copies drawn least recently (never in the frame just
    // ended) are let go. They are made again (from the file, or the pixels kept) when drawn again.
    static void endFrame();
    // Bytes of the renderer's copies (4 a pixel), and their budget.
    static std::size_t handleBytes();
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t(32) << 20;
    static void setBudgetBytes(std::size_t bytes);
    static std::size_t budgetBytes();
    // Bytes of the decoded pixels textures hold themselves (4 a pixel).
    static std::size_t pixelBytes();
    // Bytes of every texture's pixels in memory: the renderer's copies and the
    // decoded pixels, each counted (a picture made in memory holds both).
    static std::size_t bytesInMemory();

    static constexpr int kMaxSide = 16384;
};

}  // namespace zw
