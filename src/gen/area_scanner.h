#pragma once
// Bringing an area's description list into line with the files that really
// lie in its directories: new files get entries and descriptions, found
// files refresh their entries, files replaced since the last scan are
// described and announced again. Entries whose files are gone stay missing
// for DropMissing to remove.

#include <cstdint>
#include <optional>
#include <string_view>

#include "gen/area_directories.h"

namespace arbolet {

struct FileArea;

// Scans every directory of the area and returns the time of the scan, or
// nothing when the area's list was not read (the area is then skipped,
// logged at level 5). The area's LastScan is left as it was: the caller
// makes the scan time its LastScan once the area's list is on disk, so that
// the files found replaced are found again by a run after a list that
// never got written. An error while one file is handled is logged at
// level 5 and the walk goes on with the next file.
//
// Files that are not listed, each with a warning (level 4) but the first:
// FILES.BBS, the area's own list and its backups, Exclude patterns; names
// that no list can hold; links that do not lead to a regular file directly
// in one of the node's area directories (`areas`); of files whose names
// differ only in letter case under FileNameApi 0, all but the one of that
// name in capitals (else the first in byte order). Under FileNameApi 1 and
// 2 such case twins are all listed, each with an entry of its own. A file
// takes the entry of its very name first, one of its name in other letters
// otherwise. TouchNew sets no time through a link.
std::optional<std::int64_t> ScanArea(FileArea& area, const AreaDirectories& areas);

// Scans one directory into the area's entries.
void ScanDirectory(std::string_view directory, FileArea& area, const AreaDirectories& areas);

}  // namespace arbolet
