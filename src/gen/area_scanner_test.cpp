/*
 * Runs ScanArea over real files in a temporary directory, then checks the area's entries, the
 * announce store and the log. The fixture sets up one area with the directory one/; a test adjusts
 * the config or the area, adds entries and files, scans and looks at what changed. A shell script
 * describes *.txt files, so a line starting with "tool:" shows that the scanner described the
 * file, while other names get the default description. File times are set by hand, because whether
 * a file counts as replaced depends on how its time compares with LastScan, the list's time and
 * the present.
 */
#include "gen/area_scanner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/area_base.h"
#include "config/config.h"
#include "config/file_area.h"
#include "filebase/area_lists.h"
#include "filebase/file_entry_operations.h"
#include "platform/file_system.h"
#include "robots/announce_store.h"
#include "robots/announce_store_slot.h"
#include "robots/announced_file.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "shell/time_helpers.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;

// 2001-02-03 04:05:06 as a DOS time.
constexpr std::uint32_t kOldTime = (21u << 25) | (2u << 21) | (3u << 16) | (4u << 11) | (5u << 5) | 3u;

// Holds one area and the config that the scanner reaches through CurrentConfig. Tests may change
// config_ and area_ right up to the call of Scan, since the scanner reads both at that time.
class AreaScanner : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    setenv("ARBOLET_HOME", home_.Path().c_str(), 1);
    config_.TempPath = home_.Path();
    config_.ScanNewFiles = true;
    config_.Sorted = true;
    // With 2, names are listed as they stand on disk and case twins get entries of their own;
    // tests of capital names set 0 themselves.
    config_.FileNameApi = 2;
    // The tool describes a file by its name, so a test sees who described what.
    const std::string tool = home_.Write("describe.sh", "#!/bin/sh\necho \"tool: ${1##*/}\" > \"$2\"\n");
    // The Fetch line names the script itself, with no shell in front, so the file has to be
    // executable.
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    config_.Fetch = {"*.txt " + tool};
    SetCurrentConfig(&config_);
    // The base takes ownership and area_ merely points into it, so a directory that a test adds to
    // area_ is also seen by directories_, which walks the same base.
    area_ = &base_.AddArea(std::make_unique<FileArea>());
    area_->Name = "Soft";
    area_->DLPath.insert(Dir("one"));
    area_->FileList = home_.File("one/files.bbs");
    // Set by hand, since ScanArea turns away an area whose list was not read. The list file itself
    // is not created here: unless a test writes it, its time counts as 0 and cannot hold back a
    // replacement.
    area_->ListRead = true;
    area_->Scan = TriState::kDefault;
  }
  // Saves the store while the config and ARBOLET_HOME are still in place, then unsets both. The
  // current config points at a member of the fixture and would dangle once the fixture is
  // destroyed.
  void TearDown() override {
    SaveAnnounceStore();
    SetCurrentConfig(nullptr);
    unsetenv("ARBOLET_HOME");
  }

  // Creates the directory and returns its path with a closing slash, the form in which the tests
  // fill DLPath. AreaDirectories strips that slash before it resolves the path.
  std::string Dir(const std::string& name) {
    std::filesystem::create_directories(home_.File(name));
    return home_.File(name) + "/";
  }
  // The time is set after the write, which would otherwise stamp the file with the present. A
  // failed ASSERT_TRUE leaves just this helper: the test is marked as failed but runs on.
  void WriteFile(const std::string& name, const std::string& text, std::uint32_t time = kOldTime) {
    home_.Write(name, text);
    ASSERT_TRUE(platform::SetFileTime(home_.File(name), time));
  }
  // The result of InsertEntry is dereferenced unchecked, though it can be null, as AddNewFile
  // allows for. Pass a name that the list accepts.
  FileEntry& AddEntry(const std::string& name, const std::string& line) {
    auto entry = NewEntry(name);
    entry->Lines.push_back(line);
    return *InsertEntry(*area_, std::move(entry));
  }
  // Names come in list order, and a comment line in the list shows up as an empty name.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : area_->Entries.All()) names.push_back(entry->FileName);
    return names;
  }
  FileEntry* Entry(const std::string& name) { return FindEntry(*area_, name); }
  // True when a warning line names `text`.
  bool Warned(const std::string& text) const {
    // With position 0, rfind can match at the very start alone, so the test is for the prefix: "?
    // " marks a warning, whereas ordinary lines start with two spaces and errors with "! ".
    for (const std::string& line : log_.Lines())
      if (line.rfind("? ", 0) == 0 && line.find(text) != std::string::npos) return true;
    return false;
  }
  // Hides the library function of the same name inside the fixture. It compares byte for byte
  // along the whole list, so it tells TOOL.ZIP from tool.zip without relying on the lookup that
  // the scanner uses.
  FileEntry* FindEntryExactly(const std::string& name) {
    for (const auto& entry : area_->Entries.All())
      if (entry->FileName == name) return entry.get();
    return nullptr;
  }
  std::optional<std::int64_t> Scan() { return ScanArea(*area_, directories_); }

  TempDir home_;
  TestLog log_;
  Config config_;
  AreaBase base_;
  // Declared after base_, to which it keeps a reference. It resolves the directories at the first
  // link it is asked about and keeps the result, so a test has to extend DLPath before that scan.
  AreaDirectories directories_{base_};
  FileArea* area_ = nullptr;
};

