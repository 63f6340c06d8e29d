// Development-time assertions for programming errors on the host seam (a host
// that lacks a method the game relies on). Active unless NDEBUG is defined:
// the message is written to stderr and the program aborts, or a test's hook
// receives it instead.
#pragma once

#include <functional>
#include <string>

namespace host {

using AssertHook = std::function<void(const std::string& message)>;

// While set, failed assertions call the hook and return instead of aborting.
// An empty hook restores the abort.
void setAssertHook(AssertHook hook);

// Reports a failed assertion: the hook when one is set, else stderr and abort().
void assertionFailed(const std::string& message);

constexpr bool kAssertionsEnabled =
#ifdef NDEBUG
    false;
#else
    true;
#endif

}  // namespace host

#ifdef NDEBUG
#define ZW_HOST_ASSERT(cond, message) ((void)0)
#else
#define ZW_HOST_ASSERT(cond, message) ((cond) ? (void)0 : ::host::assertionFailed(message))
#endif
