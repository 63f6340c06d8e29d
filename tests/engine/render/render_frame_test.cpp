// Whole frames through the SDL software renderer: a golden picture of a small
// fixed scene, screenshots written and read back, pause and the fade veil.
//
// The golden picture is tests/engine/render/golden/render_scene.png. After a
// deliberate change to how things draw, look at the new picture and regenerate it:
//   ZWOOP_UPDATE_GOLDEN=1 build/<dir>/tests/test_engine_render --gtest_filter='Frames.Golden*'
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "render_fixture.h"
#include "zw/ClippingNode.h"
#include "zw/DrawNode.h"
#include "zw/ColorLayer.h"
#include "zw/NineSliceSprite.h"
#include "zw/RadialProgress.h"
#include "zw/Screenshot.h"
#include "zw/Sprite.h"

namespace {

using namespace zw;

// Textures and layers shared by the frame tests. They run at the fixture's default design size of
// 64 x 48, and the coordinates and widths below, such as 32 for half the picture, depend on it.
class Frames : public rendertest::DrawFixture {
protected:
    // 8x8: red and yellow squares of 2, the right half half-transparent.
    Texture* checker() {
        std::vector<uint8_t> px(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                uint8_t* p = &px[static_cast<std::size_t>((y * 8 + x) * 4)];
                // Whole-number division groups the pixels in twos, so (0,0) and (1,1) are red and
                // (2,0) is yellow.
                bool odd = ((x / 2) + (y / 2)) % 2;
                p[0] = 255;
                p[1] = odd ? 220 : 0;
                p[2] = 0;
                p[3] = x < 4 ? 255 : 128;
            }
        return TextureCache::instance().addRGBA(px.data(), 8, 8, "checker");
    }

    ColorLayer* layer(Color4B c, float x, float w) {
        auto* l = ColorLayer::create(c, w, design().height);
        l->setPosition(x, 0);
        return l;
    }

