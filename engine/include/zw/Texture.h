// Pictures on the GPU (or in the software renderer). Textures are loaded through
// the search paths and cached by full path; a missing picture logs one line and
// becomes a magenta placeholder, so drawing never fails.
//
// Two sets of pictures may be shipped: the full-size one in the asset folder and a
// half-size one under its 1x/ folder, with the same names. With the half set in use
// a picture is read from 1x/ when it is there (the full one otherwise), and keeps
// the size of its full-size picture: getContentSize() and every rectangle given in
// a picture's pixels (sprite rectangles, nine-slice centres, bitmap font glyphs)
// count full-size pixels, so nothing drawn moves or changes size; only
// getPixelsWide/High are the texels actually held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zw/Math.h"
#include "zw/Ref.h"

namespace zw {

class Texture : public Ref {
public:
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // The picture's size in full-size pixels (its texels, but for a half-size picture).
    Size getContentSize() const { return {static_cast<float>(contentW_), static_cast<float>(contentH_)}; }
    // True for the magenta stand-in of a picture that could not be loaded. A picture
    // read from a file is decoded when first drawn, and only then found damaged.
    bool isPlaceholder() const { return placeholder_; }
    // True when every pixel is fully opaque: drawn at full opacity, the picture
    // covers what is under it and needs no blending. Known once the pixels were
    // decoded (false until then).
    bool isOpaque() const { return opaque_; }
    const std::string& getPath() const { return path_; }
    // Backend handle (an SDL_Texture* inside the SDL backend).
    void* handle() const { return handle_; }

protected:
    Texture() = default;
    ~Texture() override;
    int width_ = 0, height_ = 0;
    int contentW_ = 0, contentH_ = 0;  // equal to width_ x height_ but for a half-size picture
    bool placeholder_ = false;
    bool opaque_ = false;
    std::string path_;
    void* handle_ = nullptr;
    // The decoded pixels (an SDL_Surface*) until the renderer has its copy. A
    // picture read from a file takes its size from the file's header and is decoded
    // the first time it is drawn; it lets its pixels go once the renderer has its
    // copy and reads the file again should a new renderer need it. Pictures made in
    // memory keep them.
    void* pixels_ = nullptr;
    bool fromFile_ = false;
    bool decoded_ = false;  // the file's pixels were read at least once
    void* owner_ = nullptr;  // the renderer handle_ belongs to
    std::uint64_t lastDrawn_ = 0;  // the frame the renderer's copy was last drawn in
    std::uint64_t lastUse_ = 0;    // when it was last made or drawn, in uses of any texture
    // Unique for the life of the process: a texture made later at the same
    // address is another picture.
    std::uint64_t serial_ = 0;
    friend class TextureCache;
    friend struct TextureBackend;
};

class TextureCache {
public:
    // The largest side of a picture decoded from bytes held in memory (delivered
    // from outside): 2048 x 2048 is 16 MiB decoded.
    static constexpr int kMaxOutsideSide = 2048;

    static TextureCache& instance();
    // Cached by full path. A missing or undecodable file logs one line naming it and
    // returns a placeholder texture (cached under the asked name, so it logs once).
    // With the half set in use, the picture under the 1x/ folder beside the full one
    // is read when there is one (cached by its own full path). A name asked for
    // again returns what it was found as without looking at the files, until the
    // search paths or the set change.
    Texture* addImage(const std::string& name);
    // Which set addImage reads from now on (pictures already cached stay as they
    // are: choose once, before the first scene). Off by default.
    void setHalfSet(bool half);
    bool halfSet() const;
    static constexpr const char* kHalfSetFolder = "1x/";
    // Decodes PNG, JPEG or WebP bytes held in memory (outside data: other formats
    // and pictures above kMaxOutsideSide pixels a side are refused); nullptr with a
    // log line when they do not decode. `key` names it in the cache (may be empty);
    // with an empty key the texture is returned autoreleased and not cached.
    // For every add*: a key already cached returns the cached texture unchanged.
    Texture* addImageData(const std::vector<uint8_t>& bytes, const std::string& key = {});
    // A texture made from raw pixels, 4 bytes each in memory order R, G, B, A, rows
    // top to bottom without padding (text glyphs, generated pictures).
    Texture* addRGBA(const uint8_t* pixels, int width, int height, const std::string& key = {});
    // Reads the pixels of a picture from a file now rather than when first drawn;
    // false when it has none (a file that does not decode logs one line and
    // becomes the magenta stand-in, isPlaceholder()).
    bool decode(Texture* tex);
    Texture* getTextureForKey(const std::string& fullPathOrKey) const;
    // Drops the cache's reference; sprites still showing the texture keep it alive.
    void removeTextureForKey(const std::string& fullPathOrKey);
    // After a scene change: while the pictures in memory (4 bytes a pixel) pass
    // `keepBytes`, drops the textures nothing but the cache holds, the least
    // recently used first (magenta stand-ins stay); returns how many went. Under
    // the budget they stay, so a scene come back to does not read them again.
    std::size_t removeUnusedTextures(std::size_t keepBytes = 0);
    void removeAll();
    std::size_t size() const;
};

}  // namespace zw