TEST_F(AreaScanner, NewFilesGetEntriesAndDescriptionsAndListsExcludedFilesNever) {
  config_.Exclude = {"*.tmp"};
  WriteFile("one/readme.txt", "hello");
  WriteFile("one/data.bin", "12345678");
  WriteFile("one/FILES.BBS", "");
  WriteFile("one/files.BA1", "an old list");
  WriteFile("one/files.ba2", "an older list");
  WriteFile("one/work.tmp", "");
  WriteFile("one/.hidden", "");
  const std::int64_t before = NowSeconds();
  const std::optional<std::int64_t> scanned = Scan();
  EXPECT_EQ(Names(), (std::vector<std::string>{"data.bin", "readme.txt"}));
  EXPECT_EQ(Entry("readme.txt")->Lines, (std::vector<std::string>{"tool: readme.txt"}));
  // No Fetch pattern matches *.bin, so the default description is what remains.
  EXPECT_EQ(Entry("data.bin")->Lines, (std::vector<std::string>{std::string(kDefaultDescription)}));
  EXPECT_EQ(Entry("data.bin")->Size, 8u);
  EXPECT_EQ(Entry("data.bin")->Time, kOldTime);
  ASSERT_TRUE(scanned);
  EXPECT_GE(*scanned, before);
  EXPECT_LE(*scanned, NowSeconds());
  EXPECT_EQ(area_->LastScan, 0) << "the caller sets it once the list is written";
  EXPECT_TRUE(log_.Has("  [Soft]"));
  EXPECT_TRUE(log_.Has("  " + FormatText(371, {"readme.txt"})));
}

TEST_F(AreaScanner, FileNameApiZeroListsNamesInCapitals) {
  config_.FileNameApi = 0;
  WriteFile("one/readme.txt", "hello");
  Scan();
  EXPECT_EQ(Names(), (std::vector<std::string>{"README.TXT"}));
  // The entry bears capitals, but the tool is handed the name on disk: on a file system that tells
  // letter case apart, README.TXT would not be found.
  EXPECT_EQ(Entry("README.TXT")->Lines, (std::vector<std::string>{"tool: readme.txt"}));
}

TEST_F(AreaScanner, WithoutScanNewFilesOnlyAnAreaOfItsOwnTakesNewFiles) {
  config_.ScanNewFiles = false;
  WriteFile("one/new.bin", "x");
  Scan();
  EXPECT_TRUE(Names().empty());
  // The area's own setting overrides ScanNewFiles. The first scan made no entry, so the file still
  // counts as new in the second.
  area_->Scan = TriState::kYes;
  Scan();
  EXPECT_EQ(Names(), (std::vector<std::string>{"new.bin"}));
}

