/*
 * Checks that replacing a file gives either the whole new contents or the untouched old ones, and
 * leaves no temporary file behind. Most tests write an old file with raw calls, replace it through
 * ReplacementFile or ReplaceFileContents, then read the contents and list the directory again.
 * Further groups cover links, devices and pipes, system calls made to fail in a child process, and
 * the temporary files that a killed run leaves. The listing matters as much as the contents, since
 * a forgotten temporary file shows only there.
 */
#include "platform/replacement_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/failing_system_calls.h"
#include "platform/file_system.h"
#include "platform/test_directory.h"
#include "text/error.h"

namespace arbolet::platform {
namespace {

using testing::ExistsRaw;
using testing::RunWithFailingCalls;
using testing::NamesRaw;
using testing::ReadRaw;
using testing::TestDirectory;
using testing::WriteRaw;

// Each test gets its own fixture and so its own directory, which lets it compare the complete list
// of names.
class Replacement : public ::testing::Test {
 protected:
  void SetUp() override { ForgetDirectoryCache(); }
  std::string At(std::string_view name) const { return dir_ / name; }

  TestDirectory dir_;
};

TEST_F(Replacement, CommitPutsTheNewContentsInPlace) {
  // The old text is the longer one, so an overwrite that did not cut the file would leave its tail
  // behind the new text.
  WriteRaw(At("files.bbs"), "old contents, longer than the new");
  ReplaceFileContents(At("files.bbs"), "new");
  EXPECT_EQ(ReadRaw(At("files.bbs")), "new");
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"files.bbs"}));
}

TEST_F(Replacement, TheOldFileStaysUntouchedUntilTheRename) {
  WriteRaw(At("files.bbs"), "old");
  ReplacementFile file(At("files.bbs"));
  // Write flushes once its buffer holds 65536 bytes; these 200000 therefore reach the temporary
  // file at once, and the old file must still read whole.
  file.Write(std::string(200000, 'n'));  // more than one buffer's worth
  EXPECT_EQ(ReadRaw(At("files.bbs")), "old");
  bool called = false;
  file.Commit([&] {
    called = true;
    // The moment to rotate backups: the new file is complete, the old one
    // still in place.
    EXPECT_EQ(ReadRaw(At("files.bbs")), "old");
    // The two names are the old file and the temporary one.
    EXPECT_EQ(NamesRaw(dir_.Path()).size(), 2u);
    // The rotation takes the old file away, so the rename that follows finds its name free and
    // must work just as well as over an existing file.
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
    // The object lives inside the try block, so its destructor has closed and removed the
    // temporary file before the checks below.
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
  // before_rename throws out of Commit while the object still holds its descriptor and temporary
  // path. The destructor clears them up at the end of the test, which is why the directory is not
  // listed here.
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
    // More than one buffer's worth, so part of the new file is really on its way to the disk when
    // the child ends.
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
  // The constructor has already settled on the existing spelling; the rename then replaces that
  // file instead of adding a FILES.BBS beside it.
  EXPECT_EQ(file.Path(), At("files.bbs"));
  file.Write("new");
  file.Commit();
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"files.bbs"}));
  EXPECT_EQ(ReadRaw(At("files.bbs")), "new");
}

