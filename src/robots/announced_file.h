#pragma once
// One file that has been announced: the record the announcement store keeps
// so that a file is announced once per area while it counts as new. A record
// is known by its key, the name and the area's CRC; the date tells when the
// record may be purged, and which long name a record of an older store
// stands for.

#include <cstddef>
#include <cstdint>
#include <string>

namespace arbolet {

struct FileArea;
struct FileEntry;

// A store of the older version kept this much of a file name only.
inline constexpr std::size_t kCutNameLength = 12;

struct AnnouncedFile {
  // The entry's FileName, whole.
  std::string Name;
  // The file's time as local seconds (shell/time_helpers.h).
  std::int64_t Date = 0;
  // Crc32 of the area's name as it is written, letter case included.
  std::uint32_t AreaCrc = 0;
  // Read from a store of the older version, whose names were cut to 12
  // characters: a Name of that length may be the start of a longer one.
  bool Cut = false;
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
