#pragma once
// Making what was written survive a power loss, for the callers that write
// many files and sync them together instead of one by one (the TIC run
// writes a TIC file per file and link), and that must know a rename has
// reached the disk before they delete what it replaced the need for.

#include <string_view>

namespace arbolet::platform {

// Writes everything the system holds in memory for the file system that
// holds `path` to the disk. False when it cannot.
bool FlushFileSystem(std::string_view path);

// Syncs the data of the existing file `path` to the disk. False when it
// cannot.
bool SyncFile(std::string_view path);

// Syncs the directory itself, so that the renames and deletions made in it
// survive a power loss. False when it cannot.
bool SyncDirectory(std::string_view directory);

}  // namespace arbolet::platform
