/*
 * Turns XML bytes into a tree of Values and back. Reading loads the bytes into a pugixml document,
 * finds the root container and lets Reader walk it recursively; the first failure stores its
 * reason in the reader and unwinds as false through each level. Writing goes the other way: Writer
 * appends to one string while it recurses through dictionaries and arrays. The two sides depend on
 * each other, since escapes, number forms and the choice between text and base64 are made so that
 * reading restores the value.
 */
#include "base/PropertyList.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "base/Base64.h"
#include "zw/Log.h"
#include "base/FloatChars.h"

namespace zw::plist {
namespace {

// ---- reading --------------------------------------------------------------

// The text of a number element without the blanks around it.
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    const std::size_t from = s.find_first_not_of(blanks);
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(blanks) - from + 1);
}

// An <integer> is a number only when its whole text is one (blanks around it
// aside); anything else ("5junk", "", a number too big) stays the text it is,
// so whoever reads the value sees that it is wrong.
Value wholeInteger(const std::string& text) {
    const std::string t = trimmed(text);
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+12" gives
    // 12.
    const char* begin = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    int64_t v = 0;
    const auto r = std::from_chars(begin, t.data() + t.size(), v);
    // One past the int64 range, 9223372036854775808, sets r.ec and so stays text; the text
    // returned is the untrimmed original.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return Value(text);
    return Value(v);
}

// A <real> likewise: the whole text one number (infinities and NaN included, as written).
Value wholeReal(const std::string& text) {
    const std::string t = trimmed(text);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The empty test matters: strtod converts nothing in "" and leaves `end` at the start, which
    // is also the end of the text.
    if (t.empty() || end != t.c_str() + t.size()) return Value(text);
    return Value(v);
}

struct Reader {
    std::string error;

    static std::string textOf(const pugi::xml_node& n) {
        std::string s;
        // Plain text and CDATA sections are separate child nodes, so one string may have to be
        // joined from several pieces.
        for (auto c : n.children())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
        return s;
    }

    bool read(const pugi::xml_node& n, int depth, Value& out) {
        // The root is depth 0 and scalars count as a level too, so a value at depth 200 is read
        // and one at 201 is refused. This bounds the recursion.
        if (depth > kMaxDepth) return fail("nested too deeply");
        const char* name = n.name();
        if (!std::strcmp(name, "dict")) return readDict(n, depth, out);
        if (!std::strcmp(name, "array")) return readArray(n, depth, out);
        // A date has no type of its own here: it becomes its text, and would be written back as a
        // string.
        if (!std::strcmp(name, "string") || !std::strcmp(name, "date")) {
            out = textOf(n);
        } else if (!std::strcmp(name, "integer")) {
            out = wholeInteger(textOf(n));
        } else if (!std::strcmp(name, "real")) {
            out = wholeReal(textOf(n));
        } else if (!std::strcmp(name, "true")) {
            out = true;
        } else if (!std::strcmp(name, "false")) {
            out = false;
        } else if (!std::strcmp(name, "data")) {
            std::string bytes;
            if (!base64::decode(textOf(n), bytes)) return fail("bad base64 in <data>");
            out = std::move(bytes);
        } else {
            return fail(std::string("unknown element <") + name + ">");
        }
        return true;
    }

    bool readDict(const pugi::xml_node& n, int depth, Value& out) {
        ValueMap& map = out.asValueMap();
        std::string key;
        bool haveKey = false;
        for (auto c : n.children()) {
            // Indentation shows up as text nodes, because parse() keeps whitespace-only text; only
            // elements count as keys or values.
            if (c.type() != pugi::node_element) continue;
            // Children must alternate between key and value. Two keys in a row fail in read(),
            // which gets the second as a value and does not know that element.
            if (!haveKey) {
                if (std::strcmp(c.name(), "key") != 0) return fail("dictionary value without a key");
                key = textOf(c);
                haveKey = true;
                continue;
            }
            Value v;
            if (!read(c, depth + 1, v)) return false;
            map[key] = std::move(v);  // a repeated key keeps its last value
            haveKey = false;
        }
        if (haveKey) return fail("dictionary key without a value");
        return true;
    }

    bool readArray(const pugi::xml_node& n, int depth, Value& out) {
        ValueVector& vec = out.asValueVector();
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            Value v;
            if (!read(c, depth + 1, v)) return false;
            vec.push_back(std::move(v));
        }
        return true;
    }

    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

// ---- writing --------------------------------------------------------------

// True when the bytes are UTF-8 that XML 1.0 can carry as text.
bool isXmlText(const std::string& s) {
    // Read as unsigned, so that bytes from 0x80 up compare as positive numbers in the range tests
    // below.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        unsigned c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++p;
            continue;
        }
        // Stays -1 for a stray continuation byte, for 0xC0 and 0xC1, which could only start
        // overlong forms, and for leads above 0xF4.
        int extra = -1;  // continuation bytes after this lead byte
        if (c >= 0xC2 && c < 0xE0) extra = 1;
        else if (c >= 0xE0 && c < 0xF0) extra = 2;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3;
        if (extra < 0 || end - p <= extra) return false;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
        // For E2 82 AC, 0xE2 gives 2, the next byte makes it 0x82 and the last 0x20AC.
        uint32_t cp = c & (0x3Fu >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3Fu);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF, no U+FFFE/FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return false;
        p += extra + 1;
    }
    return true;
}

