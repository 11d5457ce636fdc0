// ZIP: the directory is the central directory that the end record points to.
//
// End of central directory record ("PK" 05 06), found by searching backwards
// from the file's end: 16 central directory offset (4, from the file's start).
// Central directory entry ("PK" 01 02), 46 fixed bytes:
//   8 general-purpose flags (2; bit 0: encrypted)   12 time and date (4)
//   20 packed size (4)   24 unpacked size (4)   28 name length (2)
//   30 extra field length (2)   32 comment length (2)   46 name

#include <algorithm>
#include <optional>
#include <string_view>

#include "filebase/archive_walkers.h"

namespace arbolet {
namespace {

using namespace std::string_view_literals;

constexpr std::uint64_t kWindow = 2048;
// Farther back than this an end record would sit behind a comment longer
// than any archiver writes; the file's first window is tried last instead.
constexpr std::uint64_t kFarthestBack = 7000;
constexpr std::uint64_t kEntrySize = 46;
constexpr std::uint64_t kNameLimit = 256;

std::optional<std::uint64_t> FindEndRecord(const ByteReader& file) {
  const std::uint64_t size = file.Size();
  for (std::uint64_t back = kWindow;; back += kWindow) {
    const bool last = back > size || back > kFarthestBack;
    const std::uint64_t from = last ? 0 : size - back;
    const std::string_view window = file.Bytes(from, std::min(kWindow, size - from));
    const std::size_t at = window.rfind("PK\x05\x06"sv);
    if (at != std::string_view::npos) return from + at;
    if (last) return std::nullopt;
  }
}

}  // namespace

void WalkZip(const ByteReader& file, std::uint64_t /*start*/, EntryReporter& reporter) {
  // The end record is found from the file's end and its offsets count from
  // the file's start, also behind a self-extracting program.
  const std::optional<std::uint64_t> end_record = FindEndRecord(file);
  if (!end_record) throw MalformedData(file.Size(), "no end of central directory");
  std::uint64_t at = file.U32(*end_record + 16);
  while (file.Matches(at, "PK\x01\x02"sv)) {
    const ByteReader entry(file.Bytes(at, kEntrySize));
    const std::uint16_t name_length = entry.U16(28);
    if (name_length >= kNameLimit) throw MalformedData(at, "zip entry name too long");
    const std::string_view name = file.Bytes(at + kEntrySize, name_length);
    reporter.Report((entry.U16(8) & 0x01) ? Encryption::kEncrypted : Encryption::kPlain, {name},
                    entry.U32(12), entry.U32(24), entry.U32(20));
    MoveOn(at, at + kEntrySize + name_length + entry.U16(30) + entry.U16(32));
  }
}

}  // namespace arbolet
