// Textures: the cache, the magenta stand-in for missing pictures, pictures
// decoded from bytes held in memory (outside input: must never crash), and the
// half-size set.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

#include "render_fixture.h"
#include "sdl/render/TextureBackend.h"
#include "zw/Application.h"
#include "zw/Director.h"
#include "zw/DrawList.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

using namespace zw;

// PNG bytes of a w x h picture filled with one colour (the top-left pixel
// `cornerAlpha` opaque).
std::vector<uint8_t> pngBytes(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t cornerAlpha = 255) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, r, g, b, cornerAlpha));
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

TEST_F(Textures, OutsidePicturesAreRefusedAboveTheLargestSide) {
    struct Case {
        int w, h;
        bool shown;
    };
    const int most = TextureCache::kMaxOutsideSide;
    for (const Case& c : {Case{most, 1, true}, Case{1, most, true}, Case{most + 1, 1, false}, Case{1, most + 1, false}}) {
        logs().clear();
        Sprite* s = Sprite::createWithData(pngBytes(c.w, c.h, 10, 20, 30));
        EXPECT_EQ(s != nullptr, c.shown) << c.w << "x" << c.h;
        EXPECT_EQ(logs().lines().size(), c.shown ? 0u : 1u) << c.w << "x" << c.h;
    }
}

TEST_F(Textures, OpacityIsKnownFromThePixels) {
    struct Case {
        uint8_t cornerAlpha;
        bool opaque;
    };
    for (const Case& c : {Case{255, true}, Case{254, false}, Case{0, false}}) {
        Texture* tex = TextureCache::instance().addImageData(pngBytes(4, 4, 50, 60, 70, c.cornerAlpha));
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->isOpaque(), c.opaque) << int(c.cornerAlpha);
    }
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 24, SDL_PIXELFORMAT_RGB24);
    Texture* noAlpha = TextureBackend::fromSurface(rgb, "rgb", false);
    ASSERT_NE(noAlpha, nullptr);
    EXPECT_TRUE(noAlpha->isOpaque());
    noAlpha->release();
}

void writeFile(const std::string& file, const std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "wb");
    ASSERT_NE(rw, nullptr);
    SDL_RWwrite(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
}

// A picture read from a file takes its size from the header and is decoded only
// when drawn; it lets its pixels go once the renderer has its copy, and reads the
// file again for a new renderer. One made in memory keeps them.
TEST_F(Textures, FilePixelsWaitForTheFirstDrawGoOnceUploadedAndComeBackForANewRenderer) {
    const std::string file = (dir() / "green.png").string();
    writeFile(file, pngBytes(8, 6, 0, 200, 0));
    const std::size_t before = TextureBackend::bytesInMemory();
    Texture* fromFile = TextureCache::instance().addImage(file);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(8, 6));
    EXPECT_EQ(TextureBackend::surface(fromFile), nullptr);
    EXPECT_EQ(fromFile->handle(), nullptr);
    EXPECT_EQ(TextureBackend::bytesInMemory(), before);
    ASSERT_NE(TextureBackend::sdlTexture(fromFile, renderer_), nullptr);
    EXPECT_TRUE(fromFile->isOpaque());
    EXPECT_EQ(TextureBackend::surface(fromFile), nullptr);
    EXPECT_EQ(TextureBackend::bytesInMemory(), before + 8 * 6 * 4);
    Texture* inMemory = TextureCache::instance().addImageData(pngBytes(8, 8, 0, 0, 200), "blue");
    ASSERT_NE(inMemory, nullptr);
    EXPECT_EQ(inMemory->handle(), nullptr);
    ASSERT_NE(TextureBackend::sdlTexture(inMemory, renderer_), nullptr);
    EXPECT_NE(TextureBackend::surface(inMemory), nullptr);

    // Another renderer: both are drawn as they were.
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(other);
    sdl::attachRenderer(r, other);
    Scene* scene = runScene();
    for (Texture* t : {fromFile, inMemory}) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setAnchorPoint({0, 0});
        s->setPosition(t == fromFile ? 0.f : 20.f, 0.f);
        scene->addChild(s);
    }
    sdl::drawFrame();
    SDL_RenderFlush(r);
    EXPECT_EQ(pixelOf(other, 4, 44), 0x00C800u);
    EXPECT_EQ(pixelOf(other, 24, 44), 0x0000C8u);
    EXPECT_TRUE(logs().lines().empty());
    Director::instance().reset();
    sdl::attachRenderer(renderer_, surface_);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(other);
}