TEST_F(Replacement, PermissionsOfTheOldFileAreKept) {
  WriteRaw(At("list.txt"), "old");
  // 0640 differs from the 0644 that a new file gets under the usual mask of 022, so the mode must
  // come from the old file.
  ASSERT_EQ(chmod(At("list.txt").c_str(), 0640), 0);
  ReplaceFileContents(At("list.txt"), "new");
  struct stat status;
  ASSERT_EQ(stat(At("list.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(Replacement, ANewFileGetsTheUsualPermissions) {
  // The mask is fixed so that the result is known: 0666 without 022 gives 0644. It belongs to the
  // whole process and is put back before any check can end the test.
  const mode_t mask = umask(022);
  ReplaceFileContents(At("New.Txt"), "");
  umask(mask);
  struct stat status;
  ASSERT_EQ(stat(At("New.Txt").c_str(), &status), 0);
  // The wider mask also shows the set-user, set-group and sticky bits, none of which may be set.
  EXPECT_EQ(status.st_mode & 07777, 0644u);
  EXPECT_EQ(ReadRaw(At("New.Txt")), "");
}

TEST_F(Replacement, AMissingDirectoryRaisesWithTheReason) {
  try {
    // The error comes from the constructor, before any byte is written, and names the path as
    // asked for, not a temporary file.
    ReplacementFile file(At("missing/files.bbs"));
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Text(), At("missing/files.bbs") + ": " + std::strerror(ENOENT));
  }
}

TEST_F(Replacement, ALongNameStillGetsATemporaryBesideIt) {
  // Common file systems allow 255 bytes in a name. A dot, these 250 bytes, a process number, a
  // counter and ".tmp" would exceed that, so the temporary name cannot hold the whole name.
  const std::string name(250, 'n');
  ReplaceFileContents(At(name), "long");
  EXPECT_EQ(ReadRaw(At(name)), "long");
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{name}));
}


// -- links and special files -------------------------------------------------

std::string LinkTarget(const std::string& link) {
  char buffer[4096];
  const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
  // readlink adds no terminating zero, so the string is built from the returned length. A failure,
  // as for a path that is no link, gives an empty string.
  return length < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

bool IsLink(const std::string& path) {
  struct stat status;
  // lstat looks at the link itself; stat would follow it and never report one.
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

TEST_F(Replacement, ALinkStaysALinkAndItsTargetGetsTheNewContents) {
  ASSERT_EQ(mkdir(At("shared").c_str(), 0777), 0);
  WriteRaw(At("shared/files.bbs"), "old");
  // A relative link, and a link to that link.
  ASSERT_EQ(symlink("shared/files.bbs", At("files.bbs").c_str()), 0);
  ASSERT_EQ(symlink(At("files.bbs").c_str(), At("again.bbs").c_str()), 0);
  ReplaceFileContents(At("files.bbs"), "new");
  EXPECT_TRUE(IsLink(At("files.bbs")));
  EXPECT_EQ(LinkTarget(At("files.bbs")), "shared/files.bbs");
  EXPECT_EQ(ReadRaw(At("shared/files.bbs")), "new");
  // The name is first matched in other letters, then two links are followed: again.bbs to
  // files.bbs to shared/files.bbs. Both links must survive.
  ReplaceFileContents(At("AGAIN.BBS"), "newer");
  EXPECT_TRUE(IsLink(At("again.bbs")));
  EXPECT_TRUE(IsLink(At("files.bbs")));
  EXPECT_EQ(ReadRaw(At("shared/files.bbs")), "newer");
  // The temporary file went beside the target and left nothing anywhere.
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"again.bbs", "files.bbs", "shared"}));
  EXPECT_EQ(NamesRaw(At("shared")), std::vector<std::string>{"files.bbs"});
}

TEST_F(Replacement, ALinkToAFileNotThereYetCreatesIt) {
  ASSERT_EQ(mkdir(At("shared").c_str(), 0777), 0);
  // The link leads to a name that does not exist in a directory that does, so the file must be
  // created there and not in place of the link.
  ASSERT_EQ(symlink("shared/list.txt", At("list.txt").c_str()), 0);
  ReplaceFileContents(At("list.txt"), "first");
  EXPECT_TRUE(IsLink(At("list.txt")));
  EXPECT_EQ(ReadRaw(At("shared/list.txt")), "first");
}

TEST_F(Replacement, ALinkThatLeadsInACircleIsAnError) {
  // a leads to b and b back to a, so there is no file to replace and the system's own limit on
  // links gives the reason.
  ASSERT_EQ(symlink("b", At("a").c_str()), 0);
  ASSERT_EQ(symlink("a", At("b").c_str()), 0);
  try {
    ReplaceFileContents(At("a"), "x");
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Text(), At("a") + ": " + std::strerror(ELOOP));
  }
  EXPECT_EQ(LinkTarget(At("a")), "b");
}

