#pragma once
// Describing a file that has no description of its own: the scanner calls
// this for every new or replaced file and for the files that -FORCE or
// -UPDATE select; the file-area browser for a file the sysop asks about.

#include <string_view>

#include "config/file_entry.h"
#include "filebase/archive_library.h"

namespace arbolet {

// Replaces the description of `entry`, a file in `directory`: the old lines
// go first, then the sources are tried in their fixed order while the entry
// has no description:
// 1. the archive library (.zip, .rar), on the file of the entry's display
//    name;
// 2. unless the library handled the archive, the archiver of the file's
//    Archive line;
// 3. the description tool of its Fetch line;
// 4. the default description (its DefComment line, else the built-in one).
// The external programs get the file of the entry's FileName. Every failure
// inside a source is logged and the next one tried, so nothing is raised;
// only a missing configuration (CurrentConfig) raises Error, before
// anything is changed.
void Describe(std::string_view directory, FileEntry& entry);
// The same with another archive library in place of the system's.
void Describe(std::string_view directory, FileEntry& entry, ArchiveLibrary& library);
// The same for an entry without a long name whose file the caller has just
// found in `directory` under `disk_name` (a scan has): no lookup of the
// name is needed then.
void DescribeFound(std::string_view directory, std::string_view disk_name, FileEntry& entry);

}  // namespace arbolet
