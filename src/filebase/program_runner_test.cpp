// The program runner against a small shell script that reports what it got.

#include "filebase/program_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "filebase/filebase_test_support.h"
#include "platform/file_system.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

namespace fs = std::filesystem;

// Its first argument says what to do; "args" and "where" write their
// findings to the file named by ARBOLET_TEST_RECORD.
constexpr std::string_view kTool = R"sh(#!/bin/sh
case "$1" in
  exit) exit "$2" ;;
  signal) kill -"$2" $$ ;;
  args) shift; for a in "$@"; do printf '[%s]\n' "$a"; done > "$ARBOLET_TEST_RECORD" ;;
  where) out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)
         printf '%s\n%s\n%s\n' "$out" "$err" "$(pwd)" > "$ARBOLET_TEST_RECORD" ;;
esac
)sh";

// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  // The old value is copied before setenv, which may invalidate the pointer that getenv returned.
  // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
  // literals.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    // A variable that was not set is removed again, since an empty one is not the same as none.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, perhaps over a later value.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Gives each test a temporary directory for its scripts and the file in which the tool records
// what it saw. Tests write their scripts first and then run them by path or through the lookup.
class ProgramRunnerTest : public ::testing::Test {
 protected:
  ProgramRunnerTest() : record_("ARBOLET_TEST_RECORD", dir_.File("record.txt")) {}

  // A script at `path` below the test directory.
  std::string Script(const std::string& path, std::string_view body) {
    const std::string file = dir_.File(path);
    fs::create_directories(fs::path(file).parent_path());
    WriteBytes(file, body);
    fs::permissions(file, fs::perms::owner_all);
    // The platform layer remembers directory contents, so the cache is dropped after each new
    // script for the lookup to see it.
    platform::ForgetDirectoryCache();
    return file;
  }
  // A script that ends with `code`.
  std::string ExitsWith(const std::string& path, int code) {
    return Script(path, "#!/bin/sh\nexit " + std::to_string(code) + "\n");
  }
  // The quotes keep the path one argument even when the temporary directory's name holds blanks.
  std::string Tool() { return "\"" + Script("bin/tool", kTool) + "\""; }
  std::string Record() { return ReadBytes(dir_.File("record.txt")); }

  testing_support::TempDir dir_;
  // Declared after `dir_`, because its value is a path inside that directory and members are
  // initialised in order of declaration.
  ScopedVariable record_;
};

TEST_F(ProgramRunnerTest, ExitCodeIsTheResult) {
  const std::string tool = Tool();
  // 255 is the largest code a process can end with here, as the system keeps eight bits of it.
  for (int code : {0, 1, 3, 255})
    EXPECT_EQ(RunProgram(tool + " exit " + std::to_string(code), {}, ProgramWindow::kMinimized), code);
}

TEST_F(ProgramRunnerTest, ProgramKilledBySignalGives128PlusItsNumber) {
  const std::string tool = Tool();
  // The script sends the signal to its own shell, so the program that was started is the one that
  // dies: 137 for KILL and 143 for TERM.
  EXPECT_EQ(RunProgram(tool + " signal KILL", {}, ProgramWindow::kMinimized), 128 + 9);
  EXPECT_EQ(RunProgram(tool + " signal TERM", {}, ProgramWindow::kMinimized), 128 + 15);
}

TEST_F(ProgramRunnerTest, MissingProgramIsMinusTwo) {
  // A name found nowhere, a path that does not exist, and three commands that name no program:
  // empty, blank, and an empty quoted argument.
  for (const std::string command :
       {"no-such-program-anywhere -x", "/no/such/directory/tool", "", "   ", "\"\""})
    EXPECT_EQ(RunProgram(command, {}, ProgramWindow::kMinimized), kProgramNotFound) << command;
}

TEST_F(ProgramRunnerTest, ExeNameFallsBackToTheNameWithoutIt) {
  ExitsWith("bin/melodex", 4);
  const ScopedVariable path("PATH", dir_.File("bin"));
  EXPECT_EQ(RunProgram("melodex.exe", {}, ProgramWindow::kMinimized), 4);
  EXPECT_EQ(RunProgram("MELODEX.EXE", {}, ProgramWindow::kMinimized), 4);
  // The fallback also holds for a name with a directory part, though that is looked for in its own
  // directory only.
  EXPECT_EQ(RunProgram(dir_.File("bin/Melodex.Exe"), {}, ProgramWindow::kMinimized), 4);
  // A file that really has the extension comes first.
  ExitsWith("bin/melodex.exe", 7);
  EXPECT_EQ(RunProgram("melodex.exe", {}, ProgramWindow::kMinimized), 7);
  // Only ".exe" is dropped, so "melodex.com" does not find the "melodex" that is there.
  EXPECT_EQ(RunProgram("melodex.com", {}, ProgramWindow::kMinimized), kProgramNotFound);
}

