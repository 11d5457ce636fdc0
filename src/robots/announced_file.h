#pragma once
// One file that has been announced: the record the announcement store keeps
// so that a file is announced once per area while it counts as new. A record
// is known by its key, the name and the area's CRC; the date only tells when
// the record may be purged.

#include <cstddef>
#include <cstdint>
#include <string>

namespace arbolet {

struct FileArea;
struct FileEntry;

// The store keeps this much of a file name; longer names that agree in
// these characters are one file to it.
inline constexpr std::size_t kAnnouncedNameLength = 12;

struct AnnouncedFile {
  // The first 12 characters of the entry's FileName.
  std::string Name;
  // The file's time as local seconds (shell/time_helpers.h).
  std::int64_t Date = 0;
  // Crc32 of the area's name as it is written, letter case included.
  std::uint32_t AreaCrc = 0;
};

// The record for `entry` of `area`.
AnnouncedFile MakeAnnouncedFile(const FileArea& area, const FileEntry& entry);

// Key order: CompareNoCase of Name, then AreaCrc as a signed number. Date
// takes no part. Returns <0, 0, >0.
int CompareAnnouncedKeys(const AnnouncedFile& a, const AnnouncedFile& b);

struct AnnouncedKeyLess {
  bool operator()(const AnnouncedFile& a, const AnnouncedFile& b) const {
    return CompareAnnouncedKeys(a, b) < 0;
  }
};

}  // namespace arbolet
