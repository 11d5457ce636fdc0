// ARC (and PAK, methods 10 and 11). Each header, 29 bytes:
//   0 1A   1 method (0: end of archive)   2 name (13, zero-terminated)
//   15 packed size (4)   19 date (2)   21 time (2)   23 CRC (2)
//   25 unpacked size (4); the packed data follows.

#include <string_view>

#include "filebase/archive_walkers.h"

namespace arbolet {
namespace {

constexpr std::uint64_t kHeaderSize = 29;
constexpr std::uint64_t kNameField = 13;

}  // namespace

void WalkArc(const ByteReader& file, std::uint64_t start, EntryReporter& reporter) {
  for (std::uint64_t at = start;;) {
    if (file.U8(at) != 0x1a) throw MalformedData(at, "no arc header");
    if (file.U8(at + 1) == 0) return;
    const ByteReader header(file.Bytes(at, kHeaderSize));
    std::string_view name = header.Bytes(2, kNameField);
    name = name.substr(0, name.find('\0'));
    const std::uint32_t time = header.U16(21) | static_cast<std::uint32_t>(header.U16(19)) << 16;
    const std::uint32_t packed_size = header.U32(15);
    reporter.Report(Encryption::kPlain, {name}, time, header.U32(25), packed_size);
    MoveOn(at, at + kHeaderSize + packed_size);
  }
}

}  // namespace arbolet