TEST_F(AreaScanner, FoundFilesRefreshTheirEntriesWithoutNewDescriptions) {
  // Ten seconds after the files' time, so they do not pass for replaced and their descriptions
  // stay.
  area_->LastScan = FileTimeToSeconds(kOldTime) + 10;
  AddEntry("readme.txt", "kept description");
  AddEntry("gone.zip", "missing file");
  // The file's name differs from its entry's in letter case. The exact lookup fails, the one that
  // ignores case finds readme.txt, and the entry is refreshed under its old name.
  WriteFile("one/README.TXT", "hello!");
  Scan();
  EXPECT_EQ(Entry("readme.txt")->Lines, (std::vector<std::string>{"kept description"}));
  EXPECT_EQ(Entry("readme.txt")->Size, 6u);
  EXPECT_FALSE(Entry("readme.txt")->IsMissing());
  EXPECT_TRUE(Entry("gone.zip")->IsMissing());
}

TEST_F(AreaScanner, ReplacedFilesAreDescribedAgainAndForgottenByTheStore) {
  // Ten seconds before the file's time. With no list on disk either, the file is newer than both
  // and is taken as replaced.
  area_->LastScan = FileTimeToSeconds(kOldTime) - 10;
  AddEntry("readme.txt", "old description");
  WriteFile("one/readme.txt", "new contents");
  // The scanner loads this same store, so what it forgets shows in the count here.
  AnnounceStore& store = LoadAnnounceStore();
  store.Insert(MakeAnnouncedFile(*area_, *Entry("readme.txt")));
  ASSERT_EQ(store.Count(), 1u);
  Scan();
  EXPECT_EQ(Entry("readme.txt")->Lines, (std::vector<std::string>{"tool: readme.txt"}));
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_TRUE(log_.Has("  " + FormatText(370, {"readme.txt"})));
}

// The tosser moves a file in after the last scan and then writes its entry
// into the list: the file is older than the list (or of its two seconds)
// and keeps its description. A file copied over after the list was written
// is described again.
TEST_F(AreaScanner, OnlyAFileNewerThanItsListIsTakenAsReplaced) {
  const std::int64_t list_written = FileTimeToSeconds(kOldTime);
  // A minute before the list, so all three files are newer than the last scan and the list's time
  // alone decides.
  area_->LastScan = list_written - 60;
  // DOS times count in steps of two seconds, so offsets of 4 survive the conversion. With the list
  // written at 04:05:06, the files are dated 04:05:02, 04:05:06 and 04:05:10, and just the last is
  // later than the list.
  const auto at = [&](int offset) { return SecondsToFileTime(list_written + offset); };
  WriteFile("one/files.bbs", "before.txt from the TIC\r\nsame.txt from the TIC\r\nafter.txt old text\r\n",
            at(0));
  for (const auto& [name, offset] : {std::pair{"before.txt", -4}, {"same.txt", 0}, {"after.txt", 4}}) {
    AddEntry(name, offset > 0 ? "old text" : "from the TIC");
    WriteFile(std::string("one/") + name, "contents", at(offset));
  }
  Scan();
  EXPECT_EQ(Entry("before.txt")->Lines, (std::vector<std::string>{"from the TIC"}));
  EXPECT_EQ(Entry("same.txt")->Lines, (std::vector<std::string>{"from the TIC"}));
  EXPECT_EQ(Entry("after.txt")->Lines, (std::vector<std::string>{"tool: after.txt"}));
  EXPECT_FALSE(log_.Has("  " + FormatText(370, {"before.txt"})));
  EXPECT_TRUE(log_.Has("  " + FormatText(370, {"after.txt"})));
}

