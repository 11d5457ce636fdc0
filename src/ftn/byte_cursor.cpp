/*
 * Reads bytes, words and text from a byte range through one moving offset. The consuming getters
 * check the bounds before they move the offset, so a read that raises leaves the cursor where it
 * was. The two static readers take their own range and offset and touch no cursor.
 */
#include "ftn/byte_cursor.h"

#include <cstring>

#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

void ByteCursor::Missing(std::size_t offset) {
  throw Error("unexpected end of data at offset " + std::to_string(offset));
}

void ByteCursor::Require(std::size_t count) const {
  // Compared with what remains, not as offset_ + count, which could overflow for a huge count.
  if (count > Remaining()) Missing(bytes_.size());
}

std::uint8_t ByteCursor::PeekByte() const {
  Require(1);
  return static_cast<std::uint8_t>(bytes_[offset_]);
}

std::uint8_t ByteCursor::Byte() {
  const std::uint8_t value = PeekByte();
  ++offset_;
  return value;
}

std::uint16_t ByteCursor::Word() {
  Require(2);
  const std::uint16_t value = WordAt(bytes_, offset_);
  offset_ += 2;
  return value;
}

std::string_view ByteCursor::Bytes(std::size_t count) {
  Require(count);
  const std::string_view part = bytes_.substr(offset_, count);
  offset_ += count;
  return part;
}

void ByteCursor::Skip(std::size_t count) {
  Require(count);
  offset_ += count;
}

std::string_view ByteCursor::ZeroTerminated() {
  // The constructor accepts an offset beyond the range, where substr would throw its own
  // exception.
  const std::string_view rest = AtEnd() ? std::string_view() : bytes_.substr(offset_);
  const std::size_t zero = rest.find('\0');
  if (zero == std::string_view::npos) Missing(bytes_.size());
  // Steps over the zero as well: on "ab", zero, "c" the result is "ab" and the cursor moves by 3.
  offset_ += zero + 1;
  return rest.substr(0, zero);
}

std::string_view ByteCursor::UntilLineEnd() {
  if (AtEnd()) return {};
  // Found by memchr, which looks at many bytes at a time: a packet is
  // mostly lines of text.
  const char* const start = bytes_.data() + offset_;
  const std::size_t rest = bytes_.size() - offset_;
  const void* cr = std::memchr(start, '\r', rest);
  const std::size_t until_cr = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - start) : rest;
  // Searched only up to the CR, so the nearer of the two ends the line.
  const void* zero = std::memchr(start, '\0', until_cr);
  const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - start) : until_cr;
  // The cursor stays on the CR or zero; a caller that does not skip it gets an empty line next
  // time.
  offset_ += length;
  return std::string_view(start, length);
}

bool ByteCursor::StartsWithNoCase(std::string_view prefix) const {
  if (Remaining() < prefix.size()) return false;
  return SameText(bytes_.substr(offset_, prefix.size()), prefix);
}

std::uint16_t ByteCursor::WordAt(std::string_view bytes, std::size_t offset) {
  // The offset is tested first, since the unsigned subtraction would wrap if it were past the end.
  if (offset > bytes.size() || bytes.size() - offset < 2) Missing(bytes.size());
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                    static_cast<std::uint8_t>(bytes[offset + 1]) << 8);
}

std::string_view ByteCursor::FieldAt(std::string_view bytes, std::size_t offset, std::size_t width) {
  if (offset > bytes.size() || bytes.size() - offset < width) Missing(bytes.size());
  const std::string_view field = bytes.substr(offset, width);
  // Without a zero byte find gives npos, and substr then returns the full width.
  return field.substr(0, field.find('\0'));
}

}  // namespace arbolet
