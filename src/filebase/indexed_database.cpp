/*
 * Walks a database through its index and hands the records over one at a time. Both files are read
 * whole before the first visit, so one that cannot be read ends the import before anything
 * changes. Each whole index record then gives a number, the number gives a byte offset, and the
 * visitor gets a reader over that one record. Errors from the visitor are logged and counted here,
 * so one bad record does not stop those after it.
 */
#include "filebase/indexed_database.h"

#include <algorithm>

#include "filebase/import_source.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/user_interface.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr int kWarning = 4;

}  // namespace

std::string IndexPathOf(std::string_view database) {
  const std::size_t slash = database.rfind('/');
  const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = database.rfind('.');
  // A dot in the directory part is no extension: for "a.b/NodeFile" the dot is at 1 and the name
  // starts at 4, so the index is "a.b/NodeFile.Idx".
  const std::string_view stem = dot == std::string_view::npos || dot < name ? database : database.substr(0, dot);
  const std::string index = std::string(stem) + ".Idx";
  return platform::ResolveExisting(index).value_or(index);
}

void ForEachIndexedRecord(std::string_view database, const IndexedDatabaseLayout& layout, std::string_view status,
                          UserInterface& ui, ImportCounts& counts,
                          const std::function<void(const ByteReader& record)>& visit) {
  const std::string index_path = IndexPathOf(database);
  const std::string records = ReadImportSource(database);
  const std::string index = ReadImportSource(index_path);
  const ByteReader data(records);
  const ByteReader entries(index);
  if (entries.Size() % layout.IndexRecordSize != 0) LogLine(FormatText(1293, {index_path}), kWarning);
  // The division drops a partial record: 97 bytes in records of 10 give 9, and the last 7 bytes
  // are never read.
  const std::uint64_t count = entries.Size() / layout.IndexRecordSize;
  ScopedStatus shown(ui, status, static_cast<std::int64_t>(entries.Size()));
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = i * layout.IndexRecordSize;
    ui.Progress(static_cast<std::int64_t>(at + layout.IndexRecordSize));
    const std::uint16_t number = entries.U16(at + layout.NumberOffset);
    // The product is computed in 64 bits and cannot wrap: the largest number, 65535, with records
    // of 388 bytes gives 25427580.
    const std::uint64_t offset = number * layout.RecordSize;
    if (!data.Has(offset, layout.RecordSize)) {
      LogLine(FormatText(1292, {number, database}), kWarning);
      ++counts.Refused;
      continue;
    }
    try {
      visit(ByteReader(data.Bytes(offset, layout.RecordSize)));
    } catch (const Abort&) {
      // Abort must be caught ahead of Error, so that it ends the whole walk and does not count as
      // one refused record.
      throw;
    } catch (const Error& e) {
      LogLine(e.Text(), kWarning);
      ++counts.Refused;
    }
  }
}

std::string LengthPrefixedText(const ByteReader& record, std::uint64_t offset, std::uint64_t room) {
  // A length byte of 255 in a field with room for 35 gives 35 characters.
  const std::uint64_t length = std::min<std::uint64_t>(record.U8(offset), room);
  return std::string(record.Bytes(offset + 1, length));
}

}  // namespace arbolet
