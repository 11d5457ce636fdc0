#pragma once
// The databases of another program's area manager, as its echo and node
// lists are kept: a file of fixed-size records, and beside it the index, the
// same name with the extension ".Idx", a file of fixed-size records each of
// which names a record of the database by number:
//
//   index record:    ... | number (16 bits, little-endian) at NumberOffset
//   database record: number × RecordSize bytes from the start of the file
//
// Texts in the records are a length byte followed by the characters, in a
// field of fixed room; the length byte may say more than the room holds.
// Both files come from elsewhere and are read as untrusted bytes: every
// read goes through the bounds-checked reader, and nothing a number in them
// says can lead outside the files.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "filebase/byte_reader.h"
#include "filebase/import_counts.h"

namespace arbolet {

class UserInterface;

struct IndexedDatabaseLayout {
  std::uint64_t RecordSize;
  std::uint64_t IndexRecordSize;
  std::uint64_t NumberOffset;  // of the record number in an index record
};

// The index of `database`: its name with the extension (from the last "."
// of the file-name part) replaced by ".Idx", or ".Idx" appended. The file is
// found in any letter case.
std::string IndexPathOf(std::string_view database);

// Reads the database and its index, and hands `visit` each record that the
// index names, in index order, as a reader over exactly that record's
// bytes. An index whose size is no whole number of records loses its
// partial last record (text 1293 with the index's name, level 4). A number
// whose record would end past the end of the database is never read: text
// 1292 with the number and the name at level 4, counted as refused. An
// error that `visit` raises (other than Abort) refuses that record: its text
// at level 4, counted. Shows `status` in the status box with a bar over the
// index. Raises Error with catalogue text 402 (the name) when either file
// cannot be read; nothing is visited then.
void ForEachIndexedRecord(std::string_view database, const IndexedDatabaseLayout& layout, std::string_view status,
                          UserInterface& ui, ImportCounts& counts,
                          const std::function<void(const ByteReader& record)>& visit);

// The text at `offset`: its length byte, clamped to `room`, and that many
// characters after it.
std::string LengthPrefixedText(const ByteReader& record, std::uint64_t offset, std::uint64_t room);

}  // namespace arbolet
