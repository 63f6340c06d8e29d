/*
 * Decodes a PNG file through libpng into 32-bit pixels the caller owns, or, when built without
 * libpng, refuses every request with a reason. The file is opened, its signature and size are
 * checked, the conversions to four bytes a pixel are set up, and only then are rows written. A
 * failure returns false with the reason in `why`; `opaque` is set only on success, and a failure
 * midway can leave some rows already written.
 */
#include "sdl/render/PngDecode.h"

#ifdef ZWOOP_HAVE_LIBPNG
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>
#endif

namespace zw {

#ifndef ZWOOP_HAVE_LIBPNG

bool pngDecoderBuilt() { return false; }

bool decodePngInto(const std::string&, int, int, void*, int, bool&, std::string& why) {
    why = "built without libpng";
    return false;
}

#else

namespace {

struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

// libpng reports errors by longjmp; the message is kept for the log line.
void onError(png_structp png, png_const_charp message) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    if (why) *why = message;
    // Control resumes at the setjmp in decodePngInto, which frees the libpng structs and returns
    // false with the message already in `why`.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

}  // namespace

bool pngDecoderBuilt() { return true; }

bool decodePngInto(const std::string& path, int width, int height, void* pixels, int pitch, bool& opaque,
                   std::string& why) {
    File file;
    file.f = std::fopen(path.c_str(), "rb");
    if (!file.f) {
        why = "cannot open it";
        return false;
    }
    png_byte signature[8];
    if (std::fread(signature, 1, 8, file.f) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        why = "not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, onError, onWarning);
    if (!png) {
        why = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        why = "out of memory";
        return false;
    }
    // Declared before the jump target, so nothing with a destructor is skipped.
    bool alpha = false;
    uint32_t alphas = 0xFF;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.f);
    // The signature check has already consumed these 8 bytes, so libpng must not look for them
    // again.
    png_set_sig_bytes(png, 8);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    // The caller's buffer is laid out for width by height, so any other size stops here, before a
    // row is written.
    if (w != static_cast<png_uint_32>(width) || h != static_cast<png_uint_32>(height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        why = "its size is not the one its header gave";
        return false;
    }
    // Every layout becomes 8-bit B, G, R, A in memory: ARGB8888 on a little-endian machine.
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
        alpha = true;
    }
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Without alpha a pixel would take three bytes; the filler adds a fourth, 0xFF.
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Checked after the update, which makes the row size reflect the conversions: a width of 10
    // must give 40 bytes.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        why = "an unexpected pixel layout";
        return false;
    }
    auto* base = static_cast<png_bytep>(pixels);
    // An interlaced picture visits the same rows in several passes, each adding pixels to what
    // earlier ones left there.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) png_read_row(png, base + static_cast<std::ptrdiff_t>(y) * pitch, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    if (alpha)
        for (int y = 0; y < height && alphas == 0xFF; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch);
            // ANDing keeps 0xFF only while each alpha is 255: one 0x80 makes it 0x80, and the scan
            // ends after that row.
            for (int x = 0; x < width; ++x) alphas &= row[x] >> 24;
        }
    opaque = alphas == 0xFF;
    return true;
}

#endif

}  // namespace zw
