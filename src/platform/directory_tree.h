#pragma once
// Directories of the program's own, made for the owner alone and taken away
// with whatever was written into them. Internal to the platform layer; paths
// are in the system's character set.

#include <string>

namespace arbolet::platform {

// Makes the directory, readable by the owner alone whatever the umask says;
// false with errno set (EEXIST when the name is taken).
bool MakeOwnerOnlyDirectory(const std::string& path);

// Removes the directory and everything in it. Links and junctions are
// removed, never followed; directories made read-only are opened again to
// be emptied; a tree deeper than any archiver writes is left as it is below
// that depth. The directory listings are told.
void RemoveTree(const std::string& path);

}  // namespace arbolet::platform
