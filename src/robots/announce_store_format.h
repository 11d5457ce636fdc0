#pragma once
// The announcement store file: the program's executable path with the
// extension ".Ann". Binary, integers little-endian:
//
//   offset  size        content
//   0       18          signature "ARBOLET", two blanks, "Announce", 0x1A
//   18      2           format version, unsigned: 3
//   20      4           Count: number of records, signed
//   24      4           Limit: capacity of the collection when written
//                       (never below Count)
//   28      4           Delta: growth step of the collection, 50
//   32      21 x Count  the records in key order
//   32+21xCount  1      duplicates flag, always 0
//
// A record (21 bytes, no padding):
//
//   offset  size  content
//   0       1     length of the name, 0 to 12
//   1       12    the name's characters (CP866), zero bytes after the name
//   13      4     date, signed seconds (local time, shell/time_helpers.h)
//   17      4     CRC-32 of the area's name
//
// The layout is that of a streamed sorted collection, which is why the
// capacity and growth step of the collection travel with the records.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace arbolet::announce_store_format {

inline constexpr std::string_view kSignature{"ARBOLET  Announce\x1A", 18};
inline constexpr std::uint16_t kVersion = 3;

inline constexpr std::size_t kVersionOffset = 18;
inline constexpr std::size_t kCountOffset = 20;
inline constexpr std::size_t kLimitOffset = 24;
inline constexpr std::size_t kDeltaOffset = 28;
inline constexpr std::size_t kHeaderSize = 32;

inline constexpr std::size_t kNameLengthOffset = 0;
inline constexpr std::size_t kNameOffset = 1;
inline constexpr std::size_t kNameSize = 12;
inline constexpr std::size_t kDateOffset = 13;
inline constexpr std::size_t kAreaCrcOffset = 17;
inline constexpr std::size_t kRecordSize = 21;

}  // namespace arbolet::announce_store_format
