// ARJ. Each header: 60 EA, the basic header's size (2; 0 ends the archive),
// the basic header, its CRC (4), then extended headers (size (2), data, CRC
// (4)) until a size of 0. The first header describes the archive itself.
// Basic header:
//   0 size of its fixed part (where the name begins)   4 flags (01 garbled,
//   04 continued in the next volume, 08 continued from the previous one)
//   6 file type (3: directory)   8 time and date (4)   12 packed size (4)
//   16 unpacked size (4); then the name and the comment, zero-terminated.
// The packed data follows the extended headers.

#include <string_view>

#include "filebase/archive_walkers.h"

namespace arbolet {
namespace {

constexpr std::uint16_t kHeaderId = 0xea60;
constexpr std::uint16_t kBasicHeaderLimit = 2600;
constexpr std::uint8_t kGarbled = 0x01;
constexpr std::uint8_t kContinuesInNextVolume = 0x04;
constexpr std::uint8_t kContinuedFromPreviousVolume = 0x08;
constexpr std::uint8_t kDirectoryType = 3;
// The time given to the volume marks: 1 January 1980, 00:00.
constexpr std::uint32_t kMarkTime = 0x00210000;

// The offset after the extended headers that begin at `at`.
std::uint64_t SkipExtendedHeaders(const ByteReader& file, std::uint64_t at) {
  for (;;) {
    const std::uint16_t size = file.U16(at);
    at += 2;
    if (size == 0) return at;
    at += size + 4u;
  }
}

void ReportEntry(const ByteReader& basic, EntryReporter& reporter) {
  const std::uint8_t name_at = basic.U8(0);
  const std::string_view name = basic.ZeroTerminated(name_at, basic.Size());
  const std::uint8_t flags = basic.U8(4);
  const bool directory = basic.U8(6) == kDirectoryType;
  const std::uint32_t time = basic.U32(8);
  if (flags & kContinuedFromPreviousVolume) reporter.ReportMark("Up", kMarkTime);
  const Encryption encryption = (flags & kGarbled) ? Encryption::kEncrypted : Encryption::kPlain;
  if (directory) {
    reporter.Report(encryption, {name, "/"}, time, 0, 0);
  } else {
    reporter.Report(encryption, {name}, time, basic.U32(16), basic.U32(12));
  }
  if (flags & kContinuesInNextVolume) reporter.ReportMark("Dn", kMarkTime);
}

}  // namespace

void WalkArj(const ByteReader& file, std::uint64_t start, EntryReporter& reporter) {
  bool archive_header = true;
  for (std::uint64_t at = start;;) {
    if (file.U16(at) != kHeaderId) throw MalformedData(at, "no arj header");
    const std::uint16_t basic_size = file.U16(at + 2);
    if (basic_size == 0) return;
    if (basic_size > kBasicHeaderLimit) throw MalformedData(at, "arj header too long");
    const ByteReader basic(file.Bytes(at + 4, basic_size));
    const std::uint64_t data_at = SkipExtendedHeaders(file, at + 4 + basic_size + 4);
    if (archive_header) {
      archive_header = false;
      MoveOn(at, data_at);
      continue;
    }
    ReportEntry(basic, reporter);
    MoveOn(at, data_at + basic.U32(12));
  }
}

}  // namespace arbolet
