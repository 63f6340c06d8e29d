// Parser of the input script. Strict on purpose: a script that says something
// we do not understand must stop the run before anything happens, with the line.
#include "zw/InputScript.h"
#include "base/FloatChars.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <filesystem>
#include <iterator>

#include "zw/Printable.h"

namespace zw {
namespace {

// One word of a line: bare, or a "quoted text" with \" and \\ inside.
struct Word {
    std::string text;
    // Kept beside the text because the characters alone can't tell "5" from 5. parseLine uses it
    // to pick the text form of a command and to refuse quotes where a plain word is needed.
    bool quoted = false;
};

// Splits a line into words and drops its comment (a # outside quotes). Returns
// an error message for an unclosed quote, "" otherwise.
std::string splitWords(std::string_view line, std::vector<Word>& words) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Also catches a # that ended a bare word on the previous pass: `wait 2#x` yields the
        // words wait and 2, and the rest is dropped.
        if (i >= line.size() || line[i] == '#') break;
        Word w;
        if (line[i] == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes only a quote or another backslash. Before any other
                // character it stays in the text, so "a\n" is three characters: a, backslash, n.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                w.text += c;
            }
            if (!closed) return "a quoted text is not closed";
        } else {
            std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') ++i;
            // A quote inside a bare word is an ordinary character, since only the first character
            // decides the form: `ab"c d"` splits into ab"c and d".
            w.text = std::string(line.substr(start, i - start));
        }
        words.push_back(std::move(w));
    }
    return {};
}

