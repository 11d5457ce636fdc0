#pragma once
// What the tool learns from an MPEG audio file: the first four bytes of its
// audio data and its ID3v1 tag.
//
// A file may be wrapped in a RIFF header of 70 bytes, behind which the audio
// data starts. The audio data may open with one or more ID3v2 tags (see
// id3v2_tag.h), behind which the first frame header is searched (see
// frame_search.h); without them the audio data opens with it. The ID3v1 tag is the last 128 bytes
// of the file:
//   0..2    "TAG"
//   3..32   title     fixed width, CP1251, padded with NULs or blanks
//   33..62  artist    (the same)
//   63..92  album     (the same)
//   93..96  year
//   97..126 comment (not used)
//   127     genre, an index into the genre table
// A frame header opens with 11 set bits (the frame sync); bits 7 and 6 of
// its fourth byte are the channel mode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "melodex/id3v2_tag.h"
#include "melodex/melodex_system.h"

namespace arbolet::melodex {

struct MpegInfo {
  // The last 128 bytes of the file; empty for a shorter file.
  std::string tag;
  // The first four bytes of the audio data (behind its ID3v2 tags, the first
  // frame header found there) as 32 characters '0' and '1', most significant
  // bit of each byte first; empty when the file is shorter, when no frame
  // header follows the ID3v2 tags, or when a tag runs past the end of the
  // file.
  std::string headerBits;
  // The fields of the leading ID3v2 tags, the first tag's first.
  Id3v2Fields id3v2 = {};
};

// Leading ID3v2 tags read, one after the other; more are skipped as junk.
inline constexpr int kLeadingTagLimit = 8;

inline constexpr std::uint64_t kRiffHeaderSize = 70;
inline constexpr std::size_t kTagSize = 128;

// The text of an unknown tag field.
inline constexpr std::string_view kUnknown = "Unkn0wn";

enum class TagField { Title, Artist, Album, Year };

// Reads the header and the tags of `file`.
MpegInfo ReadMpegInfo(InputFile& file);

// The header bits of four bytes ("" for fewer).
std::string HeaderBits(std::string_view bytes);

// True when the audio data opens with the frame sync.
bool HasFrameSync(const MpegInfo& info);

// A text field of the ID3v1 tag, NULs and other control bytes read as
// blanks, trimmed of blanks; kUnknown when the file has no tag or the field
// is empty. Still CP1251.
std::string FieldText(const MpegInfo& info, TagField field);

// False for the text kUnknown in any letter case.
bool IsKnown(std::string_view fieldText);

// The tag's genre name; nothing without a tag or for a byte past the table.
std::optional<std::string_view> Genre(const MpegInfo& info);

// "Stereo", "Joint Stereo", "Dual Channel" or "Mono :-(", from the header.
std::string_view ChannelMode(const MpegInfo& info);

}  // namespace arbolet::melodex
