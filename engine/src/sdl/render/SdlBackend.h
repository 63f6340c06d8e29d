// The contract between the platform loops and the SDL renderer backend (internal:
// only engine/src/sdl includes this). The platform creates the window and an
// SDL_Renderer (accelerated in a window; a software renderer over an XRGB8888
// surface headless) and hands it here; the backend loads textures on it, draws the
// director's frame and takes screenshots.
#pragma once

#include <SDL.h>

#include <string>

namespace zw::sdl {

// Makes `renderer` the one textures are created on and frames are drawn with.
// `surface` is the headless target (nullptr in a window). Pass nullptr to detach
// (textures are dropped first).
void attachRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
SDL_Renderer* currentRenderer();

// Clears, visits the director's frame into a draw list and submits it, then runs
// the screenshot requests made during this frame. Does not present. False when
// nothing was drawn: the frame shows exactly what was drawn last (the headless
// picture still holds it; a window need not present), or the scene is paused.
bool drawFrame();
// Headless without drawing every frame: draws the frame only when a screenshot
// asked for during it needs the pixels (as drawFrame does, so the game's own
// captures are written and reported), else only lets go of the pictures of a
// scene that went. The picture keeps the last frame drawn; anything else that
// reads it draws first (renderFrame in zw/Headless.h). True when drawn.
bool drawFrameWhenSeen();
// The next drawFrame draws even when nothing changed (the window was uncovered
// or resized, or the renderer lost what it held).
void redrawNextFrame();

// Writes what was last drawn to a PNG file; false with a log line on failure.
bool writeScreenshot(const std::string& fullPath);

}  // namespace zw::sdl
