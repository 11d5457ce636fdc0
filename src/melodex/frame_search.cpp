/*
 * Reads one bounded window from the file and tests each position in it for a frame header.
 */
#include "melodex/frame_search.h"

#include <algorithm>
#include <string>

namespace arbolet::melodex {

namespace {

constexpr std::size_t kHeaderSize = 4;

}  // namespace

bool IsFrameHeader(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return false;
  const auto second = static_cast<unsigned char>(bytes[1]);
  const auto third = static_cast<unsigned char>(bytes[2]);
  // For FF FB 90 the fields are version 3, layer 1, bitrate 9 and sampling rate 0, so the header
  // is taken.
  return static_cast<unsigned char>(bytes[0]) == 0xFF && (second & 0xE0) == 0xE0 &&
         (second >> 3 & 3) != 1 && (second >> 1 & 3) != 0 && (third >> 4) != 15 &&
         (third >> 2 & 3) != 3;
}

std::optional<std::uint64_t> FindFrameHeader(InputFile& file, std::uint64_t from,
                                             std::uint64_t end) {
  if (end <= from) return std::nullopt;
  // The three extra bytes let a header that starts at the last permitted offset, 65535 behind
  // `from`, be read whole.
  const std::uint64_t span = std::min(end - from, kFrameSearchLimit + kHeaderSize - 1);
  const std::string window = file.ReadAt(from, static_cast<std::size_t>(span));
  for (std::size_t at = 0; at + kHeaderSize <= window.size(); ++at)
    if (IsFrameHeader(std::string_view(window).substr(at, kHeaderSize))) return from + at;
  return std::nullopt;
}

}  // namespace arbolet::melodex
