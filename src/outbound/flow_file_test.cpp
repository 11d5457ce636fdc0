/*
 * Tests flow files against real files in a temporary directory, comparing lists, bytes on disk and
 * log lines. The plain tests cover the splitting and prefix functions; the fixture tests follow a
 * list through Read, Add and Write, and then the joining of a holding file. Expected log lines are
 * built with FormatText, so they follow the catalogue's wording.
 */
#include "outbound/flow_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/code_page.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;
using Lines = std::vector<std::string>;

class FlowFileTest : public ::testing::Test {
 protected:
  // Add and AppendHoldingFile format their messages from the catalogue, and so do the expected
  // values, so it must be open before each test.
  void SetUp() override { testing_support::OpenBuiltCatalogue(); }

  // Goes through a file on disk because the class offers no other way to start with lines that Add
  // has not processed. The first Add on the result therefore has to build the index from lines
  // that were read.
  FlowFile Holding(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return FlowFile::Read(dir_.Write("list.flo", bytes));
  }

  TempDir dir_;
  TestLog log_;
};

TEST(SplitFlowLines, AcceptsBothLineEndsAndDropsEmptyLines) {
  // The rows cover an empty input, a last line without a line end, mixed line ends with empty
  // lines between them, and a "~" line, which is kept like any other.
  const struct {
    std::string Bytes;
    Lines Expected;
  } rows[] = {
      {"", {}},
      {"a\r\n^b\r\n", {"a", "^b"}},
      {"a\nb", {"a", "b"}},
      {"\r\n\r\na\r\n\n#b\r\n\r\n", {"a", "#b"}},
      {"~sent\r\n", {"~sent"}},
  };
  for (const auto& row : rows) EXPECT_EQ(SplitFlowLines(row.Bytes), row.Expected) << row.Bytes;
}

TEST(SplitFlowLines, NeverCutsALongPath) {
  const std::string path = "/" + std::string(400, 'x');
  EXPECT_EQ(SplitFlowLines(path + "\r\n"), Lines{path});
}

TEST(FlowLinePath, DropsOnlyTheDeleteAndTruncatePrefixes) {
  EXPECT_EQ(FlowLinePath("^/a/b.tic"), "/a/b.tic");
  EXPECT_EQ(FlowLinePath("#/a/b"), "/a/b");
  EXPECT_EQ(FlowLinePath("/a/b"), "/a/b");
  EXPECT_EQ(FlowLinePath("~/a/b"), "~/a/b");
  // Only one prefix character is removed, so the second "^" counts as part of the path.
  EXPECT_EQ(FlowLinePath("^^x"), "^x");
}

TEST_F(FlowFileTest, AMissingFileReadsAsEmpty) {
  EXPECT_TRUE(FlowFile::Read(dir_.File("none.flo")).Lines().empty());
}

TEST_F(FlowFileTest, IsFoundInAnyLetterCase) {
  dir_.Write("00640014.CLO", "/a\r\n");
  EXPECT_EQ(FlowFile::Read(dir_.File("00640014.clo")).Lines(), Lines{"/a"});
}

TEST_F(FlowFileTest, WriteGivesOneCrLfLinePerEntry) {
  FlowFile file;
  file.Add("/pass/a.zip");
  file.Add("^/tic/a.tic");
  file.Write(dir_.File("out.flo"));
  EXPECT_EQ(dir_.Read("out.flo"), "/pass/a.zip\r\n^/tic/a.tic\r\n");
}

TEST_F(FlowFileTest, LinesAreWrittenAndReadInTheSystemsCharacterSet) {
  const std::string cp866("/файлы/Программа.zip"_oem);
  const std::string system = platform::ToSystemExact(cp866).value();
  // If the system's character set gave the same bytes as CP866, the checks below would pass
  // without any conversion, so the test stops here.
  ASSERT_NE(system, cp866);
  FlowFile file;
  file.Add(cp866);
  file.Add("^/tic/a.tic");
  file.Write(dir_.File("out.flo"));
  EXPECT_EQ(dir_.Read("out.flo"), system + "\r\n^/tic/a.tic\r\n");
  EXPECT_EQ(FlowFile::Read(dir_.File("out.flo")).Lines(), (Lines{system, "^/tic/a.tic"}));
  EXPECT_EQ(FlowLineFile("^" + system), cp866);
  EXPECT_EQ(FlowLineFile("#/tic/a.tic"), "/tic/a.tic");
  // A name from the system that has no CP866 form cannot be one of ours.
  if (platform::SystemCharset() == "UTF-8") {
    EXPECT_EQ(FlowLineFile("/\xF0\x9F\x98\x80.zip"), std::nullopt);
  }
}

