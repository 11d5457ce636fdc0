/*
 * Checks the lines MpegDescription builds from MpegInfo values put together in memory, so no file
 * is read. Info turns a tag and a channel mode into such a value, and WithId3v2 lays ID3v2 fields
 * over it. The first tests work with the ID3v1 tag alone; the later ones add ID3v2 fields to see
 * which tag wins for a field and how long a line can get.
 */
#include "melodex/mpeg_description.h"

#include <gtest/gtest.h>

#include "melodex/cp866_literal.h"
#include "melodex/id3v2_text.h"
#include "melodex/tag_builder.h"

namespace arbolet::melodex {
namespace {

using Lines = std::vector<std::string>;

// Mode 1 is "Joint Stereo", which ends the last line wherever a test passes no mode. An empty tag
// stands for a file without one, as HasTag wants all 128 bytes.
MpegInfo Info(const std::string& tag, int channelMode = 1) {
  return MpegInfo{.tag = tag, .headerBits = HeaderBits(FrameHeader(channelMode))};
}

TEST(MpegDescription, LinesFollowTheTag) {
  struct Row {
    const char* what;
    std::string tag;
    int channelMode;
    Lines lines;
  };
  // Genre 148 lies past the table, so its row shows the channel mode alone. With only a year,
  // AlbumLine yields " (Year: 2001)" and the trim drops the leading blank. The "no any info" line
  // needs both artist and title unknown; beside a known title the marker is printed as stored. The
  // lower-case "tag" fails HasTag, which hides genre 17 along with the artist.
  const Row rows[] = {
      {"no tag", "", 1, {"There is no any info :(", "Joint Stereo"}},
      {"full tag",
       MakeTag({.title = "Song", .artist = "Band", .album = "Disc", .year = "1999", .genre = 13}),
       0,
       {"Band - \"Song\"", "Disc (Year: 1999)", "Pop, Stereo"}},
      {"artist and genre 17",
       MakeTag({.artist = "Band", .genre = 17}),
       1,
       {"Band - \"Unkn0wn\"", "Rock, Joint Stereo"}},
      {"title only", MakeTag({.title = "Song"}), 2, {"Unkn0wn - \"Song\"", "Dual Channel"}},
      {"only a year",
       MakeTag({.year = "2001"}),
       3,
       {"There is no any info :(", "(Year: 2001)", "Mono :-("}},
      {"album without year",
       MakeTag({.album = "Disc", .genre = 148}),
       3,
       {"There is no any info :(", "Disc", "Mono :-("}},
      {"tag that names itself unknown",
       MakeTag({.title = "UNKN0WN", .artist = "unkn0wn"}),
       1,
       {"There is no any info :(", "Joint Stereo"}},
      {"marker beside a known field",
       MakeTag({.title = "Song", .artist = "UNKN0WN"}),
       1,
       {"UNKN0WN - \"Song\"", "Joint Stereo"}},
      {"tag identifier in lower case",
       MakeTag({.artist = "Band", .genre = 17}, "tag"),
       1,
       {"There is no any info :(", "Joint Stereo"}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(MpegDescription(Info(row.tag, row.channelMode)), row.lines) << row.what;
}

TEST(MpegDescription, ArtistTitleAndAlbumAreConvertedFromCp1251) {
  // "Кино", "Группа крови", "Альбом" in CP1251; the year stays as stored.
  const std::string tag = MakeTag({.title = "\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8",
                                   .artist = "\xCA\xE8\xED\xEE",
                                   .album = "\xC0\xEB\xFC\xE1\xEE\xEC",
                                   .year = "1988",
                                   .genre = 17});
  // FieldOf converts each field on its own, before the dash, quotes and year text are added. The
  // expected side is CP866 through the _oem literals.
  EXPECT_EQ(MpegDescription(Info(tag)),
            (Lines{std::string("Кино - \"Группа крови\""_oem),
                   std::string("Альбом (Year: 1988)"_oem), "Rock, Joint Stereo"}));
}

TEST(MpegDescription, ControlBytesOfTheTagBecomeBlanks) {
  struct Row {
    const char* what;
    TagFields fields;
    Lines lines;
  };
  // Runs of control bytes are not merged: CR, LF and byte 1 inside the album leave three blanks.
  // The year values are four bytes long and so fill their field. Some literals are split because a
  // hex escape takes in every hex digit behind it: unsplit, the B and a of "Band" would belong to
  // the escape.
  const Row rows[] = {
      {"title forging a kludge line",
       {.title = "Evil\r\x01PID: forged\r\nX", .artist = "Band"},
       {"Band - \"Evil  PID: forged  X\"", "Joint Stereo"}},
      {"album opening with byte 1",
       {.album = "Alb\r\n\x01MSGID: 2:5020/1 1"},
       {"There is no any info :(", "Alb   MSGID: 2:5020/1 1", "Joint Stereo"}},
      {"controls at the ends of every field",
       {.title = "\x1BSong\x1A",
        .artist = "\x01"
                  "Band\x02",
        .album = "\x03"
                 "Disc\x04",
        .year = "\t99\x7F"},
       {"Band - \"Song\"", "Disc (Year: 99)", "Joint Stereo"}},
      {"fields of controls and blanks only are unknown",
       {.title = "\r\n", .artist = " \x01 ", .album = "\x1A\x1A", .year = "\r\n\r\n"},
       {"There is no any info :(", "Joint Stereo"}},
  };
  for (const Row& row : rows) {
    const Lines lines = MpegDescription(Info(MakeTag(row.fields)));
    EXPECT_EQ(lines, row.lines) << row.what;
  }
}

// Takes the fields by value, so the move empties only this function's copy and the row keeps its
// own.
MpegInfo WithId3v2(const std::string& tag, Id3v2Fields id3v2) {
  MpegInfo info = Info(tag);
  info.id3v2 = std::move(id3v2);
  return info;
}

TEST(MpegDescription, FieldsTheId3v1TagLacksComeFromTheId3v2Tag) {
  // "Long Song Title" is picked so that "Long Song" is a true prefix of it, while "Other" is not.
  const Id3v2Fields full{.title = "Long Song Title",
                         .artist = "Band",
                         .album = "Disc",
                         .year = "2001",
                         .genre = "Trip-Hop"};
  struct Row {
    const char* what;
    std::string tag;
    Id3v2Fields id3v2;
    Lines lines;
  };
  // The cut row holds 9 bytes, not 30: Field asks only whether the longer ID3v2 text starts with
  // the ID3v1 text. A "?" makes the ID3v1 text lossy only if the two differ, so "Why?" beside
  // "Why?" does not count. Where both tags hold the marker, Field hands back the ID3v1 text and
  // the title line still sees an unknown artist.
  const Row rows[] = {
      {"no ID3v1 tag",
       "",
       full,
       {"Band - \"Long Song Title\"", "Disc (Year: 2001)", "Trip-Hop, Joint Stereo"}},
      {"ID3v1 fields win",
       MakeTag({.title = "Other", .artist = "Group", .album = "LP", .year = "1999", .genre = 17}),
       full,
       {"Group - \"Other\"", "LP (Year: 1999)", "Rock, Joint Stereo"}},
      {"unknown ID3v1 fields are filled",
       MakeTag({.title = "Other", .genre = 148}),
       full,
       {"Band - \"Other\"", "Disc (Year: 2001)", "Trip-Hop, Joint Stereo"}},
      {"an ID3v1 field reading Unkn0wn is unknown",
       MakeTag({.artist = "UNKN0WN"}),
       full,
       {"Band - \"Long Song Title\"", "Disc (Year: 2001)", "Trip-Hop, Joint Stereo"}},
      {"an ID3v2 field reading Unkn0wn is unknown too",
       MakeTag({.artist = "UNKN0WN"}),
       {.title = std::nullopt,
        .artist = "unkn0wn",
        .album = std::nullopt,
        .year = std::nullopt,
        .genre = "Unkn0wn"},
       {"There is no any info :(", "Joint Stereo"}},
      {"ID3v1 field cut at its width",
       MakeTag({.title = "Long Song"}),
       full,
       {"Band - \"Long Song Title\"", "Disc (Year: 2001)", "Trip-Hop, Joint Stereo"}},
      {"ID3v1 field with characters its writer could not hold",
       MakeTag({.title = "????", .artist = "???? ????"}),
       {.title = std::string("Кино"_oem),
        .artist = std::string("Виктор Цой"_oem),
        .album = std::nullopt,
        .year = std::nullopt,
        .genre = std::nullopt},
       {std::string("Виктор Цой - \"Кино\""_oem), "Joint Stereo"}},
      {"ID3v1 genre Other stands for a genre its table lacks",
       MakeTag({.title = "Song", .genre = 12}),
       {.title = std::nullopt,
        .artist = std::nullopt,
        .album = std::nullopt,
        .year = std::nullopt,
        .genre = std::string("Шансон"_oem)},
       {"Unkn0wn - \"Song\"", std::string("Шансон, Joint Stereo"_oem)}},
      {"ID3v1 genre Other without an ID3v2 genre",
       MakeTag({.title = "Song", .genre = 12}),
       {},
       {"Unkn0wn - \"Song\"", "Other, Joint Stereo"}},
      {"ID3v1 question mark beside an equal ID3v2 field",
       MakeTag({.title = "Why?"}),
       {.title = "Why?",
        .artist = std::nullopt,
        .album = std::nullopt,
        .year = std::nullopt,
        .genre = std::nullopt},
       {"Unkn0wn - \"Why?\"", "Joint Stereo"}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(MpegDescription(WithId3v2(row.tag, row.id3v2)), row.lines) << row.what;
}

TEST(MpegDescription, LongId3v2FieldsStillFitALine) {
  const std::string longest(kId3v2FieldLimit, 'x');
  const Lines lines = MpegDescription(WithId3v2(
      "",
      {.title = longest, .artist = longest, .album = longest, .year = "2001", .genre = longest}));
  // Stops the test here if a line is absent, as the loop would pass over fewer lines without a
  // word.
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 255u);
}

}  // namespace
}  // namespace arbolet::melodex
