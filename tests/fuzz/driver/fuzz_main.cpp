// The libFuzzer entry point of one fuzz target; the build names the target's
// entry in ZWOOP_FUZZ_ENTRY. A broken promise aborts, so libFuzzer keeps the input.
// ZWOOP_FUZZ_KNOWN="text;text" names findings already reported: a fault that
// contains one of them is printed the first time and the campaign goes on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "FuzzTargets.h"

namespace {

bool isKnown(const std::string& fault) {
    static const std::string known = std::getenv("ZWOOP_FUZZ_KNOWN") ? std::getenv("ZWOOP_FUZZ_KNOWN") : "";
    static std::set<std::string> seen;
    for (std::size_t at = 0; at < known.size();) {
        const std::size_t end = std::min(known.find(';', at), known.size());
        const std::string text = known.substr(at, end - at);
        if (!text.empty() && fault.find(text) != std::string::npos) {
            if (seen.insert(text).second)
                std::fprintf(stderr, "fuzz: a known finding, passed over: %s\n", fault.c_str());
            return true;
        }
        at = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    zwfuzz::FuzzResult result = zwfuzz::ZWOOP_FUZZ_ENTRY(data, size);
    if (!result.fault.empty() && !isKnown(result.fault)) {
        std::fprintf(stderr, "fuzz: %s\n", result.fault.c_str());
        std::abort();
    }
    return 0;
}
