// RAR 1.x and 2.x.
//
// RAR 1.x: the main header, 7 bytes ("RE~^", 4 header size (2), 6 flags;
// flag 02: an archive comment follows, its length (2) and text; flag 20: a
// block follows, its length (2) and bytes). Then file headers of 21 bytes:
//   0 packed size (4)   4 unpacked size (4)   12 time and date (4)
//   16 attribute (10: directory)   17 flags (04 encrypted, 08 a comment
//   follows: its length (2) and text)   19 name length; then the name and the
//   packed data.
//
// RAR 2.x: blocks with a 7-byte head: 0 CRC (2), 2 type, 3 flags (2), 5 head
// size (2). The marker block and the archive block (6 more bytes; flag 02:
// the comment block follows) come first. A file block (type 74) goes on with
//   0 packed size (4)   4 unpacked size (4)   13 time and date (4)
//   19 name size (2)   21 attribute (4; 10: directory)   25 name
// (offsets after the head), and its packed data follows the head. Block flag
// 04 marks an encrypted file, flag 8000 a block with a 4-byte added size
// right after its head.

#include <string_view>

#include "filebase/archive_walkers.h"

namespace arbolet {
namespace {

constexpr std::uint64_t kRar1MainHeader = 7;
constexpr std::uint8_t kRar1HasComment = 0x02;
constexpr std::uint8_t kRar1HasBlock = 0x20;
constexpr std::uint64_t kRar1FileHeader = 21;
constexpr std::uint8_t kRar1Encrypted = 0x04;
constexpr std::uint8_t kRar1FileComment = 0x08;

constexpr std::uint64_t kHeadSize = 7;
constexpr std::uint64_t kArchiveBlockRest = 6;
constexpr std::uint16_t kArchiveHasComment = 0x02;
constexpr std::uint8_t kFileBlock = 0x74;
constexpr std::uint8_t kSubBlock = 0x77;
constexpr std::uint8_t kProtectBlock = 0x78;
constexpr std::uint64_t kFileHeadRest = 25;
constexpr std::uint16_t kNameLimit = 255;
constexpr std::uint16_t kEncrypted = 0x04;
constexpr std::uint16_t kLongBlock = 0x8000;

constexpr std::uint32_t kDirectoryAttribute = 0x10;

// Skips a length word and as many bytes as it says.
std::uint64_t SkipCounted(const ByteReader& file, std::uint64_t at) {
  return at + 2 + file.U16(at);
}

void ReportRar2File(const ByteReader& file, std::uint64_t at, std::uint16_t flags,
                    std::uint16_t head_size, EntryReporter& reporter) {
  const ByteReader rest(file.Bytes(at + kHeadSize, kFileHeadRest));
  const std::uint16_t name_size = rest.U16(19);
  if (name_size > kNameLimit) throw MalformedData(at, "rar name too long");
  if (head_size < kHeadSize + kFileHeadRest + name_size)
    throw MalformedData(at, "rar head shorter than its name");
  const std::string_view name = file.Bytes(at + kHeadSize + kFileHeadRest, name_size);
  const bool directory = (rest.U32(21) & kDirectoryAttribute) != 0;
  reporter.Report((flags & kEncrypted) ? Encryption::kEncrypted : Encryption::kPlain,
                  {name, directory ? "\\" : ""}, rest.U32(13), rest.U32(4), rest.U32(0));
}

}  // namespace

void WalkRar1(const ByteReader& file, std::uint64_t start, EntryReporter& reporter) {
  const std::uint8_t archive_flags = file.Bytes(start, kRar1MainHeader)[6];
  std::uint64_t at = start + kRar1MainHeader;
  if (archive_flags & kRar1HasComment) at = SkipCounted(file, at);
  if (archive_flags & kRar1HasBlock) at = SkipCounted(file, at);
  while (at != file.Size()) {
    const ByteReader header(file.Bytes(at, kRar1FileHeader));
    const std::uint8_t flags = header.U8(17);
    std::uint64_t name_at = at + kRar1FileHeader;
    if (flags & kRar1FileComment) name_at = SkipCounted(file, name_at);
    const std::uint8_t name_length = header.U8(19);
    const std::string_view name = file.Bytes(name_at, name_length);
    const bool directory = (header.U8(16) & kDirectoryAttribute) != 0;
    const std::uint32_t packed_size = header.U32(0);
    reporter.Report((flags & kRar1Encrypted) ? Encryption::kEncrypted : Encryption::kPlain,
                    {name, directory ? "/" : ""}, header.U32(12), header.U32(4), packed_size);
    MoveOn(at, name_at + name_length + packed_size);
  }
}

void WalkRar2(const ByteReader& file, std::uint64_t start, EntryReporter& reporter) {
  std::uint64_t at = start + kHeadSize;  // the marker block
  const std::uint16_t archive_flags = file.U16(at + 3);
  at += kHeadSize + kArchiveBlockRest;
  if (archive_flags & kArchiveHasComment) at += file.U16(at + 5);
  while (at != file.Size()) {
    const ByteReader head(file.Bytes(at, kHeadSize));
    const std::uint8_t type = head.U8(2);
    const std::uint16_t flags = head.U16(3);
    const std::uint16_t head_size = head.U16(5);
    if (head_size < kHeadSize) throw MalformedData(at, "rar head too short");
    if (type == kProtectBlock) return;
    // The sizes are added to the offset one by one: their 32-bit sum could
    // wrap around to a block that never moves on.
    if (type == kFileBlock) {
      ReportRar2File(file, at, flags, head_size, reporter);
      MoveOn(at, at + head_size + file.U32(at + kHeadSize));
    } else if (type == kSubBlock || (flags & kLongBlock)) {
      MoveOn(at, at + head_size + file.U32(at + kHeadSize));
    } else {
      MoveOn(at, at + head_size);
    }
  }
}

}  // namespace arbolet
