// Drawing without a display: a software renderer over an offscreen picture of the
// design size (one pixel per design unit). The headless program uses it, and tests
// use it to draw frames and look at pixels. Output is identical run to run.
#pragma once

#include <string>

#include "zw/Math.h"

namespace zw {

// Creates the offscreen picture and renderer and makes them the engine's drawing
// target (replacing any earlier headless target). False, with a log line, when
// SDL cannot provide them.
bool startHeadlessVideo(const Size& design);
// Drops every texture, then the renderer and the picture. Safe to call twice.
void stopHeadlessVideo();
bool isHeadlessVideoRunning();

// Draws the director's current frame into the engine's target (headless or
// window); false when there is none.
bool renderFrame();
// Draws the current frame, then writes it as a PNG to `path` (relative paths are
// relative to the working folder; missing folders are made); false with a log
// line on failure.
bool saveScreenshot(const std::string& path);
// The colour of the offscreen pixel under design point `p` (origin bottom left)
// as last drawn; transparent black outside the picture or without headless video.
Color4B readHeadlessPixel(const Vec2& p);

}  // namespace zw
