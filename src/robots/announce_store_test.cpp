/*
 * Checks what makes two records the same announced file, how records enter and leave the store,
 * and when the store counts as modified. Small helpers build entries, areas and records with fixed
 * local times, so the results do not hang on the clock. The first tests look at a record and its
 * key order alone; the later ones rest on that order, since the store knows a record by its key.
 * Several tests clear Modified after filling the store, so that the check that follows sees only
 * the step under test.
 */
#include "robots/announce_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/file_area.h"
#include "config/file_entry.h"
#include "shell/time_helpers.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

// Counts seconds from 1 January 1970 with no time zone shift: LocalSeconds(2, 1, 1970, 1, 2) is
// 86400 + 3600 + 120 = 90120. The day comes before the month.
std::int64_t LocalSeconds(int day, int month, int year, int hour = 0, int minute = 0) {
  return (DayNumber(day, month, year) - kUnixDayNumber) * kSecondsPerDay + hour * 3600 + minute * 60;
}

// The default time, noon on 1 June 2026, serves tests in which the date plays no part.
FileEntry Entry(const std::string& name, std::int64_t seconds = LocalSeconds(1, 6, 2026, 12)) {
  FileEntry entry;
  entry.FileName = name;
  entry.Time = SecondsToFileTime(seconds);
  return entry;
}

AnnouncedFile Record(std::string name, std::uint32_t crc, std::int64_t date = 0) {
  return AnnouncedFile{std::move(name), date, crc};
}

// Takes the CRC out of a record made for an empty entry, so the tests hash an area name just as
// MakeAnnouncedFile does.
std::uint32_t Crc32Of(const FileArea& area) { return MakeAnnouncedFile(area, FileEntry()).AreaCrc; }

// A record of the older store, which kept the first 12 characters of a name.
AnnouncedFile CutRecord(std::string name, const FileArea& area, std::int64_t date) {
  AnnouncedFile record = Record(std::move(name), Crc32Of(area), date);
  record.Cut = true;
  return record;
}

TEST(AnnouncedFile, KeyIsTheWholeNameFileSecondsAndAreaNameCrc) {
  const FileArea area("123456789");
  // The name has 25 characters, well past the 12 an older store kept, so a cut would show. The
  // time becomes a file time in Entry and seconds again in MakeAnnouncedFile, and must come back
  // unchanged.
  const AnnouncedFile file = MakeAnnouncedFile(area, Entry("ARBOLET-2.20-LINUX.TAR.GZ", LocalSeconds(3, 4, 2025, 5, 6)));
  EXPECT_EQ(file.Name, "ARBOLET-2.20-LINUX.TAR.GZ");
  EXPECT_FALSE(file.Cut);
  EXPECT_EQ(file.Date, LocalSeconds(3, 4, 2025, 5, 6));
  EXPECT_EQ(file.AreaCrc, 0xCBF43926u);  // the check value of CRC-32
}

TEST(AnnouncedFile, AreaCrcIsOverTheNameAsWritten) {
  const FileEntry entry = Entry("FILE.ZIP");
  EXPECT_NE(MakeAnnouncedFile(FileArea("Soft"), entry).AreaCrc, MakeAnnouncedFile(FileArea("SOFT"), entry).AreaCrc);
}

TEST(AnnouncedFile, KeyOrderIsNameWithoutCaseThenSignedCrc) {
  struct Row {
    AnnouncedFile a, b;
    int order;
  };
  // As signed numbers 0x80000000 is -2147483648 and 0xFFFFFFFF is -1, so both sort before the
  // small CRCs they are set against. In the FILE row the name settles the order although its CRC,
  // 9, is the larger one. The last row differs in date only and so compares equal.
  const std::vector<Row> rows = {
      {Record("a.zip", 1), Record("B.ZIP", 0), -1},
      {Record("file.zip", 7), Record("FILE.ZIP", 7), 0},
      {Record("FILE.ZIP", 0x80000000), Record("FILE.ZIP", 1), -1},
      {Record("FILE.ZIP", 0xFFFFFFFF), Record("FILE.ZIP", 0), -1},
      {Record("FILE", 9), Record("FILE.ZIP", 0), -1},
      {Record(std::string{"фото.zip"_oem}, 1), Record(std::string{"ФОТО.ZIP"_oem}, 1), 0},
      {Record("FILE.ZIP", 1, 100), Record("FILE.ZIP", 1, 200), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.a.Name + " " + row.b.Name);
    const int order = CompareAnnouncedKeys(row.a, row.b);
    // Only the sign of the result is promised, so it is brought down to -1, 0 or 1 first.
    EXPECT_EQ((order > 0) - (order < 0), row.order);
    // Swapping the sides must flip the sign, or a sorted container could not use this order.
    const int reverse = CompareAnnouncedKeys(row.b, row.a);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -row.order);
  }
}

