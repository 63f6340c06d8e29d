/*
 * Writes a node tree as indented text, one line per node, each parent before its children. The
 * walk starts at the given root, indents by two spaces per level and takes each line from the same
 * function that serves single nodes, so both forms read alike. Names and texts are escaped, so a
 * line break inside one cannot split its line.
 */
#include "zw/NodeDump.h"

#include <cstdio>

#include "zw/Director.h"
#include "zw/Node.h"
#include "zw/Scene.h"

namespace zw {
namespace {

// At most two decimals, no trailing zeros, and never "-0".
std::string number(float v) {
    // Large enough for the longest float: 39 digits, a sign, the point, two decimals and the
    // terminator make 44 bytes.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    // "1.50" becomes "1.5" and "2.00" becomes "2"; the point stops the loop, so "100.00" keeps its
    // zeros as "100". A value of -0.001 prints as "-0.00", shrinks to "-0" and ends as "0".
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable; the loop variable is
// unsigned so that they are not taken for control bytes.
std::string escaped(const std::string& in) {
    std::string out;
    out.reserve(in.size() + 2);
    for (unsigned char c : in) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

void appendTree(const Node& node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += dumpNodeLine(node);
    out += '\n';
    for (const Node* child : node.getChildren()) appendTree(*child, depth + 1, out);
}

}  // namespace

std::string dumpNodeLine(const Node& node) {
    const Vec2& p = node.getPosition();
    const Size& s = node.getContentSize();
    std::string line = node.kindName();
    line += " name=\"" + escaped(node.getName()) + "\"";
    line += " tag=" + std::to_string(node.getTag());
    line += " pos=(" + number(p.x) + "," + number(p.y) + ")";
    line += " size=(" + number(s.width) + "," + number(s.height) + ")";
    line += " opacity=" + std::to_string(node.getOpacity());
    line += node.isVisible() ? " visible=yes" : " visible=no";
    // The text field is left out entirely when the node describes itself with an empty string.
    if (std::string text = node.describe(); !text.empty()) line += " text=\"" + escaped(text) + "\"";
    return line;
}

std::string dumpNodeTree(const Node& root) {
    std::string out;
    appendTree(root, 0, out);
    return out;
}

std::string dumpRunningScene() {
    const Scene* scene = Director::instance().getRunningScene();
    return scene ? dumpNodeTree(*scene) : std::string("(no running scene)\n");
}

}  // namespace zw
