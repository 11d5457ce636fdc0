#pragma once
// Helpers of the description tests: RAR archives built byte by byte (no
// Debian program packs RAR), and small shell scripts that stand in for
// archivers and description tools.

#include <string>
#include <utility>
#include <vector>

namespace arbolet {

// Name and contents of one stored file.
using StoredFile = std::pair<std::string, std::string>;

// A ZIP of stored files with correct checksums, names stored as given (so
// also names no zip program would store, "../x" or "/etc/x").
std::string ZipArchive(const std::vector<StoredFile>& files);

// A RAR 2.9 archive (the format of RAR 2.x to 4.x) of stored files, with
// correct header and data checksums; names as given (use "\" between
// directories, as DOS and Windows packers store them).
std::string Rar4Archive(const std::vector<StoredFile>& files);
// A RAR 5 archive of stored files.
std::string Rar5Archive(const std::vector<StoredFile>& files);

// Writes an executable shell script and returns its path.
std::string WriteScript(const std::string& path, const std::string& body);

}  // namespace arbolet
