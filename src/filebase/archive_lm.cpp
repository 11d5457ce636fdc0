// LM records. The archive header: 10 bytes ("LM" 1A ...; 5 must not be 4),
// a word W, and when W is not 5, W - 5 comment bytes and 5 more bytes; then
// one byte. Records follow, each with a 4-byte head (0 type, 2 record size
// (2), the head included); a size of 5 or less ends the archive.
//   type 80: a directory; its zero-terminated name follows the head and
//            becomes the current directory;
//   other:   a file: 6 time and date (4)   10 attribute (10: a directory,
//            not reported)   13 unpacked size (4)   17 packed size (4)
//            25 name, zero-terminated.

#include <string>
#include <string_view>

#include "filebase/archive_walkers.h"

namespace arbolet {
namespace {

constexpr std::uint64_t kFixedHeader = 10;
constexpr std::uint16_t kNoComment = 5;
constexpr std::uint64_t kHeadSize = 4;
constexpr std::uint16_t kLastRecordSize = 5;
constexpr std::uint8_t kDirectoryRecord = 0x80;
constexpr std::uint64_t kDirectoryNameLimit = 79;
constexpr std::uint64_t kFileRecordLimit = 101;
constexpr std::uint64_t kNameLimit = 80;

std::uint64_t FirstRecord(const ByteReader& file, std::uint64_t start) {
  if (file.Bytes(start, kFixedHeader)[5] == 4) throw MalformedData(start, "unknown LM archive");
  const std::uint16_t comment_word = file.U16(start + kFixedHeader);
  std::uint64_t at = start + kFixedHeader + 2;
  if (comment_word != kNoComment) {
    if (comment_word < kNoComment) throw MalformedData(start, "LM comment length");
    at += comment_word - kNoComment + 5u;
  }
  file.U8(at);
  return at + 1;
}

}  // namespace

void WalkLm(const ByteReader& file, std::uint64_t start, EntryReporter& reporter) {
  std::string directory;
  for (std::uint64_t at = FirstRecord(file, start);;) {
    const std::uint8_t type = file.U8(at);
    const std::uint16_t record_size = file.U16(at + 2);
    if (record_size <= kLastRecordSize) return;
    const std::uint64_t body_size = record_size - kHeadSize;
    if (type == kDirectoryRecord) {
      if (body_size > kDirectoryNameLimit) throw MalformedData(at, "LM directory too long");
      const std::string_view body = file.Bytes(at + kHeadSize, body_size);
      directory = body.substr(0, body.find('\0'));
    } else {
      if (body_size > kFileRecordLimit) throw MalformedData(at, "LM record too long");
      const ByteReader record(file.Bytes(at, record_size));
      if ((record.U8(10) & 0x10) == 0) {
        const std::string_view name = record.ZeroTerminated(25, kNameLimit + 1);
        if (directory.empty()) {
          reporter.Report(Encryption::kPlain, {name}, record.U32(6), record.U32(13),
                          record.U32(17));
        } else {
          reporter.Report(Encryption::kPlain, {directory, "\\", name}, record.U32(6),
                          record.U32(13), record.U32(17));
        }
      }
    }
    MoveOn(at, at + record_size);
  }
}

}  // namespace arbolet
