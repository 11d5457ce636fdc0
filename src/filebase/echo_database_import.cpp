/*
 * Walks the index of an echo database and turns the records it names into echoes of the base.
 * EchoImport finds, adds or refuses each echo, and the walk is given its counts, so records the
 * walk itself cannot use end up in the same totals.
 */
#include "filebase/echo_database_import.h"

#include <string>

#include "filebase/echo_import.h"
#include "ftn/ftn_address.h"
#include "shell/catalogue.h"
#include "shell/log.h"

namespace arbolet {

ImportCounts ImportEchoDatabase(const Config& config, AreaBase& base, std::string_view database, UserInterface& ui) {
  using namespace echo_database;
  const std::string start = FormatText(470, {database});
  LogLine(start, 3);
  EchoImport echoes(config, base);
  ForEachIndexedRecord(database, kLayout, start, ui, echoes.Counts(), [&](const ByteReader& record) {
    const std::string tag = LengthPrefixedText(record, kTag, kTagRoom);
    const bool passthrough = (record.U16(kFlags) & kPassthrough) != 0;
    const std::string directory = passthrough ? std::string() : LengthPrefixedText(record, kDirectory, kDirectoryRoom);
    FileEcho* echo = echoes.Begin(tag, directory);
    if (!echo) return;
    for (std::uint64_t i = 0; i < kLinkCount; ++i) {
      // The last entry, 254, starts at 240 + 254 * 9 = 2526; its flags byte at 2534 is the last
      // byte of the 2535-byte record.
      const std::uint64_t at = kLinks + i * kLinkSize;
      const FtnAddress address{record.U16(at), record.U16(at + 2), record.U16(at + 4), record.U16(at + 6)};
      if (address.Zone == 0) break;
      const std::uint8_t flags = record.U8(at + 8);
      if (flags & kSendTo) echoes.AddDownlink(*echo, address);
      if (flags & kReceiveFrom) echoes.AddUplink(*echo, address);
    }
  });
  LogImportCounts(echoes.Counts());
  return echoes.Counts();
}

}  // namespace arbolet
