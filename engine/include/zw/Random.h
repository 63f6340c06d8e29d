// The one random draw of the whole program: a uniform integer in [a, b], both
// ends included. Tests and the --seed flag replace the source.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zw {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in [a, b]; a <= b.
    virtual int next(int a, int b) = 0;
};

// mt19937 with a fixed seed: the same draws on every run.
std::unique_ptr<RandomSource> makeSeededSource(uint32_t seed);
// Always returns the lower bound.
std::unique_ptr<RandomSource> makeLowerBoundSource();
// Returns the given values in turn (clamped into [a, b]), then falls back to the
// lower bound; records how many draws were made.
class ScriptedSource : public RandomSource {
public:
    explicit ScriptedSource(std::vector<int> values) : values_(std::move(values)) {}
    int next(int a, int b) override;
    std::size_t drawsMade() const { return draws_; }

private:
    std::vector<int> values_;
    std::size_t pos_ = 0, draws_ = 0;
};

// Replaces the process-wide source (nullptr restores a time-seeded default).
void setRandomSource(std::unique_ptr<RandomSource> src);
RandomSource& randomSource();
// Uniform integer in [a, b]; the arguments may come in either order.
int randomInt(int a, int b);

}  // namespace zw
