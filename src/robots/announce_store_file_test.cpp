/*
 * Checks the reading and writing of the store file against bytes laid out by hand, so that an
 * error shared by reader and writer cannot hide. kGolden is a whole file of version 4 and
 * kVersion3 one of version 3; many tests patch or shorten a copy of one of them at a computed
 * offset and look at the records or the error text that come out. Records start at offset 32: in
 * kGolden at 32, 49, 66 and 88, in kVersion3 every 21 bytes, at 32, 53 and 74.
 */
#include "robots/announce_store_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "filebase/byte_reader.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using namespace std::string_literals;

AnnouncedFile Record(std::string name, std::int64_t date, std::uint32_t crc, bool cut = false) {
  return AnnouncedFile{std::move(name), date, crc, cut};
}

// Four records laid out by hand from the format's table: the two of one name
// (in two letter cases) stand in signed order of their CRCs, so 0x80000000
// before 1; a long name is there whole; a record read from a store of the
// older version keeps its mark.
const std::string kGolden =
    "ARBOLET  Announce\x1A"s     // signature
    "\x04\x00"s                  // version 4
    "\x04\x00\x00\x00"s          // Count 4
    "\x32\x00\x00\x00"s          // Limit 50
    "\x32\x00\x00\x00"s          // Delta 50
    "\x07" "ABC.ZIP"s            // name
    "\x04\x03\x02\x01"s          // date 0x01020304
    "\x00\x00\x00\x80"s          // CRC 0x80000000
    "\x00"s                      // flags
    "\x07" "abc.zip"s
    "\xFF\xFF\xFF\x7F"s          // date 0x7FFFFFFF
    "\x01\x00\x00\x00"s          // CRC 1
    "\x00"s
    "\x0C" "LONGNAME1234"s
    "\x00\x00\x00\x00"s
    "\xEF\xBE\xAD\xDE"s          // CRC 0xDEADBEEF
    "\x01"s                      // cut by a store of the older version
    "\x15" "nodelist_2026_355.zip"s
    "\x10\x00\x00\x00"s
    "\xEF\xBE\xAD\xDE"s
    "\x00"s
    "\x00"s;                     // duplicates flag

// Inserted in the reverse of the file's order, so the bytes match kGolden only if the store sorts
// them.
AnnounceStore GoldenStore() {
  AnnounceStore store;
  store.Insert(Record("nodelist_2026_355.zip", 16, 0xDEADBEEF));
  store.Insert(Record("LONGNAME1234", 0, 0xDEADBEEF, true));
  store.Insert(Record("abc.zip", 0x7FFFFFFF, 1));
  store.Insert(Record("ABC.ZIP", 0x01020304, 0x80000000));
  return store;
}

// A store of the older version 3: names of 12 characters at most, in fields
// of 12 bytes; a name of the full 12 characters has no zero after it.
const std::string kVersion3 =
    "ARBOLET  Announce\x1A"s     // signature
    "\x03\x00"s                  // version 3
    "\x03\x00\x00\x00"s          // Count 3
    "\x32\x00\x00\x00"s          // Limit 50
    "\x32\x00\x00\x00"s          // Delta 50
    "\x07" "ABC.ZIP\0\0\0\0\0"s  // name
    "\x04\x03\x02\x01"s          // date 0x01020304
    "\x00\x00\x00\x80"s          // CRC 0x80000000
    "\x07" "abc.zip\0\0\0\0\0"s
    "\xFF\xFF\xFF\x7F"s          // date 0x7FFFFFFF
    "\x01\x00\x00\x00"s          // CRC 1
    "\x0C" "LONGNAME1234"s
    "\x00\x00\x00\x00"s
    "\xEF\xBE\xAD\xDE"s          // CRC 0xDEADBEEF
    "\x00"s;                     // duplicates flag


std::vector<AnnouncedFile> Records(const AnnounceStore& store) {
  return {store.All().begin(), store.All().end()};
}

