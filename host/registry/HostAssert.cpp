/*
 * Hands a failed assertion to the installed hook and returns to the caller or, with no hook,
 * prints the message to stderr and aborts.
 */
#include "host/HostAssert.h"

#include <cstdio>
#include <cstdlib>

namespace host {
namespace {
AssertHook& hook() {
    static AssertHook h;
    return h;
}
}  // namespace

void setAssertHook(AssertHook h) { hook() = std::move(h); }

void assertionFailed(const std::string& message) {
    if (hook()) {
        hook()(message);
        return;
    }
    std::fprintf(stderr, "assertion failed: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace host
