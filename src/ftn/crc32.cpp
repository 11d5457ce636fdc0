#include "ftn/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "platform/file_system.h"
#include "platform/mapped_file.h"
#include "text/error.h"

namespace arbolet {

std::uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt; a mapped file may be larger.
  constexpr std::size_t kChunk = 1u << 30;
  while (!bytes.empty()) {
    const std::size_t part = std::min(bytes.size(), kChunk);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(part));
    bytes.remove_prefix(part);
  }
  return static_cast<std::uint32_t>(crc);
}

std::uint32_t FileCrc32(std::string_view file_name) {
  const std::string quoted = "\"" + std::string(file_name) + "\"";
  // An empty file cannot be mapped, but it is a file like any other and its
  // CRC is that of no bytes: a zero-length file in a file echo must pass its
  // check.
  if (const auto info = platform::GetFileInfo(file_name); info && !info->IsDirectory() && info->Size == 0)
    return Crc32(std::string_view());
  platform::MappedFile file;
  switch (file.Open(file_name)) {
    case platform::MappedFile::Failure::kOpen:
      throw IoError("Could not open the file " + quoted);
    case platform::MappedFile::Failure::kMap:
      throw IoError("CreateFileMapping error, file: " + quoted);
    case platform::MappedFile::Failure::kNone:
      break;
  }
  return Crc32(file.View());
}

}  // namespace arbolet