TEST_F(AreaScanner, KeepOldCmtKeepsTheDescriptionOfAReplacedFileButForgetsIt) {
  config_.KeepOldCmt = true;
  area_->LastScan = FileTimeToSeconds(kOldTime) - 10;
  AddEntry("readme.txt", "old description");
  WriteFile("one/readme.txt", "new contents");
  AnnounceStore& store = LoadAnnounceStore();
  store.Insert(MakeAnnouncedFile(*area_, *Entry("readme.txt")));
  Scan();
  EXPECT_EQ(Entry("readme.txt")->Lines, (std::vector<std::string>{"old description"}));
  // KeepOldCmt skips the new description but not the call to Forget, so the file can be announced
  // again with its old text.
  EXPECT_EQ(store.Count(), 0u);
}

TEST_F(AreaScanner, UpdateRedescribesOnlyEntriesWithoutADescription) {
  config_.Update = true;
  // Rules out replacement, so a new description can come from Update alone; the default
  // description counts as having none.
  area_->LastScan = FileTimeToSeconds(kOldTime) + 10;
  AddEntry("a.txt", std::string(kDefaultDescription));
  AddEntry("b.txt", "a real description");
  WriteFile("one/a.txt", "a");
  WriteFile("one/b.txt", "b");
  Scan();
  EXPECT_EQ(Entry("a.txt")->Lines, (std::vector<std::string>{"tool: a.txt"}));
  EXPECT_EQ(Entry("b.txt")->Lines, (std::vector<std::string>{"a real description"}));
}

TEST_F(AreaScanner, ForceRedescribesEveryFile) {
  config_.Force = true;
  area_->LastScan = FileTimeToSeconds(kOldTime) + 10;
  AddEntry("b.txt", "a real description");
  AddEntry("c.bin", "another description");
  WriteFile("one/b.txt", "b");
  WriteFile("one/c.bin", "c");
  Scan();
  EXPECT_EQ(Entry("b.txt")->Lines, (std::vector<std::string>{"tool: b.txt"}));
  // Force does not spare hand-written text: with no tool for *.bin, the default description takes
  // its place.
  EXPECT_EQ(Entry("c.bin")->Lines, (std::vector<std::string>{std::string(kDefaultDescription)}));
}

TEST_F(AreaScanner, TouchNewGivesTheEntryAndTheFileTheScanTime) {
  config_.TouchNew = true;
  WriteFile("one/new.bin", "x");
  const std::uint32_t before = NowFileTime();
  Scan();
  const FileEntry* entry = Entry("new.bin");
  ASSERT_NE(entry, nullptr);
  // Two seconds of slack, one step of a DOS time.
  EXPECT_GE(FileTimeToSeconds(entry->Time), FileTimeToSeconds(before) - 2);
  EXPECT_EQ(platform::GetFileInfo(home_.File("one/new.bin"))->Time, entry->Time);
}

TEST_F(AreaScanner, TheSecondDirectoryRefreshesWhatTheFirstCreated) {
  area_->DLPath.insert(Dir("two"));
  WriteFile("one/same.bin", "1");
  WriteFile("two/same.bin", "22");
  Scan();
  EXPECT_EQ(Names(), (std::vector<std::string>{"same.bin"}));
  // The file in two/ finds the entry made for one/ and overwrites its size, 1 becoming 2, instead
  // of adding a second entry.
  EXPECT_EQ(Entry("same.bin")->Size, 2u);
}

TEST_F(AreaScanner, AnAreaWhoseListWasNotReadIsSkipped) {
  area_->ListRead = false;
  WriteFile("one/new.bin", "x");
  // No time comes back, so ScanAllAreas records none and the area's LastScan does not move.
  EXPECT_FALSE(Scan());
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(log_.Has("! " + GetText(376)));
}

