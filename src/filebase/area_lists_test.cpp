// Description lists of areas on real files: reading once, writing back
// atomically with backups, lookups by the area's switches, locating files.

#include "filebase/area_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <sys/stat.h>

#include "config/config.h"
#include "filebase/description_list_reader.h"
#include "filebase/file_entry_operations.h"
#include "filebase/list_backups.h"
#include "platform/failing_system_calls.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "shell/time_helpers.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;

// Fixture with one area whose list path lies in a temporary directory. The tests change config_
// after SetUp and expect the functions to follow, so config_ must stay the current configuration
// for the whole test.
class AreaListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    SetCurrentConfig(&config_);
    area_.Name = "SOFT";
    area_.FileList = dir_.File("files.bbs");
  }
  void TearDown() override {
    // The current configuration is a pointer to a member of this fixture, so it is cleared before
    // that member is destroyed. The directory cache is not part of the fixture and would otherwise
    // carry listings over to the next test.
    SetCurrentConfig(nullptr);
    platform::ForgetDirectoryCache();
  }

  // Creates the directory with any missing parents. The returned path ends in a slash, because the
  // tests append file names to it directly.
  std::string Directory(const std::string& name) {
    std::filesystem::create_directories(dir_.File(name));
    return dir_.File(name) + "/";
  }

  // The names in the temporary directory, in byte order.
  std::string FilesInDirectory() const {
    // The directory iterator promises no order, so the names are sorted to give a string that can
    // be compared. Letter case is kept, which lets the backup tests see which spelling a file has.
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir_.Path()))
      names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
  }

  // The entries in list order with "#" for a comment, so one string shows both the sorting and
  // where the runs are divided.
  std::string Names() const {
    std::string names;
    for (const auto& entry : area_.Entries.All())
      names += (names.empty() ? "" : " ") + (entry->IsComment() ? "#" : entry->FileName);
    return names;
  }

  Config config_;
  TempDir dir_;
  TestLog log_;
  FileArea area_;
};

TEST_F(AreaListsTest, ReadListReadsOnceTidiesAndSorts) {
  config_.Sorted = true;
  // The comment splits the list into two runs that are sorted separately: c, B becomes B.ZIP C.ZIP
  // and z, A becomes A.ZIP Z.ZIP. B.ZIP has no description and receives the default one.
  dir_.Write("files.bbs", "c.zip        C\nB.ZIP\n  comment\nz.zip        Z\nA.ZIP        A\n");
  ReadList(area_);
  EXPECT_TRUE(area_.ListRead);
  EXPECT_EQ(Names(), "B.ZIP C.ZIP # A.ZIP Z.ZIP");
  EXPECT_EQ(area_.Entries.At(0).Lines, std::vector<std::string>{std::string(kDefaultDescription)});

  // The file now holds a single entry, but ListRead is set, so the second call reads nothing and
  // the four files and one comment remain.
  dir_.Write("files.bbs", "OTHER.ZIP    changed\n");
  ReadList(area_);
  EXPECT_EQ(area_.Entries.Size(), 5u);
}

TEST_F(AreaListsTest, ReadListOfAnAreaWithoutListLogsAndKeepsTheFlagClear) {
  area_.FileList.clear();
  ReadList(area_);
  EXPECT_FALSE(area_.ListRead);
  EXPECT_TRUE(log_.Has("! " + FormatText(801, {"SOFT"})));
  // ListRead is still clear here and there is no path to write to; the call must return without
  // raising and without adding entries.
  WriteList(area_);
  EXPECT_TRUE(area_.Entries.Empty());
}

TEST_F(AreaListsTest, MissingListIsLoggedAndCreatedWhenWritten) {
  // Set beforehand to show that reading clears it: a newly read list has to be searched for on
  // disk again, and LocateFiles does nothing while the flag is set.
  area_.Located = true;
  ReadList(area_);
  EXPECT_TRUE(area_.ListRead);
  EXPECT_FALSE(area_.Located);
  EXPECT_TRUE(log_.Has("? " + FormatText(802, {"SOFT"})));
  InsertEntry(area_, NewEntry("new.zip"))->Lines = {"Fresh"};
  WriteList(area_);
  // The name is written in upper case and padded to 13 columns, 7 letters and 6 blanks, and the
  // line ends in CR LF.
  EXPECT_EQ(dir_.Read("files.bbs"), "NEW.ZIP      Fresh\r\n");
}

