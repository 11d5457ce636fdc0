/*
 * Turns a file entry and its area into an announcement record, and ranks two records by their
 * keys.
 */
#include "robots/announced_file.h"

#include "config/file_area.h"
#include "config/file_entry.h"
#include "ftn/crc32.h"
#include "shell/time_helpers.h"
#include "text/case_table.h"

namespace arbolet {

AnnouncedFile MakeAnnouncedFile(const FileArea& area, const FileEntry& entry) {
  AnnouncedFile file;
  file.Name = entry.FileName;
  file.Date = FileTimeToSeconds(entry.Time);
  file.AreaCrc = Crc32(area.Name);
  return file;
}

int CompareAnnouncedKeys(const AnnouncedFile& a, const AnnouncedFile& b) {
  if (const int names = CompareNoCase(a.Name, b.Name); names != 0) return names;
  const auto crc_a = static_cast<std::int32_t>(a.AreaCrc);
  const auto crc_b = static_cast<std::int32_t>(b.AreaCrc);
  // Compared rather than subtracted: the difference of two signed 32-bit numbers can overflow, as
  // with -2147483648 and 1.
  return crc_a < crc_b ? -1 : crc_a > crc_b ? 1 : 0;
}

}  // namespace arbolet