// Fields are compared one by one, because equal keys would say nothing of the date or the Cut
// mark. The size check returns from this helper at once when it fails, so the loop never indexes
// past the shorter list; the calling test goes on.
void ExpectSameRecords(const std::vector<AnnouncedFile>& actual, const std::vector<AnnouncedFile>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].Name, expected[i].Name);
    EXPECT_EQ(actual[i].Date, expected[i].Date);
    EXPECT_EQ(actual[i].AreaCrc, expected[i].AreaCrc);
    EXPECT_EQ(actual[i].Cut, expected[i].Cut);
  }
}

class AnnounceStoreFileTest : public ::testing::Test {
 protected:
  // The texts 350 and 351 come from the catalogue, so it must be open before a read fails with one
  // of them.
  void SetUp() override { testing_support::OpenBuiltCatalogue(); }

  // The text of the error that reading `bytes` raises.
  static std::string ReadError(const std::string& bytes) {
    try {
      ReadAnnounceStore(bytes);
    } catch (const Error& error) {
      return error.Text();
    }
    // A text that matches no expected error, so that a damaged file read without complaint fails
    // the comparison instead of passing unseen.
    return "(read without an error)";
  }
};

TEST_F(AnnounceStoreFileTest, WritesTheLayoutByteForByte) {
  EXPECT_EQ(WriteAnnounceStore(GoldenStore()), kGolden);
}

TEST_F(AnnounceStoreFileTest, EmptyStoreIsHeaderAndFlag) {
  // 33 bytes: the header with Count 0, Limit 50 and Delta 50, then the duplicates flag.
  EXPECT_EQ(WriteAnnounceStore(AnnounceStore()),
            "ARBOLET  Announce\x1A\x04\x00\x00\x00\x00\x00\x32\x00\x00\x00\x32\x00\x00\x00\x00"s);
}

TEST_F(AnnounceStoreFileTest, ReadsWhatItWrites) {
  const AnnounceStore store = ReadAnnounceStore(kGolden);
  EXPECT_FALSE(store.Modified);
  EXPECT_EQ(store.Limit(), 50);
  ExpectSameRecords(Records(store), {Record("ABC.ZIP", 0x01020304, 0x80000000),
                                     Record("abc.zip", 0x7FFFFFFF, 1),
                                     Record("LONGNAME1234", 0, 0xDEADBEEF, true),
                                     Record("nodelist_2026_355.zip", 16, 0xDEADBEEF)});
  EXPECT_EQ(WriteAnnounceStore(store), kGolden);
}

TEST_F(AnnounceStoreFileTest, NamesOfEveryLengthAndCharacterReadBack) {
  AnnounceStore store;
  std::uint32_t seed = 7;
  const auto next = [&] { return seed = seed * 1103515245 + 12345; };
  for (int i = 0; i < 300; ++i) {
    std::string name(next() % 256, '\0');
    for (char& c : name) c = static_cast<char>(1 + next() % 255);
    // The order in which these arguments are evaluated is left to the compiler, so a record's
    // values may differ between builds; that does no harm, as the result is compared only with
    // this very store.
    store.Insert(Record(name, static_cast<std::int32_t>(next()), next(), next() % 2 == 0));
  }
  const AnnounceStore read = ReadAnnounceStore(WriteAnnounceStore(store));
  ExpectSameRecords(Records(read), Records(store));
}

// What an older program wrote is read: its names were cut to 12 characters,
// so a name of 12 is marked as one that may stand for a longer name.
TEST_F(AnnounceStoreFileTest, AStoreOfVersionThreeIsRead) {
  const AnnounceStore store = ReadAnnounceStore(kVersion3);
  EXPECT_FALSE(store.Modified);
  EXPECT_EQ(store.Limit(), 50);
  ExpectSameRecords(Records(store), {Record("ABC.ZIP", 0x01020304, 0x80000000),
                                     Record("abc.zip", 0x7FFFFFFF, 1),
                                     Record("LONGNAME1234", 0, 0xDEADBEEF, true)});
  // Written back, it is a store of the new version with the same records.
  ExpectSameRecords(Records(ReadAnnounceStore(WriteAnnounceStore(store))), Records(store));
  EXPECT_EQ(WriteAnnounceStore(store).substr(18, 2), "\x04\x00"s);
}

