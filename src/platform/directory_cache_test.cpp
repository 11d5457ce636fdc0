/*
 * Checks the remembered directory listings from outside, through the public file calls, mostly by
 * asking for names in a different letter case from the one on disk. The proof lies in the count of
 * listings read: a test notes it, makes its calls and compares it again. The cache is one object
 * for the whole process, so the fixture empties it before each test. Changes by another program
 * are played by writing or unlinking files directly and then moving the directory's modification
 * time.
 */
#include "platform/directory_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "platform/test_directory.h"

namespace arbolet::platform {
namespace {

using testing::TestDirectory;
using testing::WriteRaw;

std::size_t Listings() { return DirectoryCache::Instance().ListingsRead(); }

// Gives a directory a modification time clearly apart from the one it had, as
// any change by another program eventually does; without it a change in the
// same clock tick as the listing could go unseen by the test.
void TouchDirectory(const std::string& path, int seconds_ahead) {
  struct stat status;
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  const timespec times[2] = {status.st_atim, {status.st_mtim.tv_sec + seconds_ahead, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class DirectoryCacheTest : public ::testing::Test {
 protected:
  // Listings outlive a test, and a new directory may get the inode of a removed one.
  void SetUp() override { ForgetDirectoryCache(); }
  std::string At(std::string_view name) const { return dir_ / name; }

  TestDirectory dir_;
};

TEST_F(DirectoryCacheTest, ManyLookupsInALargeDirectoryReadItOnce) {
  constexpr int kNames = 50000;
  char name[32];
  for (int i = 0; i < kNames; ++i) {
    std::snprintf(name, sizeof name, "/file%05d.txt", i);
    // O_EXCL makes a leftover name fail the test, and closing at once keeps 50000 files from using
    // up the descriptors.
    const int descriptor = open((dir_.Path() + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
  }
  const std::size_t before = Listings();
  for (int i = 0; i < kNames; ++i) {
    // For i = 7 this asks for FILE00007.TXT where the disk holds file00007.txt, so the exact name
    // misses on a case-sensitive file system.
    std::snprintf(name, sizeof name, "/FILE%05d.TXT", i);
    ASSERT_TRUE(FileExists(dir_.Path() + name)) << name;
  }
  // The files end at 49999, so this is a true miss, and it too must be answered without a second
  // reading.
  EXPECT_FALSE(FileExists(At("FILE99999.TXT")));
  EXPECT_EQ(Listings(), before + 1);
}

TEST_F(DirectoryCacheTest, ExactNamesNeedNoListing) {
  WriteRaw(At("exact.txt"), "");
  const std::size_t before = Listings();
  EXPECT_TRUE(FileExists(At("exact.txt")));
  EXPECT_EQ(Listings(), before);
}

TEST_F(DirectoryCacheTest, TheProgramsOwnChangesKeepTheListingRight) {
  ASSERT_EQ(mkdir(At("other").c_str(), 0755), 0);
  WriteRaw(At("seed.txt"), "seed");
  ASSERT_TRUE(FileExists(At("SEED.TXT")));
  // Brings the listing of "other" into the cache before the count is taken; otherwise the move
  // into it below would cost a reading.
  ASSERT_FALSE(FileExists(At("OTHER/X")));
  const std::size_t after_listing = Listings();

  ReplaceFileContents(At("New.Txt"), "new");
  EXPECT_TRUE(FileExists(At("NEW.TXT")));
  EXPECT_TRUE(CreateExclusive(At("flag.bsy")));
  EXPECT_TRUE(FileExists(At("FLAG.BSY")));
  EXPECT_TRUE(CopyFileReplacing(At("seed.txt"), At("Copy.txt")));
  EXPECT_TRUE(FileExists(At("COPY.TXT")));
  EXPECT_TRUE(MoveFileReplacing(At("copy.txt"), At("Moved.txt")));
  EXPECT_FALSE(FileExists(At("COPY.TXT")));
  EXPECT_TRUE(FileExists(At("MOVED.TXT")));
  // Crosses directories: the name must leave one listing and enter the other.
  EXPECT_TRUE(MoveFileReplacing(At("moved.txt"), At("other/Away.txt")));
  EXPECT_FALSE(FileExists(At("MOVED.TXT")));
  EXPECT_TRUE(FileExists(At("OTHER/AWAY.TXT")));
  EXPECT_TRUE(DeleteFileForced(At("flag.bsy")));
  EXPECT_FALSE(FileExists(At("FLAG.BSY")));
  EXPECT_TRUE(CreateDirectory(At("Made")));
  EXPECT_TRUE(DirectoryExists(At("MADE")));
  EXPECT_TRUE(RemoveDirectory(At("made")));
  EXPECT_FALSE(DirectoryExists(At("MADE")));
  {
    // The block ends without a further call on the object, so the target name must not show up in
    // the listing.
    ReplacementFile abandoned(At("Abandoned.txt"));
    abandoned.Write("x");
  }
  EXPECT_FALSE(FileExists(At("ABANDONED.TXT")));

  EXPECT_EQ(Listings(), after_listing);
}

TEST_F(DirectoryCacheTest, AnotherProgramsChangeIsSeen) {
  WriteRaw(At("first.txt"), "");
  ASSERT_TRUE(FileExists(At("FIRST.TXT")));
  // Asked before the file exists, so the cached listing holds its absence.
  ASSERT_FALSE(FileExists(At("LATER.TXT")));
  const std::size_t before = Listings();
  WriteRaw(At("later.txt"), "");
  TouchDirectory(dir_.Path(), 10);
  EXPECT_TRUE(FileExists(At("LATER.TXT")));
  EXPECT_EQ(Listings(), before + 1);

  // A change of its own on top of a stale listing does not hide the other's.
  ASSERT_EQ(unlink(At("first.txt").c_str()), 0);
  WriteRaw(At("third.txt"), "");
  // The unlink and the write set the directory's time back to the present. Another 10 seconds
  // could land on the very time the last listing carries, about now + 10, and hide the change; 20
  // stays clear of it.
  TouchDirectory(dir_.Path(), 20);
  // Were the stale listing merely given mine.bsy and taken as current, first.txt would still be
  // found and third.txt missed.
  EXPECT_TRUE(CreateExclusive(At("mine.bsy")));
  EXPECT_FALSE(FileExists(At("FIRST.TXT")));
  EXPECT_TRUE(FileExists(At("THIRD.TXT")));
  EXPECT_TRUE(FileExists(At("MINE.BSY")));
}

TEST_F(DirectoryCacheTest, ForgettingReadsAgain) {
  WriteRaw(At("a.txt"), "");
  ASSERT_TRUE(FileExists(At("A.TXT")));
  const std::size_t before = Listings();
  // Nothing changes on disk here, so only the forgetting can cause the second reading.
  ForgetDirectoryCache();
  EXPECT_TRUE(FileExists(At("A.TXT")));
  EXPECT_EQ(Listings(), before + 1);
}

TEST_F(DirectoryCacheTest, EverySpellingOfADirectorySharesOneListing) {
  ASSERT_EQ(mkdir(At("Area").c_str(), 0755), 0);
  // The relative target resolves from the link's own directory, so both names lead to the same
  // device and inode.
  ASSERT_EQ(symlink("Area", At("alias").c_str()), 0);
  WriteRaw(At("Area/file.zip"), "");
  ASSERT_TRUE(FileExists(At("Area/FILE.ZIP")));
  ASSERT_TRUE(DirectoryExists(At("AREA")));  // reads the parent's listing
  const std::size_t before = Listings();
  EXPECT_TRUE(FileExists(At("AREA/FILE.ZIP")));
  EXPECT_TRUE(FileExists(At("alias/FILE.ZIP")));
  EXPECT_TRUE(FileExists(At("Area/./FILE.ZIP")));
  // A change through one spelling shows through the others.
  EXPECT_TRUE(DeleteFileForced(At("alias/File.Zip")));
  EXPECT_FALSE(FileExists(At("AREA/FILE.ZIP")));
  EXPECT_EQ(Listings(), before);
}

TEST_F(DirectoryCacheTest, AWalkFillsTheListing) {
  WriteRaw(At("walked.txt"), "");
  const std::size_t before = Listings();
  ListDirectory(dir_.Path(), Entries::kFilesOnly);
  EXPECT_TRUE(FileExists(At("WALKED.TXT")));
  // The one reading is the walk's own; the lookup adds none.
  EXPECT_EQ(Listings(), before + 1);
}

// A walk's listing is filed for lookups only when the first one comes; the
// program's changes before that must still show.
TEST_F(DirectoryCacheTest, ChangesBeforeTheFirstLookupOfAWalkedListingShow) {
  WriteRaw(At("walked.txt"), "");
  WriteRaw(At("gone.txt"), "");
  ListDirectory(dir_.Path(), Entries::kFilesOnly);
  // Taken after the walk, so the changes and lookups below must all manage with its listing.
  const std::size_t before = Listings();
  ReplaceFileContents(At("New.Txt"), "new");
  EXPECT_TRUE(DeleteFileForced(At("gone.txt")));
  EXPECT_TRUE(FileExists(At("NEW.TXT")));
  EXPECT_TRUE(FileExists(At("WALKED.TXT")));
  EXPECT_FALSE(FileExists(At("GONE.TXT")));
  EXPECT_EQ(Listings(), before);
}

}  // namespace
}  // namespace arbolet::platform
