#pragma once
// A new file that must never take the place of one of the same name, and
// that other programs must never see half written: a stored message in a
// netmail folder that a tosser writes to as well, a TIC file for a link or
// for the node itself, the copy of a hatched file in the inbound. The file is written whole
// under a temporary name beside its own and then linked to its name, which
// fails when that name is taken, however late another program took it.

#include <string_view>

namespace arbolet::platform {

enum class NewFileResult {
  kCreated,
  kNameTaken,  // a file of that name exists (in any letter case); nothing written
  kFailed,     // the system refused (LastErrorText says why); nothing left behind
};

// When the new file reaches the disk: before the call returns (its data and
// its name are synced), or with the next FlushFileSystem (disk_sync.h), for
// callers that write many files and sync them together.
enum class Durability { kSynced, kLater };

// Writes `bytes` as the new file `path` (CP866).
NewFileResult CreateNewFile(std::string_view path, std::string_view bytes,
                            Durability durability = Durability::kSynced);

// Copies `source` (found in any letter case) to the new file `destination`
// the same way, keeping the source's modification time and permissions;
// synced. kFailed also when the source is no regular file.
NewFileResult CopyToNewFile(std::string_view source, std::string_view destination);

// Moves `source` (found in any letter case) to the new name `destination`,
// never over a file of that name (in any letter case): on one file system
// by a link to the new name and the removal of the old one, across file
// systems by CopyToNewFile and the removal of the source (a source that
// cannot be removed takes the copy away again). kFailed also when the
// source is no regular file; the source is then where it was.
NewFileResult MoveToNewFile(std::string_view source, std::string_view destination);

// Removes the half-written new files that killed runs left in `directory`
// (CP866). The next new file made there would remove them too; this is for
// a directory that another program reads, which must hold no leftovers.
void RemoveLeftNewFiles(std::string_view directory);

}  // namespace arbolet::platform