void appendEscaped(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;  // a raw CR would come back as LF
        default: out += c;
        }
    }
}

struct Writer {
    std::string out;

    void indent(int depth) { out.append(static_cast<std::size_t>(depth), '\t'); }

    // The text goes in as it is, so callers must escape it first; numbers and base64 need no
    // escaping.
    void element(int depth, const char* tag, const std::string& escapedText) {
        indent(depth);
        out += '<';
        out += tag;
        out += '>';
        out += escapedText;
        out += "</";
        out += tag;
        out += ">\n";
    }

    void write(const Value& v, int depth) {
        // Ample for both number forms: an int64 takes at most 20 characters and a shortest double
        // 24, so the results' error codes are not looked at.
        char buf[64];
        switch (v.getType()) {
        case Value::Type::Null: break;  // callers skip nulls
        case Value::Type::Bool:
            indent(depth);
            out += v.asBool() ? "<true/>\n" : "<false/>\n";
            break;
        case Value::Type::Integer: {
            auto r = std::to_chars(buf, buf + sizeof buf, v.asInt64());
            element(depth, "integer", std::string(buf, r.ptr));
            break;
        }
        case Value::Type::Real: {
            // Shortest form that reads back as the very same double.
            auto r = floatToChars(buf, buf + sizeof buf, v.asDouble());
            // The tag carries the type: 70.0 is written as "70" and still reads back as a real.
            element(depth, "real", std::string(buf, r.ptr));
            break;
        }
        case Value::Type::String: {
            const std::string& s = v.asString();
            // A NUL or another control byte, or broken UTF-8, sends the string down the base64
            // branch.
            if (isXmlText(s)) {
                std::string esc;
                appendEscaped(esc, s);
                element(depth, "string", esc);
            } else {
                // Bytes XML cannot hold travel as <data>, which reads back as the same string.
                element(depth, "data", base64::encode(s));
            }
            break;
        }
        case Value::Type::Vector: writeArray(v.asValueVector(), depth); break;
        case Value::Type::Map: writeDict(v.asValueMap(), depth); break;
        }
    }

    void writeDict(const ValueMap& m, int depth) {
        indent(depth);
        // Tests the entries before nulls are dropped, so a dictionary holding only nulls gets an
        // opening and a closing tag with nothing between.
        if (m.empty()) {
            out += "<dict/>\n";
            return;
        }
        out += "<dict>\n";
        for (const auto& [key, v] : m) {
            // Must come before the key is written: a key left without its value would make
            // readDict() refuse the document.
            if (v.isNull()) continue;
            std::string esc;
            appendEscaped(esc, key);
            element(depth + 1, "key", esc);
            write(v, depth + 1);
        }
        indent(depth);
        out += "</dict>\n";
    }

    void writeArray(const ValueVector& a, int depth) {
        indent(depth);
        if (a.empty()) {
            out += "<array/>\n";
            return;
        }
        out += "<array>\n";
        // Skipped nulls close the gap, so 1, null, 3 reads back as 1, 3.
        for (const auto& v : a)
            if (!v.isNull()) write(v, depth + 1);
        indent(depth);
        out += "</array>\n";
    }
};

}  // namespace

bool parse(const char* data, std::size_t size, Value& out, std::string& error) {
    // Cleared first, so every early return below leaves it null.
    out = Value();
    pugi::xml_document doc;
    // Whitespace-only text is kept so that a string of spaces reads back whole.
    auto res = doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!res) {
        error = std::string("not well-formed XML (") + res.description() + ")";
        return false;
    }
    pugi::xml_node root = doc.document_element();
    // The wrapper is optional: a bare dictionary or array as the document element is accepted too.
    // On an empty node pugixml gives "" as the name, so the comparisons hold without a null check.
    if (!std::strcmp(root.name(), "plist")) {
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    }
    if (!root || (std::strcmp(root.name(), "dict") != 0 && std::strcmp(root.name(), "array") != 0)) {
        error = "no dictionary or array at the root";
        return false;
    }
    Reader reader;
    // Containers are filled in place and may be half built when a read fails, so `out` receives
    // the value only once all of it was read.
    Value v;
    if (!reader.read(root, 0, v)) {
        error = reader.error;
        return false;
    }
    out = std::move(v);
    return true;
}

std::string serialize(const ValueMap& dict) {
    Writer w;
    w.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist>\n"
            "<plist version=\"1.0\">\n";
    w.writeDict(dict, 0);
    w.out += "</plist>\n";
    return w.out;
}

}  // namespace zw::plist