// Sorting orders only the runs between comments: a lookup that bisects the
// whole list misses entries, which then come back as new files with the
// default description.
TEST_F(AreaScanner, ASortedListWithACommentInTheMiddleKeepsEveryEntry) {
  area_->LastScan = FileTimeToSeconds(kOldTime) + 10;
  // Undoes the value from SetUp, since here the list really is read from disk.
  area_->ListRead = false;
  home_.Write("one/files.bbs",
              "X.TXT        hand x\nY.TXT        hand y\n  --- older ---\nB.TXT        hand b\n"
              "D.TXT        hand d\n");
  ReadList(*area_);
  for (const char* name : {"one/x.txt", "one/y.txt", "one/b.txt", "one/d.txt"})
    WriteFile(name, "data");
  Scan();
  // The empty name is the comment line. X, Y and B, D are each in order, but the list as a whole
  // is not. All four files match their entries, so the list does not grow and is not sorted again.
  EXPECT_EQ(Names(), (std::vector<std::string>{"X.TXT", "Y.TXT", "", "B.TXT", "D.TXT"}));
  ASSERT_NE(Entry("b.txt"), nullptr);
  EXPECT_EQ(Entry("b.txt")->Lines, (std::vector<std::string>{"hand b"}));
  EXPECT_FALSE(log_.Has("  " + FormatText(371, {"b.txt"})));
}

// A list carried over from another program has no last scan: nothing is
// known to be replaced, and the hand-written descriptions stay.
TEST_F(AreaScanner, AnAreaNeverScannedTakesNoFileAsReplaced) {
  area_->LastScan = 0;
  AddEntry("readme.txt", "hand description");
  WriteFile("one/readme.txt", "text");
  Scan();
  EXPECT_EQ(Entry("readme.txt")->Lines, (std::vector<std::string>{"hand description"}));
  EXPECT_FALSE(log_.Has("  " + FormatText(370, {"readme.txt"})));
}

TEST_F(AreaScanner, AFileDatedInTheFutureIsNotTakenAsReplaced) {
  area_->LastScan = NowSeconds() - 100;
  AddEntry("readme.txt", "hand description");
  // Thirty days ahead: newer than the last scan and the list, so the comparison with the present
  // is what keeps the description.
  WriteFile("one/readme.txt", "text", SecondsToFileTime(NowSeconds() + 30 * 86400));
  Scan();
  EXPECT_EQ(Entry("readme.txt")->Lines, (std::vector<std::string>{"hand description"}));
  EXPECT_FALSE(log_.Has("  " + FormatText(370, {"readme.txt"})));
}

// The area's own list is the program's file, whatever its name.
TEST_F(AreaScanner, TheAreasOwnListUnderAnotherNameIsNeverListed) {
  area_->FileList = home_.File("one/descript.ion");
  WriteFile("one/descript.ion", "readme.txt hand\r\n");
  // Recognised through the backup names derived from FileList, which are compared without regard
  // to case.
  WriteFile("one/DESCRIPT.BA1", "old list");
  WriteFile("one/readme.txt", "text");
  Scan();
  EXPECT_EQ(Names(), (std::vector<std::string>{"readme.txt"}));
}

TEST_F(AreaScanner, ANameThatNoListCanHoldIsSkippedWithAWarning) {
  // The escape ends at "n", which is no hexadecimal digit; a letter from a to f there would be
  // read as part of it.
  WriteFile("one/bad\x01name.txt", "x");
  WriteFile("one/line\nbreak.txt", "x");
  WriteFile("one/good.txt", "x");
  Scan();
  EXPECT_EQ(Names(), (std::vector<std::string>{"good.txt"}));
  EXPECT_TRUE(Warned("bad?name.txt"));
}

