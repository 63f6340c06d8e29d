// Conversions of the generic value. None of them throws and none overflows:
// out-of-range numbers saturate, NaN reads as 0 where an integer is wanted.
#include "zw/Value.h"
#include "base/FloatChars.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zw {
namespace {

// For int64_t the maximum, 2^63 - 1, becomes 2^63 as a double. A d of exactly 2^63 has to be
// caught by the first limit test, because casting it would be undefined.
template <class Int>
Int saturate(double d) {
    // Comes first because NaN fails both comparisons below and would reach the cast.
    if (std::isnan(d)) return 0;
    // The limits as doubles: the upper one rounds up, so compare with >=.
    if (d >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (d <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<Int>(d);
}

// Reads the leading decimal integer and ignores the rest: "12abc" gives 12, "2.9" gives 2, "abc"
// gives 0.
int64_t parseInteger(const std::string& s) {
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);  // saturates at the limits
    return static_cast<int64_t>(v);
}

double parseReal(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// One shared object that lives on after the call, so the const accessor can return a reference to
// it.
const ValueVector& emptyVector() {
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

}  // namespace

bool Value::asBool() const {
    switch (getType()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Integer: return std::get<int64_t>(v_) != 0;
    case Type::Real: return std::get<double>(v_) != 0.0;
    case Type::String: {
        const auto& s = std::get<std::string>(v_);
        if (s == "true") return true;
        if (s == "false") return false;
        // Other text is judged as a number: "0.5" is true, while "TRUE" has no number to read and
        // is false.
        return parseReal(s) != 0.0;
    }
    default: return false;
    }
}

int64_t Value::asInt64() const {
    switch (getType()) {
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: return std::get<int64_t>(v_);
    case Type::Real: return saturate<int64_t>(std::get<double>(v_));
    // The words asBool knows mean nothing here: "true" gives 0.
    case Type::String: return parseInteger(std::get<std::string>(v_));
    default: return 0;
    }
}

// Narrows the already saturated 64-bit result, so 3000000000 gives INT_MAX instead of wrapping.
int Value::asInt() const {
    int64_t v = asInt64();
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(std::get<int64_t>(v_));
    case Type::Real: return std::get<double>(v_);
    case Type::String: return parseReal(std::get<std::string>(v_));
    default: return 0.0;
    }
}

float Value::asFloat() const {
    double d = asDouble();
    // Beyond the float range the result is an infinity, never undefined.
    if (d > static_cast<double>(std::numeric_limits<float>::max())) return std::numeric_limits<float>::infinity();
    if (d < -static_cast<double>(std::numeric_limits<float>::max())) return -std::numeric_limits<float>::infinity();
    // NaN fails both tests above and stays NaN.
    return static_cast<float>(d);
}

std::string Value::asString() const {
    // Ample for integers: the longest int64_t takes 20 characters, sign included.
    char buf[64];
    switch (getType()) {
    case Type::Bool: return std::get<bool>(v_) ? "true" : "false";
    case Type::Integer: {
        auto r = std::to_chars(buf, buf + sizeof buf, std::get<int64_t>(v_));
        // to_chars writes no terminating zero, so the end pointer sets the length.
        return std::string(buf, r.ptr);
    }
    case Type::Real: {
        auto r = floatToChars(buf, buf + sizeof buf, std::get<double>(v_));
        return std::string(buf, r.ptr);
    }
    case Type::String: return std::get<std::string>(v_);
    default: return {};
    }
}

// Leaves a value of another type as it is and returns the shared empty vector.
const ValueVector& Value::asValueVector() const {
    if (auto* v = std::get_if<ValueVector>(&v_)) return *v;
    return emptyVector();
}

const ValueMap& Value::asValueMap() const {
    if (auto* m = std::get_if<ValueMap>(&v_)) return *m;
    return emptyMap();
}

// Unlike the const overload, this one replaces a value of another type with an empty vector,
// losing what it held. Overload choice follows constness, so even a mere read through a non-const
// Value does this.
ValueVector& Value::asValueVector() {
    if (!std::holds_alternative<ValueVector>(v_)) v_ = ValueVector{};
    return std::get<ValueVector>(v_);
}

// Converts in the same destructive way; a value that is already a map keeps its entries.
ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<ValueMap>(v_)) v_ = ValueMap{};
    return std::get<ValueMap>(v_);
}

}  // namespace zw
