/*
 * Checks how ID3v2 headers and frames are read, using tags built in memory. The field tests build
 * their bytes with Id3v2Tag, or with FrameBytes and TagBytes where flags, sizes or stray bytes
 * need control, and pass them to Read, which parses the header and then reads the fields from a
 * FakeSystem file. Each Read makes its own system, so no state passes between tests. An artist
 * frame placed behind a damaged or refused title shows whether the walk over the frames went on or
 * stopped.
 */
#include "melodex/id3v2_tag.h"

#include <gtest/gtest.h>

#include "melodex/cp866_literal.h"
#include "melodex/fake_system.h"
#include "melodex/id3v2_builder.h"
#include "melodex/id3v2_text.h"

namespace arbolet::melodex {
namespace {

// The tag is the whole content of the fake file, so it starts at offset 0. A missing header is
// recorded with ADD_FAILURE because gtest's ASSERT macros return without a value and do not
// compile in a function that returns one; the empty fields then let the calling test run on.
Id3v2Fields Read(const std::string& tag) {
  FakeSystem system;
  system.files["t"] = tag;
  const std::optional<Id3v2Header> header = ParseId3v2Header(tag);
  if (!header) {
    ADD_FAILURE() << "no header";
    return {};
  }
  return ReadId3v2Fields(*system.OpenInputFile("t"), 0, *header);
}

// Encoding 0 is the default, so plain literals are read as CP1251. A literal passed straight in
// ends at its first NUL; text with NULs inside must come as a std::string of explicit length.
Id3v2Frame Text(std::string id, std::string_view text, unsigned char encoding = 0) {
  return {.id = std::move(id), .data = TextData(encoding, text)};
}

// The genre is stored as the reference "(17)", not as a name, so ExpectAllFive finds "Rock" only
// if the number was looked up. `yearId` applies to the four-character identifiers only; 2.2 has
// the one name TYE.
std::vector<Id3v2Frame> AllFive(bool shortIds, std::string_view yearId = "TYER") {
  if (shortIds)
    return {Text("TT2", "Song"), Text("TP1", "Band"), Text("TAL", "Disc"), Text("TYE", "1999"),
            Text("TCO", "(17)")};
  return {Text("TIT2", "Song"), Text("TPE1", "Band"), Text("TALB", "Disc"),
          Text(std::string(yearId), "1999"), Text("TCON", "(17)")};
}

void ExpectAllFive(const Id3v2Fields& fields, const std::string& what) {
  EXPECT_EQ(fields.title, "Song") << what;
  EXPECT_EQ(fields.artist, "Band") << what;
  EXPECT_EQ(fields.album, "Disc") << what;
  EXPECT_EQ(fields.year, "1999") << what;
  EXPECT_EQ(fields.genre, "Rock") << what;
}

TEST(ParseId3v2Header, ReadsVersionFlagsAndSizes) {
  // 0x0FFFFFFF is the largest size that four bytes of seven bits can hold, 28 bits all set. The
  // length 6 is given because the revision byte is NUL and would end the literal early.
  const auto header =
      ParseId3v2Header(std::string("ID3\x03\x00\x40", 6) + SyncSafeBytes(0x0FFFFFFF));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->version, 3);
  EXPECT_EQ(header->flags, 0x40);
  EXPECT_EQ(header->bodySize, 0x0FFFFFFFu);
  EXPECT_EQ(header->totalSize, 0x0FFFFFFFu + 10);
  // The footer counts in 2.4 only.
  EXPECT_EQ(ParseId3v2Header(std::string("ID3\x04\x00\x10", 6) + SyncSafeBytes(100))->totalSize,
            120u);
  // The same flag bit counts for nothing in 2.3: 100 + 10 for the header, against 100 + 10 + 10
  // with the 2.4 footer above.
  EXPECT_EQ(ParseId3v2Header(std::string("ID3\x03\x00\x10", 6) + SyncSafeBytes(100))->totalSize,
            110u);
}

// In order: a size byte with its top bit set, which a seven-bit byte cannot have; 0xFF as version
// and as revision; a lower-case identifier; a header cut to 8 of its 10 bytes; and an ID3v1 mark.
TEST(ParseId3v2Header, RefusesWhatOpensNoTag) {
  for (const std::string& bytes : {std::string("ID3\x03\x00\x00\x00\x00\x80\x00", 10),
                                   std::string("ID3\xFF\x00\x00", 6) + SyncSafeBytes(1),
                                   std::string("ID3\x03\xFF\x00", 6) + SyncSafeBytes(1),
                                   std::string("id3\x03\x00\x00", 6) + SyncSafeBytes(1),
                                   std::string("ID3\x03\x00\x00\x00\x00", 8), std::string("TAG")})
    EXPECT_FALSE(ParseId3v2Header(bytes)) << bytes.size();
}

TEST(ReadId3v2Fields, EveryVersionGivesTheFiveFields) {
  ExpectAllFive(Read(Id3v2Tag(2, AllFive(true))), "2.2");
  ExpectAllFive(Read(Id3v2Tag(3, AllFive(false))), "2.3");
  ExpectAllFive(Read(Id3v2Tag(4, AllFive(false, "TDRC"))), "2.4");
  ExpectAllFive(Read(Id3v2Tag(4, AllFive(false, "TDRC"), 0, 0x10)), "2.4 with a footer");
  ExpectAllFive(Read(Id3v2Tag(3, AllFive(false), 2048)), "2.3 with padding");
}

// One frame for each encoding byte, so a single tag may mix them. The genre is free text here,
// without a number to look up, and must come through as a name.
TEST(ReadId3v2Fields, TextsInEveryEncodingBecomeCp866) {
  const std::string kino(std::string("Кино"_oem));
  const Id3v2Fields fields = Read(
      Id3v2Tag(4, {Text("TIT2", "\xCA\xE8\xED\xEE", 0),
                   Text("TPE1", std::string("\xFF\xFE\x1A\x04\x38\x04\x3D\x04\x3E\x04", 10), 1),
                   Text("TALB", std::string("\x04\x1A\x04\x38\x04\x3D\x04\x3E", 8), 2),
                   Text("TCON", "\xD0\xA8\xD0\xB0\xD0\xBD\xD1\x81\xD0\xBE\xD0\xBD", 3)}));
  EXPECT_EQ(fields.title, kino);
  EXPECT_EQ(fields.artist, kino);
  EXPECT_EQ(fields.album, kino);
  EXPECT_EQ(fields.genre, std::string("Шансон"_oem));
}

TEST(ReadId3v2Fields, YearIsTheStartOfTheRecordingTime) {
  EXPECT_EQ(Read(Id3v2Tag(4, {Text("TDRC", "2001-05-12T10:00")})).year, "2001");
  // Control characters turn into blanks and are trimmed away, which leaves an empty text; that has
  // to read as a missing field, not as an empty year.
  EXPECT_EQ(Read(Id3v2Tag(3, {Text("TYER", "\r\n")})).year, std::nullopt);
}

TEST(ReadId3v2Fields, UnsynchronisationIsUndone) {
  // "яю" in CP1251 is 0xFF 0xFE, which an unsynchronised tag stores as
  // 0xFF 0x00 0xFE; left as stored, the title would end at that NUL.
  const std::string yaYu = std::string("яю"_oem);
  const Id3v2Frame title = Text("TIT2", "\xFF\xFE");
  const Id3v2Frame artist = Text("TPE1", "Band");
  // 2.2 and 2.3: the whole tag after its header, sizes counted resynchronised.
  for (const int version : {2, 3}) {
    // Copies are renamed, so `title` and `artist` keep their 2.3 identifiers for the next round
    // and for the 2.4 cases below.
    Id3v2Frame shortTitle = title, shortArtist = artist;
    if (version == 2) shortTitle.id = "TT2", shortArtist.id = "TP1";
    // Frame sizes are fixed before Unsynchronise runs over the body. The title's data is 3 bytes
    // (encoding, 0xFF, 0xFE) but is stored as 4, so a reader that stepped over 3 stored bytes
    // would look for the artist one byte too early. The body must be resynchronised before the
    // frames are walked.
    const std::string body = FrameBytes(shortTitle, version) + FrameBytes(shortArtist, version);
    const Id3v2Fields fields = Read(TagBytes(version, 0x80, Unsynchronise(body)));
    EXPECT_EQ(fields.title, yaYu) << version;
    EXPECT_EQ(fields.artist, "Band") << version;
  }
  // 2.4: each frame's data, marked in the frame or for all in the header,
  // sizes counted as stored.
  Id3v2Frame unsynchronised = {
      .id = "TIT2", .data = Unsynchronise(TextData(0, "\xFF\xFE")), .format = 0x02};
  // Here the title's size is 4, the stored length with the inserted NUL, and the artist starts
  // right behind those 4 bytes. Resynchronising must shorten only the text, not the step to the
  // next frame.
  Id3v2Fields fields = Read(TagBytes(4, 0, FrameBytes(unsynchronised, 4) + FrameBytes(artist, 4)));
  EXPECT_EQ(fields.title, yaYu);
  EXPECT_EQ(fields.artist, "Band");
  unsynchronised.format = 0;
  fields = Read(TagBytes(4, 0x80, FrameBytes(unsynchronised, 4) + FrameBytes(artist, 4)));
  EXPECT_EQ(fields.title, yaYu);
  // Without the mark the bytes are taken as stored.
  EXPECT_EQ(Read(TagBytes(4, 0, FrameBytes(unsynchronised, 4))).title, std::string("я"_oem));
}

// The meaning of a flag bit depends on the version: 0x40 marks encryption in 2.3 but a group
// identifier in 2.4. The additions stand before the text, the group byte first and then the
// four-byte length. A group byte left in place would be taken for encoding 7, which Id3v2Text does
// not know, and the title would be lost.
TEST(ReadId3v2Fields, FrameFlagsAreHonoured) {
  const Id3v2Frame artist = Text("TPE1", "Band");
  struct Row {
    const char* what;
    int version;
    Id3v2Frame title;
    std::optional<std::string> read;
  };
  // The length indicator holds 5, the encoding byte plus the four letters of "Song". In the last
  // row the frame has 2 bytes where the indicator needs 4, so it must give no title instead of
  // reading into the next frame.
  const Row rows[] = {
      {"2.3 group identifier",
       3,
       {.id = "TIT2", .data = "\x07" + TextData(0, "Song"), .format = 0x20},
       "Song"},
      {"2.4 group identifier",
       4,
       {.id = "TIT2", .data = "\x07" + TextData(0, "Song"), .format = 0x40},
       "Song"},
      {"2.4 data length indicator",
       4,
       {.id = "TIT2", .data = SyncSafeBytes(5) + TextData(0, "Song"), .format = 0x01},
       "Song"},
      {"2.4 group and length",
       4,
       {.id = "TIT2", .data = "\x07" + SyncSafeBytes(5) + TextData(0, "Song"), .format = 0x41},
       "Song"},
      {"2.3 compressed",
       3,
       {.id = "TIT2", .data = SyncSafeBytes(5) + "x\x9C", .format = 0x80},
       std::nullopt},
      {"2.3 encrypted",
       3,
       {.id = "TIT2", .data = "\x01" + TextData(0, "Song"), .format = 0x40},
       std::nullopt},
      {"2.4 compressed",
       4,
       {.id = "TIT2", .data = SyncSafeBytes(5) + "x\x9C", .format = 0x09},
       std::nullopt},
      {"2.4 encrypted",
       4,
       {.id = "TIT2", .data = "\x01" + TextData(0, "Song"), .format = 0x04},
       std::nullopt},
      {"2.4 length indicator without data",
       4,
       {.id = "TIT2", .data = std::string("\0\0", 2), .format = 0x01},
       std::nullopt},
  };
  for (const Row& row : rows) {
    const Id3v2Fields fields = Read(TagBytes(
        row.version, 0, FrameBytes(row.title, row.version) + FrameBytes(artist, row.version)));
    EXPECT_EQ(fields.title, row.read) << row.what;
    EXPECT_EQ(fields.artist, "Band") << row.what << ": the next frame is read";
  }
}

TEST(ReadId3v2Fields, TheTagBoundsEveryFrame) {
  struct Row {
    const char* what;
    std::string tag;
    std::optional<std::string> title;
    std::optional<std::string> artist;
  };
  // The frame keeps its real data while its size field says 1000, more than the tag holds. The
  // title read before it must survive.
  Id3v2Frame liar = Text("TPE1", "Band");
  liar.claimedSize = 1000;
  // The two extended headers count their size differently. In 2.3 it leaves out its own four
  // bytes, so 6 means 10 bytes to skip; in 2.4 it includes them, so 6 means 6. In the row with
  // plain sizes the title has 201 bytes of data, 0xC9, whose top bit no sync-safe byte has. Read
  // wrongly, that size would lose the artist behind it; the title itself is cut to
  // kId3v2FieldLimit.
  const Row rows[] = {
      {"the first frame of a kind counts",
       Id3v2Tag(3, {Text("TIT2", "First"), Text("TIT2", "Second")}), "First", std::nullopt},
      {"a frame claiming more than the tag ends it",
       Id3v2Tag(3, {Text("TIT2", "Song"), liar, Text("TALB", "Disc")}), "Song", std::nullopt},
      {"padding ends the frames",
       TagBytes(3, 0,
                FrameBytes(Text("TIT2", "Song"), 3) + std::string(20, '\0') +
                    FrameBytes(Text("TPE1", "Band"), 3)),
       "Song", std::nullopt},
      {"a frame header cut by the tag's end",
       TagBytes(3, 0, FrameBytes(Text("TIT2", "Song"), 3) + std::string("TPE1\0\0", 6)), "Song",
       std::nullopt},
      {"bytes that are no frame identifier",
       TagBytes(3, 0, FrameBytes(Text("TIT2", "Song"), 3) + FrameBytes(Text("tpe1", "Band"), 3)),
       "Song", std::nullopt},
      {"an empty frame is skipped",
       Id3v2Tag(3, {{.id = "TIT2", .data = ""}, Text("TIT2", "Song"), Text("TPE1", "Band")}),
       "Song", "Band"},
      {"a frame of 100 000 bytes is read only as far as its first string",
       Id3v2Tag(3, {Text("TIT2", std::string("Song\0", 5) + std::string(100000, 'x')),
                    Text("TPE1", "Band")}),
       "Song", "Band"},
      {"2.4 sizes written as plain numbers",
       TagBytes(4, 0,
                FrameBytes(Text("TIT2", std::string(200, 's')), 4, true) +
                    FrameBytes(Text("TPE1", "Band"), 4)),
       std::string(kId3v2FieldLimit, 's'), "Band"},
      {"2.3 extended header",
       TagBytes(3, 0x40,
                BigEndianBytes(6, 4) + std::string(6, '\0') + FrameBytes(Text("TIT2", "Song"), 3)),
       "Song", std::nullopt},
      {"2.4 extended header",
       TagBytes(
           4, 0x40,
           SyncSafeBytes(6) + std::string("\x01\x00", 2) + FrameBytes(Text("TIT2", "Song"), 4)),
       "Song", std::nullopt},
      {"extended header past the tag",
       TagBytes(3, 0x40, BigEndianBytes(1000, 4) + FrameBytes(Text("TIT2", "Song"), 3)),
       std::nullopt, std::nullopt},
      {"compressed 2.2 tag", TagBytes(2, 0x40, FrameBytes(Text("TT2", "Song"), 2)), std::nullopt,
       std::nullopt},
      {"unknown version", TagBytes(5, 0, FrameBytes(Text("TIT2", "Song"), 4)), std::nullopt,
       std::nullopt},
  };
  for (const Row& row : rows) {
    const Id3v2Fields fields = Read(row.tag);
    EXPECT_EQ(fields.title, row.title) << row.what;
    EXPECT_EQ(fields.artist, row.artist) << row.what;
  }
}

TEST(ReadId3v2Fields, ReadsOnlyTheTagItself) {
  // The file goes on behind the tag with bytes that look like frames.
  const std::string tag = Id3v2Tag(3, {Text("TIT2", "Song")});
  // Read puts the extra frame into the same file, so only the body size from the header tells the
  // reader to stop before it.
  EXPECT_EQ(Read(tag + FrameBytes(Text("TPE1", "Band"), 3)).artist, std::nullopt);
}

// A field present on both sides keeps the first value, as title and year do here, and one absent
// from both stays empty.
TEST(Id3v2Fields, CompleteTakesOnlyMissingFields) {
  Id3v2Fields first{.title = "One",
                    .artist = std::nullopt,
                    .album = std::nullopt,
                    .year = "1999",
                    .genre = std::nullopt};
  first.Complete(
      {.title = "Two", .artist = "Band", .album = std::nullopt, .year = "2000", .genre = "Rock"});
  EXPECT_EQ(first.title, "One");
  EXPECT_EQ(first.artist, "Band");
  EXPECT_EQ(first.album, std::nullopt);
  EXPECT_EQ(first.year, "1999");
  EXPECT_EQ(first.genre, "Rock");
}

}  // namespace
}  // namespace arbolet::melodex