TEST_F(AreaListsTest, WriteListWritesOnlyListsThatWereRead) {
  dir_.Write("files.bbs", "KEEP.ZIP     as it is\n");
  // ReadList was not called, so ListRead is clear. Writing these entries would replace a list
  // whose contents were never taken in.
  area_.Entries.Append(NewEntry("OTHER.ZIP"));
  WriteList(area_);
  EXPECT_EQ(dir_.Read("files.bbs"), "KEEP.ZIP     as it is\n");
}

TEST_F(AreaListsTest, ReadOnlyWritesNothingAndRotatesNothing) {
  config_.BAK_Level = 3;
  dir_.Write("files.bbs", "KEEP.ZIP     as it is\n");
  ReadList(area_);
  // Set only after reading, and the list is then changed, so neither an unread list nor unchanged
  // bytes can be the reason that nothing is written.
  config_.ReadOnly = true;
  area_.Entries.Append(NewEntry("OTHER.ZIP"));
  WriteList(area_);
  EXPECT_EQ(dir_.Read("files.bbs"), "KEEP.ZIP     as it is\n");
  EXPECT_FALSE(platform::FileExists(dir_.File("files.BA1")));
}

TEST_F(AreaListsTest, BackupsShiftAndTheOldestGoes) {
  config_.BAK_Level = 2;
  dir_.Write("files.bbs", "LIST.ZIP     current\n");
  dir_.Write("files.BA1", "first backup\n");
  dir_.Write("files.BA2", "second backup\n");
  ReadList(area_);
  // With two levels, the current list becomes BA1 and the old BA1 becomes BA2. The old BA2 drops
  // out, and no BA3 appears.
  area_.Entries.At(0).Lines = {"new"};
  WriteList(area_);
  EXPECT_EQ(dir_.Read("files.bbs"), "LIST.ZIP     new\r\n");
  EXPECT_EQ(dir_.Read("files.BA1"), "LIST.ZIP     current\n");
  EXPECT_EQ(dir_.Read("files.BA2"), "first backup\n");
  EXPECT_FALSE(platform::FileExists(dir_.File("files.BA3")));
}

TEST_F(AreaListsTest, BackupsFindCopiesInOtherLettersAndSkipGaps) {
  config_.BAK_Level = 3;
  // The area names files.bbs but the disk holds FILES.BBS, so list and backups must be found in
  // any letter case. The line ends in LF, so even an unedited list has new bytes when written with
  // CR LF, and a backup is made.
  dir_.Write("FILES.BBS", "LIST.ZIP     current\n");
  dir_.Write("files.ba2", "second backup\n");
  ReadList(area_);
  WriteList(area_);
  // No first backup was there to move up, so the second one stays.
  EXPECT_EQ(FilesInDirectory(), "FILES.BA1 FILES.BBS files.ba2");
  EXPECT_EQ(dir_.Read("FILES.BBS"), "LIST.ZIP     current\r\n");
  EXPECT_EQ(dir_.Read("FILES.BA1"), "LIST.ZIP     current\n");
  // Now there is a first backup to move, so both shift: BA1 to BA2, and files.ba2 to BA3, which
  // takes the spelling of the list's own name.
  area_.Entries.At(0).Lines = {"changed"};
  WriteList(area_);
  EXPECT_EQ(FilesInDirectory(), "FILES.BA1 FILES.BA2 FILES.BA3 FILES.BBS");
  EXPECT_EQ(dir_.Read("FILES.BA1"), "LIST.ZIP     current\r\n");
  EXPECT_EQ(dir_.Read("FILES.BA2"), "LIST.ZIP     current\n");
  EXPECT_EQ(dir_.Read("FILES.BA3"), "second backup\n");
}