TEST(AnnounceStore, NewStoreIsEmptyWithRoomForFiftyAndNotModified) {
  const AnnounceStore store;
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_EQ(store.Limit(), 50);
  EXPECT_FALSE(store.Modified);
}

TEST(AnnounceStore, NamesInOtherLettersAreOneFile) {
  AnnounceStore store;
  EXPECT_TRUE(store.Insert(Record("file.zip", 1)));
  store.Modified = false;
  EXPECT_TRUE(store.Contains(Record("FILE.ZIP", 1)));
  // An insert under an equal key is refused: the first record keeps its spelling, and the store is
  // not marked as changed.
  EXPECT_FALSE(store.Insert(Record("FILE.ZIP", 1, 12345)));
  EXPECT_FALSE(store.Modified);
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_EQ(store.All().begin()->Name, "file.zip");
}

TEST(AnnounceStore, SameNameInTwoAreasIsTwoRecords) {
  AnnounceStore store;
  const FileEntry entry = Entry("FILE.ZIP");
  EXPECT_TRUE(store.Insert(MakeAnnouncedFile(FileArea("Soft"), entry)));
  EXPECT_TRUE(store.Insert(MakeAnnouncedFile(FileArea("Games"), entry)));
  EXPECT_EQ(store.Count(), 2u);
}

TEST(AnnounceStore, LongNamesAgreeingInTwelveCharactersAreTwoFiles) {
  AnnounceStore store;
  const FileArea area("Soft");
  // Both names start with nodelist_202, the 12 characters an older store would keep, yet the whole
  // names make separate keys.
  EXPECT_TRUE(store.RecordIfNew(MakeAnnouncedFile(area, Entry("nodelist_2026_355.zip"))));
  EXPECT_TRUE(store.RecordIfNew(MakeAnnouncedFile(area, Entry("nodelist_2026_356.arj"))));
  EXPECT_FALSE(store.RecordIfNew(MakeAnnouncedFile(area, Entry("NODELIST_2026_355.ZIP"))));
  EXPECT_EQ(store.Count(), 2u);
}

// A store of the older version kept the first 12 characters of a name only.
// Such a record still stands for the long name it was made from, known by
// the file's date, and for no other file that shares those characters.
TEST(AnnounceStore, ARecordOfAnOlderStoreStandsForTheLongNameOfItsDate) {
  AnnounceStore store;
  const FileArea area("Soft");
  const std::int64_t announced = LocalSeconds(1, 6, 2026, 12);
  store.Insert(CutRecord("nodelist_202", area, announced));
  store.Modified = false;
  EXPECT_FALSE(store.RecordIfNew(MakeAnnouncedFile(area, Entry("nodelist_2026_355.zip", announced))));
  EXPECT_FALSE(store.Modified);
  // The date is one day off that of the cut record, so the shared start is not enough and the file
  // counts as new.
  EXPECT_TRUE(store.RecordIfNew(MakeAnnouncedFile(area, Entry("nodelist_2026_356.arj", announced + 86400))));
  // A file of exactly that name is that record, as it always was.
  EXPECT_FALSE(store.RecordIfNew(MakeAnnouncedFile(area, Entry("NODELIST_202", announced + 3600))));
  // A record of the new store is never taken for a longer name.
  AnnounceStore fresh;
  // Same name, area and date as the cut record above, but Cut is false here, so the 12 characters
  // are a whole name.
  fresh.Insert(Record("nodelist_202", Crc32Of(area), announced));
  EXPECT_TRUE(fresh.RecordIfNew(MakeAnnouncedFile(area, Entry("nodelist_2026_355.zip", announced))));
}

TEST(AnnounceStore, ForgettingALongNameForgetsTheOlderStoresRecordOfIt) {
  AnnounceStore store;
  const FileArea area("Soft");
  const std::int64_t announced = LocalSeconds(1, 6, 2026, 12);
  store.Insert(CutRecord("nodelist_202", area, announced));
  // Agrees with the first record in area, date and name length, so only its different start keeps
  // it from being forgotten.
  store.Insert(CutRecord("othername_12", area, announced));
  store.Forget(area, Entry("nodelist_2026_999.zip", announced + 60));  // not its date
  EXPECT_EQ(store.Count(), 2u);
  store.Forget(area, Entry("nodelist_2026_355.zip", announced));
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_EQ(store.All().begin()->Name, "othername_12");
}

