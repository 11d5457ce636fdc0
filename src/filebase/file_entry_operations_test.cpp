/*
 * Checks how entries are created, cloned, filled line by line and given descriptions, against a
 * configuration that the fixture installs as the current one and the last test takes away again.
 * The operations look the configuration up when called, so a test may change config_ halfway and
 * expect the next call to follow. Raw description texts go in through LoadDescription and
 * LoadDescriptionFile, and the resulting Lines are compared with what the limits, the BadStrings
 * filter and the tidying should leave.
 */
#include "filebase/file_entry_operations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "config/config.h"
#include "config/magic_list.h"
#include "shell/test_support.h"
#include "text/error.h"

namespace arbolet {
namespace {

class FileEntryOperationsTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so BadStrings, DefComment and
  // FileNameApi set by one test do not reach the next.
  void SetUp() override { SetCurrentConfig(&config_); }
  // The current configuration is a pointer to a member of this object, so it must be cleared
  // before the object goes, or it would dangle.
  void TearDown() override { SetCurrentConfig(nullptr); }

  // Sets Lines directly instead of through AddLine, so that an entry can start with lines AddLine
  // would refuse or trim.
  static FileEntry WithLines(const std::string& name, std::vector<std::string> lines) {
    FileEntry entry;
    entry.FileName = name;
    entry.Lines = std::move(lines);
    return entry;
  }

