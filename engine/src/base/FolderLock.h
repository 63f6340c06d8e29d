// One running copy per save folder: an advisory lock on a file in the folder,
// held until the process ends. Kept apart from the rest of the file code so a
// platform without such locks (the browser) can have its own.
#pragma once

#include <string>

namespace zw {

enum class FolderLockResult { Held, InUse, Failed };

// Locks `folder` + `name` (created when missing). InUse when another process
// holds it; Failed with the system's reason in `why` when it cannot be taken at
// all. A lock taken again by the same process is Held.
FolderLockResult lockFolderFile(const std::string& folder, const std::string& name, std::string& why);
// Lets the lock go (tests, a relaunch in the same process).
void unlockFolderFile();

}  // namespace zw