// A finite decimal number, the whole word and nothing else.
std::optional<double> parseNumber(std::string_view word) {
    if (word.empty()) return std::nullopt;
    if (word.front() == '+') word.remove_prefix(1);
    double v = 0.0;
    auto [end, ec] = floatFromChars(word.data(), word.data() + word.size(), v);
    // Comparing `end` with the end of the word is what refuses trailing characters, as in 12px.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The percent value stays as written: 50% gives value 50 with `percent` set, not 0.5. A lone %
// leaves an empty word, which parseNumber refuses.
std::optional<ScriptCoord> parseCoord(std::string_view word) {
    ScriptCoord c;
    if (!word.empty() && word.back() == '%') {
        c.percent = true;
        word.remove_suffix(1);
    }
    auto v = parseNumber(word);
    // The bound applies to both forms and to either sign, and is checked while the value is still
    // a double, before it is narrowed to float.
    if (!v || std::fabs(*v) > 1e7) return std::nullopt;
    c.value = static_cast<float>(*v);
    return c;
}

// A word as an error message shows it: in quotes, at most 80 characters, control
// bytes escaped (zw::printable).
std::string quote(std::string_view w) {
    std::string q(1, '\'');
    q += printable(std::string(w));
    q += '\'';
    return q;
}

// Fills cmd from the words after the command name; returns an error message or "".
std::string parsePoint(const std::vector<std::string>& args, const std::string& usage, ScriptCommand& cmd) {
    if (args.size() != 2) return usage + " expects two coordinates, X Y";
    auto x = parseCoord(args[0]);
    if (!x) return usage + ": bad X " + quote(args[0]);
    auto y = parseCoord(args[1]);
    if (!y) return usage + ": bad Y " + quote(args[1]);
    cmd.x = *x;
    cmd.y = *y;
    return {};
}

// The one quoted text of a text command; an error message or "".
std::string parseText(const std::vector<Word>& words, std::size_t most, const std::string& usage,
                      ScriptCommand& cmd) {
    // words[0] is the command name, hence `most + 1`: with `most` 2, two or three words pass. Only
    // words[1] is checked for quotes; a third word is left to the caller.
    if (words.size() < 2 || words.size() > most + 1 || !words[1].quoted) return usage;
    if (words[1].text.empty()) return "the quoted text is empty";
    // Read as unsigned so that UTF-8 bytes from 0x80 up don't turn negative where char is signed
    // and fall under the 0x20 test.
    for (unsigned char c : words[1].text)
        if (c < 0x20 || c == 0x7f) return "the quoted text holds a control character";
    cmd.text = words[1].text;
    return {};
}

// Needs at least one word; parseInputScript skips empty lines before calling. Commands that take a
// quoted text are handled first, because the loop that fills `args` refuses every quoted word.
std::string parseLine(const std::vector<Word>& words, ScriptCommand& cmd) {
    std::string_view name = words[0].text;
    if (words[0].quoted) return "a line starts with a command, not a quoted text";
    using K = ScriptCommand::Kind;
    // Only a quoted second word selects the text form. `tap 10 20` falls through to the coordinate
    // form further down.
    if (name == "tap" && words.size() >= 2 && words[1].quoted) {
        cmd.kind = K::TapText;
        return parseText(words, 1, "tap \"text\" expects one quoted text", cmd);
    }
    if (name == "expect" || name == "expect-not") {
        cmd.kind = name == "expect" ? K::Expect : K::ExpectNot;
        return parseText(words, 1, std::string(name) + " expects one quoted text", cmd);
    }
    if (name == "wait-until") {
        cmd.kind = K::WaitUntil;
        const std::string usage = "wait-until expects a quoted text and at most a number of seconds";
        if (std::string err = parseText(words, 2, usage, cmd); !err.empty()) return err;
        // Set before the optional third word is looked at, so it stands when no seconds are given.
        cmd.seconds = kDefaultWaitUntil;
        if (words.size() == 3) {
            auto secs = words[2].quoted ? std::nullopt : parseNumber(words[2].text);
            // Zero is refused here, whereas `wait 0` is accepted.
            if (!secs || *secs <= 0.0 || *secs > kMaxScriptWait)
                return "wait-until: bad seconds " + quote(words[2].text) + " (above 0, at most 86400)";
            cmd.seconds = *secs;
        }
        return {};
    }
    std::vector<std::string> args;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].quoted) return std::string(name) + " takes no quoted text";
        args.push_back(words[i].text);
    }
    if (name == "wait") {
        cmd.kind = K::Wait;
        if (args.size() != 1) return "wait expects one number of seconds";
        auto s = parseNumber(args[0]);
        if (!s || *s < 0.0 || *s > kMaxScriptWait)
            return "wait: bad seconds " + quote(args[0]) + " (0 to 86400)";
        cmd.seconds = *s;
        return {};
    }
    if (name == "tap") {
        cmd.kind = K::Tap;
        return parsePoint(args, "tap", cmd);
    }
    if (name == "touch") {
        if (args.empty()) return "touch expects down, move or up";
        // A copy, not a reference: the erase below shifts the elements of `args`, and the phase is
        // still needed for the usage text afterwards.
        const std::string phase = args[0];
        if (phase == "down") cmd.kind = K::TouchDown;
        else if (phase == "move") cmd.kind = K::TouchMove;
        else if (phase == "up") cmd.kind = K::TouchUp;
        else return "touch: unknown phase " + quote(phase) + " (down, move or up)";
        args.erase(args.begin());
        return parsePoint(args, "touch " + phase, cmd);
    }
    if (name == "key") {
        cmd.kind = K::Key;
        if (args.size() != 1) return "key expects one key name";
        auto key = keyFromName(args[0]);
        if (!key) return "key: unknown key " + quote(args[0]) + " (space, enter, escape, left, right, up, down, 0-9)";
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
    return "unknown command " + quote(name);
}

}  // namespace

// All or nothing: the result holds either every command or the first error with its line, never a
// partial list.
ParsedScript parseInputScript(std::string_view text) {
    ParsedScript out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 mark from some editors
    int lineNo = 0;
    // The lineNo test lets an empty script through one pass, which adds no command. A final
    // newline leaves `text` empty, so it starts no extra line.
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Without this, a file with CRLF line ends would give the word quit plus a carriage
        // return, which matches no command.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<Word> words;
        std::string err = splitWords(line, words);
        // Blank and comment lines are skipped after lineNo has grown, so reported numbers match
        // the file.
        if (err.empty() && words.empty()) continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (err.empty()) err = parseLine(words, cmd);
        if (!err.empty()) {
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
    // The error_code overload reports failure without throwing. A directory or missing path leaves
    // the stream unopened; such a stream still tests true below but reads as empty, so is_open()
    // is what detects it.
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

// Converts seconds to 1/60 s frames, rounded to the nearest: 0.51 s is 30.6, so 31 frames. A
// positive wait lasts at least one frame: 0.001 s rounds to 0 and is raised to 1.
long long scriptWaitFrames(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0 and never
    // reaches llround.
    if (!(seconds > 0.0)) return 0;
    auto frames = std::llround(seconds * 60.0);
    return frames < 1 ? 1 : frames;
}

}  // namespace zw
