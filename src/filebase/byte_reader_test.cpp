/*
 * Checks ByteReader on short literals: byte order, the offset carried by a failure, and the limits
 * at the end of the view, including counts near the top of 64 bits.
 */
#include "filebase/byte_reader.h"

#include <gtest/gtest.h>

namespace arbolet {
namespace {

TEST(ByteReader, ReadsLittleEndianNumbers) {
  const ByteReader bytes(std::string_view("\x01\x02\x03\x04\x05", 5));
  EXPECT_EQ(bytes.U8(4), 0x05);
  EXPECT_EQ(bytes.U16(0), 0x0201);
  EXPECT_EQ(bytes.U32(1), 0x05040302u);
}

TEST(ByteReader, ReadPastTheEndFailsWithItsOffset) {
  const ByteReader bytes(std::string_view("abcdef", 6));
  // Returns the offset from the exception; a read that does not throw is reported as a failure,
  // because the 0 returned then could pass for an offset.
  const auto offset_of = [](const auto& read) -> std::uint64_t {
    try {
      read();
    } catch (const MalformedData& error) {
      return error.Offset();
    }
    ADD_FAILURE() << "no failure";
    return 0;
  };
  EXPECT_EQ(offset_of([&] { bytes.U32(3); }), 3u);
  EXPECT_EQ(offset_of([&] { bytes.U8(6); }), 6u);
  EXPECT_EQ(offset_of([&] { bytes.Bytes(2, 5); }), 2u);
  EXPECT_EQ(offset_of([&] { bytes.Bytes(~0ull, 2); }), ~0ull);
  EXPECT_EQ(offset_of([&] { bytes.ZeroTerminated(1, 100); }), 1u);
  try {
    bytes.U16(5);
  } catch (const MalformedData& error) {
    EXPECT_EQ(error.Text(), "data ends at offset 5");
  }
}

TEST(ByteReader, HugeCountsDoNotWrapAround) {
  const ByteReader bytes(std::string_view("abcdef", 6));
  // Adding 1 and the largest 64-bit number would give 0, which looks in range.
  EXPECT_FALSE(bytes.Has(1, ~0ull));
  EXPECT_FALSE(bytes.Has(~0ull, 1));
  EXPECT_TRUE(bytes.Has(6, 0));
  EXPECT_FALSE(bytes.Matches(5, "fg"));
  EXPECT_TRUE(bytes.Matches(4, "ef"));
}

TEST(ByteReader, ZeroTerminatedTextEndsWithinItsLimit) {
  const ByteReader bytes(std::string_view("ab\0cd", 5));
  EXPECT_EQ(bytes.ZeroTerminated(0, 3), "ab");
  // The limit includes the zero byte: "ab" needs 3, not 2.
  EXPECT_THROW(bytes.ZeroTerminated(0, 2), MalformedData);
  EXPECT_THROW(bytes.ZeroTerminated(3, 100), MalformedData);
}

}  // namespace
}  // namespace arbolet
