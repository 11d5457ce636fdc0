/*
 * Checks the path helpers in two ways: tables of inputs with exact results for the functions that
 * only work on text, and temporary directories for those that look at the disk. Errors are
 * compared by their full text, so each test that expects one holds a TestCatalogue while it runs.
 * Questions to the sysop go to a scripted user interface, installed through SetUserInterface,
 * which returns a fixed answer and records the question. The recorded list belongs to the test
 * fixture and not to the interface, so it can be read after the call and across several
 * interfaces.
 */
#include "shell/path_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "shell/test_catalogue.h"
#include "shell/test_support.h"
#include "shell/user_interface.h"
#include "text/error.h"
#include "text/test_error_text.h"

namespace arbolet {
namespace {

using testing_support::TempDir;

TEST(AddSeparator, AppendsASlashUnlessThereIsOne) {
  EXPECT_EQ(AddSeparator("/var/fido"), "/var/fido/");
  EXPECT_EQ(AddSeparator("/var/fido/"), "/var/fido/");
  EXPECT_EQ(AddSeparator("/"), "/");
  EXPECT_EQ(AddSeparator(""), "");
  EXPECT_EQ(AddSeparator("files:"), "files:/");  // ":" is an ordinary character here
}

TEST(JoinPath, KeepsOnlyTheFileNamePartOfTheName) {
  struct Case {
    std::string_view directory, name, joined;
  };
  // With an empty directory no separator is added, so "a.zip" stays relative instead of becoming
  // "/a.zip". The last two rows differ from NamePart, which would cut at ":" and "\".
  const Case cases[] = {
      {"/files", "sub/a.zip", "/files/a.zip"},
      {"/", "a.zip", "/a.zip"},
      {"/files/", "a.zip", "/files/a.zip"},
      {"", "a.zip", "a.zip"},
      {"files", "a:b.zip", "files/a:b.zip"},
      {"files", "sub\\a.zip", "files/sub\\a.zip"},  // a local name: "\" is a character
  };
  for (const Case& c : cases) EXPECT_EQ(JoinPath(c.directory, c.name), c.joined) << c.name;
}

TEST(DefaultExt, AppendsOnlyWhenTheFileNameHasNoDot) {
  EXPECT_EQ(DefaultExt("arbolet", ".Cfg"), "arbolet.Cfg");
  EXPECT_EQ(DefaultExt("arbolet.ini", ".Cfg"), "arbolet.ini");
  // The dot in "etc.d" belongs to the directory and must not count as an extension.
  EXPECT_EQ(DefaultExt("/etc.d/arbolet", ".Cfg"), "/etc.d/arbolet.Cfg");
  EXPECT_EQ(DefaultExt("", ".Cfg"), ".Cfg");
}

TEST(BaseName, FileNamePartBeforeTheFirstDot) {
  EXPECT_EQ(BaseName("/x/arc.tar.gz"), "arc");
  EXPECT_EQ(BaseName("arc"), "arc");
  EXPECT_EQ(BaseName("/x.y/arc"), "arc");
  // The leading dot is already the first dot, so nothing is left in front of it.
  EXPECT_EQ(BaseName("/x/.hidden"), "");
}

TEST(NamePart, CutsForeignNamesAfterTheirLastSeparator) {
  struct Case {
    std::string_view name;
    std::optional<std::string> part;
  };
  // The last separator of whichever kind decides: "dir/sub\x:y.txt" is cut at the ":". A name
  // ending in a separator leaves an empty part and gives nothing. "..." is kept because just the
  // exact parts "." and ".." are refused.
  const Case cases[] = {
      {"FILE.ZIP", "FILE.ZIP"},
      {"C:\\FILES\\NEW\\FILE.ZIP", "FILE.ZIP"},
      {"../../etc/passwd", "passwd"},
      {"D:FILE.ZIP", "FILE.ZIP"},
      {"dir/sub\\x:y.txt", "y.txt"},
      {"", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"files/..", std::nullopt},
      {"C:\\FILES\\", std::nullopt},
      {"C:..", std::nullopt},
      {"...", "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(NamePart(c.name), c.part) << c.name;
}

// A screen that answers questions from a script and records what it was asked.
class ScriptedUserInterface : public UserInterface {
 public:
  struct Question {
    std::string text;
    MessageKind kind;
    unsigned buttons;
  };

  // `asked` is borrowed and must outlive this object.
  explicit ScriptedUserInterface(MessageResult answer, std::vector<Question>* asked)
      : answer_(answer), asked_(asked) {}

  void ShowStatus(std::string_view) override {}
  void StartProgress(std::int64_t) override {}
  void Progress(std::int64_t) override {}
  void CloseStatus() override {}
  MessageResult MessageBox(std::string_view text, MessageKind kind, unsigned buttons) override {
    // The text is copied because the view need not stay valid after the call returns.
    asked_->push_back({std::string(text), kind, buttons});
    return answer_;
  }
  void ReportError(std::string_view) override {}
  bool WaitForBusyFlag(const BusyWait&) override { return false; }
  void ShowLogWindow() override {}
  bool IsInteractive() const override { return true; }

 private:
  MessageResult answer_;
  std::vector<Question>* asked_;
};

class CheckDirectoryTest : public ::testing::Test {
 protected:
  // Each call installs a new interface but hands it the same list, so questions add up over
  // several calls within one test.
  void Answer(MessageResult answer) {
    SetUserInterface(std::make_unique<ScriptedUserInterface>(answer, &asked_));
  }
  // Runs before the fixture's members are destroyed, so the installed interface is replaced while
  // the list it points to still exists.
  void TearDown() override { SetUserInterface(nullptr); }

  // The qualified call is needed: inside the class the plain name finds this member and hides the
  // shared helper.
  std::string ErrorOf(std::string_view directory, DirectoryCheck check) {
    return testing_support::ErrorOf([&] { CheckDirectory(directory, check); });
  }

  TestCatalogue catalogue_;
  TempDir dir_;
  std::vector<ScriptedUserInterface::Question> asked_;
};

TEST_F(CheckDirectoryTest, EmptyOrExistingDirectoryIsAccepted) {
  Answer(MessageResult::kYes);
  for (DirectoryCheck check : {DirectoryCheck::kRequire, DirectoryCheck::kAsk}) {
    EXPECT_TRUE(CheckDirectory("", check));
    EXPECT_TRUE(CheckDirectory(dir_.Path(), check));
  }
  // A needless question would be answered Yes and could still give true above, so the empty list
  // is what proves that nothing was asked.
  EXPECT_TRUE(asked_.empty());
}

TEST_F(CheckDirectoryTest, MissingDirectoryWithoutAskingIsError553) {
  const std::string missing = dir_.File("inbound");
  EXPECT_EQ(ErrorOf(missing, DirectoryCheck::kRequire), "no directory " + missing);
  // kRequire must report the directory without creating it as a side effect.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(CheckDirectoryTest, AskingWithYesCreatesTheDirectory) {
  Answer(MessageResult::kYes);
  const std::string missing = dir_.File("inbound");
  EXPECT_TRUE(CheckDirectory(missing, DirectoryCheck::kAsk));
  EXPECT_TRUE(std::filesystem::is_directory(missing));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].text, "create " + missing + "?");
  EXPECT_EQ(asked_[0].kind, MessageKind::kWarning);
  EXPECT_EQ(asked_[0].buttons, unsigned{kButtonYes | kButtonNo | kButtonCancel});
}

TEST_F(CheckDirectoryTest, AskingWithNoOrCancelLeavesItMissing) {
  const std::string missing = dir_.File("inbound");
  for (MessageResult answer : {MessageResult::kNo, MessageResult::kCancel}) {
    Answer(answer);
    EXPECT_FALSE(CheckDirectory(missing, DirectoryCheck::kAsk));
    EXPECT_FALSE(std::filesystem::exists(missing));
  }
  // One question per round, since the list is shared by both interfaces.
  EXPECT_EQ(asked_.size(), 2u);
}

TEST_F(CheckDirectoryTest, ADirectoryThatCannotBeCreatedIsError552) {
  Answer(MessageResult::kYes);
  // The parent is a regular file, so creating a directory below it fails whatever rights the test
  // runs with.
  const std::string blocked = dir_.Write("file", "") + "/inbound";
  EXPECT_EQ(ErrorOf(blocked, DirectoryCheck::kAsk), "cannot create " + blocked);
}

TEST(CheckFileDirectory, NeedsTheDirectoryOfTheFileOnly) {
  TestCatalogue catalogue;
  TempDir dir;
  CheckFileDirectory("");
  CheckFileDirectory(dir.File("not-yet.txt"));
  CheckFileDirectory("relative-not-yet.txt");  // the current directory exists
  // The part that is missing is "nowhere", yet the expected text carries the whole file name as it
  // was passed in.
  const std::string missing = dir.File("nowhere/list.txt");
  try {
    CheckFileDirectory(missing);
    ADD_FAILURE() << "accepted " << missing;
  } catch (const Error& error) {
    EXPECT_EQ(error.Text(), "no directory " + missing);
  }
}

TEST(ResolveProgramFile, TakesBareNamesFromTheProgramDirectory) {
  TestCatalogue catalogue;
  EXPECT_EQ(ResolveProgramFile(""), "");

  TempDir home;
  // Points the program directory at `home`, so the bare name below must resolve to the file
  // written there. The variable is process-wide and is removed again before the second half.
  setenv("ARBOLET_HOME", home.Path().c_str(), 1);
  const std::string beside_program = home.Write("resolve-test.Scr", "x");
  EXPECT_EQ(ResolveProgramFile("resolve-test.Scr"), beside_program);
  unsetenv("ARBOLET_HOME");

  TempDir dir;
  const std::string elsewhere = dir.Write("AllFiles.Scr", "x");
  // A name that has a directory part comes back unchanged.
  EXPECT_EQ(ResolveProgramFile(elsewhere), elsewhere);
}

TEST(ResolveProgramFile, AMissingFileIsError554WithTheNameAsGiven) {
  TestCatalogue catalogue;
  // The first name is looked for in the program directory, but the error must show it bare,
  // without the directory joined to it.
  for (std::string_view name : {"no-such-script.Scr", "/no/such/dir/AllFiles.Scr"}) {
    try {
      ResolveProgramFile(name);
      ADD_FAILURE() << "accepted " << name;
    } catch (const Error& error) {
      EXPECT_EQ(error.Text(), "no file " + std::string(name));
    }
  }
}

}  // namespace
}  // namespace arbolet
