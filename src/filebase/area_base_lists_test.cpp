// The list operations over the whole area base, and its statistics.

#include "filebase/area_base_lists.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "filebase/area_lists.h"
#include "filebase/area_statistics.h"
#include "filebase/file_entry_operations.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "shell/user_interface.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;

// The config is handed over by address, so a test changes a field of config_ and the next call
// works with the new value.
class AreaBaseListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    config_.Batch = true;
    SetCurrentConfig(&config_);
  }
  void TearDown() override {
    // LoadAreaBase hands out a reference to a base that no test owns, so it is closed here, while
    // the config is still set.
    CloseAreaBase();
    SetCurrentConfig(nullptr);
  }

  // An area with its own directory and list file `list` (none when empty).
  FileArea& AddArea(AreaBase& base, const std::string& name, const std::string& list) {
    auto area = std::make_unique<FileArea>(name);
    std::filesystem::create_directories(dir_.File(name));
    // The path ends with a slash, as does the directory part that is cut from a magic target.
    area->DLPath.insert(dir_.File(name) + "/");
    // Without a list the area's FileList stays empty, and such tests fill Entries themselves.
    if (!list.empty()) area->FileList = dir_.Write(name + "/files.bbs", list);
    return base.AddArea(std::move(area));
  }

  Config config_;
  TempDir dir_;
  TestLog log_;
};

TEST_F(AreaBaseListsTest, ReadAllListsReadsEveryAreaAndWriteAllListsWritesThemBack) {
  AreaBase base;
  FileArea& first = AddArea(base, "ONE", "a.zip        A\n");
  FileArea& second = AddArea(base, "TWO", "b.zip        B\n");
  ReadAllLists(base);
  // In the recorded log "* " stands before a level 3 line and "? " before a level 4 one.
  EXPECT_TRUE(log_.Has("* " + GetText(817)));
  ASSERT_EQ(first.Entries.Size(), 1u);
  ASSERT_EQ(second.Entries.Size(), 1u);

  config_.ReadOnly = true;
  WriteAllLists(base);
  // Under ReadOnly the call returns before the title is logged, so the missing line shows that no
  // area was visited.
  EXPECT_FALSE(log_.Has("* " + GetText(818)));
  EXPECT_EQ(dir_.Read("ONE/files.bbs"), "a.zip        A\n");

  config_.ReadOnly = false;
  WriteAllLists(base);
  EXPECT_TRUE(log_.Has("* " + GetText(818)));
  // The text made from the entries has the name in capitals and ends in CR LF. It differs from the
  // file, so the list is really rewritten.
  EXPECT_EQ(dir_.Read("ONE/files.bbs"), "A.ZIP        A\r\n");
  EXPECT_EQ(dir_.Read("TWO/files.bbs"), "B.ZIP        B\r\n");
}

// Records what the status box shows.
class StatusRecorder : public UserInterface {
 public:
  // The calls go to a vector of the test, which can still be read after the recorder has been
  // taken out.
  explicit StatusRecorder(std::vector<std::string>& calls) : calls_(calls) {}
  void ShowStatus(std::string_view text) override { calls_.push_back(std::string(text)); }
  void StartProgress(std::int64_t total) override {
    calls_.push_back("of " + std::to_string(total));
  }
  void Progress(std::int64_t position) override {
    calls_.push_back("at " + std::to_string(position));
  }
  void CloseStatus() override { calls_.push_back("close"); }
  MessageResult MessageBox(std::string_view, MessageKind, unsigned) override {
    return MessageResult::kNo;
  }
  void ReportError(std::string_view) override {}
  bool WaitForBusyFlag(const BusyWait&) override { return false; }
  void ShowLogWindow() override {}
  bool IsInteractive() const override { return false; }

 private:
  std::vector<std::string>& calls_;
};

