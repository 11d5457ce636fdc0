/*
 * Runs the load and save functions against a store file in a temporary home directory and checks
 * the bytes left on disk, the log lines and the slot. The fixture points ARBOLET_HOME at that
 * directory before the path is asked for, and its end empties the slot, which would otherwise
 * carry a store from one test into the next. Whether the file was left alone or replaced is seen
 * through a second hard link and the file's time.
 */
#include "robots/announce_store_slot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/area_base.h"
#include "config/config.h"
#include "platform/environment.h"
#include "robots/announce_filter.h"
#include "robots/announce_store_file.h"
#include "shell/test_support.h"
#include "shell/time_helpers.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using namespace std::string_literals;
using testing_support::TempDir;
using testing_support::TestLog;

// A store of version 3, as an older program left it.
const std::string kOneRecord =
    "ARBOLET  Announce\x1A\x03\x00"s
    "\x01\x00\x00\x00\x32\x00\x00\x00\x32\x00\x00\x00"s
    "\x07" "ARJ.EXE\0\0\0\0\0"s
    "\x00\x00\x00\x60"s          // 0x60000000: in 2021
    "\x78\x56\x34\x12"s
    "\x00"s;
// The same record as this program writes it.
const std::string kOneRecordWritten =
    "ARBOLET  Announce\x1A\x04\x00"s
    "\x01\x00\x00\x00\x32\x00\x00\x00\x32\x00\x00\x00"s
    "\x07" "ARJ.EXE"s
    "\x00\x00\x00\x60"s
    "\x78\x56\x34\x12"s
    "\x00"s                      // flags
    "\x00"s;

std::string Text(std::string_view cp866) { return std::string(cp866); }

class AnnounceStoreSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    setenv("ARBOLET_HOME", home_.Path().c_str(), 1);
    path_ = platform::ProgramFilePath(".Ann");
  }
  void TearDown() override {
    // Must come before unsetenv: a store still Modified, as after the filtering test, is written
    // under the temporary home.
    SaveAnnounceStore();  // leaves the slot empty for the next test
    unsetenv("ARBOLET_HOME");
  }

  std::string ReadStoreFile() const { return home_.Read(std::filesystem::path(path_).filename().string()); }
  void WriteStoreFile(const std::string& bytes) const { home_.Write(std::filesystem::path(path_).filename().string(), bytes); }

  TempDir home_;
  TestLog log_;
  std::string path_;
};

TEST_F(AnnounceStoreSlotTest, WithoutAFileTheStoreIsNewAndSavingANewStoreWritesNothing) {
  EXPECT_EQ(CurrentAnnounceStore(), nullptr);
  AnnounceStore& store = LoadAnnounceStore();
  EXPECT_EQ(CurrentAnnounceStore(), &store);
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_FALSE(store.Modified);
  // The two leading characters of a log line show its level: a star for 3, blanks for 1, a
  // question mark for 4.
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"* " + Text("Создан новый файл анонсов"_oem)}));

  EXPECT_EQ(&LoadAnnounceStore(), &store);  // once in memory, loading does nothing
  EXPECT_EQ(log_.Lines().size(), 1u);

  // The store is new but not Modified, so saving returns before it logs or writes anything.
  SaveAnnounceStore();
  EXPECT_EQ(CurrentAnnounceStore(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_EQ(log_.Lines().size(), 1u);
}

TEST_F(AnnounceStoreSlotTest, LoadsTheFileAndSavesChangesByteForByte) {
  WriteStoreFile(kOneRecord);
  AnnounceStore& store = LoadAnnounceStore();
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"  " + Text("Загрузка файла анонсов"_oem)}));
  ASSERT_EQ(store.Count(), 1u);
  EXPECT_EQ(store.All().begin()->Name, "ARJ.EXE");
  EXPECT_EQ(store.All().begin()->Date, 0x60000000);
  EXPECT_EQ(store.All().begin()->AreaCrc, 0x12345678u);
  EXPECT_FALSE(store.Modified);

  // The reference stays good up to SaveAnnounceStore, which destroys the store.
  store.Insert(AnnouncedFile{"RAR.EXE", 0x60000001, 0x9ABCDEF0});
  SaveAnnounceStore();
  EXPECT_TRUE(log_.Has("  " + Text("Сохранение файла анонсов"_oem)));
  EXPECT_EQ(CurrentAnnounceStore(), nullptr);
  // The length byte stands in a literal of its own, because a hex escape takes in all hex digits
  // that follow it, and the A of ARJ.EXE is one. The first record, read from version 3, comes back
  // in version 4 with its padding gone and a flags byte added.
  EXPECT_EQ(ReadStoreFile(), "ARBOLET  Announce\x1A\x04\x00"s
                             "\x02\x00\x00\x00\x32\x00\x00\x00\x32\x00\x00\x00"s
                             "\x07" "ARJ.EXE" "\x00\x00\x00\x60" "\x78\x56\x34\x12" "\x00"s
                             "\x07" "RAR.EXE" "\x01\x00\x00\x60" "\xF0\xDE\xBC\x9A" "\x00"s
                             "\x00"s);
}

