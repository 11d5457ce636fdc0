/*
 * Feeds small resource files, written as string literals, to ResourceFile::Parse and checks what
 * the lookups return. The accepted shapes of a text line and the limits on numbers and lengths
 * come first, then a table of malformed files with the exact line and reason of each error. The
 * last test runs one file with several layouts around the string list, to show where bodies begin
 * and end and what is kept in them.
 */
#include "shell/resource_file.h"

#include <gtest/gtest.h>

#include <string>

namespace arbolet {
namespace {

std::string WithStringList(const std::string& lines) { return "[STRLIST]\n" + lines; }

struct TextCase {
  const char* line;
  const char* text;
};

TEST(ResourceFileParse, TextLinesTrimBlanksAndQuotesKeepThem) {
  // The first "=" splits the line, so "a = b" survives as a text, and ";" starts a comment only at
  // the beginning of a line. A quote without a partner stays in the text.
  const TextCase cases[] = {
      {"1 = text", "text"},
      {"1=text", "text"},
      {"  1   =\t a  b \t", "a  b"},
      {"1 = \" (n)\"", " (n)"},
      {"1 = \"  \"", "  "},
      {"1 = \"\"quoted\"\"", "\"quoted\""},
      {"1 = \"a\" and \"b\"", "a\" and \"b"},
      {"1 = \"open", "\"open"},
      {"1 = a = b", "a = b"},
      {"1 = ; not a comment", "; not a comment"},
      {"1 = 100%% [x] ~Y~es", "100%% [x] ~Y~es"},
      {"1 = crlf\r", "crlf"},
      {"1 =", ""},
      {"1 = \"\"", ""},
      {"00001 = zeros", "zeros"},
  };
  for (const TextCase& c : cases) {
    const ResourceFile file = ResourceFile::Parse(WithStringList(c.line));
    const std::string* text = file.FindText(1);
    // Stops before the dereference below, and shows that an empty text such as "1 =" is stored
    // rather than treated as absent.
    ASSERT_NE(text, nullptr) << c.line;
    EXPECT_EQ(*text, c.text) << c.line;
  }
}

TEST(ResourceFileParse, CommentsBlankLinesAndNumberRange) {
  const ResourceFile file = ResourceFile::Parse(
      "; before any section\n\n[STRLIST]\r\n; a comment\r\n   ; indented comment\n\t\n"
      "0 = zero\n65535 = last\n128 = no line end");
  EXPECT_EQ(file.Texts().size(), 3u);
  EXPECT_EQ(*file.FindText(0), "zero");
  EXPECT_EQ(*file.FindText(65535), "last");
  EXPECT_EQ(*file.FindText(128), "no line end");
  EXPECT_EQ(file.FindText(1), nullptr);
  EXPECT_EQ(file.FindText(-1), nullptr);
  // 65536 cut to 16 bits would be 0, a number this file defines, so a missing range check would
  // return "zero" here.
  EXPECT_EQ(file.FindText(65536), nullptr);
}

TEST(ResourceFileParse, TextOf255CharactersIsTheLongest) {
  const std::string longest(ResourceFile::kMaxTextLength, 'x');
  EXPECT_EQ(*ResourceFile::Parse(WithStringList("1 = " + longest)).FindText(1), longest);
  // The quoted value is 257 characters in the file but 255 once the pair is removed, which is what
  // the limit counts.
  EXPECT_EQ(*ResourceFile::Parse(WithStringList("1 = \"" + longest + "\"")).FindText(1), longest);
  // CP866 is one byte per character, so the limit counts bytes.
  const std::string cyrillic(ResourceFile::kMaxTextLength, '\xA0');
  EXPECT_EQ(*ResourceFile::Parse(WithStringList("1 = " + cyrillic)).FindText(1), cyrillic);
}

struct ErrorCase {
  std::string text;
  int line;
  const char* reason;
};

TEST(ResourceFileParse, MalformedFilesNameTheLineAndTheReason) {
  const std::string too_long(ResourceFile::kMaxTextLength + 1, 'x');
  // The bad headers stand after [STRLIST] on purpose: inside a layout the same lines would be
  // accepted as body text. A missing string list is found only at the end, so it carries the
  // number of the last line, 0 for an empty file.
  const ErrorCase cases[] = {
      {"1 = early\n[STRLIST]\n", 1, "line before the first section"},
      {"[STRLIST]\n1 = a\nno equals sign\n", 3, "a text is \"number = text\""},
      {"[STRLIST]\n= no number\n", 2, "a text is \"number = text\""},
      {"[STRLIST]\n-1 = negative\n", 2, "a text is \"number = text\""},
      {"[STRLIST]\n12a = letters\n", 2, "a text is \"number = text\""},
      {"[STRLIST]\n1 2 = blank inside\n", 2, "a text is \"number = text\""},
      {"[STRLIST]\n123456 = six digits\n", 2, "a text is \"number = text\""},
      {"[STRLIST]\n65536 = x\n", 2, "text number above 65535"},
      {"[STRLIST]\n7 = a\n007 = b\n", 3, "text 007 given twice"},
      {"[STRLIST]\n1 = " + too_long + "\n", 2, "text longer than 255 characters"},
      {"[STRLIST]\n1 = \"" + too_long + "\"\n", 2, "text longer than 255 characters"},
      {"[STRLIST]\n[STRLIST]\n", 2, "section [STRLIST] given twice"},
      {"[MAIN_MENU]\nx\n[MAIN_MENU]\ny\n[STRLIST]\n", 3, "section [MAIN_MENU] given twice"},
      {"[STRLIST]\n[BAD NAME]\n", 2, "a section header is \"[NAME]\" alone on its line"},
      {"[STRLIST]\n [MAIN_MENU]\n", 2, "a section header is \"[NAME]\" alone on its line"},
      {"[STRLIST]\n[main_menu]\n", 2, "a section header is \"[NAME]\" alone on its line"},
      {"[STRLIST]\n[]\n", 2, "a section header is \"[NAME]\" alone on its line"},
      {"", 0, "no [STRLIST] section"},
      {"; only comments\n[MAIN_MENU]\nbody\n", 3, "no [STRLIST] section"},
  };
  for (const ErrorCase& c : cases) {
    try {
      ResourceFile::Parse(c.text);
      // Reached only when Parse did not throw.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ResourceFileError& error) {
      EXPECT_EQ(error.Line(), c.line) << c.text;
      EXPECT_EQ(error.Text(), c.reason) << c.text;
    }
  }
}

TEST(ResourceFileLayouts, BodiesAreKeptVerbatimUpToTheNextHeader) {
  // The empty line after the first header must stay, while the two before [STRLIST] must go,
  // whichever line end they use. "\[STRLIST]" loses its backslash and stays in the body instead of
  // opening the section.
  const ResourceFile file = ResourceFile::Parse(
      "[MAIN_MENU]\r\n"
      "\n"
      "~F~ile  ; not a comment here \r\n"
      "  [ ] Notify\n"
      "[X] Hold\n"
      "[Ok]\n"
      "[main_menu]\n"
      "\\[STRLIST]\n"
      "\\\\server\\share\n"
      "\\plain\n"
      "1 = not a text\n"
      "\n"
      "\r\n"
      "[STRLIST]\n"
      "1 = one\n"
      "[FILE_AREAS]\n"
      "[DEL_FD]\n"
      "last line");
  const std::string* menu = file.FindLayout("MAIN_MENU");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(*menu,
            "\n"
            "~F~ile  ; not a comment here \n"
            "  [ ] Notify\n"
            "[X] Hold\n"
            "[Ok]\n"
            "[main_menu]\n"
            "[STRLIST]\n"
            "\\server\\share\n"
            "plain\n"
            "1 = not a text\n");
  EXPECT_EQ(*file.FindText(1), "one");
  // The menu body contains "1 = not a text"; a single entry with the value "one" shows that it was
  // not read as a text.
  EXPECT_EQ(file.Texts().size(), 1u);
  ASSERT_NE(file.FindLayout("FILE_AREAS"), nullptr);
  // A header followed at once by another still makes a layout, with an empty body rather than
  // null.
  EXPECT_EQ(*file.FindLayout("FILE_AREAS"), "");
  ASSERT_NE(file.FindLayout("del_fd"), nullptr);
  // The input ends without a line end, yet the stored body line has one.
  EXPECT_EQ(*file.FindLayout("Del_Fd"), "last line\n");
  // The string list was read, but its name is never entered among the layouts.
  EXPECT_EQ(file.FindLayout("STRLIST"), nullptr);
  EXPECT_EQ(file.FindLayout("HATCH"), nullptr);
}

}  // namespace
}  // namespace arbolet
