// Parser of the input script. Strict on purpose: a script that says something
// we do not understand must stop the run before anything happens, with the line.
#include "zw/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <filesystem>
#include <iterator>

namespace zw {
namespace {

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A finite decimal number, the whole word and nothing else.
std::optional<double> parseNumber(std::string_view word) {
    if (word.empty()) return std::nullopt;
    if (word.front() == '+') word.remove_prefix(1);
    double v = 0.0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<ScriptCoord> parseCoord(std::string_view word) {
    ScriptCoord c;
    if (!word.empty() && word.back() == '%') {
        c.percent = true;
        word.remove_suffix(1);
    }
    auto v = parseNumber(word);
    if (!v || std::fabs(*v) > 1e7) return std::nullopt;
    c.value = static_cast<float>(*v);
    return c;
}

std::string quoted(std::string_view w) {
    std::string q(1, '\'');
    q.append(w);
    q += '\'';
    return q;
}

// Fills cmd from the words after the command name; returns an error message or "".
std::string parsePoint(const std::vector<std::string_view>& args, const std::string& usage, ScriptCommand& cmd) {
    if (args.size() != 2) return usage + " expects two coordinates, X Y";
    auto x = parseCoord(args[0]);
    if (!x) return usage + ": bad X " + quoted(args[0]);
    auto y = parseCoord(args[1]);
    if (!y) return usage + ": bad Y " + quoted(args[1]);
    cmd.x = *x;
    cmd.y = *y;
    return {};
}

std::string parseLine(const std::vector<std::string_view>& words, ScriptCommand& cmd) {
    std::string_view name = words[0];
    std::vector<std::string_view> args(words.begin() + 1, words.end());
    using K = ScriptCommand::Kind;
    if (name == "wait") {
        cmd.kind = K::Wait;
        if (args.size() != 1) return "wait expects one number of seconds";
        auto s = parseNumber(args[0]);
        if (!s || *s < 0.0 || *s > kMaxScriptWait)
            return "wait: bad seconds " + quoted(args[0]) + " (0 to 86400)";
        cmd.seconds = *s;
        return {};
    }
    if (name == "tap") {
        cmd.kind = K::Tap;
        return parsePoint(args, "tap", cmd);
    }
    if (name == "touch") {
        if (args.empty()) return "touch expects down, move or up";
        std::string_view phase = args[0];
        if (phase == "down") cmd.kind = K::TouchDown;
        else if (phase == "move") cmd.kind = K::TouchMove;
        else if (phase == "up") cmd.kind = K::TouchUp;
        else return "touch: unknown phase " + quoted(phase) + " (down, move or up)";
        args.erase(args.begin());
        return parsePoint(args, "touch " + std::string(phase), cmd);
    }
    if (name == "key") {
        cmd.kind = K::Key;
        if (args.size() != 1) return "key expects one key name";
        auto key = keyFromName(args[0]);
        if (!key) return "key: unknown key " + quoted(args[0]) + " (space, enter, escape, left, right, up, down, 0-9)";
        cmd.key = *key;
        return {};
    }
    if (name == "shot") {
        cmd.kind = K::Shot;
        if (args.size() != 1) return "shot expects one file name (without spaces)";
        cmd.file = std::string(args[0]);
        return {};
    }
    if (name == "dump" || name == "quit") {
        cmd.kind = name == "dump" ? K::Dump : K::Quit;
        if (!args.empty()) return std::string(name) + " takes no arguments";
        return {};
    }
    return "unknown command " + quoted(name);
}

}  // namespace

ParsedScript parseInputScript(std::string_view text) {
    ParsedScript out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 mark from some editors
    int lineNo = 0;
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto words = splitWords(line);
        if (words.empty()) continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (std::string err = parseLine(words, cmd); !err.empty()) {
            out.commands.clear();
            out.error = ScriptError{lineNo, err};
            return out;
        }
        out.commands.push_back(std::move(cmd));
    }
    return out;
}

ParsedScript loadInputScript(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        ParsedScript out;
        out.error = ScriptError{0, "cannot read the script file"};
        return out;
    }
    return parseInputScript(text);
}

long long scriptWaitFrames(double seconds) {
    if (!(seconds > 0.0)) return 0;
    auto frames = std::llround(seconds * 60.0);
    return frames < 1 ? 1 : frames;
}

}  // namespace zw
