// Byte-exact fixtures of every kind without a Debian archiver, and what
// broken archives of every kind do to the walk.

#include <gtest/gtest.h>

#include "filebase/archive_fixtures.h"
#include "filebase/archive_reader.h"
#include "filebase/filebase_test_support.h"

namespace arbolet {
namespace {

// Lists archives held in memory through ListBytes and compares the entries reported, and the way
// the walk ended, with what the bytes call for. The intact fixtures must list in full; cut short
// or with one byte changed, they then probe the bounds of the walkers. DamagedArchives pairs
// hand-built archives with the names reported before the bad field, and one test runs them all.
// The remaining tests hold the size limit of the LZH directory header and the edges of the ARC
// signature.
TEST(ArchiveFormats, EveryFixtureListsItsEntries) {
  for (const ArchiveFixture& fixture : AllFixtures()) {
    const Listing listing = ListBytes(fixture.Bytes);
    EXPECT_EQ(listing.End, ArchiveListing::kComplete) << fixture.Kind;
    EXPECT_EQ(listing.Entries, fixture.Expected) << fixture.Kind;
  }
}

// The size test has to come first: std::equal with three iterators reads as many elements of
// `whole` as `part` has, and would run past its end if `part` were longer.
bool IsPrefix(const std::vector<ArchiveEntry>& part, const std::vector<ArchiveEntry>& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

TEST(ArchiveFormats, CutArchiveReportsOnlyEntriesBeforeTheCut) {
  for (const ArchiveFixture& fixture : AllFixtures()) {
    for (std::size_t length = 0; length < fixture.Bytes.size(); ++length) {
      const Listing listing = ListBytes(std::string_view(fixture.Bytes).substr(0, length));
      EXPECT_TRUE(IsPrefix(listing.Entries, fixture.Expected))
          << fixture.Kind << " cut to " << length << ": "
          << ::testing::PrintToString(listing.Entries);
    }
  }
}

TEST(ArchiveFormats, FlippedBytesNeverLeadOutsideTheArchive) {
  for (const ArchiveFixture& fixture : AllFixtures()) {
    for (std::size_t at = 0; at < fixture.Bytes.size(); ++at) {
      for (const unsigned char flip : {0x01, 0x80, 0xff}) {
        std::string bytes = fixture.Bytes;
        bytes[at] = static_cast<char>(bytes[at] ^ flip);
        const Listing listing = ListBytes(bytes);
        // Each entry takes bytes of its own, the volume marks aside.
        EXPECT_LE(listing.Entries.size(), bytes.size()) << fixture.Kind << " at " << at;
        for (const ArchiveEntry& entry : listing.Entries)
          EXPECT_LE(entry.Name.size(), 255u) << fixture.Kind << " at " << at;
      }
    }
  }
}

struct Damage {
  const char* What;
  std::string Bytes;
  std::vector<std::string> Names;  // reported before the walk ended
};

// The header is 34 bytes long: 18 of text, 2 zeros, three 32-bit fields and 2 single bytes. The 34
// written in it is therefore the offset of the first entry, which the cases below count on.
ByteWriter ZooHeader() {
  ByteWriter w;
  w.Text("ZOO 2.10 Archive.\x1a").Zeros(2).U32(0xfdc4a7dc).U32(34).U32(0).U8(2).U8(1);
  return w;
}

// Writes a 128-byte entry with the name at offset 38; its data offset points just behind it. For
// A.TXT the fields take 28 bytes, 10 zeros lead to the name and 85 follow it. A name above 90
// bytes would make the last unsigned subtraction wrap.
void ZooEntry(ByteWriter& w, const std::string& name, std::uint32_t next) {
  const std::size_t at = w.Size();
  w.U32(0xfdc4a7dc).U8(2).U8(0).U32(next).U32(at + 128).U32(kFixtureTime).U16(0).U32(1).U32(1);
  w.Zeros(38 - (w.Size() - at)).Text(name).Zeros(at + 128 - w.Size());
}

std::vector<Damage> DamagedArchives() {
  std::vector<Damage> cases;
  {
    ByteWriter w = ZooHeader();
    ZooEntry(w, "A.TXT", 34 + 128);
    ZooEntry(w, "B.TXT", 34);  // points back to the first entry
    cases.push_back({"zoo entry pointing back", w.Bytes(), {" A.TXT", " B.TXT"}});
  }
  {
    ByteWriter w = ZooHeader();
    ZooEntry(w, "A.TXT", 34);  // points at itself
    cases.push_back({"zoo entry pointing at itself", w.Bytes(), {" A.TXT"}});
  }
  {
    ByteWriter w;
    w.Text(std::string("Rar!\x1a\x07\x00", 7)).U16(0).U8(0x73).U16(0).U16(13).Zeros(6);
    w.U16(0).U8(0x7b).U16(0).U16(0);  // a head size that would not move on
    cases.push_back({"rar block of head size 0", w.Bytes(), {}});
  }
  for (const unsigned type : {0x77u, 0x7au}) {
    // Head size and data size add up to 2^32: in 32 bits the block would
    // lead to itself.
    ByteWriter w;
    w.Text(std::string("Rar!\x1a\x07\x00", 7)).U16(0).U8(0x73).U16(0).U16(13).Zeros(6);
    // The head really is 13 bytes: 7 fixed, 4 of data size and 2 zeros. 13 + 0xfffffff3 is
    // 0x100000000, which is 0 in 32 bits but far beyond the file in 64.
    w.U16(0).U8(type).U16(0x8000).U16(13).U32(0xfffffff3).Zeros(2);
    cases.push_back({"rar block sizes that wrap around in 32 bits", w.Bytes(), {}});
  }
  {
    ByteWriter w;
    w.Text(std::string("Rar!\x1a\x07\x00", 7)).U16(0).U8(0x73).U16(0).U16(13).Zeros(6);
    w.U16(0).U8(0x74).U16(0).U16(7 + 25 + 300).U32(0).U32(0).U8(0).U32(0).U32(0).U8(0).U8(0);
    w.U16(300).U32(0).Text(std::string(300, 'r'));
    cases.push_back({"rar name of 300 bytes", w.Bytes(), {}});
  }
  {
    ByteWriter w;
    w.Text("RE~^").U16(7).U8(0);
    w.U32(1000).U32(5).U16(0).U16(21).U32(kFixtureTime).U8(0x20).U8(0).U8(0).U8(5).U8(0);
    w.Text("A.TXT").Text("short");
    cases.push_back({"rar 1 packed size beyond the end", w.Bytes(), {" A.TXT"}});
  }
  {
    ByteWriter w;
    w.Text("SChF").U32(10).U32(1).U32(0).U32(kFixtureTime).U16(0).U16(5).Text("A.TXT");
    cases.push_back({"SCh record shorter than its header", w.Bytes(), {}});
  }
  {
    ByteWriter w;
    w.U8(102).U8(0).Text("-lh0-").Zeros(200);
    cases.push_back({"lzh header of 102 bytes", w.Bytes(), {}});
  }
  {
    ByteWriter w;
    // The size byte 24 leaves out the first two bytes, so the header ends at offset 26, while the
    // name would run from 22 to 82. The file does hold those 60 bytes, so its end is not what
    // stops the read.
    w.U8(24).U8(0).Text("-lh0-").U32(0).U32(0).U32(kFixtureTime).U8(0x20).U8(0).U8(60);
    w.Text(std::string(60, 'x')).U8(0);
    cases.push_back({"lzh name longer than its header", w.Bytes(), {}});
  }
  {
    std::string zip = ZipPlacedAt(0, "A.TXT", "a");
    const std::size_t central = zip.find("PK\x01\x02");
    zip[central + 28] = 0;  // name length 256
    zip[central + 29] = 1;
    cases.push_back({"zip name of 256 bytes", zip, {}});
  }
  {
    ByteWriter w;
    w.U16(0xea60).U16(2601).Zeros(2700);
    cases.push_back({"arj basic header above 2600 bytes", w.Bytes(), {}});
  }
  {
    ByteWriter w;
    w.Text("LM\x1a").Zeros(7).U16(5).U8(0).U8(0x80).U8(0).U16(4 + 80).Text(std::string(80, 'd'));
    cases.push_back({"LM directory of 80 bytes", w.Bytes(), {}});
  }
  {
    ByteWriter w;
    w.Text("LM\x1a").Zeros(7).U16(5).U8(0).U8(1).U8(0).U16(105).Zeros(21);
    w.Text(std::string(80, 'n'));
    cases.push_back({"LM name without its end", w.Bytes(), {}});
  }
  {
    ByteWriter w;
    w.Text("HA").U16(60000);
    // One whole entry with an empty path and no data: WalkHa places its end at 22 + 5 + 1 + 3 =
    // 31, the size of the file. The second round finds no bytes there, after the first entry has
    // been reported.
    w.U8(0x21).U32(0).U32(0).U32(0).U32(0).Text("").U8(0).Text("A.TXT").U8(0).U8(2).U16(0);
    cases.push_back({"HA with fewer entries than it counts", w.Bytes(), {" A.TXT"}});
  }
  return cases;
}

TEST(ArchiveFormats, DamagedDirectoryEndsTheWalkAsMalformed) {
  for (const Damage& damage : DamagedArchives()) {
    const Listing listing = ListBytes(damage.Bytes);
    EXPECT_EQ(listing.End, ArchiveListing::kMalformed) << damage.What;
    EXPECT_EQ(listing.Names(), damage.Names) << damage.What;
  }
}

// A level-1 LZH entry whose first extended header is a directory header of
// `extended_size` bytes (type, "DOCS" FF and padding, next size).
std::string LzhWithDirectoryHeader(std::size_t extended_size) {
  ByteWriter w;
  const std::string name = "A.TXT";
  // The size byte counts what follows the first two bytes: 20 up to the name, the name, and 5
  // behind it. The 32-bit size covers just the extended header, as the entry has no data.
  w.U8(25 + name.size()).U8(0).Text("-lh0-").U32(extended_size).U32(0).U32(kFixtureTime);
  w.U8(0x20).U8(1).U8(name.size()).Text(name).U16(0).U8('M').U16(extended_size);
  // Type, DOCS with FF and the closing size take 8 bytes, so `extended_size` must be at least 8.
  w.U8(2).Text("DOCS\xff").Zeros(extended_size - 8).U16(0).U8(0);
  return w.Bytes();
}

TEST(ArchiveFormats, LzhDirectoryHeaderCountsOnlyBelow70Bytes) {
  const std::vector<std::string> names = ListBytes(LzhWithDirectoryHeader(69)).Names();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].substr(0, 6), " DOCS\\");  // the padding is part of the directory
  EXPECT_EQ(names[0].substr(names[0].size() - 5), "A.TXT");
  EXPECT_EQ(ListBytes(LzhWithDirectoryHeader(70)).Names(), std::vector<std::string>{" A.TXT"});
}

TEST(ArchiveFormats, PakMethodsAreReadLikeAnyArc) {
  std::string pak = ArcOf("FILE_ID.DIZ", "pak");
  pak[1] = 11;
  EXPECT_EQ(ListBytes(pak).Entries,
            (std::vector<ArchiveEntry>{{" FILE_ID.DIZ", kFixtureTime, 3, 3}}));
  pak[1] = 12;  // no ARC method
  EXPECT_EQ(ListBytes(pak).End, ArchiveListing::kNotAnArchive);
}

TEST(ArchiveFormats, ArcEndMarkerAloneIsAnEmptyArchive) {
  // The explicit length 2 keeps the zero byte in the string. Without it, IsArc would find no
  // second byte to test.
  const Listing listing = ListBytes(std::string("\x1a\x00", 2));
  EXPECT_EQ(listing.End, ArchiveListing::kComplete);
  EXPECT_TRUE(listing.Entries.empty());
}

}  // namespace
}  // namespace arbolet
