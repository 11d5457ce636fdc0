/*
 * Plays several GEN runs against one announcement store. Each Run builds a new base, filters it
 * and returns it, while store_ lives as long as the test, so what an earlier Run recorded decides
 * what a later one keeps, and the order of the calls matters. The clock is the fixed kNow, and
 * ExpectLeft compares the areas and file names that remain.
 */
#include "robots/announce_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/test_support.h"
#include "shell/time_helpers.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using testing_support::TestLog;

constexpr int kAge = 10;

// Midnight of the day plus whole hours, as seconds since 1970: 1 o'clock on 2 January 1970 is
// 86400 + 3600 = 90000.
std::int64_t LocalSeconds(int day, int month, int year, int hour = 0) {
  return (DayNumber(day, month, year) - kUnixDayNumber) * kSecondsPerDay + hour * 3600;
}

const std::int64_t kNow = LocalSeconds(15, 6, 2026, 9);

// A base of areas, each given as its name and its files' names; every file
// is dated two days before kNow.
struct TestArea {
  std::string Name;
  std::vector<std::string> Files;
  bool Virtual = false;
};

std::unique_ptr<AreaBase> MakeBase(const std::vector<TestArea>& areas) {
  auto base = std::make_unique<AreaBase>();
  for (const TestArea& test_area : areas) {
    auto area = std::make_unique<FileArea>(test_area.Name);
    area->Virtual = test_area.Virtual;
    for (const std::string& name : test_area.Files) {
      auto entry = std::make_unique<FileEntry>();
      entry->FileName = name;
      // Size and time are the same for every file, so only area and name can tell two entries
      // apart.
      entry->Size = 1000;
      entry->Time = SecondsToFileTime(kNow - 2 * kSecondsPerDay);
      area->Entries.Append(std::move(entry));
    }
    base->AddArea(std::move(area));
  }
  return base;
}

// What is left to announce, area by area.
std::vector<TestArea> Left(const AreaBase& base) {
  std::vector<TestArea> left;
  for (const auto& area : base.Areas()) {
    TestArea test_area{area->Name, {}, area->Virtual};
    for (const auto& entry : area->Entries.All()) test_area.Files.push_back(entry->FileName);
    left.push_back(test_area);
  }
  return left;
}

void ExpectLeft(const AreaBase& base, const std::vector<TestArea>& expected) {
  const std::vector<TestArea> left = Left(base);
  // Stops this helper before it indexes past the end of `expected`; the calling test goes on.
  ASSERT_EQ(left.size(), expected.size());
  for (std::size_t i = 0; i < left.size(); ++i) {
    EXPECT_EQ(left[i].Name, expected[i].Name);
    EXPECT_EQ(left[i].Files, expected[i].Files) << left[i].Name;
  }
}

class FilterAnnouncedTest : public ::testing::Test {
 protected:
  // The filter logs a catalogue text, so the catalogue must be open before the first run.
  void SetUp() override { testing_support::OpenBuiltCatalogue(); }

  // One GEN run's filtering of a fresh base made from `areas`.
  std::unique_ptr<AreaBase> Run(const std::vector<TestArea>& areas, int age = kAge, std::int64_t now = kNow) {
    auto base = MakeBase(areas);
    FilterAnnounced(store_, *base, age, now);
    return base;
  }

  AnnounceStore store_;
  TestLog log_;
};

TEST_F(FilterAnnouncedTest, LogsItsStep) {
  Run({});
  EXPECT_TRUE(log_.Has("  " + std::string{"Отбрасываем уже анонсированные файлы"_oem}));
}

TEST_F(FilterAnnouncedTest, NewFilesAreRecordedAndAnnouncedOnce) {
  const std::vector<TestArea> base = {{"Soft", {"ARJ.EXE", "PKZIP.EXE"}}, {"Games", {"DOOM.ZIP"}}};
  auto first = Run(base);
  ExpectLeft(*first, base);
  EXPECT_EQ(store_.Count(), 3u);
  EXPECT_TRUE(store_.Modified);

  // Cleared by hand, since nothing here saves the store; the second run must leave it so.
  store_.Modified = false;
  auto second = Run(base);
  ExpectLeft(*second, {});
  EXPECT_FALSE(store_.Modified);
}

TEST_F(FilterAnnouncedTest, OnlyTheFilesNotAnnouncedBeforeStay) {
  Run({{"Soft", {"ARJ.EXE"}}});
  auto base = Run({{"Soft", {"ARJ.EXE", "RAR.EXE"}}, {"Games", {"DOOM.ZIP"}}});
  ExpectLeft(*base, {{"Soft", {"RAR.EXE"}}, {"Games", {"DOOM.ZIP"}}});
  // The totals are taken after the removal: one file of 1000 bytes, not the two files and 2000
  // bytes the area came with.
  EXPECT_EQ(base->Areas()[0]->FileCount, 1u);
  EXPECT_EQ(base->Areas()[0]->ByteTotal, 1000u);
}

