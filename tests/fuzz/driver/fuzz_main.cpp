// The libFuzzer entry point of one fuzz target; the build names the target's
// entry in ZWOOP_FUZZ_ENTRY. A broken promise aborts, so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    zwfuzz::FuzzResult result = zwfuzz::ZWOOP_FUZZ_ENTRY(data, size);
    if (!result.fault.empty()) {
        std::fprintf(stderr, "fuzz: %s\n", result.fault.c_str());
        std::abort();
    }
    return 0;
}