  Config config_;
};

// A std::string copy, because the rows below join it to literals with +, which a string_view does
// not offer.
const std::string kDefault(kDefaultDescription);

TEST_F(FileEntryOperationsTest, NewEntryNamesFollowFileNameApi) {
  EXPECT_EQ(NewEntry("Tool.zip")->FileName, "TOOL.ZIP");
  // The first expectation rests on a fresh Config having FileNameApi 0; from here on the name must
  // stay as written.
  config_.FileNameApi = 1;
  EXPECT_EQ(NewEntry("Tool.zip")->FileName, "Tool.zip");
}

TEST_F(FileEntryOperationsTest, AddLineDropsTrailingBlanksAndBadStrings) {
  config_.BadStrings = {"SPAM", "www."};
  FileEntry entry;
  AddLine(entry, "  kept with its lead   ");
  AddLine(entry, "buy SPAM now");
  AddLine(entry, "spam in small letters");
  AddLine(entry, "see www.example");
  // Blanks alone are trimmed to an empty line, and that line is kept: it is the "" at the end of
  // the expected list. A refused text leaves no line at all.
  AddLine(entry, "   ");
  EXPECT_EQ(entry.Lines,
            (std::vector<std::string>{"  kept with its lead", "spam in small letters", ""}));
}

TEST_F(FileEntryOperationsTest, CloneEntryCopiesFieldsAndFiltersLinesAgain) {
  MagicRecord record{"NODELIST", "/x", false};
  FileEntry source = WithLines("tool.zip", {"one", "BAD two"});
  source.LongName = "Tool.zip";
  // Above 4294967296, so a size squeezed through 32 bits would come back as 705032704 and fail the
  // comparison.
  source.Size = 5'000'000'000;
  source.Time = 77;
  source.DLC = 3;
  source.Magic = &record;
  // Set only after the source has its lines: the source keeps "BAD two", and the clone loses it
  // because its lines pass through AddLine again.
  config_.BadStrings = {"BAD"};
  const std::unique_ptr<FileEntry> copy = CloneEntry(source);
  EXPECT_EQ(copy->FileName, "TOOL.ZIP");
  EXPECT_EQ(copy->LongName, "Tool.zip");
  EXPECT_EQ(copy->Size, 5'000'000'000u);
  EXPECT_EQ(copy->Time, 77u);
  EXPECT_EQ(copy->DLC, 3);
  // Compares addresses: the clone points at the same record as its source and does not own a copy,
  // so the record must outlive both.
  EXPECT_EQ(copy->Magic, &record);
  EXPECT_EQ(copy->Lines, std::vector<std::string>{"one"});
}

TEST_F(FileEntryOperationsTest, HasNoDescriptionCases) {
  config_.DefComment = {"*.mp3 Music file"};
  struct Row {
    const char* Name;
    std::vector<std::string> Lines;
    bool NoDescription;
  };
  // A line counts as default text when it merely contains it, as "x " plus the default shows,
  // while one other non-empty line is enough to make a description. The DefComment text counts
  // only for names its mask matches, and the mask *.mp3 matches A.MP3 whatever the case.
  const Row rows[] = {
      {"A.ZIP", {}, true},
      {"A.ZIP", {"", ""}, true},
      {"A.ZIP", {kDefault}, true},
      {"A.ZIP", {"x " + kDefault}, true},
      {"A.ZIP", {kDefault, "real"}, false},
      {"A.ZIP", {"Music file"}, false},  // the mp3 default is no default here
      {"A.MP3", {"Music file"}, true},
      {"A.MP3", {"Music file", "Artist"}, false},
  };
  for (const Row& row : rows) {
    // The test for an empty list comes first because Lines[0] of an empty vector is undefined.
    SCOPED_TRACE(row.Name + (row.Lines.empty() ? std::string() : " " + row.Lines[0]));
    EXPECT_EQ(HasNoDescription(WithLines(row.Name, row.Lines)), row.NoDescription);
  }
}

TEST_F(FileEntryOperationsTest, SetDefaultDescriptionPrefersDefComment) {
  config_.DefComment = {"*.mp3 Music file"};
  FileEntry music = WithLines("A.MP3", {"old", "lines"});
  SetDefaultDescription(music);
  EXPECT_EQ(music.Lines, std::vector<std::string>{"Music file"});
  // No DefComment mask matches this name, so the built-in text is used; in both cases the old
  // lines are replaced, not added to.
  FileEntry other = WithLines("A.ZIP", {"old"});
  SetDefaultDescription(other);
  EXPECT_EQ(other.Lines, std::vector<std::string>{kDefault});
}

TEST_F(FileEntryOperationsTest, TidyTrimsEmptyLinesAndDescribesOnlyFileEntries) {
  FileEntry file = WithLines("A.ZIP", {"", "one", "", "two", "", ""});
  Tidy(file);
  EXPECT_EQ(file.Lines, (std::vector<std::string>{"one", "", "two"}));

  // Trimming comes before the check for a description: both empty lines go, nothing is left, and
  // the default steps in.
  FileEntry empty = WithLines("A.ZIP", {"", ""});
  Tidy(empty);
  EXPECT_EQ(empty.Lines, std::vector<std::string>{kDefault});

  // A comment holding only the default text keeps it as it is: given the
  // default in its place, it would lose its leading blanks and come back as
  // a file line.
  FileEntry comment = WithLines("", {"   " + kDefault, ""});
  // The empty file name is what marks a comment entry; here only the empty line at the end is
  // removed.
  Tidy(comment);
  EXPECT_EQ(comment.Lines, std::vector<std::string>{"   " + kDefault});
}

TEST_F(FileEntryOperationsTest, LoadDescriptionReplacesLinesByThoseOfTheText) {
  config_.BadStrings = {"http://"};
  FileEntry entry = WithLines("A.ZIP", {"old"});
  // One text for several rules: the leading empty line is trimmed, "  Tool v1  " keeps its lead
  // but not its tail, the line with the bad string vanishes, and 300 characters are cut to 255
  // without the other 45 forming a new line.
  LoadDescription(entry, "\r\n  Tool v1  \r\nhttp://spam\r\n" + std::string(300, 'x') + "\nlast");
  EXPECT_EQ(entry.Lines, (std::vector<std::string>{"  Tool v1", std::string(255, 'x'), "last"}));

  // Loading again into the same entry shows that the earlier lines go even when the new text
  // brings none.
  LoadDescription(entry, "\n\n");
  EXPECT_EQ(entry.Lines, std::vector<std::string>{kDefault});
}

// What an uploaded archive's description may hold must not reach a list, a
// report or a packet as anything but text: a CR would end a line of a
// message (and start a kludge line after it), a NUL would end its text.
TEST_F(FileEntryOperationsTest, LoadDescriptionTakesNoControlCharacterButTheTab) {
  struct Case {
    const char* What;
    std::string Text;
    std::vector<std::string> Lines;
  };
  // The row with the NUL is built from single characters, since a string made from a literal would
  // stop at the '\0'. In the colour row the last ESC has no "[" after it, so it goes alone and the
  // x stays. The unfinished sequence takes the rest of the text with it, and the blank before it
  // then falls to the trimming.
  const Case cases[] = {
      {"a lone CR ends a line", "first\rsecond\r\nthird\n", {"first", "second", "third"}},
      {"a kludge behind a CR is text", "Tool\r\x01INTL 2:5020/1 1:1/1\r\n",
       {"Tool", "INTL 2:5020/1 1:1/1"}},
      {"NUL, ^A, BEL and the like go",
       std::string{'a', '\0', 'b', '\x01', 'c', '\x07', 'd', '\x08', 'e', '\x0b', '\x0c', '\x1f', '!'},
       {"abcde!"}},
      {"the tab stays", "col1\tcol2\r\n", {"col1\tcol2"}},
      {"colour sequences go whole", "\x1b[1;33mBright\x1b[0m plain \x1bx", {"Bright plain x"}},
      {"an unfinished sequence goes to the end", "text \x1b[12;", {"text"}},
      {"^Z ends the text", "line\r\n\x1aSAUCE00 record\r\nmore", {"line"}},
      {"^Z inside a line", "before\x1a after", {"before"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.What);
    FileEntry entry = WithLines("A.ZIP", {});
    LoadDescription(entry, test.Text);
    EXPECT_EQ(entry.Lines, test.Lines);
    // The cast matters where char is signed: a CP866 letter from 0x80 up would be negative there
    // and fail the test against 32.
    for (const std::string& line : entry.Lines)
      for (const char c : line) EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 || c == '\t') << int(c);
  }
}

TEST_F(FileEntryOperationsTest, RunsOfEmptyLinesInsideADescriptionCollapse) {
  FileEntry entry = WithLines("A.ZIP", {});
  // The line of three blanks is empty once trimmed, so it belongs to the run between a and b, and
  // three empty lines become one.
  LoadDescription(entry, "\r\n\r\na\r\n\r\n   \r\n\r\nb\r\n\r\nc\r\n\r\n\r\n");
  EXPECT_EQ(entry.Lines, (std::vector<std::string>{"a", "", "b", "", "c"}));
  // A bad string between two empty lines leaves a run too.
  config_.BadStrings = {"spam"};
  LoadDescription(entry, "a\n\nspam\n\nb\n");
  EXPECT_EQ(entry.Lines, (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(FileEntryOperationsTest, ADescriptionIsBoundInBytesAndInLines) {
  FileEntry entry = WithLines("A.ZIP", {});
  // Lines of 99 characters and a line end: the bound in bytes cuts the text
  // at 16384 bytes, well inside the 164th line.
  std::string long_lines;
  for (int i = 0; i < 1000; ++i) long_lines += std::string(99, 'a' + i % 26) + "\n";
  // Fifty lines of 100 bytes are only 5000 bytes, so the line limit acts long before the byte
  // limit. The last line kept has i = 49, and 49 % 26 = 23 makes it a row of "x".
  LoadDescription(entry, long_lines);
  ASSERT_EQ(entry.Lines.size(), kDescriptionLineLimit);
  EXPECT_EQ(entry.Lines.back(), std::string(99, 'a' + (kDescriptionLineLimit - 1) % 26));

  std::string many_lines;
  for (int i = 1; i <= 500; ++i) many_lines += std::to_string(i) + "\r\n";
  // The whole text is 2392 bytes, so only the line limit can cut it.
  LoadDescription(entry, many_lines);
  ASSERT_EQ(entry.Lines.size(), kDescriptionLineLimit);
  EXPECT_EQ(entry.Lines.front(), "1");
  EXPECT_EQ(entry.Lines.back(), std::to_string(kDescriptionLineLimit));

  std::string one_line(100000, 'z');
  // The byte limit leaves 16382 of the z's, and the cut to 255 then drops the rest instead of
  // wrapping it into further lines.
  LoadDescription(entry, "x\n" + one_line);
  EXPECT_EQ(entry.Lines, (std::vector<std::string>{"x", std::string(255, 'z')}));

  // A bomb of empty lines is one empty line, and only its first bytes are
  // looked at.
  std::string bomb = "top\r\n" + std::string(20000000, '\n') + "bottom\r\n";
  LoadDescription(entry, bomb);
  EXPECT_EQ(entry.Lines, std::vector<std::string>{"top"});
  // The text is 16008 bytes long, so "bottom" is within reach, and the 16000 empty lines before it
  // must not use up the 50 lines allowed.
  LoadDescription(entry, std::string(16000, '\n') + "bottom\r\n");
  EXPECT_EQ(entry.Lines, std::vector<std::string>{"bottom"});
  // The line feeds fill the limit exactly, so "beyond" starts at the first byte that is ignored.
  LoadDescription(entry, std::string(kDescriptionByteLimit, '\n') + "beyond\r\n");
  EXPECT_EQ(entry.Lines, std::vector<std::string>{kDefault});
}

TEST_F(FileEntryOperationsTest, LoadDescriptionFileReadsTheFileOrRaises) {
  testing_support::TempDir dir;
  FileEntry entry = WithLines("A.ZIP", {});
  LoadDescriptionFile(entry, dir.Write("FILE_ID.DIZ", "From a file\r\n"));
  EXPECT_EQ(entry.Lines, std::vector<std::string>{"From a file"});
  EXPECT_THROW(LoadDescriptionFile(entry, dir.File("none.diz")), IoError);
  // What an archiver left as a link is not followed to its target.
  dir.Write("target.txt", "Somebody else's file\r\n");
  // An ASSERT, because without the link the next call would raise IoError for a missing file and
  // seem to pass.
  ASSERT_EQ(symlink(dir.File("target.txt").c_str(), dir.File("LINK.DIZ").c_str()), 0);
  EXPECT_THROW(LoadDescriptionFile(entry, dir.File("LINK.DIZ")), IoError);
  // Both failed loads must have left the lines of the first, successful one in place.
  EXPECT_EQ(entry.Lines, std::vector<std::string>{"From a file"});
}

TEST_F(FileEntryOperationsTest, WithoutConfigurationTheOperationsRaise) {
  // Undoes SetUp for this test; TearDown then merely sets the null pointer again.
  SetCurrentConfig(nullptr);
  FileEntry entry;
  EXPECT_THROW(AddLine(entry, "x"), Error);
}

}  // namespace
}  // namespace arbolet
