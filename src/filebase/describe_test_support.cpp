/*
 * Builds small ZIP and RAR archives in memory, their contents uncompressed, and writes runnable
 * scripts to disk. Each archive function turns a list of names and contents into a string of
 * bytes; nothing is kept between calls, and names go in unchecked. The RAR functions gather the
 * fields of a header first and hand them to a helper that puts the checksum in front, since it
 * covers bytes that must be final by then.
 */
#include "filebase/describe_test_support.h"

#include <filesystem>

#include "filebase/filebase_test_support.h"
#include "ftn/crc32.h"
#include "platform/file_system.h"

namespace arbolet {

namespace {

// A RAR 2.9 block: the low half of the CRC-32 of everything after the
// checksum, then that.
std::string Rar4Block(const ByteWriter& after_checksum) {
  ByteWriter block;
  block.U16(Crc32(after_checksum.Bytes()) & 0xFFFF).Text(after_checksum.Bytes());
  return block.Bytes();
}

// RAR 5's variable-length number: seven bits a byte, lowest first, the top
// bit set on every byte but the last.
std::string Vint(std::uint64_t value) {
  // 300 gives AC 02: its low seven bits are 2C, marked with the top bit because 2 is left over.
  // The loop tests at its end so that 0 still gives one byte.
  std::string bytes;
  do {
    unsigned char byte = value & 0x7F;
    value >>= 7;
    if (value != 0) byte |= 0x80;
    bytes.push_back(static_cast<char>(byte));
  } while (value != 0);
  return bytes;
}

// A RAR 5 header: CRC-32 of the size and the fields, the size of the fields,
// the fields (type first).
std::string Rar5Header(const std::string& fields) {
  // The size counts the fields alone, not itself or the checksum, yet the checksum covers it.
  const std::string sized = Vint(fields.size()) + fields;
  ByteWriter header;
  header.U32(Crc32(sized)).Text(sized);
  return header.Bytes();
}

}  // namespace

std::string ZipArchive(const std::vector<StoredFile>& files) {
  ByteWriter local;
  ByteWriter central;
  for (const auto& [name, contents] : files) {
    // Taken before the local header is written, since the central directory must point at the
    // first byte of that header: 0 for the first file.
    const std::uint32_t offset = local.Size();
    const std::uint32_t crc = Crc32(contents);
    local.Text("PK\x03\x04").U16(10).U16(0).U16(0).U32(kFixtureTime).U32(crc);
    local.U32(contents.size()).U32(contents.size()).U16(name.size()).U16(0);
    local.Text(name).Text(contents);
    central.Text("PK\x01\x02").U16(10).U16(10).U16(0).U16(0).U32(kFixtureTime).U32(crc);
    central.U32(contents.size()).U32(contents.size()).U16(name.size()).U16(0).U16(0);
    central.U16(0).U16(0).U32(0).U32(offset).Text(name);
  }
  ByteWriter end;
  end.Text("PK\x05\x06").U16(0).U16(0).U16(files.size()).U16(files.size());
  // The central directory starts right after the local part, so the length of that part is its
  // offset.
  end.U32(central.Size()).U32(local.Size()).U16(0);
  return local.Bytes() + central.Bytes() + end.Bytes();
}

std::string Rar4Archive(const std::vector<StoredFile>& files) {
  constexpr unsigned kMainHead = 0x73, kFileHead = 0x74, kEndHead = 0x7B;
  constexpr unsigned kLongBlock = 0x8000;
  constexpr unsigned kStored = 0x30, kDosHost = 0, kVersion20 = 20, kArchiveAttribute = 0x20;
  std::string archive = "Rar!\x1A\x07";
  // Added by hand, as a literal taken as a C string ends before its zero byte.
  archive.push_back('\0');
  ByteWriter main;
  main.U8(kMainHead).U16(0).U16(13).U16(0).U32(0);
  archive += Rar4Block(main);
  for (const auto& [name, contents] : files) {
    ByteWriter head;
    // Checksum, type, flags and size take 7 bytes and the fixed fields 25, which makes 32. The
    // contents follow the block and don't count.
    head.U8(kFileHead).U16(kLongBlock).U16(32 + name.size());
    head.U32(contents.size()).U32(contents.size()).U8(kDosHost).U32(Crc32(contents));
    head.U32(kFixtureTime).U8(kVersion20).U8(kStored).U16(name.size()).U32(kArchiveAttribute);
    head.Text(name);
    archive += Rar4Block(head) + contents;
  }
  ByteWriter end;
  end.U8(kEndHead).U16(0x4000).U16(7);
  return archive + Rar4Block(end);
}

std::string Rar5Archive(const std::vector<StoredFile>& files) {
  constexpr unsigned kMainHeader = 1, kFileHeader = 2, kEndHeader = 5;
  constexpr unsigned kHasData = 0x0002;
  constexpr unsigned kHasTime = 0x0002, kHasCrc = 0x0004;
  constexpr unsigned kStoredVersion0 = 0, kUnixHost = 1;
  std::string archive("Rar!\x1A\x07\x01", 7);
  archive.push_back('\0');
  archive += Rar5Header(Vint(kMainHeader) + Vint(0) + Vint(0));
  for (const auto& [name, contents] : files) {
    ByteWriter fixed;
    fixed.U32(1044000000).U32(Crc32(contents));
    const std::string time_and_crc = fixed.Bytes();
    std::string fields = Vint(kFileHeader) + Vint(kHasData) + Vint(contents.size());
    fields += Vint(kHasTime | kHasCrc) + Vint(contents.size()) + Vint(0x20) + time_and_crc;
    fields += Vint(kStoredVersion0) + Vint(kUnixHost) + Vint(name.size()) + name;
    archive += Rar5Header(fields) + contents;
  }
  return archive + Rar5Header(Vint(kEndHeader) + Vint(0) + Vint(0));
}

std::string WriteScript(const std::string& path, const std::string& body) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  WriteBytes(path, body);
  // Replaces the whole mode, leaving nothing to group and others; the file must exist by now.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  platform::ForgetDirectoryCache();
  return path;
}

}  // namespace arbolet
