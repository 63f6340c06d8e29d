// Base64 as property lists carry it inside <data>.
#pragma once

#include <string>
#include <string_view>

namespace zw::base64 {

// Whitespace is skipped; returns false on any other character outside the
// alphabet or on a bad length or padding.
bool decode(std::string_view text, std::string& out);
std::string encode(std::string_view bytes);

}  // namespace zw::base64