// Rotating on every run would push the sysop's own list out of the backups
// after BAK_Level runs that changed nothing.
TEST_F(AreaListsTest, AListWhoseBytesDoNotChangeIsNotWrittenAndKeepsItsBackups) {
  config_.BAK_Level = 2;
  // The line already ends in CR LF and is laid out as the writer would do it, so writing gives the
  // same bytes.
  dir_.Write("files.bbs", "LIST.ZIP     current\r\n");
  dir_.Write("files.BA1", "the sysop's own list\n");
  const auto status = [&] { return std::filesystem::last_write_time(dir_.File("files.bbs")); };
  const auto before = status();
  // Replacing a file with a new one normally gives the name another inode, which shows a rewrite
  // even when the clock is too coarse to change the time.
  const auto inode = [&] {
    struct stat s;
    return stat(dir_.File("files.bbs").c_str(), &s) == 0 ? s.st_ino : 0;
  };
  const auto old_inode = inode();
  ReadList(area_);
  for (int run = 0; run < 3; ++run) WriteList(area_);
  EXPECT_EQ(FilesInDirectory(), "files.BA1 files.bbs");
  EXPECT_EQ(dir_.Read("files.BA1"), "the sysop's own list\n");
  EXPECT_EQ(status(), before);
  EXPECT_EQ(inode(), old_inode);
  // A real change rotates again, and the backup that three idle runs left alone moves to BA2.
  area_.Entries.At(0).Lines = {"changed"};
  WriteList(area_);
  EXPECT_EQ(dir_.Read("files.BA1"), "LIST.ZIP     current\r\n");
  EXPECT_EQ(dir_.Read("files.BA2"), "the sysop's own list\n");
}

TEST_F(AreaListsTest, OldestBackupInOtherLettersIsReplaced) {
  // At level 1 the old files.ba1 is the one that goes. It must not survive beside files.BA1, as
  // two spellings can exist together on a file system that tells case apart.
  config_.BAK_Level = 1;
  dir_.Write("files.bbs", "LIST.ZIP     current\n");
  dir_.Write("files.ba1", "old backup\n");
  ReadList(area_);
  WriteList(area_);
  EXPECT_EQ(FilesInDirectory(), "files.BA1 files.bbs");
  EXPECT_EQ(dir_.Read("files.BA1"), "LIST.ZIP     current\n");
}

TEST_F(AreaListsTest, BackupPathReplacesTheExtension) {
  // Only what follows the last dot of the file name is replaced. The dot in the directory "/a.b"
  // does not count, and "list.txt.bbs" loses just ".bbs".
  EXPECT_EQ(BackupPath("/a/files.bbs", 1), "/a/files.BA1");
  EXPECT_EQ(BackupPath("/a.b/files", 2), "/a.b/files.BA2");
  EXPECT_EQ(BackupPath("list.txt.bbs", 3), "list.txt.BA3");
}

TEST_F(AreaListsTest, ListWithUnclosedQuoteRaisesAndIsNeverWrittenBack) {
  config_.BAK_Level = 1;
  // The second line opens a quote that is not closed. Reading stops there, so A.ZIP is listed and
  // C.ZIP is not; writing that partial list back would lose the rest of the file.
  const std::string contents = "A.ZIP        one\n\"B.ZIP two\nC.ZIP        three\n";
  dir_.Write("files.bbs", contents);
  try {
    ReadList(area_);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Text(), FormatText(555, {"\"B.ZIP two"}));
  }
  // The flag is set although reading raised, so the refusal to write must rest on the separate
  // mark for a bad line and not on this flag.
  EXPECT_TRUE(area_.ListRead);
  EXPECT_EQ(Names(), "A.ZIP");
  // The number in brackets is the line with the open quote, counted from 1.
  const std::string logged = "! " + area_.FileList + " (2) " + FormatText(555, {"\"B.ZIP two"});
  const auto times_logged = [&] {
    const std::vector<std::string> lines = log_.Lines();
    return std::count(lines.begin(), lines.end(), logged);
  };
  EXPECT_EQ(times_logged(), 1);
  WriteList(area_);
  EXPECT_EQ(dir_.Read("files.bbs"), contents);
  EXPECT_FALSE(platform::FileExists(dir_.File("files.BA1")));
  EXPECT_EQ(times_logged(), 2);  // not written, and the sysop is told why
  EXPECT_TRUE(log_.Has("> \"B.ZIP two"));
}

