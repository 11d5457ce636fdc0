/*
 * Tests creating, copying and moving of new files in a fresh TestDirectory. The Raw helpers set up
 * and inspect the directory, while FileExists shows what the platform layer itself believes about
 * it. Comparing the full list of names is the recurring check: it proves both that nobody's file
 * was replaced and that no temporary file stayed behind. Refusals are tested for names in the same
 * and in other letters, and failures must leave the directory as it was.
 */
#include "platform/new_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/disk_sync.h"
#include "platform/file_system.h"
#include "platform/test_directory.h"

namespace arbolet::platform {
namespace {

using testing::ExistsRaw;
using testing::NamesRaw;
using testing::ReadRaw;
using testing::TestDirectory;
using testing::WriteRaw;

class NewFile : public ::testing::Test {
 protected:
  // Starts each test without directory listings remembered from an earlier one.
  void SetUp() override { ForgetDirectoryCache(); }
  TestDirectory dir_;
};

TEST_F(NewFile, CreatesTheFileWholeAndLeavesNothingElse) {
  const std::string bytes(100000, 'm');
  EXPECT_EQ(CreateNewFile(dir_ / "2.msg", bytes), NewFileResult::kCreated);
  EXPECT_EQ(ReadRaw(dir_ / "2.msg"), bytes);
  // The exact list would also show a temporary file that was not removed.
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"2.msg"}));
  // The listing of the run knows the new file.
  EXPECT_TRUE(FileExists(dir_ / "2.MSG"));
}

TEST_F(NewFile, NeverReplacesAFileOfTheSameNameInAnyLetterCase) {
  WriteRaw(dir_ / "3.msg", "theirs");
  // On a file system that tells letter case apart, link() would accept 4.msg beside 4.MSG, so only
  // the lookup before it can refuse this one.
  WriteRaw(dir_ / "4.MSG", "theirs too");
  EXPECT_EQ(CreateNewFile(dir_ / "3.msg", "ours"), NewFileResult::kNameTaken);
  EXPECT_EQ(CreateNewFile(dir_ / "4.msg", "ours"), NewFileResult::kNameTaken);
  EXPECT_EQ(ReadRaw(dir_ / "3.msg"), "theirs");
  EXPECT_EQ(ReadRaw(dir_ / "4.MSG"), "theirs too");
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"3.msg", "4.MSG"}));
}

TEST_F(NewFile, ANameTakenAfterTheListingWasReadIsStillTaken) {
  // The run's listing was read before the other program wrote its file.
  EXPECT_FALSE(FileExists(dir_ / "5.msg"));
  // The file appears after FileExists looked for it, so an answer remembered from that call must
  // not decide the result.
  WriteRaw(dir_ / "5.msg", "theirs");
  EXPECT_EQ(CreateNewFile(dir_ / "5.msg", "ours"), NewFileResult::kNameTaken);
  EXPECT_EQ(ReadRaw(dir_ / "5.msg"), "theirs");
}

TEST_F(NewFile, ADirectoryThatIsMissingOrNoDirectoryFails) {
  EXPECT_EQ(CreateNewFile(dir_ / "missing/6.msg", "ours"), NewFileResult::kFailed);
  WriteRaw(dir_ / "file", "x");
  // Here the directory part names a regular file, which must be kFailed and not kNameTaken.
  EXPECT_EQ(CreateNewFile(dir_ / "file/6.msg", "ours"), NewFileResult::kFailed);
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"file"}));
}

TEST_F(NewFile, AFileLeftForALaterFlushIsCreatedWholeAllTheSame) {
  EXPECT_EQ(CreateNewFile(dir_ / "a.tic", "Area X\r\n", Durability::kLater), NewFileResult::kCreated);
  // The first file holds its name at once; kLater puts off only the syncing.
  EXPECT_EQ(CreateNewFile(dir_ / "A.TIC", "other", Durability::kLater), NewFileResult::kNameTaken);
  EXPECT_EQ(ReadRaw(dir_ / "a.tic"), "Area X\r\n");
  EXPECT_TRUE(FlushFileSystem(dir_.Path()));
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"a.tic"}));
}

