// Our own pictures' PNG files decoded with libpng straight into the pixels they
// end up in (ARGB8888, as textures keep them): no decoded copy in the loader's
// format and no conversion pass after it, which is most of a big picture's
// decoding time and half its peak memory. Only for files of the game's own res/
// (the zlib checksum is not checked); delivered pictures go through SDL_image
// with its limits (TextureCache.cpp).
#pragma once

#include <string>

namespace zw {

// Decodes the PNG file at `path`, which must be `width` x `height`, into `pixels`
// (rows `pitch` bytes apart, 4 bytes a pixel: ARGB8888 in native order). `opaque`
// tells whether every pixel is. False with `why` set when the file is not such a
// PNG or its data is damaged (the pixels are then partly written).
// Without libpng in the build it returns false with `why` saying so.
bool decodePngInto(const std::string& path, int width, int height, void* pixels, int pitch, bool& opaque,
                   std::string& why);

// Whether decodePngInto works in this build.
bool pngDecoderBuilt();

}  // namespace zw
