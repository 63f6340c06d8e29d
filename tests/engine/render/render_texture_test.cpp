// Textures: the cache, the magenta stand-in for missing pictures, and pictures
// decoded from bytes held in memory (outside input: must never crash).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

#include "render_fixture.h"
#include "sdl/render/TextureBackend.h"
#include "zw/DrawList.h"
#include "zw/Sprite.h"

namespace {

using namespace zw;

// PNG bytes of a w x h picture filled with one colour.
std::vector<uint8_t> pngBytes(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    std::vector<uint8_t> buf(65536);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0);
    buf.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buf;
}

class Textures : public rendertest::DrawFixture {};

TEST_F(Textures, MissingPictureIsAMagentaPlaceholderLoggedOnce) {
    Sprite* a = Sprite::create("no_such_picture.png");
    Sprite* b = Sprite::create("no_such_picture.png");
    ASSERT_TRUE(a->getTexture()->isPlaceholder());
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getContentSize(), Size(64, 64));
    int lines = 0;
    for (const auto& l : logs().lines()) lines += l.find("no_such_picture.png") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // Drawn at the size asked for, magenta whatever the tint.
    Texture* missing = a->getTexture();  // the cache keeps it; the sprites go with the frame
    Scene* scene = runScene();
    Sprite* gap = Sprite::createWithTexture(missing, Rect(0, 0, 20, 10));
    gap->setColor({0, 0, 0});
    gap->setAnchorPoint({0, 0});
    gap->setPosition(4, 4);
    scene->addChild(gap);
    draw();
    EXPECT_EQ(pixel(5, 5), 0xFF00FFu);
    EXPECT_EQ(pixel(23, 13), 0xFF00FFu);
    EXPECT_EQ(pixel(25, 5), 0x000000u);
}

TEST_F(Textures, SpriteFromPngBytesAndFromGarbage) {
    auto png = pngBytes(6, 3, 0, 200, 0);
    Sprite* s = Sprite::createWithData(png);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(6, 3));

    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    std::vector<uint8_t> huge = png;  // header claims 100000 x 100000
    huge[16] = 0; huge[17] = 1; huge[18] = 0x86; huge[19] = 0xA0;
    huge[20] = 0; huge[21] = 1; huge[22] = 0x86; huge[23] = 0xA0;
    const std::vector<std::vector<uint8_t>> bad = {{}, {'h', 'e', 'l', 'l', 'o'}, truncated, huge,
                                                   std::vector<uint8_t>(4096, 0xFF)};
    for (const auto& bytes : bad) {
        logs().clear();
        EXPECT_EQ(Sprite::createWithData(bytes), nullptr) << bytes.size() << " bytes";
        EXPECT_EQ(logs().lines().size(), 1u);
    }
    EXPECT_EQ(TextureCache::instance().size(), 0u);  // nothing cached without a key
}

TEST_F(Textures, SizeIsKnownBeforeARendererAndTheGpuCopyFollowsTheRenderer) {
    sdl::attachRenderer(nullptr, nullptr);
    Texture* tex = TextureCache::instance().addImageData(pngBytes(5, 7, 1, 2, 3), "picture");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->getPixelsWide(), 5);
    EXPECT_EQ(tex->getPixelsHigh(), 7);
    EXPECT_EQ(tex->handle(), nullptr);

    sdl::attachRenderer(renderer_, surface_);
    EXPECT_NE(TextureBackend::sdlTexture(tex, renderer_), nullptr);
    EXPECT_NE(tex->handle(), nullptr);
    sdl::attachRenderer(nullptr, nullptr);  // a renderer going away drops the copies
    EXPECT_EQ(tex->handle(), nullptr);
    sdl::attachRenderer(renderer_, surface_);
    EXPECT_NE(TextureBackend::sdlTexture(tex, renderer_), nullptr);
}

TEST_F(Textures, CacheHoldsAReferenceUntilRemoved) {
    Texture* tex = TextureCache::instance().addImageData(pngBytes(2, 2, 9, 9, 9), "shot.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(TextureCache::instance().addImageData(pngBytes(3, 3, 0, 0, 0), "shot.png"), tex);
    RefPtr<Texture> keep(tex);
    EXPECT_EQ(tex->getReferenceCount(), 2u);
    TextureCache::instance().removeTextureForKey("shot.png");
    EXPECT_EQ(TextureCache::instance().getTextureForKey("shot.png"), nullptr);
    EXPECT_EQ(tex->getReferenceCount(), 1u);
    // A fresh entry under the same key decodes the new bytes.
    Texture* again = TextureCache::instance().addImageData(pngBytes(3, 3, 0, 0, 0), "shot.png");
    EXPECT_EQ(again->getPixelsWide(), 3);
}

}  // namespace
