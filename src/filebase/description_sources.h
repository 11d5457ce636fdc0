#pragma once
// The places a file's description can come from, each tried by Describe
// (filebase/describe.h) while the entry still has none:
// - the archive library, for .zip and .rar archives, read in memory;
// - the external archiver of the file's Archive line, which extracts the
//   description file into a private directory of its own in TempPath;
// - the description tool of the file's Fetch line, which writes its
//   description into FILE_ID.DIZ of such a directory.
// Each loads what it finds through LoadDescription (bad strings and control
// characters filtered, held to the bounds of a description, the result
// tidied); what a program leaves is read only from a regular file at the
// top of its directory, and the directory goes afterwards with whatever the
// program put there. None raises: a failure inside one is logged at level 4
// and leaves the entry for the next; its text names the program or the
// library and the file. Each needs the current configuration's entry
// operations (file_entry_operations.h).

#include <string_view>

#include "config/file_entry.h"
#include "filebase/archive_library.h"

namespace arbolet {

class Config;

// The name of the file a description tool writes, in TempPath.
inline constexpr std::string_view kToolOutputName = "FILE_ID.DIZ";

// Reads the description file out of the archive at `archive_path` when the
// entry's FileName ends in ".zip" or ".rar" (in any letter case) and the
// library reads that format; the first use of each format logs the name of
// the library that reads it. A .zip entry is a description file when its stored
// name, directory part included, matches a DIZ pattern; a .rar entry when its
// name without the directory part does. Returns whether the library handled
// the archive: a .zip when its first entry could be read, a .rar when it
// could be opened (an unopenable one logs catalogue text 385), found a
// description file or not.
bool DescribeFromLibrary(const Config& config, ArchiveLibrary& library,
                         std::string_view archive_path, FileEntry& entry);

// With the entry's Archive command: lists the archive, takes its first entry
// with a DIZ name and a size above 0 (a name that begins with "-" is skipped
// with a warning: the archiver would take it for an option), runs the
// archiver with the archive's path and that entry's name from within a
// private directory in TempPath, and loads that directory's file of the
// entry's name part (so a stored "..\x" can only ever be read as its "x").
// An archiver that ends well without leaving the file, or leaves it empty
// (lha on a damaged archive), means that the archive has no description. The current directory
// is the same afterwards.
void DescribeFromArchiver(const Config& config, std::string_view archive_path, FileEntry& entry);

// With the entry's Fetch command: runs the tool with the file's full path
// and FILE_ID.DIZ of a private directory in TempPath, and loads what it
// wrote there.
void DescribeFromTool(const Config& config, std::string_view file_path, FileEntry& entry);

// Forgets which libraries were found, so the next use finds them anew (at
// the end of the run).
void ReleaseArchiveLibraries();

}  // namespace arbolet
