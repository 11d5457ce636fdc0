/*
 * Implements the checked reads. The number and text reads pass through Require, which throws
 * before a byte is touched, while Matches asks Has and answers false instead.
 */
#include "filebase/byte_reader.h"

#include "text/format.h"

namespace arbolet {

MalformedData::MalformedData(std::uint64_t offset, std::string_view what)
    : Error(Format("%s at offset %d", {what, offset})), offset_(offset) {}

void ByteReader::Require(std::uint64_t offset, std::uint64_t count) const {
  if (!Has(offset, count)) throw MalformedData(offset, "data ends");
}

std::uint8_t ByteReader::U8(std::uint64_t offset) const {
  Require(offset, 1);
  return static_cast<std::uint8_t>(bytes_[offset]);
}

std::uint16_t ByteReader::U16(std::uint64_t offset) const {
  Require(offset, 2);
  // Each char goes through uint8_t first, since a signed char of 0x80 or more would spread its
  // sign bits over the other byte.
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes_[offset]) |
                                    static_cast<std::uint8_t>(bytes_[offset + 1]) << 8);
}

std::uint32_t ByteReader::U32(std::uint64_t offset) const {
  Require(offset, 4);
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes_[offset + i]);
  return value;
}

std::string_view ByteReader::Bytes(std::uint64_t offset, std::uint64_t count) const {
  Require(offset, count);
  return bytes_.substr(offset, count);
}

std::string_view ByteReader::ZeroTerminated(std::uint64_t offset, std::uint64_t limit) const {
  // A count of 0 still rejects an offset beyond the end, where substr would throw
  // std::out_of_range. An offset exactly at the end passes and then fails as unterminated.
  Require(offset, 0);
  const std::string_view rest = bytes_.substr(offset, limit);
  const std::size_t end = rest.find('\0');
  if (end == std::string_view::npos) throw MalformedData(offset, "unterminated text");
  return rest.substr(0, end);
}

bool ByteReader::Matches(std::uint64_t offset, std::string_view expected) const {
  return Has(offset, expected.size()) && bytes_.substr(offset, expected.size()) == expected;
}

}  // namespace arbolet
