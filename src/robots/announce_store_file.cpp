/*
 * Turns the store file's bytes into a store and back. Reading checks the signature, then the
 * version, then Count against Limit, and only then takes the records one after another. The
 * version picks the record reader: version 3 has fields of fixed size, while in version 4 the end
 * of one record gives the start of the next. Writing produces version 4 alone, whatever version
 * the store came from.
 */
#include "robots/announce_store_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "filebase/byte_reader.h"
#include "robots/announce_store_format.h"
#include "shell/catalogue.h"
#include "text/error.h"
#include "text/format.h"

namespace arbolet {

namespace format = announce_store_format;

namespace {

constexpr int kBadSignatureText = 350;
constexpr int kUnknownVersionText = 351;

std::int32_t Signed(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// A record of version 3 at `offset`; a name of the whole 12 characters may
// have been cut from a longer one.
AnnouncedFile ReadCutRecord(const ByteReader& reader, std::uint64_t offset) {
  const std::uint8_t length = reader.U8(offset + format::kNameLengthOffset);
  if (length > format::kCutNameSize) {
    throw MalformedData(offset, Format("name length %d", {length}));
  }
  AnnouncedFile record;
  // The whole field is read before it is cut to the length, so a file that ends inside the padding
  // is an error too.
  record.Name = std::string(reader.Bytes(offset + format::kNameOffset, format::kCutNameSize).substr(0, length));
  record.Date = Signed(reader.U32(offset + format::kCutDateOffset));
  record.AreaCrc = reader.U32(offset + format::kCutAreaCrcOffset);
  // LONGNAME1234 fills the field and gets the mark; ABC.ZIP, with 7 characters, cannot have been
  // cut.
  record.Cut = length == format::kCutNameSize;
  return record;
}

// A record of version 4 at `offset`, which moves on past it.
AnnouncedFile ReadRecord(const ByteReader& reader, std::uint64_t& offset) {
  const std::uint8_t length = reader.U8(offset + format::kNameLengthOffset);
  AnnouncedFile record;
  record.Name = std::string(reader.Bytes(offset + format::kNameOffset, length));
  // The later fields are placed from the end of the name: for a record at offset 32 with a
  // 7-character name the date is at 40, the CRC at 44 and the flags at 48.
  const std::uint64_t after_name = offset + format::kNameOffset + length;
  record.Date = Signed(reader.U32(after_name));
  record.AreaCrc = reader.U32(after_name + 4);
  const std::uint8_t flags = reader.U8(after_name + 8);
  if ((flags & ~format::kCutFlag) != 0) throw MalformedData(after_name + 8, Format("flags %d", {flags}));
  record.Cut = (flags & format::kCutFlag) != 0;
  offset = after_name + 9;
  return record;
}

void AppendInteger(std::string& out, std::uint32_t value) {
  // Lowest byte first on any machine: 50 becomes 32 00 00 00 in hex.
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(value >> shift & 0xFF);
}

std::int32_t NarrowDate(std::int64_t seconds) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      seconds, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

AnnounceStore ReadAnnounceStore(std::string_view bytes) {
  const ByteReader reader(bytes);
  if (!reader.Matches(0, format::kSignature)) throw Error(GetText(kBadSignatureText));
  const std::uint16_t version = reader.U16(format::kVersionOffset);
  if (version != format::kVersion && version != format::kCutNamesVersion)
    throw Error(FormatText(kUnknownVersionText, {version}));

  const std::int32_t count = Signed(reader.U32(format::kCountOffset));
  const std::int32_t limit = Signed(reader.U32(format::kLimitOffset));
  // The growth step is read past: the store always grows by its own step,
  // so a damaged step cannot stop it from growing.
  reader.U32(format::kDeltaOffset);
  if (count < 0) throw MalformedData(format::kCountOffset, Format("Count %d", {count}));
  if (limit < count) {
    throw MalformedData(format::kLimitOffset, Format("Limit %d below Count %d", {limit, count}));
  }

  // With the limit checked against the count, the insertions below never reach the point where the
  // store grows, so the file's limit is kept.
  AnnounceStore store(limit);
  std::uint64_t offset = format::kHeaderSize;
  // Nothing is reserved from Count, so a huge one ends at the first read past the data.
  for (std::int32_t i = 0; i < count; ++i) {
    if (version == format::kCutNamesVersion) {
      store.Insert(ReadCutRecord(reader, offset));
      offset += format::kCutRecordSize;
    } else {
      store.Insert(ReadRecord(reader, offset));
    }
  }
  reader.U8(offset);  // the duplicates flag: its presence is all that counts
  // Insert has set the flag, though nothing here needs saving yet.
  store.Modified = false;
  return store;
}

std::string WriteAnnounceStore(const AnnounceStore& store) {
  std::string out(format::kSignature);
  out += static_cast<char>(format::kVersion & 0xFF);
  out += static_cast<char>(format::kVersion >> 8);
  AppendInteger(out, static_cast<std::uint32_t>(store.Count()));
  AppendInteger(out, static_cast<std::uint32_t>(store.Limit()));
  AppendInteger(out, static_cast<std::uint32_t>(AnnounceStore::kDelta));
  for (const AnnouncedFile& record : store.All()) {
    // The length has one byte, so the name is limited to 255 characters before its size is taken.
    const std::string_view name = std::string_view(record.Name).substr(0, format::kMaxNameLength);
    out += static_cast<char>(name.size());
    out += name;
    AppendInteger(out, static_cast<std::uint32_t>(NarrowDate(record.Date)));
    AppendInteger(out, record.AreaCrc);
    out += static_cast<char>(record.Cut ? format::kCutFlag : 0);
  }
  out += '\0';
  return out;
}

}  // namespace arbolet