// GEN moves an area's last scan on only for a list that reached the disk.
TEST_F(AreaBaseListsTest, WriteAllListsTellsWhichListsReachedTheDisk) {
  AreaBase base;
  for (const char* name : {"ONE", "TWO", "THREE"}) AddArea(base, name, "a.zip        A\n");
  ReadAllLists(base);
  config_.BAK_Level = 1;
  // A directory with something in it stands where the backup of TWO has to go. Rotating the
  // backups happens inside the commit and fails there, before the list is replaced. ONE is already
  // written by then, TWO keeps its old text, and THREE is not reached.
  std::filesystem::create_directories(dir_.File("TWO/files.BA1/in the way"));
  std::vector<std::string> written;
  const auto record = [&](FileArea& area) { written.push_back(area.Name); };
  EXPECT_THROW(WriteAllLists(base, record), IoError);
  EXPECT_EQ(written, (std::vector<std::string>{"ONE"}));
  EXPECT_EQ(dir_.Read("TWO/files.bbs"), "a.zip        A\n");

  std::filesystem::remove_all(dir_.File("TWO/files.BA1"));
  written.clear();
  WriteAllLists(base, record);  // ONE holds its entries already, and counts as written
  EXPECT_EQ(written, (std::vector<std::string>{"ONE", "TWO", "THREE"}));
  config_.ReadOnly = true;
  written.clear();
  WriteAllLists(base, record);
  EXPECT_TRUE(written.empty());
}

// The name in the list of TWO opens with a quote that is not closed, so reading it throws. The bar
// has reached 1 of 3 by then, the box closes as the error passes through, and THREE stays unread.
TEST_F(AreaBaseListsTest, ReadAllListsShowsProgressAndClosesTheBoxOnABadList) {
  AreaBase base;
  AddArea(base, "ONE", "A.ZIP        a\n");
  AddArea(base, "TWO", "\"B.ZIP broken\n");
  FileArea& third = AddArea(base, "THREE", "C.ZIP        c\n");
  std::vector<std::string> calls;
  SetUserInterface(std::make_unique<StatusRecorder>(calls));
  EXPECT_THROW(ReadAllLists(base), Error);
  // The recorder refers to the local vector, so it is taken out before that vector goes out of
  // scope.
  SetUserInterface(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{GetText(817), "of 3", "at 1", "close"}));
  EXPECT_FALSE(third.ListRead);
}

TEST_F(AreaBaseListsTest, DropMissingAllDropsInEveryArea) {
  AreaBase base;
  FileArea& first = AddArea(base, "ONE", "");
  FileArea& second = AddArea(base, "TWO", "");
  // A new entry that was not looked up on disk has no file time and therefore counts as missing.
  first.Entries.Append(NewEntry("X.ZIP"));
  second.Entries.Append(NewEntry("Y.ZIP"));
  DropMissingAll(base);
  EXPECT_TRUE(log_.Has("* " + GetText(819)));
  EXPECT_TRUE(first.Entries.Empty());
  EXPECT_TRUE(second.Entries.Empty());
}

