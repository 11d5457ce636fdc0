#include "melodex/mpeg_description.h"

#include <gtest/gtest.h>

#include "melodex/cp866_literal.h"
#include "melodex/tag_builder.h"

namespace arbolet::melodex {
namespace {

using Lines = std::vector<std::string>;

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
  EXPECT_EQ(MpegDescription(Info(tag)),
            (Lines{std::string("Кино - \"Группа крови\""_oem),
                   std::string("Альбом (Year: 1988)"_oem), "Rock, Joint Stereo"}));
}

TEST(MpegDescription, SecondAndThirdLinesLoseControlCharactersAtTheirEnds) {
  // Control bytes survive the field's blank trim but not the line's trim.
  const std::string tag = MakeTag({.artist = "\x01"
                                             "Band\x02",
                                   .album = "\x03"
                                            "Disc\x04"});
  EXPECT_EQ(MpegDescription(Info(tag)), (Lines{"\x01"
                                               "Band\x02 - \"Unkn0wn\"",
                                               "Disc", "Joint Stereo"}));
}

}  // namespace
}  // namespace arbolet::melodex
