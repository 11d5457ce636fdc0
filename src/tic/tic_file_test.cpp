/*
 * Checks how TIC text becomes a TicFile and how a TicFile becomes text for one node. The reading
 * tests feed byte strings through the fixture's Parse and compare fields and collected warnings;
 * the writing tests compare the output of TicText with whole expected texts, so that the order of
 * lines counts too. A last test joins both directions over random values and names the fields that
 * change on the way. The tests lean on one base address and one configuration that the fixture
 * sets up before each of them.
 */
#include "tic/tic_file.h"

#include <gtest/gtest.h>

#include <random>

#include "config/config.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "shell/time_helpers.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {
namespace {

using Lines = std::vector<std::string>;

// The four numbers are those of the text form "9:100/20", with a last part of 0 left out; {2,
// 5020, 1, 4} is "2:5020/1.4".
const FtnAddress kPrimary{9, 100, 20, 0};

// One call of the warning callback kept as a value, so that a test can compare the whole list with
// ==. Argument is a copy, because the callback is handed only a view.
struct Warning {
  int Text;
  std::string Argument;
  bool operator==(const Warning&) const = default;
};

// GoogleTest builds a new fixture for each test, so config_ and warnings_ start afresh. The base
// address lives outside the fixture and has to be set and put back by hand.
class TicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBaseAddress(kPrimary);
    config_.PrimaryAddr = kPrimary;
    config_.UTC = 3;
    config_.HatchPw = "HatchSecret";
    // The only link of the configuration. A TIC for 9:100/30 therefore ends with "LinkPw", while
    // one for 9:100/99, which has no link, ends with an empty password.
    config_.AddLink({{9, 100, 30, 0}, 0, kCrash, "LinkPw"});
  }
  // Puts back the default address, so that a test running later in the same process does not
  // inherit this one.
  void TearDown() override { SetBaseAddress({}); }

  // Collects warnings instead of logging them. The list is not emptied between calls, so a test
  // that parses several times sees the warnings of all its calls together.
  TicFile Parse(std::string_view bytes) {
    return ParseTic(bytes, kPrimary, [this](int text, std::string_view argument) {
      warnings_.push_back({text, std::string(argument)});
    });
  }

  Config config_;
  std::vector<Warning> warnings_;
};

TEST_F(TicFileTest, EveryKeywordFillsItsField) {
  // The keywords stand in mixed letter case on purpose, and so do the digits of the CRC, which
  // must still give 0x1A2B3C4D.
  const TicFile tic = Parse(
      "area NODELIST\r\nAreaDesc The nodelist\r\nFILE nodelist.z45\r\nFullName nodelist.z45.zip\r\n"
      "Crc 1A2b3C4d\r\nMagic NODELIST\r\nReplaces nodelist.z38\r\nDesc Weekly nodelist\r\n"
      "LDesc first\r\nLDesc second\r\nSize 123456\r\nDate 1 Aug 2001\r\nRelease 1.0\r\nAuthor Some One\r\n"
      "Source the source\r\nApp xx yy\r\nOrigin 9:100/1\r\nFrom 9:100/30\r\nTo 9:100/20\r\n"
      "Created by FileBox 1.0\r\nPath 9:100/1 996653100 Wed Aug 01 11:05:00 2001 UTC+3\r\n"
      "Seenby 9:100/1\r\nSeenby 9:100/30\r\nPw SeCreT\r\n");
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(tic.Area, "NODELIST");
  EXPECT_EQ(tic.AreaDesc, "The nodelist");
  EXPECT_EQ(tic.File, "nodelist.z45");
  EXPECT_EQ(tic.FullName, "nodelist.z45.zip");
  EXPECT_EQ(tic.Crc, 0x1A2B3C4Du);
  EXPECT_EQ(tic.Magic, "NODELIST");
  EXPECT_EQ(tic.Replaces, "nodelist.z38");
  EXPECT_EQ(tic.Desc, "Weekly nodelist");
  EXPECT_EQ(tic.LDesc, (Lines{"first", "second"}));
  EXPECT_EQ(tic.Size, 123456);
  EXPECT_EQ(tic.Date, "1 Aug 2001");
  EXPECT_EQ(tic.Release, "1.0");
  EXPECT_EQ(tic.Author, "Some One");
  EXPECT_EQ(tic.Source, "the source");
  EXPECT_EQ(tic.App, "xx yy");
  EXPECT_EQ(tic.Origin, (FtnAddress{9, 100, 1, 0}));
  EXPECT_EQ(tic.From, (FtnAddress{9, 100, 30, 0}));
  EXPECT_EQ(tic.To, kPrimary);
  EXPECT_EQ(tic.Created, "by FileBox 1.0");
  EXPECT_EQ(tic.PathLines, Lines{"9:100/1 996653100 Wed Aug 01 11:05:00 2001 UTC+3"});
  EXPECT_EQ(tic.SeenBy, (AddressSet{{9, 100, 1, 0}, {9, 100, 30, 0}}));
  EXPECT_EQ(tic.Pw, "SeCreT");
}

