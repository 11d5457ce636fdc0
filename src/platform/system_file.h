#pragma once
// Single calls on one file named by its system path, for the platform
// layer's code that is the same on every system: the name is taken as it
// is (no lookup in other letters) and the directory listings are not told
// (the caller notes its changes). Internal to the platform layer.

#include <cstddef>
#include <string>

namespace arbolet::platform {

// Creates the file only when no file of that name exists, empty, for
// writing, with the permissions of a new file; its descriptor, or -1 with
// errno set (EEXIST when the name is taken).
int CreateExclusiveFile(const std::string& path);

// Reads at most `size` bytes (an interrupted read is tried again): how many
// it read, 0 at the end, or -1 with errno set.
long ReadSome(int descriptor, char* data, std::size_t size);

// Removes the file; false with errno set.
bool DeleteSystemFile(const std::string& path);

// Makes one directory with the permissions of a new one, and removes an
// empty one; false with errno set.
bool MakeDirectory(const std::string& path);
bool RemoveEmptyDirectory(const std::string& path);

// Whether the name itself, a link not followed, is a plain file (POSIX: a
// regular file; Win32: neither a directory nor a reparse point), or a
// directory.
bool IsPlainFile(const std::string& path);
bool IsDirectoryItself(const std::string& path);

// Whether the path, links followed, is a directory; false with errno set
// when it is not (ENOTDIR for something else) or cannot be looked at.
bool IsDirectoryPath(const std::string& path);

}  // namespace arbolet::platform
