// Malformed variants of a good text file (a font description, a skeleton): the
// good text with one piece replaced.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace rendertest {

struct BadCase {
    const char* name;
    std::string from, to;  // replaced in the good text
};

// `text` with its first `from` replaced by `to`; a test failure, and the text
// unchanged, when `from` is not in it.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "\"" << from << "\" is not in the text";
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace rendertest