TEST_F(Replacement, ADeviceIsWrittenInPlaceNeverReplaced) {
  // A null device of the test's own where the system lets it make one (so
  // that a fault here can never harm the machine's /dev/null), else the
  // machine's, which only root could rename over.
  std::string device = At("null");
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) device = "/dev/null";
  // Through a link, as a sysop points a list he does not want.
  ASSERT_EQ(symlink(device.c_str(), At("AllFiles.Txt").c_str()), 0);
  ReplacementFile file(At("AllFiles.Txt"));
  // The bytes go straight to the device, as there is no temporary file; Commit then only flushes
  // and closes.
  file.Write(std::string(200000, 'n'));
  bool called = false;
  file.Commit([&] { called = true; });
  EXPECT_FALSE(called) << "a device has no old contents to back up";
  EXPECT_EQ(LinkTarget(At("AllFiles.Txt")), device);
  struct stat status;
  // Had the new file been renamed over the device, lstat would now report a regular file.
  ASSERT_EQ(lstat(device.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  // Named directly, it is written in place just the same.
  ReplaceFileContents(device, "more");
  ASSERT_EQ(lstat(device.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  std::vector<std::string> expected = {"AllFiles.Txt"};
  // The device lies in the test directory only when mknod succeeded; the names are listed in
  // sorted order.
  if (device != "/dev/null") expected.push_back("null");
  EXPECT_EQ(NamesRaw(dir_.Path()), expected);
}

TEST_F(Replacement, AFifoIsWrittenInPlaceWhenSomeoneReadsIt) {
  ASSERT_EQ(mkfifo(At("list.fifo").c_str(), 0600), 0);
  // Nobody reads it: the write is refused at once instead of hanging.
  EXPECT_THROW(ReplacementFile file(At("list.fifo")), IoError);
  // O_NONBLOCK lets this open return although no writer is there yet. With a reader present the
  // replacement can open the other end, and the few bytes wait in the pipe until they are read.
  const int reader = open(At("list.fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ReplaceFileContents(At("list.fifo"), "through the pipe");
  char buffer[64] = {};
  // "through the pipe" is 16 bytes long; the zeros already in the buffer end the string for the
  // next check.
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 16);
  EXPECT_EQ(std::string(buffer), "through the pipe");
  close(reader);
  struct stat status;
  ASSERT_EQ(lstat(At("list.fifo").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(NamesRaw(dir_.Path()), std::vector<std::string>{"list.fifo"});
}

TEST_F(Replacement, ADirectoryIsRefusedAndKept) {
  ASSERT_EQ(mkdir(At("files.bbs").c_str(), 0777), 0);
  // A file inside shows that the directory was neither emptied nor moved aside.
  WriteRaw(At("files.bbs/inside"), "kept");
  try {
    ReplaceFileContents(At("files.bbs"), "x");
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Text(), At("files.bbs") + ": " + std::strerror(EISDIR));
  }
  EXPECT_EQ(ReadRaw(At("files.bbs/inside")), "kept");
  EXPECT_EQ(NamesRaw(dir_.Path()), std::vector<std::string>{"files.bbs"});
}

TEST_F(Replacement, ACopyOntoALinkGoesToItsTarget) {
  WriteRaw(At("source"), "copied");
  WriteRaw(At("target"), "old");
  ASSERT_EQ(symlink("target", At("files.ba1").c_str()), 0);
  // A copy follows the same rule for links as a replacement: the bytes go to the target and the
  // link stays.
  EXPECT_TRUE(CopyFileReplacing(At("source"), At("files.ba1")));
  EXPECT_TRUE(IsLink(At("files.ba1")));
  EXPECT_EQ(ReadRaw(At("target")), "copied");
}

// -- failures of the last steps ----------------------------------------------

// In a child whose `operations` fail with EIO: 0 when the replacement raised
// IoError and left the old contents whole, else a code that says what went
// wrong.
int ReplacementUnder(std::initializer_list<testing::FileOperation> operations, const std::string& path) {
  // Code 1 means that no error was raised, 2 that one was raised but the old contents are gone.
  // The check compares with "old", so the caller must have written just that.
  return RunWithFailingCalls(operations, EIO, [&] {
    try {
      ReplaceFileContents(path, "new");
    } catch (const IoError&) {
      return ReadRaw(path) == "old" ? 0 : 2;
    }
    return 1;
  });
}

TEST_F(Replacement, AFailedChmodOfTheNewFileFailsTheReplacement) {
  WriteRaw(At("list.txt"), "old");
  ASSERT_EQ(chmod(At("list.txt").c_str(), 0640), 0);
  // The permissions are taken over in the constructor, so the replacement fails before any new
  // byte is written. Going on would give the list to readers the old mode kept out.
  EXPECT_EQ(ReplacementUnder({testing::FileOperation::kChangingMode}, At("list.txt")), 0);
  EXPECT_EQ(ReadRaw(At("list.txt")), "old");
}

TEST_F(Replacement, AFailedCloseOfTheNewFileFailsTheReplacement) {
  WriteRaw(At("list.txt"), "old");
  // The new file is closed only after its sync, and a close can still report a write that failed;
  // the rename must not follow it.
  EXPECT_EQ(ReplacementUnder({testing::FileOperation::kClosing}, At("list.txt")), 0);
  EXPECT_EQ(ReadRaw(At("list.txt")), "old");
}

// -- what a killed run left --------------------------------------------------

pid_t DeadProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  // Waiting removes the ended child from the process table; until then its number would still
  // count as a running process.
  waitpid(child, &status, 0);
  return child;
}

TEST_F(Replacement, TemporariesOfADeadRunGoWhenTheDirectoryIsFirstWrittenInARun) {
  const std::string dead = std::to_string(DeadProcess());
  // The parent is certainly running during the test and is not this process, so it stands for
  // another run at work.
  const std::string alive = std::to_string(getppid());
  // The pattern is a dot, the file's name, the process number, a counter and ".tmp". The name may
  // hold dots of its own, as in ".a.b.c.".
  const std::vector<std::string> stale = {
      ".files.bbs." + dead + ".0.tmp", ".FileArea.Ctl." + dead + ".17.tmp",
      ".a.b.c." + dead + ".3.tmp"};
  // Each of the others breaks the pattern in one point: a counter that is no number, an ending in
  // capitals, no leading dot, an empty file name, or no process number at all.
  const std::vector<std::string> kept = {
      ".files.bbs." + alive + ".0.tmp",  // a run that still goes on
      ".files.bbs." + dead + ".x.tmp",   ".files.bbs." + dead + ".0.TMP",
      "files.bbs." + dead + ".0.tmp",    ".." + dead + ".0.tmp",
      ".files.bbs.tmp",                  "notes.txt"};
  for (const std::string& name : stale) WriteRaw(At(name), "torn");
  for (const std::string& name : kept) WriteRaw(At(name), "keep");
  // A link and a directory of the pattern are no temporaries of ours.
  const std::string link = ".link." + dead + ".1.tmp", directory = ".dir." + dead + ".2.tmp";
  ASSERT_EQ(symlink("notes.txt", At(link).c_str()), 0);
  ASSERT_EQ(mkdir(At(directory).c_str(), 0777), 0);
  // The first replacement in this directory clears the stale names, though it writes a file
  // unrelated to them.
  ReplaceFileContents(At("other.txt"), "new");
  // Once a run: what a run leaves later stays until the next run.
  WriteRaw(At(stale[0]), "torn");
  ReplaceFileContents(At("third.txt"), "new");
  // The first stale name is expected again because it was written anew after the clearing. The
  // list is put together out of order and sorted to match NamesRaw.
  std::vector<std::string> expected = kept;
  expected.push_back(stale[0]);
  expected.push_back("third.txt");
  expected.insert(expected.end(), {link, directory, "other.txt"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesRaw(dir_.Path()), expected);
}

}  // namespace
}  // namespace arbolet::platform
