// A description as the browser's editor holds it, put back into its entry:
// what is committed reads back from the written list as the same entries,
// comments as comments, whatever the sysop typed.
#include "ui/entry_description.h"

#include <gtest/gtest.h>

#include <random>

#include "config/config.h"
#include "filebase/description_list_reader.h"
#include "filebase/description_list_writer.h"
#include "filebase/file_entry_operations.h"
#include "shell/test_support.h"

namespace arbolet::ui {
namespace {

class EntryDescription : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing_support::OpenBuiltCatalogue(); }
  void SetUp() override { SetCurrentConfig(&config); }
  void TearDown() override { SetCurrentConfig(nullptr); }

  // A file entry, a comment, a file entry.
  DescriptionList ThreeEntries() {
    DescriptionList list;
    list.Append(NewEntry("FIRST.ZIP")).Lines = {"first"};
    list.Append(std::make_unique<FileEntry>()).Lines = {"  old comment"};
    list.Append(NewEntry("LAST.ZIP")).Lines = {"last"};
    return list;
  }
  // An editor text: lines of blanks, ">", letters of both alphabets,
  // separated by CR LF, CR or LF; some empty, some longer than a line.
  std::string RandomText(std::mt19937& random) {
    static const std::string pieces[] = {" ", "   ", "             ", ">", "\"", "word", "\xAF\xE0\xA8\xA2\xA5\xE2",
                                         "[12]", "-", "\t", ";x"};
    static const std::string ends[] = {"\r\n", "\r", "\n"};
    std::string text;
    const int lines = std::uniform_int_distribution<int>(0, 5)(random);
    for (int line = 0; line < lines; ++line) {
      const int count = std::uniform_int_distribution<int>(0, 6)(random);
      for (int i = 0; i < count; ++i) text += pieces[std::uniform_int_distribution<std::size_t>(0, 10)(random)];
      if (std::uniform_int_distribution<int>(0, 20)(random) == 0) text += std::string(300, 'y');
      text += ends[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
    }
    return text;
  }

  Config config;
};

TEST_F(EntryDescription, TheEditorShowsEachLineEndedByCrLf) {
  FileEntry entry;
  entry.Lines = {"one", "", "  three"};
  EXPECT_EQ(DescriptionText(entry), "one\r\n\r\n  three\r\n");
  EXPECT_EQ(DescriptionText(FileEntry()), "");
}

TEST_F(EntryDescription, CommittedTextsReadBackAsTheSameEntriesCommentsIncluded) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 300; ++round) {
    const std::string comment_text = RandomText(random);
    const std::string file_text = RandomText(random);
    SCOPED_TRACE(::testing::Message() << "comment " << ::testing::PrintToString(comment_text) << " file "
                                      << ::testing::PrintToString(file_text));
    DescriptionList list = ThreeEntries();
    CommitDescription(list.At(1), comment_text);
    CommitDescription(list.At(0), file_text);
    EXPECT_FALSE(list.At(0).Lines.empty());  // a file always has a description
    // An emptied comment writes nothing and is gone; the rest is as it was.
    const bool comment_kept = !list.At(1).Lines.empty();
    // The writer brings the entries into the form the file holds (a line
    // too long for it is cut); what it wrote must read back as that.
    const FileEntry* comment = &list.At(1);
    const FileEntry* file = &list.At(0);
    const std::string written = DescriptionListText(list);
    DescriptionList read;
    ReadDescriptionList(written, read);
    for (const auto& entry : read.All()) Tidy(*entry);
    ASSERT_EQ(read.Size(), comment_kept ? 3u : 2u);
    EXPECT_EQ(read.At(0).FileName, "FIRST.ZIP");
    EXPECT_EQ(read.At(0).Lines, file->Lines);
    if (comment_kept) {
      EXPECT_TRUE(read.At(1).IsComment());
      EXPECT_EQ(read.At(1).Lines, comment->Lines);
    }
    EXPECT_EQ(read.At(read.Size() - 1).FileName, "LAST.ZIP");
    EXPECT_EQ(read.At(read.Size() - 1).Lines, std::vector<std::string>{"last"});
  }
}

TEST_F(EntryDescription, BadStringsAndTrailingBlanksAreDroppedAndEmptyEdgesTidied) {
  config.BadStrings = {"SPAM"};
  FileEntry entry = *NewEntry("A.ZIP");
  CommitDescription(entry, "\r\n\r\nGood line   \r\nbuy SPAM here\r\n\r\nlast\r\n\r\n");
  EXPECT_EQ(entry.Lines, (std::vector<std::string>{"Good line", "", "last"}));
  CommitDescription(entry, "   \r\n");
  EXPECT_EQ(entry.Lines, std::vector<std::string>{std::string(kDefaultDescription)});
}

}  // namespace
}  // namespace arbolet::ui