    // Each design point as it stands in a screenshot file (row 0 at the top).
    static uint32_t filePixel(SDL_Surface* s, int x, int y) { return pixelOf(s, x, s->h - 1 - y); }
};

// Gives each kind of node its own part of the picture, so the place of a difference hints at the
// drawing path that changed. Any edit here alters the golden picture, which then has to be
// regenerated.
void buildGoldenScene(Scene* scene, Texture* tex) {
    scene->addChild(ColorLayer::create({30, 60, 90, 255}));

    auto* turned = Sprite::createWithTexture(tex);
    turned->setScale(2);
    turned->setRotation(30);
    turned->setOpacity(200);
    turned->setPosition(14, 34);
    scene->addChild(turned);

    // The inner rectangle leaves a border of 2 on every side of the 8x8 picture. At 22 x 12 the
    // corners keep their size and the middle is stretched to 18 x 8.
    auto* box = NineSliceSprite::createWithTexture(tex, Rect(2, 2, 4, 4));
    box->setContentSize({22, 12});
    box->setPosition(48, 38);
    scene->addChild(box);

    // The point at (10, 5) is a notch that makes the outline concave, and the last point repeats
    // the first. The polygon code has to cope with both.
    const Vec2 arrow[5] = {{0, 0}, {10, 5}, {20, 0}, {10, 14}, {0, 0}};
    auto* poly = DrawNode::create();
    poly->drawPolygon(arrow, 5, Color4F(0.2f, 0.9f, 0.4f, 1), 1, Color4F(1, 1, 1, 0.6f));
    poly->setPosition(26, 2);
    scene->addChild(poly);

    const Vec2 oct[8] = {{-3, -7}, {3, -7}, {7, -3}, {7, 3}, {3, 7}, {-3, 7}, {-7, 3}, {-7, -3}};
    auto* stencil = DrawNode::create();
    stencil->drawPolygon(oct, 8, Color4F(1, 1, 1, 1), 0, Color4F(1, 1, 1, 1));
    auto* clip = ClippingNode::create(stencil);
    clip->setPosition(54, 12);
    // Larger than the stencil, which is 14 across, so the visible outline comes from the octagon
    // and not from this square.
    auto* fill = Sprite::createPlain({30, 30});
    fill->setColor({250, 250, 250});
    clip->addChild(fill);
    scene->addChild(clip);

    auto* ringSprite = Sprite::createWithTexture(tex);
    ringSprite->setScale(1.5f);
    auto* ring = RadialProgress::create(ringSprite);
    ring->setPercentage(60);
    ring->setPosition(10, 10);
    scene->addChild(ring);
}

TEST_F(Frames, GoldenSceneMatchesPixelForPixel) {
    // runScene() steps its one frame before the nodes are added, so they are drawn just as they
    // were placed.
    buildGoldenScene(runScene(), checker());
    draw();
    const std::string golden = std::string(ZWOOP_SOURCE_DIR) + "/tests/engine/render/golden/render_scene.png";
    // Only the presence of the variable counts, whatever its value. The run is then reported as
    // skipped, because a picture just written proves nothing when compared with itself.
    if (std::getenv("ZWOOP_UPDATE_GOLDEN")) {
        ASSERT_TRUE(sdl::writeScreenshot(golden));
        GTEST_SKIP() << "golden picture rewritten: " << golden;
    }
    SDL_Surface* loaded = IMG_Load(golden.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // pixelOf() reads 32-bit pixels and drops the top byte, so an ARGB8888 copy can be compared
    // directly with the XRGB8888 surface.
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // The sizes must match before the loop, which uses the golden picture's bounds to index both
    // pictures.
    ASSERT_EQ(ref->w, surface_->w);
    ASSERT_EQ(ref->h, surface_->h);
    int differing = 0;
    for (int row = 0; row < ref->h; ++row)
        for (int x = 0; x < ref->w; ++x)
            if (pixelOf(ref, x, row) != pixelOf(surface_, x, row)) {
                // Only the first difference is reported with its place and colours; the rest are
                // just counted.
                if (differing++ == 0)
                    ADD_FAILURE() << "first difference at column " << x << ", row " << row << ": 0x" << std::hex
                                  << pixelOf(surface_, x, row) << " instead of 0x" << pixelOf(ref, x, row);
            }
    SDL_FreeSurface(ref);
    if (differing) {
        std::string actual = std::string(ZWOOP_BINARY_DIR) + "/render_scene_actual.png";
        // Saved under the build folder, so the failing picture can be laid beside the golden one.
        sdl::writeScreenshot(actual);
        ADD_FAILURE() << differing << " pixels differ; this run's picture: " << actual;
    }
}

TEST_F(Frames, MirroredAndTurnedSpritesShowTheRightWayRound) {
    // 8x8 picture of four 4x4 squares: red, blue over green, white; drawn 20x20
    // around (32, 24). Samples are taken in the middle of each square, where the
    // smoothing of a stretched picture has nothing to mix in.
    const uint32_t R = 0xFF0000, B = 0x0000FF, G = 0x00FF00, W = 0xFFFFFF;
    std::vector<uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint32_t c = y < 4 ? (x < 4 ? R : B) : (x < 4 ? G : W);
            // Rows go in from the top of the picture down, and the shifts split 0xRRGGBB into the
            // bytes R, G, B that addRGBA takes, with full alpha.
            px.insert(px.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255});
        }
    // Made once for all cases, which relies on Director::reset() leaving the texture cache alone.
    Texture* tex = TextureCache::instance().addRGBA(px.data(), 8, 8, "quads");
    struct Case {
        const char* name;
        float sx, sy, degrees;
        bool flipX;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"plain", 2.5f, 2.5f, 0, false, R, B, G, W},
        {"mirrored by scale", -2.5f, 2.5f, 0, false, B, R, W, G},
        {"flipped", 2.5f, 2.5f, 0, true, B, R, W, G},
        {"upside down by scale", 2.5f, -2.5f, 0, false, G, W, R, B},
        {"mirrored twice", -2.5f, 2.5f, 0, true, R, B, G, W},
        {"half turn", 2.5f, 2.5f, 180, false, W, G, B, R},
        {"quarter turn", 2.5f, 2.5f, 90, false, G, R, W, B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty scene, so the sprite of the case before cannot show
        // through.
        Director::instance().reset();
        Scene* scene = runScene();
        Sprite* s = Sprite::createWithTexture(tex);
        s->setScale(c.sx, c.sy);
        s->setRotation(c.degrees);
        s->setFlippedX(c.flipX);
        s->setPosition(32, 24);
        scene->addChild(s);
        draw();
        // The sprite covers x 22 to 42 and y 14 to 34, so its four squares are 10 wide with
        // centres at x 27 and 37, y 19 and 29. In the quarter turn red goes from top left to top
        // right: positive degrees turn clockwise.
        EXPECT_EQ(pixel(27, 29), c.topLeft);
        EXPECT_EQ(pixel(37, 29), c.topRight);
        EXPECT_EQ(pixel(27, 19), c.bottomLeft);
        EXPECT_EQ(pixel(37, 19), c.bottomRight);
    }
}

