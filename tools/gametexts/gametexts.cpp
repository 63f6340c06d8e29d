// Prints every character the game can show, one line each: "U+XXXX<tab>where",
// where is the first text it appears in. The texts are those the text coverage
// test checks (the code's string literals and the content files' strings), and
// the browser host's. Exit code 1 when a content file does not read.
#include <cstdio>
#include <map>
#include <string>

#include "SourceScan.h"
#include "render/text_utf8.h"

int main() {
    using namespace zwtest;
    std::vector<std::string> folders = kCodeFolders;
    folders.push_back("host/web");
    std::vector<FoundText> texts = literalsOfFolders(folders);
    int code = 0;
    for (const std::string& rel : filesUnder(sourceDir() + "res", ".plist")) {
        std::string error;
        auto found = plistStrings(sourceDir() + "res/" + rel, "res/" + rel, &error);
        if (!error.empty()) {
            std::fprintf(stderr, "gametexts: %s\n", error.c_str());
            code = 1;
        }
        texts.insert(texts.end(), found.begin(), found.end());
    }
    std::map<char32_t, std::string> firstSeen;
    for (const FoundText& t : texts) {
        for (char32_t cp : zw::text::toUtf32(t.text)) {
            if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
            firstSeen.emplace(cp, t.where);
        }
    }
    for (const auto& [cp, where] : firstSeen) std::printf("U+%04X\t%s\n", static_cast<unsigned>(cp), where.c_str());
    return code;
}
