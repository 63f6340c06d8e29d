/*
 * Checks how a value of one kind reads as another. A table pairs inputs with their expected bool,
 * int, double and string forms, and further tests cover range limits and container access. Reading
 * through a const value leaves its kind alone, while mutable container access changes it in place.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "zw/Value.h"

namespace {

using zw::Value;

struct Conversion {
    Value v;
    bool b;
    int i;
    double d;
    std::string s;
};

TEST(Value, ConversionsBetweenKinds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Integer reading stops at the first character that is no digit, so "1e3" is 1 as an int but
    // 1000 as a double. Values beyond int are clamped: -5000000000 gives INT_MIN.
    const Conversion cases[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(false), false, 0, 0.0, "false"},
        {Value(42), true, 42, 42.0, "42"},
        {Value(int64_t{-5000000000}), true, INT_MIN, -5e9, "-5000000000"},
        {Value(2.75), true, 2, 2.75, "2.75"},
        {Value(-2.75), true, -2, -2.75, "-2.75"},
        {Value(100.0), true, 100, 100.0, "100"},
        {Value(0.1), true, 0, 0.1, "0.1"},
        {Value(1e300), true, INT_MAX, 1e300, "1e+300"},
        {Value(nan), true, 0, nan, "nan"},
        {Value("abc"), false, 0, 0.0, "abc"},
        {Value("12abc"), true, 12, 12.0, "12abc"},
        {Value(" 3.7"), true, 3, 3.7, " 3.7"},
        {Value("1e3"), true, 1, 1000.0, "1e3"},
        {Value("0x10"), true, 0, 16.0, "0x10"},  // decimal integers only; strtod reads hex
        {Value("99999999999"), true, INT_MAX, 99999999999.0, "99999999999"},
        {Value("true"), true, 0, 0.0, "true"},
        {Value(""), false, 0, 0.0, ""},
        {Value(zw::ValueVector{Value(1)}), false, 0, 0.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.asBool(), c.b);
        EXPECT_EQ(c.v.asInt(), c.i);
        // NaN compares unequal even to itself, so it needs its own check.
        if (std::isnan(c.d))
            EXPECT_TRUE(std::isnan(c.v.asDouble()));
        else
            EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d);
        EXPECT_EQ(c.v.asString(), c.s);
    }
}

TEST(Value, SaturatesInsteadOfOverflowing) {
    // Converting an out-of-range double to an integer with a plain cast is undefined, so the
    // limits are returned instead.
    EXPECT_EQ(Value(-1e300).asInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Value(1e300).asInt64(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value(0.1f).asFloat(), 0.1f);  // a float survives the trip through double
}

TEST(Value, ContainersOfOtherKindsReadEmptyAndConvertOnWrite) {
    const Value constInt(3);
    EXPECT_TRUE(constInt.asValueMap().empty());
    EXPECT_TRUE(constInt.asValueVector().empty());

    Value v("text");
    // Mutable access turns the text into a map before the insertion.
    v.asValueMap()["1"] = 13;
    EXPECT_EQ(v.getType(), Value::Type::Map);
    EXPECT_EQ(v.asValueMap().at("1").asInt(), 13);
    // The map is now replaced by a vector holding only the new element, hence the size of 1.
    v.asValueVector().push_back(Value(1.5));
    EXPECT_EQ(v.getType(), Value::Type::Vector);
    EXPECT_EQ(v.asValueVector().size(), 1u);
}

}  // namespace
