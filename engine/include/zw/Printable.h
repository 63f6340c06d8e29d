// Text from outside the program (a flag, a stored value, a file's bytes) made safe
// to quote in a message or a log line.
#pragma once

#include <cstddef>
#include <string>

namespace zw {

// At most `maxChars` characters of `text`; control characters (C0, DEL, C1) and
// bytes that are not UTF-8 are written as \xNN escapes, each counting as one
// character, and "..." marks a cut.
std::string printable(const std::string& text, std::size_t maxChars = 80);

}  // namespace zw
