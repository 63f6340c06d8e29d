// The generic value that property lists read into and write from: null, bool,
// integer, real, string, array or dictionary. Conversions never throw: a value
// that does not hold a number reads as 0 (strings are parsed as decimal numbers).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace zw {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool v) : v_(v) {}                       // NOLINT
    Value(int v) : v_(static_cast<int64_t>(v)) {}  // NOLINT
    Value(int64_t v) : v_(v) {}                    // NOLINT
    Value(float v) : v_(static_cast<double>(v)) {} // NOLINT
    Value(double v) : v_(v) {}                     // NOLINT
    Value(const char* v) : v_(std::string(v)) {}   // NOLINT
    Value(std::string v) : v_(std::move(v)) {}     // NOLINT
    Value(ValueVector v) : v_(std::move(v)) {}     // NOLINT
    Value(ValueMap v) : v_(std::move(v)) {}        // NOLINT

    Type getType() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return getType() == Type::Null; }

    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    // Numbers are written in their shortest decimal form, bools as "true"/"false".
    std::string asString() const;
    // Empty containers for values of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // converts this value to an empty array first when needed
    ValueMap& asValueMap();        // converts this value to an empty dictionary first when needed

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, ValueVector, ValueMap> v_;
};

}  // namespace zw
