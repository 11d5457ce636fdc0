#include "config/text_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace arbolet {
namespace {

// Lines are never cut: the writers write lines longer than the 255
// characters of a value (a key padded to its column and a long path).
TEST(SplitTextLines, EndsLinesAtLineFeedsDropsCarriageReturnsAndKeepsLongLines) {
  struct Case {
    std::string contents;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\n\n", {"a", ""}},
      {"a\rb\r\n", {"a\rb"}},
      {std::string(300, 'x') + "\r\ny", {std::string(300, 'x'), "y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    std::vector<std::string> lines;
    for (const TextLine& line : SplitTextLines(c.contents)) lines.emplace_back(line.Text);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(SplitTextLines, TellsTheOffsetAfterEachLine) {
  const std::vector<TextLine> lines = SplitTextLines("ab\r\nc\nd");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].End, 4u);
  EXPECT_EQ(lines[1].End, 6u);
  EXPECT_EQ(lines[2].End, 7u);
}

}  // namespace
}  // namespace arbolet
