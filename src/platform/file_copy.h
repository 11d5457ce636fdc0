#pragma once
// Copying between files for the copy and move operations of file_system.h.
// Internal to the platform layer; paths are in the system's character set.
//
// Each system gives how a source is opened, how two names are found to be
// one file and how a copy keeps its source's time and permissions; the rest
// is the same everywhere (file_copy.cpp).

#include <cstddef>
#include <functional>
#include <string>

namespace arbolet::platform {

// Opens the source of a copy for reading; -1 with errno set when it cannot,
// or when it is no file that can be copied (EISDIR for a directory).
int OpenCopySource(const std::string& source);

// Whether the two names lead to one file.
bool IsSameFile(const std::string& first, const std::string& second);

// Renames `from` over `to`; where a rename cannot cross (another file
// system, another volume) copies, keeping the time, and removes `from`.
// False with errno set. The directory listings are told by the caller.
bool RenameReplacing(const std::string& from, const std::string& to);

// Copies `source` onto `target` through a temporary file beside it, keeping
// the source's time and permissions (on Win32 its read-only mark). The old
// target stays as it was until the copy is complete.
bool CopyThroughTemporary(const std::string& source, const std::string& target);

// Copies what is left to read from `input`, which it closes, onto `target`
// through a temporary file beside it; `finish` gives the complete copy, open
// as its argument, what it keeps of the source (its time, its permissions)
// and returns false, errno set, when the system refuses. The old target
// stays as it was until the copy is committed.
bool CopyOpenedThroughTemporary(int input, const std::string& target, const std::function<bool(int output)>& finish);

// Copies `source` into a target that is written in place (a device, a FIFO).
bool CopyInPlace(const std::string& source, const std::string& target);

// Copies what is left to read from `input` to `output`; false with errno
// set.
bool CopyBytes(int input, int output);

// Closes a descriptor without disturbing errno.
void CloseKeepingError(int descriptor);

// Appends what is left to read from `descriptor` to `contents`, until
// `contents` holds `limit` bytes; false with errno set.
bool ReadAll(int descriptor, std::string& contents, std::size_t limit);

}  // namespace arbolet::platform
