// Our PNG decoder against SDL_image's: the same ARGB8888 pixels and opacity for
// every picture of res/ and for each PNG layout, and a clean refusal of damaged
// files.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sdl/render/PngDecode.h"

namespace {

namespace fs = std::filesystem;

// SDL_image's pixels as ARGB8888 (nullptr when it cannot decode the file).
SDL_Surface* referencePixels(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return nullptr;
    // The conversion returns a separate surface, so the loaded one can be freed. The caller owns
    // the result and must free it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

// "" when our decoder gives SDL_image's pixels for the file, else what differs.
std::string compareWithReference(const std::string& path) {
    SDL_Surface* want = referencePixels(path);
    if (!want) return "SDL_image cannot decode it";
    // The decoder writes into a tightly packed buffer of w * 4 bytes a row, while the surface may
    // pad its rows. Hence the two are indexed differently below: by y * w here, by pitch there.
    std::vector<uint32_t> got(static_cast<std::size_t>(want->w) * want->h);
    bool opaque = false;
    std::string why;
    std::string wrong;
    if (!zw::decodePngInto(path, want->w, want->h, got.data(), want->w * 4, opaque, why)) {
        wrong = "does not decode: " + why;
    } else {
        // Opacity is worked out from the reference pixels: one alpha byte, the top one in
        // ARGB8888, below 0xFF makes the picture not opaque.
        bool wantOpaque = true;
        for (int y = 0; y < want->h && wrong.empty(); ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(want->pixels) + y * want->pitch);
            for (int x = 0; x < want->w; ++x) {
                wantOpaque = wantOpaque && (row[x] >> 24) == 0xFF;
                if (got[static_cast<std::size_t>(y) * want->w + x] != row[x]) {
                    wrong = "differs at " + std::to_string(x) + "," + std::to_string(y);
                    // Leaves only the inner loop; the outer one ends because wrong is no longer
                    // empty, so the first difference is the one reported.
                    break;
                }
            }
        }
        // wantOpaque is complete only after a full scan, so it is compared only when no pixel
        // differed.
        if (wrong.empty() && opaque != wantOpaque) wrong = "opacity differs";
    }
    SDL_FreeSurface(want);
    return wrong;
}

// Gives each test a scratch folder and skips it when the decoder is not built in. The process id
// in the folder name keeps test processes running at the same time apart.
class PngDecode : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns before dir_ is set, yet TearDown still runs, which is why it tests for
        // an empty path.
        if (!zw::pngDecoderBuilt()) GTEST_SKIP() << "built without libpng";
        dir_ = fs::temp_directory_path() / ("zwoop-png-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    // Writes `s` as a PNG (SDL_image keeps its layout: RGB, RGBA or a palette) and frees it.
    std::string save(SDL_Surface* s, const std::string& name) {
        std::string path = (dir_ / name).string();
        // A non-fatal check, so the surface is freed even when saving fails.
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }
    fs::path dir_;
};

TEST_F(PngDecode, EveryPictureOfTheGameDecodesAsSdlImageDecodesIt) {
    // Differences are collected instead of stopping at the first, so one run names each picture
    // that is wrong.
    std::string problems;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(ZWOOP_SOURCE_DIR) / "res"))
        if (e.path().extension() == ".png") {
            ++files;
            if (std::string wrong = compareWithReference(e.path().string()); !wrong.empty())
                problems += "  " + e.path().string() + ": " + wrong + "\n";
        }
    // Without this an empty picture folder would pass.
    EXPECT_GT(files, 0);
    EXPECT_TRUE(problems.empty()) << problems;
}

TEST_F(PngDecode, EachLayoutDecodesAsSdlImageDecodesIt) {
    // Fills the pixels byte by byte with a pattern that wraps at 256: byte 7 of row 0 is 259,
    // stored as 3. Neighbouring bytes differ, so swapped channels or shifted rows show up. In the
    // indexed surfaces the bytes are palette indices.
    auto fill = [](SDL_Surface* s) {
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w * s->format->BytesPerPixel; ++x)
                static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] = static_cast<uint8_t>(x * 37 + y * 11);
        return s;
    };
    SDL_Surface* indexed = fill(SDL_CreateRGBSurfaceWithFormat(0, 9, 5, 8, SDL_PIXELFORMAT_INDEX8));
    SDL_Surface* indexedAlpha = fill(SDL_CreateRGBSurfaceWithFormat(0, 9, 5, 8, SDL_PIXELFORMAT_INDEX8));
    // Both pictures get the same colours, but only the second has an alpha that varies with the
    // index, which exercises palette transparency. Blue wraps as well: entry 100 gets 300 - 256 =
    // 44.
    for (SDL_Surface* s : {indexed, indexedAlpha}) {
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 3),
                          static_cast<Uint8>(s == indexedAlpha ? i : 255)};
        SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
    }
    const std::vector<std::pair<std::string, SDL_Surface*>> cases = {
        {"rgb.png", fill(SDL_CreateRGBSurfaceWithFormat(0, 7, 3, 24, SDL_PIXELFORMAT_RGB24))},
        {"rgba.png", fill(SDL_CreateRGBSurfaceWithFormat(0, 7, 3, 32, SDL_PIXELFORMAT_RGBA32))},
        {"indexed.png", indexed},
        {"indexed_alpha.png", indexedAlpha},
    };
    for (const auto& [name, surface] : cases) {
        // save() frees the surface, so it must not be used after this.
        const std::string path = save(surface, name);
        EXPECT_EQ(compareWithReference(path), "") << name;
    }
}

TEST_F(PngDecode, DamagedOrForeignFilesAreRefusedWithAReason) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 24, SDL_PIXELFORMAT_RGB24);
    // Covers pitch times height, so any row padding is filled too.
    std::memset(s->pixels, 0x5A, static_cast<std::size_t>(s->pitch) * 16);
    const std::string good = save(s, "good.png");
    std::vector<char> bytes(fs::file_size(good));
    std::FILE* f = std::fopen(good.c_str(), "rb");
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    auto write = [&](const std::string& name, const std::vector<char>& b) {
        std::string path = (dir_ / name).string();
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(b.data(), 1, b.size(), out);
        std::fclose(out);
        return path;
    };
    // A PNG ends with a 12-byte end chunk, so dropping 30 bytes removes it and the tail of what
    // stands before it, while the header stays intact.
    std::vector<char> cut(bytes.begin(), bytes.end() - 30);
    std::vector<char> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '!'};
    struct Case {
        std::string path;
        int w, h;
    };
    // Larger than any size asked for below, with a row stride of 32 pixels to match.
    std::vector<uint32_t> pixels(32 * 32);
    // Four kinds of refusal: a truncated file, one that is no PNG, a sound 16x16 picture asked for
    // as 15 wide, and a path that does not exist. The size passed in must therefore match the file
    // exactly; the decoder does not crop.
    for (const Case& c : {Case{write("cut.png", cut), 16, 16}, Case{write("text.png", text), 16, 16},
                          Case{good, 15, 16}, Case{(dir_ / "missing.png").string(), 16, 16}}) {
        bool opaque = false;
        std::string why;
        EXPECT_FALSE(zw::decodePngInto(c.path, c.w, c.h, pixels.data(), 32 * 4, opaque, why)) << c.path;
        EXPECT_FALSE(why.empty()) << c.path;
    }
}

}  // namespace
