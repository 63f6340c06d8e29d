// Whole-file replace that a crash cannot tear: the bytes go to a temp file in the
// same folder, which is synced, renamed over the target, and the folder synced.
// Until the rename the old file is untouched; after it the new one is complete.
// Only regular files are replaced: a link, a device or a folder at the target is
// refused. On request the target's previous version is kept as target + ".bak".
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace zw {

enum class WriteStep { Open, Write, Sync, Rename, SyncFolder };

// The disk operations a test may make fail (files of ours and SQLite's alike).
enum class DiskOp { Open, Write, Sync, Rename, Unlink };

// Logs one line and returns false when any step fails; the temp file is removed.
// With `keepBackup` the current file (when there is one) becomes path + ".bak" first.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, bool keepBackup = false);

// Renames `from` over `to` (same folder) and syncs the folder; with `keepBackup`
// the current `to` becomes to + ".bak" first. False with a log line on failure
// (when only the folder's sync failed the move has happened, maybe not durably).
bool moveFileDurably(const std::string& from, const std::string& to, bool keepBackup);

// Unlinks `path` and syncs its folder. False (with a log line) when nothing was
// removed or the folder's sync failed.
bool removeFileDurably(const std::string& path);

// Puts `path` aside as path + "." + tag + "-N" with the first free N and returns
// that name (empty on failure, with a log line). With `keepOriginal` the file stays
// where it is as well (a hard link, or a copy where links are not possible).
std::string setFileAside(const std::string& path, const std::string& tag, bool keepOriginal);

// A fresh temp-style name beside `path` ("<path>.tmp-<pid>-<random>"), unique
// across runs, for a version that is staged now and moved into place later.
std::string stagingNameFor(const std::string& path);

// True when `name` is a temp file of an interrupted atomic write ("<x>.tmp-<pid>-<n>").
// `pid` receives the process that made it.
bool isAtomicTempName(const std::string& name, long* pid = nullptr);

// Removes the temp files of interrupted atomic writes from `folder` (not those of
// a process still running); returns how many went.
int removeLeftoverTempFiles(const std::string& folder);

// Creates, writes, syncs and removes a small file in `folder`. False with the
// system's reason in `why` when the folder cannot be written.
bool probeWritableFolder(const std::string& folder, std::string& why);

// The errno of the last disk operation of ours that failed (0 before any).
int lastDiskError();

// Tests only: called before each step; returning true makes that step fail
// as if the system call had. Empty function = no injected failures.
void setWriteFailureHook(std::function<bool(WriteStep)> hook);

// Tests only: called before each disk operation on `path` (ours, and the
// settings store's own I/O); a non-zero errno makes it fail with that error.
void setDiskFailureHook(std::function<int(DiskOp op, const std::string& path)> hook);
// The errno the hook asks for (0: none); used by the settings store's I/O too.
int injectedDiskError(DiskOp op, const std::string& path);

// Tests only: called just before every step that changes what is on disk (each
// database commit, each create, link, rename or removal of a file) with the
// step's name; a test may end the process there to play a kill at that instant.
void setDurableStepHook(std::function<void(const char* step)> hook);
// Reports one such step to the hook (used by the settings store too).
void durableStep(const char* step);

}  // namespace zw