TEST_F(AnnounceStoreSlotTest, StoreFileIsFoundInAnyLetterCase) {
  const std::filesystem::path path(path_);
  // The file has its extension in capitals, while the store asks for .Ann.
  home_.Write(path.stem().string() + ".ANN", kOneRecord);
  EXPECT_EQ(LoadAnnounceStore().Count(), 1u);
}

struct UnreadableCase {
  const char* what;
  std::string bytes;
  std::string reason;
};

TEST_F(AnnounceStoreSlotTest, UnreadableFileIsReportedAndGivesAnEmptyStoreThatReplacesItOnlyAfterAChange) {
  auto with = [](std::size_t offset, const std::string& bytes) {
    std::string changed = kOneRecord;
    changed.replace(offset, bytes.size(), bytes);
    return changed;
  };
  // In the cut file the record starts at 32 and its name field, at 33, needs 12 bytes, of which 7
  // are there.
  const std::vector<UnreadableCase> cases = {
      {"wrong signature", with(9, "announce"), Text("Неверная сигнатура файла анонсов"_oem)},
      {"version 2", with(18, "\x02"), Text("Неизвестная версия файла анонсов: 2"_oem)},
      {"cut file", kOneRecord.substr(0, 40), "data ends at offset 33"},
      {"Limit below Count", with(24, "\x00"s), "Limit 0 below Count 1 at offset 24"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteStoreFile(c.bytes);
    // The log grows from case to case, so the lines of one load are counted from here.
    const std::size_t before = log_.Lines().size();

    AnnounceStore& store = LoadAnnounceStore();
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.Limit(), 50);
    EXPECT_FALSE(store.Modified);
    const std::vector<std::string> lines = log_.Lines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before], "  " + Text("Загрузка файла анонсов"_oem));
    EXPECT_EQ(lines[before + 1], "! " + Text("Не удалось прочитать файл анонсов: "_oem) + c.reason);

    SaveAnnounceStore();  // nothing changed: the damaged file stays for the sysop
    EXPECT_EQ(ReadStoreFile(), c.bytes);

    // The slot is empty again after the save, so this reads the damaged file a second time and
    // adds to a fresh empty store.
    LoadAnnounceStore().Insert(AnnouncedFile{"ARJ.EXE", 0x60000000, 0x12345678});
    SaveAnnounceStore();
    EXPECT_EQ(ReadStoreFile(), kOneRecordWritten);
  }
}

// One GEN run's use of the store over a base of one new file.
void AnnounceRun(std::int64_t now) {
  AreaBase base;
  auto area = std::make_unique<FileArea>("Soft");
  auto entry = std::make_unique<FileEntry>();
  entry->FileName = "ARJ.EXE";
  // Two days is well within the age of 10 given below, and both runs of the test pass the same
  // `now`, so the file has the same date in each.
  entry->Time = SecondsToFileTime(now - 2 * kSecondsPerDay);
  area->Entries.Append(std::move(entry));
  base.AddArea(std::move(area));
  FilterAnnounced(LoadAnnounceStore(), base, 10, now);
  SaveAnnounceStore();
}

