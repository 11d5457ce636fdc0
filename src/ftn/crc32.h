#pragma once
// The standard CRC-32 (reflected, polynomial 0xEDB88320, preset to all ones,
// result inverted) of texts and whole files. TIC files carry it for the
// files they announce; MSGIDs are made from it.

#include <cstdint>
#include <string_view>

namespace arbolet {

std::uint32_t Crc32(std::string_view bytes);

// Over every byte of the file, read through a read-only mapping. Raises
// IoError "Could not open the file "<name>"" when the file cannot be opened
// and "CreateFileMapping error, file: "<name>"" when it cannot be mapped (an
// empty file cannot).
std::uint32_t FileCrc32(std::string_view file_name);

}  // namespace arbolet
