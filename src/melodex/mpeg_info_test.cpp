/*
 * Checks how raw bytes become an MpegInfo and how the accessors read one. Tests of ReadMpegInfo go
 * through Read, which serves the bytes as a file of a FakeSystem; tests of the accessors fill in
 * an MpegInfo by hand, leaving empty the part they do not need. The ID3v2 cases come last and
 * cover skipping tags, the frame search behind them and tags whose size does not fit the file.
 */
#include "melodex/mpeg_info.h"

#include <gtest/gtest.h>

#include "melodex/fake_system.h"
#include "melodex/frame_search.h"
#include "melodex/id3v2_builder.h"
#include "melodex/tag_builder.h"

namespace arbolet::melodex {
namespace {

// Each call has its own FakeSystem, so no file carries over from one case to the next.
MpegInfo Read(const std::string& bytes) {
  FakeSystem system;
  system.files["song.mp3"] = bytes;
  return ReadMpegInfo(*system.OpenInputFile("song.mp3"));
}

// `size` is the whole length, frame header included, and must be at least 4, or the subtraction
// wraps around.
std::string Audio(std::size_t size = 400) { return FrameHeader(1) + std::string(size - 4, '\0'); }

TEST(HeaderBits, SpellsEachByteMostSignificantBitFirst) {
  EXPECT_EQ(HeaderBits("\xFF\xFB\x90\x44"), "11111111111110111001000001000100");
  // The explicit length keeps the NUL in the third byte from ending the view early.
  EXPECT_EQ(HeaderBits(std::string_view("\x01\x80\x00\x7F", 4)),
            "00000001100000000000000001111111");
  EXPECT_EQ(HeaderBits("\xFF\xFB\x90"), "");
}

TEST(ReadMpegInfo, ReadsTheHeaderAtTheStartAndTheTagAtTheEnd) {
  const std::string tag = MakeTag({.title = "T"});
  const MpegInfo info = Read(Audio() + tag);
  EXPECT_EQ(info.headerBits, HeaderBits(FrameHeader(1)));
  EXPECT_EQ(info.tag, tag);
  EXPECT_TRUE(HasFrameSync(info));
}

// Four letters and 66 filler bytes make the 70 of kRiffHeaderSize. Mode 3 is used because
// ChannelMode answers "Stereo" when there are no header bits, so mode 0 could not tell a found
// header from a lost one.
TEST(ReadMpegInfo, RiffInAnyCaseMovesTheHeaderBehindSeventyBytes) {
  for (const char* riff : {"RIFF", "riff", "RiFf"}) {
    std::string bytes = riff + std::string(66, 'x') + FrameHeader(3) + std::string(300, '\0');
    const MpegInfo info = Read(bytes);
    EXPECT_TRUE(HasFrameSync(info)) << riff;
    EXPECT_EQ(ChannelMode(info), "Mono :-(") << riff;
  }
}

// The first file is 64 bytes long, so its set bits all lie before offset 70 and are not looked at.
// The second has 72 bytes, which leaves two of the four header bytes, and HeaderBits gives "" for
// fewer than four.
TEST(ReadMpegInfo, ARiffFileEndingInsideItsHeaderHasNoFrameSync) {
  EXPECT_FALSE(HasFrameSync(Read("RIFF" + std::string(60, '\xFF'))));
  EXPECT_FALSE(HasFrameSync(Read("RIFF" + std::string(66, '\0') + "\xFF\xFB")));
}

TEST(ReadMpegInfo, ShortFilesHaveNoSyncAndNoTag) {
  for (const std::string& bytes : {std::string(), std::string("\xFF\xFB\x90"), FrameHeader(0)}) {
    const MpegInfo info = Read(bytes);
    EXPECT_TRUE(info.tag.empty());
    // Only FrameHeader(0) has the four bytes a header needs, hence the test on the size.
    EXPECT_EQ(HasFrameSync(info), bytes.size() == 4) << bytes.size();
  }
  // 127 bytes: no tag although the file opens with "TAG"-free audio.
  EXPECT_TRUE(Read(Audio(127)).tag.empty());
  // The last 128 bytes are kept even though they do not open with "TAG"; HasTag checks that when a
  // field is asked for.
  EXPECT_EQ(Read(Audio(128)).tag.size(), 128u);
}

TEST(HasFrameSync, NeedsElevenSetBits) {
  struct Row {
    std::string header;
    bool sync;
  };
  // FF E0 sets 8 + 3 = 11 bits, just enough. FF C0 sets 10, and 7F clears the very first. The
  // letter I (0x49) also starts with a clear bit.
  const Row rows[] = {{std::string("\xFF\xE0\x00\x00", 4), true},
                      {std::string("\xFF\xC0\x00\x00", 4), false},
                      {std::string("\x7F\xE0\x00\x00", 4), false},
                      {"ID3\x04", false}};
  for (const Row& row : rows)
    EXPECT_EQ(HasFrameSync(MpegInfo{.tag = {}, .headerBits = HeaderBits(row.header)}), row.sync)
        << HeaderBits(row.header);
}

// Characters 24 and 25 of the header bits are the top bits of the fourth byte: "10" gives 1 * 2 +
// 0 = 2, "Dual Channel".
TEST(ChannelMode, ComesFromTheTopBitsOfTheFourthByte) {
  const std::string_view names[] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono :-("};
  for (int mode = 0; mode < 4; ++mode)
    EXPECT_EQ(ChannelMode(MpegInfo{.tag = {}, .headerBits = HeaderBits(FrameHeader(mode))}),
              names[mode]);
}

TEST(FieldText, TrimsBlanksAndReadsNulsAsBlanks) {
  std::string tag = MakeTag({.artist = "A", .year = "1999"});
  // Overwrites 13 bytes at the title's offset with 13 others, so the fields behind it stay in
  // place. Unlike in ModuleName, a NUL does not end the text: the second NUL and two blanks become
  // the three blanks before "x".
  tag.replace(3, 13, std::string("  Song\0in\0  x", 13));
  const MpegInfo info{.tag = tag, .headerBits = {}};
  EXPECT_EQ(FieldText(info, TagField::Title), "Song in   x");
  EXPECT_EQ(FieldText(info, TagField::Artist), "A");
  EXPECT_EQ(FieldText(info, TagField::Album), "Unkn0wn");
  EXPECT_EQ(FieldText(info, TagField::Year), "1999");
}

TEST(FieldText, ABlankFieldIsUnknown) {
  std::string tag = MakeTag({});
  tag.replace(33, 30, std::string(30, ' '));
  EXPECT_EQ(FieldText(MpegInfo{.tag = tag, .headerBits = {}}, TagField::Artist), "Unkn0wn");
}

// A full field has no padding to mark its end, so only the offsets and widths in PlaceOf keep the
// title (3 to 32) apart from the artist at 33.
TEST(FieldText, FieldsUseTheirWholeWidth) {
  const std::string thirty(30, 'w');
  const MpegInfo info{
      .tag = MakeTag({.title = thirty, .artist = thirty, .album = thirty, .year = "2024"}),
      .headerBits = {}};
  for (const TagField field : {TagField::Title, TagField::Artist, TagField::Album})
    EXPECT_EQ(FieldText(info, field), thirty);
}

TEST(FieldText, WithoutTheExactIdentifierEveryFieldIsUnknown) {
  for (const std::string_view identifier :
       {std::string_view("tag"), std::string_view("TAg"), std::string_view("TA\0", 3)}) {
    // Genre 17 is in the table, so an absent genre can only come from the identifier.
    const MpegInfo info{
        .tag = MakeTag({.title = "T", .artist = "A", .year = "1999", .genre = 17}, identifier),
        .headerBits = {}};
    EXPECT_EQ(FieldText(info, TagField::Title), "Unkn0wn");
    EXPECT_EQ(FieldText(info, TagField::Year), "Unkn0wn");
    EXPECT_FALSE(Genre(info));
  }
}

// The whole text is compared, so an added "!" makes it known, and so does the letter o in place of
// the zero.
TEST(IsKnown, UnknownIsTheMarkerInAnyCase) {
  EXPECT_FALSE(IsKnown("Unkn0wn"));
  EXPECT_FALSE(IsKnown("UNKN0WN"));
  EXPECT_FALSE(IsKnown("unkn0wn"));
  EXPECT_TRUE(IsKnown("Unknown"));
  EXPECT_TRUE(IsKnown("Unkn0wn!"));
}

TEST(Genre, IndexesTheTableAndIsUnknownPastIt) {
  const auto genreOf = [](unsigned char byte) {
    return Genre(MpegInfo{.tag = MakeTag({.genre = byte}), .headerBits = {}});
  };
  EXPECT_EQ(genreOf(17), "Rock");
  EXPECT_EQ(genreOf(147), "Synthpop");
  EXPECT_FALSE(genreOf(148));
  // An empty tag fails HasTag before byte 127 is indexed.
  EXPECT_FALSE(Genre(MpegInfo{}));
}

TEST(ReadMpegInfo, LeadingId3v2TagsAreSkippedToTheFirstFrameHeader) {
  const std::string title = Id3v2Tag(3, {{.id = "TIT2", .data = TextData(0, "Song")}});
  const std::string artist = Id3v2Tag(4, {{.id = "TPE1", .data = TextData(3, "Band")}}, 0, 0x10);
  // Mode 3 again, to differ from the "Stereo" of absent header bits.
  const std::string sync = FrameHeader(3) + std::string(400, '\0');
  struct Row {
    const char* what;
    std::string bytes;
    bool sync;
  };
  // In the junk row FF is followed by 00, which sets only 8 bits and is no sync. In the last row
  // the search ends where the ID3v1 tag begins, so the sync bytes in its title are not seen.
  const Row rows[] = {
      {"one tag", title + sync, true},
      {"one tag with padding",
       Id3v2Tag(3, {{.id = "TIT2", .data = TextData(0, "Song")}}, 4096) + sync, true},
      {"a 2.4 tag with its footer", artist + sync, true},
      {"two tags", title + artist + sync, true},
      {"junk behind the tag", title + std::string("\xFF\x00junk", 6) + sync, true},
      {"RIFF header, then the tag", "RIFF" + std::string(66, 'x') + title + sync, true},
      {"a tag and nothing more", title, false},
      {"frame header too far behind the tag", title + std::string(kFrameSearchLimit, '\0') + sync,
       false},
      {"frame sync only inside the ID3v1 tag",
       title + std::string(10, '\0') + MakeTag({.title = "\xFF\xFB\x90\x44"}), false},
  };
  for (const Row& row : rows) {
    const MpegInfo info = Read(row.bytes);
    EXPECT_EQ(HasFrameSync(info), row.sync) << row.what;
    if (row.sync) {
      EXPECT_EQ(ChannelMode(info), "Mono :-(") << row.what;
    }
  }
  // Each tag holds one field only, so both values show that the second tag adds to the first.
  const MpegInfo two = Read(title + artist + sync);
  EXPECT_EQ(two.id3v2.title, "Song");
  EXPECT_EQ(two.id3v2.artist, "Band");
}

TEST(ReadMpegInfo, ATagRunningPastTheEndOfTheFileIsRefused) {
  const std::string sync = FrameHeader(1) + std::string(400, '\0');
  std::string bytes = Id3v2Tag(3, {{.id = "TIT2", .data = TextData(0, "Song")}}) + sync;
  // The size in a tag header leaves out the 10 header bytes, so this is the largest claim that
  // still fits the file; one more is refused before any field is read. 0x0FFFFFFF is the most that
  // four sync-safe bytes of 7 bits can hold.
  const auto fileBody = static_cast<std::uint32_t>(bytes.size() - 10);
  for (const std::uint32_t claimed : {fileBody + 1, fileBody + 1000, 0x0FFFFFFFu}) {
    bytes.replace(6, 4, SyncSafeBytes(claimed));
    const MpegInfo info = Read(bytes);
    EXPECT_FALSE(HasFrameSync(info)) << claimed;
    EXPECT_EQ(info.id3v2.title, std::nullopt) << claimed;
  }
  // This claim takes in the audio as well, so only the title is checked.
  bytes.replace(6, 4, SyncSafeBytes(fileBody));
  EXPECT_EQ(Read(bytes).id3v2.title, "Song") << "a tag up to the end of the file";
  // The footer of 2.4 counts.
  std::string footed = Id3v2Tag(4, {{.id = "TIT2", .data = TextData(0, "Song")}}, 0, 0x10);
  // Without its last byte the file is one byte shorter than header, body and footer together.
  footed.resize(footed.size() - 1);
  EXPECT_FALSE(HasFrameSync(Read(footed)));
}

// With no ID3v2 tag, ReadMpegInfo takes the four bytes at the audio start as they are and does not
// call FindFrameHeader, so ten NULs in front are enough to fail.
TEST(ReadMpegInfo, WithoutAnId3v2TagTheAudioMustOpenTheFile) {
  // Decoders would search; the tool takes a file that opens with audio only.
  EXPECT_FALSE(HasFrameSync(Read(std::string(10, '\0') + Audio())));
  EXPECT_FALSE(HasFrameSync(Read("ID3" + Audio())));
}

}  // namespace
}  // namespace arbolet::melodex