// The groups "b" and "B" are counted as one, under the spelling met first. The virtual area BEST
// counts in its group but not in the totals of the base: 2 + 1 = 3 files and 100 + 7 = 107 bytes,
// without its 1000.
TEST_F(AreaBaseListsTest, StatisticsCountFilesAndBytesByAreaGroupAndBase) {
  AreaBase base;
  const auto add = [&](const std::string& name, const std::string& group,
                       bool is_virtual) -> FileArea& {
    FileArea& area = AddArea(base, name, "");
    area.Group = group;
    area.Virtual = is_virtual;
    return area;
  };
  const auto file = [](FileArea& area, std::uint64_t size, bool found) {
    // The number of entries so far makes the names within an area differ: F0, then F1.
    FileEntry& entry = area.Entries.Append(NewEntry("F" + std::to_string(area.Entries.Size())));
    entry.Size = size;
    // A time of 0 marks an entry as missing; 1 is merely some other value.
    entry.Time = found ? 1 : 0;
  };
  FileArea& soft = add("SOFT", "b", false);
  file(soft, 100, true);
  file(soft, 50, false);                               // missing: counted, but its bytes are not
  soft.Entries.Append(std::make_unique<FileEntry>());  // a comment is not a file
  FileArea& more = add("MORE", "B", false);
  file(more, 7, true);
  FileArea& best = add("BEST", "a", true);
  file(best, 1000, true);

  const BaseStatistics statistics = ComputeStatistics(base);
  EXPECT_EQ(soft.FileCount, 2u);
  EXPECT_EQ(soft.ByteTotal, 100u);
  EXPECT_EQ(statistics.Files, 3u);
  EXPECT_EQ(statistics.Bytes, 107u);
  ASSERT_EQ(statistics.Groups.size(), 2u);
  EXPECT_EQ(statistics.Groups[0].Group, "a");
  EXPECT_EQ(statistics.Groups[0].Files, 1u);
  EXPECT_EQ(statistics.Groups[0].Bytes, 1000u);
  EXPECT_EQ(statistics.Groups[1].Group, "b");
  EXPECT_EQ(statistics.Groups[1].Files, 3u);
  EXPECT_EQ(statistics.Groups[1].Bytes, 107u);

  soft.Entries.Clear();
  // The counts are worked out afresh and not added to the earlier ones: SOFT drops to 0, and the
  // one file of MORE remains.
  EXPECT_EQ(ComputeStatistics(base).Files, 1u);
  EXPECT_EQ(soft.FileCount, 0u);
}

// The three records cover the three outcomes. NODELIST finds its entry although the target is in
// small letters, LOST finds the area but no entry in it, and NOWHERE finds no area. The last two
// are logged with the same text.
TEST_F(AreaBaseListsTest, LinkMagicNamesPointsEntriesAtTheirRecords) {
  AreaBase base;
  FileArea& soft = AddArea(base, "SOFT", "NODELIST.ZIP The nodelist\n");
  ReadAllLists(base);
  config_.MagicFiles = dir_.Write("freq.als", "NODELIST " + dir_.File("SOFT") +
                                                  "/nodelist.zip\n"
                                                  "LOST " +
                                                  dir_.File("SOFT") +
                                                  "/lost.zip\n"
                                                  "NOWHERE /no/such/dir/x.zip\n");
  LinkMagicNames(base);
  EXPECT_TRUE(log_.Has("* " + GetText(824)));
  ASSERT_NE(soft.Entries.At(0).Magic, nullptr);
  // Compares addresses: the entry points at the record inside the base's list, not at a copy.
  EXPECT_EQ(soft.Entries.At(0).Magic, base.Magic()->Find("NODELIST"));
  EXPECT_TRUE(log_.Has("? " + FormatText(823, {"LOST", dir_.File("SOFT") + "/lost.zip"})));
  EXPECT_TRUE(log_.Has("? " + FormatText(823, {"NOWHERE", "/no/such/dir/x.zip"})));
}

// No magic file is configured, so the base has no list, and linking returns before it logs its
// title.
TEST_F(AreaBaseListsTest, LinkMagicNamesWithoutAListDoesNothing) {
  AreaBase base;
  LinkMagicNames(base);
  EXPECT_EQ(base.Magic(), nullptr);
  EXPECT_FALSE(log_.Has("* " + GetText(824)));
}

