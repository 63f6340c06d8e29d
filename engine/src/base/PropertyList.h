// XML property lists <-> zw::Value. Reading is forgiving about layout but refuses
// bytes that are not a property list; writing gives the standard form with
// sorted keys, so the same dictionary always gives the same bytes.
#pragma once

#include <cstddef>
#include <string>

#include "zw/Value.h"

namespace zw::plist {

// Containers nested deeper than this are refused as malformed.
constexpr int kMaxDepth = 200;

// Fills `out` with the root value (a dictionary or an array). On failure returns
// false, leaves `out` null and puts a short reason in `error`.
bool parse(const char* data, std::size_t size, Value& out, std::string& error);

// A whole document whose root is `dict`. Null entries are left out: a property
// list has no null.
std::string serialize(const ValueMap& dict);

}  // namespace zw::plist
