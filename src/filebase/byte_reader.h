#pragma once
// A bounds-checked view of bytes that come from other systems (archives made
// on other nodes). Every read names its offset and either yields bytes that
// lie inside the view or raises MalformedData with that offset: nothing here
// can read past the end, whatever the numbers in the data say. Offsets are
// 64-bit, so sums of sizes taken from the data cannot wrap around.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/error.h"

namespace arbolet {

// Bytes that do not hold what their format promises: a read beyond the end, a
// header that fails its check, a length beyond its limit.
class MalformedData : public Error {
 public:
  MalformedData(std::uint64_t offset, std::string_view what);
  std::uint64_t Offset() const { return offset_; }

 private:
  std::uint64_t offset_;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  std::uint64_t Size() const { return bytes_.size(); }
  // True when `count` bytes from `offset` lie inside the view.
  bool Has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }

  // Little-endian numbers.
  std::uint8_t U8(std::uint64_t offset) const;
  std::uint16_t U16(std::uint64_t offset) const;
  std::uint32_t U32(std::uint64_t offset) const;

  std::string_view Bytes(std::uint64_t offset, std::uint64_t count) const;
  // The bytes from `offset` up to the first zero byte, which must come within
  // `limit` bytes and inside the view.
  std::string_view ZeroTerminated(std::uint64_t offset, std::uint64_t limit) const;
  // True when the bytes at `offset` are `expected` (false, not an error, when
  // the view ends first).
  bool Matches(std::uint64_t offset, std::string_view expected) const;

 private:
  void Require(std::uint64_t offset, std::uint64_t count) const;

  std::string_view bytes_;
};

}  // namespace arbolet
