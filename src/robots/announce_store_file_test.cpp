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

AnnouncedFile Record(std::string name, std::int64_t date, std::uint32_t crc) {
  return AnnouncedFile{std::move(name), date, crc};
}

// Three records laid out by hand from the format's table: the two of one
// name (in two letter cases) stand in signed order of their CRCs, so
// 0x80000000 before 1; a name of the full 12 characters has no zero after it.
const std::string kGolden =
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

AnnounceStore GoldenStore() {
  AnnounceStore store;
  store.Insert(Record("LONGNAME1234", 0, 0xDEADBEEF));
  store.Insert(Record("abc.zip", 0x7FFFFFFF, 1));
  store.Insert(Record("ABC.ZIP", 0x01020304, 0x80000000));
  return store;
}

std::vector<AnnouncedFile> Records(const AnnounceStore& store) {
  return {store.All().begin(), store.All().end()};
}

void ExpectSameRecords(const std::vector<AnnouncedFile>& actual, const std::vector<AnnouncedFile>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].Name, expected[i].Name);
    EXPECT_EQ(actual[i].Date, expected[i].Date);
    EXPECT_EQ(actual[i].AreaCrc, expected[i].AreaCrc);
  }
}

class AnnounceStoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::OpenBuiltCatalogue(); }

  // The text of the error that reading `bytes` raises.
  static std::string ReadError(const std::string& bytes) {
    try {
      ReadAnnounceStore(bytes);
    } catch (const Error& error) {
      return error.Text();
    }
    return "(read without an error)";
  }
};

TEST_F(AnnounceStoreFileTest, WritesTheLayoutByteForByte) {
  EXPECT_EQ(WriteAnnounceStore(GoldenStore()), kGolden);
}

TEST_F(AnnounceStoreFileTest, EmptyStoreIsHeaderAndFlag) {
  EXPECT_EQ(WriteAnnounceStore(AnnounceStore()),
            "ARBOLET  Announce\x1A\x03\x00\x00\x00\x00\x00\x32\x00\x00\x00\x32\x00\x00\x00\x00"s);
}

TEST_F(AnnounceStoreFileTest, ReadsWhatItWrites) {
  const AnnounceStore store = ReadAnnounceStore(kGolden);
  EXPECT_FALSE(store.Modified);
  EXPECT_EQ(store.Limit(), 50);
  ExpectSameRecords(Records(store), {Record("ABC.ZIP", 0x01020304, 0x80000000),
                                     Record("abc.zip", 0x7FFFFFFF, 1),
                                     Record("LONGNAME1234", 0, 0xDEADBEEF)});
  EXPECT_EQ(WriteAnnounceStore(store), kGolden);
}

TEST_F(AnnounceStoreFileTest, KeepsTheLimitTheFileRecords) {
  std::string bytes = kGolden;
  bytes[24] = 7;  // Limit 7: room for four more records before it grows
  AnnounceStore store = ReadAnnounceStore(bytes);
  EXPECT_EQ(WriteAnnounceStore(store), bytes);
  for (std::uint32_t crc = 10; crc < 14; ++crc) store.Insert(Record("NEW.ZIP", 0, crc));
  EXPECT_EQ(store.Limit(), 7);
  store.Insert(Record("NEW.ZIP", 0, 14));
  EXPECT_EQ(store.Limit(), 57);
}

TEST_F(AnnounceStoreFileTest, NegativeDateReadsAsSeconds) {
  std::string bytes = kGolden;
  bytes.replace(32 + 13, 4, "\xFE\xFF\xFF\xFF"s);
  EXPECT_EQ(Records(ReadAnnounceStore(bytes)).front().Date, -2);
}

TEST_F(AnnounceStoreFileTest, DateBeyond32BitsIsWrittenAsTheLastOne) {
  AnnounceStore store;
  store.Insert(Record("LATE.ZIP", std::int64_t{0x7FFFFFFF} + 86400 * 365, 1));
  const std::string bytes = WriteAnnounceStore(store);
  EXPECT_EQ(bytes.substr(32 + 13, 4), "\xFF\xFF\xFF\x7F"s);
}

TEST_F(AnnounceStoreFileTest, RecordsOutOfOrderAreTakenInKeyOrder) {
  std::string bytes = kGolden;
  // Swap the first and the last record.
  const std::string first = bytes.substr(32, 21);
  const std::string last = bytes.substr(32 + 42, 21);
  bytes.replace(32, 21, last);
  bytes.replace(32 + 42, 21, first);
  EXPECT_EQ(WriteAnnounceStore(ReadAnnounceStore(bytes)), kGolden);
}

TEST_F(AnnounceStoreFileTest, BytesAfterTheFlagAreIgnored) {
  EXPECT_EQ(WriteAnnounceStore(ReadAnnounceStore(kGolden + "trailing"s)), kGolden);
}

struct CorruptCase {
  const char* what;
  std::string bytes;
  std::string error;
};

TEST_F(AnnounceStoreFileTest, DamagedFilesRaiseTheirTexts) {
  const std::string bad_signature{"Неверная сигнатура файла анонсов"_oem};
  auto with = [](std::size_t offset, const std::string& bytes) {
    std::string changed = kGolden;
    changed.replace(offset, bytes.size(), bytes);
    return changed;
  };
  const std::vector<CorruptCase> cases = {
      {"empty file", "", bad_signature},
      {"cut inside the signature", kGolden.substr(0, 10), bad_signature},
      {"one signature byte changed", with(7, "_"), bad_signature},
      {"signature in other letters", with(0, "arbolet"), bad_signature},
      {"version 2", with(18, "\x02\x00"s), std::string{"Неизвестная версия файла анонсов: 2"_oem}},
      {"version 259", with(18, "\x03\x01"s), std::string{"Неизвестная версия файла анонсов: 259"_oem}},
      {"cut after the signature", kGolden.substr(0, 18), "data ends at offset 18"},
      {"cut inside the header", kGolden.substr(0, 30), "data ends at offset 28"},
      {"cut inside the second record's name", kGolden.substr(0, 32 + 21 + 5), "data ends at offset 54"},
      {"cut inside the last record's CRC", kGolden.substr(0, 32 + 63 - 1), "data ends at offset 91"},
      {"no duplicates flag", kGolden.substr(0, kGolden.size() - 1), "data ends at offset 95"},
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

TEST_F(AnnounceStoreFileTest, EveryCutOfTheFileIsAnErrorAndNoCrash) {
  for (std::size_t size = 0; size < kGolden.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_THROW(ReadAnnounceStore(kGolden.substr(0, size)), Error);
  }
}

TEST_F(AnnounceStoreFileTest, ShortFileErrorsAreMalformedData) {
  EXPECT_THROW(ReadAnnounceStore(kGolden.substr(0, 40)), MalformedData);
}

}  // namespace
}  // namespace arbolet
