// Finding the texts and asset names the game's code and content files carry:
// the string literals of C++ sources and the strings of property lists, each
// with the place it came from, so a failing check can say where to look.
#pragma once

#include <string>
#include <vector>

namespace zwtest {

struct FoundText {
    std::string where;  // "Classes/Common.cpp:12" or "res/hint.plist: 3/text_jp"
    std::string text;   // UTF-8, escapes decoded
};

// The string literals of one C++ source, escapes decoded (\n, \x, octal, \u, \U),
// raw strings included, encoding prefixes dropped. Comments, character literals
// and #include lines are skipped; adjacent literals stay separate.
std::vector<FoundText> scanStringLiterals(const std::string& source, const std::string& fileName);

// The folders whose code names assets and shows texts: the game, the engine
// gallery, and the desktop host (its house-ad and video cards draw in the window).
inline const std::vector<std::string> kCodeFolders = {"Classes", "app/gallery", "host/desktop"};

// Literals of every .cpp and .h file directly in each folder (relative to the
// source tree), in file-name order.
std::vector<FoundText> literalsOfFolders(const std::vector<std::string>& folders);

// Every string value of a property list (keys are names, not texts); `where`
// gives the file and the path of keys and indices. Empty with `error` set when
// the file does not read as a property list.
std::vector<FoundText> plistStrings(const std::string& fullPath, const std::string& shownName, std::string* error);

// Files under `dir` (recursively) whose names end in `extension`, sorted, as
// paths relative to `dir`.
std::vector<std::string> filesUnder(const std::string& dir, const std::string& extension = {});

// The source tree's folder, ending with '/'.
std::string sourceDir();

}  // namespace zwtest
