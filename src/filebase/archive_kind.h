#pragma once
// Recognising an archive by its signature, at the start of the file or behind
// the program image of a self-extracting DOS program.
//
// Signatures, tested in this order at the archive's start:
//   ZIP       "PK" 03 04 at 0
//   LZH       "-" at 2, "l" at 3, "h" at 4, "-" at 6
//   ARC       1A at 0 and a byte 00..0B at 1 (PAK's 0A and 0B included)
//   ARJ       60 EA at 0
//   SCh       "SCh" at 0
//   ZOO       "ZOO" at 0
//   LM        "LM" 1A at 0
//   HA        "HA" at 0
//   RAR 1.x   "RE~^" at 0
//   RAR 2.x   "Rar!" 1A 07 00 at 0

#include <cstdint>
#include <optional>

#include "filebase/byte_reader.h"

namespace arbolet {

enum class ArchiveKind { kZip, kLzh, kArc, kArj, kSch, kZoo, kLm, kHa, kRar1, kRar2 };

struct ArchiveLocation {
  ArchiveKind Kind;
  std::uint64_t Start;  // offset of the archive's first byte in the file
};

// The kind and start of the archive in `file`, or nothing for a file of no
// known kind (also a self-extracting program whose archive is not found).
std::optional<ArchiveLocation> DetectArchive(const ByteReader& file);

}  // namespace arbolet
