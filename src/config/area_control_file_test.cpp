/*
 * Checks the area control file from both sides: text goes in through ReadAreaControlFile, the
 * resulting AreaBase is inspected field by field, and AreaControlFileText turns it back into text
 * that is compared byte for byte. Expected messages are built from the message catalogue, so an
 * error is recognised by its text number, its line number and the quoted line. The node's base
 * address is state outside the bases that affects how addresses are read and written, so a text
 * must be read back under the address it was written with. Fixed cases come first; after them,
 * seeded random bases are written and read, then spoilt in one value that the writer must either
 * refuse or carry unchanged.
 */
#include "config/area_control_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "config/area_base.h"
#include "config/config_test_support.h"
#include "ftn/ftn_date.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/time_helpers.h"
#include "shell/test_support.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::LongDirectory;
using testing_support::PathOfLength;
using testing_support::RandomTexts;
using testing_support::TempDir;
using testing_support::TestLog;

constexpr std::string_view kFile = "FileArea.Ctl";

// GoogleTest builds a new fixture object for every test, so the directory and the log start fresh
// with each test. Cases that loop inside one test share them, and a log line of an earlier case is
// still there for a later one.
class AreaControlFileTest : public ::testing::Test {
 protected:
  // The catalogue has to be open before a test calls GetText or FormatText for its expectations.
  // The address 2:5020/1 is what the short forms in the tests refer to: 7 stands for 2:5020/7 and
  // .4 for 2:5020/1.4.
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    SetBaseAddress(FtnAddress::Parse("2:5020/1"));
  }
  // The base address outlives the fixture, and some tests set another one, so it is put back to
  // the empty address for whatever runs next.
  void TearDown() override { SetBaseAddress({}); }

  // A directory under the test's temporary directory, created; with "/".
  std::string Directory(const std::string& name) {
    // The directory must really exist: a DLPath or FileList that points into a missing directory
    // is refused with text 813.
    std::filesystem::create_directories(dir_.File(name));
    return dir_.File(name) + "/";
  }

  // Echoes point at areas owned by the same base, so a caller has to keep the returned base for as
  // long as it looks at either of them.
  std::unique_ptr<AreaBase> Read(const std::string& text) {
    auto base = std::make_unique<AreaBase>();
    ReadAreaControlFile(*base, text, kFile);
    return base;
  }

  void ExpectLogged(const std::string& line) {
    EXPECT_TRUE(log_.Has(line)) << "missing log line: " << line;
  }
  // The error line followed by the line it is about.
  void ExpectLineError(int number, const std::string& message, const std::string& line) {
    // Line numbers count from 1 and include comments and headers. The number is part of the text
    // that is compared, so inserting a line into a test's input shifts the expected numbers behind
    // it.
    const std::string head =
        "! " + std::string(kFile) + " (" + std::to_string(number) + ") " + message;
    // The log cuts its lines to 255 characters.
    const std::string quoted = ("> " + line).substr(0, 255);
    const std::vector<std::string> lines = log_.Lines();
    // The two lines must be neighbours, which ties the message to its own line even when the same
    // message was logged for another one. The bound i + 1 < size also covers an empty log, where
    // size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i] == head && lines[i + 1] == quoted) return;
    ADD_FAILURE() << "missing log lines: " << head << " / > " << line;
  }

  TempDir dir_;
  TestLog log_;
};

// Every persistent field of two bases, compared area by area and echo by
// echo; echoes' areas by name.
void ExpectSameBase(const AreaBase& a, const AreaBase& b) {
  // The sizes are asserted before any indexing. A failed ASSERT leaves this function but not the
  // test that called it, so a caller that must stop has to check for the failure itself.
  ASSERT_EQ(a.Areas().size(), b.Areas().size());
  for (std::size_t i = 0; i < a.Areas().size(); ++i) {
    const FileArea& x = *a.Areas()[i];
    const FileArea& y = *b.Areas()[i];
    SCOPED_TRACE(x.Name);
    EXPECT_EQ(x.Name, y.Name);
    EXPECT_EQ(x.DLPath, y.DLPath);
    EXPECT_EQ(x.FileList, y.FileList);
    EXPECT_EQ(x.FList_Format, y.FList_Format);
    EXPECT_EQ(x.Copy_Local, y.Copy_Local);
    EXPECT_EQ(x.ULPath, y.ULPath);
    EXPECT_EQ(x.Scan_NewFiles, y.Scan_NewFiles);
    EXPECT_EQ(x.DL_Security, y.DL_Security);
    EXPECT_EQ(x.UL_Security, y.UL_Security);
    EXPECT_EQ(x.List_Security, y.List_Security);
    EXPECT_EQ(x.Show_Security, y.Show_Security);
    EXPECT_EQ(x.Group, y.Group);
    EXPECT_EQ(x.VolumeLabel, y.VolumeLabel);
    EXPECT_EQ(x.Scan, y.Scan);
    EXPECT_EQ(x.Sorted, y.Sorted);
    EXPECT_EQ(x.AloneCmt, y.AloneCmt);
    EXPECT_EQ(x.LastScan, y.LastScan);
  }
  ASSERT_EQ(a.Echoes().size(), b.Echoes().size());
  for (std::size_t i = 0; i < a.Echoes().size(); ++i) {
    const FileEcho& x = *a.Echoes()[i];
    const FileEcho& y = *b.Echoes()[i];
    SCOPED_TRACE(x.EchoTag);
    EXPECT_EQ(x.EchoTag, y.EchoTag);
    // Both echoes must agree on having an area before the names are compared; otherwise y.Area
    // could be null below. The pointers themselves differ by nature, since each base owns its own
    // areas.
    ASSERT_EQ(x.Area == nullptr, y.Area == nullptr);
    if (x.Area) {
      EXPECT_EQ(x.Area->Name, y.Area->Name);
    }
    EXPECT_EQ(x.Paranoia, y.Paranoia);
    EXPECT_EQ(x.Uplinks, y.Uplinks);
    EXPECT_EQ(x.Downlinks, y.Downlinks);
    EXPECT_EQ(x.Hooks, y.Hooks);
    EXPECT_EQ(x.State, y.State);
  }
}

