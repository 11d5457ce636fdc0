#pragma once
// New files that must appear complete or not at all are written under a
// temporary name beside their final one, in the same directory (so that the
// rename that puts them in place never crosses file systems), and renamed
// over the final name when they are complete and on disk. Internal to the
// platform layer; names are in the system's character set.

#include <string>
#include <sys/types.h>

namespace arbolet::platform {

// Where a file that replaces `path` goes. A symbolic link is never replaced:
// its target is (through every link of a chain, a relative one counting from
// the link's directory), so that a list shared through a link stays shared.
// A target that is a character device or a FIFO (an output sent to
// /dev/null, a pipe to another program) cannot be replaced either without
// destroying it: it is written in place.
struct ReplacementTarget {
  std::string Path;
  bool InPlace = false;
};
// False with errno set when no file can go there: ELOOP for a chain of more
// than 40 links (or a circle), EISDIR for a directory, EINVAL for a block
// device or a socket, or the reason the path cannot be looked at.
bool ResolveReplacementTarget(const std::string& path, ReplacementTarget& target);

// Opens an in-place target for writing; a FIFO that nobody reads refuses at
// once (ENXIO) instead of blocking the run. The descriptor blocks on writes
// like any other. -1 with errno set on failure.
int OpenInPlace(const std::string& path);

// Creates a new, empty, hidden temporary file beside `target` for writing,
// with the permissions of a new file (0666 less the umask). Returns its
// descriptor and sets `temporary`, or returns -1 with errno set.
//
// Its name is "." + the target's name + "." + the process id + "." + a
// number + ".tmp". A run killed while writing leaves such a file; the next
// temporary made in the same directory removes every regular file of that
// pattern whose process no longer runs.
int CreateTemporaryBeside(const std::string& target, std::string& temporary);

// Removes what killed runs left in `directory`: the temporary files of that
// pattern whose process no longer runs. Keeps errno: nothing here may change
// how the caller's own work fails.
void RemoveStaleTemporaries(const std::string& directory);

// Syncs and closes `descriptor` and renames `temporary` over `target`; then
// syncs the directory so that the rename survives a crash. False with errno
// set when any step fails; the descriptor is closed either way and the
// temporary file is left for the caller to remove.
bool CommitTemporary(int descriptor, const std::string& temporary, const std::string& target);
// The same for a descriptor whose file the caller has synced already and not
// written since: one sync of a file is enough.
bool CommitSyncedTemporary(int descriptor, const std::string& temporary, const std::string& target);

// Removes a temporary file that is not wanted (keeps errno).
void DiscardTemporary(const std::string& temporary);

// Makes a new directory, readable by the owner alone, named `base` + "." +
// six characters chosen to make it new; sets `made` to its path. False with
// errno set when it cannot.
bool MakeFreshDirectory(const std::string& base, std::string& made);
// Renames a directory; false with errno set (EEXIST or ENOTEMPTY when the
// new name is taken).
bool RenameDirectory(const std::string& from, const std::string& to);

// Writes all of `size` bytes, retrying short writes; false with errno set.
bool WriteAll(int descriptor, const char* data, std::size_t size);

// Puts what was written through `descriptor` on the disk (fsync,
// FlushFileBuffers); false with errno set.
bool SyncDescriptor(int descriptor);

// Gives the new file open as `descriptor` the permissions of the regular
// file `replaced`, when there is one, so that a file that other programs
// read stays readable to them; false with errno set when the file system
// refuses them. On Win32 there is nothing to give here: the read-only mark
// goes over when the file is committed (CommitSyncedTemporary).
bool TakePermissionsOf(const std::string& replaced, int descriptor);

}  // namespace arbolet::platform