TEST_F(AnnounceStoreFileTest, KeepsTheLimitTheFileRecords) {
  std::string bytes = kGolden;
  bytes[24] = 7;  // Limit 7: room for three more records before it grows
  AnnounceStore store = ReadAnnounceStore(bytes);
  EXPECT_EQ(WriteAnnounceStore(store), bytes);
  // Records of one name with CRCs 10, 11 and 12 have different keys, so each takes a place: 4 + 3
  // fills the 7.
  for (std::uint32_t crc = 10; crc < 13; ++crc) store.Insert(Record("NEW.ZIP", 0, crc));
  EXPECT_EQ(store.Limit(), 7);
  // The eighth record finds the store full and adds one step: 7 + 50.
  store.Insert(Record("NEW.ZIP", 0, 14));
  EXPECT_EQ(store.Limit(), 57);
}

TEST_F(AnnounceStoreFileTest, NegativeDateReadsAsSeconds) {
  std::string bytes = kGolden;
  // The date follows the length byte and the 7 characters of ABC.ZIP, at 32 + 8; the bytes are -2
  // in 32-bit two's complement.
  bytes.replace(32 + 8, 4, "\xFE\xFF\xFF\xFF"s);
  EXPECT_EQ(Records(ReadAnnounceStore(bytes)).front().Date, -2);
  bytes = kVersion3;
  // Here the name has its full field of 12 bytes, so the date is at 32 + 13.
  bytes.replace(32 + 13, 4, "\xFE\xFF\xFF\xFF"s);
  EXPECT_EQ(Records(ReadAnnounceStore(bytes)).front().Date, -2);
}

TEST_F(AnnounceStoreFileTest, DateBeyond32BitsIsWrittenAsTheLastOne) {
  AnnounceStore store;
  // A year past the last second that 32 bits hold; cut to 32 bits without the clamp it would turn
  // negative.
  store.Insert(Record("LATE.ZIP", std::int64_t{0x7FFFFFFF} + 86400 * 365, 1));
  const std::string bytes = WriteAnnounceStore(store);
  // LATE.ZIP has 8 characters, so its date starts at 32 + 1 + 8 = 41.
  EXPECT_EQ(bytes.substr(32 + 1 + 8, 4), "\xFF\xFF\xFF\x7F"s);
}

TEST_F(AnnounceStoreFileTest, RecordsOutOfOrderAreTakenInKeyOrder) {
  std::string bytes = kVersion3;
  // Swap the first and the last record.
  const std::string first = bytes.substr(32, 21);
  const std::string last = bytes.substr(32 + 42, 21);
  // Both pieces have 21 bytes, so the first replacement does not shift the place of the second.
  bytes.replace(32, 21, last);
  bytes.replace(32 + 42, 21, first);
  EXPECT_EQ(WriteAnnounceStore(ReadAnnounceStore(bytes)), WriteAnnounceStore(ReadAnnounceStore(kVersion3)));
}

TEST_F(AnnounceStoreFileTest, BytesAfterTheFlagAreIgnored) {
  EXPECT_EQ(WriteAnnounceStore(ReadAnnounceStore(kGolden + "trailing"s)), kGolden);
}

struct CorruptCase {
  const char* what;
  std::string bytes;
  std::string error;
};

