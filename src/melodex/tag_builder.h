#pragma once
// Builds ID3v1 tags and frame headers for tests.

#include <string>
#include <string_view>

namespace arbolet::melodex {

struct TagFields {
  std::string_view title = {};
  std::string_view artist = {};
  std::string_view album = {};
  std::string_view year = {};
  unsigned char genre = 255;
};

// A 128-byte ID3v1 tag; fields padded with NULs.
inline std::string MakeTag(const TagFields& fields, std::string_view identifier = "TAG") {
  std::string tag(128, '\0');
  const auto put = [&](std::size_t offset, std::size_t width, std::string_view text) {
    tag.replace(offset, text.size() < width ? text.size() : width, text.substr(0, width));
  };
  put(0, 3, identifier);
  put(3, 30, fields.title);
  put(33, 30, fields.artist);
  put(63, 30, fields.album);
  put(93, 4, fields.year);
  tag[127] = static_cast<char>(fields.genre);
  return tag;
}

// An MPEG-1 layer III frame header (sync, 128 kbit/s, 44.1 kHz) with the
// given channel mode 0..3.
inline std::string FrameHeader(int channelMode) {
  return std::string("\xFF\xFB\x90", 3) + static_cast<char>(channelMode << 6 | 0x04);
}

}  // namespace arbolet::melodex
