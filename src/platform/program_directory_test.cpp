/*
 * Checks, with real directories and files, which program directory is chosen, how the user's own
 * one is made, and how missing default scripts are filled in later. The choice tests build the
 * clues by hand and compare both the directory and the rule that gave it. The other tests share a
 * fixture with an empty home and an empty directory of defaults, and look at the home afterwards,
 * since anything left of the building would lie there beside the final directory. Refused renames
 * and runs started together are played in child processes, which report through their exit codes.
 */
#include "platform/program_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/failing_system_calls.h"
#include "platform/file_system.h"
#include "platform/test_directory.h"
#include "text/error.h"

namespace arbolet::platform {
namespace {

using testing::NamesRaw;
using testing::ReadRaw;
using testing::TestDirectory;
using testing::WriteRaw;

// A list of literals becomes the vector that NamesRaw results are compared with. The braces pick
// the vector's constructor from two iterators, because a pointer to a const char* cannot itself
// become a string.
std::vector<std::string> Names(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

// ---- the choice ----

struct ChoiceCase {
  const char* What;
  const char* Variable;  // null: unset
  std::vector<std::string> BesideExecutable;
  const char* UserHome;  // null: none; "@" is the test directory
  const char* Expected;  // "@" stands for the test directory
  ProgramHome Home;
};

TEST(ProgramDirectoryChoice, FollowsVariableThenExecutableThenHome) {
  // The first row offers all three clues at once, so only the order of the rules can give
  // "@/home"; it also shows that every trailing separator goes, not just one.
  const ChoiceCase cases[] = {
      {"the variable wins", "@/home//", {"arbolet.Res"}, "@", "@/home", ProgramHome::kVariable},
      {"an empty variable counts as unset", "", {"arbolet.Cfg"}, "@", "@/bin", ProgramHome::kExecutable},
      {"the resource file beside the executable", nullptr, {"arbolet.Res"}, "@", "@/bin", ProgramHome::kExecutable},
      {"the configuration beside it, in other letters", nullptr, {"ARBOLET.CFG"}, "@", "@/bin",
       ProgramHome::kExecutable},
      {"another program's files do not count", nullptr, {"other.Res", "other.Cfg", "arbolet.Log"}, "@",
       "@/.arbolet", ProgramHome::kUser},
      {"an installed program lives in the home", nullptr, {}, "@", "@/.arbolet", ProgramHome::kUser},
      {"a home given with separators", nullptr, {}, "@///", "@/.arbolet", ProgramHome::kUser},
      {"no home and no variable", nullptr, {}, nullptr, "@/bin", ProgramHome::kUnknown},
      {"an empty home is none", nullptr, {}, "", "@/bin", ProgramHome::kUnknown},
  };
  for (const ChoiceCase& c : cases) {
    // A new directory for each row, so that the files beside one row's executable cannot decide
    // the next row.
    TestDirectory dir;
    const auto at = [&](std::string text) {
      // Only a leading "@" is replaced: with the test directory /tmp/x, "@/home//" becomes
      // /tmp/x/home// and "@" alone /tmp/x. An empty text stays empty, which the rows about an
      // empty variable and an empty home need.
      if (!text.empty() && text[0] == '@') text = dir.Path() + text.substr(1);
      return text;
    };
    ASSERT_EQ(mkdir((dir / "bin").c_str(), 0755), 0);
    for (const std::string& name : c.BesideExecutable) WriteRaw(dir / ("bin/" + name), "x");
    // The files were just made by raw calls, so directory listings remembered from earlier must be
    // dropped before the choice looks for names in any letter case.
    ForgetDirectoryCache();
    ProgramPlaceClues clues;
    // A null leaves the clue unset, while "" is passed on as a value that is set but empty; the
    // two must lead to the same choice.
    if (c.Variable) clues.Variable = at(c.Variable);
    clues.ExecutableDirectory = dir / "bin";
    clues.Name = "arbolet";
    if (c.UserHome) clues.UserHome = at(c.UserHome);
    const ProgramPlace place = ChooseProgramDirectory(clues);
    // For kUnknown the expected place is the executable's directory, so a caller has to look at
    // Home, not at an empty Directory, to know that no rule applied.
    EXPECT_EQ(place.Directory, at(c.Expected)) << c.What;
    EXPECT_EQ(place.Home, c.Home) << c.What;
  }
}

TEST(ProgramDirectoryChoice, RelativeVariableAndHomeBecomeAbsolute) {
  ProgramPlaceClues clues;
  // This directory does not exist, so neither <Name>.Res nor <Name>.Cfg can be found there and the
  // choice falls through to the home.
  clues.ExecutableDirectory = "/nonexistent/bin";
  clues.Name = "arbolet";
  clues.UserHome = "relative/home";
  EXPECT_EQ(ChooseProgramDirectory(clues).Directory, CurrentDirectory() + "/relative/home/.arbolet");
  // The home stays set; the variable now overrides it, and "node/" loses its separator as it is
  // joined to the current directory.
  clues.Variable = "node/";
  EXPECT_EQ(ChooseProgramDirectory(clues).Directory, CurrentDirectory() + "/node");
}

// ---- making the user's directory ----

class MakeUserProgramDirectoryTest : public ::testing::Test {
 protected:
  // The home exists but .arbolet does not, which is the state of a first run. A failed ASSERT here
  // keeps the test body from running.
  void SetUp() override {
    ForgetDirectoryCache();
    ASSERT_EQ(mkdir(Home().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Defaults().c_str(), 0755), 0);
  }
  std::string Home() const { return dir_ / "home"; }
  std::string Defaults() const { return dir_ / "share"; }
  // Its parent is Home(), where the temporary directory is built too, so listing Home() shows the
  // result and any leftovers together.
  ProgramPlace UserPlace() const { return {Home() + "/.arbolet", ProgramHome::kUser}; }

  TestDirectory dir_;
};

TEST_F(MakeUserProgramDirectoryTest, MakesItPrivateWithTheDefaultScripts) {
  WriteRaw(Defaults() + "/AllFiles.Scr", "all files\r\n");
  WriteRaw(Defaults() + "/NEWREP.SCR", "new report\r\n");
  WriteRaw(Defaults() + "/arbolet.Res", "resources stay shared");
  WriteRaw(Defaults() + "/Scr", "no script: nothing before the ending");
  WriteRaw(Defaults() + "/notes.txt", "not a script");
  // The name ends in .Scr, but a directory is no regular file and must not be copied.
  ASSERT_EQ(mkdir((Defaults() + "/old.Scr").c_str(), 0755), 0);

  EXPECT_TRUE(MakeUserProgramDirectory(UserPlace(), Defaults(), ".Scr"));

  EXPECT_EQ(NamesRaw(Home()), Names({".arbolet"}));  // nothing left of the building
  // NEWREP.SCR matches the ending ".Scr" in other letters and keeps its own spelling in the copy.
  EXPECT_EQ(NamesRaw(UserPlace().Directory), Names({"AllFiles.Scr", "NEWREP.SCR"}));
  EXPECT_EQ(ReadRaw(UserPlace().Directory + "/AllFiles.Scr"), "all files\r\n");
  EXPECT_EQ(ReadRaw(UserPlace().Directory + "/NEWREP.SCR"), "new report\r\n");
  struct stat status;
  ASSERT_EQ(stat(UserPlace().Directory.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  // The mask drops the file type bits; what remains must give the group and others nothing.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // The sysop edits the copies.
  ASSERT_EQ(stat((UserPlace().Directory + "/AllFiles.Scr").c_str(), &status), 0);
  EXPECT_NE(status.st_mode & S_IWUSR, 0u);
}

// The script there differs from the shipped one under the same name, so its text tells whether the
// call wrote into an existing directory.
TEST_F(MakeUserProgramDirectoryTest, AnExistingDirectoryIsLeftAsItIs) {
  WriteRaw(Defaults() + "/AllFiles.Scr", "shipped");
  ASSERT_EQ(mkdir(UserPlace().Directory.c_str(), 0750), 0);
  WriteRaw(UserPlace().Directory + "/AllFiles.Scr", "edited by the sysop");

  EXPECT_FALSE(MakeUserProgramDirectory(UserPlace(), Defaults(), ".Scr"));

  EXPECT_EQ(ReadRaw(UserPlace().Directory + "/AllFiles.Scr"), "edited by the sysop");
  EXPECT_EQ(NamesRaw(Home()), Names({".arbolet"}));
}

TEST_F(MakeUserProgramDirectoryTest, OtherPlacesAreNeverMade) {
  WriteRaw(Defaults() + "/AllFiles.Scr", "shipped");
  for (const ProgramHome home : {ProgramHome::kVariable, ProgramHome::kExecutable}) {
    // The directory does not exist in either round, so false here means that its making was
    // declined, not that it was found.
    EXPECT_FALSE(MakeUserProgramDirectory({Home() + "/node", home}, Defaults(), ".Scr"));
    EXPECT_TRUE(NamesRaw(Home()).empty());
  }
}

TEST_F(MakeUserProgramDirectoryTest, WithoutDefaultsItIsMadeEmpty) {
  // rmdir takes only an empty directory, which SetUp has left. Missing defaults are no error: the
  // directory is still made, and the call still returns true.
  ASSERT_EQ(rmdir(Defaults().c_str()), 0);
  EXPECT_TRUE(MakeUserProgramDirectory(UserPlace(), Defaults(), ".Scr"));
  EXPECT_TRUE(NamesRaw(UserPlace().Directory).empty());
}

TEST_F(MakeUserProgramDirectoryTest, FailuresNameThePlace) {
  // The handler for IoError comes first so that an error of that kind is reported as the wrong one
  // instead of being accepted by the handler for Error.
  try {
    MakeUserProgramDirectory({Home() + "/.arbolet", ProgramHome::kUnknown}, Defaults(), ".Scr");
    ADD_FAILURE() << "no error for an unknown place";
  } catch (const IoError&) {
    ADD_FAILURE() << "an unknown place is no input/output error";
  } catch (const Error& error) {
    EXPECT_NE(error.Text().find("ARBOLET_HOME"), std::string::npos) << error.Text();
  }

  WriteRaw(UserPlace().Directory, "a file took the name");
  try {
    MakeUserProgramDirectory(UserPlace(), Defaults(), ".Scr");
    ADD_FAILURE() << "no error for a name taken by a file";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Text(), UserPlace().Directory + ": Not a directory");
  }
  // The file that holds the name must survive the refusal, and no temporary directory may stay
  // beside it.
  EXPECT_EQ(ReadRaw(UserPlace().Directory), "a file took the name");
  EXPECT_EQ(NamesRaw(Home()), Names({".arbolet"}));

  // With the home itself missing, not even the temporary directory can be made; the text must
  // still give the final path, the one the user knows.
  const ProgramPlace homeless{dir_ / "no-such-home/.arbolet", ProgramHome::kUser};
  try {
    MakeUserProgramDirectory(homeless, Defaults(), ".Scr");
    ADD_FAILURE() << "no error for a missing home";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Text(), homeless.Directory + ": No such file or directory");
  }
}

TEST_F(MakeUserProgramDirectoryTest, AFailedCopyLeavesNothingBehind) {
  WriteRaw(Defaults() + "/AllFiles.Scr", "all files");
  WriteRaw(Defaults() + "/NewFiles.Scr", "new files");
  // Each copy is renamed into place from a temporary file, as the
  // directory itself is; with renames refused, nothing may be left over.
  const int code = testing::RunWithFailingCalls({testing::FileOperation::kRenaming}, EIO, [&] {
    // The codes tell the outcomes apart: 10 for no error, 11 for an error that names another path,
    // 12 for leftovers in the home, 0 for success.
    try {
      MakeUserProgramDirectory(UserPlace(), Defaults(), ".Scr");
      return 10;
    } catch (const IoError& error) {
      // rfind from position 0 tests for a prefix. The copy fails while the directory still has its
      // temporary name, which is the final path followed by a dot and more.
      if (error.Text().rfind(UserPlace().Directory + ".", 0) != 0) return 11;
    }
    return NamesRaw(Home()).empty() ? 0 : 12;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(NamesRaw(Home()).empty());
}

TEST_F(MakeUserProgramDirectoryTest, RunsStartedTogetherShareOneDirectory) {
  // Each script holds its own number, so a copy can be checked against its name; twenty of them
  // also give the runs more time to overlap.
  for (int i = 0; i < 20; ++i) WriteRaw(Defaults() + "/Script" + std::to_string(i) + ".Scr", std::to_string(i));
  constexpr int kRuns = 6;
  std::vector<pid_t> children;
  for (int i = 0; i < kRuns; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        // A child exits with 1 when it made the directory, 0 when it found it made, and 2 on an
        // exception. _exit ends it at once, so it never goes on with the parent's loop or the
        // tests after it.
        _exit(MakeUserProgramDirectory(UserPlace(), Defaults(), ".Scr") ? 1 : 0);
      } catch (...) {
        _exit(2);
      }
    }
    children.push_back(child);
  }
  int made = 0;
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_LT(WEXITSTATUS(status), 2);
    // The exit codes are 0 or 1 here, so their sum counts the makers: one 1 and five 0s give the 1
    // expected below.
    made += WEXITSTATUS(status);
  }
  EXPECT_EQ(made, 1);
  EXPECT_EQ(NamesRaw(Home()), Names({".arbolet"}));
  EXPECT_EQ(NamesRaw(UserPlace().Directory).size(), 20u);
  EXPECT_EQ(ReadRaw(UserPlace().Directory + "/Script7.Scr"), "7");
}

// ---- the scripts of a new configuration ----

TEST_F(MakeUserProgramDirectoryTest, MissingDefaultsAreCopiedAndTheSysopsKept) {
  // Three defaults for three cases: AllFiles.Scr is there in other letters, NewFiles.Scr under the
  // same name, and Finder.Scr is missing.
  WriteRaw(Defaults() + "/AllFiles.Scr", "shipped all files");
  WriteRaw(Defaults() + "/NewFiles.Scr", "shipped new files");
  WriteRaw(Defaults() + "/Finder.Scr", "shipped finder");
  WriteRaw(Defaults() + "/arbolet.Res", "resources");
  const std::string node = Home();
  WriteRaw(node + "/allfiles.scr", "the sysop's own, in other letters");
  WriteRaw(node + "/NewFiles.Scr", "the sysop's own");

  std::vector<std::string> copied = CopyMissingDefaults(node, Defaults(), ".Scr");

  EXPECT_EQ(copied, Names({"Finder.Scr"}));
  // The names stand in byte order, capitals before small letters. No AllFiles.Scr may appear
  // beside allfiles.scr.
  EXPECT_EQ(NamesRaw(node), Names({"Finder.Scr", "NewFiles.Scr", "allfiles.scr"}));
  EXPECT_EQ(ReadRaw(node + "/allfiles.scr"), "the sysop's own, in other letters");
  EXPECT_EQ(ReadRaw(node + "/NewFiles.Scr"), "the sysop's own");
  EXPECT_EQ(ReadRaw(node + "/Finder.Scr"), "shipped finder");
  // A second call finds all three names and copies nothing, so it can be repeated without harm to
  // edited scripts.
  EXPECT_TRUE(CopyMissingDefaults(node, Defaults(), ".Scr").empty());
  EXPECT_TRUE(CopyMissingDefaults(node, dir_ / "no-such-share", ".Scr").empty());
}

TEST_F(MakeUserProgramDirectoryTest, ACopyThatFailsNamesTheCopy) {
  WriteRaw(Defaults() + "/AllFiles.Scr", "shipped");
  const int code = testing::RunWithFailingCalls({testing::FileOperation::kRenaming}, EIO, [&] {
    try {
      CopyMissingDefaults(Home(), Defaults(), ".Scr");
    } catch (const IoError& error) {
      // The text must give the copy's final path, although the step that fails is the rename from
      // a temporary file. The other codes are 11 for a different text and 10 for no error.
      return error.Text() == Home() + "/AllFiles.Scr: Input/output error" ? 0 : 11;
    }
    return 10;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace arbolet::platform
