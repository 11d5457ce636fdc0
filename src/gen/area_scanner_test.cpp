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

class AreaScanner : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    setenv("ARBOLET_HOME", home_.Path().c_str(), 1);
    config_.TempPath = home_.Path();
    config_.ScanNewFiles = true;
    config_.Sorted = true;
    config_.FileNameApi = 2;
    // The tool describes a file by its name, so a test sees who described what.
    const std::string tool = home_.Write("describe.sh", "#!/bin/sh\necho \"tool: ${1##*/}\" > \"$2\"\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    config_.Fetch = {"*.txt " + tool};
    SetCurrentConfig(&config_);
    area_ = std::make_unique<FileArea>();
    area_->Name = "Soft";
    area_->DLPath.insert(Dir("one"));
    area_->FileList = home_.File("one/files.bbs");
    area_->ListRead = true;
    area_->Scan = TriState::kDefault;
  }
  void TearDown() override {
    SaveAnnounceStore();
    SetCurrentConfig(nullptr);
    unsetenv("ARBOLET_HOME");
  }

  std::string Dir(const std::string& name) {
    std::filesystem::create_directories(home_.File(name));
    return home_.File(name) + "/";
  }
  void WriteFile(const std::string& name, const std::string& text, std::uint32_t time = kOldTime) {
    home_.Write(name, text);
    ASSERT_TRUE(platform::SetFileTime(home_.File(name), time));
  }
  FileEntry& AddEntry(const std::string& name, const std::string& line) {
    auto entry = NewEntry(name);
    entry->Lines.push_back(line);
    return *InsertEntry(*area_, std::move(entry));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : area_->Entries.All()) names.push_back(entry->FileName);
    return names;
  }
  FileEntry* Entry(const std::string& name) { return FindEntry(*area_, name); }
  void Scan() { ScanArea(base_, *area_); }

  TempDir home_;
  TestLog log_;
  Config config_;
  AreaBase base_;
  std::unique_ptr<FileArea> area_;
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
  Scan();
  EXPECT_EQ(Names(), (std::vector<std::string>{"data.bin", "readme.txt"}));
  EXPECT_EQ(Entry("readme.txt")->Lines, (std::vector<std::string>{"tool: readme.txt"}));
  EXPECT_EQ(Entry("data.bin")->Lines, (std::vector<std::string>{std::string(kDefaultDescription)}));
  EXPECT_EQ(Entry("data.bin")->Size, 8u);
  EXPECT_EQ(Entry("data.bin")->Time, kOldTime);
  EXPECT_TRUE(base_.Modified);
  EXPECT_GT(area_->LastScan, 0);
  EXPECT_TRUE(log_.Has("  [Soft]"));
  EXPECT_TRUE(log_.Has("  " + FormatText(371, {"readme.txt"})));
}

TEST_F(AreaScanner, FileNameApiZeroListsNamesInCapitals) {
  config_.FileNameApi = 0;
  WriteFile("one/readme.txt", "hello");
  Scan();
  EXPECT_EQ(Names(), (std::vector<std::string>{"README.TXT"}));
  EXPECT_EQ(Entry("README.TXT")->Lines, (std::vector<std::string>{"tool: readme.txt"}));
}

TEST_F(AreaScanner, WithoutScanNewFilesOnlyAnAreaOfItsOwnTakesNewFiles) {
  config_.ScanNewFiles = false;
  WriteFile("one/new.bin", "x");
  Scan();
  EXPECT_TRUE(Names().empty());
  area_->Scan = TriState::kYes;
  Scan();
  EXPECT_EQ(Names(), (std::vector<std::string>{"new.bin"}));
}

TEST_F(AreaScanner, FoundFilesRefreshTheirEntriesWithoutNewDescriptions) {
  area_->LastScan = FileTimeToSeconds(kOldTime) + 10;
  AddEntry("readme.txt", "kept description");
  AddEntry("gone.zip", "missing file");
  WriteFile("one/README.TXT", "hello!");
  Scan();
  EXPECT_EQ(Entry("readme.txt")->Lines, (std::vector<std::string>{"kept description"}));
  EXPECT_EQ(Entry("readme.txt")->Size, 6u);
  EXPECT_FALSE(Entry("readme.txt")->IsMissing());
  EXPECT_TRUE(Entry("gone.zip")->IsMissing());
}

TEST_F(AreaScanner, ReplacedFilesAreDescribedAgainAndForgottenByTheStore) {
  area_->LastScan = FileTimeToSeconds(kOldTime) - 10;
  AddEntry("readme.txt", "old description");
  WriteFile("one/readme.txt", "new contents");
  AnnounceStore& store = LoadAnnounceStore();
  store.Insert(MakeAnnouncedFile(*area_, *Entry("readme.txt")));
  ASSERT_EQ(store.Count(), 1u);
  Scan();
  EXPECT_EQ(Entry("readme.txt")->Lines, (std::vector<std::string>{"tool: readme.txt"}));
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_TRUE(log_.Has("  " + FormatText(370, {"readme.txt"})));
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
  EXPECT_EQ(store.Count(), 0u);
}

TEST_F(AreaScanner, UpdateRedescribesOnlyEntriesWithoutADescription) {
  config_.Update = true;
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
  EXPECT_EQ(Entry("c.bin")->Lines, (std::vector<std::string>{std::string(kDefaultDescription)}));
}

TEST_F(AreaScanner, TouchNewGivesTheEntryAndTheFileTheScanTime) {
  config_.TouchNew = true;
  WriteFile("one/new.bin", "x");
  const std::uint32_t before = NowFileTime();
  Scan();
  const FileEntry* entry = Entry("new.bin");
  ASSERT_NE(entry, nullptr);
  EXPECT_GE(FileTimeToSeconds(entry->Time), FileTimeToSeconds(before) - 2);
  EXPECT_EQ(platform::GetFileInfo(home_.File("one/new.bin"))->Time, entry->Time);
}

TEST_F(AreaScanner, TheSecondDirectoryRefreshesWhatTheFirstCreated) {
  area_->DLPath.insert(Dir("two"));
  WriteFile("one/same.bin", "1");
  WriteFile("two/same.bin", "22");
  Scan();
  EXPECT_EQ(Names(), (std::vector<std::string>{"same.bin"}));
  EXPECT_EQ(Entry("same.bin")->Size, 2u);
}

TEST_F(AreaScanner, AnAreaWhoseListWasNotReadIsSkipped) {
  area_->ListRead = false;
  WriteFile("one/new.bin", "x");
  Scan();
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(log_.Has("! " + GetText(376)));
  EXPECT_FALSE(base_.Modified);
}

}  // namespace
}  // namespace arbolet
