// LZH (LHarc, LHA), header levels 0, 1 and 2.
//
// Levels 0 and 1, each header:
//   0 header size H (the header is H + 2 bytes; 0 ends the archive)
//   1 checksum   2 method "-lh?-"   7 packed size (4)   11 unpacked size (4)
//   15 time and date (4)   19 attribute   20 level   21 name length N
//   22 name   22+N CRC (2); level 1 goes on: 24+N operating system,
//   25+N size of the first extended header (2).
// The packed data follows the header; in level 1 it begins with the extended
// headers (type byte, data, size of the next one). Type 2 holds the directory,
// its parts separated by 0xFF.
//
// Level 2 (what lha writes by default):
//   0 size of the whole header, extended headers included (2)
//   2 method   7 packed size (4, the data alone)   11 unpacked size (4)
//   15 time, seconds since 1970 (UTC)   19 reserved   20 level (2)
//   21 CRC (2)   23 operating system   24 size of the first extended header
// The extended headers follow inside the header, each its type byte, its data
// and the size of the next one (0 after the last); the size counts all three.
// Type 1 holds the name, type 2 the directory. The packed data follows the
// whole header.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "filebase/archive_walkers.h"
#include "platform/clock.h"

namespace arbolet {
namespace {

constexpr std::uint8_t kHeaderSizeLimit = 102;
constexpr std::uint16_t kDirectoryHeaderLimit = 70;
constexpr std::size_t kPathLimit = 80;
// Every extended header counts its type byte and the next one's size.
constexpr std::uint16_t kExtendedHeaderOverhead = 3;
constexpr std::uint8_t kNameHeader = 1;
constexpr std::uint8_t kDirectoryHeader = 2;
constexpr std::uint64_t kLevelOffset = 20;

std::string WithBackslashes(std::string_view directory) {
  std::string path(directory);
  std::replace(path.begin(), path.end(), '\xff', '\\');
  return path;
}

// The directory of a level-1 header's first extended header, when it is one.
std::optional<std::string> ExtendedDirectory(const ByteReader& file, const ByteReader& header,
                                             std::uint64_t extended_at, std::uint8_t name_length) {
  const std::uint16_t extended_size = header.U16(25u + name_length);
  if (extended_size == 0) return std::nullopt;
  if (file.U8(extended_at) != kDirectoryHeader || extended_size >= kDirectoryHeaderLimit) return std::nullopt;
  const std::uint64_t length = extended_size >= kExtendedHeaderOverhead ? extended_size - kExtendedHeaderOverhead : 0;
  return WithBackslashes(file.Bytes(extended_at + 1, length));
}

void CheckMethod(const ByteReader& header, std::uint64_t at) {
  if (header.U8(2) != '-' && header.U8(3) != 'l' && header.U8(6) != '-')
    throw MalformedData(at, "no lzh header");
}

// One header of level 0 or 1 at `at`; returns where the next one begins.
std::uint64_t ReportLevelZeroOrOne(const ByteReader& file, std::uint64_t at, EntryReporter& reporter) {
  const std::uint8_t header_size = file.U8(at);
  if (header_size >= kHeaderSizeLimit) throw MalformedData(at, "lzh header too long");
  const ByteReader header(file.Bytes(at, header_size + 2u));
  CheckMethod(header, at);
  const std::uint8_t name_length = header.U8(21);
  const std::string_view name = header.Bytes(22, name_length);
  const std::uint64_t data_at = at + header_size + 2;
  std::optional<std::string> directory;
  if (header.U8(kLevelOffset) == 1) directory = ExtendedDirectory(file, header, data_at, name_length);
  const std::uint32_t packed_size = header.U32(7);
  if (directory) {
    const std::string path = (*directory + std::string(name)).substr(0, kPathLimit);
    reporter.Report(Encryption::kPlain, {path}, header.U32(15), header.U32(11), packed_size);
  } else {
    reporter.Report(Encryption::kPlain, {name}, header.U32(15), header.U32(11), packed_size);
  }
  return data_at + packed_size;
}

// One header of level 2 at `at`; returns where the next one begins.
std::uint64_t ReportLevelTwo(const ByteReader& file, std::uint64_t at, EntryReporter& reporter) {
  const std::uint16_t header_size = file.U16(at);
  const ByteReader header(file.Bytes(at, header_size));
  CheckMethod(header, at);
  std::string_view name, directory;
  std::uint64_t extended_at = 24;
  for (std::uint16_t size = header.U16(extended_at); size != 0;) {
    if (size < kExtendedHeaderOverhead) throw MalformedData(at + extended_at, "lzh extended header too short");
    const std::uint64_t type_at = extended_at + 2;
    const std::uint8_t type = header.U8(type_at);
    const std::string_view data = header.Bytes(type_at + 1, size - kExtendedHeaderOverhead);
    if (type == kNameHeader) name = data;
    if (type == kDirectoryHeader) directory = data;
    extended_at = type_at + size - 2;
    size = header.U16(extended_at);
  }
  const std::uint32_t packed_size = header.U32(7);
  // A moment that no DOS time can hold is reported as time 0.
  const std::uint32_t time = platform::DosTimeFromSeconds(header.U32(15));
  std::string path = WithBackslashes(directory);
  if (!path.empty() && path.back() != '\\') path += '\\';
  reporter.Report(Encryption::kPlain, {path, name}, time, header.U32(11), packed_size);
  return at + header_size + packed_size;
}

}  // namespace

void WalkLzh(const ByteReader& file, std::uint64_t start, EntryReporter& reporter) {
  for (std::uint64_t at = start;;) {
    if (file.U8(at) == 0) return;
    const std::uint64_t next = file.U8(at + kLevelOffset) == 2 ? ReportLevelTwo(file, at, reporter)
                                                                : ReportLevelZeroOrOne(file, at, reporter);
    MoveOn(at, next);
  }
}

}  // namespace arbolet
