// Listings of archives that the real archivers make in the test.

#include "filebase/archive_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "filebase/filebase_test_support.h"
#include "platform/file_system.h"
#include "shell/test_support.h"

namespace arbolet {
namespace {

// The expansion is an unbraced if without a closing semicolon: the caller supplies the semicolon,
// and an else written after it would bind to this if.
#define REQUIRE_TOOL(tool) \
  if (!ToolInstalled(tool)) ARBOLET_SKIP_WITHOUT_PEER(tool)

// Both texts are 16 bytes long, line ends included. The level-1 LHA test checks every entry
// against that one number, so changing either text means changing that test.
const std::string kDiz = "Best tool ever\r\n";
const std::string kReadme = "read me, world\r\n";

// FILE_ID.DIZ and sub/readme.txt, both with the fixture time.
class ArchiveReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFixtureFile(dir_.Path(), "FILE_ID.DIZ", kDiz);
    WriteFixtureFile(dir_.Path(), "sub/readme.txt", kReadme);
    // This comes last because creating readme.txt inside the directory updates the directory's own
    // modification time. The zip listing expects the fixture time on the directory entry too.
    platform::SetFileTime(dir_.File("sub"), kFixtureTime);
  }
  std::string Make(std::string_view command, const std::string& archive,
                   std::vector<std::string> arguments) {
    // The archive name goes in front of the members, the order these archivers expect, while
    // `command` carries the program with its switches. The tool runs inside the temporary
    // directory, so member names stay relative.
    arguments.insert(arguments.begin(), archive);
    EXPECT_EQ(RunIn(dir_.Path(), command, arguments), 0) << command << " " << archive;
    return dir_.File(archive);
  }
  // Gives the same number for both sizes, so it fits only entries that were stored uncompressed.
  // Tests that use it pass the archiver's switch for that, such as -0 for zip, -m0 for arj or z
  // for lha.
  ArchiveEntry Stored(std::string name, const std::string& contents) {
    return {std::move(name), kFixtureTime, static_cast<std::uint32_t>(contents.size()),
            static_cast<std::uint32_t>(contents.size())};
  }

  testing_support::TempDir dir_;
};

TEST_F(ArchiveReaderTest, ZipListsEveryEntryWithItsDirectory) {
  REQUIRE_TOOL("zip");
  const Listing listing = ListFile(Make("zip -q -0 -r", "t.zip", {"FILE_ID.DIZ", "sub"}));
  EXPECT_EQ(listing.End, ArchiveListing::kComplete);
  const std::vector<ArchiveEntry> expected = {
      Stored(" FILE_ID.DIZ", kDiz),
      {" sub\\", kFixtureTime, 0, 0},
      Stored(" sub\\readme.txt", kReadme),
  };
  EXPECT_EQ(listing.Entries, expected);
  // The archive's name is matched without regard to letter case.
  EXPECT_EQ(ListFile(dir_.File("T.ZIP")).Entries, expected);
}

TEST_F(ArchiveReaderTest, EncryptedZipEntryCarriesTheStar) {
  REQUIRE_TOOL("zip");
  // Only the unpacked size is compared below: zip may deflate the text, and encryption puts extra
  // bytes in front of the data, so the packed size differs from the length of the text.
  const Listing listing = ListFile(Make("zip -q -P secret", "t.zip", {"FILE_ID.DIZ"}));
  ASSERT_EQ(listing.Names(), std::vector<std::string>{"*FILE_ID.DIZ"});
  EXPECT_EQ(listing.Entries[0].Size, kDiz.size());
}

TEST_F(ArchiveReaderTest, ZipEntryWithLeadingSlashLosesSlashAndMarker) {
  REQUIRE_TOOL("zip");
  WriteFixtureFile(dir_.Path(), "_FILE_ID.DIZ", kDiz);
  const std::string path = Make("zip -q", "t.zip", {"_FILE_ID.DIZ"});
  // zip refuses to store an absolute name, so the test gives it one.
  std::string bytes = ReadBytes(path);
  // The slash replaces one character, so the name keeps its length and the offsets and sizes in
  // the archive still hold. The name stands in both the local header and the central directory;
  // each replacement removes one match, which is what ends the loop.
  for (std::size_t at; (at = bytes.find("_FILE_ID.DIZ")) != std::string::npos;) bytes[at] = '/';
  WriteBytes(path, bytes);
  EXPECT_EQ(ListFile(path).Names(), std::vector<std::string>{"FILE_ID.DIZ"});
}

