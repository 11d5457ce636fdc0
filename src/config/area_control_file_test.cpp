#include "config/area_control_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/area_base.h"
#include "config/long_path_test_support.h"
#include "ftn/ftn_date.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/time_helpers.h"
#include "shell/test_support.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::LongDirectory;
using testing_support::TempDir;
using testing_support::TestLog;

constexpr std::string_view kFile = "FileArea.Ctl";

class AreaControlFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    SetBaseAddress(FtnAddress::Parse("2:5020/1"));
  }
  void TearDown() override { SetBaseAddress({}); }

  // A directory under the test's temporary directory, created; with "/".
  std::string Directory(const std::string& name) {
    std::filesystem::create_directories(dir_.File(name));
    return dir_.File(name) + "/";
  }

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
    const std::string head =
        "! " + std::string(kFile) + " (" + std::to_string(number) + ") " + message;
    // The log cuts its lines to 255 characters.
    const std::string quoted = ("> " + line).substr(0, 255);
    const std::vector<std::string> lines = log_.Lines();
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
  for (const char* address : {"2:5020/7", "3:1/1.2", "2:5020/1.4", "2:5021/9", "2:5020/8"}) {
    Link link;
    link.Address = FtnAddress::Parse(address);
    config.AddLink(link);
  }
  AreaBase first;
  first.Load(config);
  const std::vector<std::string> loading{"* " + FormatText(812, {config.FileAreaCtl})};
  EXPECT_EQ(log_.Lines(), loading);
  EXPECT_FALSE(first.Modified);

  first.Save(config);
  const std::string saved = dir_.Read("FileArea.Ctl");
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

TEST_F(AreaControlFileTest, AnUnquotedNameReadsAsEmpty) {
  const auto base = Read("[FileArea]\nName Utilities\n");
  ASSERT_EQ(base->Areas().size(), 1u);
  EXPECT_EQ(base->Areas()[0]->Name, "");
}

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
  EXPECT_EQ(*base->Areas()[0]->DLPath.begin(), upper);
  EXPECT_EQ(base->FindAreaByDirectory(upper), base->Areas()[0].get());
}

TEST_F(AreaControlFileTest, SwitchesAreWrittenOnlyWhenNotDefault) {
  struct Case {
    std::string lines;    // the switch lines of the record
    std::string written;  // what the record ends with when written
  };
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
    EXPECT_TRUE(written.ends_with(c.written)) << written;
  }
  const auto none = Read("[FileArea]\nName 'A'\n");
  EXPECT_EQ(none->Areas()[0]->Scan, TriState::kDefault);
  EXPECT_EQ(none->Areas()[0]->Sorted, TriState::kDefault);
  EXPECT_EQ(none->Areas()[0]->AloneCmt, TriState::kDefault);
}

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
  EXPECT_EQ(AreaControlFileText(*base).find("Area "), std::string::npos);
}

TEST_F(AreaControlFileTest, TheHostAreaIsFoundByNameInAnyLetterCase) {
  const auto base = Read("[FileArea]\nName 'Soft'\n[FileEcho]\nEchoTag 'E'\nArea 'SOFT'\n");
  EXPECT_EQ(base->Echoes()[0]->Area, base->Areas()[0].get());
}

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
  EXPECT_TRUE(AreaControlFileText(*fifty).ends_with(
      ";#Uplink            1234 5031/100 5031/101 5031/102 5031/103 5031/104 5031/105\r\n"))
      << AreaControlFileText(*fifty);
}

TEST_F(AreaControlFileTest, AddressesThatTheShortFormWouldChangeAreWrittenInFull) {
  // The node itself has an empty short form; while the node is a point, every
  // shorter form would inherit its point.
  const auto base = Read("[FileEcho]\nEchoTag 'E'\nUplink 2:5020/1 2:5020/1.3\n");
  EXPECT_TRUE(AreaControlFileText(*base).ends_with(";#Uplink            2:5020/1.0 .3\r\n"));

  SetBaseAddress(FtnAddress::Parse("2:5020/1.5"));
  const auto pointed = Read("[FileEcho]\nEchoTag 'E'\nUplink 2:5020/9.0 2:5020/1.0 2:5020/1.3\n");
  const std::string written = AreaControlFileText(*pointed);
  EXPECT_TRUE(written.ends_with(";#Uplink            2:5020/1.0 .3 2:5020/9.0\r\n")) << written;
  ExpectSameBase(*pointed, *Read(written));
}

TEST_F(AreaControlFileTest, LineErrorsAreLoggedWithTheLineAndReadingGoesOn) {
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
  EXPECT_EQ(base->Areas()[0]->Group, "");
  ASSERT_EQ(base->Echoes().size(), 1u);
  EXPECT_EQ(base->Echoes()[0]->EchoTag, "E");
  ExpectLineError(6, FormatText(808, {"SOFT"}), "");
  ExpectLineError(10, FormatText(808, {"e"}), "");
}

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
    void (*set)(FileArea&, FileEcho&);
    std::string expected;  // 519 or 520 with the record, the key and the reason
  };
  const auto area_error = [](const char* key, int reason) {
    return FormatText(519, {"A", key, GetText(reason)});
  };
  const auto echo_error = [](const char* key, int reason) {
    return FormatText(520, {"E", key, GetText(reason)});
  };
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
  base.AddArea(std::make_unique<FileArea>("A")).Group = "g ";
  EXPECT_THROW(base.Save(config), Error);
  EXPECT_TRUE(base.Modified);
  EXPECT_EQ(dir_.Read("FileArea.Ctl"), "old contents");
}

}  // namespace
}  // namespace arbolet
