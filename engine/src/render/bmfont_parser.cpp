/*
 * Reads a line-based font description into a Font, or gives nullopt and a message for the first
 * thing wrong. parse cuts the text into lines, tokenize splits each into a tag and key=value
 * pairs, and Parser::line hands them to the method for that tag, which reads bounded numbers
 * through Fields. Checks that depend on several lines wait for finish, because lines may come in
 * any order. Tags and pairs are views into the text, so anything kept in the Font is copied.
 */
#include "render/bmfont_parser.h"

#include <charconv>
#include <limits>

namespace zw::bmfont {

namespace {

constexpr int kMaxPages = 64;
constexpr int kMaxCoord = 16384;   // page sides and rectangles, pixels
constexpr int kMaxOffset = 4096;   // offsets, advances and kerning amounts
constexpr char32_t kMaxCodepoint = 0x10FFFF;

// Both members point into the parsed text and hold no copy of it.
struct Pair {
    std::string_view key;
    std::string_view value;
};

// Splits "tag k=v k="quoted value" ..." into its tag and pairs.
bool tokenize(std::string_view line, std::string_view& tag, std::vector<Pair>& pairs, std::string& why) {
    std::size_t i = 0;
    auto skipSpace = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i; };
    skipSpace();
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    tag = line.substr(start, i - start);
    // The caller reuses one vector for all lines, so the previous line's pairs must go first.
    pairs.clear();
    while (true) {
        skipSpace();
        if (i >= line.size()) return true;
        start = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        // Refuses a bare word, a missing key as in "=5", and a space before the equals sign.
        if (i >= line.size() || line[i] != '=' || i == start) {
            why = "expected key=value";
            return false;
        }
        std::string_view key = line.substr(start, i - start);
        ++i;
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            // There are no escapes: the value runs to the next quote and may hold spaces or equals
            // signs.
            std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                why = "unterminated quoted value";
                return false;
            }
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            // An empty value, as in "x=", is accepted at this stage; toInt turns it down if a
            // number is wanted.
            value = line.substr(start, i - start);
        }
        pairs.push_back({key, value});
    }
}

bool toInt(std::string_view s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars does not take a leading plus, so it is stepped over.
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    // Requiring p to reach the end refuses trailing text such as "12px"; a number too large for
    // long long is reported through ec.
    return ec == std::errc() && p == e && out >= lo && out <= hi;
}

// Reads the integer fields of one line; absent keys keep their defaults.
class Fields {
public:
    explicit Fields(const std::vector<Pair>& pairs) : pairs_(pairs) {}

    // When a key is repeated on a line, the first one counts.
    const std::string_view* find(std::string_view key) const {
        for (const auto& p : pairs_)
            if (p.key == key) return &p.value;
        return nullptr;
    }
    bool has(std::string_view key) const { return find(key) != nullptr; }

    bool readInt(std::string_view key, long long lo, long long hi, int& out, std::string& why) const {
        const std::string_view* v = find(key);
        // An absent key is a success and leaves `out` untouched, so the caller's initial value
        // acts as the default.
        if (!v) return true;
        long long n = 0;
        if (!toInt(*v, lo, hi, n)) {
            why = std::string(key) + "=" + std::string(*v) + " is not a number in range";
            return false;
        }
        // The narrowing loses nothing as long as the caller's bounds fit an int, which all the
        // limits above do.
        out = static_cast<int>(n);
        return true;
    }
    bool requireInt(std::string_view key, long long lo, long long hi, int& out, std::string& why) const {
        if (!has(key)) {
            why = "missing " + std::string(key);
            return false;
        }
        return readInt(key, lo, hi, out, why);
    }

private:
    // Held by reference, so a Fields object is good only while the vector lives and is not
    // refilled.
    const std::vector<Pair>& pairs_;
};

