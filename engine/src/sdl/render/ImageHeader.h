// The picture size an encoded file declares in its header, read without
// decoding it, so bytes from outside can be refused before a decoder allocates
// pixels for them. Knows PNG and JPEG; other formats give nullopt (WebP cannot
// declare more than 16383 pixels a side).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zw {

struct DeclaredSize {
    int64_t width = 0, height = 0;  // pixels, as declared (may be absurd)
};

std::optional<DeclaredSize> declaredImageSize(const uint8_t* bytes, std::size_t size);

}  // namespace zw
