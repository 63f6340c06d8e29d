// Input scripts: a script is parsed whole or refused at one line with nothing to
// run; parsed commands keep their line order and their numbers in range.
#include <cmath>
#include <string_view>

#include "FuzzTargets.h"
#include "zw/InputScript.h"

namespace zwfuzz {
namespace {

// Returns the broken promise, or an empty string when the command keeps them all.
std::string checkCommand(const zw::ScriptCommand& c) {
    using K = zw::ScriptCommand::Kind;
    switch (c.kind) {
    case K::Wait: {
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // as well.
        if (!(c.seconds >= 0.0 && c.seconds <= zw::kMaxScriptWait)) return "a wait out of range";
        long long frames = zw::scriptWaitFrames(c.seconds);
        // The extra frame leaves room for rounding up. A positive wait must last at least one
        // frame: 0.001 s is only 0.06 of a frame at 60 a second, yet must not come out as 0.
        if (frames < 0 || frames > static_cast<long long>(zw::kMaxScriptWait * 60.0) + 1 || (c.seconds > 0 && frames < 1))
            return "a wait of an impossible number of frames";
        return {};
    }
    case K::Tap:
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp: {
        // Only finiteness is asked of the resolved point; one outside the 640 x 1136 area passes.
        zw::Vec2 p = c.point(zw::Size(640.f, 1136.f));
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a touch at a point that is not finite";
        return {};
    }
    case K::TapText:
    case K::Expect:
    case K::ExpectNot:
        return c.text.empty() ? "a text command without its text" : "";
    case K::WaitUntil:
        if (c.text.empty()) return "a text command without its text";
        // Unlike a plain wait, a wait-until of 0 seconds is a fault.
        return c.seconds > 0.0 && c.seconds <= zw::kMaxScriptWait ? "" : "a wait-until out of range";
    // The key must survive the trip to its name and back, or a script could not name it.
    case K::Key: return zw::keyFromName(zw::keyName(c.key)) == c.key ? "" : "a key without a name";
    case K::Shot: return c.file.empty() ? "a shot without a file" : "";
    case K::Dump:
    case K::Quit: return {};
    }
    // Reached only when kind holds a value that none of the cases lists.
    return "a command of no known kind";
}

}  // namespace

FuzzResult fuzzInputScript(const uint8_t* data, std::size_t size) {
    zw::ParsedScript script = zw::parseInputScript(std::string_view(reinterpret_cast<const char*>(data), size));
    FuzzResult result;
    if (script.error) {
        if (!script.commands.empty()) result.fault = "a refused script still has commands to run";
        else if (script.error->line < 1 || script.error->message.empty()) result.fault = "a refusal without its line";
        return result;
    }
    result.accepted = true;
    int line = 0;
    for (const zw::ScriptCommand& c : script.commands) {
        // Starting from 0, this asks for line numbers of at least 1 that strictly rise, so two
        // commands can never share a line.
        if (c.line <= line) return {true, "commands out of line order"};
        line = c.line;
        if (std::string fault = checkCommand(c); !fault.empty()) return {true, fault};
    }
    return result;
}

}  // namespace zwfuzz