// The input is deliberately unlike the writer's layout: single blanks instead of padding, mixed
// line ends, other spellings (Y, True, cd-list, +30), double quotes, a directory without its
// separator, an echo header without ";#" and a last line without an end. The first save therefore
// has to normalise everything, and the second save has to change nothing.
TEST_F(AreaControlFileTest, EveryKeySurvivesLoadSaveLoadAndTheSecondSaveIsByteIdentical) {
  const std::string soft = Directory("files/soft");
  const std::string extra = Directory("files/extra");
  const std::string text =
      "; written by hand, in another layout\r\n"
      "[FileArea]\r\n"
      "Name 'Bob''s soft'  ; the name holds a quote\r\n"
      "DLPath " +
      soft +
      "\r\n"
      "DLPath " +
      extra.substr(0, extra.size() - 1) +
      "\r\n"
      "FileList " +
      soft +
      "files.bbs\r\n"
      "FList_Format cd-list\r\n"
      "Copy_Local Y\r\n"
      "ULPath /srv/upload\r\n"
      "Scan_NewFiles True\r\n"
      "DL_Security 10\r\n"
      "UL_Security -20\r\n"
      "List_Security +30\r\n"
      "Show_Security 40\r\n"
      "Group Soft Ware\r\n"
      ";#VolumeLabel \"CD 1\"\r\n"
      ";#Scan No\r\n"
      ";#Sorted Yes\r\n"
      ";#AloneCmt No\r\n"
      ";#LastScan '04 Jul 01  09:05:00'\r\n"
      "[FileArea]\n"
      "Name \"Plain\"\n"
      "DLPath " +
      extra +
      "\n"
      ";#[FileEcho]\r\n"
      ";#EchoTag 'SOFT'\r\n"
      ";#Area 'Bob''s soft'\r\n"
      ";#State alive\r\n"
      ";#Paranoia KeepDupes IgnoreReplaces UseCRC\r\n"
      ";#Uplink 2:5020/7 3:1/1.2\r\n"
      ";#Uplink 2:5020/1.4\r\n"
      ";#Downlink 2:5021/9 2:5020/8\r\n"
      ";#Hook '*.zip unpack ''%s'''\r\n"
      ";#Hook '* announce'\r\n"
      "[FileEcho]\r\n"
      "EchoTag 'ALONE'";
  Config config;
  config.FileAreaCtl = dir_.Write("FileArea.Ctl", text);
  // Every address in the echo's Uplink and Downlink lines gets a link in the configuration before
  // the load.
  for (const char* address : {"2:5020/7", "3:1/1.2", "2:5020/1.4", "2:5021/9", "2:5020/8"}) {
    Link link;
    link.Address = FtnAddress::Parse(address);
    config.AddLink(link);
  }
  AreaBase first;
  first.Load(config);
  // The whole log is compared, not searched: text 812 for the file must be its only line, so a
  // complaint about any of the odd spellings above fails the test.
  const std::vector<std::string> loading{"* " + FormatText(812, {config.FileAreaCtl})};
  EXPECT_EQ(log_.Lines(), loading);
  EXPECT_FALSE(first.Modified);

  first.Save(config);
  const std::string saved = dir_.Read("FileArea.Ctl");
  // The order comes from the base, not from the input: extra stands before soft, ALONE before
  // SOFT, and 2:5020/1.4 before 2:5020/7 although it was read last. Hooks keep their input order.
  // Unset texts and switches have no line, while numbers, Copy_Local, Scan_NewFiles and State are
  // written with their defaults. The label read in double quotes comes out in single ones.
  EXPECT_EQ(saved,
            ";\r\n"
            "[FileArea]\r\n"
            "Name                'Bob''s soft'\r\n"
            "DLPath              " +
                extra +
                "\r\n"
                "DLPath              " +
                soft +
                "\r\n"
                "FileList            " +
                soft +
                "files.bbs\r\n"
                "FList_Format        CD-List\r\n"
                "Copy_Local          Yes\r\n"
                "ULPath              /srv/upload/\r\n"
                "Scan_NewFiles       Yes\r\n"
                "DL_Security         10\r\n"
                "UL_Security         -20\r\n"
                "List_Security       30\r\n"
                "Show_Security       40\r\n"
                "Group               Soft Ware\r\n"
                ";#Scan              No\r\n"
                ";#Sorted            Yes\r\n"
                ";#AloneCmt          No\r\n"
                ";#VolumeLabel       'CD 1'\r\n"
                ";#LastScan          '04 Jul 01  09:05:00'\r\n"
                ";\r\n"
                "[FileArea]\r\n"
                "Name                'Plain'\r\n"
                "DLPath              " +
                extra +
                "\r\n"
                "FList_Format        FilesBBS\r\n"
                "Copy_Local          No\r\n"
                "Scan_NewFiles       No\r\n"
                "DL_Security         0\r\n"
                "UL_Security         0\r\n"
                "List_Security       0\r\n"
                "Show_Security       0\r\n"
                ";\r\n"
                ";#[FileEcho]\r\n"
                ";#EchoTag           'ALONE'\r\n"
                ";#State             Awaiting\r\n"
                ";\r\n"
                ";#[FileEcho]\r\n"
                ";#EchoTag           'SOFT'\r\n"
                ";#Area              'Bob''s soft'\r\n"
                ";#State             Alive\r\n"
                ";#Paranoia          IgnoreReplaces UseCRC KeepDupes\r\n"
                ";#Uplink            .4 7 3:1/1.2\r\n"
                ";#Downlink          8 5021/9\r\n"
                ";#Hook              '*.zip unpack ''%s'''\r\n"
                ";#Hook              '* announce'\r\n");

  // The second base is read from the program's own output. Its fields must equal those of the
  // first, and the two spot checks show that doubled quotes are single again in memory and did not
  // merely survive as doubled text on both sides.
  AreaBase second;
  second.Load(config);
  EXPECT_FALSE(log_.log().HasWarnings());
  EXPECT_FALSE(second.Modified);
  ExpectSameBase(first, second);
  EXPECT_EQ(second.Areas()[0]->Name, "Bob's soft");
  EXPECT_EQ(second.FindEcho("SOFT")->Hooks.front(), "*.zip unpack '%s'");
  second.Save(config);
  EXPECT_EQ(dir_.Read("FileArea.Ctl"), saved);
}

