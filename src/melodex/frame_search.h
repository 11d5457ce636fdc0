#pragma once
// Behind an ID3v2 tag the audio data need not start at once: taggers leave
// padding or junk between the tag and the first frame, and decoders look
// for the first frame header there. So does the tool, within a bound.
//
// An MPEG audio frame header: 11 set bits (the frame sync), then the version
// (01 is reserved), the layer (00 is reserved), a protection bit, the bitrate
// index (1111 is invalid) and the sampling rate (11 is reserved).

#include <cstdint>
#include <optional>
#include <string_view>

#include "melodex/melodex_system.h"

namespace arbolet::melodex {

// How far behind the end of the tags the first frame header may start.
inline constexpr std::uint64_t kFrameSearchLimit = 64 * 1024;

// True when the first four of `bytes` are a frame header that a decoder
// takes: the sync and no reserved or invalid value.
bool IsFrameHeader(std::string_view bytes);

// The offset of the first frame header that starts at or after `from` and
// lies wholly before `end` and within kFrameSearchLimit bytes of `from`.
std::optional<std::uint64_t> FindFrameHeader(InputFile& file, std::uint64_t from,
                                             std::uint64_t end);

}  // namespace arbolet::melodex
