/*
 * Runs SplitCommandLine over a table of texts and expected arguments, printing the text of a case
 * that fails.
 */
#include "filebase/command_line.h"

#include <gtest/gtest.h>

namespace arbolet {
namespace {

TEST(SplitCommandLine, SplitsTheWayAWindowsCommandLineIsSplit) {
  struct Case {
    std::string text;
    std::vector<std::string> arguments;
  };
  // In a\\"b c" the two backslashes become one and the quote opens a run, which keeps the blank;
  // in a\\\"b the third backslash makes the quote literal.
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"  unzip   -o  ", {"unzip", "-o"}},
      {"arj\tx\t-y", {"arj", "x", "-y"}},
      {R"("C:\Program Files\rar.exe" x -y)", {R"(C:\Program Files\rar.exe)", "x", "-y"}},
      {R"(a"b c"d e)", {"ab cd", "e"}},
      {R"("")", {""}},
      {R"(a "" b)", {"a", "", "b"}},
      {R"("say ""hi"" now")", {R"(say "hi" now)"}},
      {R"(a\"b)", {R"(a"b)"}},
      {R"(a\\"b c")", {R"(a\b c)"}},
      {R"(a\\\"b)", {R"(a\"b)"}},
      {R"(dir\sub\\file)", {R"(dir\sub\\file)"}},
      {R"(end\)", {R"(end\)"}},
      {R"("unterminated run)", {"unterminated run"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.text), c.arguments) << c.text;
}

}  // namespace
}  // namespace arbolet
