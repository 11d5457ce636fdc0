#pragma once
// What an existing file is, as each system tells it, for the operations of
// file_system.h that are the same on every system (existing_files.cpp,
// directory_changes.cpp). Internal to the platform layer; paths are in the
// system's character set, and links are followed.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace arbolet::platform {

enum class FileKind {
  kNone,       // nothing can be looked at there (errno set)
  kFile,       // a file (POSIX: a regular one; Win32: anything but a directory)
  kDirectory,
  kOther,      // a FIFO, a device or a socket (POSIX)
};
FileKind KindOf(const std::string& path);

// The status of the file, named by the name part of the path; nothing when
// it cannot be looked at.
std::optional<FileInfo> InfoOf(const std::string& path);

// Opens the file for reading; -1 with errno set.
int OpenForReading(const std::string& path);
// How many bytes the file open as `descriptor` holds, as a hint for the
// reading: 0 when the system does not tell (or for no regular file).
std::uint64_t SizeHint(int descriptor);

}  // namespace arbolet::platform
