// Whole-file replace that a crash cannot tear: the bytes go to a temp file in the
// same folder, which is synced, renamed over the target, and the folder synced.
// Until the rename the old file is untouched; after it the new one is complete.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace zw {

enum class WriteStep { Open, Write, Sync, Rename, SyncFolder };

// Logs one line and returns false when any step fails; the temp file is removed.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);

// Unlinks `path` and syncs its folder. False (with a log line) when nothing was removed.
bool removeFileDurably(const std::string& path);

// Tests only: called before each step; returning true makes that step fail
// as if the system call had. Empty function = no injected failures.
void setWriteFailureHook(std::function<bool(WriteStep)> hook);

}  // namespace zw
