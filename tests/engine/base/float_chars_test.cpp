// The browser build's text for doubles (snprintf and strtod, its standard
// library has no floating-point to_chars/from_chars) must be what the desktop's
// std::to_chars writes and std::from_chars reads: stored reals are written by
// one and read by the other.
#define ZWOOP_FLOAT_CHARS_FALLBACK 1
#include "base/FloatChars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

namespace {

std::string fallbackText(double v) {
    char buf[64];
    auto r = zw::floatToChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

std::string standardText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

TEST(FloatChars, WritesWhatTheStandardWrites) {
    const double table[] = {0.0, -0.0, 1.0, 70.0, 100.0, 0.1, 0.30000000000000004, 1.0 / 3.0, 123.456, 2.5e-7,
                            1e20, 1e21, 1e-20, 12345678901234567890.0, 99.99, 0.01, 255.0, 1e300, 5e-324,
                            std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (double v : table) EXPECT_EQ(fallbackText(v), standardText(v)) << v;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> wide(-1e6, 1e6);
    for (int i = 0; i < 20000; ++i) {
        double v = wide(rng);
        if (i % 3 == 0) v = std::round(v);          // whole numbers, as most stored values are
        if (i % 5 == 0) v = std::round(v) / 100.0;  // two decimals
        ASSERT_EQ(fallbackText(v), standardText(v)) << v;
    }
}

TEST(FloatChars, ReadsWhatTheStandardReads) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {{"1.5", true, 1.5}, {"-70", true, -70.0}, {"1e+20", true, 1e20}, {"2.5e-07", true, 2.5e-7},
                          {" 1", false, 0}, {"+1", false, 0}, {"0x10", true, 0}, {"", false, 0}, {"abc", false, 0},
                          {"1e999", false, 0}};
    for (const Case& c : cases) {
        double got = -1.0, want = -1.0;
        const char* end = c.text + std::strlen(c.text);
        auto a = zw::floatFromChars(c.text, end, got);
        auto b = std::from_chars(c.text, end, want);
        EXPECT_EQ(a.ec == std::errc(), c.ok) << c.text;
        EXPECT_EQ(a.ec, b.ec) << c.text;
        EXPECT_EQ(a.ptr, b.ptr) << c.text;
        if (c.ok) EXPECT_EQ(got, c.value) << c.text;
        else EXPECT_EQ(got, -1.0) << c.text;  // left as it was
    }
    float f = 0.f;
    const char* text = "0.25x";
    auto r = zw::floatFromChars(text, text + 4, f);  // only the number's own characters
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(f, 0.25f);
}

}  // namespace
