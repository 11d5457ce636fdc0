#pragma once
// One file area: a named set of directories whose files are described by one
// description list, with the settings the scanner and the list writer take
// from it. Areas live in the area base, which owns them; echoes and magic
// names refer to them by pointer, so an area never moves once it is there.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "config/description_list.h"
#include "text/case_table.h"

namespace arbolet {

// Orders names by CompareNoCase: the order of every sorted list of names.
struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b) < 0; }
};

// Orders directories by CompareNoCase, and names equal under it by their
// bytes: names that differ in letter case are two directories here.
struct DirectoryLess {
  bool operator()(std::string_view a, std::string_view b) const {
    const int order = CompareNoCase(a, b);
    return order != 0 ? order < 0 : a < b;
  }
};

// Directories, each ending with the separator, in CompareNoCase order (the
// first directory is the first in that order). Two spellings of one
// directory are kept once (see AddDirectory); two directories whose names
// differ only in letter case are both kept.
using DirectorySet = std::set<std::string, DirectoryLess>;

// Adds `directory` unless the set holds it already, in these letters or in
// others that the file system resolves to the same directory.
void AddDirectory(DirectorySet& directories, std::string directory);

// A per-area switch that may leave the decision to the main configuration.
enum class TriState : std::uint8_t { kNo = 0, kYes = 1, kDefault = 2 };

// The kind of an area's description list. Both kinds are read and written
// alike; the kind is kept for the editors.
enum class ListFormat : std::uint8_t { kFilesBbs = 0, kCdList = 1 };

struct FileArea {
  explicit FileArea(std::string name = {}) : Name(std::move(name)) {}

  // --- kept in the area control file ---
  std::string Name;  // unique in the base (SameText)
  DirectorySet DLPath;
  std::string FileList;  // the description list's path; empty when none
  ListFormat FList_Format = ListFormat::kFilesBbs;
  bool Copy_Local = false;
  std::string ULPath;  // ends with the separator when not empty
  bool Scan_NewFiles = false;
  std::int32_t DL_Security = 0;
  std::int32_t UL_Security = 0;
  std::int32_t List_Security = 0;
  std::int32_t Show_Security = 0;
  std::string Group;
  std::optional<std::string> VolumeLabel;
  TriState Scan = TriState::kDefault;      // the area's ScanNewFiles
  TriState Sorted = TriState::kDefault;    // the area's Sorted
  TriState AloneCmt = TriState::kDefault;  // the area's UseAloneCmt
  std::int64_t LastScan = 0;               // local seconds (shell/time_helpers.h); 0 when never

  // --- in memory only ---
  bool Virtual = false;  // made by list generation
  DescriptionList Entries;  // read on demand (filebase/area_lists.h)
  bool ListRead = false;    // the list was taken in, so it may be written back
  bool Located = false;     // the entries' files were looked up on disk
  std::uint64_t FileCount = 0;  // file entries at the last statistics
  std::uint64_t ByteTotal = 0;  // bytes of the files found, at the last statistics
};

// A new, unnamed area set up like `model`: its list kind, switches, group and
// security levels, and the directory above the model's description list
// directory as its only download directory, its upload directory and the
// home of its "files.bbs". The caller names it and adds it to the base.
std::unique_ptr<FileArea> NewAreaLike(const FileArea& model);

}  // namespace arbolet