// A name counts only between quotes. The area itself is kept, with an empty name, rather than
// dropped.
TEST_F(AreaControlFileTest, AnUnquotedNameReadsAsEmpty) {
  const auto base = Read("[FileArea]\nName Utilities\n");
  ASSERT_EQ(base->Areas().size(), 1u);
  EXPECT_EQ(base->Areas()[0]->Name, "");
}

// Only "Soft" is created; the second line spells it "SOFT" and has no separator. The set ends up
// with the one spelling that exists on disk, and the empty log shows that the other spelling was
// not refused with 813 either.
TEST_F(AreaControlFileTest, ADirectoryInTwoLetterCasesIsOneEntry) {
  const std::string soft = Directory("Soft");
  const auto base =
      Read("[FileArea]\nName 'A'\nDLPath " + soft + "\nDLPath " + dir_.File("SOFT") + "\n");
  ASSERT_EQ(base->Areas().size(), 1u);
  EXPECT_EQ(base->Areas()[0]->DLPath, DirectorySet{soft});
  EXPECT_TRUE(log_.Lines().empty());
}

// Names are told apart by letter case here: two directories whose names
// differ only in case are two directories, each with files of its own.
TEST_F(AreaControlFileTest, TwoDirectoriesWhoseNamesDifferInCaseAreBothKept) {
  const std::string lower = Directory("soft");
  const std::string upper = Directory("SOFT");
  const auto base = Read("[FileArea]\nName 'A'\nDLPath " + lower + "\nDLPath " + upper + "\n");
  ASSERT_EQ(base->Areas().size(), 1u);
  ASSERT_EQ(base->Areas()[0]->DLPath.size(), 2u);
  // The set orders by character code, so "SOFT" comes before "soft" even though it was read
  // second. Finding the area by the upper case spelling shows that the second entry is usable and
  // not only stored.
  EXPECT_EQ(*base->Areas()[0]->DLPath.begin(), upper);
  EXPECT_EQ(base->FindAreaByDirectory(upper), base->Areas()[0].get());
}