TEST_F(TicFileTest, AbsentFieldsHaveTheirDefaults) {
  const TicFile tic = Parse("");
  // An optional counts as true when it holds a value, even an empty text, so this proves that the
  // fields are unset and not merely empty.
  EXPECT_FALSE(tic.Area || tic.AreaDesc || tic.File || tic.FullName || tic.Magic || tic.Replaces ||
               tic.Date || tic.Release || tic.Author || tic.Source || tic.App || tic.Created);
  EXPECT_EQ(tic.Crc, 0u);
  EXPECT_EQ(tic.Size, 0);
  EXPECT_EQ(tic.Desc, "");
  EXPECT_TRUE(tic.LDesc.empty() && tic.PathLines.empty() && tic.SeenBy.empty());
  EXPECT_EQ(tic.Origin, FtnAddress{});
  EXPECT_EQ(tic.From, FtnAddress{});
  EXPECT_EQ(tic.To, kPrimary);  // no To, no Destination
  EXPECT_EQ(tic.Pw, "");
}

TEST_F(TicFileTest, LinesAreReadTheWayOtherProgramsWriteThem) {
  struct Row {
    std::string Bytes;
    std::optional<std::string> Area;
  };
  // In the last row "Area " takes 5 of the 255 bytes, which leaves 250 of the 300 letters.
  const Row rows[] = {
      {"Area A\nFile x\n", "A"},                     // lone line feeds
      {"Area A", "A"},                               // a last line without a line end
      {"Area   A  \t\r\n", "A"},                     // blanks around the value
      {"   Area A\r\n", "A"},                        // blanks before the keyword
      {"\r\n\r\nAREA A\r\n\r\n", "A"},              // empty lines, any letter case
      {"Area A\r\nArea B\r\n", "B"},                 // the last one counts
      {"Area A\r\nArea\r\n", std::nullopt},          // an empty value leaves it unset
      {"Area A B\r\n", "A B"},                       // inner blanks stay
      {"Area " + std::string(300, 'x') + "\r\n", std::string(250, 'x')},  // cut to 255 with the keyword
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Bytes.substr(0, 40));
    EXPECT_EQ(Parse(row.Bytes).Area, row.Area);
  }
}

TEST_F(TicFileTest, AMegabyteLineIsCutAndTheLinesAfterItAreRead) {
  // The rest of the long line must be dropped up to its line end. If it were carried on as a new
  // line, or ended the reading, Desc or Area would differ.
  const TicFile tic = Parse("Desc " + std::string(1 << 20, 'd') + "\r\nArea AFTER\r\n");
  EXPECT_EQ(tic.Desc, std::string(250, 'd'));
  EXPECT_EQ(tic.Area, "AFTER");
}

