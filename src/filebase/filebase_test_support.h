#pragma once
// Helpers of the file-base unit tests: building byte-exact archive fixtures,
// collecting the entries a listing reports, and running the real archivers
// in a directory.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "filebase/archive_reader.h"

namespace arbolet {

// Little-endian bytes appended in order.
class ByteWriter {
 public:
  ByteWriter& U8(unsigned value);
  ByteWriter& U16(unsigned value);
  ByteWriter& U32(std::uint32_t value);
  ByteWriter& Text(std::string_view text);
  ByteWriter& Zeros(std::size_t count);
  // Overwrites a 16- or 32-bit value written earlier.
  ByteWriter& PutU16(std::size_t at, unsigned value);
  ByteWriter& PutU32(std::size_t at, std::uint32_t value);
  std::size_t Size() const { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

bool operator==(const ArchiveEntry& a, const ArchiveEntry& b);
void PrintTo(const ArchiveEntry& entry, std::ostream* out);
void PrintTo(ArchiveListing listing, std::ostream* out);

struct Listing {
  ArchiveListing End = ArchiveListing::kNotAnArchive;
  std::vector<ArchiveEntry> Entries;
  std::vector<std::string> Names() const;
};

Listing ListFile(const std::string& path);
Listing ListBytes(std::string_view bytes);

// A fixed DOS time (5 February 2003, 12:34:56) that the tests give their
// files, so that archives made of them carry a known time.
inline constexpr std::uint32_t kFixtureTime =
    (23u << 25) | (2u << 21) | (5u << 16) | (12u << 11) | (34u << 5) | (56u / 2);

// Writes a file below `directory` (creating its directories) with the
// fixture time.
void WriteFixtureFile(const std::string& directory, const std::string& name,
                      const std::string& contents);

// Runs `command` with `arguments` in `directory` (the current directory is
// restored afterwards), output discarded; returns RunProgram's result.
int RunIn(const std::string& directory, std::string_view command,
          const std::vector<std::string>& arguments);

// True when the archiver is on PATH.
bool ToolInstalled(std::string_view tool);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);

}  // namespace arbolet
