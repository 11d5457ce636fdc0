/*
 * Tests the header check on single byte patterns first, then the search on in-memory files. The
 * search cases pin down both bounds: how far behind `from` a header may start, and that its four
 * bytes must end by `end`.
 */
#include "melodex/frame_search.h"

#include <gtest/gtest.h>

#include "melodex/fake_system.h"
#include "melodex/tag_builder.h"

namespace arbolet::melodex {
namespace {

TEST(IsFrameHeader, NeedsTheSyncAndNoReservedValue) {
  struct Row {
    std::string bytes;
    bool header;
  };
  // The rejected rows break one rule each, and the last is a good header cut to three bytes.
  const Row rows[] = {
      {FrameHeader(1), true},                       // MPEG-1 layer III
      {std::string("\xFF\xF3\x64\xC4", 4), true},   // MPEG-2 layer III
      {std::string("\xFF\xE3\x18\xC4", 4), true},   // MPEG-2.5 layer III
      {std::string("\xFF\xFD\x00\x00", 4), true},   // free bitrate, layer II
      {std::string("\xFF\xEB\x90\x44", 4), false},  // version 01 reserved
      {std::string("\xFF\xF9\x90\x44", 4), false},  // layer 00 reserved
      {std::string("\xFF\xFB\xF0\x44", 4), false},  // bitrate 1111
      {std::string("\xFF\xFB\x9C\x44", 4), false},  // sampling rate 11
      {std::string("\xFF\xDB\x90\x44", 4), false},  // ten sync bits
      {std::string("\xFF\xFB\x90", 3), false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(IsFrameHeader(row.bytes), row.header) << int(row.bytes[1] & 0xFF);
}

class FindFrameHeaderTest : public ::testing::Test {
 protected:
  // Each call replaces the file "f". The opened file is a temporary that lives until the search
  // has returned.
  std::optional<std::uint64_t> Find(const std::string& bytes, std::uint64_t from,
                                    std::uint64_t end) {
    system_.files["f"] = bytes;
    return FindFrameHeader(*system_.OpenInputFile("f"), from, end);
  }
  FakeSystem system_;
};

TEST_F(FindFrameHeaderTest, FindsTheFirstHeaderBehindJunkWithinTheBound) {
  // Sync bits with a reserved layer, then with an invalid bitrate.
  const std::string junk =
      std::string("\xFF\x00\xFF\xE0\x00\xFF\xFB\xF0\x00", 9) + std::string(100, '\0');
  // The junk is 109 bytes long, so the expected offset is 112; the second header behind it must
  // not be the one reported.
  EXPECT_EQ(Find("tag" + junk + FrameHeader(2) + FrameHeader(1), 3, 1000), 3 + junk.size());
  const std::string far(kFrameSearchLimit - 1, '\0');
  // The header starts at 65535, the last offset allowed; one more NUL moves it to 65536 and out of
  // reach.
  EXPECT_EQ(Find(far + FrameHeader(1), 0, far.size() + 4), far.size());
  EXPECT_EQ(Find(far + '\0' + FrameHeader(1), 0, far.size() + 5), std::nullopt);
}

TEST_F(FindFrameHeaderTest, AHeaderMustLieWhollyBeforeTheEnd) {
  const std::string bytes = std::string(10, '\0') + FrameHeader(1) + "TAG";
  // The header takes bytes 10 to 13, so an end of 14 just holds it and 13 cuts off its last byte.
  // Starting at 11 misses its sync, and an end before the start gives nothing.
  EXPECT_EQ(Find(bytes, 0, 14), 10u);
  EXPECT_EQ(Find(bytes, 0, 13), std::nullopt);
  EXPECT_EQ(Find(bytes, 11, 100), std::nullopt);
  EXPECT_EQ(Find(bytes, 20, 10), std::nullopt);
}

}  // namespace
}  // namespace arbolet::melodex