TEST_F(TicFileTest, NamesAreCutToTheirNamePart) {
  // The value "dir/" is not empty, so the field is set, but to an empty name; comparing an unset
  // optional with "" would fail. ".." passes through as it stands, and it is IsSafeFileName that
  // refuses it.
  const struct {
    std::string Value;
    std::string Name;
  } rows[] = {
      {"C:\\UPLOAD\\ABC.ZIP", "ABC.ZIP"}, {"../../etc/passwd", "passwd"}, {"/abs/path.zip", "path.zip"},
      {"d:name.arj", "name.arj"},         {"dir/", ""},                   {"..", ".."},
      {"a\\..", ".."},                   {"plain.zip", "plain.zip"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Value);
    const TicFile tic =
        Parse("File " + row.Value + "\r\nReplaces " + row.Value + "\r\nFullName " + row.Value + "\r\nMagic " + row.Value);
    EXPECT_EQ(tic.File, row.Name);
    EXPECT_EQ(tic.Replaces, row.Name);
    EXPECT_EQ(tic.FullName, row.Name);
    EXPECT_EQ(tic.Magic, row.Name);
  }
}

TEST_F(TicFileTest, ACrcIsTheHexadecimalNumberItsFirstEightCharactersSpell) {
  // The number ends at the eighth character or at the first one that is no digit: "1A2B3C4D5E"
  // loses "5E", "12G4" stops at "G" and gives 0x12, and "xyz" has no digit at all and gives 0.
  // Short values are not padded on the right, so "ABC" is 0xABC.
  const struct {
    std::string Value;
    std::uint32_t Crc;
  } rows[] = {
      {"1A2B3C4D", 0x1A2B3C4D}, {"1a2b3c4d", 0x1A2B3C4D}, {"ABC", 0xABC},           {"0000ABCD", 0xABCD},
      {"1A2B3C4D5E", 0x1A2B3C4D}, {"12G4", 0x12},         {"xyz", 0},               {"FFFFFFFF", 0xFFFFFFFF},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Value);
    EXPECT_EQ(Parse("CRC " + row.Value).Crc, row.Crc);
  }
}

TEST_F(TicFileTest, DestinationTakesItsFirstWord) {
  EXPECT_EQ(Parse("Destination 9:100/21 SOMEONE\r\n").To, (FtnAddress{9, 100, 21, 0}));
  // The missing zone and net come from the base address set in SetUp, so "5" becomes 9:100/5.
  EXPECT_EQ(Parse("To 5\r\n").To, (FtnAddress{9, 100, 5, 0}));  // relative to the primary address
}

TEST_F(TicFileTest, SeenByKeepsEachAddressOnceAndWarnsOfAValueThatIsNoAddress) {
  // Five addresses and words on four lines give three entries and one warning: the repeated
  // 9:100/1 is dropped without a warning, and the last line brings in two addresses at once.
  const TicFile tic = Parse("Seenby 9:100/1\r\nSEENBY 9:100/1\r\nSeenby nonsense\r\nSeenby 9:100/2 9:100/3\r\n");
  EXPECT_EQ(tic.SeenBy, (AddressSet{{9, 100, 1, 0}, {9, 100, 2, 0}, {9, 100, 3, 0}}));
  EXPECT_EQ(warnings_, (std::vector<Warning>{{1050, "nonsense"}}));
}

TEST_F(TicFileTest, AnUnknownKeywordIsReportedWithItsWholeLineAndSkipped) {
  const TicFile tic = Parse("Area A\r\nFrobnicate the file  \r\nFile x\r\n");
  // The reported line has already lost its two trailing blanks.
  EXPECT_EQ(warnings_, (std::vector<Warning>{{1051, "Frobnicate the file"}}));
  EXPECT_EQ(tic.File, "x");
}

TEST_F(TicFileTest, BadAddressesAndSizesRaiseConversionErrors) {
  // A bare "To" is an error too: an empty value is no address, whereas an empty text value such as
  // that of Area just leaves its field unset.
  for (const std::string line : {"From 9:x/1", "To", "Origin 1:2:3", "Destination bad"}) {
    SCOPED_TRACE(line);
    try {
      Parse(line);
      // Without this the test would pass when nothing is thrown, since the check of the message
      // stands in the catch block.
      ADD_FAILURE() << "no error";
    } catch (const ConvertError& e) {
      EXPECT_EQ(e.Text(), "Коpявый адpес"_oem);
    }
  }
  try {
    Parse("Size 12k");
    ADD_FAILURE() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_EQ(e.Text(), "'12k' is not a valid integer value");
  }
  // The value also exceeds 4294967295, so a 32-bit field of either sign would lose part of it.
  EXPECT_EQ(Parse("Size 5000000000").Size, 5000000000);  // above 2 GB
}

