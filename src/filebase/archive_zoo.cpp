// ZOO. The archive header (34 bytes) holds at 24 the offset of the first
// directory entry. Each directory entry:
//   0 DC A7 C4 FD   6 offset of the next entry (4)   10 offset of the data (4)
//   14 date (2)   16 time (2)   20 unpacked size (4)   24 packed size (4)
//   38 8.3 name (13, zero-terminated)   56 long name length L
//   57 directory length D (its terminating zero included)   58 long name,
//   then the directory.
// The list ends with an entry whose date and time, or data offset, are 0.
// Offsets are from the file's start.

#include <string_view>

#include "filebase/archive_walkers.h"

namespace arbolet {
namespace {

constexpr std::uint64_t kArchiveHeader = 34;
constexpr std::uint64_t kEntrySize = 128;
constexpr std::uint32_t kEntryTag = 0xfdc4a7dc;
constexpr std::uint64_t kShortNameField = 13;

}  // namespace

void WalkZoo(const ByteReader& file, std::uint64_t start, EntryReporter& reporter) {
  std::uint64_t at = ByteReader(file.Bytes(start, kArchiveHeader)).U32(24);
  for (;;) {
    if (!file.Has(at, kEntrySize)) throw MalformedData(at, "short zoo entry");
    const ByteReader entry(file.Bytes(at, kEntrySize));
    if (entry.U32(0) != kEntryTag) throw MalformedData(at, "no zoo entry");
    if (entry.U32(14) == 0 || entry.U32(10) == 0) return;
    std::string_view name = entry.Bytes(38, kShortNameField);
    name = name.substr(0, name.find('\0'));
    const std::uint32_t time = entry.U16(16) | static_cast<std::uint32_t>(entry.U16(14)) << 16;
    const std::uint8_t directory_length = entry.U8(57);
    if (directory_length != 0) {
      const std::string_view directory =
          file.Bytes(at + 58 + entry.U8(56), directory_length - 1u);
      reporter.Report(Encryption::kPlain, {directory, "\\", name}, time, entry.U32(20),
                      entry.U32(24));
    } else {
      reporter.Report(Encryption::kPlain, {name}, time, entry.U32(20), entry.U32(24));
    }
    MoveOn(at, entry.U32(6));
  }
}

}  // namespace arbolet