TEST_F(Frames, ScreenshotIsWrittenAfterTheFrameAndReportedNextFrame) {
    Scene* scene = runScene();
    scene->addChild(layer({255, 0, 0, 255}, 0, 32));
    scene->addChild(layer({0, 0, 255, 255}, 32, 32));
    bool called = false, ok = false;
    std::string path;
    // Capturing only files a request: draw() supplies the pixels and the next stepFrame() runs the
    // callback. The callback writes to locals by reference, so they must live until then.
    Screenshot::capture("screenshot.png", [&](bool success, const std::string& full) {
        called = true;
        ok = success;
        path = full;
    });
    draw();
    EXPECT_FALSE(called);  // delivered on the frame thread, at the next frame
    Director::instance().stepFrame(1.f / 60.f);
    ASSERT_TRUE(called);
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, (dir() / "screenshot.png").string());

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(shot->w, 64);
    EXPECT_EQ(shot->h, 48);
    // Design y = 40 is row 48 - 1 - 40 = 7 of the file, in the left, red half.
    EXPECT_EQ(filePixel(shot, 5, 40), 0xFF0000u);
    EXPECT_EQ(filePixel(shot, 60, 3), 0x0000FFu);
    SDL_FreeSurface(shot);
}

// Headless without drawing every frame: a frame is drawn only when a screenshot
// needs its pixels, and then whole.
TEST_F(Frames, FramesNobodyShootsAreNotDrawn) {
    Scene* scene = runScene();
    ColorLayer* bg = layer({255, 0, 0, 255}, 0, 64);
    scene->addChild(bg);
    EXPECT_FALSE(sdl::drawFrameWhenSeen());
    SDL_RenderFlush(renderer_);
    // SDL hands out a new surface filled with zeros, so black means that nothing has touched it.
    EXPECT_EQ(pixel(10, 10), 0x000000u);  // never drawn
    // Changed before the request, so a green pixel shows that the frame was drawn from the scene's
    // present state.
    bg->setColor({0, 255, 0});
    bool ok = false;
    Screenshot::capture("seen.png", [&](bool success, const std::string&) { ok = success; });
    EXPECT_TRUE(sdl::drawFrameWhenSeen());
    SDL_RenderFlush(renderer_);
    EXPECT_EQ(pixel(10, 10), 0x00FF00u);
    Director::instance().stepFrame(1.f / 60.f);
    EXPECT_TRUE(ok);
}

