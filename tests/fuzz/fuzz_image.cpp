// Delivered house-ad pictures: bytes decode into a sprite of a sane size, or give
// nullptr with one log line. Nothing is cached, and the release pool is drained
// so each input starts from the same state.
//
// A mutated PNG almost always fails its chunks' checksums and never reaches the
// decoder behind them; so a PNG is decoded a second time with every chunk's CRC
// made right, and that copy must keep the same promises.
#include <array>
#include <cstring>
#include <vector>

#include "FuzzTargets.h"
#include "zw/Log.h"
#include "zw/Ref.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace zwfuzz {
namespace {

uint32_t crc32Of(const uint8_t* p, std::size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The PNG with the CRC of every whole chunk recomputed; false when `bytes` is no PNG.
bool withChunkChecksums(std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
        if (length > bytes.size() - at - 12) break;
        const uint32_t crc = crc32Of(bytes.data() + at + 4, length + 4);  // the type and the data
        uint8_t* out = bytes.data() + at + 8 + length;
        out[0] = uint8_t(crc >> 24), out[1] = uint8_t(crc >> 16), out[2] = uint8_t(crc >> 8), out[3] = uint8_t(crc);
        at += 12 + length;
    }
    return true;
}

FuzzResult decode(const std::vector<uint8_t>& bytes) {
    const std::size_t cached = zw::TextureCache::instance().size();
    zw::LogCapture logs;
    zw::Sprite* sprite = zw::Sprite::createWithData(bytes);
    FuzzResult result;
    result.accepted = sprite != nullptr;
    if (!sprite) {
        if (logs.lines().size() != 1) result.fault = "a refused picture did not log exactly one line";
    } else {
        zw::Texture* tex = sprite->getTexture();
        constexpr int kMaxSide = zw::TextureCache::kMaxOutsideSide;  // the largest outside picture taken
        if (!tex || tex->isPlaceholder()) result.fault = "a decoded picture without its texture";
        else if (tex->getPixelsWide() < 1 || tex->getPixelsHigh() < 1 || tex->getPixelsWide() > kMaxSide ||
                 tex->getPixelsHigh() > kMaxSide)
            result.fault = "a decoded picture of impossible size";
        else if (sprite->getContentSize() != tex->getContentSize())
            result.fault = "a sprite not the size of its picture";
        else if (!logs.lines().empty())
            result.fault = "a decoded picture logged";
    }
    if (zw::TextureCache::instance().size() != cached) result.fault = "picture data without a key was cached";
    zw::ReleasePool::instance().drain();
    return result;
}

}  // namespace

FuzzResult fuzzImage(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    FuzzResult result = decode(bytes);
    if (!result.fault.empty() || !withChunkChecksums(bytes)) return result;
    const FuzzResult checked = decode(bytes);
    if (!checked.fault.empty()) result.fault = checked.fault + " (with its chunk checksums made right)";
    return result;
}

}  // namespace zwfuzz
