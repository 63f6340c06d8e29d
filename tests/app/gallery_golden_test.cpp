// The gallery's first two pages, drawn by the headless software renderer, must
// match their reference pictures pixel for pixel: any change in how text, pictures,
// nine-slices, clipping or the ring are drawn shows up here. After a deliberate
// change, look at the new pictures and regenerate them with:
//   ZWOOP_UPDATE_GOLDEN=1 build/<dir>/tests/test_app --gtest_filter='GalleryGolden.*'
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Surface {
    SDL_Surface* s = nullptr;
    explicit Surface(const fs::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// Pixels that differ in their colour (alpha is ignored: the target has none).
long differingPixels(const Surface& a, const Surface& b) {
    long diff = 0;
    for (int y = 0; y < a.s->h; ++y) {
        auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a.s->pixels) + y * a.s->pitch);
        auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b.s->pixels) + y * b.s->pitch);
        for (int x = 0; x < a.s->w; ++x) diff += ((ra[x] ^ rb[x]) & 0x00FFFFFFu) != 0;
    }
    return diff;
}

TEST(GalleryGolden, FirstTwoPagesMatchTheirReferences) {
    std::string pattern = (fs::temp_directory_path() / "zwoop-golden-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "shots.txt") << "wait 0.5\nshot page1.png\ntap 560 45\nwait 0.75\nshot page2.png\nquit\n";

    const std::string cmd = "cd '" + dir.string() + "' && SDL_AUDIODRIVER=dummy '" + ZWOOP_BINARY_DIR +
                            "/app/zwoop' --gallery --headless --lang en --data-dir data --script shots.txt"
                            " > out.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    const fs::path goldenDir = fs::path(ZWOOP_SOURCE_DIR) / "tests/app/golden";
    for (const char* page : {"page1.png", "page2.png"}) {
        const fs::path shot = dir / page, golden = goldenDir / (std::string("gallery_") + page);
        if (std::getenv("ZWOOP_UPDATE_GOLDEN")) {
            fs::create_directories(goldenDir);
            fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
            continue;
        }
        Surface got(shot), want(golden);
        ASSERT_NE(got.s, nullptr) << shot;
        ASSERT_NE(want.s, nullptr) << golden << ": " << IMG_GetError();
        ASSERT_EQ(got.s->w, want.s->w);
        ASSERT_EQ(got.s->h, want.s->h);
        EXPECT_EQ(differingPixels(got, want), 0) << page << " differs from " << golden << "; the new one is in " << dir;
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);  // kept for a look when it failed
}

}  // namespace
