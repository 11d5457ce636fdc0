#pragma once
// Builds ID3v2 tags for tests, byte by byte as the versions lay them out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arbolet::melodex {

// Four bytes of seven bits each, most significant first.
inline std::string SyncSafeBytes(std::uint32_t value) {
  std::string bytes;
  for (int shift = 21; shift >= 0; shift -= 7) bytes += static_cast<char>(value >> shift & 0x7F);
  return bytes;
}

inline std::string BigEndianBytes(std::uint32_t value, int count) {
  std::string bytes;
  for (int i = count - 1; i >= 0; --i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}

struct Id3v2Frame {
  std::string id;
  std::string data;          // encoding byte and text, as stored
  unsigned char format = 0;  // second flag byte (2.3, 2.4)
  // A size to claim instead of the data's own (to lie about it).
  std::int64_t claimedSize = -1;
};

// A text frame's data: the encoding byte, then the bytes as given.
inline std::string TextData(unsigned char encoding, std::string_view bytes) {
  return std::string(1, static_cast<char>(encoding)) + std::string(bytes);
}

// The frame header and data of `frame` in version `version` (2, 3 or 4);
// 2.4 sizes in seven-bit bytes unless `plainSizes`.
inline std::string FrameBytes(const Id3v2Frame& frame, int version, bool plainSizes = false) {
  const auto size = static_cast<std::uint32_t>(
      frame.claimedSize >= 0 ? frame.claimedSize : static_cast<std::int64_t>(frame.data.size()));
  if (version == 2) return frame.id + BigEndianBytes(size, 3) + frame.data;
  const std::string sizeBytes =
      version == 4 && !plainSizes ? SyncSafeBytes(size) : BigEndianBytes(size, 4);
  return frame.id + sizeBytes + std::string(1, '\0') + static_cast<char>(frame.format) + frame.data;
}

// A whole tag: header, `body` and, when `flags` has 0x10 in 2.4, the footer.
inline std::string TagBytes(int version, unsigned char flags, const std::string& body) {
  std::string tag = "ID3" + std::string(1, static_cast<char>(version)) + std::string(1, '\0') +
                    static_cast<char>(flags) +
                    SyncSafeBytes(static_cast<std::uint32_t>(body.size())) + body;
  if (version == 4 && (flags & 0x10))
    tag += "3DI" + std::string(1, '\4') + std::string(1, '\0') + static_cast<char>(flags) +
           SyncSafeBytes(static_cast<std::uint32_t>(body.size()));
  return tag;
}

// A tag of `frames` followed by `padding` NUL bytes.
inline std::string Id3v2Tag(int version, const std::vector<Id3v2Frame>& frames,
                            std::size_t padding = 0, unsigned char flags = 0) {
  std::string body;
  for (const Id3v2Frame& frame : frames) body += FrameBytes(frame, version);
  body += std::string(padding, '\0');
  return TagBytes(version, flags, body);
}

// Unsynchronises `bytes`: a 0x00 after every 0xFF that is followed by a
// byte of 0xE0 or more or by 0x00, and after a final 0xFF.
inline std::string Unsynchronise(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out += bytes[i];
    if (static_cast<unsigned char>(bytes[i]) != 0xFF) continue;
    if (i + 1 == bytes.size() || static_cast<unsigned char>(bytes[i + 1]) >= 0xE0 ||
        bytes[i + 1] == '\0')
      out += '\0';
  }
  return out;
}

}  // namespace arbolet::melodex