// Scan, Sorted and AloneCmt have three states. An explicit No must be told apart from a switch
// that was not given, so No is written and only the default is left out.
TEST_F(AreaControlFileTest, SwitchesAreWrittenOnlyWhenNotDefault) {
  struct Case {
    std::string lines;    // the switch lines of the record
    std::string written;  // what the record ends with when written
  };
  // Lines read without ";#" are written with it, "0" and "Y" come out as No and Yes, and the order
  // is the writer's: in the last case AloneCmt is read first but written after Scan.
  const Case cases[] = {
      {"", "Show_Security       0\r\n"},
      {";#Sorted No\n", "Show_Security       0\r\n;#Sorted            No\r\n"},
      {"Sorted No\nAloneCmt Yes\n",
       "Show_Security       0\r\n;#Sorted            No\r\n;#AloneCmt          Yes\r\n"},
      {"AloneCmt Y\nScan 0\n",
       "Show_Security       0\r\n;#Scan              No\r\n;#AloneCmt          Yes\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const auto base = Read("[FileArea]\nName 'A'\n" + c.lines);
    const std::string written = AreaControlFileText(*base);
    // Comparing the end of the text also proves absence. In the first case nothing may follow
    // Show_Security, so a switch line written for a default value would fail.
    EXPECT_TRUE(written.ends_with(c.written)) << written;
  }
  const auto none = Read("[FileArea]\nName 'A'\n");
  EXPECT_EQ(none->Areas()[0]->Scan, TriState::kDefault);
  EXPECT_EQ(none->Areas()[0]->Sorted, TriState::kDefault);
  EXPECT_EQ(none->Areas()[0]->AloneCmt, TriState::kDefault);
}

// The words are matched without regard to letter case and written in their fixed spelling:
// "keepdupes" sets the one bit and comes back as KeepDupes.
TEST_F(AreaControlFileTest, ParanoiaIsWrittenWithTheWordsOfItsBits) {
  const auto base = Read("[FileEcho]\nEchoTag 'E'\nParanoia keepdupes\n");
  EXPECT_EQ(base->Echoes()[0]->Paranoia, std::uint32_t{kKeepDupes});
  EXPECT_TRUE(AreaControlFileText(*base).ends_with(";#Paranoia          KeepDupes\r\n"));
}

TEST_F(AreaControlFileTest, AnEchoWithAMissingHostAreaStaysWithoutArea) {
  const auto base = Read("[FileEcho]\nEchoTag 'E'\nArea 'Nowhere'\n");
  ASSERT_EQ(base->Echoes().size(), 1u);
  EXPECT_EQ(base->Echoes()[0]->Area, nullptr);
  ExpectLogged("! " + FormatText(809, {"E"}));
  ExpectLogged("> " + FormatText(810, {"Nowhere"}));
  // The blank matters: a padded key line holds "Area ", while a record header would hold "Area]".
  // The lost host name is not written back, so after a save the echo simply has no area.
  EXPECT_EQ(AreaControlFileText(*base).find("Area "), std::string::npos);
}

TEST_F(AreaControlFileTest, TheHostAreaIsFoundByNameInAnyLetterCase) {
  const auto base = Read("[FileArea]\nName 'Soft'\n[FileEcho]\nEchoTag 'E'\nArea 'SOFT'\n");
  EXPECT_EQ(base->Echoes()[0]->Area, base->Areas()[0].get());
}

// The list is cut after the address that takes it past the limit, never inside one. Eight
// addresses of the form 5030/n make 8 * 6 + 7 = 55 characters; the second line reaches 6 + 6 * 8 =
// 54. The five that remain make only 39 and are written because the list ends.
TEST_F(AreaControlFileTest, LongAddressListsAreWrittenInChunksOfJustOverFiftyCharacters) {
  std::string downlinks;
  for (int node = 1; node <= 20; ++node) downlinks += " 2:5030/" + std::to_string(node);
  const auto base = Read("[FileEcho]\nEchoTag 'E'\nDownlink" + downlinks + "\n");
  ASSERT_EQ(base->Echoes()[0]->Downlinks.size(), 20u);
  EXPECT_TRUE(AreaControlFileText(*base).ends_with(
      ";#Downlink          5030/1 5030/2 5030/3 5030/4 5030/5 5030/6 5030/7 5030/8\r\n"
      ";#Downlink          5030/9 5030/10 5030/11 5030/12 5030/13 5030/14 5030/15\r\n"
      ";#Downlink          5030/16 5030/17 5030/18 5030/19 5030/20\r\n"))
      << AreaControlFileText(*base);

  // A text of exactly 50 characters is not written yet.
  const auto fifty = Read(
      "[FileEcho]\nEchoTag 'E'\nUplink 1234 5031/100 5031/101 5031/102 5031/103 "
      "5031/104 5031/105\n");
  // 1234 and the five addresses up to 5031/104 take 4 + 5 * 9 = 49 characters, or 50 with one more
  // blank. That is the limit but not past it, so 5031/105 still joins the same line.
  EXPECT_TRUE(AreaControlFileText(*fifty).ends_with(
      ";#Uplink            1234 5031/100 5031/101 5031/102 5031/103 5031/104 5031/105\r\n"))
      << AreaControlFileText(*fifty);
}

TEST_F(AreaControlFileTest, AddressesThatTheShortFormWouldChangeAreWrittenInFull) {
  // The node itself has an empty short form; while the node is a point, every
  // shorter form would inherit its point.
  const auto base = Read("[FileEcho]\nEchoTag 'E'\nUplink 2:5020/1 2:5020/1.3\n");
  EXPECT_TRUE(AreaControlFileText(*base).ends_with(";#Uplink            2:5020/1.0 .3\r\n"));

  // With the node now at point 5, "9" would be read as 2:5020/9.5, so 2:5020/9.0 is written in
  // full. The form .3 names its point itself and stays short. The final read has to happen while
  // this address is still set.
  SetBaseAddress(FtnAddress::Parse("2:5020/1.5"));
  const auto pointed = Read("[FileEcho]\nEchoTag 'E'\nUplink 2:5020/9.0 2:5020/1.0 2:5020/1.3\n");
  const std::string written = AreaControlFileText(*pointed);
  EXPECT_TRUE(written.ends_with(";#Uplink            2:5020/1.0 .3 2:5020/9.0\r\n")) << written;
  ExpectSameBase(*pointed, *Read(written));
}

TEST_F(AreaControlFileTest, LineErrorsAreLoggedWithTheLineAndReadingGoesOn) {
  // The expected message is taken from the parser itself, so this test does not fix its wording,
  // only that the reader passes it on.
  std::string bad_address;
  try {
    FtnAddress::Parse("nonsense");
  } catch (const ConvertError& error) {
    bad_address = error.Text();
  }
  struct Case {
    std::string record;  // the record's header and first line
    std::string line;    // its third line, which fails
    std::string message;
  };
  const std::string area = "[FileArea]\nName 'A'\n";
  const std::string echo = "[FileEcho]\nEchoTag 'E'\n";
  const Case cases[] = {
      {area, "Bogus 1", GetText(752)},
      {area, "EchoTag 'X'", GetText(752)},
      {area, "FList_Format Zip", FormatText(806, {"Zip"})},
      {area, "Copy_Local Perhaps", FormatText(550, {"Perhaps"})},
      {area, "DL_Security high", "'high' is not a valid integer value"},
      {area, "DLPath /no/such/directory", GetText(813)},
      {area, "FileList /no/such/directory/files.bbs", GetText(813)},
      {area, ";#LastScan '4 Jul 01'", "MsgAPI: bad date"},
      // Dates the writer cannot have written are refused, not read as others.
      {area, ";#LastScan '32 Jan 00  00:00:00'", "MsgAPI: bad date"},
      {area, ";#LastScan '00 Jan 00  00:00:00'", "MsgAPI: bad date"},
      {area, ";#LastScan '29 Feb 01  00:00:00'", "MsgAPI: bad date"},
      {area, ";#LastScan '31 Apr 24  00:00:00'", "MsgAPI: bad date"},
      {area, ";#LastScan '01 Jan 00  25:00:00'", "MsgAPI: bad date"},
      {area, ";#LastScan '01 Jan 00  23:61:00'", "MsgAPI: bad date"},
      {area, ";#LastScan '01 Jan 00  23:59:61'", "MsgAPI: bad date"},
      {echo, "Paranoia UseCRC Sloppy", FormatText(807, {"Sloppy"})},
      {echo, "State Dead", FormatText(827, {"Dead"})},
      {echo, "Downlink 2:5020/2 nonsense", bad_address},
      {echo, "DLPath /tmp", GetText(752)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Both follow-up lines are added to either record. Group belongs to areas and Hook to echoes,
    // so one of them is itself refused as an unknown key, and the other shows that reading went on
    // after the error.
    const auto base = Read(c.record + c.line + "\nGroup G\nHook 'h'\n");
    ExpectLineError(3, c.message, c.line);
    // The record is kept and its next line is read.
    EXPECT_EQ(base->Areas().size() + base->Echoes().size(), 1u);
    if (!base->Areas().empty()) {
      EXPECT_EQ(base->Areas()[0]->Group, "G");
    } else {
      EXPECT_EQ(base->Echoes()[0]->Hooks, PatternCommandList{"h"});
    }
  }
}

// The manual page lists the keys of each record from AreaControlKeys; the
// reader must take each of them in its own record and refuse it in the
// other, and know no key the list leaves out.
TEST_F(AreaControlFileTest, TheKeyListIsWhatTheReaderTakes) {
  const std::string head = "! " + std::string(kFile) + " (2) " + GetText(752);
  const auto unknown_key = [&](AreaRecord record, std::string_view key) {
    const auto refusals = [&] {
      const std::vector<std::string> lines = log_.Lines();
      return std::count(lines.begin(), lines.end(), head);
    };
    const auto before = refusals();
    Read(std::string(AreaRecordHeader(record)) + "\n" + std::string(key) + " x\n");
    return refusals() > before;
  };
  std::size_t area_keys = 0;
  for (const AreaControlKey& key : AreaControlKeys()) {
    SCOPED_TRACE(key.Name);
    const AreaRecord other = key.Record == AreaRecord::kFileArea ? AreaRecord::kFileEcho : AreaRecord::kFileArea;
    EXPECT_FALSE(unknown_key(key.Record, key.Name));
    EXPECT_TRUE(unknown_key(other, key.Name));
    if (key.Record == AreaRecord::kFileArea) ++area_keys;
  }
  // 17 area keys and 7 echo keys make 24. Adding a key to the reader's list means changing these
  // numbers as well, and the field comparison in ExpectSameBase if the key has a field of its own.
  EXPECT_EQ(area_keys, 17u);
  EXPECT_EQ(AreaControlKeys().size(), 24u);
  EXPECT_TRUE(unknown_key(AreaRecord::kFileArea, "Description"));
  EXPECT_EQ(AreaRecordHeader(AreaRecord::kFileArea), "[FileArea]");
  EXPECT_EQ(AreaRecordHeader(AreaRecord::kFileEcho), "[FileEcho]");
}

// 29 February needs the leap year 24 (29 Feb 01 is refused above), and 79 and 80 are neighbouring
// two-digit years. The value is turned back into text, so reading and writing have to agree on it.
TEST_F(AreaControlFileTest, DatesAtTheEdgesOfTheirRangeAreRead) {
  for (const char* date : {"29 Feb 24  23:59:59", "31 Dec 79  00:00:00", "01 Jan 80  00:00:00"}) {
    SCOPED_TRACE(date);
    const auto base = Read(std::string("[FileArea]\nName 'A'\n;#LastScan '") + date + "'\n");
    ASSERT_EQ(base->Areas().size(), 1u);
    EXPECT_EQ(FtnDateText(CalendarTime(base->Areas()[0]->LastScan)), date);
  }
}

TEST_F(AreaControlFileTest, AKeyLineBeforeTheFirstHeaderIsAnError) {
  const auto base = Read("; comment\nName 'A'\n[FileArea]\nName 'B'\n");
  // The stray line is reported but does not open a record: the base ends up with B alone, read as
  // usual from the header that follows.
  ExpectLineError(2, GetText(814), "Name 'A'");
  ASSERT_EQ(base->Areas().size(), 1u);
  EXPECT_EQ(base->Areas()[0]->Name, "B");
}

TEST_F(AreaControlFileTest, DuplicatesAreReportedWhenTheirRecordEndsAndDropped) {
  const auto base = Read(
      "[FileArea]\n"   // 1
      "Name 'Soft'\n"  // 2
      "[FileArea]\n"   // 3
      "Name 'SOFT'\n"  // 4
      "Group G\n"      // 5
      "[FileEcho]\n"   // 6
      "EchoTag 'E'\n"  // 7
      "[FileEcho]\n"   // 8
      "EchoTag 'e'\n"  // 9
      "\n");           // 10
  ASSERT_EQ(base->Areas().size(), 1u);
  // Group G was read before the duplicate was noticed. It must vanish with the dropped record and
  // not end up in the area that was there first.
  EXPECT_EQ(base->Areas()[0]->Group, "");
  ASSERT_EQ(base->Echoes().size(), 1u);
  EXPECT_EQ(base->Echoes()[0]->EchoTag, "E");
  ExpectLineError(6, FormatText(808, {"SOFT"}), "");
  ExpectLineError(10, FormatText(808, {"e"}), "");
}

// The virtual area is added first, so the text can begin with the area Real only if the whole
// record was skipped, header included.
TEST_F(AreaControlFileTest, VirtualAreasAreNeverWritten) {
  AreaBase base;
  FileArea& best = base.AddArea(std::make_unique<FileArea>("The Best Files"));
  best.Virtual = true;
  base.AddArea(std::make_unique<FileArea>("Real"));
  const std::string written = AreaControlFileText(base);
  EXPECT_TRUE(written.starts_with(";\r\n[FileArea]\r\nName                'Real'\r\n")) << written;
  EXPECT_EQ(written.find("Best"), std::string::npos);
}

TEST_F(AreaControlFileTest, EchoesAreHeldInTagOrder) {
  // The tags tell two orders apart: without regard to letter case they run A, b, C, while plain
  // character codes would give A, C, b.
  const auto base =
      Read("[FileEcho]\nEchoTag 'b'\n[FileEcho]\nEchoTag 'C'\n[FileEcho]\nEchoTag 'A'\n");
  ASSERT_EQ(base->Echoes().size(), 3u);
  EXPECT_EQ(base->Echoes()[0]->EchoTag, "A");
  EXPECT_EQ(base->Echoes()[1]->EchoTag, "b");
  EXPECT_EQ(base->Echoes()[2]->EchoTag, "C");
}

// The writer pads key names to 20 columns, so values of up to 255
// characters make longer lines; the reader takes such lines whole.
TEST_F(AreaControlFileTest, ValuesOfUpTo255CharactersSurviveASaveAndALoad) {
  // The lengths are exact limits. soft has 240 characters with its separator and deep 255; list
  // fills up to 255, and the name is 6 + 243 + 6 = 255. Written out, the name's line takes 20 for
  // the key, 2 for the quotes and 256 for the text with its doubled quote, 278 in all. The ";" in
  // the name and the hook stands inside quotes and must not start a comment.
  const std::string soft = LongDirectory(dir_, 239) + "/";
  const std::string deep = LongDirectory(dir_, 254) + "/";
  const std::string list = soft + std::string(255 - soft.size(), 'l');
  const std::string name = "Bob's " + std::string(243, 'n') + " ;area";
  const std::string group(255, 'g');
  const std::string hook = std::string(240, 'h') + " 'x' ;y";
  const std::string text = "[FileArea]\nName '" + std::string("Bob''s ") + std::string(243, 'n') + " ;area'\nDLPath " +
                           soft + "\nDLPath " + deep + "\nFileList " + list + "\nULPath " + deep + "\nGroup " + group +
                           "\n[FileEcho]\nEchoTag 'E'\nArea '" + "Bob''s " + std::string(243, 'n') +
                           " ;area'\nHook '" + std::string(240, 'h') + " ''x'' ;y'\n";
  const auto base = Read(text);
  EXPECT_FALSE(log_.log().HasWarnings());
  ASSERT_EQ(base->Areas().size(), 1u);
  const FileArea& area = *base->Areas()[0];
  EXPECT_EQ(area.Name, name);
  EXPECT_EQ(area.DLPath, (DirectorySet{soft, deep}));
  EXPECT_EQ(area.FileList, list);
  EXPECT_EQ(area.ULPath, deep);
  EXPECT_EQ(area.Group, group);
  ASSERT_EQ(base->Echoes().size(), 1u);
  EXPECT_EQ(base->Echoes()[0]->Area, &area);
  EXPECT_EQ(base->Echoes()[0]->Hooks, PatternCommandList{hook});

  const std::string written = AreaControlFileText(*base);
  const auto again = Read(written);
  EXPECT_FALSE(log_.log().HasWarnings());
  ExpectSameBase(*base, *again);
  EXPECT_EQ(AreaControlFileText(*again), written);
}

// What the file could not carry back is refused with the line; the record
// keeps the rest.
TEST_F(AreaControlFileTest, ValuesLongerThan255CharactersAreRefusedWithTheLine) {
  const std::string full = LongDirectory(dir_, 255);  // 256 characters with the separator
  const std::string name(256, 'n');
  const std::string group(256, 'g');
  const auto base = Read("[FileArea]\nName '" + name + "'\nDLPath " + full + "\nGroup " + group +
                         "\nGroup G\n[FileEcho]\nEchoTag '" + std::string(256, 't') + "'\nHook '" +
                         std::string(256, 'h') + "'\n");
  ExpectLineError(2, GetText(515), "Name '" + name + "'");
  ExpectLineError(3, GetText(515), "DLPath " + full);
  ExpectLineError(4, GetText(515), "Group " + group);
  ExpectLineError(7, GetText(515), "EchoTag '" + std::string(256, 't') + "'");
  ExpectLineError(8, GetText(515), "Hook '" + std::string(256, 'h') + "'");
  ASSERT_EQ(base->Areas().size(), 1u);
  EXPECT_EQ(base->Areas()[0]->Name, "");
  EXPECT_TRUE(base->Areas()[0]->DLPath.empty());
  EXPECT_EQ(base->Areas()[0]->Group, "G");
  ASSERT_EQ(base->Echoes().size(), 1u);
  EXPECT_TRUE(base->Echoes()[0]->Hooks.empty());
}

// Values set in memory that no line would give back: the file is not
// written, and the error names the record and the key.
TEST_F(AreaControlFileTest, TheWriterRefusesValuesThatWouldReadBackAsOthers) {
  struct Case {
    std::string what;
    // A plain function pointer suffices because the lambdas in the table capture nothing; each
    // changes one value of an otherwise valid area or echo.
    void (*set)(FileArea&, FileEcho&);
    std::string expected;  // 519 or 520 with the record, the key and the reason
  };
  const auto area_error = [](const char* key, int reason) {
    return FormatText(519, {"A", key, GetText(reason)});
  };
  const auto echo_error = [](const char* key, int reason) {
    return FormatText(520, {"E", key, GetText(reason)});
  };
  // Text 515 stands for length, 516 for the other reasons. The long directory has 256 characters
  // and lacks its separator too, and 515 is expected, so the length is judged first. Keys are
  // named without ";#", as VolumeLabel shows.
  const Case cases[] = {
      {"long group", [](FileArea& a, FileEcho&) { a.Group = std::string(256, 'g'); }, area_error("Group", 515)},
      {"blank group", [](FileArea& a, FileEcho&) { a.Group = " g"; }, area_error("Group", 516)},
      {"comment in a group", [](FileArea& a, FileEcho&) { a.Group = "g ;h"; }, area_error("Group", 516)},
      {"line feed in a label", [](FileArea& a, FileEcho&) { a.VolumeLabel = "a\nb"; },
       area_error("VolumeLabel", 516)},
      {"long directory", [](FileArea& a, FileEcho&) { a.DLPath.insert("/" + std::string(255, 'd')); },
       area_error("DLPath", 515)},
      {"blank list", [](FileArea& a, FileEcho&) { a.FileList = "/files.bbs "; }, area_error("FileList", 516)},
      {"upload directory", [](FileArea& a, FileEcho&) { a.ULPath = "/up"; }, area_error("ULPath", 516)},
      {"long hook", [](FileArea&, FileEcho& e) { e.Hooks = {std::string(256, 'h')}; }, echo_error("Hook", 515)},
      {"line feed in a hook", [](FileArea&, FileEcho& e) { e.Hooks = {"a\nb"}; }, echo_error("Hook", 516)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AreaBase base;
    // These names must stay A and E, since area_error and echo_error build the expected messages
    // with them.
    FileArea& area = base.AddArea(std::make_unique<FileArea>("A"));
    FileEcho* echo = base.AddEcho(std::make_unique<FileEcho>("E"));
    c.set(area, *echo);
    try {
      AreaControlFileText(base);
      ADD_FAILURE() << "written";
    } catch (const Error& error) {
      EXPECT_EQ(error.Text(), c.expected);
    }
  }

  // Save leaves the old file as it was.
  Config config;
  config.FileAreaCtl = dir_.Write("FileArea.Ctl", "old contents");
  AreaBase base;
  // The trailing blank of an unquoted value would be lost on reading, so the text is refused
  // before the file is touched. Modified must stay true, or the change still held in memory would
  // count as saved.
  base.AddArea(std::make_unique<FileArea>("A")).Group = "g ";
  EXPECT_THROW(base.Save(config), Error);
  EXPECT_TRUE(base.Modified);
  EXPECT_EQ(dir_.Read("FileArea.Ctl"), "old contents");
}

// --- random bases through a write and a read ---

// A text of a quoted value: anything but a line feed, at most `max`.
std::string QuotedText(RandomTexts& r, std::size_t max = 255) {
  std::string text = r.AnyText();
  // Quotes, blanks and ";" can stay, because the quoting carries them. A line feed would end the
  // line in the middle of the value, and the writer refuses it.
  std::erase(text, '\n');
  if (text.size() > max) text.resize(max);
  return text;
}

// Bases of every key with values the file must carry: names, tags, labels
// and hooks of any characters; directories under names with blanks,
// quotes, ";" and Cyrillic, near 255 characters; groups near the limit;
// addresses of any zone and point.
class RandomBase {
 public:
  // The seed fixes all the data, but only together with the order of the draws: an added or moved
  // draw changes every value after it for the same seed. The directory is held by reference and
  // must outlive this object.
  RandomBase(std::uint32_t seed, const TempDir& dir) : r_(seed), dir_(dir) {}
  RandomTexts& texts() { return r_; }

  std::unique_ptr<AreaBase> Make() {
    auto base = std::make_unique<AreaBase>();
    const int areas = r_.Below(5);
    // Each area is named right after it is added, before the next one comes in with its empty
    // name. The areas are complete before the echoes, because FillEcho picks host areas from them.
    for (int i = 0; i < areas; ++i) FillArea(base->AddArea(std::make_unique<FileArea>()), i);
    const int echoes = r_.Below(5);
    for (int i = 0; i < echoes; ++i) {
      // The echo gets its tag before it enters the base, which holds echoes in tag order.
      FileEcho* echo = base->AddEcho(std::make_unique<FileEcho>(Unique("E", i)));
      FillEcho(*echo, *base);
    }
    return base;
  }

  // A directory under a name of plain characters, blanks, quotes and ";",
  // with its separator; at most `max` characters with it.
  std::string Directory(std::size_t max = 255) {
    // The counter keeps the directories of one base apart even when the random parts are equal.
    std::string first = dir_.Path() + "/d" + std::to_string(++made_) + " " + r_.Text(12);
    // A "/" in the random part would add a directory level, so it is replaced, starting behind the
    // temporary path and its separator.
    std::replace(first.begin() + static_cast<std::ptrdiff_t>(dir_.Path().size()) + 1, first.end(), '/', '_');
    // One character is kept back for the separator, so the result has at most max characters. If
    // the drawn length is at most one more than the short path, the short path is used as it is;
    // otherwise the path is brought to the drawn length.
    const std::size_t length = static_cast<std::size_t>(r_.Length(static_cast<int>(max) - 1));
    const std::string path = length <= first.size() + 1 ? first : PathOfLength(first, length);
    platform::CreateDirectories(path);
    return path + "/";
  }

  // "prefix<i> " and a quoted text: apart from every other name of the base.
  std::string Unique(const std::string& prefix, int i) {
    // The number in front tells the names apart even without regard to letter case, and the random
    // text gets what is left: behind "E3 " that is 252 characters, 255 in all.
    const std::string head = prefix + std::to_string(i) + " ";
    return head + QuotedText(r_, 255 - head.size());
  }

 private:
  // The cast covers all three states, the default among them, which must come back although no
  // line is written for it.
  TriState Tri() { return static_cast<TriState>(r_.Below(3)); }
  std::int32_t Security() { return static_cast<std::int32_t>(r_.Number()); }

  void FillArea(FileArea& area, int i) {
    area.Name = Unique("A", i);
    const int directories = 1 + r_.Below(2);
    for (int d = 0; d < directories; ++d) area.DLPath.insert(Directory());
    // FileList needs an existing directory, and 245 characters plus the 9 of files.bbs stay within
    // 255. ULPath is only a text here: no such directory is created, since the reader does not ask
    // for one.
    if (r_.Coin()) area.FileList = Directory(245) + "files.bbs";
    area.FList_Format = r_.Coin() ? ListFormat::kFilesBbs : ListFormat::kCdList;
    area.Copy_Local = r_.Coin();
    if (r_.Coin()) area.ULPath = "/up " + r_.Text(1 + r_.Length(249)) + "/";
    area.Scan_NewFiles = r_.Coin();
    area.DL_Security = Security();
    area.UL_Security = Security();
    area.List_Security = Security();
    area.Show_Security = Security();
    // Group is written without quotes, so it takes its text from Text and not from QuotedText,
    // whose outer blanks or comments the writer would refuse.
    if (r_.Coin()) area.Group = r_.Text();
    if (r_.Coin()) area.VolumeLabel = QuotedText(r_);
    area.Scan = Tri();
    area.Sorted = Tri();
    area.AloneCmt = Tri();
    if (r_.Coin()) {
      platform::LocalTime time;
      time.Year = 1980 + r_.Below(50);
      time.Month = 1 + r_.Below(12);
      // Days stop at 28, so every drawn date exists in every month. The years run from 1980 to
      // 2029, within what two digits can tell apart.
      time.Day = 1 + r_.Below(28);
      time.Hour = r_.Below(24);
      time.Minute = r_.Below(60);
      time.Second = r_.Below(60);
      area.LastScan = CalendarSeconds(time);
    }
  }

  void FillEcho(FileEcho& echo, const AreaBase& base) {
    if (!base.Areas().empty() && r_.Coin())
      echo.Area = base.Areas()[static_cast<std::size_t>(r_.Below(static_cast<int>(base.Areas().size())))].get();
    // Eight values give every mix of three bits, from no word at all to three words on the line.
    echo.Paranoia = static_cast<std::uint32_t>(r_.Below(8));
    for (AddressSet* set : {&echo.Uplinks, &echo.Downlinks}) {
      // Up to 24 addresses make lists long enough to run over several lines. An address drawn
      // twice is held once by the set.
      const int count = r_.Below(25);
      for (int a = 0; a < count; ++a) set->insert(r_.Address());
    }
    const int hooks = r_.Below(4);
    for (int h = 0; h < hooks; ++h) echo.Hooks.push_back(QuotedText(r_));
    echo.State = static_cast<EchoState>(r_.Below(3));
  }

  RandomTexts r_;
  const TempDir& dir_;
  int made_ = 0;
};

class AreaControlRoundTrip : public AreaControlFileTest {
 protected:
  // Writes the base, reads the text back and writes that again: the same
  // base and the same bytes, and no line in error.
  void ExpectRoundTrip(const AreaBase& base, const std::string& what) {
    std::string written;
    ASSERT_NO_THROW(written = AreaControlFileText(base)) << what;
    const auto again = Read(written);
    // The log is not emptied between rounds, so one warning would show in every later round as
    // well. The assertion stops here and prints the log and the text that caused it.
    ASSERT_FALSE(log_.log().HasWarnings()) << what << ":\n" << testing::PrintToString(log_.Lines()) << written;
    {
      SCOPED_TRACE(what);
      ExpectSameBase(base, *again);
    }
    // Equal fields are not enough: the second text must match the first to the byte, which also
    // covers order, padding and the cutting of lists.
    EXPECT_EQ(AreaControlFileText(*again), written) << what;
  }
};

// One value of the base that the file may not carry: any text in one of
// the texts of one record, kept apart from the other names.
struct Spoilt {
  std::string Key;
  std::string Record;  // the area's name or the echo's tag
  int Text = 0;        // 519 for an area, 520 for an echo
};

// Changes one value of a base that has already passed a round trip, so that a refusal can only
// come from that value. Nothing is returned when the draw falls to the echoes and there are none;
// the base is then unchanged.
std::optional<Spoilt> Spoil(AreaBase& base, RandomBase& random) {
  RandomTexts& r = random.texts();
  if (r.Coin() && !base.Areas().empty()) {
    FileArea& area = *base.Areas()[static_cast<std::size_t>(r.Below(static_cast<int>(base.Areas().size())))];
    const std::string any = r.AnyText();
    switch (r.Below(5)) {
      case 0: area.Group = any; return Spoilt{"Group", area.Name, 519};
      case 1: area.ULPath = "/" + any; return Spoilt{"ULPath", area.Name, 519};
      case 2: {
        std::string name = any;
        // Without "/" the random text stays a file name inside a directory that exists. Otherwise
        // a value that the writer accepts could fail on reading with 813, for a reason that has
        // nothing to do with its characters.
        std::erase(name, '/');
        area.FileList = random.Directory(200) + name;
        return Spoilt{"FileList", area.Name, 519};
      }
      case 3: area.VolumeLabel = any; return Spoilt{"VolumeLabel", area.Name, 519};
      // "S " sets the new name apart from the "A<i> " names of the others. An echo hosted by this
      // area holds a pointer and follows the rename; areas are written first, so a refusal still
      // names the area and the key Name.
      default: area.Name = "S " + any; return Spoilt{"Name", area.Name, 519};
    }
  }
  if (base.Echoes().empty()) return std::nullopt;
  FileEcho& echo = *base.Echoes()[static_cast<std::size_t>(r.Below(static_cast<int>(base.Echoes().size())))];
  echo.Hooks.push_back(r.AnyText());
  return Spoilt{"Hook", echo.EchoTag, 520};
}

TEST_F(AreaControlRoundTrip, RandomBasesSurviveAWriteAndAReadOrAreRefusedByTheWriter) {
  int refused = 0;
  int carried = 0;
  for (std::uint32_t seed = 1; seed <= 80; ++seed) {
    RandomBase random(seed, dir_);
    // Set before the base is made and kept for the whole round, since writing and reading must
    // agree on the address that short forms refer to.
    SetBaseAddress(random.texts().Address());
    const std::unique_ptr<AreaBase> base = random.Make();
    const std::string what = "seed " + std::to_string(seed);
    ExpectRoundTrip(*base, what);
    // A failed assertion in the helper returns only from the helper. Without this check the loop
    // would go on, and the warnings left in the log would fail every seed after it.
    if (HasFailure()) return;

    const std::optional<Spoilt> spoilt = Spoil(*base, random);
    if (!spoilt) continue;
    // Either outcome is allowed, but a refusal has to name exactly the spoilt record and key, with
    // one of the two reasons.
    try {
      AreaControlFileText(*base);
    } catch (const Error& error) {
      ++refused;
      EXPECT_TRUE(error.Text() == FormatText(spoilt->Text, {spoilt->Record, spoilt->Key, GetText(515)}) ||
                  error.Text() == FormatText(spoilt->Text, {spoilt->Record, spoilt->Key, GetText(516)}))
          << what << ": " << error.Text();
      continue;
    }
    // What the writer accepts it must also carry: a value that it lets through and that reads back
    // differently fails here.
    ++carried;
    ExpectRoundTrip(*base, what + " spoilt " + spoilt->Key);
    if (HasFailure()) return;
  }
  // Both outcomes must come up more than five times in the 80 seeds. If the random texts changed
  // so that nearly all were refused, or nearly none, the loop would pass while hardly testing one
  // of the two paths.
  EXPECT_GT(refused, 5);
  EXPECT_GT(carried, 5);
}

}  // namespace
}  // namespace arbolet
