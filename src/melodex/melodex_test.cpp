/*
 * Runs the whole tool through RunMelodex against a FakeSystem, so no real file or console is
 * involved. Each case puts music bytes and perhaps an old description into the fake's `files`,
 * runs the tool, and checks the exit code together with the console text, the files left behind or
 * the names deleted. Small builders make just enough of an MP3, XM or MOD file to be accepted, and
 * others put together the expected console text. Much of what is pinned down is order: which
 * checks come before the old description is removed, and which after.
 */
#include "melodex/melodex.h"

#include <gtest/gtest.h>

#include "melodex/cp866_literal.h"
#include "melodex/fake_system.h"
#include "melodex/id3v2_builder.h"
#include "melodex/tag_builder.h"

namespace arbolet::melodex {
namespace {

const std::string kBanner = "\r\n" + std::string("■ Melodex v2.00 for Arbolet"_oem) + "\r\n";
const std::string kDone = "\r\n" + std::string("■ Done"_oem) + "\r\n";

std::string Trying(const std::string& name) { return "\r\nTrying " + name + "\r\n"; }

// The end of a failed run: the message after "> ", then the closing line. It goes with exit code 1
// throughout these tests.
std::string Terminated(const std::string& message) {
  return "> " + message + "\r\n" + std::string("■ Melodex terminated"_oem) + "\r\n";
}

// A frame header, 600 zero bytes and then `tag` at the very end of the file. In the expected
// descriptions channel mode 1 reads "Joint Stereo" and 3 reads "Mono :-(".
std::string Mp3(const std::string& tag, int channelMode = 1) {
  return FrameHeader(channelMode) + std::string(600, '\0') + tag;
}

// The 17-byte signature, then a name field of exactly 20 bytes, padded with zeros or cut, so that
// the 0x1A byte lands at offset 37. The whole file is 78 bytes long.
std::string Xm(std::string_view name) {
  std::string bytes = "Extended Module: " + std::string(name);
  bytes.resize(17 + 20, '\0');
  return bytes + "\x1A" + std::string(40, '\0');
}

// The title stands at offset 0 and the four signature bytes at 1080 to 1083. `size` must be at
// least 1084: below 1080 the second replace throws, and from 1080 to 1083 it would lengthen the
// file.
std::string Mod(std::string_view title, std::size_t size, std::string_view signature = "M.K.") {
  std::string bytes(size, '\0');
  bytes.replace(0, title.size(), title);
  bytes.replace(1080, signature.size(), signature);
  return bytes;
}

// GoogleTest builds a new fixture for each test, so `system_` starts out fresh. Tests that loop
// over rows create a FakeSystem per row instead, to keep one row's console text and files out of
// the next.
class MelodexRun : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> arguments) { return RunMelodex(arguments, system_); }
  FakeSystem system_;
};

TEST_F(MelodexRun, WrongArgumentCountsShowTheUsage) {
  const std::string usage = std::string(
      "\r\nThis tool should be inserted into [Fetch] section"
      "\r\nof Arbolet configuration file for the following"
      "\r\nfile formats:\r\n"
      "\r\n     √ MP3"
      "\r\n     √ MOD"
      "\r\n     √ XM"
      "\r\n"
      "\r\nUsage: Melodex <music_file> [<description_file>]"
      "\r\n"
      "\r\nif <description_file> is omitted, stdio assumed"
      "\r\n"
      "\r\n"_oem);
  // No argument at all and one too many. In the second case "b" stands where the description name
  // would be, and the empty `deleted` shows that the count is checked before anything is removed.
  for (const auto& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"a.mp3", "b", "c"}}) {
    FakeSystem system;
    system.files["b"] = "old";
    EXPECT_EQ(RunMelodex(arguments, system), 1);
    EXPECT_EQ(system.console, kBanner + usage + Terminated("Bad command line"));
    EXPECT_TRUE(system.deleted.empty());
  }
}

