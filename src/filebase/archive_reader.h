#pragma once
// Lists the entries of an archive without unpacking anything: ZIP, LZH, ARC
// (and PAK), ARJ, SCh records, ZOO, LM records, HA, RAR 1.x and RAR 2.x, also
// when the archive is the tail of a self-extracting DOS program. Nothing is
// decompressed, no CRC is checked, comments are skipped.
//
// Archives come from other nodes, so every byte is read through a bounds
// check and every walk ends on any input: an entry whose successor does not
// lie further on, or whose sizes point past the end, ends the walk as
// malformed after the entries reported so far.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace arbolet {

struct ArchiveEntry {
  // The path inside the archive, at most 255 characters: a marker ("*" for an
  // entry the archive flags as encrypted, else a blank), then the path with
  // every "/" turned into "\". A path that began with a separator loses that
  // separator and the marker with it.
  std::string Name;
  std::uint32_t Time = 0;  // DOS packed date (high word) and time (low word)
  std::uint32_t Size = 0;  // unpacked
  std::uint32_t PackedSize = 0;
};

using ArchiveReport = std::function<void(const ArchiveEntry&)>;

// How a listing ended. Callers may ignore it: a malformed directory has
// reported what came before the fault, and an unknown file reported nothing.
enum class ArchiveListing {
  kNotAnArchive,  // cannot be opened, or of no kind recognised
  kComplete,      // the directory ended as its format says
  kMalformed,     // a short read, a failed check or a length beyond its limit
};

// Reports the entries of the archive file at `path` in directory order. The
// file is only mapped for reading; its attributes do not change. Exceptions
// that `report` raises pass through.
ArchiveListing ListArchive(std::string_view path, const ArchiveReport& report);

// The same for archive bytes already in memory.
ArchiveListing ListArchiveBytes(std::string_view bytes, const ArchiveReport& report);

}  // namespace arbolet