TEST_F(AnnounceStoreFileTest, DamagedStoresOfVersionThreeRaiseTheirTexts) {
  const std::string bad_signature{"Неверная сигнатура файла анонсов"_oem};
  // Overwrites as many bytes as it is given, so the size and the other offsets stay those of
  // kVersion3.
  auto with = [](std::size_t offset, const std::string& bytes) {
    std::string changed = kVersion3;
    changed.replace(offset, bytes.size(), bytes);
    return changed;
  };
  // The offset in a text is where the field that could not be read starts, not where the data
  // stop: with 30 bytes the growth step at 28 fails. With Count 4 the fourth record starts at 95,
  // takes the duplicates flag for a name length of 0 and runs out at 96. The huge Count comes with
  // an equally huge Limit, since otherwise the check of the two would answer first.
  const std::vector<CorruptCase> cases = {
      {"empty file", "", bad_signature},
      {"cut inside the signature", kVersion3.substr(0, 10), bad_signature},
      {"one signature byte changed", with(7, "_"), bad_signature},
      {"signature in other letters", with(0, "arbolet"), bad_signature},
      {"version 2", with(18, "\x02\x00"s), std::string{"Неизвестная версия файла анонсов: 2"_oem}},
      {"version 5", with(18, "\x05\x00"s), std::string{"Неизвестная версия файла анонсов: 5"_oem}},
      {"version 259", with(18, "\x03\x01"s), std::string{"Неизвестная версия файла анонсов: 259"_oem}},
      {"cut after the signature", kVersion3.substr(0, 18), "data ends at offset 18"},
      {"cut inside the header", kVersion3.substr(0, 30), "data ends at offset 28"},
      {"cut inside the second record's name", kVersion3.substr(0, 32 + 21 + 5), "data ends at offset 54"},
      {"cut inside the last record's CRC", kVersion3.substr(0, 32 + 63 - 1), "data ends at offset 91"},
      {"no duplicates flag", kVersion3.substr(0, kVersion3.size() - 1), "data ends at offset 95"},
      {"Count beyond the records", with(20, "\x04"), "data ends at offset 96"},
      {"Limit below Count", with(24, "\x02\x00\x00\x00"s), "Limit 2 below Count 3 at offset 24"},
      {"negative Limit", with(24, "\xFF\xFF\xFF\xFF"s), "Limit -1 below Count 3 at offset 24"},
      {"negative Count", with(20, "\xFF\xFF\xFF\xFF"s), "Count -1 at offset 20"},
      {"huge Count", with(20, "\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F"s), "data ends at offset 96"},
      {"name longer than its field", with(32 + 21, "\x0D"), "name length 13 at offset 53"},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadError(c.bytes), c.error);
  }
}

TEST_F(AnnounceStoreFileTest, DamagedStoresRaiseTheirTexts) {
  auto with = [](std::size_t offset, const std::string& bytes) {
    std::string changed = kGolden;
    changed.replace(offset, bytes.size(), bytes);
    return changed;
  };
  // The third record starts at 66 and the last at 88. A length of 255 in the last one makes its
  // name, at 89, run past the end at 120; Count 5 takes the flag at 119 for the length of an empty
  // name and fails at the date, at 120.
  const std::vector<CorruptCase> cases = {
      {"cut inside the third record's name", kGolden.substr(0, 32 + 17 + 17 + 5), "data ends at offset 67"},
      {"no flags of the last record", kGolden.substr(0, kGolden.size() - 2), "data ends at offset 118"},
      {"a name running past the end", with(32 + 17 + 17 + 22, "\xFF"), "data ends at offset 89"},
      {"flags beyond those known", with(32 + 16, "\x02"), "flags 2 at offset 48"},
      {"Count beyond the records", with(20, "\x05"), "data ends at offset 120"},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadError(c.bytes), c.error);
  }
}

TEST_F(AnnounceStoreFileTest, EveryCutOfTheFileIsAnErrorAndNoCrash) {
  for (const std::string& whole : {kGolden, kVersion3}) {
    // From no bytes at all up to a file that lacks only the duplicates flag.
    for (std::size_t size = 0; size < whole.size(); ++size) {
      SCOPED_TRACE(size);
      EXPECT_THROW(ReadAnnounceStore(whole.substr(0, size)), Error);
    }
  }
}

TEST_F(AnnounceStoreFileTest, ShortFileErrorsAreMalformedData) {
  // 40 bytes end just before the first record's date. EXPECT_THROW needs the type named or one
  // derived from it, so this tells the error from a plain Error.
  EXPECT_THROW(ReadAnnounceStore(kGolden.substr(0, 40)), MalformedData);
}

}  // namespace
}  // namespace arbolet
