#pragma once
// File echoes from an area manager's echo database (Fareas.Fix, with its
// index Fareas.Idx; indexed_database.h). Index records are 44 bytes, the
// record number at offset 42 (the bytes before it are not used here).
// Database records are 2535 bytes; of them this reads:
//
//   offset  size             meaning
//   0       1 + up to 110    the echo's tag (length byte and text)
//   111     16 bits          flags; the bit of value 8 marks a passthrough echo
//   116     1 + up to 123    the echo's directory (length byte and text)
//   240     255 × 9          the echo's links; the list ends at the first
//                            entry whose zone is 0, or when the room is full
//
// A link entry: zone, net, node, point as 16-bit numbers at 0, 2, 4, 6, and
// at 8 a flags byte: 1 sends the echo to the link (a downlink), 2 receives
// it from the link (an uplink); both may be set.

#include <cstdint>
#include <string_view>

#include "filebase/import_counts.h"
#include "filebase/indexed_database.h"

namespace arbolet {

class AreaBase;
class Config;
class UserInterface;

namespace echo_database {
inline constexpr IndexedDatabaseLayout kLayout{2535, 44, 42};
inline constexpr std::uint64_t kTag = 0;
inline constexpr std::uint64_t kTagRoom = 110;
inline constexpr std::uint64_t kFlags = 111;
inline constexpr std::uint16_t kPassthrough = 8;
inline constexpr std::uint64_t kDirectory = 116;
inline constexpr std::uint64_t kDirectoryRoom = 123;
inline constexpr std::uint64_t kLinks = 240;
inline constexpr std::uint64_t kLinkCount = 255;
inline constexpr std::uint64_t kLinkSize = 9;
inline constexpr std::uint8_t kSendTo = 1;
inline constexpr std::uint8_t kReceiveFrom = 2;
}  // namespace echo_database

// Imports every echo the index names into `base`, each as echo_import.h
// says (a passthrough echo gets no area whatever its directory), then
// merges its links, also into an echo that was there. Logs and shows text
// 470 with the database's name, a bar over the index, and ends with the
// counts in the log. Raises Error with catalogue text 402 when either file
// cannot be read.
ImportCounts ImportEchoDatabase(const Config& config, AreaBase& base, std::string_view database, UserInterface& ui);

}  // namespace arbolet