// A page picture must stay beside the description: relative, no "..".
bool isSafeRelativePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.front() == '\\') return false;
    // Refusing the colon rules out drive letters and URL schemes.
    if (p.find('\\') != std::string_view::npos || p.find(':') != std::string_view::npos) return false;
    if (p.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t slash = p.find('/', start);
        std::string_view part = p.substr(start, slash == std::string_view::npos ? p.npos : slash - start);
        // Only a whole part is compared: "img/../a.png" is refused, while "a..b.png" passes.
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

struct Parser {
    Font font;
    // Stays at -1 when the common line gives no page count, which tells that case apart from a
    // declared 0.
    int declaredPages = -1;
    bool haveCommon = false;
    std::string why;

    bool common(const Fields& f) {
        haveCommon = true;
        // The chain stops at the first bad field, so `why` describes that field and is not
        // overwritten.
        return f.requireInt("lineHeight", 1, kMaxOffset, font.lineHeight, why) &&
               f.readInt("base", 0, kMaxOffset, font.base, why) &&
               f.readInt("scaleW", 0, kMaxCoord, font.scaleW, why) &&
               f.readInt("scaleH", 0, kMaxCoord, font.scaleH, why) &&
               f.readInt("pages", 0, kMaxPages, declaredPages, why);
    }

    bool page(const Fields& f) {
        int id = -1;
        if (!f.requireInt("id", 0, kMaxPages - 1, id, why)) return false;
        const std::string_view* file = f.find("file");
        if (!file || !isSafeRelativePath(*file)) {
            why = "page needs a relative file name inside the font's folder";
            return false;
        }
        // Pages may arrive in any order. If id 2 comes first the list grows to three, with empty
        // names at 0 and 1 that finish reports unless later lines fill them. The bound on id
        // limits how far it can grow.
        if (font.pages.size() <= static_cast<std::size_t>(id)) font.pages.resize(id + 1);
        font.pages[id] = std::string(*file);
        return true;
    }

    bool glyph(const Fields& f) {
        Glyph g;
        int id = 0;
        if (!f.requireInt("id", 0, kMaxCodepoint, id, why)) return false;
        g.id = static_cast<char32_t>(id);
        if (!(f.readInt("x", 0, kMaxCoord, g.x, why) && f.readInt("y", 0, kMaxCoord, g.y, why) &&
              f.readInt("width", 0, kMaxCoord, g.width, why) && f.readInt("height", 0, kMaxCoord, g.height, why) &&
              f.readInt("xoffset", -kMaxOffset, kMaxOffset, g.xoffset, why) &&
              f.readInt("yoffset", -kMaxOffset, kMaxOffset, g.yoffset, why) &&
              f.readInt("xadvance", -kMaxOffset, kMaxOffset, g.xadvance, why) &&
              f.readInt("page", 0, kMaxPages - 1, g.page, why)))
            return false;
        // A repeated id replaces the earlier glyph.
        font.glyphs[g.id] = g;
        return true;
    }

    bool kerning(const Fields& f) {
        int first = 0, second = 0, amount = 0;
        if (!(f.requireInt("first", 0, kMaxCodepoint, first, why) &&
              f.requireInt("second", 0, kMaxCodepoint, second, why) &&
              f.requireInt("amount", -kMaxOffset, kMaxOffset, amount, why)))
            return false;
        // The first character fills the high 32 bits and the second the low ones, so the pairs
        // (65, 86) and (86, 65) get different keys. Font::kerning must pack them the same way.
        font.kernings[(static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second)] = amount;
        return true;
    }

    bool info(const Fields& f) {
        if (const std::string_view* face = f.find("face")) font.face = std::string(*face);
        return f.readInt("size", -kMaxOffset, kMaxOffset, font.size, why);
    }

    bool line(std::string_view tag, const Fields& f) {
        if (tag == "info") return info(f);
        if (tag == "common") return common(f);
        if (tag == "page") return page(f);
        if (tag == "char") return glyph(f);
        if (tag == "kerning") return kerning(f);
        return true;  // chars, kernings and anything newer carry nothing we need
    }

    // Checks that need the whole file: pages present, glyphs on existing pages
    // and inside the declared page size.
    bool finish() {
        if (!haveCommon) return fail("no common line");
        if (font.pages.empty()) return fail("no page");
        // Only an excess is refused here, and the test is skipped when no count was declared.
        if (declaredPages >= 0 && static_cast<int>(font.pages.size()) > declaredPages)
            return fail("more pages than the common line declares");
        for (std::size_t i = 0; i < font.pages.size(); ++i)
            if (font.pages[i].empty()) return fail("page " + std::to_string(i) + " is missing");
        for (const auto& [id, g] : font.glyphs) {
            // Glyph page numbers are later used to index the page list, so each must name an
            // existing page.
            if (g.page >= static_cast<int>(font.pages.size()))
                return fail("char " + std::to_string(id) + " is on a missing page");
        }
        // The declared size is optional; unless both sides are given, this check is left out.
        if (font.scaleW > 0 && font.scaleH > 0) {
            for (int p = 0; p < static_cast<int>(font.pages.size()); ++p)
                if (!glyphsFitPage(font, p, font.scaleW, font.scaleH, &why)) return false;
        }
        return true;
    }

    bool fail(std::string w) {
        why = std::move(w);
        return false;
    }
};

}  // namespace

// The result points into the font's own table, so it must not outlive the Font.
const Glyph* Font::find(char32_t id) const {
    auto it = glyphs.find(id);
    return it == glyphs.end() ? nullptr : &it->second;
}

int Font::kerning(char32_t first, char32_t second) const {
    // Fonts without kerning skip building the key and searching for it.
    if (kernings.empty()) return 0;
    auto it = kernings.find((static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second));
    return it == kernings.end() ? 0 : it->second;
}

// Looks only at glyphs on the given page and stops at the first that sticks out. Touching the edge
// is allowed: x 240 with width 16 fits a page 256 wide. `error` may be null.
bool glyphsFitPage(const Font& font, int page, int width, int height, std::string* error) {
    for (const auto& [id, g] : font.glyphs) {
        if (g.page != page) continue;
        // Fields are bounded by kMaxCoord, so these sums cannot overflow.
        if (g.x + g.width > width || g.y + g.height > height) {
            if (error)
                *error = "char " + std::to_string(id) + " lies outside its " + std::to_string(width) + "x" +
                         std::to_string(height) + " page";
            return false;
        }
    }
    return true;
}

std::optional<Font> parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Font> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.size() > kMaxFileSize) return fail("file too large");
    // A NUL byte marks the input as binary, which is refused before any line is read.
    if (text.find('\0') != std::string_view::npos) return fail("not a text file");
    Parser parser;
    std::vector<Pair> pairs;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
        // A last line without a newline moves pos to the end, which finishes the loop.
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++lineNo;
        // Lines ending in CR LF leave a CR behind, which would otherwise stick to the last value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines are skipped after being counted, so the number in an error message matches
        // the text.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        std::string_view tag;
        std::string why;
        if (!tokenize(line, tag, pairs, why) || !parser.line(tag, Fields(pairs))) {
            // The local `why` is filled only by tokenize; if it is empty, the failure came from
            // the parser, which keeps its own message.
            return fail("line " + std::to_string(lineNo) + ": " + (why.empty() ? parser.why : why));
        }
    }
    if (!parser.finish()) return fail(parser.why);
    // A member is not moved implicitly on return, so without std::move the glyph and kerning
    // tables would be copied.
    return std::move(parser.font);
}

}  // namespace zw::bmfont
