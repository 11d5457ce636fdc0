#pragma once
// The one way packets and stored messages from other systems are read: a
// cursor over a byte range (a read-only mapping) whose every getter checks
// the bounds first. Whatever the bytes say, nothing is read past the end;
// a getter that would do so raises Error "unexpected end of data at offset N"
// instead, N being the size of the range
// (the offset of the first byte that is missing).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace arbolet {

class ByteCursor {
 public:
  explicit ByteCursor(std::string_view bytes, std::size_t offset = 0) : bytes_(bytes), offset_(offset) {}

  std::size_t Offset() const { return offset_; }
  bool AtEnd() const { return offset_ >= bytes_.size(); }
  std::size_t Remaining() const { return AtEnd() ? 0 : bytes_.size() - offset_; }
  // The bytes from the cursor to the end of the range, not consumed.
  std::string_view Rest() const { return AtEnd() ? std::string_view() : bytes_.substr(offset_); }

  // The byte at the cursor, not consumed.
  std::uint8_t PeekByte() const;
  std::uint8_t Byte();
  std::uint16_t Word();  // little-endian
  // `count` bytes; the view lives as long as the range read.
  std::string_view Bytes(std::size_t count);
  void Skip(std::size_t count);
  // Up to the next zero byte, which is consumed and not part of the result.
  std::string_view ZeroTerminated();
  // The bytes from the cursor up to the first CR or zero byte (not
  // consumed) or to the end of the range: one line of a message text.
  std::string_view UntilLineEnd();
  // True when the bytes at the cursor begin with `prefix` under the CP866
  // case table; nothing is consumed.
  bool StartsWithNoCase(std::string_view prefix) const;

  // A little-endian word at a fixed offset of the range.
  static std::uint16_t WordAt(std::string_view bytes, std::size_t offset);
  // The bytes of a fixed-width field up to its first zero byte.
  static std::string_view FieldAt(std::string_view bytes, std::size_t offset, std::size_t width);

 private:
  [[noreturn]] static void Missing(std::size_t offset);
  void Require(std::size_t count) const;

  std::string_view bytes_;
  std::size_t offset_;
};

}  // namespace arbolet
