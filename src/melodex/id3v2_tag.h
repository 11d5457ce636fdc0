#pragma once
// The ID3v2 tag that nearly every tagger (and lame) writes in front of the
// MPEG audio data, versions 2.2, 2.3 and 2.4:
//   0..2  "ID3"
//   3     major version (2, 3, 4), 4 revision
//   5     flags: 0x80 unsynchronisation, 0x40 extended header (2.2:
//         compression), 0x10 footer (2.4)
//   6..9  size of what follows the header, without a footer: four bytes of
//         seven bits each, most significant first
// then frames: an identifier (3 characters in 2.2, 4 later), a size and, from
// 2.3 on, two bytes of flags, then the frame's data. The tag's size frames
// every read: a frame that claims more than its tag holds ends the tag.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "melodex/melodex_system.h"

namespace arbolet::melodex {

inline constexpr std::size_t kId3v2HeaderSize = 10;

struct Id3v2Header {
  unsigned char version;  // major version
  unsigned char flags;
  std::uint64_t bodySize;   // bytes between the header and the footer
  std::uint64_t totalSize;  // the whole tag: header, body and footer
};

// The fields the description takes, in CP866, cleaned as Id3v2Text leaves
// them; nothing for a field the tag does not hold.
struct Id3v2Fields {
  std::optional<std::string> title;   // TIT2, TT2
  std::optional<std::string> artist;  // TPE1, TP1
  std::optional<std::string> album;   // TALB, TAL
  std::optional<std::string> year;    // TYER, TDRC, TYE: the first four characters
  std::optional<std::string> genre;   // TCON, TCO: see Id3v2Genre

  // Takes from `other` each field this one lacks.
  void Complete(const Id3v2Fields& other);
};

// The header in `bytes` (the first kId3v2HeaderSize of them), or nothing
// when they open no ID3v2 tag.
std::optional<Id3v2Header> ParseId3v2Header(std::string_view bytes);

// Reads the fields of the tag with this header that starts at `tagStart` of
// `file`, whose end the caller has found inside the file. A version the tool
// does not know, a compressed 2.2 tag and compressed or encrypted frames
// give no fields.
Id3v2Fields ReadId3v2Fields(InputFile& file, std::uint64_t tagStart, const Id3v2Header& header);

}  // namespace arbolet::melodex