TEST(AnnounceStore, GrowsByFiftyWhenFullAndNeverShrinks) {
  AnnounceStore store;
  // Fifty different CRCs make fifty keys out of one name and fill the store exactly.
  for (std::uint32_t crc = 0; crc < 50; ++crc) store.Insert(Record("FILE.ZIP", crc));
  EXPECT_EQ(store.Limit(), 50);
  store.Insert(Record("FILE.ZIP", 0));  // present: no growth
  EXPECT_EQ(store.Limit(), 50);
  store.Insert(Record("FILE.ZIP", 50));
  EXPECT_EQ(store.Limit(), 100);
  for (std::uint32_t crc = 0; crc < 51; ++crc) store.Remove(Record("FILE.ZIP", crc));
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_EQ(store.Limit(), 100);
}

TEST(AnnounceStore, ForgetRemovesTheEntrysRecordAndSetsModified) {
  AnnounceStore store;
  const FileArea area("Soft");
  store.Insert(MakeAnnouncedFile(area, Entry("FILE.ZIP")));
  store.Insert(MakeAnnouncedFile(area, Entry("OTHER.ZIP")));
  store.Modified = false;

  // The name matches but the area's CRC does not, so nothing may go.
  store.Forget(FileArea("Games"), Entry("FILE.ZIP"));
  EXPECT_FALSE(store.Modified);
  EXPECT_EQ(store.Count(), 2u);

  // The date takes no part: a replaced file has a new one.
  store.Forget(area, Entry("file.zip", LocalSeconds(9, 9, 2026)));
  EXPECT_TRUE(store.Modified);
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_EQ(store.All().begin()->Name, "OTHER.ZIP");
}

TEST(AnnounceStore, PurgeKeepsRecordsUpToTheAgeAndInTheFuture) {
  const std::int64_t now = LocalSeconds(15, 6, 2026, 10, 30);
  struct Row {
    const char* what;
    std::int64_t date;
    bool stays;
  };
  // Age is counted in calendar days, not in spans of 24 hours. The first minute of 5 June lies 10
  // days, 10 hours and 30 minutes before now and stays; the last minute of 4 June is just one
  // minute older, but its date is 11 days back, so it goes.
  const std::vector<Row> rows = {
      {"today", LocalSeconds(15, 6, 2026, 23, 59), true},
      {"exactly 10 days ago, first minute", LocalSeconds(5, 6, 2026, 0, 0), true},
      {"exactly 10 days ago, last minute", LocalSeconds(5, 6, 2026, 23, 59), true},
      {"11 days ago, last minute", LocalSeconds(4, 6, 2026, 23, 59), false},
      {"a year ago", LocalSeconds(15, 6, 2025, 10, 30), false},
      {"tomorrow", LocalSeconds(16, 6, 2026, 0, 0), true},
      {"far in the future", LocalSeconds(1, 1, 2100), true},
      {"before 1970", -5 * kSecondsPerDay, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    AnnounceStore store;
    store.Insert(Record("FILE.ZIP", 1, row.date));
    store.Modified = false;
    store.Purge(now, 10);
    EXPECT_EQ(store.Count(), row.stays ? 1u : 0u);
    EXPECT_EQ(store.Modified, !row.stays);
  }
}

// The old records, 14 and 13 days back, stand on either side of the fresh one in key order, so the
// purge has to carry on past a removed record and past a kept one.
TEST(AnnounceStore, PurgeRemovesOnlyTheOldOnes) {
  const std::int64_t now = LocalSeconds(15, 6, 2026, 10, 30);
  AnnounceStore store;
  store.Insert(Record("A.ZIP", 1, LocalSeconds(1, 6, 2026)));
  store.Insert(Record("B.ZIP", 1, LocalSeconds(14, 6, 2026)));
  store.Insert(Record("C.ZIP", 1, LocalSeconds(2, 6, 2026)));
  store.Purge(now, 7);
  // A wrong count ends the test here, since begin() of an empty store must not be dereferenced.
  ASSERT_EQ(store.Count(), 1u);
  EXPECT_EQ(store.All().begin()->Name, "B.ZIP");
}

}  // namespace
}  // namespace arbolet