TEST_F(ProgramRunnerTest, LookupOrderIsCurrentDirectoryProgramDirectoryThenPath) {
  ExitsWith("work/probe", 1);
  // Each copy of the program ends with its own code, so the result tells which place the lookup
  // took it from.
  ExitsWith("home/probe", 2);
  ExitsWith("path1/probe", 3);
  ExitsWith("path2/probe", 4);
  ExitsWith("path2/later", 5);
  fs::create_directories(dir_.File("empty"));
  const ScopedVariable home("ARBOLET_HOME", dir_.File("home"));
  // The doubled colon leaves an empty entry in PATH; the lookup must get past it to reach the
  // second directory.
  const ScopedVariable path("PATH", dir_.File("path1") + "::" + dir_.File("path2"));
  EXPECT_EQ(RunIn(dir_.File("work"), "probe", {}), 1);
  EXPECT_EQ(RunIn(dir_.File("empty"), "probe", {}), 2);
  EXPECT_EQ(RunIn(dir_.File("empty"), "PROBE", {}), 2);  // names match in any letter case
  // With the program directory's copy gone, the same command must now fall through to PATH.
  fs::remove(dir_.File("home/probe"));
  platform::ForgetDirectoryCache();
  EXPECT_EQ(RunIn(dir_.File("empty"), "probe", {}), 3);
  // Exists in the second PATH directory only, so it shows that the search goes on beyond the
  // first.
  EXPECT_EQ(RunIn(dir_.File("empty"), "later", {}), 5);
  // A name with a directory part means that file only.
  EXPECT_EQ(RunIn(dir_.File("empty"), "sub/probe", {}), kProgramNotFound);
}

TEST_F(ProgramRunnerTest, ArgumentsArriveIntact) {
  const std::string command = Tool() + R"( args "two words" plain "say ""hi""" back\slash)";
  // Characters that mean something to a shell, and an empty argument. They arrive as they are only
  // if no shell and no second split comes between.
  const std::vector<std::string> extra = {"x y.zip", "\"quoted\"", "-o", "", "a;b|c>d $HOME *"};
  ASSERT_EQ(RunProgram(command, extra, ProgramWindow::kMinimized), 0);
  EXPECT_EQ(Record(),
            "[two words]\n[plain]\n[say \"hi\"]\n[back\\slash]\n"
            "[x y.zip]\n[\"quoted\"]\n[-o]\n[]\n[a;b|c>d $HOME *]\n");
}

TEST_F(ProgramRunnerTest, Cp866ArgumentsReachTheProgramInTheSystemCharacterSet) {
  ASSERT_EQ(RunProgram(Tool() + " args", {std::string("Привет"_oem)}, ProgramWindow::kMinimized),
            0);
  // The six CP866 bytes of the word become twelve, two for each letter in UTF-8.
  EXPECT_EQ(Record(), "[\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82]\n");
}

TEST_F(ProgramRunnerTest, MinimizedOutputGoesNowhereAndDirectoryIsInherited) {
  const std::string tool = Tool();
  fs::create_directories(dir_.File("work"));
  ASSERT_EQ(RunIn(dir_.File("work"), tool + " where", {}), 0);
  // Symbolic links in the temporary path are resolved, to match the directory that the script's
  // pwd prints.
  const std::string work = fs::canonical(dir_.File("work")).string();
  // The script asks for the descriptors of its own shell, since inside $(...) the output of
  // readlink itself is a pipe.
  EXPECT_EQ(Record(), "/dev/null\n/dev/null\n" + work + "\n");

  ASSERT_EQ(RunProgram(tool + " where", {}, ProgramWindow::kNormal), 0);
  // An inherited descriptor leads to the same target as the test's own, whether that is a
  // terminal, a file or a pipe.
  const std::string own_output = fs::read_symlink("/proc/self/fd/1").string();
  const std::string own_error = fs::read_symlink("/proc/self/fd/2").string();
  const std::string here = fs::current_path().string();
  EXPECT_EQ(Record(), own_output + "\n" + own_error + "\n" + here + "\n");
}

TEST_F(ProgramRunnerTest, FileThatCannotRunIsTheNegatedSystemError) {
  const std::string file = ExitsWith("bin/not-executable", 0);
  // Taken away after the script is written, as writing it grants every owner right. The file is
  // still found, so the failure comes from the start and not from the lookup.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  constexpr int kPermissionDenied = 13;
  EXPECT_EQ(RunProgram(file, {}, ProgramWindow::kMinimized), -kPermissionDenied);
}

}  // namespace
}  // namespace arbolet
