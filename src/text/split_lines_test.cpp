/*
 * Checks SplitLines in two ways: a table compares the contents of the lines, and a second test
 * compares addresses to show that the lines are views into the text and not copies.
 */
#include "text/split_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace arbolet {
namespace {

using Lines = std::vector<std::string_view>;

TEST(SplitLines, EndsLinesAtLineFeedsAndDropsTheCarriageReturnBeforeOne) {
  struct Case {
    std::string_view text;
    Lines lines;
  };
  // The case with a zero byte gives its lengths, since a view made from a plain literal would stop
  // at that byte.
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\ntwo", {"one", "two"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\n\n\ntwo\n\n", {"one", "", "", "two", ""}},
      {"\r\n\r\n", {"", ""}},
      {"last\r", {"last"}},
      // Only the carriage return right before the end goes.
      {"a\rb\r\r\n", {"a\rb\r"}},
      {std::string_view("nul\0byte\n", 9), {std::string_view("nul\0byte", 8)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

TEST(SplitLines, TheLinesLieInTheText) {
  const std::string text = "first\r\nsecond\nthird";
  const Lines lines = SplitLines(text);
  // Fatal on a mismatch, because the indexing below needs three lines.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].data(), text.data());
  // "first" and its CR LF take 7 bytes, and "second" with its LF another 7, hence offsets 7 and
  // 14.
  EXPECT_EQ(lines[1].data(), text.data() + 7);
  EXPECT_EQ(lines[2].data(), text.data() + 14);
}

}  // namespace
}  // namespace arbolet