// The expected console has no "Trying" line, so the names are checked before work on the music
// file is announced. "out.diz" plays both roles in the rows, which shows that the message follows
// the position of the argument and not the name.
TEST_F(MelodexRun, AnArgumentWithoutCp866FormIsRefusedBeforeAnythingIsTouched) {
  struct Row {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Row rows[] = {
      {{"song.mp3", "out.diz"}, "Description file name has characters that CP866 cannot hold"},
      {{"out.diz"}, "Music file name has characters that CP866 cannot hold"},
      {{"out.diz", "song.mp3"}, "Music file name has characters that CP866 cannot hold"},
  };
  for (const Row& row : rows) {
    FakeSystem system;
    system.unconvertible = {"out.diz"};
    system.files["out.diz"] = "old";
    system.files["song.mp3"] = Mp3("");
    EXPECT_EQ(RunMelodex(row.arguments, system), 1);
    EXPECT_EQ(system.console, kBanner + Terminated(row.message));
    EXPECT_TRUE(system.deleted.empty());
  }
}

// The check has to come before the old description is removed, because here that file is the music
// itself. Both the empty `deleted` and the unchanged bytes confirm it.
TEST_F(MelodexRun, TheMusicFileIsNeverItsOwnDescription) {
  system_.files["song.mp3"] = Mp3("");
  EXPECT_EQ(Run({"song.mp3", "song.mp3"}), 1);
  EXPECT_EQ(system_.console, kBanner + Trying("song.mp3") +
                                 Terminated("The description file is the music file: song.mp3"));
  EXPECT_TRUE(system_.deleted.empty());
  EXPECT_EQ(system_.files["song.mp3"], Mp3(""));
}

// Run for an MP3 and a module, since the two report a failed creation differently elsewhere; here
// both must name the file. The music is valid in both cases, so the description name alone causes
// the failure.
TEST_F(MelodexRun, ADescriptionNameTakenByNoRegularFileIsLeftAlone) {
  for (const char* music : {"song.mp3", "tune.mod"}) {
    FakeSystem system;
    system.files["song.mp3"] = Mp3(MakeTag({.title = "T"}));
    system.files["tune.mod"] = Mod("Title", 1085);
    system.notRegular = {"out.diz"};
    EXPECT_EQ(RunMelodex({music, "out.diz"}, system), 1) << music;
    EXPECT_EQ(system.console,
              kBanner + Trying(music) + Terminated("Could not create diz file: out.diz"))
        << music;
    EXPECT_TRUE(system.deleted.empty()) << music;
    EXPECT_FALSE(system.files.count("out.diz")) << music;
  }
}

// Title, artist and genre come from the leading tag, the album from the closing one, and "Mono
// :-(" from the frame header between them. The title is given as UTF-16 with a byte order mark and
// the artist as UTF-8, yet both must come out in CP866. Genre "(17)" becomes "Rock".
TEST_F(MelodexRun, Mp3BehindAnId3v2TagIsDescribedFromBothTags) {
  const std::string id3v2 =
      Id3v2Tag(3,
               {{.id = "TIT2",
                 .data = TextData(1, std::string("\xFF\xFE\x1A\x04\x38\x04\x3D\x04\x3E\x04", 10))},
                {.id = "TPE1", .data = TextData(3, "\xD0\xA6\xD0\xBE\xD0\xB9")},
                {.id = "TCON", .data = TextData(0, "(17)")}},
               512);
  system_.files["song.mp3"] = id3v2 + Mp3(MakeTag({.album = "Disc"}), 3);
  EXPECT_EQ(Run({"song.mp3", "out.diz"}), 0);
  EXPECT_EQ(system_.files["out.diz"],
            std::string("Цой - \"Кино\"\r\nDisc\r\nRock, Mono :-(\r\n"_oem));
}

TEST_F(MelodexRun, AnId3v2TagRunningPastTheEndIsRefused) {
  const std::string id3v2 = Id3v2Tag(3, {{.id = "TIT2", .data = TextData(0, "Song")}});
  std::string claimsMore = id3v2 + Mp3("");
  // Overwrites the size field, bytes 6 to 9 of the ID3v2 header. That size does not count the
  // 10-byte header, so giving it the length of the whole file puts the end of the tag 10 bytes
  // past the end of the file.
  claimsMore.replace(6, 4, SyncSafeBytes(static_cast<std::uint32_t>(claimsMore.size())));
  system_.files["song.mp3"] = claimsMore;
  system_.files["out.diz"] = "stale";
  EXPECT_EQ(Run({"song.mp3", "out.diz"}), 1);
  EXPECT_EQ(system_.console,
            kBanner + Trying("song.mp3") + Terminated("Mpeg file not found or invalid"));
  EXPECT_FALSE(system_.files.count("out.diz"));
}

// The contents are a valid MP3, so the refusal rests on the name alone, whose only dot comes
// before the backslash. The old description is removed all the same, and exactly once.
TEST_F(MelodexRun, TheOldDescriptionGoesEvenWhenTheExtensionIsUnsupported) {
  system_.files["out.diz"] = "stale";
  system_.files["a.b\\c"] = Mp3("");
  EXPECT_EQ(Run({"a.b\\c", "out.diz"}), 1);
  EXPECT_EQ(system_.console, kBanner + Trying("a.b\\c") + Terminated("Unsupported file extension"));
  EXPECT_EQ(system_.deleted, std::vector<std::string>{"out.diz"});
  EXPECT_FALSE(system_.files.count("out.diz"));
}

// The upper-case extension is accepted. A missing title becomes "Unkn0wn", and without an album
// its line is left out altogether.
TEST_F(MelodexRun, Mp3DescriptionGoesToStandardOutputBetweenTryingAndDone) {
  system_.files["Song.MP3"] = Mp3(MakeTag({.artist = "Band", .genre = 17}));
  EXPECT_EQ(Run({"Song.MP3"}), 0);
  EXPECT_EQ(system_.console,
            kBanner + Trying("Song.MP3") + "Band - \"Unkn0wn\"\r\nRock, Joint Stereo\r\n" + kDone);
}

// The description goes to the file only, and the console passes straight from "Trying" to "Done".
// With no genre in the tag, the last line holds the channel mode alone.
TEST_F(MelodexRun, Mp3DescriptionGoesToTheNamedFile) {
  system_.files["song.mp3"] = Mp3(MakeTag({.title = "T", .album = "A", .year = "1999"}), 3);
  system_.files["out.diz"] = "stale";
  EXPECT_EQ(Run({"song.mp3", "out.diz"}), 0);
  EXPECT_EQ(system_.files["out.diz"], "Unkn0wn - \"T\"\r\nA (Year: 1999)\r\nMono :-(\r\n");
  EXPECT_EQ(system_.console, kBanner + Trying("song.mp3") + kDone);
}

TEST_F(MelodexRun, Mp3FailuresLeaveNoDescription) {
  struct Row {
    const char* what;
    std::optional<std::string> bytes;
  };
  // `nullopt` means that the file does not exist, as opposed to the row where it exists with no
  // bytes. All four rows must give the same message.
  const Row rows[] = {{"missing", std::nullopt},
                      {"no frame sync", std::string("ID3\x03") + std::string(600, '\0')},
                      {"empty", std::string()},
                      {"RIFF without audio", "RIFF" + std::string(80, '\0')}};
  for (const Row& row : rows) {
    FakeSystem system;
    if (row.bytes) system.files["song.mp3"] = *row.bytes;
    system.files["out.diz"] = "stale";
    EXPECT_EQ(RunMelodex({"song.mp3", "out.diz"}, system), 1) << row.what;
    EXPECT_EQ(system.console,
              kBanner + Trying("song.mp3") + Terminated("Mpeg file not found or invalid"))
        << row.what;
    EXPECT_FALSE(system.files.count("out.diz")) << row.what;
  }
}

// For an MP3 the message ends with the system's reason; for a module the same failure names the
// file instead, as the last test shows.
TEST_F(MelodexRun, Mp3DescriptionThatCannotBeCreatedShowsTheSystemsText) {
  system_.files["song.mp3"] = Mp3("");
  system_.createError = "Permission denied";
  EXPECT_EQ(Run({"song.mp3", "out.diz"}), 1);
  EXPECT_EQ(system_.console, kBanner + Trying("song.mp3") +
                                 Terminated("Could not create diz file: Permission denied"));
}

// The file could be created but not written, and the system's text then stands alone, without the
// "Could not create diz file" prefix.
TEST_F(MelodexRun, AFailedWriteIsAFailure) {
  system_.files["song.mp3"] = Mp3("");
  system_.writeError = "No space left on device";
  EXPECT_EQ(Run({"song.mp3", "out.diz"}), 1);
  EXPECT_EQ(system_.console, kBanner + Trying("song.mp3") + Terminated("No space left on device"));
}

// The name bytes reach the file unconverted, but the two leading spaces and the zero padding are
// gone and a line end is added. The MOD file is 1085 bytes long, one more than the size that
// ModuleFailures expects to be refused.
TEST_F(MelodexRun, XmAndModNamesAreWrittenAsStored) {
  system_.files["tune.xm"] = Xm("  Space \xA8\xE0\xAE\xAD\xA8\xEF");
  system_.files["tune.mod"] = Mod("Enigma", 1085);
  EXPECT_EQ(Run({"tune.xm", "xm.diz"}), 0);
  EXPECT_EQ(Run({"tune.mod", "mod.diz"}), 0);
  EXPECT_EQ(system_.files["xm.diz"], "Space \xA8\xE0\xAE\xAD\xA8\xEF\r\n");
  EXPECT_EQ(system_.files["mod.diz"], "Enigma\r\n");
}

TEST_F(MelodexRun, ModuleFailures) {
  struct Row {
    const char* name;
    std::optional<std::string> bytes;
    std::string message;
  };
  // The MOD row of 1084 bytes has a valid signature that ends exactly at the end of the file, and
  // is still refused. Signatures are compared with case: "m.k." fails, and so does "Extended
  // module: " with its small m. The ten-byte row is a plain string because Mod cannot build a file
  // that short.
  const Row rows[] = {
      {"tune.xm", std::nullopt, "Could not open tune.xm"},
      {"tune.mod", std::nullopt, "Could not open tune.mod"},
      {"tune.xm", "Extended module: " + std::string(60, '\0'), "Invalid XM file format"},
      {"tune.xm", "Extended Module: short", "Invalid XM file format"},
      {"tune.xm", "", "Invalid XM file format"},
      {"tune.mod", Mod("Title", 1084), "Invalid MOD file format"},
      {"tune.mod", Mod("Title", 2000, "M!K!"), "Invalid MOD file format"},
      {"tune.mod", Mod("Title", 2000, "m.k."), "Invalid MOD file format"},
      {"tune.mod", std::string(10, 'x'), "Invalid MOD file format"},
  };
  for (const Row& row : rows) {
    FakeSystem system;
    if (row.bytes) system.files[row.name] = *row.bytes;
    system.files["out.diz"] = "stale";
    EXPECT_EQ(RunMelodex({row.name, "out.diz"}, system), 1) << row.message;
    EXPECT_EQ(system.console, kBanner + Trying(row.name) + Terminated(row.message)) << row.message;
    EXPECT_FALSE(system.files.count("out.diz")) << row.message;
  }
}

// The fake refuses with "Permission denied", yet the expected text holds the description name as
// it was given, directory included.
TEST_F(MelodexRun, ModuleDescriptionThatCannotBeCreatedNamesTheFile) {
  system_.files["tune.mod"] = Mod("Title", 1085);
  system_.createError = "Permission denied";
  EXPECT_EQ(Run({"tune.mod", "out/x.diz"}), 1);
  EXPECT_EQ(system_.console,
            kBanner + Trying("tune.mod") + Terminated("Could not create diz file: out/x.diz"));
}

}  // namespace
}  // namespace arbolet::melodex
