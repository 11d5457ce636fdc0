#pragma once
// New files that must appear complete or not at all are written under a
// temporary name beside their final one, in the same directory (so that the
// rename that puts them in place never crosses file systems), and renamed
// over the final name when they are complete and on disk. Internal to the
// platform layer; names are in the system's character set.

#include <string>
#include <sys/types.h>

namespace arbolet::platform {

// Creates a new, empty, hidden temporary file beside `target` for writing,
// with the permissions of a new file (0666 less the umask). Returns its
// descriptor and sets `temporary`, or returns -1 with errno set.
int CreateTemporaryBeside(const std::string& target, std::string& temporary);

// Syncs and closes `descriptor` and renames `temporary` over `target`; then
// syncs the directory so that the rename survives a crash. False with errno
// set when any step fails; the descriptor is closed either way and the
// temporary file is left for the caller to remove.
bool CommitTemporary(int descriptor, const std::string& temporary, const std::string& target);

// Removes a temporary file that is not wanted (keeps errno).
void DiscardTemporary(const std::string& temporary);

// Writes all of `size` bytes, retrying short writes; false with errno set.
bool WriteAll(int descriptor, const char* data, std::size_t size);

}  // namespace arbolet::platform
