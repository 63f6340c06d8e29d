/*
 * Steps through the input at `pitch` frames per output frame and blends the two nearest input
 * frames for each channel.
 */
#include "base/Resample.h"

#include <algorithm>
#include <cmath>

namespace zw {

std::vector<int16_t> resampleS16(const int16_t* samples, std::size_t frames, int channels, double pitch) {
    // Written as a negation so that a NaN pitch is refused too.
    if (!samples || frames == 0 || channels <= 0 || !(pitch > 0.0)) return {};
    const auto ch = static_cast<std::size_t>(channels);
    const auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) / pitch));
    std::vector<int16_t> out(outFrames * ch);
    for (std::size_t i = 0; i < outFrames; ++i) {
        double pos = static_cast<double>(i) * pitch;
        auto i0 = std::min(static_cast<std::size_t>(pos), frames - 1);
        // Past the last frame both indices coincide, so that frame is held. With 4 frames and
        // pitch 1.5, output 1 lies at 1.5 and mixes frames 1 and 2 equally.
        std::size_t i1 = std::min(i0 + 1, frames - 1);
        double frac = pos - static_cast<double>(i0);
        for (std::size_t c = 0; c < ch; ++c) {
            double s = samples[i0 * ch + c] * (1.0 - frac) + samples[i1 * ch + c] * frac;
            out[i * ch + c] = static_cast<int16_t>(std::clamp(std::lround(s), -32768L, 32767L));
        }
    }
    return out;
}

}  // namespace zw