TEST_F(FlowFileTest, AddingANewLineAppendsIt) {
  FlowFile file = Holding({"/a", "^/a.tic"});
  file.Add("/b");
  EXPECT_EQ(file.Lines(), (Lines{"/a", "^/a.tic", "/b"}));
  // Text 1056 is logged only for a duplicate, so a new line leaves the log empty.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(FlowFileTest, AFileQueuedAgainKeepsOnlyItsNewestTic) {
  const std::string old_tic = dir_.Write("old.tic", "Area X\r\n");
  const std::string new_tic = dir_.Write("new.tic", "Area X\r\n");
  // The old entry differs in letter case from the one added next, so the match has to come from
  // the folded form.
  FlowFile file = Holding({"/other", "/PASS/A.ZIP", "^" + old_tic, "/last"});
  // Removes "/PASS/A.ZIP" and the TIC line after it, then appends the new spelling at the end,
  // behind "/last".
  file.Add("/pass/a.zip");
  file.Add("^" + new_tic);
  EXPECT_EQ(file.Lines(), (Lines{"/other", "/last", "/pass/a.zip", "^" + new_tic}));
  // The outdated TIC goes only with the written list.
  EXPECT_TRUE(std::filesystem::exists(old_tic));
  file.Write(dir_.File("x.flo"));
  EXPECT_FALSE(std::filesystem::exists(old_tic));
  EXPECT_TRUE(std::filesystem::exists(new_tic));
  // Text 1056 carries the line as given to Add, not the old spelling, and 1057 keeps the "^" of
  // the removed line.
  EXPECT_EQ(log_.Lines(), (Lines{"  " + FormatText(1056, {"/pass/a.zip"}),
                                 "  " + FormatText(1057, {"^" + old_tic})}));
}

// Each row adds "/a" to a list that already holds it. In the second, "/b.zip" follows the
// duplicate, so "^/c.tic" one line further stays; in the third, "#/t/OLD.TIC" follows directly and
// goes, its capitals making no difference. Nothing is written, so no file is deleted.
TEST_F(FlowFileTest, OnlyATicLineAfterTheDuplicateGoes) {
  const struct {
    Lines Before;
    Lines After;
  } rows[] = {
      // The duplicate is the last line: nothing follows it.
      {{"/x", "/a"}, {"/x", "/a"}},
      // What follows is no TIC.
      {{"/a", "/b.zip", "^/c.tic"}, {"/b.zip", "^/c.tic", "/a"}},
      // A "#" line names a TIC as well.
      {{"/a", "#/t/OLD.TIC", "/z"}, {"/z", "/a"}},
  };
  for (const auto& row : rows) {
    FlowFile file = Holding(row.Before);
    file.Add("/a");
    EXPECT_EQ(file.Lines(), row.After) << row.Before.size();
  }
}

TEST_F(FlowFileTest, TheHoldingFileJoinsTheFlowFileAndMakesItWhenMissing) {
  const std::string holding = dir_.Write("x.hhh", "/b\r\n^/b.tic\r\n");
  EXPECT_TRUE(AppendHoldingFile(holding, dir_.File("x.flo")));
  EXPECT_EQ(dir_.Read("x.flo"), "/b\r\n^/b.tic\r\n");

  // The second half starts from an existing flow file, whose lines must stay ahead of the held
  // ones.
  dir_.Write("y.flo", "/a\r\n^/a.tic\r\n");
  EXPECT_TRUE(AppendHoldingFile(holding, dir_.File("y.flo")));
  EXPECT_EQ(dir_.Read("y.flo"), "/a\r\n^/a.tic\r\n/b\r\n^/b.tic\r\n");
  // Deleting it is the caller's part, once the copy is complete.
  EXPECT_TRUE(std::filesystem::exists(holding));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(FlowFileTest, AFlowFileWithoutFinalLineEndKeepsItsLastLineApart) {
  const std::string holding = dir_.Write("x.hhh", "/b\r\n");
  // Without the added line end the result would be "/a/b", a single path that names neither file.
  dir_.Write("x.flo", "/a");
  EXPECT_TRUE(AppendHoldingFile(holding, dir_.File("x.flo")));
  EXPECT_EQ(dir_.Read("x.flo"), "/a\r\n/b\r\n");
}

TEST_F(FlowFileTest, AFlowFileThatCannotBeWrittenLeavesBothFilesAsTheyWere) {
  const std::string holding = dir_.Write("x.hhh", "/b\r\n");
  // A directory under the flow file's name makes the operation fail without depending on access
  // rights.
  std::filesystem::create_directory(dir_.File("x.flo"));
  EXPECT_FALSE(AppendHoldingFile(holding, dir_.File("x.flo")));
  // A directory is refused before anything is written.
  EXPECT_EQ(log_.Lines(), Lines{"? " + FormatText(1067, {dir_.File("x.flo")})});
  EXPECT_EQ(dir_.Read("x.hhh"), "/b\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("x.flo")));
}

TEST_F(FlowFileTest, AHoldingFileThatCannotBeReadIsAWarning) {
  // The holding file is read first, so the function returns before it touches the flow file, and
  // none is created.
  EXPECT_FALSE(AppendHoldingFile(dir_.File("gone.hhh"), dir_.File("x.flo")));
  EXPECT_EQ(log_.Lines(), Lines{"? " + FormatText(1066, {dir_.File("gone.hhh")})});
  EXPECT_FALSE(std::filesystem::exists(dir_.File("x.flo")));
}

}  // namespace
}  // namespace arbolet