TEST_F(AreaListsTest, AListThatCannotBeReadIsNotTakenForAnEmptyOne) {
  dir_.Write("files.bbs", "KEEP.ZIP     as it is\n");
  // Opening fails in the child: the list is there, but cannot be read.
  const int code = platform::testing::RunWithFailingCalls({platform::testing::FileOperation::kOpening}, EIO, [&] {
    // The child reports through its exit code, one bit for each fault: 1 when reading did not
    // raise, 2 when the list counts as read, 4 when writing claimed success. A result of 5 would
    // mean the first and the last; 0 means none.
    int faults = 0;
    try {
      ReadList(area_);
      faults |= 1;
    } catch (const IoError&) {
    }
    if (area_.ListRead) faults |= 2;
    area_.Entries.Append(NewEntry("OTHER.ZIP"));
    if (WriteList(area_)) faults |= 4;
    return faults;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir_.Read("files.bbs"), "KEEP.ZIP     as it is\n");
}

TEST_F(AreaListsTest, ListThatCannotBeCreatedIsAnIoError) {
  area_.FileList = dir_.File("no/such/dir/files.bbs");
  // Set by hand so that WriteList passes its check for a read list and fails at creating the file,
  // whose directory does not exist.
  area_.ListRead = true;
  EXPECT_THROW(WriteList(area_), IoError);
}

TEST_F(AreaListsTest, BackupThatCannotBeMadeKeepsTheOldList) {
  config_.BAK_Level = 1;
  dir_.Write("files.bbs", "OLD.ZIP      old\n");
  // Puts a directory that is not empty where the backup should go, so the rotation cannot replace
  // it. The error must come before the new list takes the old one's place.
  dir_.Write("files.BA1/in the way", "");
  ReadList(area_);
  area_.Entries.At(0).Lines = {"new"};
  EXPECT_THROW(WriteList(area_), IoError);
  EXPECT_EQ(dir_.Read("files.bbs"), "OLD.ZIP      old\n");
  EXPECT_EQ(FilesInDirectory(), "files.BA1 files.bbs");  // no temporary file left behind
}

TEST_F(AreaListsTest, FindAndInsertInASortedArea) {
  area_.Sorted = TriState::kYes;
  // Inserted out of order, to show that each goes to its place by name. The later C.ZIP differs
  // from c.zip only in letter case, so it is refused with a null result.
  for (const char* name : {"m.zip", "c.zip", "x.zip"})
    ASSERT_NE(InsertEntry(area_, NewEntry(name)), nullptr);
  EXPECT_EQ(InsertEntry(area_, NewEntry("C.ZIP")), nullptr);
  EXPECT_NE(FindEntry(area_, "X.zip"), nullptr);
  EXPECT_EQ(FindEntry(area_, "q.zip"), nullptr);
  EXPECT_EQ(Names(), "C.ZIP M.ZIP X.ZIP");
}

TEST_F(AreaListsTest, EntriesInsertedIntoASortedListAreWrittenInTheirPlaces) {
  area_.Sorted = TriState::kYes;
  dir_.Write("files.bbs", "B.ZIP        b\nD.ZIP        d\nF.ZIP        f\n");
  ReadList(area_);
  // The four names fall at the end, at the front and twice in the middle. Looking each one up
  // before and after its insertion shows that lookups keep up with a list that changes.
  for (const char* name : {"g.zip", "a.zip", "e.zip", "c.zip"}) {
    ASSERT_EQ(FindEntry(area_, name), nullptr);
    InsertEntry(area_, NewEntry(name))->Lines = {"new"};
    ASSERT_NE(FindEntry(area_, name), nullptr);
  }
  WriteList(area_);
  EXPECT_EQ(dir_.Read("files.bbs"),
            "A.ZIP        new\r\nB.ZIP        b\r\nC.ZIP        new\r\nD.ZIP        d\r\n"
            "E.ZIP        new\r\nF.ZIP        f\r\nG.ZIP        new\r\n");
}

// Sorting orders only the runs of files between comments, so a sorted list
// with comments is no sorted sequence: every entry must still be found, and
// a new one goes into the last run of files (before a closing comment).
TEST_F(AreaListsTest, ASortedListWithCommentsFindsEveryEntryAndInsertsIntoTheLastRun) {
  // X, Y and then B, D are each in order, but the whole list is not, so one binary search over all
  // of it could miss entries.
  config_.Sorted = true;
  dir_.Write("files.bbs",
             "  header\nX.ZIP        x\nY.ZIP        y\n  middle\nB.ZIP        b\n"
             "D.ZIP        d\n  footer\n");
  ReadList(area_);
  for (const char* name : {"x.zip", "Y.ZIP", "b.zip", "D.ZIP"})
    EXPECT_NE(FindEntry(area_, name), nullptr) << name;
  EXPECT_EQ(FindEntry(area_, "C.ZIP"), nullptr);
  // All three go into the run of B and D: a.zip comes before B.ZIP and not before X.ZIP, and z.zip
  // comes after D.ZIP but ahead of the footer.
  for (const char* name : {"c.zip", "a.zip", "z.zip"}) {
    ASSERT_NE(InsertEntry(area_, NewEntry(name)), nullptr) << name;
    EXPECT_NE(FindEntry(area_, name), nullptr) << name;
  }
  // x.zip is listed in the first run, not in the one a new entry would join, and is still refused:
  // the check for duplicates covers the whole list.
  for (const char* name : {"x.zip", "b.zip", "C.ZIP"})
    EXPECT_EQ(InsertEntry(area_, NewEntry(name)), nullptr) << name;
  EXPECT_EQ(Names(), "# X.ZIP Y.ZIP # A.ZIP B.ZIP C.ZIP D.ZIP Z.ZIP #");
}

TEST_F(AreaListsTest, UnsortedAreasAndAloneCommentsAppendAndSearchInOrder) {
  config_.Sorted = true;
  config_.FileNameApi = 2;
  // Two ways to the same result: the first round turns sorting off in the area against the
  // configuration, the second sorts but uses alone comments. Both append and accept a name that
  // differs only in case.
  for (TriState sorted : {TriState::kNo, TriState::kYes}) {
    area_.Entries.Clear();
    area_.Sorted = sorted;
    area_.AloneCmt = sorted == TriState::kYes ? TriState::kYes : TriState::kDefault;
    InsertEntry(area_, NewEntry("m.zip"));
    InsertEntry(area_, NewEntry("c.zip"))->DLC = 1;
    InsertEntry(area_, NewEntry("C.ZIP"))->DLC = 2;
    EXPECT_EQ(Names(), "m.zip c.zip C.ZIP");
    // Both c.zip and C.ZIP match when case is ignored; DLC tells them apart and shows that the
    // earlier one is returned.
    EXPECT_EQ(FindEntry(area_, "C.zip")->DLC, 1);
  }
}

TEST_F(AreaListsTest, EffectiveSwitchesFollowTheConfigurationOnDefault) {
  config_.Sorted = true;
  // The area still has its default here, so the configuration decides; afterwards the area's own
  // kNo and kYes each override the opposite setting.
  EXPECT_TRUE(EffectiveSorted(area_));
  area_.Sorted = TriState::kNo;
  EXPECT_FALSE(EffectiveSorted(area_));
  config_.UseAloneCmt = false;
  area_.AloneCmt = TriState::kYes;
  EXPECT_TRUE(EffectiveUseAloneCmt(area_));
}

TEST_F(AreaListsTest, DropMissingLogsAndRemovesEntriesWithoutFiles) {
  area_.Entries.Append(NewEntry("GONE.ZIP"));
  area_.Entries.Append(std::make_unique<FileEntry>());  // a comment is never missing
  FileEntry& found = area_.Entries.Append(NewEntry("HERE.ZIP"));
  // A new entry counts as missing until it has a time, so setting the time is enough to keep this
  // one.
  found.Time = NowFileTime();
  DropMissing(area_);
  EXPECT_EQ(Names(), "# HERE.ZIP");
  EXPECT_TRUE(log_.Has("  " + FormatText(803, {"GONE.ZIP", "SOFT"})));
}

TEST_F(AreaListsTest, LocateFilesFindsFilesInAnyLetterCaseInTheFirstDirectory) {
  const std::string first = Directory("a");
  const std::string second = Directory("b");
  area_.DLPath = {first, second};
  // The sizes tell which file was taken: 5 bytes from the first directory, not 7 from the second,
  // although the second spells the name exactly as listed.
  dir_.Write("a/tool.zip", "12345");
  dir_.Write("b/TOOL.ZIP", "1234567");
  dir_.Write("b/other.zip", "123");
  dir_.Write("a/.hidden.zip", "1");
  Directory("a/dir.zip");
  for (const char* name : {"TOOL.ZIP", "OTHER.ZIP", ".HIDDEN.ZIP", "DIR.ZIP", "NONE.ZIP"})
    area_.Entries.Append(NewEntry(name));
  // Shows that a failed search leaves the entry's earlier values in place instead of clearing
  // them.
  area_.Entries.At(4).LongName = "kept";

  LocateFiles(area_);
  EXPECT_TRUE(area_.Located);
  EXPECT_TRUE(log_.Has("  " + FormatText(804, {"SOFT"})));
  const FileEntry& tool = area_.Entries.At(0);
  EXPECT_EQ(tool.Size, 5u);
  EXPECT_EQ(tool.Time, platform::GetFileInfo(first + "tool.zip")->Time);
  EXPECT_FALSE(tool.LongName);  // no short aliases here: the listed name is the only one
  EXPECT_EQ(area_.Entries.At(1).Size, 3u);
  EXPECT_TRUE(area_.Entries.At(2).IsMissing());
  EXPECT_TRUE(area_.Entries.At(3).IsMissing());
  EXPECT_TRUE(area_.Entries.At(4).IsMissing());
  EXPECT_EQ(area_.Entries.At(4).LongName, "kept");

  // The file appears only now. LocateFiles skips the search because Located is set, while
  // LocateEntry searches regardless and returns the spelling on disk, not the listed NONE.ZIP.
  dir_.Write("b/none.zip", "1");
  LocateFiles(area_);  // once per reading of the list
  EXPECT_TRUE(area_.Entries.At(4).IsMissing());
  EXPECT_EQ(LocateEntry(area_, area_.Entries.At(4)), second + "none.zip");
  EXPECT_FALSE(area_.Entries.At(4).IsMissing());
}

TEST_F(AreaListsTest, LocateFilesPrefersTheExactNameAndOtherwiseTheSmallest) {
  config_.FileNameApi = 2;
  area_.DLPath = {Directory("a")};
  dir_.Write("a/tool.zip", "1");
  dir_.Write("a/Tool.zip", "22");
  dir_.Write("a/TOOL.ZIP", "333");
  // The first two names each match one file exactly. The third matches none letter for letter, so
  // the choice falls to byte order, where capitals come before small letters.
  for (const char* name : {"Tool.zip", "tool.zip", "tOOL.zip"})
    area_.Entries.Append(NewEntry(name));
  LocateFiles(area_);
  EXPECT_EQ(area_.Entries.At(0).Size, 2u);
  EXPECT_EQ(area_.Entries.At(1).Size, 1u);
  EXPECT_EQ(area_.Entries.At(2).Size, 3u);  // "TOOL.ZIP" is the smallest name of the three
}

TEST_F(AreaListsTest, LocateFilesPassesOverDirectoriesThatAreGone) {
  // The first directory is never created; failing to find it must not end the search before the
  // second one.
  area_.DLPath = {dir_.File("gone") + "/", Directory("here")};
  dir_.Write("here/x.zip", "1");
  area_.Entries.Append(NewEntry("X.ZIP"));
  LocateFiles(area_);
  EXPECT_FALSE(area_.Entries.At(0).IsMissing());
}

TEST_F(AreaListsTest, FilePathTakesTheFirstDirectory) {
  // The inner handler checks the message and throws the error on, so that the outer check still
  // sees its type.
  EXPECT_THROW(
      {
        try {
          FilePath(area_, "x.zip");
        } catch (const Error& error) {
          EXPECT_EQ(error.Text(), FormatText(805, {"SOFT"}));
          throw;
        }
      },
      Error);
  // The first directory is the first in sorted order, not the first one given: b is named before
  // a, yet the path starts with a.
  area_.DLPath = {"/files/b/", "/files/a/"};
  EXPECT_EQ(FilePath(area_, "x.zip"), "/files/a/x.zip");
}

}  // namespace
}  // namespace arbolet