// An archive comment of `length` bytes pushes the end record that far back.
std::string WithComment(std::string zip, std::size_t length) {
  // The input must have no comment yet, since the text is simply appended after the end record.
  // The comment length is a little-endian word at offset 20 of that record, so `length` must fit
  // in 16 bits: 7000 is 0x1B58 and is written as 58 1B.
  const std::size_t record = zip.rfind("PK\x05\x06");
  zip[record + 20] = static_cast<char>(length & 0xff);
  zip[record + 21] = static_cast<char>(length >> 8);
  return zip + std::string(length, 'c');
}

TEST_F(ArchiveReaderTest, ZipEndRecordIsSearchedInFourWindows) {
  REQUIRE_TOOL("zip");
  // A stored body bigger than a window, so that the first window of the file
  // does not hold the end record either.
  WriteFixtureFile(dir_.Path(), "body.bin", std::string(3000, 'b'));
  const std::string zip = ReadBytes(Make("zip -q -0", "t.zip", {"FILE_ID.DIZ", "body.bin"}));
  struct Case {
    std::size_t comment;
    ArchiveListing end;
    std::size_t entries;
  };
  // The end record itself takes 22 bytes, so a comment of 3000 puts its start 3022 bytes before
  // the end of the file, and one of 7000 puts it 7022 bytes before. The stored 3000-byte body
  // keeps it out of the first 2048 bytes in every case. The last case is still recognised as an
  // archive, hence malformed and not kNotAnArchive.
  const Case cases[] = {
      {0, ArchiveListing::kComplete, 2},      // last window
      {3000, ArchiveListing::kComplete, 2},   // second window
      {5000, ArchiveListing::kComplete, 2},   // third window
      {7000, ArchiveListing::kMalformed, 0},  // beyond: only the first 2048 bytes are tried
  };
  for (const Case& c : cases) {
    const Listing listing = ListBytes(WithComment(zip, c.comment));
    EXPECT_EQ(listing.End, c.end) << "comment of " << c.comment;
    EXPECT_EQ(listing.Entries.size(), c.entries) << "comment of " << c.comment;
  }
}

TEST_F(ArchiveReaderTest, SmallZipWithLongCommentIsFoundInTheFirstBytes) {
  REQUIRE_TOOL("zip");
  const std::string zip = ReadBytes(Make("zip -q", "t.zip", {"FILE_ID.DIZ"}));
  // The same comment length fails in the test above. Here the whole archive before the comment is
  // only a few hundred bytes, so the end record lies within the first 2048 bytes of the file.
  EXPECT_EQ(ListBytes(WithComment(zip, 7000)).Names(), std::vector<std::string>{" FILE_ID.DIZ"});
}

// A DOS program image of one 512-byte page: the archive follows at 512.
std::string OnePageProgram() {
  ByteWriter image;
  // After the signature come the number of bytes used in the last page, where 0 means a full page,
  // and the number of 512-byte pages. Here that makes 1 * 512 = 512 bytes, and the zeros fill the
  // image up to exactly that size.
  image.Text("MZ").U16(0).U16(1);
  image.Zeros(512 - image.Size());
  return image.Bytes();
}

TEST_F(ArchiveReaderTest, SelfExtractingZipIsFoundBehindTheProgramImage) {
  REQUIRE_TOOL("zip");
  const std::string plain = Make("zip -q -r", "plain.zip", {"FILE_ID.DIZ", "sub"});
  WriteBytes(dir_.File("sfx.exe"), OnePageProgram() + ReadBytes(plain));
  // Putting the program in front moves every entry 512 bytes on, while the offsets in the zip
  // still count from its old start. The -A switch rewrites them to count from the start of the
  // combined file.
  ASSERT_EQ(RunIn(dir_.Path(), "zip -q -A", {"sfx.exe"}), 0);
  const Listing sfx = ListFile(dir_.File("sfx.exe"));
  EXPECT_EQ(sfx.End, ArchiveListing::kComplete);
  EXPECT_EQ(sfx.Names(),
            (std::vector<std::string>{" FILE_ID.DIZ", " sub\\", " sub\\readme.txt"}));
  // Nothing of the self-extractor stays behind for the next listing.
  EXPECT_EQ(ListFile(plain).Entries, sfx.Entries);
}