TEST_F(FilterAnnouncedTest, SameNameInTwoAreasIsAnnouncedInBoth) {
  auto base = Run({{"Soft", {"README.TXT"}}, {"Games", {"README.TXT"}}});
  ExpectLeft(*base, {{"Soft", {"README.TXT"}}, {"Games", {"README.TXT"}}});
  EXPECT_EQ(store_.Count(), 2u);
}

// The first two names share their first twelve characters, ARBOLET-2.20, so a key cut at that
// length would take the second for announced.
TEST_F(FilterAnnouncedTest, LongNamesAgreeingInTwelveCharactersAreEachAnnounced) {
  const std::vector<TestArea> files = {
      {"Soft", {"ARBOLET-2.20-LINUX.TAR.GZ", "ARBOLET-2.20-WIN32.ZIP", "ARBOLET-2.2.ZIP"}}};
  ExpectLeft(*Run(files), files);
  EXPECT_EQ(store_.Count(), 3u);
  ExpectLeft(*Run(files), {});
}

// Letter case is ignored beyond ASCII too: the Cyrillic name is matched in its CP866 bytes.
TEST_F(FilterAnnouncedTest, NamesInOtherLettersAreTheSameFile) {
  Run({{"Soft", {"arj.exe"}}});
  ExpectLeft(*Run({{"Soft", {"ARJ.EXE"}}}), {});
  ExpectLeft(*Run({{"Soft", {std::string{"Фото.jpg"_oem}}}}), {{"Soft", {std::string{"Фото.jpg"_oem}}}});
  ExpectLeft(*Run({{"Soft", {std::string{"фОТО.JPG"_oem}}}}), {});
}

TEST_F(FilterAnnouncedTest, RenamedAreaAnnouncesItsFilesAgain) {
  Run({{"Soft", {"ARJ.EXE"}}});
  ExpectLeft(*Run({{"Software", {"ARJ.EXE"}}}), {{"Software", {"ARJ.EXE"}}});
  // Letter case of an area's name is part of its CRC.
  ExpectLeft(*Run({{"SOFT", {"ARJ.EXE"}}}), {{"SOFT", {"ARJ.EXE"}}});
}

TEST_F(FilterAnnouncedTest, ForgottenFileIsAnnouncedAgain) {
  auto first = MakeBase({{"Soft", {"ARJ.EXE"}}});
  FilterAnnounced(store_, *first, kAge, kNow);
  // The entry comes from another base: a record is found by its key, not by the object that made
  // it.
  store_.Forget(*first->Areas()[0], *MakeBase({{"Soft", {"ARJ.EXE"}}})->Areas()[0]->Entries.All()[0]);
  ExpectLeft(*Run({{"Soft", {"ARJ.EXE"}}}), {{"Soft", {"ARJ.EXE"}}});
}

TEST_F(FilterAnnouncedTest, RaisedAgeAnnouncesFilesWhoseRecordsWerePurged) {
  Run({{"Soft", {"ARJ.EXE"}}});
  // NewFilesAge 1: the two-day-old file is no longer new, and its record goes.
  store_.Modified = false;
  // Both runs share kNow, so the record goes by the file's age of two days, not by when it was
  // made. The empty base keeps anything from being recorded again.
  Run({}, 1);
  EXPECT_TRUE(store_.Modified);
  EXPECT_EQ(store_.Count(), 0u);
  // Back to 10 days: the file is new again and announced again.
  ExpectLeft(*Run({{"Soft", {"ARJ.EXE"}}}), {{"Soft", {"ARJ.EXE"}}});
}

TEST_F(FilterAnnouncedTest, VirtualAreasAreRecordedThenRemoved) {
  // ARJ.EXE is recorded under the real and the virtual area, hence two records, before the virtual
  // one is removed; Empty goes for having no files.
  auto base = Run({{"Soft", {"ARJ.EXE"}}, {"New in Soft", {"ARJ.EXE"}, true}, {"Empty", {}}});
  ExpectLeft(*base, {{"Soft", {"ARJ.EXE"}}});
  EXPECT_EQ(store_.Count(), 2u);
}

TEST_F(FilterAnnouncedTest, NothingNewLeavesTheStoreUnmodified) {
  auto base = Run({{"Soft", {}}});
  ExpectLeft(*base, {});
  EXPECT_FALSE(store_.Modified);
}

}  // namespace
}  // namespace arbolet
