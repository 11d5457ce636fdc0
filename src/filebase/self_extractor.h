#pragma once
// Self-extracting DOS programs: where the archive behind the program begins.
//
// The DOS executable header starts "MZ"; the word at 2 is the number of bytes
// in the last 512-byte page (0 meaning a full page) and the word at 4 the
// number of pages. The program image ends at pages * 512 - 512 + last-page
// bytes, where most self-extractors keep their archive. Some modules put it
// elsewhere; they are told apart by their header bytes and have a fixed
// start offset each.

#include <cstdint>
#include <optional>
#include <string_view>

#include "filebase/byte_reader.h"

namespace arbolet {

// The end of the program image whose executable header is at `header`, as an
// offset from the beginning of the file; nothing when it lies outside the
// file.
std::optional<std::uint64_t> ExecutableImageEnd(const ByteReader& file, std::uint64_t header);

// The archive start of a known self-extracting module whose executable
// header's first bytes (up to 32) are `header`, or nothing for an unknown one.
std::optional<std::uint64_t> KnownModuleStart(std::string_view header);

}  // namespace arbolet
