/*
 * Tells the format by its leading signature bytes, then reads a PNG's size at fixed offsets or
 * walks a JPEG segment by segment; running out of bytes gives nullopt.
 */
#include "sdl/render/ImageHeader.h"

#include <cstring>

namespace zw {
namespace {

uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t be32(const uint8_t* p) { return (be16(p) << 16) | be16(p + 2); }

// The first frame header (SOFn) gives the size; the segments before it are skipped.
std::optional<DeclaredSize> jpegSize(const uint8_t* b, std::size_t n) {
    std::size_t at = 2;
    while (at + 4 <= n) {
        if (b[at] != 0xFF) return std::nullopt;
        uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > n) return std::nullopt;
            // Height is stored before width, after the marker, length and one precision byte.
            return DeclaredSize{be16(b + at + 7), be16(b + at + 5)};
        }
        std::size_t length = be16(b + at + 2);
        if (length < 2) return std::nullopt;
        // The length counts its own two bytes but not the marker's: 16 at offset 2 leads to 20.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<DeclaredSize> declaredImageSize(const uint8_t* b, std::size_t n) {
    if (!b) return std::nullopt;
    // Signature, chunk length and chunk type take 16 bytes, so both sizes end at 24.
    if (n >= 24 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) return DeclaredSize{be32(b + 16), be32(b + 20)};
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xD8) return jpegSize(b, n);
    return std::nullopt;
}

}  // namespace zw