TEST_F(NewFile, ACopyKeepsTheBytesTheTimeAndThePermissions) {
  // More than four copy blocks of 65536 bytes, with 37856 left over, so the copy loop has to join
  // full blocks and a partial one.
  const std::string bytes(300000, 'q');
  WriteRaw(dir_ / "src.zip", bytes);
  // With a set time on the source, a copy stamped with the moment of copying fails the comparison
  // below.
  ASSERT_TRUE(SetFileTime(dir_ / "src.zip", (23u << 25) | (2u << 21) | (5u << 16) | (12u << 11)));
  // 0640 gives others no access, so a copy left with the common 0644 would be noticed.
  ASSERT_EQ(chmod((dir_ / "src.zip").c_str(), 0640), 0);
  ASSERT_EQ(mkdir((dir_ / "in").c_str(), 0755), 0);
  EXPECT_EQ(CopyToNewFile(dir_ / "SRC.ZIP", dir_ / "in/src.zip"), NewFileResult::kCreated);
  EXPECT_EQ(ReadRaw(dir_ / "in/src.zip"), bytes);
  struct stat source, copy;
  ASSERT_EQ(stat((dir_ / "src.zip").c_str(), &source), 0);
  ASSERT_EQ(stat((dir_ / "in/src.zip").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mtime, source.st_mtime);
  EXPECT_EQ(copy.st_mode & 0777, 0640u);
  // A second copy under the name in other letters is refused.
  EXPECT_EQ(CopyToNewFile(dir_ / "src.zip", dir_ / "in/SRC.zip"), NewFileResult::kNameTaken);
  EXPECT_EQ(NamesRaw(dir_ / "in"), std::vector<std::string>{"src.zip"});
}

TEST_F(NewFile, OnlyARegularFileIsCopied) {
  ASSERT_EQ(mkdir((dir_ / "sub").c_str(), 0755), 0);
  // On POSIX a directory can be opened for reading and is refused only once the temporary file
  // exists, so the list of names below also checks that this file was discarded.
  EXPECT_EQ(CopyToNewFile(dir_ / "sub", dir_ / "copy"), NewFileResult::kFailed);
  EXPECT_EQ(CopyToNewFile(dir_ / "none.zip", dir_ / "copy"), NewFileResult::kFailed);
  EXPECT_FALSE(ExistsRaw(dir_ / "copy"));
  EXPECT_EQ(NamesRaw(dir_.Path()), std::vector<std::string>{"sub"});
}

TEST_F(NewFile, AMoveTakesTheFileToAFreeNameOnlyAndKeepsItsTime) {
  // area1 holds the source, area2 a file in the way, and area3 is free.
  for (const char* area : {"area1", "area2", "area3"}) ASSERT_EQ(mkdir((dir_ / area).c_str(), 0755), 0);
  WriteRaw(dir_ / "area1/report.zip", "report");
  ASSERT_TRUE(SetFileTime(dir_ / "area1/report.zip", (23u << 25) | (2u << 21) | (5u << 16) | (12u << 11)));
  struct stat before;
  ASSERT_EQ(stat((dir_ / "area1/report.zip").c_str(), &before), 0);
  WriteRaw(dir_ / "area2/REPORT.ZIP", "theirs");
  // A file of that name in other letters stands in the way: nothing moves.
  EXPECT_EQ(MoveToNewFile(dir_ / "area1/REPORT.zip", dir_ / "area2/report.zip"), NewFileResult::kNameTaken);
  EXPECT_EQ(ReadRaw(dir_ / "area1/report.zip"), "report");
  EXPECT_EQ(ReadRaw(dir_ / "area2/REPORT.ZIP"), "theirs");
  // The source is found although its name on disk is report.zip, and the new file takes its
  // spelling from the destination.
  EXPECT_EQ(MoveToNewFile(dir_ / "area1/REPORT.zip", dir_ / "area3/report.zip"), NewFileResult::kCreated);
  EXPECT_FALSE(ExistsRaw(dir_ / "area1/report.zip"));
  EXPECT_EQ(ReadRaw(dir_ / "area3/report.zip"), "report");
  struct stat after;
  ASSERT_EQ(stat((dir_ / "area3/report.zip").c_str(), &after), 0);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  // The run's listings follow the move.
  EXPECT_FALSE(FileExists(dir_ / "area1/report.zip"));
  EXPECT_TRUE(FileExists(dir_ / "area3/REPORT.ZIP"));
}

TEST_F(NewFile, AMoveOfAMissingFileOrOfADirectoryFailsAndLeavesAllAsItWas) {
  ASSERT_EQ(mkdir((dir_ / "sub").c_str(), 0755), 0);
  // The source is checked before the destination, so a directory fails even though the new name is
  // free.
  EXPECT_EQ(MoveToNewFile(dir_ / "sub", dir_ / "moved"), NewFileResult::kFailed);
  EXPECT_EQ(MoveToNewFile(dir_ / "none.zip", dir_ / "moved"), NewFileResult::kFailed);
  EXPECT_EQ(NamesRaw(dir_.Path()), std::vector<std::string>{"sub"});
}

TEST_F(NewFile, SyncingNeedsAnExistingPath) {
  EXPECT_TRUE(SyncDirectory(dir_.Path()));
  EXPECT_FALSE(SyncDirectory(dir_ / "none"));
  WriteRaw(dir_ / "f", "x");
  // The file is named f; SyncFile has to find it in other letters.
  EXPECT_TRUE(SyncFile(dir_ / "F"));
  EXPECT_FALSE(SyncFile(dir_ / "none"));
  EXPECT_FALSE(FlushFileSystem(dir_ / "none"));
}

}  // namespace
}  // namespace arbolet::platform
