#include "platform/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/file_system.h"
#include "platform/test_directory.h"
#include "text/error.h"

namespace arbolet::platform {
namespace {

using testing::ExistsRaw;
using testing::NamesRaw;
using testing::ReadRaw;
using testing::TestDirectory;
using testing::WriteRaw;

class Replacement : public ::testing::Test {
 protected:
  void SetUp() override { ForgetDirectoryCache(); }
  std::string At(std::string_view name) const { return dir_ / name; }

  TestDirectory dir_;
};

TEST_F(Replacement, CommitPutsTheNewContentsInPlace) {
  WriteRaw(At("files.bbs"), "old contents, longer than the new");
  ReplaceFileContents(At("files.bbs"), "new");
  EXPECT_EQ(ReadRaw(At("files.bbs")), "new");
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"files.bbs"}));
}

TEST_F(Replacement, TheOldFileStaysUntouchedUntilTheRename) {
  WriteRaw(At("files.bbs"), "old");
  ReplacementFile file(At("files.bbs"));
  file.Write(std::string(200000, 'n'));  // more than one buffer's worth
  EXPECT_EQ(ReadRaw(At("files.bbs")), "old");
  bool called = false;
  file.Commit([&] {
    called = true;
    // The moment to rotate backups: the new file is complete, the old one
    // still in place.
    EXPECT_EQ(ReadRaw(At("files.bbs")), "old");
    EXPECT_EQ(NamesRaw(dir_.Path()).size(), 2u);
    EXPECT_TRUE(MoveFileReplacing(At("files.bbs"), At("files.ba1")));
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(ReadRaw(At("files.bbs")), std::string(200000, 'n'));
  EXPECT_EQ(ReadRaw(At("files.ba1")), "old");
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"files.ba1", "files.bbs"}));
}

TEST_F(Replacement, AnExceptionBeforeCommitKeepsTheOldContents) {
  WriteRaw(At("FileArea.Ctl"), "old");
  try {
    ReplacementFile file(At("FileArea.Ctl"));
    file.Write("half of the new");
    throw std::runtime_error("writer failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(ReadRaw(At("FileArea.Ctl")), "old");
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"FileArea.Ctl"}));
}

TEST_F(Replacement, AFailingBackupRotationKeepsTheOldContents) {
  WriteRaw(At("files.bbs"), "old");
  ReplacementFile file(At("files.bbs"));
  file.Write("new");
  EXPECT_THROW(file.Commit([] { throw IoError("rotation failed"); }), IoError);
  EXPECT_EQ(ReadRaw(At("files.bbs")), "old");
}

TEST_F(Replacement, ACrashLeavesTheOldFileWhole) {
  WriteRaw(At("arbolet.Cfg"), "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Dies in the middle of writing, with no destructor run.
    ReplacementFile* file = new ReplacementFile(At("arbolet.Cfg"));
    file->Write(std::string(100000, 'n'));
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(ReadRaw(At("arbolet.Cfg")), "old");
}

TEST_F(Replacement, TheFileThatTheDirectoryHoldsInOtherCaseIsReplaced) {
  WriteRaw(At("files.bbs"), "old");
  ReplacementFile file(At("FILES.BBS"));
  EXPECT_EQ(file.Path(), At("files.bbs"));
  file.Write("new");
  file.Commit();
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"files.bbs"}));
  EXPECT_EQ(ReadRaw(At("files.bbs")), "new");
}

TEST_F(Replacement, PermissionsOfTheOldFileAreKept) {
  WriteRaw(At("list.txt"), "old");
  ASSERT_EQ(chmod(At("list.txt").c_str(), 0640), 0);
  ReplaceFileContents(At("list.txt"), "new");
  struct stat status;
  ASSERT_EQ(stat(At("list.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(Replacement, ANewFileGetsTheUsualPermissions) {
  const mode_t mask = umask(022);
  ReplaceFileContents(At("New.Txt"), "");
  umask(mask);
  struct stat status;
  ASSERT_EQ(stat(At("New.Txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
  EXPECT_EQ(ReadRaw(At("New.Txt")), "");
}

TEST_F(Replacement, AMissingDirectoryRaisesWithTheReason) {
  try {
    ReplacementFile file(At("missing/files.bbs"));
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Text(), At("missing/files.bbs") + ": " + std::strerror(ENOENT));
  }
}

TEST_F(Replacement, ALongNameStillGetsATemporaryBesideIt) {
  const std::string name(250, 'n');
  ReplaceFileContents(At(name), "long");
  EXPECT_EQ(ReadRaw(At(name)), "long");
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{name}));
}

}  // namespace
}  // namespace arbolet::platform