// Goes the whole way from files on disk: the control file gives the area, the area its list, and
// the magic file a target in capitals for an entry listed in small letters. The link can only be
// there if the lists were read before the linking.
TEST_F(AreaBaseListsTest, LoadAreaBaseWithListsLoadsTheBaseItsListsAndMagicNames) {
  const std::string area_dir = dir_.File("SOFT") + "/";
  std::filesystem::create_directories(area_dir);
  dir_.Write("SOFT/files.bbs", "tool.zip     A tool\n");
  config_.FileAreaCtl = dir_.Write("FileArea.Ctl", "[FileArea]\nName 'SOFT'\nDLPath " + area_dir +
                                                       "\nFileList " + area_dir + "files.bbs\n");
  config_.MagicFiles = dir_.Write("freq.als", "TOOL " + area_dir + "TOOL.ZIP\n");
  AreaBase& base = LoadAreaBaseWithLists();
  ASSERT_EQ(base.Areas().size(), 1u);
  const FileArea& area = *base.Areas()[0];
  EXPECT_TRUE(area.ListRead);
  ASSERT_EQ(area.Entries.Size(), 1u);
  EXPECT_NE(area.Entries.At(0).Magic, nullptr);
}

TEST_F(AreaBaseListsTest, RereadListForgetsTheChangesInMemoryAndLinksTheMagicNamesAgain) {
  AreaBase base;
  FileArea& soft = AddArea(base, "SOFT", "NODELIST.ZIP The nodelist\nOTHER.ZIP    Another\n");
  FileArea& other = AddArea(base, "OTHER", "OTHER.ZIP    Elsewhere\n");
  // Only this file exists on disk, in small letters, while the list names it in capitals. The
  // lookup has to find it regardless of case.
  dir_.Write("SOFT/nodelist.zip", "n");
  ReadAllLists(base);
  config_.MagicFiles = dir_.Write("freq.als", "NODELIST " + dir_.File("SOFT") + "/nodelist.zip\n");
  LinkMagicNames(base);
  soft.Entries.At(0).Lines = {"Edited, never saved"};
  // Takes OTHER.ZIP out of memory only. The list file still names it, so the reread brings it
  // back.
  soft.Entries.Take(1);
  // An unsaved edit in the second area, which would be lost if the reread touched more than the
  // area it was given.
  other.Entries.At(0).Lines = {"Kept"};

  RereadList(base, soft);
  ASSERT_EQ(soft.Entries.Size(), 2u);
  EXPECT_EQ(soft.Entries.At(0).Lines, std::vector<std::string>{"The nodelist"});
  EXPECT_EQ(soft.Entries.At(1).FileName, "OTHER.ZIP");
  EXPECT_EQ(soft.Entries.At(0).Magic, base.Magic()->Find("NODELIST"));
  // No record names OTHER.ZIP, so its new entry stays without a link.
  EXPECT_EQ(soft.Entries.At(1).Magic, nullptr);
  // Its files are looked up again; the other area is left alone.
  EXPECT_TRUE(soft.Located);
  EXPECT_FALSE(soft.Entries.At(0).IsMissing());
  EXPECT_EQ(other.Entries.At(0).Lines, std::vector<std::string>{"Kept"});
}

// The list is good at the first read and bad at the second. The reread keeps A.ZIP, the entry
// before the bad line, and records the fault. WriteList then refuses because of that fault,
// although the list counts as read; writing one entry back would lose the bad line and C.ZIP from
// the file.
TEST_F(AreaBaseListsTest, RereadListOfAListThatStopsAtABadLineKeepsItFromBeingWritten) {
  AreaBase base;
  FileArea& soft = AddArea(base, "SOFT", "A.ZIP        A\n");
  ReadAllLists(base);
  dir_.Write("SOFT/files.bbs", "A.ZIP        A\n\"BAD.ZIP no end\nC.ZIP        C\n");
  EXPECT_THROW(RereadList(base, soft), Error);
  ASSERT_EQ(soft.Entries.Size(), 1u);
  EXPECT_TRUE(soft.Entries.Fault().has_value());
  EXPECT_FALSE(WriteList(soft));
  EXPECT_EQ(dir_.Read("SOFT/files.bbs"), "A.ZIP        A\n\"BAD.ZIP no end\nC.ZIP        C\n");
}

}  // namespace
}  // namespace arbolet
