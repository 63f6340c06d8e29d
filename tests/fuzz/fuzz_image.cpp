// Delivered house-ad pictures: bytes decode into a sprite of a sane size, or give
// nullptr with one log line. Nothing is cached, and the release pool is drained
// so each input starts from the same state.
#include <vector>

#include "FuzzTargets.h"
#include "zw/Log.h"
#include "zw/Ref.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace zwfuzz {

FuzzResult fuzzImage(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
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

}  // namespace zwfuzz
