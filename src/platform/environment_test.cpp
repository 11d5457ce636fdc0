/*
 * Checks how the program finds its directory, its name and its data, and how text crosses between
 * CP866 and the locale's character set. The environment and the standard streams belong to the
 * whole test process, so the tests change them through guard objects or restore them by hand.
 * Captured output is read back after its guard's block has ended, when the real stream is in place
 * again.
 */
#include "platform/environment.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/test_directory.h"
#include "text/cp866_literal.h"

namespace arbolet::platform {
namespace {

using testing::ReadRaw;
using testing::ScopedLocale;
using testing::TestDirectory;

// Sets a variable for one scope, or removes it when `value` is null, and then puts back what was
// there before. Guards for the same name must end in reverse order of their making, as nested
// scopes do.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // A variable that was unset before is removed again, not left as an empty string; the program
  // directory rules are tested on that difference.
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

// Sends one standard stream to a file for the length of a test.
class CapturedStream {
 public:
  // `saved_` duplicates the original stream before dup2 replaces it. The file's own descriptor can
  // then be closed, since the stream number still refers to the open file.
  CapturedStream(int stream, const std::string& path) : stream_(stream), saved_(dup(stream)) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, stream);
    close(file);
  }
  ~CapturedStream() {
    dup2(saved_, stream_);
    close(saved_);
  }

 private:
  int stream_;
  int saved_;
};

// The home directory of the user's entry in the password database.
std::string PasswordDatabaseHome() {
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "<no entry>";
}

// The test program's directory (build/tests) holds no platform_test.Res or
// .Cfg, so without ARBOLET_HOME it runs as an installed program would.
TEST(Environment, ProgramDirectoryOfAnInstalledProgramIsInTheHome) {
  TestDirectory dir;
  ScopedEnvironment home("ARBOLET_HOME", nullptr);
  {
    // The slash added to HOME must not show up doubled in the result: "/x/" has to give
    // "/x/.arbolet".
    ScopedEnvironment user("HOME", (dir.Path() + "/").c_str());
    const ProgramPlace place = LocateProgramDirectory();
    EXPECT_EQ(place.Directory, dir.Path() + "/.arbolet");
    EXPECT_EQ(place.Home, ProgramHome::kUser);
    EXPECT_EQ(ProgramDirectory(), dir.Path() + "/.arbolet");
    EXPECT_EQ(ProgramName(), "platform_test");
    EXPECT_EQ(ProgramFilePath(".Cfg"), dir.Path() + "/.arbolet/platform_test.Cfg");
    // Locating it makes nothing.
    EXPECT_FALSE(DirectoryExists(dir.Path() + "/.arbolet"));
  }
  {
    // A service started without HOME finds the user's home all the same.
    ScopedEnvironment user("HOME", nullptr);
    EXPECT_EQ(ProgramDirectory(), PasswordDatabaseHome() + "/.arbolet");
  }
}

TEST(Environment, ProgramDirectoryComesFromHomeWhenSet) {
  TestDirectory dir;
  {
    // Two trailing separators are given and none may remain.
    ScopedEnvironment home("ARBOLET_HOME", (dir.Path() + "//").c_str());
    EXPECT_EQ(ProgramDirectory(), dir.Path());
    EXPECT_EQ(LocateProgramDirectory().Home, ProgramHome::kVariable);
    EXPECT_EQ(ProgramFilePath(".Log"), dir.Path() + "/platform_test.Log");
  }
  {
    // A relative value is resolved against the current directory, so the result is absolute.
    ScopedEnvironment home("ARBOLET_HOME", "relative/home");
    EXPECT_EQ(ProgramDirectory(), CurrentDirectory() + "/relative/home");
  }
  {
    // An empty ARBOLET_HOME counts as unset, so HOME decides.
    ScopedEnvironment home("ARBOLET_HOME", "");
    ScopedEnvironment user("HOME", dir.Path().c_str());
    EXPECT_EQ(ProgramDirectory(), dir.Path() + "/.arbolet");
  }
}

TEST(Environment, InstalledDataDirectoryIsUnderShare) {
  const std::string data = InstalledDataDirectory();
  // The length is asserted first, because a path shorter than the 14 characters of
  // "/share/arbolet" would make the subtraction below wrap around and substr throw.
  ASSERT_GE(data.size(), std::string("/share/arbolet").size());
  EXPECT_EQ(data.substr(data.size() - 14), "/share/arbolet");
  EXPECT_EQ(data[0], '/');
}

