// The program's command line (app/LaunchFlags): the bytes are the arguments,
// separated by NUL bytes as in argv. A command line is taken whole, with every
// value in its range and no flags that do not go together, or refused with a
// message that quotes what was typed short and with control bytes escaped.
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "LaunchFlags.h"
#include "autoplay/Strategy.h"

namespace zwfuzz {
namespace {

std::vector<std::string> argumentsOf(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size == 0) return args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(std::move(current));
    return args;
}

std::string checkFlags(const LaunchFlags& f) {
    const zw::Size& s = f.run.designSize;
    if (!(s.width >= 64.f && s.width <= 4096.f && s.height >= 64.f && s.height <= 4096.f))
        return "a design size out of range";
    if (f.autoplay < 0 || f.autoplay > 100000) return "a number of generations out of range";
    if (!f.strategy.empty() && (f.autoplay == 0 || !autoplay::Strategy::isKnown(f.strategy)))
        return "a strategy without autoplay, or unknown";
    if (!f.language.empty() && f.language != "en" && f.language != "ja") return "a language other than en or ja";
    if (f.autoplay > 0 && (!f.run.scriptPath.empty() || f.gallery)) return "autoplay with a script or the gallery";
    if (!f.run.drawEveryFrame && !f.run.headless) return "--fast without --headless";
    return {};
}

}  // namespace

FuzzResult fuzzLaunchFlags(const uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = argumentsOf(data, size);
    const FlagsResult parsed = parseLaunchFlags(args);
    FuzzResult result;
    result.accepted = parsed.error.empty();
    if (!result.accepted) {
        // Each quote is at most 80 characters (an escape is four bytes); the rest is ours.
        if (parsed.error.size() > 80 * 4 + 200) result.fault = "a refusal that quotes too much";
        if (!isPrintableText(parsed.error)) result.fault = "a refusal with a control byte or broken UTF-8 in it";
        return result;
    }
    result.fault = checkFlags(parsed.flags);
    const FlagsResult again = parseLaunchFlags(args);
    if (result.fault.empty() && (!again.error.empty() || again.flags.dataDir != parsed.flags.dataDir ||
                                 again.flags.run.scriptPath != parsed.flags.run.scriptPath))
        result.fault = "the same command line parsed twice gives two answers";
    return result;
}

}  // namespace zwfuzz