// A TIC as it arrives from 9:100/30, for the writing tests.
constexpr std::string_view kReceived =
    "Area FILES\r\nFile a.zip\r\nCRC 0000ABCD\r\nOrigin 9:100/1\r\nFrom 9:100/30\r\nTo 9:100/20\r\n"
    "Path 9:100/1 1 Thu Jan 01 03:00:01 1970 UTC+3\r\nPath 9:100/30 2 Thu Jan 01 03:00:02 1970 UTC+3\r\n"
    "Seenby 9:100/30\r\nSeenby 9:100/1\r\nPw x\r\n";

TEST_F(TicFileTest, TheForwardFormCarriesThePathWithThisNodeAndTheLinksPassword) {
  TicFile tic = Parse(kReceived);
  // This address already came in with the TIC, so the insertion changes nothing and only one
  // SeenBy line may appear for it.
  tic.SeenBy.insert({9, 100, 30, 0});
  tic.Stamp = CalendarSeconds({2001, 8, 1, 11, 5, 0, 0});
  // From and To are rewritten for this hop, and the received password "x" gives way to that of the
  // link. Desc has its line although it is empty, while a Size of 0 has none. The SeenBy lines
  // come in the order of the set, 9:100/1 first, not in the order received.
  EXPECT_EQ(TicText(tic, config_, {9, 100, 30, 0}),
            "Area FILES\r\nFile a.zip\r\nCRC 0000ABCD\r\nDesc \r\nOrigin 9:100/1\r\nFrom 9:100/20\r\n"
            "To 9:100/30\r\nPath 9:100/1 1 Thu Jan 01 03:00:01 1970 UTC+3\r\n"
            "Path 9:100/30 2 Thu Jan 01 03:00:02 1970 UTC+3\r\n"
            "Path 9:100/20 996653100 Wed Aug 01 11:05:00 2001 UTC+3\r\n"
            "SeenBy 9:100/1\r\nSeenBy 9:100/30\r\nPw LinkPw\r\n");
}

TEST_F(TicFileTest, ThePathLineShowsTheOffsetFromUniversalTime) {
  // The stamp is local time, so the seconds move with the offset while the printed clock stays:
  // 996663900 at offset 0, less 3 * 3600 at +3 is 996653100, and 5 * 3600 more at -5 is 996681900.
  // Offset 0 is written without a sign.
  const std::int64_t stamp = CalendarSeconds({2001, 8, 1, 11, 5, 0, 0});
  EXPECT_EQ(OwnPathLine(kPrimary, stamp, 3), "9:100/20 996653100 Wed Aug 01 11:05:00 2001 UTC+3");
  EXPECT_EQ(OwnPathLine(kPrimary, stamp, 0), "9:100/20 996663900 Wed Aug 01 11:05:00 2001 UTC0");
  EXPECT_EQ(OwnPathLine(kPrimary, stamp, -5), "9:100/20 996681900 Wed Aug 01 11:05:00 2001 UTC-5");
  EXPECT_EQ(OwnPathLine({2, 5020, 1, 4}, CalendarSeconds({2024, 2, 29, 0, 0, 7, 0}), 2),
            "2:5020/1.4 1709157607 Thu Feb 29 00:00:07 2024 UTC+2");
}