TEST_F(Frames, ScreenshotRefusesFolderNamesAndFailsWithoutARenderer) {
    runScene();
    std::vector<std::pair<std::string, bool>> results;
    // A step up, a subfolder, an empty name and a bare parent folder. name is captured by copy
    // because the callbacks run at stepFrame(), long after the loop variable is gone.
    for (const char* name : {"../escape.png", "sub/dir.png", "", ".."})
        Screenshot::capture(name, [&, name](bool ok, const std::string&) { results.push_back({name, ok}); });
    // From here on there is no picture to read, so even the well-formed name that follows must
    // fail.
    sdl::attachRenderer(nullptr, nullptr);
    Screenshot::capture("late.png", [&](bool ok, const std::string&) { results.push_back({"late.png", ok}); });
    Director::instance().stepFrame(1.f / 60.f);
    // No frame is drawn in this test, yet every request gets its answer at the next step; none may
    // be left waiting.
    ASSERT_EQ(results.size(), 5u);
    for (const auto& [name, ok] : results) EXPECT_FALSE(ok) << name;
    EXPECT_FALSE(std::filesystem::exists(dir().parent_path() / "escape.png"));
}

// A frame that would draw what the picture already shows is left standing.
TEST_F(Frames, UnchangedFrameIsNotDrawnAgainUntilAskedTo) {
    Scene* scene = runScene();
    ColorLayer* bg = layer({255, 0, 0, 255}, 0, 64);
    scene->addChild(bg);
    EXPECT_TRUE(sdl::drawFrame());
    // Nothing changed since the draw above, so the return value says that no drawing took place.
    EXPECT_FALSE(sdl::drawFrame());
    bg->setColor({0, 0, 255});
    EXPECT_TRUE(sdl::drawFrame());
    SDL_RenderFlush(renderer_);
    EXPECT_EQ(pixel(10, 10), 0x0000FFu);
    // The scene is unchanged again, so only this request can make the next call draw.
    sdl::redrawNextFrame();
    EXPECT_TRUE(sdl::drawFrame());
}

