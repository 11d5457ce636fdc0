#pragma once
// Links from an area manager's node database (NodeFile.Fix, with its index
// NodeFile.Idx; indexed_database.h). Index records are 10 bytes, the record
// number at offset 8 (the bytes before it are not used here). Database
// records are 388 bytes; of them this reads:
//
//   offset  size            meaning
//   0       4 × 16 bits     zone, net, node, point of the link
//   8       1 + up to 35    the link's name, for the log
//   44      1 + up to 54    the link's password
//   99      byte            non-zero: notify the link
//   102     byte            flavour: 2 crash, 3 or 5 direct, else hold
//   107     byte            non-zero: notify the link
//   110     byte            non-zero: the link may create echoes

#include <cstdint>
#include <string_view>

#include "filebase/import_counts.h"
#include "filebase/indexed_database.h"

namespace arbolet {

class Config;
class UserInterface;

namespace link_database {
inline constexpr IndexedDatabaseLayout kLayout{388, 10, 8};
inline constexpr std::uint64_t kName = 8;
inline constexpr std::uint64_t kNameRoom = 35;
inline constexpr std::uint64_t kPassword = 44;
inline constexpr std::uint64_t kPasswordRoom = 54;
inline constexpr std::uint64_t kNotifyAt = 99;
inline constexpr std::uint64_t kFlavourAt = 102;
inline constexpr std::uint64_t kNotifyTooAt = 107;
inline constexpr std::uint64_t kAutoCreateAt = 110;
}  // namespace link_database

// Adds a link to `config` (in address order, Modified set) for every record
// the index names whose address is not a link yet (text 473 with the
// address and the name, level 1). A record whose address is a link already
// is skipped (text 1295, level 1); one without an address (zone 0), or
// with a password that is empty or that the configuration file cannot
// carry, is refused (text 1294 with the address and the reason, level 4).
// Logs text 470 with the name, shows text 472 with a bar over the index,
// and ends with the counts in the log. Raises Error with catalogue text 402
// when either file cannot be read.
ImportCounts ImportLinkDatabase(Config& config, std::string_view database, UserInterface& ui);

}  // namespace arbolet
