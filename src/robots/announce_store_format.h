#pragma once
// The announcement store file: the program's executable path with the
// extension ".Ann". Binary, integers little-endian:
//
//   offset  size        content
//   0       18          signature "ARBOLET", two blanks, "Announce", 0x1A
//   18      2           format version, unsigned: 4 (3 is still read)
//   20      4           Count: number of records, signed
//   24      4           Limit: capacity of the collection when written
//                       (never below Count)
//   28      4           Delta: growth step of the collection, 50
//   32      ...         Count records in key order
//   after   1           duplicates flag, always 0
//
// A record of version 4 (10 bytes and the name, no padding):
//
//   offset  size  content
//   0       1     length N of the name, 0 to 255
//   1       N     the name's characters (CP866), the file's whole name
//   1+N     4     date, signed seconds (local time, shell/time_helpers.h)
//   5+N     4     CRC-32 of the area's name
//   9+N     1     flags: 0x01 the name is the first 12 characters of a name
//                 that may have been longer (carried over from version 3)
//
// A record of version 3 (21 bytes): the length (0 to 12), the name in a
// field of 12 bytes with zero bytes after it, the date and the CRC. Version
// 3 kept only the first 12 characters of a name, so that two long names
// alike in those were one file to it; version 4 keeps names whole, and
// reads a version-3 name of 12 characters as one that may have been cut.
//
// The layout is that of a streamed sorted collection, which is why the
// capacity and growth step of the collection travel with the records.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace arbolet::announce_store_format {

inline constexpr std::string_view kSignature{"ARBOLET  Announce\x1A", 18};
inline constexpr std::uint16_t kVersion = 4;
inline constexpr std::uint16_t kCutNamesVersion = 3;

inline constexpr std::size_t kVersionOffset = 18;
inline constexpr std::size_t kCountOffset = 20;
inline constexpr std::size_t kLimitOffset = 24;
inline constexpr std::size_t kDeltaOffset = 28;
inline constexpr std::size_t kHeaderSize = 32;

// Version 4.
inline constexpr std::size_t kNameLengthOffset = 0;
inline constexpr std::size_t kNameOffset = 1;
inline constexpr std::size_t kMaxNameLength = 255;
inline constexpr std::size_t kRecordSizeWithoutName = 10;
inline constexpr std::uint8_t kCutFlag = 0x01;

// Version 3.
inline constexpr std::size_t kCutNameSize = 12;
inline constexpr std::size_t kCutDateOffset = 13;
inline constexpr std::size_t kCutAreaCrcOffset = 17;
inline constexpr std::size_t kCutRecordSize = 21;

}  // namespace arbolet::announce_store_format