// Headless, a picture drawn at the same scale frame after frame is stretched once
// and then copied: the pixels stay exactly those of the stretched draw.
TEST_F(Frames, ScaledPicturesDrawTheSameEveryFrame) {
    // Each pixel has its own colour, so a copy shifted by one pixel would show. The values fit a
    // byte: at most 15 * 16 = 240, 11 * 20 = 220 and, for alpha, 40 + 110 = 150.
    std::vector<uint8_t> px(16 * 12 * 4);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &px[static_cast<std::size_t>((y * 16 + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 16), p[1] = static_cast<uint8_t>(y * 20), p[2] = 90;
            p[3] = static_cast<uint8_t>(x < 8 ? 255 : 40 + y * 10);
        }
    Texture* tex = TextureCache::instance().addRGBA(px.data(), 16, 12, "gradient");
    struct Case {
        const char* name;
        float scale, x, y;
        uint8_t opacity;
        Color3B tint;
    };
    // Growing, shrinking with tint and opacity, and running over the top left edge, since each
    // could go wrong separately when a stretched picture is reused.
    for (const Case& c : {Case{"grown", 2.5f, 30, 24, 255, {255, 255, 255}},
                          Case{"shrunk and tinted", 0.7f, 20, 20, 150, {255, 128, 64}},
                          Case{"partly off screen", 3.3f, 4, 44, 255, {255, 255, 255}}}) {
        Director::instance().reset();
        Scene* scene = runScene();
        scene->addChild(layer({20, 30, 40, 255}, 0, 64));
        Sprite* s = Sprite::createWithTexture(tex);
        s->setScale(c.scale);
        s->setPosition(c.x, c.y);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        scene->addChild(s);
        Sprite* blinker = Sprite::createPlain({2, 2});  // makes every frame differ
        blinker->setPosition(62, 2);
        scene->addChild(blinker);
        draw();
        // Reads all rows as one run, which needs a pitch of exactly 64 * 4 = 256 bytes.
        const std::vector<uint32_t> first(static_cast<uint32_t*>(surface_->pixels),
                                          static_cast<uint32_t*>(surface_->pixels) + 64 * 48);
        for (int frame = 0; frame < 4; ++frame) {
            // Frames 0 to 3 go black, white, black, white. The last one matches the blinker's
            // first colour, so the whole pictures can be compared without leaving it out.
            blinker->setColor(frame % 2 ? Color3B{255, 255, 255} : Color3B{0, 0, 0});
            Director::instance().stepFrame(1.f / 60.f);
            draw();
        }
        const std::vector<uint32_t> later(static_cast<uint32_t*>(surface_->pixels),
                                          static_cast<uint32_t*>(surface_->pixels) + 64 * 48);
        EXPECT_EQ(first, later) << c.name;
    }
}

// The clip region made from a still stencil is kept from frame to frame, and made
// again as soon as the stencil moves.
TEST_F(Frames, ClipFollowsAMovingStencil) {
    Scene* scene = runScene();
    Sprite* stencil = Sprite::createPlain({10, 10});
    // Anchored at its lower left corner, the stencil covers 5 to 15 both ways: (8, 8) is inside
    // and (30, 30) outside. Moved to 25 it covers 25 to 35, and the two swap.
    stencil->setAnchorPoint({0, 0});
    stencil->setPosition(5, 5);
    auto* clip = ClippingNode::create(stencil);
    clip->addChild(layer({255, 255, 255, 255}, 0, 64));
    scene->addChild(clip);
    // The second round checks the frame in which the stencil has not moved since the last.
    for (int frame = 0; frame < 2; ++frame) {
        Director::instance().stepFrame(1.f / 60.f);
        draw();
        EXPECT_EQ(pixel(8, 8), 0xFFFFFFu);
        EXPECT_EQ(pixel(30, 30), 0x000000u);
    }
    stencil->setPosition(25, 25);
    Director::instance().stepFrame(1.f / 60.f);
    draw();
    EXPECT_EQ(pixel(8, 8), 0x000000u);
    EXPECT_EQ(pixel(30, 30), 0xFFFFFFu);
}

TEST_F(Frames, PausedDirectorKeepsTheLastFrame) {
    Scene* scene = runScene();
    ColorLayer* bg = layer({255, 0, 0, 255}, 0, 64);
    scene->addChild(bg);
    draw();
    Director::instance().pause();
    // A change made during the pause must stay unseen, then appear at the first draw after
    // resume() without a frame being stepped.
    bg->setColor({0, 255, 0});
    draw();
    EXPECT_EQ(pixel(10, 10), 0xFF0000u);
    Director::instance().resume();
    draw();
    EXPECT_EQ(pixel(10, 10), 0x00FF00u);
}

TEST_F(Frames, FadeDrawsTheShownSceneUnderAVeil) {
    Scene* first = runScene();
    first->addChild(layer({255, 255, 255, 255}, 0, 64));
    Scene* second = Scene::create();
    second->addChild(layer({0, 0, 255, 255}, 0, 64));
    Director::instance().replaceScene(second, 1.f, Color3B::BLACK);
    Director::instance().stepFrame(1.f / 60.f);  // the fade starts
    // A quarter of the way into a fade of one second the first scene is still the one shown.
    Director::instance().stepFrame(0.25f);
    Director::FadeInfo fade = Director::instance().getFadeInfo();
    ASSERT_TRUE(fade.active);
    // Near 0 or 1 the pixel would be plain white or black and say little about the mixing, so the
    // veil has to be clearly in between.
    ASSERT_GT(fade.veilOpacity, 0.1f);
    ASSERT_LT(fade.veilOpacity, 0.9f);
    draw();
    // White under black at the veil's opacity.
    uint32_t expected = 255 - static_cast<uint32_t>(std::lround(fade.veilOpacity * 255));
    uint32_t got = pixel(10, 10);
    EXPECT_NEAR(static_cast<double>(got & 0xFF), static_cast<double>(expected), 2.0) << std::hex << got;
    // Equal red and blue mean grey; any of the second scene's blue would set them apart.
    EXPECT_EQ(got >> 16, got & 0xFF);
}

}  // namespace
