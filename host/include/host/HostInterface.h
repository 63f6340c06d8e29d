// The host application's interface as the game sees it: three host classes, and
// for each the methods the game calls, by name and signature. None returns
// anything; answers come later through the native entry points.
#pragma once

#include <span>
#include <string>

namespace host {

enum class HostClass { Activity, CloudBridge, RankingBridge };

// "activity", "cloud bridge", "ranking bridge".
const char* hostClassName(HostClass cls);

struct HostMethodInfo {
    HostClass cls;
    const char* method;
    const char* signature;
    // A required method missing from the host is a programming error.
    bool required;
};

// Every method of the interface, in the order of the host's documentation.
std::span<const HostMethodInfo> hostInterface();

}  // namespace host
