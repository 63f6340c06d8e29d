// The process-wide random source. Draws map the generator's 32-bit output onto
// [a, b] by rejection, so a seed gives the same numbers with any standard library.
#include "zw/Random.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

namespace zw {
namespace {

class TwisterSource : public RandomSource {
public:
    explicit TwisterSource(uint32_t seed) : gen_(seed) {}

    int next(int a, int b) override {
        if (b < a) std::swap(a, b);
        const uint64_t span = static_cast<uint64_t>(int64_t{b} - int64_t{a}) + 1;  // 1 .. 2^32
        if (span > 0xFFFFFFFFull) return static_cast<int>(static_cast<int64_t>(a) + gen_());
        // Largest multiple of span that fits in 32 bits; draws above it are redrawn.
        const uint64_t limit = (0x100000000ull / span) * span;
        uint64_t r;
        do {
            r = gen_();
        } while (r >= limit);
        return static_cast<int>(int64_t{a} + static_cast<int64_t>(r % span));
    }

private:
    std::mt19937 gen_;
};

class LowerBoundSource : public RandomSource {
public:
    int next(int a, int b) override { return std::min(a, b); }
};

uint32_t timeSeed() {
    auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(static_cast<uint64_t>(t) ^ (static_cast<uint64_t>(t) >> 32));
}

std::unique_ptr<RandomSource>& current() {
    static std::unique_ptr<RandomSource> src = std::make_unique<TwisterSource>(timeSeed());
    return src;
}

}  // namespace

std::unique_ptr<RandomSource> makeSeededSource(uint32_t seed) { return std::make_unique<TwisterSource>(seed); }

std::unique_ptr<RandomSource> makeLowerBoundSource() { return std::make_unique<LowerBoundSource>(); }

int ScriptedSource::next(int a, int b) {
    if (b < a) std::swap(a, b);
    ++draws_;
    if (pos_ < values_.size()) return std::clamp(values_[pos_++], a, b);
    return a;
}

void setRandomSource(std::unique_ptr<RandomSource> src) {
    current() = src ? std::move(src) : std::make_unique<TwisterSource>(timeSeed());
}

RandomSource& randomSource() { return *current(); }

int randomInt(int a, int b) {
    if (b < a) std::swap(a, b);
    return randomSource().next(a, b);
}

}  // namespace zw
