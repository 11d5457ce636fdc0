/*
 * Runs the file operations against real files in a temporary directory. Each test has a TempDir of
 * its own, so no test depends on files left by another. Results are checked both by the returned
 * flag and by what is on disk afterwards, and several calls use another letter case than the file
 * was written with.
 */
#include "shell/file_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/environment.h"
#include "shell/test_support.h"

namespace arbolet {
namespace {

using testing_support::TempDir;

TEST(DeleteFileForced, DeletesExistingFilesInAnyLetterCaseOnly) {
  TempDir dir;
  dir.Write("FILE.ZIP", "x");
  EXPECT_TRUE(DeleteFileForced(dir.File("file.zip")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("FILE.ZIP")));
  // The same call now fails because the first one removed the file.
  EXPECT_FALSE(DeleteFileForced(dir.File("file.zip")));
  dir.Write("ro.txt", "x");
  std::filesystem::permissions(dir.File("ro.txt"), std::filesystem::perms::owner_read);
  EXPECT_TRUE(DeleteFileForced(dir.File("ro.txt")));  // read-only does not protect it
}

TEST(MoveFileReplacing, ReplacesTheDestination) {
  TempDir dir;
  dir.Write("new.txt", "new");
  dir.Write("old.txt", "old");
  EXPECT_TRUE(MoveFileReplacing(dir.File("new.txt"), dir.File("old.txt")));
  EXPECT_EQ(dir.Read("old.txt"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.txt")));
  // The source was moved away above, so this is the case of a missing source.
  EXPECT_FALSE(MoveFileReplacing(dir.File("new.txt"), dir.File("other.txt")));
}

TEST(CopyFileReplacing, OverwritesTheDestinationAndKeepsTheSource) {
  TempDir dir;
  dir.Write("a.txt", "contents");
  // Longer than the source, so a copy that did not truncate the destination would leave a visible
  // tail.
  dir.Write("b.txt", "older and longer contents");
  EXPECT_TRUE(CopyFileReplacing(dir.File("a.txt"), dir.File("b.txt")));
  EXPECT_EQ(dir.Read("b.txt"), "contents");
  EXPECT_EQ(dir.Read("a.txt"), "contents");
  EXPECT_FALSE(CopyFileReplacing(dir.File("missing.txt"), dir.File("c.txt")));
}

TEST(SetFileTime, SetsTheModificationTimeThatIsReadBack) {
  TempDir dir;
  dir.Write("a.txt", "x");
  // Year since 1980, month, day, hour, minute and halved seconds: 23 gives 2003 and 16 gives 32
  // seconds.
  const std::uint32_t time = 23u << 25 | 2u << 21 | 5u << 16 | 14u << 11 | 7u << 5 | 16u;  // 2003-02-05 14:07:32
  EXPECT_TRUE(SetFileTime(dir.File("A.TXT"), time));
  const std::optional<platform::FileInfo> info = platform::GetFileInfo(dir.File("a.txt"));
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Time, time);
  EXPECT_FALSE(SetFileTime(dir.File("missing.txt"), time));
}

TEST(ShortName, OnlyALongNameHasAnAliasAndOnlyWhereTheSystemMakesThem) {
  TempDir dir;
  // Filled beforehand to show that a call without an alias empties the string.
  std::string short_name = "unchanged";
  const bool aliased = ShortName(dir.Write("A Long Name.text", "x"), short_name);
  if (platform::kPlatformTag == "[Linux]") {
    EXPECT_FALSE(aliased);
    EXPECT_TRUE(short_name.empty());
  } else {
    EXPECT_TRUE(aliased);
    // Eight characters, a dot and three more make 12.
    EXPECT_LE(short_name.size(), 12u);
  }
  EXPECT_FALSE(ShortName(dir.Write("SHORT.TXT", "x"), short_name));
  EXPECT_TRUE(short_name.empty());
}

}  // namespace
}  // namespace arbolet