// All three conditions of the hatch form hold here: the destination and From are the primary
// address, and Pw matches. The path and seen-by entries are filled in to show that this form
// leaves them out.
TEST_F(TicFileTest, TheHatchFormEndsWithTheHatchPassword) {
  TicFile tic;
  tic.Area = "FILES";
  tic.File = "new.zip";
  tic.Crc = 0x12;
  tic.Desc = "A new file";
  tic.LDesc = {"more"};
  tic.Origin = tic.From = tic.To = kPrimary;
  tic.Created = "by Arbolet";
  // In lower case, unlike the configured "HatchSecret": the comparison ignores case, and the text
  // written is the configured spelling.
  tic.Pw = "hatchsecret";
  tic.PathLines = {"not written"};
  tic.SeenBy = {{9, 100, 30, 0}};
  EXPECT_EQ(TicText(tic, config_, kPrimary),
            "Area FILES\r\nFile new.zip\r\nCRC 00000012\r\nDesc A new file\r\nLDesc more\r\n"
            "Origin 9:100/20\r\nFrom 9:100/20\r\nTo 9:100/20\r\nCreated by Arbolet\r\nPw HatchSecret\r\n");
  // Another password, or another node, is the forward form.
  tic.Pw = "other";
  EXPECT_NE(TicText(tic, config_, kPrimary).find("SeenBy 9:100/30\r\n"), std::string::npos);
  // The hatch password never goes to a link, not even to one that a TIC
  // with that password names as its sender.
  tic.Pw = "HatchSecret";
  // From equals the destination here, but neither is the primary address, so the matching password
  // alone must not select the hatch form.
  tic.From = {9, 100, 30, 0};
  const std::string to_link = TicText(tic, config_, {9, 100, 30, 0});
  EXPECT_EQ(to_link.find("HatchSecret"), std::string::npos) << to_link;
  EXPECT_TRUE(to_link.ends_with("\r\nPw LinkPw\r\n")) << to_link;
}

TEST_F(TicFileTest, TheOptionalLinesStandInTheirPlacesWhenSet) {
  TicFile tic;
  tic.AreaDesc = "d";
  tic.FullName = "Long Name.zip";
  tic.Magic = "MAG";
  tic.Replaces = "old.zip";
  tic.Size = 42;
  tic.Date = "1";
  tic.Release = "2";
  tic.Author = "3";
  tic.Source = "4";
  tic.App = "5";
  tic.Created = "6";
  tic.Stamp = CalendarSeconds({2001, 8, 1, 11, 5, 0, 0});
  // Area, File and Desc are not set, yet their lines are expected with empty values, and the
  // default Origin is written as 0:0/0. With no seen-by addresses the password follows the Path
  // line directly.
  EXPECT_EQ(TicText(tic, config_, {9, 100, 99, 0}),
            "Area \r\nAreaDesc d\r\nFile \r\nFullName Long Name.zip\r\nCRC 00000000\r\nMagic MAG\r\n"
            "Replaces old.zip\r\nDesc \r\nSize 42\r\nDate 1\r\nRelease 2\r\nAuthor 3\r\nSource 4\r\nApp 5\r\n"
            "Origin 0:0/0\r\nFrom 9:100/20\r\nTo 9:100/99\r\nCreated 6\r\n"
            "Path 9:100/20 996653100 Wed Aug 01 11:05:00 2001 UTC+3\r\nPw \r\n");
}

TEST_F(TicFileTest, ControlCharactersOfAValueNeverBreakALine) {
  TicFile tic;
  // The length is given because the text holds a NUL, at which a plain C string would end. The CR
  // and the NUL each become one blank, so "Pw stolen" stays inside the Desc line and cannot be
  // read back as a password.
  tic.Desc = std::string("one\rPw stolen\0x", 15);
  const std::string text = TicText(tic, config_, kPrimary);
  EXPECT_NE(text.find("Desc one Pw stolen x\r\n"), std::string::npos) << text;
}