TEST_F(ArchiveReaderTest, ArjWithDosTimeStamps) {
  REQUIRE_TOOL("arj");
  const Listing listing = ListFile(Make("arj a -2d -m0 -y", "t.arj", {"FILE_ID.DIZ", "sub/readme.txt"}));
  EXPECT_EQ(listing.End, ArchiveListing::kComplete);
  const std::vector<ArchiveEntry> expected = {Stored(" FILE_ID.DIZ", kDiz),
                                              Stored(" sub\\readme.txt", kReadme)};
  EXPECT_EQ(listing.Entries, expected);
}

TEST_F(ArchiveReaderTest, ArjDirectoryHasSizeZeroAndTrailingBackslash) {
  REQUIRE_TOOL("arj");
  const Listing listing = ListFile(Make("arj a -2d -a1 -r -m0 -y", "t.arj", {"*"}));
  // The archive also holds the two files, so the loop picks out the directory alone. The flag
  // makes the test fail when no such entry is listed, which the size checks inside the loop could
  // not notice.
  bool found = false;
  for (const ArchiveEntry& entry : listing.Entries) {
    if (entry.Name != " sub\\") continue;
    found = true;
    EXPECT_EQ(entry.Size, 0u);
    EXPECT_EQ(entry.PackedSize, 0u);
  }
  EXPECT_TRUE(found) << ::testing::PrintToString(listing.Names());
}

TEST_F(ArchiveReaderTest, ArjVolumeEntriesAreSurroundedByUpAndDn) {
  REQUIRE_TOOL("arj");
  std::string noise(150000, '\0');
  std::uint32_t seed = 12345;
  // A fixed seed gives the same bytes on every run. The top byte of each 32-bit state is taken
  // because the low bits of such a generator repeat after short cycles; the unsigned
  // multiplication wraps by design.
  for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
  WriteFixtureFile(dir_.Path(), "big.bin", noise);
  Make("arj a -2d -v60K -m0 -y", "v.arj", {"big.bin"});
  // Stored without compression, 150000 bytes need three volumes of 60K. A file continued from the
  // volume before is preceded by "Up", one that goes on in the next is followed by "Dn", and
  // neither of these carries the marker character.
  const std::vector<std::string> first = {" big.bin", "Dn"};
  const std::vector<std::string> middle = {"Up", " big.bin", "Dn"};
  const std::vector<std::string> last = {"Up", " big.bin"};
  EXPECT_EQ(ListFile(dir_.File("v.arj")).Names(), first);
  const Listing second = ListFile(dir_.File("v.a01"));
  EXPECT_EQ(second.Names(), middle);
  // The high word 0x0021 is the DOS date 1 January 1980 (year 0, month 1, day 1), the earliest one
  // that is valid; the low word is midnight.
  EXPECT_EQ(second.Entries[0], (ArchiveEntry{"Up", 0x00210000, 0, 0}));
  EXPECT_EQ(ListFile(dir_.File("v.a02")).Names(), last);
}

TEST_F(ArchiveReaderTest, ArjBehindProgramImageTwoBytesOn) {
  REQUIRE_TOOL("arj");
  const std::string arj = ReadBytes(Make("arj a -2d -y", "t.arj", {"FILE_ID.DIZ"}));
  // The image ends at 512, so the two extra bytes put the archive at 514. Detection must therefore
  // look a little past the computed end of the program.
  const Listing listing = ListBytes(OnePageProgram() + "\r\n" + arj);
  EXPECT_EQ(listing.End, ArchiveListing::kComplete);
  EXPECT_EQ(listing.Names(), std::vector<std::string>{" FILE_ID.DIZ"});
}

TEST_F(ArchiveReaderTest, LhaLevelZeroListsEveryEntryTheFirstIncluded) {
  REQUIRE_TOOL("lha");
  // Level 0 has no extended headers: the directory is part of the name field itself, so the walker
  // reports it without joining anything.
  const Listing listing = ListFile(Make("lha a0qz", "t.lzh", {"FILE_ID.DIZ", "sub/readme.txt"}));
  EXPECT_EQ(listing.End, ArchiveListing::kComplete);
  const std::vector<ArchiveEntry> expected = {Stored(" FILE_ID.DIZ", kDiz),
                                              Stored(" sub\\readme.txt", kReadme)};
  EXPECT_EQ(listing.Entries, expected);
}