// A file whose header names a size but whose pixels do not decode is found out
// when first drawn: one log line, and the magenta stand-in at the declared size.
TEST_F(Textures, DamagedFileIsAPlaceholderOfItsDeclaredSizeWhenFirstDrawn) {
    const std::string file = (dir() / "cut.png").string();
    auto png = pngBytes(12, 5, 0, 0, 200);
    png.resize(png.size() - 20);  // the picture data cut short
    writeFile(file, png);
    Texture* tex = TextureCache::instance().addImage(file);
    ASSERT_NE(tex, nullptr);
    EXPECT_FALSE(tex->isPlaceholder());
    EXPECT_TRUE(logs().lines().empty());
    Scene* scene = runScene();
    Sprite* s = Sprite::createWithTexture(tex);
    s->setAnchorPoint({0, 0});
    scene->addChild(s);
    draw();
    draw();
    EXPECT_TRUE(tex->isPlaceholder());
    EXPECT_EQ(tex->getContentSize(), Size(12, 5));
    EXPECT_EQ(pixel(1, 1), 0xFF00FFu);
    int lines = 0;
    for (const auto& l : logs().lines()) lines += l.find("cut.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// At a scene change, over the budget, the cache lets go of what only it still
// holds, the least recently used first; under it, the pictures stay for a scene
// that comes back.
TEST_F(Textures, SceneChangeReleasesPicturesNoSceneUsesOverTheBudget) {
    struct Case {
        std::size_t picturesKept;  // the budget: what other tests left in memory and this many
        bool oldStays, olderStays;
    };
    const std::size_t picture = 2 * 2 * 4 * 2;  // its pixels and the renderer's copy
    for (const Case& c : {Case{4, true, true}, Case{3, true, false}, Case{0, false, false}}) {
        TextureCache::instance().removeAll();
        TextureBackend::setBudgetBytes(TextureBackend::bytesInMemory() + c.picturesKept * picture);
        Scene* first = runScene();
        first->addChild(Sprite::createWithTexture(TextureCache::instance().addImageData(pngBytes(2, 2, 1, 1, 1), "older")));
        first->addChild(Sprite::createWithTexture(TextureCache::instance().addImageData(pngBytes(2, 2, 4, 4, 4), "old")));
        RefPtr<Sprite> held(Sprite::createWithTexture(TextureCache::instance().addImageData(pngBytes(2, 2, 2, 2, 2), "held")));
        first->addChild(held.get());  // drawn, so it has its renderer copy too, and outlives the scene
        draw();
        Scene* next = Scene::create();
        next->addChild(Sprite::createWithTexture(TextureCache::instance().addImageData(pngBytes(2, 2, 3, 3, 3), "shown")));
        Director::instance().replaceScene(next);
        Director::instance().stepFrame(1.f / 60.f);
        draw();
        EXPECT_EQ(TextureCache::instance().getTextureForKey("old") != nullptr, c.oldStays) << c.picturesKept;
        EXPECT_EQ(TextureCache::instance().getTextureForKey("older") != nullptr, c.olderStays) << c.picturesKept;
        EXPECT_NE(TextureCache::instance().getTextureForKey("held"), nullptr);
        EXPECT_NE(TextureCache::instance().getTextureForKey("shown"), nullptr);
        Director::instance().reset();
    }
    TextureBackend::setBudgetBytes(TextureBackend::kDefaultBudgetBytes);
}

// A missing picture's stand-in outlives scene changes, so it is logged once.
TEST_F(Textures, MissingPictureIsLoggedOnceAcrossScenes) {
    for (int scene = 0; scene < 2; ++scene) {
        Scene* s = Scene::create();
        s->addChild(Sprite::create("still_missing.png"));
        Director::instance().replaceScene(s);
        Director::instance().stepFrame(1.f / 60.f);
        draw();
    }
    int lines = 0;
    for (const auto& l : logs().lines()) lines += l.find("still_missing.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Over the budget, the renderer copies drawn least recently go first, never one
// drawn in the frame just ended; a copy let go is made again when drawn.
TEST_F(Textures, BudgetLetsGoOfTheCopiesDrawnLeastRecently) {
    Scene* scene = runScene();
    std::vector<Sprite*> sprites;
    for (uint8_t i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(TextureCache::instance().addImageData(pngBytes(16, 16, i, i, i)));
        scene->addChild(s);
        sprites.push_back(s);
    }
    draw();  // all three drawn
    sprites[0]->setVisible(false);
    Director::instance().stepFrame(1.f / 60.f);
    draw();
    sprites[1]->setVisible(false);
    Director::instance().stepFrame(1.f / 60.f);
    draw();  // 0 last drawn two frames ago, 1 one frame ago, 2 now
    TextureBackend::setBudgetBytes(TextureBackend::pixelBytes() + 16 * 16 * 4 * 2);  // two copies
    sprites[2]->setOpacity(100);
    Director::instance().stepFrame(1.f / 60.f);
    draw();
    EXPECT_EQ(sprites[0]->getTexture()->handle(), nullptr);
    EXPECT_NE(sprites[1]->getTexture()->handle(), nullptr);
    EXPECT_NE(sprites[2]->getTexture()->handle(), nullptr);
    TextureBackend::setBudgetBytes(0);
    sprites[2]->setOpacity(200);
    Director::instance().stepFrame(1.f / 60.f);
    draw();
    EXPECT_EQ(sprites[1]->getTexture()->handle(), nullptr);
    EXPECT_NE(sprites[2]->getTexture()->handle(), nullptr);  // drawn in the frame that ended
    TextureBackend::setBudgetBytes(TextureBackend::kDefaultBudgetBytes);
    sprites[0]->setVisible(true);
    Director::instance().stepFrame(1.f / 60.f);
    draw();
    EXPECT_NE(sprites[0]->getTexture()->handle(), nullptr);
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

// With the half set in use, a picture is read from the 1x/ folder beside it and
// drawn at the full picture's size, rectangles counted in full-size pixels; one
// with no half copy is the full picture.
TEST_F(Textures, HalfSetPicturesDrawAtTheFullPicturesSize) {
    namespace fs = std::filesystem;
    fs::create_directories(dir() / "1x");
    writeFile((dir() / "duo.png").string(), pngBytes(8, 6, 0, 200, 0));
    {  // the half copy: red on its left half, blue on its right
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 0, 0, 255));
        SDL_Rect right{2, 0, 2, 3};
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 200, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir() / "1x" / "duo.png").c_str()), 0);
        SDL_FreeSurface(s);
    }
    writeFile((dir() / "solo.png").string(), pngBytes(8, 6, 0, 200, 0));
    const std::vector<std::string> paths = FileUtils::instance().getSearchPaths();
    FileUtils::instance().setSearchPaths({dir().string()});
    TextureCache::instance().setHalfSet(true);

    Scene* scene = runScene();
    Sprite* duo = Sprite::create("duo.png");
    Sprite* rightHalf = Sprite::createWithTexture(duo->getTexture(), Rect(4, 0, 4, 6));
    Sprite* solo = Sprite::create("solo.png");
    EXPECT_EQ(TextureCache::instance().addImage((dir() / "duo.png").string()), duo->getTexture())
        << "asked for by its full path (a bitmap font's page), the same half picture";
    int x = 0;
    for (Sprite* s : {duo, rightHalf, solo}) {
        s->setAnchorPoint({0, 0});
        s->setPosition(static_cast<float>(x), 0.f);
        x += 20;
        scene->addChild(s);
    }
    draw();
    TextureCache::instance().setHalfSet(false);
    FileUtils::instance().setSearchPaths(paths);

    EXPECT_EQ(duo->getContentSize(), Size(8, 6));
    EXPECT_EQ(duo->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(duo->getTexture()->getPixelsHigh(), 3);
    EXPECT_EQ(fs::path(duo->getTexture()->getPath()), dir() / "1x" / "duo.png");
    EXPECT_EQ(pixel(1, 1), 0xC80000u);
    EXPECT_EQ(pixel(6, 4), 0x0000C8u);
    EXPECT_EQ(pixel(8, 1), 0x000000u) << "drawn 8 units wide, no wider";
    EXPECT_EQ(rightHalf->getContentSize(), Size(4, 6));
    EXPECT_EQ(pixel(21, 1), 0x0000C8u);
    EXPECT_EQ(pixel(23, 5), 0x0000C8u);
    EXPECT_EQ(solo->getContentSize(), Size(8, 6));
    EXPECT_EQ(solo->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(pixel(47, 5), 0x00C800u);
    EXPECT_TRUE(logs().lines().empty());
}

// A name asked for again is the texture it was found as, with no file looked at;
// once the search paths or the set change, it is looked up anew.
TEST_F(Textures, ANameIsLookedUpAnewWhenTheSearchPathsOrTheSetChange) {
    namespace fs = std::filesystem;
    const fs::path first = dir() / "first", second = dir() / "second";
    fs::create_directories(first);
    fs::create_directories(second / "1x");
    writeFile((first / "pic.png").string(), pngBytes(8, 6, 0, 200, 0));
    writeFile((second / "pic.png").string(), pngBytes(10, 4, 0, 0, 200));
    writeFile((second / "1x" / "pic.png").string(), pngBytes(5, 2, 0, 0, 200));
    const std::vector<std::string> paths = FileUtils::instance().getSearchPaths();
    TextureCache& cache = TextureCache::instance();

    FileUtils::instance().setSearchPaths({first.string()});
    Texture* fromFirst = cache.addImage("pic.png");
    ASSERT_NE(fromFirst, nullptr);
    EXPECT_EQ(fromFirst->getPixelsWide(), 8);
    fs::remove(first / "pic.png");
    EXPECT_EQ(cache.addImage("pic.png"), fromFirst) << "held: its file is not looked for again";

    FileUtils::instance().setSearchPaths({second.string(), first.string()});
    Texture* fromSecond = cache.addImage("pic.png");
    EXPECT_EQ(fromSecond->getPixelsWide(), 10);
    cache.setHalfSet(true);
    Texture* half = cache.addImage("pic.png");
    cache.setHalfSet(false);
    EXPECT_EQ(half->getPixelsWide(), 5);
    EXPECT_EQ(cache.addImage("pic.png"), fromSecond);
    FileUtils::instance().setSearchPaths(paths);
}

TEST(AssetSets, TheFlagOrTheScreenPicksTheSet) {
    struct Case {
        AssetSet set;
        float pixelsPerUnit;
        bool half;
    };
    for (const Case& c : {Case{AssetSet::Full, 0.5f, false}, Case{AssetSet::Half, 3.f, true},
                          Case{AssetSet::Auto, 1.f, true}, Case{AssetSet::Auto, 1.01f, false},
                          Case{AssetSet::Auto, 2.f, false}, Case{AssetSet::Auto, 0.f, false}}) {
        RunOptions options;
        options.assets = c.set;
        options.halfSetMaxScale = 1.f;
        EXPECT_EQ(usesHalfSet(options, c.pixelsPerUnit), c.half) << int(c.set) << " at " << c.pixelsPerUnit;
    }
}

}  // namespace
