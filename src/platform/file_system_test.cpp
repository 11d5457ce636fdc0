/*
 * Checks the file operations against real files in a temporary directory. The tests put names on
 * disk as raw bytes through helpers and plain POSIX calls, ask for them in other letters through
 * the interface, and then look at the disk again. They assume a file system that tells letter
 * cases apart, since several names here differ only in case. The listing cache, the current
 * directory, the locale and errno are shared by the whole process, so the order of steps matters:
 * a cache is dropped before it can mislead, a changed directory is put back, and an error code is
 * read right after the call that set it.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/test_directory.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet::platform {
namespace {

using testing::ExistsRaw;
using testing::NamesRaw;
using testing::ReadRaw;
using testing::ScopedLocale;
using testing::TestDirectory;
using testing::WriteRaw;

// Turns a UTF-8 literal into the CP866 form that the interface takes and returns. A literal with
// no such form makes value() throw, so the test fails instead of comparing against a damaged name.
std::string Cp866(std::string_view utf8) { return FromSystem(utf8).value(); }

// GoogleTest builds a new fixture object for each test, so dir_ is made anew and files of one test
// are not seen by the next.
class FileSystem : public ::testing::Test {
 protected:
  // Listings outlive a test because the cache lasts for the whole run; dropping them makes each
  // test start from what the disk holds.
  void SetUp() override { ForgetDirectoryCache(); }
  std::string At(std::string_view name) const { return dir_ / name; }

  TestDirectory dir_;
};

// Each component is matched separately, and "." and ".." stay where they were: "SUB/../FILE.ZIP"
// gives "Sub/../file.zip", with SUB corrected although ".." leaves it again. A trailing separator
// is dropped, and a file used as a directory ("file.zip/x") gives nothing.
TEST_F(FileSystem, ExistingNamesAreFoundInAnyLetterCase) {
  ASSERT_EQ(mkdir(At("Sub").c_str(), 0755), 0);
  WriteRaw(At("file.zip"), "z");
  WriteRaw(At("Sub/Inner.TXT"), "i");
  // The disk gets UTF-8 bytes here, while the rows below ask in CP866, so a match needs both the
  // conversion and the CP866 case table.
  WriteRaw(At("Привет.txt"), "p");
  WriteRaw(At("ў.txt"), "u");
  const struct {
    std::string Asked;
    std::optional<std::string> Found;
  } rows[] = {
      {At("file.zip"), At("file.zip")},
      {At("FILE.ZIP"), At("file.zip")},
      {At("SUB/inner.txt"), At("Sub/Inner.TXT")},
      {At("sub/"), At("Sub")},
      {Cp866(At("ПРИВЕТ.TXT")), Cp866(At("Привет.txt"))},
      {Cp866(At("Ў.txt")), std::nullopt},  // ў and Ў are no pair
      {At("files.zip"), std::nullopt},
      {At("nowhere/file.zip"), std::nullopt},
      {At("file.zip/x"), std::nullopt},
      {At("SUB/../FILE.ZIP"), At("Sub/../file.zip")},
      {At("SUB/./INNER.TXT"), At("Sub/./Inner.TXT")},
      {"", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Asked);
    EXPECT_EQ(ResolveExisting(row.Asked), row.Found);
  }
}

// An exact name is taken even when others are equal but for case. "a.TXT" has no exact match and
// three candidates; the smallest by bytes wins, "A.TXT", as "A" (0x41) sorts before "a" (0x61) and
// "T" before "t". The answer thus does not depend on the order in which the directory lists its
// names.
TEST_F(FileSystem, ExactNameWinsAndAmongOthersTheSmallest) {
  WriteRaw(At("a.txt"), "lower");
  WriteRaw(At("A.TXT"), "upper");
  WriteRaw(At("A.txt"), "mixed");
  EXPECT_EQ(ResolveExisting(At("a.txt")), At("a.txt"));
  EXPECT_EQ(ResolveExisting(At("A.txt")), At("A.txt"));
  EXPECT_EQ(ResolveExisting(At("a.TXT")), At("A.TXT"));
}

TEST_F(FileSystem, FilesAndDirectoriesAreToldApart) {
  ASSERT_EQ(mkdir(At("dir").c_str(), 0755), 0);
  WriteRaw(At("file"), "");
  EXPECT_TRUE(FileExists(At("FILE")));
  EXPECT_FALSE(DirectoryExists(At("FILE")));
  EXPECT_TRUE(DirectoryExists(At("DIR")));
  EXPECT_FALSE(FileExists(At("DIR")));
  EXPECT_FALSE(FileExists(At("none")));
}

TEST_F(FileSystem, FileInfoCarriesSizeTimeAndAttributes) {
  WriteRaw(At("plain.txt"), "12345");
  WriteRaw(At(".hidden"), "");
  WriteRaw(At("locked.txt"), "");
  ASSERT_EQ(chmod(At("locked.txt").c_str(), 0444), 0);
  ASSERT_EQ(mkdir(At("dir").c_str(), 0755), 0);
  struct stat status;
  // A direct stat gives the expected time independently of the code being tested.
  ASSERT_EQ(stat(At("plain.txt").c_str(), &status), 0);

  const auto plain = GetFileInfo(At("PLAIN.TXT"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Name, "plain.txt");
  EXPECT_EQ(plain->Size, 5u);
  EXPECT_EQ(plain->Seconds, status.st_mtime);
  EXPECT_EQ(plain->Time, DosTimeFromSeconds(status.st_mtime));
  EXPECT_EQ(plain->Attributes, kArchive);
  EXPECT_EQ(GetFileInfo(At(".hidden"))->Attributes, kArchive | kHidden);
  EXPECT_EQ(GetFileInfo(At("locked.txt"))->Attributes, kArchive | kReadOnly);
  // A directory carries kDirectory alone; the archive flag belongs to files.
  EXPECT_EQ(GetFileInfo(At("dir"))->Attributes, kDirectory);
  EXPECT_TRUE(GetFileInfo(At("dir"))->IsDirectory());
  EXPECT_EQ(GetFileInfo(At("none")), std::nullopt);
}

// A DOS date counts years from 1980 in seven bits, so it reaches 1980 + 127 = 2107. Outside that
// range Time is 0, while Seconds still holds the real time; callers that need the true time of
// such a file must use Seconds.
TEST_F(FileSystem, ATimeThatADosTimeCannotHoldGivesNone) {
  struct Case {
    const char* Name;
    LocalTime Time;
    bool Held;
  };
  const Case cases[] = {
      {"1975.txt", {1975, 6, 1, 12, 0, 0}, false},
      {"1979.txt", {1979, 12, 31, 12, 0, 0}, false},
      {"1980.txt", {1980, 1, 2, 12, 0, 0}, true},
      {"2107.txt", {2107, 12, 30, 12, 0, 0}, true},
      {"2108.txt", {2108, 1, 2, 12, 0, 0}, false},
      {"2200.txt", {2200, 6, 1, 12, 0, 0}, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    WriteRaw(At(test.Name), "x");
    const std::int64_t seconds = FromLocalTime(test.Time);
    // The two entries are access and modification time. The system call is used directly because
    // SetFileTime takes a packed DOS time, which cannot express the years outside the range.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, At(test.Name).c_str(), times, 0), 0);
    const auto info = GetFileInfo(At(test.Name));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Seconds, seconds);
    // Not the nearest time it could hold: 0, which no file time is.
    EXPECT_EQ(info->Time, test.Held ? PackDosTime(test.Time) : 0u);
    // The directory was already listed in the previous round, so this also needs the cache to
    // notice the file added since. Files of earlier rows are still there, hence the search by
    // name.
    std::vector<FileInfo> listed = ListDirectory(dir_.Path(), Entries::kFilesOnly);
    const auto it = std::find_if(listed.begin(), listed.end(),
                                 [&](const FileInfo& file) { return file.Name == test.Name; });
    ASSERT_NE(it, listed.end());
    EXPECT_EQ(it->Time, info->Time);
  }
}

TEST_F(FileSystem, ListingGivesFilesAndDirectoriesOnlyWhenAsked) {
  WriteRaw(At("b.txt"), "bb");
  WriteRaw(At("Ёлка.txt"), "");
  ASSERT_EQ(mkdir(At("sub").c_str(), 0755), 0);
  ASSERT_EQ(symlink("b.txt", At("link").c_str()), 0);
  ASSERT_EQ(symlink("missing", At("dangling").c_str()), 0);

  // Listings come in no fixed order, so names are sorted before comparing. The order is by byte,
  // which puts the CP866 letter "Ё" (0xF0) after the Latin names.
  const auto names = [](const std::vector<FileInfo>& entries) {
    std::vector<std::string> list;
    for (const auto& entry : entries) list.push_back(entry.Name);
    std::sort(list.begin(), list.end());
    return list;
  };
  // "link" counts as a file because its target is one; "dangling" appears in neither listing.
  EXPECT_EQ(names(ListDirectory(dir_.Path(), Entries::kFilesOnly)),
            (std::vector<std::string>{"b.txt", "link", Cp866("Ёлка.txt")}));
  EXPECT_EQ(names(ListDirectory(dir_.Path() + "/", Entries::kFilesAndDirectories)),
            (std::vector<std::string>{"b.txt", "link", "sub", Cp866("Ёлка.txt")}));
}

TEST_F(FileSystem, ListingTellsLinksAndReportsTheLinksItLeavesOut) {
  WriteRaw(At("b.txt"), "bb");
  ASSERT_EQ(mkdir(At("sub").c_str(), 0755), 0);
  ASSERT_EQ(symlink("b.txt", At("link").c_str()), 0);
  ASSERT_EQ(symlink("missing", At("dangling").c_str()), 0);
  ASSERT_EQ(symlink("sub", At("to-dir").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", At("to-device").c_str()), 0);
  std::vector<std::string> links;
  // With kFilesOnly a link to a directory is left out and reported like the dangling and device
  // links, whereas the plain directory "sub" is left out without a report.
  std::vector<FileInfo> entries = ListDirectory(dir_.Path(), Entries::kFilesOnly, nullptr, &links);
  std::sort(entries.begin(), entries.end(),
            [](const FileInfo& a, const FileInfo& b) { return a.Name < b.Name; });
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name, "b.txt");
  EXPECT_FALSE(entries[0].IsLink);
  EXPECT_EQ(entries[1].Name, "link");
  EXPECT_TRUE(entries[1].IsLink);
  // The size is that of the target's content, "bb"; the link itself would measure 5, the length of
  // "b.txt".
  EXPECT_EQ(entries[1].Size, 2u);
  std::sort(links.begin(), links.end());
  EXPECT_EQ(links, (std::vector<std::string>{"dangling", "to-device", "to-dir"}));
}

TEST_F(FileSystem, SetFileTimeNeverFollowsALink) {
  WriteRaw(At("target"), "");
  ASSERT_TRUE(SetFileTime(At("target"), PackDosTime({2001, 2, 3, 4, 5, 6})));
  ASSERT_EQ(symlink("target", At("link").c_str()), 0);
  EXPECT_TRUE(SetFileTime(At("link"), PackDosTime({2011, 2, 3, 4, 5, 6})));
  // The target keeps its 2001 time although setting the link's time succeeded; following the link
  // would have made it 2011.
  EXPECT_EQ(GetFileInfo(At("target"))->Time, PackDosTime({2001, 2, 3, 4, 5, 6}));
}

TEST_F(FileSystem, ResolveLinksGivesThePathWithoutLinks) {
  ASSERT_EQ(mkdir(At("real").c_str(), 0755), 0);
  WriteRaw(At("real/file"), "");
  ASSERT_EQ(symlink("real", At("alias").c_str()), 0);
  ASSERT_EQ(symlink("../real/file", At("real/link").c_str()), 0);
  // The expected prefix is itself resolved, since the path of the temporary directory may contain
  // links. "alias/link" then goes through alias to real, and from there "../real/file" leads to
  // real/file.
  const std::string real = *ResolveLinks(At("real"));
  EXPECT_EQ(ResolveLinks(At("alias/link")), real + "/file");
  EXPECT_EQ(ResolveLinks(At("ALIAS/FILE")), real + "/file");
  EXPECT_EQ(ResolveLinks(At("missing")), std::nullopt);
}

TEST_F(FileSystem, ListingSkipsAndReportsNamesWithoutCp866Form) {
  WriteRaw(At("ok.txt"), "");
  WriteRaw(At("日本.txt"), "");
  // The byte 0xFF never occurs in valid UTF-8, so this name cannot be decoded as a whole.
  WriteRaw(At("bad\xFF.txt"), "");
  ASSERT_EQ(mkdir(At("目录").c_str(), 0755), 0);
  std::vector<std::string> skipped;
  const auto entries = ListDirectory(dir_.Path(), Entries::kFilesOnly, &skipped);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, "ok.txt");
  std::sort(skipped.begin(), skipped.end());
  EXPECT_EQ(skipped, (std::vector<std::string>{"??.txt", "bad?.txt"}));
  EXPECT_NO_THROW(ListDirectory(dir_.Path(), Entries::kFilesOnly));
}

TEST_F(FileSystem, ListingAMissingDirectoryRaisesWithTheReason) {
  try {
    ListDirectory(At("missing"), Entries::kFilesOnly);
    // FAIL returns from the test rather than throwing, so the handler below does not catch it.
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Text(), At("missing") + ": " + std::strerror(ENOENT));
  }
  WriteRaw(At("file"), "");
  EXPECT_THROW(ListDirectory(At("file"), Entries::kFilesOnly), IoError);
}

TEST_F(FileSystem, DeleteRemovesReadOnlyFilesInAnyCase) {
  WriteRaw(At("file.zip"), "");
  // On POSIX, removing a file needs write permission on its directory, not on the file, so mode
  // 0444 does not stop the deletion.
  ASSERT_EQ(chmod(At("file.zip").c_str(), 0444), 0);
  EXPECT_TRUE(DeleteFileForced(At("FILE.ZIP")));
  EXPECT_FALSE(ExistsRaw(At("file.zip")));
  // The name was found a moment ago, so this fails as it should only if the deletion also took it
  // out of the cached listing.
  EXPECT_FALSE(DeleteFileForced(At("FILE.ZIP")));
  EXPECT_EQ(LastErrorCode(), ENOENT);
  ASSERT_EQ(mkdir(At("dir").c_str(), 0755), 0);
  EXPECT_FALSE(DeleteFileForced(At("dir")));
  EXPECT_TRUE(ExistsRaw(At("dir")));
}

TEST_F(FileSystem, MoveReplacesTheFileThatTheDirectoryHoldsInOtherCase) {
  WriteRaw(At("new.zip"), "new");
  WriteRaw(At("file.zip"), "old");
  // Both names are given in other letters. The destination resolves to the existing "file.zip",
  // which is replaced under its own name; otherwise "FILE.ZIP" would appear beside it.
  EXPECT_TRUE(MoveFileReplacing(At("NEW.ZIP"), At("FILE.ZIP")));
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"file.zip"}));
  EXPECT_EQ(ReadRaw(At("file.zip")), "new");
  EXPECT_FALSE(MoveFileReplacing(At("new.zip"), At("other.zip")));
}

TEST_F(FileSystem, NewFilesGetTheNameAsGiven) {
  WriteRaw(At("a"), "a");
  ASSERT_EQ(mkdir(At("Sub").c_str(), 0755), 0);
  // The directory part still resolves to the existing "Sub"; the last part matches nothing there
  // and is kept as written.
  EXPECT_TRUE(MoveFileReplacing(At("A"), At("SUB/Moved.Zip")));
  EXPECT_EQ(NamesRaw(At("Sub")), (std::vector<std::string>{"Moved.Zip"}));
  EXPECT_TRUE(CopyFileReplacing(At("sub/moved.zip"), At("Copy.ZIP")));
  EXPECT_EQ(ReadRaw(At("Copy.ZIP")), "a");
}

TEST_F(FileSystem, MoveAcrossFileSystemsCopiesKeepingTheTime) {
  struct stat here, there;
  // A rename cannot cross file systems, so the copying path is reached only when the two device
  // numbers differ.
  if (stat(dir_.Path().c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "SKIPPED: /dev/shm is not a second file system here";
  // mkdtemp writes the generated name over the X's, so the string must be modifiable and holds the
  // real path afterwards.
  std::string pattern = "/dev/shm/platform_test.XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string source = pattern + "/Moved.Bin";
  WriteRaw(source, "payload");
  ASSERT_TRUE(SetFileTime(source, PackDosTime({2001, 9, 8, 7, 6, 4})));
  WriteRaw(At("moved.bin"), "old");

  EXPECT_TRUE(MoveFileReplacing(pattern + "/MOVED.BIN", At("MOVED.BIN")));
  EXPECT_FALSE(ExistsRaw(source));
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"moved.bin"}));
  EXPECT_EQ(ReadRaw(At("moved.bin")), "payload");
  EXPECT_EQ(GetFileInfo(At("moved.bin"))->Time, PackDosTime({2001, 9, 8, 7, 6, 4}));
  // rmdir removes only an empty directory, which this one is once the move has deleted the source.
  rmdir(pattern.c_str());
}

TEST_F(FileSystem, CopyKeepsTimeAndPermissionsAndLeavesTheSource) {
  WriteRaw(At("source.txt"), "data");
  ASSERT_EQ(chmod(At("source.txt").c_str(), 0640), 0);
  ASSERT_TRUE(SetFileTime(At("source.txt"), PackDosTime({1999, 12, 31, 23, 59, 58})));
  // The old content is longer than the new, so a copy that wrote over it without replacing the
  // whole file would leave a tail behind.
  WriteRaw(At("TARGET.TXT"), "older and longer");
  EXPECT_TRUE(CopyFileReplacing(At("SOURCE.TXT"), At("target.txt")));
  // The exact list also proves that the temporary file written beside the destination is gone.
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"TARGET.TXT", "source.txt"}));
  EXPECT_EQ(ReadRaw(At("TARGET.TXT")), "data");
  EXPECT_EQ(ReadRaw(At("source.txt")), "data");
  EXPECT_EQ(GetFileInfo(At("TARGET.TXT"))->Time, PackDosTime({1999, 12, 31, 23, 59, 58}));
  struct stat status;
  ASSERT_EQ(stat(At("TARGET.TXT").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  // Source and destination are the same file in different letters. This must succeed and leave the
  // content intact, not truncate the file before reading it.
  EXPECT_TRUE(CopyFileReplacing(At("source.txt"), At("SOURCE.TXT")));
  EXPECT_EQ(ReadRaw(At("source.txt")), "data");
  EXPECT_FALSE(CopyFileReplacing(At("missing"), At("x")));
  EXPECT_FALSE(ExistsRaw(At("x")));
}

// DOS time stores seconds halved in five bits: 59 becomes 29 and reads back as 58, and 1 becomes
// 0. The 2040 row lies past the 2038 limit of a signed 32-bit time.
TEST_F(FileSystem, SetFileTimeStoresTheDosTimeInTwoSecondSteps) {
  WriteRaw(At("file"), "");
  const struct {
    LocalTime Set;
    LocalTime Read;
  } rows[] = {
      {{2003, 2, 5, 13, 45, 30}, {2003, 2, 5, 13, 45, 30}},
      {{1980, 1, 1, 0, 0, 0}, {1980, 1, 1, 0, 0, 0}},
      {{2037, 12, 31, 23, 59, 59}, {2037, 12, 31, 23, 59, 58}},
      {{2040, 6, 1, 12, 0, 1}, {2040, 6, 1, 12, 0, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Set.Year);
    ASSERT_TRUE(SetFileTime(At("FILE"), PackDosTime(row.Set)));
    EXPECT_EQ(GetFileInfo(At("file"))->Time, PackDosTime(row.Read));
    EXPECT_EQ(GetFileInfo(At("file"))->Seconds, FromLocalTime(row.Read));
  }
  EXPECT_FALSE(SetFileTime(At("missing"), PackDosTime({2003, 2, 5, 13, 45, 30})));
}

TEST_F(FileSystem, ThereAreNoShortNames) {
  WriteRaw(At("long file name.text"), "");
  // A leftover value shows that failure clears the output rather than leaving it as it was.
  std::string short_name = "stale";
  EXPECT_FALSE(ShortName(At("long file name.text"), short_name));
  EXPECT_EQ(short_name, "");
}

TEST_F(FileSystem, ReadWholeFileReadsAnyCaseAndRaisesWithTheReason) {
  const std::string big(300000, 'x');
  WriteRaw(At("big.dat"), big);
  EXPECT_EQ(ReadWholeFile(At("BIG.DAT")), big);
  WriteRaw(At("empty"), "");
  EXPECT_EQ(ReadWholeFile(At("empty")), "");
  try {
    ReadWholeFile(At("missing.cfg"));
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Text(), At("missing.cfg") + ": " + std::strerror(ENOENT));
  }
}

TEST_F(FileSystem, ABoundedReadTakesOnlyTheStartOfARegularFile) {
  WriteRaw(At("FILE_ID.DIZ"), std::string(100000, 'd'));
  // The limit cuts silently: 100000 bytes are there, 16384 come back, and the outcome is still
  // kRead.
  BoundedRead read = ReadRegularFile(At("file_id.diz"), 16384);
  EXPECT_EQ(read.Outcome, BoundedRead::kRead);
  EXPECT_EQ(read.Bytes, std::string(16384, 'd'));
  WriteRaw(At("short.diz"), "short");
  EXPECT_EQ(ReadRegularFile(At("short.diz"), 16384).Bytes, "short");
  EXPECT_EQ(ReadRegularFile(At("missing.diz"), 10).Outcome, BoundedRead::kMissing);

  // A link is never followed, to a regular file or elsewhere; a FIFO is not
  // opened (which would wait for a writer), nor a directory.
  WriteRaw(At("secret"), "secret");
  ASSERT_EQ(symlink("secret", At("link.diz").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", At("dangling.diz").c_str()), 0);
  ASSERT_EQ(mkfifo(At("fifo.diz").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(At("dir.diz").c_str(), 0700), 0);
  // A dangling link counts as kNotRegular, not kMissing, because the link itself exists.
  // "LINK.DIZ" shows that a name found in other letters is held to the same rule.
  for (const char* name : {"link.diz", "LINK.DIZ", "dangling.diz", "fifo.diz", "dir.diz"}) {
    read = ReadRegularFile(At(name), 100);
    EXPECT_EQ(read.Outcome, BoundedRead::kNotRegular) << name;
    EXPECT_EQ(read.Bytes, "") << name;
  }
}

TEST_F(FileSystem, ExclusiveCreationTakesAFlagOnce) {
  EXPECT_TRUE(CreateExclusive(At("arbolet.bsy")));
  EXPECT_TRUE(ExistsRaw(At("arbolet.bsy")));
  EXPECT_FALSE(CreateExclusive(At("arbolet.bsy")));
  EXPECT_EQ(LastErrorCode(), EEXIST);
  // Another program's flag in other letters is the same flag.
  EXPECT_FALSE(CreateExclusive(At("ARBOLET.BSY")));
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"arbolet.bsy"}));
  EXPECT_FALSE(CreateExclusive(At("missing/x.bsy")));
}

TEST_F(FileSystem, DirectoriesAreCreatedOnceAndRemoved) {
  EXPECT_TRUE(CreateDirectory(At("Fido")));
  EXPECT_TRUE(CreateDirectory(At("FIDO")));  // exists in other letters
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"Fido"}));
  // The parent "a" does not exist, and CreateDirectory makes one level only.
  EXPECT_FALSE(CreateDirectory(At("a/b")));
  EXPECT_TRUE(CreateDirectories(At("fido/inbound/tmp")));
  // Doubled and trailing separators add no level, and "FIDO" leads into the existing "Fido", so no
  // second tree arises.
  EXPECT_TRUE(CreateDirectories(At("FIDO/Outbound//x/")));
  EXPECT_TRUE(DirectoryExists(At("Fido/inbound/tmp")));
  EXPECT_TRUE(DirectoryExists(At("Fido/Outbound/x")));
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"Fido"}));
  WriteRaw(At("plain"), "");
  // The name exists but is a file, so the promise that a directory is there afterwards cannot be
  // met.
  EXPECT_FALSE(CreateDirectory(At("plain")));
  EXPECT_FALSE(CreateDirectories(At("plain/sub")));
  EXPECT_FALSE(RemoveDirectory(At("fido/inbound")));  // not empty
  EXPECT_TRUE(RemoveDirectory(At("FIDO/INBOUND/TMP")));
  EXPECT_FALSE(DirectoryExists(At("Fido/inbound/tmp")));
}

TEST_F(FileSystem, FullPathIsAbsoluteAndPlain) {
  const std::string current = CurrentDirectory();
  // In the first row ".." takes out "b", and ".", the empty part and the trailing separator
  // vanish, leaving "/a/c/d/e". At the root ".." has nothing to remove, and an empty path means
  // the current directory.
  const struct {
    std::string Path;
    std::string Full;
  } rows[] = {
      {"/a/b/../c/./d//e/", "/a/c/d/e"},
      {"/..", "/"},
      {"/", "/"},
      {"x/y", current + "/x/y"},
      {"./x/../y", current + "/y"},
      {"", current},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Path);
    EXPECT_EQ(FullPath(row.Path), row.Full);
  }
}

TEST_F(FileSystem, CurrentDirectoryFollowsTheChange) {
  const std::string before = CurrentDirectory();
  ASSERT_EQ(mkdir(At("Work").c_str(), 0755), 0);
  ASSERT_TRUE(SetCurrentDirectory(At("WORK")));
  // The expected path is resolved because the system reports the current directory without links.
  // With a null buffer realpath allocates the result, which has to be freed.
  char* real = realpath(At("Work").c_str(), nullptr);
  EXPECT_EQ(CurrentDirectory(), real);
  std::free(real);
  WriteRaw("here.txt", "h");
  EXPECT_TRUE(FileExists("HERE.TXT"));
  // A relative path stays relative; only its letters are corrected.
  EXPECT_EQ(ResolveExisting("HERE.TXT"), "here.txt");
  // The current directory belongs to the process, so it is put back before the temporary directory
  // goes away and later tests run.
  EXPECT_TRUE(SetCurrentDirectory(before));
  EXPECT_FALSE(SetCurrentDirectory(At("missing")));
}

TEST_F(FileSystem, LastErrorTextIsTheSystemsReason) {
  EXPECT_FALSE(DeleteFileForced(At("missing")));
  EXPECT_EQ(LastErrorCode(), ENOENT);
  EXPECT_EQ(LastErrorText(), std::strerror(ENOENT));
}

TEST(FileSystemKoi8, NamesReachTheDiskInTheLocalesSet) {
  std::string why;
  const auto koi8 = testing::FindKoi8Locale(why);
  if (!koi8) GTEST_SKIP() << "SKIPPED: no KOI8-R locale: " << why;
  // The locale is set before the cache is dropped and the directory is made. Destruction runs in
  // reverse, so the directory is cleaned up while KOI8-R is still in force.
  ScopedLocale locale(koi8->Name, koi8->LocalePath);
  ForgetDirectoryCache();
  TestDirectory dir;
  const std::string name = std::string("Привет.txt"_oem);
  EXPECT_TRUE(CreateExclusive(dir.Path() + "/" + name));
  // These are the KOI8-R bytes of "Привет", so the CP866 name was converted and not written
  // through unchanged.
  EXPECT_EQ(NamesRaw(dir.Path()), (std::vector<std::string>{"\xF0\xD2\xC9\xD7\xC5\xD4.txt"}));
  EXPECT_TRUE(FileExists(dir.Path() + "/" + std::string("ПРИВЕТ.TXT"_oem)));
  const auto entries = ListDirectory(dir.Path(), Entries::kFilesOnly);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, name);
  // A name KOI8-R cannot hold is never created under a mangled name.
  EXPECT_FALSE(CreateExclusive(dir.Path() + "/" + std::string("Їжак"_oem)));
  EXPECT_EQ(LastErrorCode(), EILSEQ);
  EXPECT_EQ(NamesRaw(dir.Path()).size(), 1u);
}

// The cache is deliberately not dropped between the two lookups: the second succeeds only if the
// change of locale itself makes the directory be read again. A call to ForgetDirectoryCache there
// would leave the test proving nothing.
TEST(FileSystemKoi8, ANewLocaleReadsCachedDirectoriesAgain) {
  std::string why;
  const auto koi8 = testing::FindKoi8Locale(why);
  if (!koi8) GTEST_SKIP() << "SKIPPED: no KOI8-R locale: " << why;
  TestDirectory dir;
  WriteRaw(dir / "\xF0\xD2\xC9\xD7\xC5\xD4.txt", "");  // "Привет.txt" in KOI8-R
  const std::string asked = dir.Path() + "/" + std::string("ПРИВЕТ.TXT"_oem);
  {
    // The block ends this locale before the next one is set, so the two do not overlap.
    ScopedLocale utf8("C.UTF-8");
    EXPECT_FALSE(FileExists(asked));  // not UTF-8: no CP866 name reaches it
  }
  ScopedLocale locale(koi8->Name, koi8->LocalePath);
  EXPECT_TRUE(FileExists(asked));
}

}  // namespace
}  // namespace arbolet::platform
