// The file-open and change-directory dialogs on a real directory.
#include "tui/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/file_system.h"
#include "tui/change_dir_dialog.h"
#include "tui/commands.h"
#include "tui/input_line.h"
#include "tui/tui_test_support.h"

namespace arbolet::tui {
namespace {

using testing::TestScreen;

// The reference cast throws std::bad_cast when the top view is no file dialog, so a test that has
// lost its dialog fails at once.
std::string dialog_directory(View& top) { return dynamic_cast<FileDialog&>(top).Directory(); }

// Each test starts from a freshly built tree that is also the process's current directory: two
// text files and a data file beside two subdirectories, of which "sub" has content of its own. The
// random number in the name keeps parallel runs apart.
class DirectoryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() / ("tui_files." + std::to_string(random()));
    std::filesystem::create_directories(root_ / "sub" / "deeper");
    std::filesystem::create_directories(root_ / "another");
    // The files come after the directories because opening "sub/inner.txt" for writing does not
    // create "sub".
    for (const char* name : {"a.txt", "b.TXT", "c.dat", "sub/inner.txt"}) std::ofstream(root_ / name) << "12345";
    saved_ = platform::CurrentDirectory();
    platform::SetCurrentDirectory(root_.generic_string());
    platform::ForgetDirectoryCache();
  }
  void TearDown() override {
    // The process leaves the tree before it is deleted, since some systems refuse to remove a
    // directory that is in use as the current one.
    platform::SetCurrentDirectory(saved_);
    std::filesystem::remove_all(root_);
    platform::ForgetDirectoryCache();
  }
  std::string Root() const { return platform::FullPath(root_.generic_string()); }

  std::filesystem::path root_;
  std::string saved_;
};

// The names are read through GetText, as the list shows them, so directories come out with a
// trailing slash, such as "sub/".
std::vector<std::string> Names(const FileList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Range(); ++i) names.push_back(list.GetText(i, 80));
  return names;
}

// The pattern "*.*" also accepts a name without a dot, and "?" needs exactly one character, so
// "a?c" refuses "ac".
TEST(FileWildcards, MatchLikeTheSystemsTheyComeFrom) {
  EXPECT_TRUE(MatchesFileWildcard("*.txt", "A.TXT"));
  EXPECT_TRUE(MatchesFileWildcard("*.*", "README"));
  EXPECT_TRUE(MatchesFileWildcard("a?c*", "abcdef"));
  EXPECT_FALSE(MatchesFileWildcard("*.txt", "a.txt.bak"));
  EXPECT_FALSE(MatchesFileWildcard("a?c", "ac"));
}

// The wildcard leaves out c.dat, while b.TXT passes because case does not count.
TEST_F(DirectoryFixture, TheListHoldsDirectoriesFirstThenTheMatchingFiles) {
  TestScreen s;
  FileDialog dialog("*.txt", "Open", "~N~ame", kFileOpenButton, 100, s.program.Texts());
  const FileList* list = nullptr;
  for (const auto& view : dialog.Subviews())
    if (const auto* l = dynamic_cast<const FileList*>(view.get())) list = l;
  ASSERT_TRUE(list);
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"../", "another/", "sub/", "a.txt", "b.TXT"}));
  EXPECT_EQ(dialog.Directory(), Root());
}

TEST_F(DirectoryFixture, AFileNameEndsTheDialogWithTheFullPath) {
  TestScreen s;
  auto dialog = std::make_unique<FileDialog>("*.txt", "Open", "~N~ame", kFileOpenButton, 100, s.program.Texts());
  // The keys are queued beforehand because ExecuteDialog returns only once the dialog has ended.
  // The typed name need not match the wildcard to be accepted.
  s.terminal.Type("c.dat").Key(kKeyEnter);
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmFileOpen);
  EXPECT_EQ(dialog->FileName(), Root() + "/c.dat");
}

TEST_F(DirectoryFixture, ADirectoryOrAWildcardIsEnteredInsteadOfEndingTheDialog) {
  TestScreen s;
  auto dialog = std::make_unique<FileDialog>("*.txt", "Open", "~N~ame", kFileOpenButton, 100, s.program.Texts());
  std::string after_directory, after_wildcard;
  s.terminal.Type("sub")
      .Key(kKeyEnter)
      .Then([&] { after_directory = dialog_directory(*s.program.TopView()); })
      .Type("../*.dat")
      .Key(kKeyEnter)
      .Then([&] { after_wildcard = dialog_directory(*s.program.TopView()); })
      .Key(kKeyEscape);
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmCancel);
  EXPECT_EQ(after_directory, Root() + "/sub");
  EXPECT_EQ(after_wildcard, Root());
  EXPECT_EQ(dialog->Wildcard(), "*.dat");
}

TEST_F(DirectoryFixture, FocusingAFileInTheListPutsItsNameInTheField) {
  TestScreen s;
  auto dialog = std::make_unique<FileDialog>("*.txt", "Open", "~N~ame", kFileOpenButton, 100, s.program.Texts());
  // Tab to the list (past the history icon and the labels), then End to the
  // last entry; Enter opens it.
  s.terminal.Key(kKeyTab).Key(kKeyCtrl | kKeyPageDown).Key(kKeyEnter);
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmFileOpen);
  EXPECT_EQ(dialog->FileName(), Root() + "/b.TXT");
}

TEST_F(DirectoryFixture, ChangeDirectoryMovesThroughTheTreeAndOkChangesTheCurrentDirectory) {
  TestScreen s;
  auto dialog = std::make_unique<ChangeDirDialog>(100, s.program.Texts());
  // Tab to the tree; the current directory is focused, its first
  // subdirectory ("another") below it, then "sub". Space moves into it;
  // Enter presses OK with the entry focused below it.
  s.terminal.Key(kKeyTab).Key(kKeyDown).Key(kKeyDown).Key(' ', ' ').Key(kKeyDown).Key(kKeyEnter);
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmOk);
  EXPECT_EQ(platform::CurrentDirectory(), Root() + "/sub/deeper");
}

TEST_F(DirectoryFixture, ChangeDirectoryRefusesANameThatIsNoDirectory) {
  TestScreen s;
  auto dialog = std::make_unique<ChangeDirDialog>(100, s.program.Texts());
  std::string box;
  // Enter answers the message box, and Escape then cancels the dialog, which the refused name has
  // left open. Two screen rows are joined so that the message is found on either.
  s.terminal.Type("/no/such/place")
      .Push(Event::Message(kEventCommand, kCmOk))
      .Then([&] { box = s.program.Screen().RowText(10) + s.program.Screen().RowText(11); })
      .Key(kKeyEnter)
      .Key(kKeyEscape);
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmCancel);
  EXPECT_NE(box.find("Invalid directory: /no/such/place"), std::string::npos) << box;
  EXPECT_EQ(platform::CurrentDirectory(), Root());
}

}  // namespace
}  // namespace arbolet::tui
