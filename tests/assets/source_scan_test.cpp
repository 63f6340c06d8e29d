// The literal scanner decides which texts and names the other checks see: a
// text it drops is never checked, a comment it mistakes for a text fails them.
#include <gtest/gtest.h>

#include "SourceScan.h"

namespace zwtest {
namespace {

std::vector<std::string> texts(const std::string& src) {
    std::vector<std::string> out;
    for (const FoundText& t : scanStringLiterals(src, "f.cpp")) out.push_back(t.text);
    return out;
}

using V = std::vector<std::string>;

TEST(SourceScan, DecodesLiteralsAndSkipsWhatIsNotOne) {
    struct Case {
        const char* src;
        V want;
    } cases[] = {
        {R"(f("a\tb\n\\\"q\""); )", {"a\tb\n\\\"q\""}},
        {R"(x = "\x41\101\u2605\U0001F600";)", {"AA\xE2\x98\x85\xF0\x9F\x98\x80"}},
        {"// \"not\" a text\n/* \"nor\n this\" */ y(\"yes\");", {"yes"}},
        {"#include \"zw/Node.h\"\n  #  include <x>\nz(\"kept\");", {"kept"}},
        {"c = '\"'; d = '\\''; e(\"after\");", {"after"}},
        {"n = 1'000'000; m = 0xFF'FF; s(\"ok\");", {"ok"}},
        {"r = R\"(a \"b\" \\n)\"; t = R\"xy(1)\"2)xy\";", {"a \"b\" \\n", "1)\"2"}},
        {"p = u8\"\xE6\x8A\xBC\" L\"w\";", {"\xE6\x8A\xBC", "w"}},
        {"q = \"\";", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts(c.src), c.want) << c.src;
}

TEST(SourceScan, TellsTheLineEachLiteralStartsOn) {
    auto found = scanStringLiterals("a();\n/* two\nlines */ b(\"x\");\nc(R\"(multi\nline)\", \"y\");\n", "g.cpp");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].where, "g.cpp:3");
    EXPECT_EQ(found[1].where, "g.cpp:4");
    EXPECT_EQ(found[2].where, "g.cpp:5");
}

}  // namespace
}  // namespace zwtest
