#pragma once
// One entry of an area's description list: a file with its description
// lines, or (with an empty FileName) a block of free comment lines that
// stands between the files. Entries are plain records; the operations that
// depend on the configuration (adding lines through the bad-string filter,
// the default description, tidying) live in filebase/file_entry_operations.h.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arbolet {

struct MagicRecord;

struct FileEntry {
  // The name by which the file is listed; empty for a comment entry.
  std::string FileName;
  // The file's other name on disk, when the directory gives one.
  std::optional<std::string> LongName;
  // Kept in 64 bits, so that a file above 4 GB does not show a wrapped size.
  std::uint64_t Size = 0;
  // DOS packed local date and time; 0 until a file was found for the entry.
  std::uint32_t Time = 0;
  // The download counter of the list.
  std::int32_t DLC = 0;
  // The magic name the file can be requested by; owned by the area base's
  // magic list, null when none.
  MagicRecord* Magic = nullptr;
  // Description lines without trailing blanks (for a comment entry, the
  // comment lines with their leading blanks).
  std::vector<std::string> Lines;

  bool IsComment() const { return FileName.empty(); }
  // A file entry for which no file was found yet.
  bool IsMissing() const { return !IsComment() && Time == 0; }
  // LongName when it is present and not empty, else FileName.
  const std::string& DisplayName() const;

  // True when any line holds `text` (case-sensitive).
  bool ContainsText(std::string_view text) const;

  // Iterates over Lines from the first. NextLine yields the next line, or an
  // empty text after the last one (AtEnd tells an empty line from the end).
  // The text stays good until Lines change.
  void ResetCursor() { cursor_ = 0; }
  std::string_view NextLine();
  bool AtEnd() const { return cursor_ >= Lines.size(); }

 private:
  std::size_t cursor_ = 0;
};

}  // namespace arbolet