TEST_F(ArchiveReaderTest, LhaLevelOneListsEveryEntry) {
  REQUIRE_TOOL("lha");
  const Listing listing = ListFile(Make("lha a1qz", "t.lzh", {"FILE_ID.DIZ", "sub/readme.txt"}));
  EXPECT_EQ(listing.End, ArchiveListing::kComplete);
  // This lha writes its header-CRC extended header first and the directory
  // header second; only a directory in the first extended header is read
  // (the byte-exact fixtures have one there).
  EXPECT_EQ(listing.Names(), (std::vector<std::string>{" FILE_ID.DIZ", " readme.txt"}));
  for (const ArchiveEntry& entry : listing.Entries) {
    EXPECT_EQ(entry.Time, kFixtureTime);
    EXPECT_EQ(entry.Size, 16u);
    // The packed size of level 1 counts the extended headers.
    EXPECT_GT(entry.PackedSize, 16u);
  }
}

// Level 2 is what this lha writes unless told otherwise: names and
// directories in extended headers, and a Unix time.
TEST_F(ArchiveReaderTest, LhaLevelTwoListsEveryEntryWithItsDirectory) {
  REQUIRE_TOOL("lha");
  for (const char* command : {"lha a2qz", "lha aqz"}) {
    SCOPED_TRACE(command);
    // The two commands differ in length, 8 characters against 7, and this picks a separate archive
    // for each. With a shared name the second run would add to the archive of the first.
    const Listing listing = ListFile(Make(command, std::string(command).size() == 8 ? "t2.lzh" : "t.lzh",
                                          {"FILE_ID.DIZ", "sub/readme.txt"}));
    EXPECT_EQ(listing.End, ArchiveListing::kComplete);
    const std::vector<ArchiveEntry> expected = {Stored(" FILE_ID.DIZ", kDiz),
                                                Stored(" sub\\readme.txt", kReadme)};
    EXPECT_EQ(listing.Entries, expected);
  }
}

TEST_F(ArchiveReaderTest, LhaLevelTwoCompressedEntriesReportBothSizes) {
  REQUIRE_TOOL("lha");
  WriteFixtureFile(dir_.Path(), "big.txt", std::string(10000, 'a'));
  // Without the z switch lha compresses, and 10000 equal letters shrink to almost nothing. The
  // small file comes second to show that the walk moves on by the packed size and not the unpacked
  // one.
  const Listing listing = ListFile(Make("lha aq", "t.lzh", {"big.txt", "FILE_ID.DIZ"}));
  EXPECT_EQ(listing.End, ArchiveListing::kComplete);
  ASSERT_EQ(listing.Names(), (std::vector<std::string>{" big.txt", " FILE_ID.DIZ"}));
  EXPECT_EQ(listing.Entries[0].Size, 10000u);
  EXPECT_LT(listing.Entries[0].PackedSize, 1000u);
}

TEST_F(ArchiveReaderTest, ArcListsEveryEntry) {
  REQUIRE_TOOL("arc");
  const Listing listing = ListFile(Make("arc aqs", "t.arc", {"FILE_ID.DIZ", "sub/readme.txt"}));
  EXPECT_EQ(listing.End, ArchiveListing::kComplete);
  // ARC keeps bare file names, so the directory given on the command line is missing from the
  // second entry.
  const std::vector<ArchiveEntry> expected = {Stored(" FILE_ID.DIZ", kDiz),
                                              Stored(" readme.txt", kReadme)};
  EXPECT_EQ(listing.Entries, expected);
}

TEST_F(ArchiveReaderTest, ReadOnlyArchiveStaysReadOnly) {
  REQUIRE_TOOL("zip");
  const std::string path = Make("zip -q", "t.zip", {"FILE_ID.DIZ"});
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The state is recorded after write permission is taken away and before the listing, so the
  // comparisons show what listing alone does to the file.
  const fs::perms before = fs::status(path).permissions();
  const auto time_before = fs::last_write_time(path);
  EXPECT_EQ(ListFile(path).Names(), std::vector<std::string>{" FILE_ID.DIZ"});
  EXPECT_EQ(fs::status(path).permissions(), before);
  EXPECT_EQ(fs::last_write_time(path), time_before);
}

TEST_F(ArchiveReaderTest, FilesThatAreNoArchiveYieldNoReports) {
  WriteBytes(dir_.File("empty.zip"), "");
  WriteBytes(dir_.File("text.zip"), "just some text, no archive at all");
  // The last name is never written, so opening it fails, while the text file opens but matches no
  // known format. Both routes must end in the same result without a single report.
  for (const char* name : {"empty.zip", "text.zip", "missing.zip"}) {
    const Listing listing = ListFile(dir_.File(name));
    EXPECT_EQ(listing.End, ArchiveListing::kNotAnArchive) << name;
    EXPECT_TRUE(listing.Entries.empty()) << name;
  }
}

}  // namespace
}  // namespace arbolet
