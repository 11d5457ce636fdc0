/*
 * Builds archive images byte by byte, lists them through the archive reader and gathers the
 * reported entries in a Listing that tests can compare and print. The ByteWriter calls return the
 * writer itself, so a fixture reads as one chain, and a value known only later is written as a
 * placeholder and patched with PutU16 or PutU32. The other helpers write files with a fixed time
 * and run outside programs in a chosen directory.
 */
#include "filebase/filebase_test_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "filebase/program_runner.h"
#include "platform/file_system.h"

namespace arbolet {

// Keeps the low eight bits only, which lets U16 pass its value on unmasked: 0x1234 is appended as
// 34 12.
ByteWriter& ByteWriter::U8(unsigned value) {
  bytes_.push_back(static_cast<char>(value & 0xff));
  return *this;
}
ByteWriter& ByteWriter::U16(unsigned value) { return U8(value).U8(value >> 8); }
ByteWriter& ByteWriter::U32(std::uint32_t value) { return U16(value & 0xffff).U16(value >> 16); }
ByteWriter& ByteWriter::Text(std::string_view text) {
  bytes_.append(text);
  return *this;
}
ByteWriter& ByteWriter::Zeros(std::size_t count) {
  bytes_.append(count, '\0');
  return *this;
}
// Changes bytes already written and never lengthens the buffer; at() raises std::out_of_range for
// a place beyond its end.
ByteWriter& ByteWriter::PutU16(std::size_t at, unsigned value) {
  bytes_.at(at) = static_cast<char>(value & 0xff);
  bytes_.at(at + 1) = static_cast<char>((value >> 8) & 0xff);
  return *this;
}
ByteWriter& ByteWriter::PutU32(std::size_t at, std::uint32_t value) {
  return PutU16(at, value & 0xffff).PutU16(at + 2, value >> 16);
}

bool operator==(const ArchiveEntry& a, const ArchiveEntry& b) {
  return a.Name == b.Name && a.Time == b.Time && a.Size == b.Size && a.PackedSize == b.PackedSize;
}

// GoogleTest finds this overload by argument-dependent lookup when it reports a failure. std::hex
// sticks to the stream, so std::dec has to come before the sizes.
void PrintTo(const ArchiveEntry& entry, std::ostream* out) {
  *out << "{\"" << entry.Name << "\", 0x" << std::hex << entry.Time << std::dec << ", "
       << entry.Size << ", " << entry.PackedSize << "}";
}

void PrintTo(ArchiveListing listing, std::ostream* out) {
  switch (listing) {
    case ArchiveListing::kNotAnArchive: *out << "kNotAnArchive"; return;
    case ArchiveListing::kComplete: *out << "kComplete"; return;
    case ArchiveListing::kMalformed: *out << "kMalformed"; return;
  }
}

std::vector<std::string> Listing::Names() const {
  std::vector<std::string> names;
  for (const ArchiveEntry& entry : Entries) names.push_back(entry.Name);
  return names;
}

Listing ListFile(const std::string& path) {
  Listing listing;
  // The callback fills Entries while the call runs and End is set when it returns, so entries
  // reported before a fault in the archive stay in the listing.
  listing.End = ListArchive(path, [&](const ArchiveEntry& e) { listing.Entries.push_back(e); });
  return listing;
}

Listing ListBytes(std::string_view bytes) {
  Listing listing;
  listing.End = ListArchiveBytes(bytes, [&](const ArchiveEntry& e) { listing.Entries.push_back(e); });
  return listing;
}

void WriteFixtureFile(const std::string& directory, const std::string& name,
                      const std::string& contents) {
  const std::filesystem::path path = std::filesystem::path(directory) / name;
  std::filesystem::create_directories(path.parent_path());
  WriteBytes(path.generic_string(), contents);
  // Comes after the writing, which would itself set the file's time to the present.
  platform::SetFileTime(path.generic_string(), kFixtureTime);
}

int RunIn(const std::string& directory, std::string_view command,
          const std::vector<std::string>& arguments) {
  // current_path() gives an absolute path, so the way back works even when `directory` is
  // relative. The current directory belongs to the whole process, threads included.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  const int result = RunProgram(command, arguments, ProgramWindow::kMinimized);
  std::filesystem::current_path(before);
  return result;
}

bool ToolInstalled(std::string_view tool) { return FindProgramFile(tool).has_value(); }

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps line ends as they are; a file that cannot be opened gives an empty string,
  // not an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace arbolet
