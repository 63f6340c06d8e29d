// Reader for our skeleton files (XML; see docs/SKELETON_FORMAT.md). The bytes come
// from outside: every number is checked for syntax and range, names are unique,
// nesting and sizes are bounded, and any fault rejects the whole file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "render/skeleton_data.h"

namespace zw::skeleton {

constexpr std::size_t kMaxFileSize = 8u << 20;
constexpr int kMaxDepth = 32;
constexpr int kMaxParts = 4096;
constexpr int kMaxKeys = 200000;
constexpr int kMaxFrames = 1000000;

// nullopt with `error` set to one line naming the fault.
std::optional<SkeletonData> parse(const char* data, std::size_t size, std::string* error);

}  // namespace zw::skeleton