// Files whose names differ only in letter case are two files on this
// system: each keeps an entry of its own, and the sysop is warned.
TEST_F(AreaScanner, CaseTwinsAreBothListedAndTheExactNameKeepsItsEntry) {
  area_->LastScan = FileTimeToSeconds(kOldTime) + 10;
  AddEntry("TOOL.ZIP", "the upper-case one");
  WriteFile("one/tool.zip", "lower");
  WriteFile("one/TOOL.ZIP", "upper!");
  Scan();
  // TOOL.ZIP takes the entry of its exact name. For tool.zip the lookup ignoring case finds that
  // entry too, but TwinsEntry leaves it to the twin whose name it bears, so tool.zip gets a new
  // one. The outcome does not depend on which file is scanned first.
  EXPECT_EQ(Names(), (std::vector<std::string>{"TOOL.ZIP", "tool.zip"}));
  ASSERT_NE(FindEntryExactly("TOOL.ZIP"), nullptr);
  ASSERT_NE(FindEntryExactly("tool.zip"), nullptr);
  EXPECT_EQ(FindEntryExactly("TOOL.ZIP")->Lines, (std::vector<std::string>{"the upper-case one"}));
  EXPECT_EQ(FindEntryExactly("TOOL.ZIP")->Size, 6u);
  EXPECT_EQ(FindEntryExactly("tool.zip")->Size, 5u);
  EXPECT_TRUE(Warned("tool.zip"));
}

// With FileNameApi 0 both would be listed as TOOL.ZIP, which one list cannot
// tell apart: the file that has that very name is listed, the other skipped.
TEST_F(AreaScanner, CaseTwinsUnderCapitalNamesListTheOneOfThatNameAndWarn) {
  config_.FileNameApi = 0;
  WriteFile("one/tool.zip", "lower");
  WriteFile("one/TOOL.ZIP", "upper!");
  Scan();
  EXPECT_EQ(Names(), (std::vector<std::string>{"TOOL.ZIP"}));
  ASSERT_NE(Entry("TOOL.ZIP"), nullptr);
  // Six bytes are "upper!", so the entry describes TOOL.ZIP and not its five-byte twin.
  EXPECT_EQ(Entry("TOOL.ZIP")->Size, 6u);
  EXPECT_TRUE(Warned("tool.zip"));
}

// A link in an area would publish whatever it points to.
TEST_F(AreaScanner, ALinkIsListedOnlyWhenItLeadsToAFileInAnAreaDirectory) {
  area_->DLPath.insert(Dir("two"));
  // Lies under the same home directory but not in DLPath, so a link into it has to be refused.
  Dir("outside");
  WriteFile("two/shared.txt", "shared");
  WriteFile("outside/secret.txt", "secret");
  std::filesystem::create_symlink(home_.File("two/shared.txt"), home_.File("one/link.txt"));
  std::filesystem::create_symlink(home_.File("outside/secret.txt"), home_.File("one/passwd.txt"));
  std::filesystem::create_symlink(home_.File("outside"), home_.File("one/dir.txt"));
  std::filesystem::create_symlink(home_.File("nowhere"), home_.File("one/dangling.txt"));
  Scan();
  // link.txt appears under its own name, because its target's parent two/ is an area directory;
  // shared.txt comes from the scan of two/ itself.
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.txt", "shared.txt"}));
  for (const char* name : {"passwd.txt", "dir.txt", "dangling.txt"}) {
    EXPECT_TRUE(Warned(name)) << name;
  }
}

TEST_F(AreaScanner, TouchNewNeverFollowsALink) {
  config_.TouchNew = true;
  WriteFile("one/real.bin", "x");
  std::filesystem::create_symlink(home_.File("one/real.bin"), home_.File("one/alias.bin"));
  area_->LastScan = FileTimeToSeconds(kOldTime) + 10;
  // Listed beforehand so that real.bin is refreshed, not added: as a new file it would be touched
  // in its own right, and the check of its time could not show whether the link was followed.
  AddEntry("real.bin", "listed before");
  Scan();
  ASSERT_NE(Entry("alias.bin"), nullptr);
  EXPECT_EQ(platform::GetFileInfo(home_.File("one/real.bin"))->Time, kOldTime);
}

}  // namespace
}  // namespace arbolet
