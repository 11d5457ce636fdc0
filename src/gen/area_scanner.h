#pragma once
// Bringing an area's description list into line with the files that really
// lie in its directories: new files get entries and descriptions, found
// files refresh their entries, files replaced since the last scan are
// described and announced again. Entries whose files are gone stay missing
// for DropMissing to remove.

#include <string_view>

namespace arbolet {

class AreaBase;
struct FileArea;

// Scans every directory of the area; sets its last-scan time and marks the
// base modified. An area whose list was not read is skipped (logged at
// level 5). An error while one file is handled is logged at level 5 and
// the walk goes on with the next file.
void ScanArea(AreaBase& base, FileArea& area);

// Scans one directory into the area's entries.
void ScanDirectory(std::string_view directory, FileArea& area);

}  // namespace arbolet
