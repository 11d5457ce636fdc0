/*
 * Makes real private directories inside a test directory and checks their names, their mode and
 * what is left once they are gone. The fixture supplies the parent directory and clears the
 * directory cache before each test. Where removal is the point, the object lives in an inner
 * block, and the names in the parent are compared after that block has ended.
 */
#include "platform/private_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_system.h"
#include "platform/test_directory.h"
#include "text/error.h"

namespace arbolet::platform {
namespace {

using testing::NamesRaw;
using testing::ReadRaw;
using testing::TestDirectory;
using testing::WriteRaw;

class PrivateDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { ForgetDirectoryCache(); }
  std::string At(std::string_view name) const { return dir_ / name; }

  TestDirectory dir_;
};

TEST_F(PrivateDirectoryTest, EachIsFreshEmptyAndOnlyTheOwners) {
  const PrivateDirectory first(dir_.Path());
  // The sweep made for the second meets the first, whose owner is this process, and leaves it.
  // Number 0 is then taken, so this name ends in ".1.dir".
  const PrivateDirectory second(dir_.Path());
  EXPECT_NE(first.Path(), second.Path());
  for (const PrivateDirectory* work : {&first, &second}) {
    // Searching backwards from position 0 can match at the start alone, so this is a test for a
    // prefix.
    EXPECT_EQ(work->Path().rfind(dir_.Path() + "/", 0), 0u) << work->Path();
    EXPECT_TRUE(NamesRaw(work->Path()).empty());
    struct stat status;
    ASSERT_EQ(lstat(work->Path().c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
  }
}

TEST_F(PrivateDirectoryTest, ARelativeParentGivesAnAbsolutePath) {
  const std::string previous = CurrentDirectory();
  ASSERT_TRUE(SetCurrentDirectory(dir_.Path()));
  ASSERT_EQ(mkdir("Sub", 0700), 0);
  {
    // The directory on disk is "Sub", so "sub" here and "SUB" below also check that a parent is
    // found in any letter case.
    const PrivateDirectory work("sub/..");
    EXPECT_EQ(work.Path().rfind(dir_.Path() + "/.arbolet.", 0), 0u) << work.Path();
    const PrivateDirectory inner("SUB");
    EXPECT_EQ(inner.Path().rfind(dir_.Path() + "/Sub/.arbolet.", 0), 0u) << inner.Path();
  }
  ASSERT_TRUE(SetCurrentDirectory(previous));
  EXPECT_EQ(NamesRaw(dir_.Path()), std::vector<std::string>{"Sub"});
  EXPECT_TRUE(NamesRaw(At("Sub")).empty());
}

TEST_F(PrivateDirectoryTest, EverythingInItGoesWithItAndNothingOutside) {
  WriteRaw(At("outside.txt"), "outside");
  ASSERT_EQ(mkdir(At("kept").c_str(), 0700), 0);
  WriteRaw(At("kept/file"), "kept");
  {
    const PrivateDirectory work(dir_.Path());
    const std::string w = work.Path();
    // What an archiver may leave: nested directories, a directory it made
    // read-only, links to files and directories outside, a FIFO.
    ASSERT_EQ(mkdir((w + "/cc").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((w + "/cc/dd").c_str(), 0700), 0);
    WriteRaw(w + "/cc/dd/FILE_ID.DIZ", "deep");
    WriteRaw(w + "/FILE_ID.DIZ", "top");
    ASSERT_EQ(mkdir((w + "/locked").c_str(), 0700), 0);
    WriteRaw(w + "/locked/inside", "x");
    // Mode 0500 lets an ordinary owner list the directory but not delete from it, so write
    // permission has to come back before "inside" can go.
    ASSERT_EQ(chmod((w + "/locked").c_str(), 0500), 0);
    ASSERT_EQ(symlink(At("outside.txt").c_str(), (w + "/link").c_str()), 0);
    // A removal that followed this link would delete "kept/file", which the last check reads.
    ASSERT_EQ(symlink(At("kept").c_str(), (w + "/cc/dirlink").c_str()), 0);
    ASSERT_EQ(mkfifo((w + "/fifo").c_str(), 0600), 0);
  }
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"kept", "outside.txt"}));
  EXPECT_EQ(ReadRaw(At("outside.txt")), "outside");
  EXPECT_EQ(ReadRaw(At("kept/file")), "kept");
}

TEST_F(PrivateDirectoryTest, AMissingParentRaisesWithTheReason) {
  try {
    const PrivateDirectory work(At("missing"));
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Text(), At("missing") + ": " + std::strerror(ENOENT));
  }
}

// The child leaves by _exit, which skips the exit handlers it inherited from the test program. It
// must be waited for: until then its id still exists, and ProcessRuns would call it running.
pid_t DeadProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

TEST_F(PrivateDirectoryTest, TheLeftoversOfADeadRunGoWhenTheNextIsMade) {
  const std::string dead = At(".arbolet." + std::to_string(DeadProcess()) + ".0.dir");
  // The parent process serves as another run that is still alive: its id is not ours, so only
  // ProcessRuns keeps this directory from the sweep.
  const std::string alive = At(".arbolet." + std::to_string(getppid()) + ".0.dir");
  for (const std::string& leftover : {dead, alive}) {
    ASSERT_EQ(mkdir(leftover.c_str(), 0700), 0);
    WriteRaw(leftover + "/FILE_ID.DIZ", "left");
  }
  WriteRaw(At("FILE_ID.DIZ"), "not ours");
  { const PrivateDirectory work(dir_.Path()); }
  EXPECT_EQ(NamesRaw(dir_.Path()),
            (std::vector<std::string>{alive.substr(dir_.Path().size() + 1), "FILE_ID.DIZ"}));
}

}  // namespace
}  // namespace arbolet::platform