TEST(Environment, ValuesArriveInCp866) {
  ScopedLocale locale("C.UTF-8");
  ScopedEnvironment value("PLATFORM_TEST_VALUE", "Привет, мир");
  ScopedEnvironment unset("PLATFORM_TEST_UNSET", nullptr);
  EXPECT_EQ(GetEnvironment("PLATFORM_TEST_VALUE"), std::string("Привет, мир"_oem));
  EXPECT_EQ(GetEnvironment("PLATFORM_TEST_UNSET"), std::nullopt);
  ScopedEnvironment odd("PLATFORM_TEST_ODD", "日本");
  // The substitution works per character, not per byte: two characters of three UTF-8 bytes give
  // two question marks.
  EXPECT_EQ(GetEnvironment("PLATFORM_TEST_ODD"), "??");
}

TEST(Environment, StandardStreamsGetTheLocalesSet) {
  ScopedLocale locale("C.UTF-8");
  TestDirectory dir;
  {
    CapturedStream out(STDOUT_FILENO, dir / "out");
    CapturedStream err(STDERR_FILENO, dir / "err");
    WriteStandardOutput("Arbolet ╔═╗ memory leak = 0 bytes\n"_oem);
    WriteStandardError("Коpявый адpес\n"_oem);
  }
  EXPECT_EQ(ReadRaw(dir / "out"), "Arbolet ╔═╗ memory leak = 0 bytes\n");
  EXPECT_EQ(ReadRaw(dir / "err"), "Коpявый адpес\n");
}

// KOI8-R has the Cyrillic letters of the first word but not the last letter, which must arrive as
// "?". The test is skipped where no such locale can be found.
TEST(Environment, StandardOutputUnderKoi8) {
  std::string why;
  const auto koi8 = testing::FindKoi8Locale(why);
  if (!koi8) GTEST_SKIP() << "SKIPPED: no KOI8-R locale: " << why;
  ScopedLocale locale(koi8->Name, koi8->LocalePath);
  TestDirectory dir;
  {
    CapturedStream out(STDOUT_FILENO, dir / "out");
    WriteStandardOutput("Привет Ї\n"_oem);
  }
  EXPECT_EQ(ReadRaw(dir / "out"), "\xF0\xD2\xC9\xD7\xC5\xD4 ?\n");
}

TEST(Environment, TerminalNeedsBothStreamsAndTerm) {
  // A pseudo-terminal stands in for a real one, so the test also works where the test program has
  // no terminal. O_NOCTTY keeps it from becoming the controlling terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
    GTEST_SKIP() << "SKIPPED: no pseudo-terminal here";
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  const int saved_in = dup(STDIN_FILENO), saved_out = dup(STDOUT_FILENO);
  // The answers are collected here and checked only after the streams are restored; otherwise a
  // failure message would go to the pseudo-terminal or to /dev/null.
  bool with_term, with_empty_term, without_term, output_redirected;
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  {
    ScopedEnvironment term("TERM", "xterm");
    with_term = HasTerminal();
  }
  {
    ScopedEnvironment term("TERM", "");
    with_empty_term = HasTerminal();
  }
  {
    ScopedEnvironment term("TERM", nullptr);
    without_term = HasTerminal();
  }
  {
    ScopedEnvironment term("TERM", "xterm");
    const int null = open("/dev/null", O_WRONLY);
    // Standard input is still the terminal here, so only the redirected output can make the answer
    // false.
    dup2(null, STDOUT_FILENO);
    close(null);
    output_redirected = HasTerminal();
  }
  dup2(saved_in, STDIN_FILENO);
  dup2(saved_out, STDOUT_FILENO);
  close(saved_in);
  close(saved_out);
  close(terminal);
  close(master);
  EXPECT_TRUE(with_term);
  EXPECT_FALSE(with_empty_term);
  EXPECT_FALSE(without_term);
  EXPECT_FALSE(output_redirected);
}

TEST(OperatingSystemName, NamesTheKernelAndItsRelease) {
  const SystemVersion version = OperatingSystem();
  EXPECT_EQ(version.Name, "Linux");
  EXPECT_GE(version.Major, 2);
  EXPECT_GE(version.Minor, 0);
}

}  // namespace
}  // namespace arbolet::platform
