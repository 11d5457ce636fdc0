#include "filebase/file_entry_operations.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "config/magic_list.h"
#include "shell/test_support.h"
#include "text/error.h"

namespace arbolet {
namespace {

class FileEntryOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCurrentConfig(&config_); }
  void TearDown() override { SetCurrentConfig(nullptr); }

  static FileEntry WithLines(const std::string& name, std::vector<std::string> lines) {
    FileEntry entry;
    entry.FileName = name;
    entry.Lines = std::move(lines);
    return entry;
  }

  Config config_;
};

const std::string kDefault(kDefaultDescription);

TEST_F(FileEntryOperationsTest, NewEntryNamesFollowFileNameApi) {
  EXPECT_EQ(NewEntry("Tool.zip")->FileName, "TOOL.ZIP");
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
  AddLine(entry, "   ");
  EXPECT_EQ(entry.Lines,
            (std::vector<std::string>{"  kept with its lead", "spam in small letters", ""}));
}

TEST_F(FileEntryOperationsTest, CloneEntryCopiesFieldsAndFiltersLinesAgain) {
  MagicRecord record{"NODELIST", "/x", false};
  FileEntry source = WithLines("tool.zip", {"one", "BAD two"});
  source.LongName = "Tool.zip";
  source.Size = 5'000'000'000;
  source.Time = 77;
  source.DLC = 3;
  source.Magic = &record;
  config_.BadStrings = {"BAD"};
  const std::unique_ptr<FileEntry> copy = CloneEntry(source);
  EXPECT_EQ(copy->FileName, "TOOL.ZIP");
  EXPECT_EQ(copy->LongName, "Tool.zip");
  EXPECT_EQ(copy->Size, 5'000'000'000u);
  EXPECT_EQ(copy->Time, 77u);
  EXPECT_EQ(copy->DLC, 3);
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
    SCOPED_TRACE(row.Name + (row.Lines.empty() ? std::string() : " " + row.Lines[0]));
    EXPECT_EQ(HasNoDescription(WithLines(row.Name, row.Lines)), row.NoDescription);
  }
}

TEST_F(FileEntryOperationsTest, SetDefaultDescriptionPrefersDefComment) {
  config_.DefComment = {"*.mp3 Music file"};
  FileEntry music = WithLines("A.MP3", {"old", "lines"});
  SetDefaultDescription(music);
  EXPECT_EQ(music.Lines, std::vector<std::string>{"Music file"});
  FileEntry other = WithLines("A.ZIP", {"old"});
  SetDefaultDescription(other);
  EXPECT_EQ(other.Lines, std::vector<std::string>{kDefault});
}

TEST_F(FileEntryOperationsTest, TidyTrimsEmptyLinesAndDescribesOnlyFileEntries) {
  FileEntry file = WithLines("A.ZIP", {"", "one", "", "two", "", ""});
  Tidy(file);
  EXPECT_EQ(file.Lines, (std::vector<std::string>{"one", "", "two"}));

  FileEntry empty = WithLines("A.ZIP", {"", ""});
  Tidy(empty);
  EXPECT_EQ(empty.Lines, std::vector<std::string>{kDefault});

  // A comment holding only the default text keeps it as it is: given the
  // default in its place, it would lose its leading blanks and come back as
  // a file line.
  FileEntry comment = WithLines("", {"   " + kDefault, ""});
  Tidy(comment);
  EXPECT_EQ(comment.Lines, std::vector<std::string>{"   " + kDefault});
}

TEST_F(FileEntryOperationsTest, LoadDescriptionReplacesLinesByThoseOfTheText) {
  config_.BadStrings = {"http://"};
  FileEntry entry = WithLines("A.ZIP", {"old"});
  LoadDescription(entry, "\r\n  Tool v1  \r\nhttp://spam\r\n" + std::string(300, 'x') + "\nlast");
  EXPECT_EQ(entry.Lines, (std::vector<std::string>{"  Tool v1", std::string(255, 'x'), "last"}));

  LoadDescription(entry, "\n\n");
  EXPECT_EQ(entry.Lines, std::vector<std::string>{kDefault});
}

TEST_F(FileEntryOperationsTest, LoadDescriptionFileReadsTheFileOrRaises) {
  testing_support::TempDir dir;
  FileEntry entry = WithLines("A.ZIP", {});
  LoadDescriptionFile(entry, dir.Write("FILE_ID.DIZ", "From a file\r\n"));
  EXPECT_EQ(entry.Lines, std::vector<std::string>{"From a file"});
  EXPECT_THROW(LoadDescriptionFile(entry, dir.File("none.diz")), IoError);
}

TEST_F(FileEntryOperationsTest, WithoutConfigurationTheOperationsRaise) {
  SetCurrentConfig(nullptr);
  FileEntry entry;
  EXPECT_THROW(AddLine(entry, "x"), Error);
}

}  // namespace
}  // namespace arbolet
