// SCh records. Each record begins "SCh" and a type character:
//   "D" enters a directory: a 6-byte header follows (5: name length), then
//       the directory's name;
//   "d" leaves the directory entered last; leaving the archive's own level
//       ends the archive;
//   any other type is a file: a 20-byte header follows (0 record length (4),
//       counted from "SCh"; 4 unpacked size (4); 12 time and date (4);
//       18 name length (2)), then the name; the rest of the record is data.

#include <string>
#include <string_view>
#include <vector>

#include "filebase/archive_walkers.h"

namespace arbolet {
namespace {

constexpr std::uint64_t kTagSize = 4;
constexpr std::uint64_t kDirectoryHeader = 6;
constexpr std::uint64_t kFileHeader = 20;
constexpr std::uint16_t kNameLimit = 256;

}  // namespace

void WalkSch(const ByteReader& file, std::uint64_t start, EntryReporter& reporter) {
  std::string path;
  std::vector<std::size_t> entered;  // the path's length before each directory
  for (std::uint64_t at = start;;) {
    const std::string_view tag = file.Bytes(at, kTagSize);
    if (tag[0] != 'S' && tag[1] != 'C' && tag[2] != 'h') throw MalformedData(at, "no SCh record");
    if (tag[3] == 'D') {
      const std::uint8_t name_length = file.U8(at + kTagSize + 5);
      const std::uint64_t name_at = at + kTagSize + kDirectoryHeader;
      entered.push_back(path.size());
      path.append(file.Bytes(name_at, name_length));
      path.push_back('\\');
      MoveOn(at, name_at + name_length);
    } else if (tag[3] == 'd') {
      if (entered.empty()) return;
      path.resize(entered.back());
      entered.pop_back();
      MoveOn(at, at + kTagSize);
    } else {
      const ByteReader header(file.Bytes(at + kTagSize, kFileHeader));
      const std::uint32_t record_length = header.U32(0);
      const std::uint16_t name_length = header.U16(18);
      if (name_length >= kNameLimit) throw MalformedData(at, "SCh name too long");
      const std::string_view name = file.Bytes(at + kTagSize + kFileHeader, name_length);
      if (record_length < kTagSize + kFileHeader + name_length)
        throw MalformedData(at, "SCh record shorter than its header");
      reporter.Report(Encryption::kPlain, {path, name}, header.U32(12), header.U32(4),
                      record_length);
      MoveOn(at, at + record_length);
    }
  }
}

}  // namespace arbolet
