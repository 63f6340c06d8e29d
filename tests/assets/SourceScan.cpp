/*
 * Collects the strings held in C++ sources and property lists, each tagged with where it was
 * found. Sources go through a hand-written scanner that makes one pass over the characters, steps
 * over comments, includes and character literals, and decodes what remains in quotes. It does not
 * preprocess, so macros stay unexpanded and every branch of an #if is read. Property lists are
 * parsed into a value tree that is walked recursively, the path growing on the way down. File
 * lists are sorted, which keeps results in the same order on every machine.
 */
#include "SourceScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/PropertyList.h"
#include "render/text_utf8.h"
#include "zw/Value.h"

namespace fs = std::filesystem;

namespace zwtest {
namespace {

// The cast matters because bytes of UTF-8 text can be negative as char, and isalnum is undefined
// for those.
bool isIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The cursor moves only through advance(), which keeps the line number in step with it. Each
// step() consumes at least one character, so run() ends. Source and file name are held by
// reference and must outlive the scanner, and run() gives its results away, so it is meant for one
// call.
class Scanner {
public:
    Scanner(const std::string& src, const std::string& file) : s_(src), file_(file) {}

    std::vector<FoundText> run() {
        while (i_ < s_.size()) step();
        return std::move(found_);
    }

private:
    char at(std::size_t k) const { return k < s_.size() ? s_[k] : '\0'; }

    // It stops at the end of the source, so callers may ask for more characters than are left.
    void advance(std::size_t n = 1) {
        for (std::size_t k = 0; k < n && i_ < s_.size(); ++k, ++i_)
            if (s_[i_] == '\n') ++line_;
    }

    // The cursor lands just past the marker, or at the end of the source when the marker never
    // comes.
    void skipTo(const std::string& end) {
        std::size_t e = s_.find(end, i_);
        advance(e == std::string::npos ? s_.size() - i_ : e - i_ + end.size());
    }

    void step() {
        char c = s_[i_];
        if (c == '/' && at(i_ + 1) == '/') return skipTo("\n");
        if (c == '/' && at(i_ + 1) == '*') return skipTo("*/");
        // Only includes are skipped whole. Other directives are scanned on, since a #define can
        // carry a string.
        if (c == '#' && atLineStart() && s_.compare(directiveStart(), 7, "include") == 0) return skipTo("\n");
        if (c == '"') return quoted(rawPrefixBefore());
        if (c == '\'') {
            // Without this check the quote in 1'000 would open a character literal and hide the
            // strings after it on that line.
            if (numberBefore()) return advance();  // a digit separator: 1'000
            return charLiteral();
        }
        advance();
    }

    bool atLineStart() const {
        for (std::size_t k = i_; k-- > 0;) {
            if (s_[k] == '\n') return true;
            if (s_[k] != ' ' && s_[k] != '\t') return false;
        }
        return true;
    }

    std::size_t directiveStart() const {
        std::size_t k = i_ + 1;
        while (k < s_.size() && (s_[k] == ' ' || s_[k] == '\t')) ++k;
        return k;
    }

    // The identifier glued to the quote (u8, L, R, u8R ...) ends in R for a raw string.
    bool rawPrefixBefore() const {
        // The whole word must match, so a macro name that merely ends in R does not make the
        // string raw.
        std::string w = prefixWord();
        return w == "R" || w == "u8R" || w == "uR" || w == "UR" || w == "LR";
    }

    // Looks back from the quote. The prefix was already passed as ordinary characters, so it never
    // gets into the text.
    std::string prefixWord() const {
        std::size_t k = i_;
        while (k > 0 && isIdent(s_[k - 1])) --k;
        return s_.substr(k, i_ - k);
    }

    bool numberBefore() const {
        std::size_t k = i_;
        while (k > 0 && isIdent(s_[k - 1])) --k;
        return k < i_ && std::isdigit(static_cast<unsigned char>(s_[k]));
    }

    // A backslash takes the next character with it, so '\'' ends at its last quote. Skipping the
    // literal also keeps '"' from opening a string.
    void charLiteral() {
        advance();
        while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') advance(s_[i_] == '\\' ? 2 : 1);
        advance();
    }

    void quoted(bool raw) {
        // Saved first, because a raw string can span lines and the location should name the one it
        // starts on.
        int startLine = line_;
        advance();  // the opening quote
        std::string text = raw ? rawBody() : escapedBody();
        found_.push_back({file_ + ":" + std::to_string(startLine), std::move(text)});
    }

    // R"delim( ... )delim"
    std::string rawBody() {
        std::size_t open = s_.find('(', i_);
        if (open == std::string::npos) {
            advance(s_.size() - i_);
            return {};
        }
        // The delimiter is whatever stands between the quote and the parenthesis: for R"x(a)x" the
        // closing text is )x" and the body is a.
        std::string close = ")" + s_.substr(i_, open - i_) + "\"";
        advance(open + 1 - i_);
        std::size_t end = s_.find(close, i_);
        if (end == std::string::npos) end = s_.size();
        std::string body = s_.substr(i_, end - i_);
        advance(end - i_ + close.size());
        return body;
    }

