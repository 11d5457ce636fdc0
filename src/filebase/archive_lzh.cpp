// LZH (LHarc, LHA), header levels 0 and 1. Each header:
//   0 header size H (the header is H + 2 bytes; 0 ends the archive)
//   1 checksum   2 method "-lh?-"   7 packed size (4)   11 unpacked size (4)
//   15 time and date (4)   19 attribute   20 level   21 name length N
//   22 name   22+N CRC (2); level 1 goes on: 24+N operating system,
//   25+N size of the first extended header (2).
// The packed data follows the header; in level 1 it begins with the extended
// headers (type byte, data, size of the next one). Type 2 holds the directory,
// its parts separated by 0xFF.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "filebase/archive_walkers.h"

namespace arbolet {
namespace {

constexpr std::uint8_t kHeaderSizeLimit = 102;
constexpr std::uint16_t kDirectoryHeaderLimit = 70;
constexpr std::size_t kPathLimit = 80;

// The directory of a level-1 header's first extended header, when it is one.
std::optional<std::string> ExtendedDirectory(const ByteReader& file, const ByteReader& header,
                                             std::uint64_t extended_at, std::uint8_t name_length) {
  const std::uint16_t extended_size = header.U16(25u + name_length);
  if (extended_size == 0) return std::nullopt;
  if (file.U8(extended_at) != 2 || extended_size >= kDirectoryHeaderLimit) return std::nullopt;
  // The size counts the type byte and the next header's size word.
  const std::uint64_t length = extended_size >= 3 ? extended_size - 3 : 0;
  std::string directory(file.Bytes(extended_at + 1, length));
  std::replace(directory.begin(), directory.end(), '\xff', '\\');
  return directory;
}

}  // namespace

void WalkLzh(const ByteReader& file, std::uint64_t start, EntryReporter& reporter) {
  for (std::uint64_t at = start;;) {
    const std::uint8_t header_size = file.U8(at);
    if (header_size == 0) return;
    if (header_size >= kHeaderSizeLimit) throw MalformedData(at, "lzh header too long");
    const ByteReader header(file.Bytes(at, header_size + 2u));
    if (header.U8(2) != '-' && header.U8(3) != 'l' && header.U8(6) != '-')
      throw MalformedData(at, "no lzh header");
    const std::uint8_t name_length = header.U8(21);
    const std::string_view name = header.Bytes(22, name_length);
    const std::uint64_t data_at = at + header_size + 2;
    std::optional<std::string> directory;
    if (header.U8(20) == 1) directory = ExtendedDirectory(file, header, data_at, name_length);
    const std::uint32_t packed_size = header.U32(7);
    if (directory) {
      const std::string path = (*directory + std::string(name)).substr(0, kPathLimit);
      reporter.Report(Encryption::kPlain, {path}, header.U32(15), header.U32(11), packed_size);
    } else {
      reporter.Report(Encryption::kPlain, {name}, header.U32(15), header.U32(11), packed_size);
    }
    MoveOn(at, data_at + packed_size);
  }
}

}  // namespace arbolet
