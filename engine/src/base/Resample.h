// Pitch change by resampling: played at the same rate, a sound resampled by
// `pitch` is that much higher and shorter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zw {

// `frames` interleaved signed 16-bit frames of `channels` samples each, resampled
// with linear interpolation to ceil(frames / pitch) frames. Pitch must be > 0.
std::vector<int16_t> resampleS16(const int16_t* samples, std::size_t frames, int channels, double pitch);

}  // namespace zw