    std::string escapedBody() {
        std::string out;
        // An ordinary literal cannot cross a line end, so an unpaired quote spoils no more than
        // its own line.
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
            if (s_[i_] != '\\') {
                out += s_[i_];
                advance();
                continue;
            }
            advance();
            escape(out);
        }
        advance();  // the closing quote
        return out;
    }

    // Reads at most maxCount digits and stops at the first that does not fit the base, with 99
    // standing for no digit at all. For \101 in base 8 the value runs 1, 8, 65, which is the
    // letter A.
    uint32_t digits(int base, std::size_t maxCount) {
        uint32_t v = 0;
        for (std::size_t n = 0; n < maxCount && i_ < s_.size(); ++n) {
            int d = std::isdigit(static_cast<unsigned char>(s_[i_])) ? s_[i_] - '0'
                    : std::isxdigit(static_cast<unsigned char>(s_[i_])) ? std::tolower(s_[i_]) - 'a' + 10
                                                                        : 99;
            if (d >= base) break;
            v = v * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
            advance();
        }
        return v;
    }

    void escape(std::string& out) {
        char e = at(i_);
        // The two strings are parallel: the letter at an index in the first stands for the
        // character at the same index in the second.
        static const std::string simple = "ntrabfv\\\"'?";
        static const std::string value = "\n\t\r\a\b\f\v\\\"'?";
        if (e == 'x') {
            advance();
            // One byte per escape, so UTF-8 spelled as \xC3\xA9 comes together from two of them.
            out += static_cast<char>(digits(16, 8) & 0xFF);
        } else if (e == 'u' || e == 'U') {
            advance();
            out += zw::text::toUtf8(static_cast<char32_t>(digits(16, e == 'u' ? 4 : 8)));
        } else if (e >= '0' && e <= '7') {
            // The cursor stays put here, since e is itself the first octal digit. \0 also takes
            // this path.
            out += static_cast<char>(digits(8, 3) & 0xFF);
        } else if (std::size_t k = simple.find(e); k != std::string::npos) {
            out += value[k];
            advance();
        } else {
            out += e;  // unknown escapes keep the letter
            advance();
        }
    }

    const std::string& s_;
    const std::string& file_;
    std::size_t i_ = 0;
    int line_ = 1;
    std::vector<FoundText> found_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The prefix already ends in a separator, and each level adds its key or index and a slash, so a
// leaf arrives as "res/hint.plist: 3/text_jp/". plistStrings removes that last slash.
void collectStrings(const zw::Value& v, const std::string& where, std::vector<FoundText>& out) {
    switch (v.getType()) {
    case zw::Value::Type::String: out.push_back({where, v.asString()}); break;
    case zw::Value::Type::Vector: {
        const auto& vec = v.asValueVector();
        for (std::size_t i = 0; i < vec.size(); ++i) collectStrings(vec[i], where + std::to_string(i) + "/", out);
        break;
    }
    case zw::Value::Type::Map:
        for (const auto& [key, child] : v.asValueMap()) collectStrings(child, where + key + "/", out);
        break;
    default: break;
    }
}

}  // namespace

std::vector<FoundText> scanStringLiterals(const std::string& source, const std::string& fileName) {
    return Scanner(source, fileName).run();
}

std::vector<FoundText> literalsOfFolders(const std::vector<std::string>& folders) {
    std::vector<FoundText> all;
    for (const std::string& folder : folders) {
        std::vector<std::string> files = filesUnder(sourceDir() + folder);
        for (const std::string& f : files) {
            // filesUnder descends into subfolders, so a slash in the relative name marks a file
            // from deeper down.
            if (f.find('/') != std::string::npos) continue;  // this folder only
            if (!(f.ends_with(".cpp") || f.ends_with(".h"))) continue;
            auto found = scanStringLiterals(readFile(sourceDir() + folder + "/" + f), folder + "/" + f);
            all.insert(all.end(), found.begin(), found.end());
        }
    }
    return all;
}

std::vector<FoundText> plistStrings(const std::string& fullPath, const std::string& shownName, std::string* error) {
    std::string bytes = readFile(fullPath);
    zw::Value root;
    std::string why;
    if (!zw::plist::parse(bytes.data(), bytes.size(), root, why)) {
        // The error text is written only on failure, and a null pointer is allowed. An empty
        // result without an error means the list holds no strings.
        if (error) *error = shownName + ": " + why;
        return {};
    }
    std::vector<FoundText> out;
    collectStrings(root, shownName + ": ", out);
    for (FoundText& t : out)
        if (t.where.ends_with('/')) t.where.pop_back();
    return out;
}

std::vector<std::string> filesUnder(const std::string& dir, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code forms keep this from throwing: a missing folder gives an empty list, and an
    // error along the way ends the walk with the files found so far.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The generic form uses forward slashes on every platform, which literalsOfFolders relies
        // on.
        std::string rel = fs::relative(it->path(), dir, ec).generic_string();
        if (extension.empty() || rel.ends_with(extension)) out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string sourceDir() { return std::string(ZWOOP_SOURCE_DIR) + "/"; }

}  // namespace zwtest