// Random texts in the range a TIC value can carry back unchanged: no
// leading or trailing blank, no control character, at most 245 bytes,
// Cyrillic, quotes and ">" included.
std::string RandomValue(std::mt19937& random, bool may_be_empty) {
  // The CP866 literal has one byte for each character, so picking single bytes never splits a
  // letter, and lengths counted here are lengths in the file.
  static const std::string kCharacters = "abcXYZ019 .,'\"><;:!@#-_()[]" + std::string("абвгдЖЗИЙ ёЁ№"_oem);
  // The longest keywords used, such as "FullName", take 9 bytes with their blank; with 245 more
  // the line has 254 and escapes the cut at 255.
  std::uniform_int_distribution<int> length(may_be_empty ? 0 : 1, 245);
  std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
  std::string value;
  const int size = length(random);
  while (static_cast<int>(value.size()) < size) value += kCharacters[pick(random)];
  while (!value.empty() && value.back() == ' ') value.pop_back();
  while (!value.empty() && value.front() == ' ') value.erase(0, 1);
  // Trimming can use up the whole value, for instance when a single blank was drawn. An optional
  // field written empty would read back as unset and spoil the comparison.
  if (value.empty() && !may_be_empty) value = "x";
  return value;
}

// Reading keeps only what follows the last separator, so "a:b" would come back as "b"; the
// separators are replaced to let the name survive.
std::string RandomName(std::mt19937& random) {
  std::string name = RandomValue(random, false);
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  return name;
}

TEST_F(TicFileTest, WhatIsWrittenReadsBackTheSame) {
  // The fixed seed gives the same generator sequence on each run, so a failing round can be
  // repeated.
  std::mt19937 random(20240601);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    TicFile tic;
    tic.Area = RandomValue(random, false);
    tic.File = RandomName(random);
    // The remainders leave out different optional fields in different rounds: round 0 has none of
    // the four, round 12 has only Replaces.
    if (round % 2) tic.FullName = RandomName(random);
    if (round % 3) tic.AreaDesc = RandomValue(random, false);
    tic.Crc = static_cast<std::uint32_t>(random());
    if (round % 4) tic.Magic = RandomName(random);
    if (round % 5) tic.Replaces = RandomName(random);
    tic.Desc = RandomValue(random, true);
    // An empty LDesc value may be drawn as well; it must come back as an element of its own, or
    // the lists would differ in length.
    for (int i = round % 4; i > 0; --i) tic.LDesc.push_back(RandomValue(random, true));
    // The product reaches about twice 2^32, hence the widening before the multiplication. In every
    // third round it is 0, which writes no line and reads back as the default.
    tic.Size = static_cast<std::int64_t>(random()) * (round % 3);
    tic.Author = RandomValue(random, false);
    tic.Origin = {9, static_cast<std::uint16_t>(random() % 1000), 1, static_cast<std::uint16_t>(round % 3)};
    tic.From = {9, 100, 30, 0};
    tic.PathLines = {RandomValue(random, false)};
    tic.SeenBy = {{9, 100, 1, 0}, {1, 2, 3, 4}};
    tic.Stamp = 1000000000 + round;
    const FtnAddress dest{9, 100, 30, 0};

    const TicFile back = Parse(TicText(tic, config_, dest));
    // Warnings pile up over the rounds, so after one bad round the later ones fail here too; the
    // first round reported is the one to look at.
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(back.Area, tic.Area);
    EXPECT_EQ(back.AreaDesc, tic.AreaDesc);
    EXPECT_EQ(back.File, tic.File);
    EXPECT_EQ(back.FullName, tic.FullName);
    EXPECT_EQ(back.Crc, tic.Crc);
    EXPECT_EQ(back.Magic, tic.Magic);
    EXPECT_EQ(back.Replaces, tic.Replaces);
    EXPECT_EQ(back.Desc, tic.Desc);
    EXPECT_EQ(back.LDesc, tic.LDesc);
    EXPECT_EQ(back.Size, tic.Size);
    EXPECT_EQ(back.Author, tic.Author);
    EXPECT_EQ(back.Origin, tic.Origin);
    // From, To, the path and the password are set by the writing, so they are compared with what
    // the forward form puts there and not with the fields of tic.
    EXPECT_EQ(back.From, kPrimary);
    EXPECT_EQ(back.To, dest);
    EXPECT_EQ(back.PathLines,
              (Lines{tic.PathLines[0], OwnPathLine(kPrimary, tic.Stamp, config_.UTC)}));
    EXPECT_EQ(back.SeenBy, tic.SeenBy);
    EXPECT_EQ(back.Pw, "LinkPw");
  }
}

}  // namespace
}  // namespace arbolet