TEST_F(AnnounceStoreSlotTest, RunThatChangesNothingLeavesTheFileUntouched) {
  const std::int64_t now = FileTimeToSeconds(NowFileTime());
  AnnounceRun(now);
  const std::string written = ReadStoreFile();
  // Header, length byte, ARJ.EXE, then 9 bytes of date, CRC and flags, and the duplicates flag: 50
  // bytes.
  ASSERT_EQ(written.size(), 32u + 1u + 7u + 9u + 1u);

  // An old time and a second name for the file: a rewrite in place would
  // change the time, a replacement would part the two names.
  const auto old_time = std::filesystem::last_write_time(path_) - std::chrono::hours(48);
  std::filesystem::last_write_time(path_, old_time);
  const std::string second_name = home_.File("second-name");
  std::filesystem::create_hard_link(path_, second_name);
  const std::size_t before = log_.Lines().size();

  AnnounceRun(now);

  EXPECT_TRUE(std::filesystem::equivalent(path_, second_name));
  EXPECT_EQ(std::filesystem::hard_link_count(path_), 2u);
  EXPECT_EQ(std::filesystem::last_write_time(path_), old_time);
  EXPECT_EQ(ReadStoreFile(), written);
  const std::vector<std::string> lines = log_.Lines();
  // No line tells of saving: SaveAnnounceStore logs that text only for a Modified store.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
            (std::vector<std::string>{"  " + Text("Загрузка файла анонсов"_oem),
                                      "  " + Text("Отбрасываем уже анонсированные файлы"_oem)}));
}

TEST_F(AnnounceStoreSlotTest, FilteringWithoutAStoreLoadsTheProgramsStoreAndUsesTheConfiguredAge) {
  WriteStoreFile(kOneRecord);  // a record of 2021: purged under any age
  Config config;
  config.NewFilesAge = 30;
  SetCurrentConfig(&config);
  AreaBase base;
  auto area = std::make_unique<FileArea>("Soft");
  auto entry = std::make_unique<FileEntry>();
  entry->FileName = "NEW.ZIP";
  entry->Time = NowFileTime();
  area->Entries.Append(std::move(entry));
  base.AddArea(std::move(area));

  FilterAnnounced(base);
  // Done before the assertions, because a failed ASSERT returns from the test at once and would
  // skip it while `config` goes out of scope.
  SetCurrentConfig(nullptr);

  // Filtering does not save, so the store is still in the slot; the old record is gone and the new
  // file's is the only one.
  ASSERT_NE(CurrentAnnounceStore(), nullptr);
  ASSERT_EQ(CurrentAnnounceStore()->Count(), 1u);
  EXPECT_EQ(CurrentAnnounceStore()->All().begin()->Name, "NEW.ZIP");
  EXPECT_EQ(base.Areas().size(), 1u);
}

TEST_F(AnnounceStoreSlotTest, ChangedStoreReplacesTheFileAsANewOne) {
  WriteStoreFile(kOneRecord);
  const std::string second_name = home_.File("second-name");
  std::filesystem::create_hard_link(path_, second_name);
  LoadAnnounceStore().Insert(AnnouncedFile{"RAR.EXE", 0, 1});
  SaveAnnounceStore();
  // The old file was never written into: its other name still holds it.
  EXPECT_FALSE(std::filesystem::equivalent(path_, second_name));
  EXPECT_EQ(home_.Read("second-name"), kOneRecord);
  EXPECT_NE(ReadStoreFile(), kOneRecord);
}

TEST_F(AnnounceStoreSlotTest, FileThatCannotBeCreatedIsLoggedAndTheStoreDiscarded) {
  const std::string missing_home = home_.File("no such directory");
  setenv("ARBOLET_HOME", missing_home.c_str(), 1);
  // Asked for again, because path_ was made in SetUp from the directory that exists.
  const std::string path = platform::ProgramFilePath(".Ann");
  // There is no file to load, so the store is a new one; the insertion makes it Modified and
  // forces the attempt to write.
  LoadAnnounceStore().Insert(AnnouncedFile{"RAR.EXE", 0, 1});
  SaveAnnounceStore();
  EXPECT_EQ(CurrentAnnounceStore(), nullptr);
  EXPECT_TRUE(log_.Has("? " + Text("Не удалось создать файл анонсов "_oem) + path));
  EXPECT_FALSE(std::filesystem::exists(missing_home));
}

}  // namespace
}  // namespace arbolet
