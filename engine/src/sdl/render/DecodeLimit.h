// A ceiling on single SDL allocations while outside bytes are decoded: a decoder
// that believes a hostile header and asks for gigabytes gets nullptr and fails
// cleanly, whatever the format. Headers we can read are refused before decoding
// (ImageHeader.h); this catches the rest.
#pragma once

#include <cstddef>

namespace zw {

// While alive, any one SDL allocation above `maxBytes` fails. Allocations pass
// through to SDL's own functions, so memory may be freed inside or outside the
// window. Made on the frame thread; windows may nest (the innermost wins).
class DecodeLimit {
public:
    explicit DecodeLimit(std::size_t maxBytes);
    ~DecodeLimit();
    DecodeLimit(const DecodeLimit&) = delete;
    DecodeLimit& operator=(const DecodeLimit&) = delete;

private:
    std::size_t previous_;
};

}  // namespace zw
