#include "config/config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    setenv("ARBOLET_HOME", home_.Path().c_str(), 1);
    SetBaseAddress({});
  }
  void TearDown() override { unsetenv("ARBOLET_HOME"); }

  // Loads the text as a configuration file.
  Config LoadText(const std::string& text) {
    Config config;
    config.Load(home_.Write("arbolet.Cfg", text));
    return config;
  }

  std::string Error(int number, std::initializer_list<FormatArg> args = {}) {
    return FormatText(number, args);
  }

  // "! arbolet.Cfg (n) message" followed by "> line".
  void ExpectLineError(int line_number, const std::string& message, const std::string& line) {
    const std::string head = "! " + home_.File("arbolet.Cfg") + " (" + std::to_string(line_number) + ") " + message;
    EXPECT_TRUE(log_.Has(head)) << head;
    EXPECT_TRUE(log_.Has("> " + line)) << line;
  }

  TempDir home_;
  TestLog log_;
};

TEST_F(ConfigTest, MissingKeysKeepConstructorValuesNotNewFileDefaults) {
  const Config config = LoadText("[Files.Bbs]\r\nSorted Yes\r\n");
  EXPECT_FALSE(config.WrapSingle);
  EXPECT_TRUE(config.Sorted);
  EXPECT_EQ(config.NewFilesAge, 0);
  EXPECT_FALSE(log_.log().HasWarnings());
}

TEST_F(ConfigTest, LinePreparationAndSections) {
  const Config config = LoadText(
      "[files.bbs]\n"
      "formatting 2\n"
      ";#UseDLC Yes\n"
      "BAK_Level 3 ; three backups\n"
      "  \t\n"
      "[FileList]\n"
      "AllFilesList All Files.Txt   ;comment\n");
  EXPECT_EQ(config.Formatting, 2);
  EXPECT_TRUE(config.UseDLC);
  EXPECT_EQ(config.BAK_Level, 3);
  EXPECT_EQ(config.AllFilesList, "All Files.Txt");
  EXPECT_FALSE(log_.log().HasWarnings());
}

TEST_F(ConfigTest, LineErrorsAreLoggedWithTheLineAndTheFieldKeepsItsValue) {
  const Config config = LoadText(
      "[Files.Bbs]\n"                  // 1
      "Formatting 1\n"                 // 2
      "Formatting 3\n"                 // 3 range error
      "Sorted maybe\n"                 // 4 not a bool
      "PrimaryAddr 2:5020/1\n"         // 5 outside its section
      "[NoSuch]\n"                     // 6 unknown section, lines go on in Files.Bbs
      "UseDLC Yes\n"                   // 7
      "[FTN]\n"                        // 8
      "Inbound /no/such/directory\n"   // 9
      "PrimaryAddr 2:5020\n"           // 10 not an address
      "TempPath /tmp\n"                // 11 no section accepts it
      "NewFilesAge ten\n");            // 12 (FTN does not accept it: 752)
  EXPECT_EQ(config.Formatting, 1);
  EXPECT_FALSE(config.Sorted);
  EXPECT_TRUE(config.UseDLC);
  EXPECT_EQ(config.Inbound, "");
  EXPECT_TRUE(log_.log().HasErrors());
  ExpectLineError(3, "Range check error", "Formatting 3");
  ExpectLineError(4, Error(550, {"maybe"}), "Sorted maybe");
  ExpectLineError(5, Error(752), "PrimaryAddr 2:5020/1");
  ExpectLineError(6, Error(751), "[NoSuch]");
  ExpectLineError(9, Error(553, {"/no/such/directory"}), "Inbound /no/such/directory");
  ExpectLineError(10, std::string("Коpявый адpес"_oem), "PrimaryAddr 2:5020");
  ExpectLineError(11, Error(752), "TempPath /tmp");
  ExpectLineError(12, Error(752), "NewFilesAge ten");
}

TEST_F(ConfigTest, PathValuesAreResolvedInTheProgramDirectory) {
  home_.Write("FileArea.Ctl", "");
  const Config config = LoadText("[FileList]\nFileAreaCtl FileArea.Ctl\nAllFilesScript Missing.Scr\n");
  EXPECT_EQ(config.FileAreaCtl, home_.File("FileArea.Ctl"));
  EXPECT_EQ(config.AllFilesScript, "");
  ExpectLineError(3, Error(554, {"Missing.Scr"}), "AllFilesScript Missing.Scr");
}

TEST_F(ConfigTest, PrimaryAddressBecomesTheBaseAddress) {
  const Config config = LoadText("[FTN]\nPrimaryAddr 2:5020/1.0\nRobotAddr 2:5020/1.1\n");
  EXPECT_EQ(BaseAddress().ToText(), "2:5020/1");
  EXPECT_EQ(config.RobotAddr.ToText(), "2:5020/1.1");
}

TEST_F(ConfigTest, PosterAndFinderRecords) {
  const Config config = LoadText(
      "[FTN]\nPrimaryAddr 2:5020/1\nRobotAddr 2:5020/1.2\n"
      "[Poster]\n"
      "Netmail, Arbolet, 2:5020/1.2, All, 2:5020/1, Bob's new files\n"
      "FILES.NEW, Robot, 1.2, Sysop, 2:5020/1, Новые файлы, 'My.Scr'\n"
      "Only, three, fields\n"
      "[Finder]\n"
      "Robot Find*\n"
      "Area R50.FIND, Finder, 2:5020/1.2\n"
      "Area a, b\n");
  ASSERT_EQ(config.Posters.size(), 2u);
  EXPECT_EQ(config.Posters[0].Subject, "Bob's new files");
  EXPECT_EQ(config.Posters[0].Script, "NewRep.Scr");
  EXPECT_EQ(config.Posters[1].Orig.ToText(), "2:5020/1.2");
  EXPECT_EQ(config.Posters[1].Script, "My.Scr");
  EXPECT_EQ(config.FinderRobots, PatternList{"Find*"});
  ASSERT_EQ(config.FinderAreas.size(), 1u);
  EXPECT_EQ(config.FinderAreas[0].Script, "Finder.Scr");
  EXPECT_EQ(config.FinderAreas[0].Dest.ToText(), "2:5020/1");
  ExpectLineError(7, Error(753), "Only, three, fields");
  ExpectLineError(11, Error(754), "Area a, b");
}

TEST_F(ConfigTest, HeaderTextsLongerThanAMessageCarriesAreWarnedOfOnce) {
  const std::string from(40, 'f'), to(36, 't'), subject(72, 's');
  const std::string poster = "Netmail, " + from + ", 2:5020/1.2, " + to + ", 2:5020/1, " + subject;
  const std::string finder = "Area R50.FIND, " + from + ", 2:5020/1.2";
  const Config config = LoadText(
      "[Poster]\n" + poster + "\n"                                  // 2
      "Netmail, " + std::string(35, 'f') + ", 1.2, " + std::string(35, 't') + ", 1, " +
      std::string(71, 's') + "\n"                                     // 3 just fits
      "[Finder]\n" + finder + "\n");                                 // 5
  ASSERT_EQ(config.Posters.size(), 2u);
  // The configuration keeps the texts whole; the message writers cut them.
  EXPECT_EQ(config.Posters[0].From, from);
  EXPECT_EQ(config.Posters[0].Subject, subject);
  const auto warning = [&](int line, const char* field, int limit, const std::string& text) {
    return "? " + home_.File("arbolet.Cfg") + " (" + std::to_string(line) + ") " +
           Error(763, {field, limit, text});
  };
  const std::vector<std::string> expected = {
      warning(2, "From", 35, from), warning(2, "To", 35, to), warning(2, "Subject", 71, subject),
      warning(5, "From", 35, from)};
  std::vector<std::string> warnings;
  for (const std::string& line : log_.Lines())
    if (line.starts_with("? ")) warnings.push_back(line);
  EXPECT_EQ(warnings, expected);
  EXPECT_FALSE(log_.log().HasErrors());
}

TEST_F(ConfigTest, LinksAndAvail) {
  const Config config = LoadText(
      "[FTN]\nPrimaryAddr 2:5020/1\n"
      "[Links]\n"
      "2:5020/10, 'secret', Crash, Notify, AutoLink\n"   // 4
      "5, nopass\n"                                       // 5
      "2:5020/10, 'again'\n"                              // 6
      "2:5020/20\n"                                       // 7
      "2:5020/30, 'x', Pause, Bogus, AutoCreate\n"        // 8
      "[Avail]\n"
      "2:5020/10, '/tmp/list.txt', inactive\n"            // 10
      "2:5020/20\n"                                       // 11
      "2:5020/30, 'b.txt', Later\n");                     // 12
  ASSERT_EQ(config.Links.size(), 3u);
  EXPECT_EQ(config.Links[0].Address.ToText(), "2:5020/5");
  EXPECT_EQ(config.Links[0].Password, "");
  EXPECT_EQ(config.Links[0].Flavour, kHold);
  EXPECT_EQ(config.Links[1].Flavour, kCrash);
  EXPECT_EQ(config.Links[1].Flags, kNotify | kAutoLink);
  EXPECT_EQ(config.Links[2].Flags, kPause);
  ExpectLineError(6, Error(756, {"2:5020/10"}), "2:5020/10, 'again'");
  ExpectLineError(7, Error(755), "2:5020/20");
  ExpectLineError(8, Error(757, {"Bogus"}), "2:5020/30, 'x', Pause, Bogus, AutoCreate");
  ASSERT_EQ(config.Avail.size(), 2u);
  EXPECT_TRUE(config.Avail[0].Inactive);
  EXPECT_EQ(config.Avail[1].FileName, "b.txt");
  ExpectLineError(11, Error(761), "2:5020/20");
  ExpectLineError(12, Error(762, {"Later"}), "2:5020/30, 'b.txt', Later");
}

TEST_F(ConfigTest, FindUplinkReadsAvailListsLazilyAndSkipsInactiveEntries) {
  const std::string inactive = home_.Write("a.lst", "BOOKS some text\n");
  const std::string active = home_.Write("b.lst", "  books\tdesc\r\nmusic\n\n");
  const Config config = LoadText(
      "[FTN]\nPrimaryAddr 2:5020/1\n[Links]\n2:5020/10, 'a'\n2:5020/20, 'b'\n[Avail]\n"
      "10, '" + inactive + "', Inactive\n30, '" + home_.File("missing.lst") + "'\n20, '" + active + "'\n");
  EXPECT_FALSE(config.Avail[2].Areas.has_value());
  const Link* uplink = config.FindUplink("Music");
  ASSERT_NE(uplink, nullptr);
  EXPECT_EQ(uplink->Address.ToText(), "2:5020/20");
  EXPECT_EQ(config.FindUplink("nothing"), nullptr);
  EXPECT_FALSE(config.Avail[0].Areas.has_value());
  EXPECT_TRUE(config.Avail[1].Areas->empty());
  // "books\tdesc" is one word: only blanks separate words.
  EXPECT_EQ(config.Avail[2].Areas->count("BOOKS\tDESC"), 1u);
}

TEST_F(ConfigTest, PatternListsMatchAndFindCommand) {
  const PatternList list = {"FILE_ID.DIZ", "*.TXT"};
  EXPECT_TRUE(MatchesAny(list, "file_id.diz"));
  EXPECT_TRUE(MatchesAny(list, "read.me.txt"));
  EXPECT_FALSE(MatchesAny(list, "file_id.di"));
  const PatternCommandList commands = {"*.zip;*.jar unzip -o", "*.mp3,*.mod  melodex", "* less"};
  EXPECT_EQ(FindCommand(commands, "a.JAR"), "unzip -o");
  EXPECT_EQ(FindCommand(commands, "x.mod"), "melodex");
  EXPECT_EQ(FindCommand(commands, "other"), "less");
  EXPECT_EQ(FindCommand({}, "x"), std::nullopt);
}

// A file that uses every key, list and record kind.
std::string EveryKeyFile(const TempDir& home) {
  home.Write("FileArea.Ctl", "");
  home.Write("AllFiles.Scr", "");
  home.Write("NewFiles.Scr", "");
  const std::string dir = home.Path();
  return "[System]\nFileNameApi 1\n"
         "[Files.Bbs]\nFormatting 2\nWrapSingle Yes\nUseAloneCmt Yes\nSorted No\nUseDLC Yes\nAlignDLC No\n"
         "ReadOnly Yes\nBAK_Level 2\nDropMissing No\nTouchNew Yes\nKeepOldCmt Yes\nNewFilesAge 14\n"
         "BestCount 5\nCD_Timeout 7\n"
         "[FileList]\nScanNewFiles No\nBuildAllList Yes\nBuildNewList No\nBuildNewRep Yes\nBuildBestArea Yes\n"
         "FileAreaCtl FileArea.Ctl\nAllFilesList All.Txt\nNewFilesList New.Txt\nFreqDirList freq.dir\n"
         "MagicFiles freq.als\nAllFilesScript AllFiles.Scr\nNewFilesScript NewFiles.Scr\nNewRepScript X\n"
         "[DIZ]\nFILE_ID.DIZ\nDESC.SDI\n[Viewer]\n* less\n[Archive]\n*.zip unzip -o\n[Fetch]\n*.mp3 melodex\n"
         "[DefComment]\n* Нет описания\n[Exclude]\nfiles.bbs\n*.tmp\n[Forget]\n*.bak\n"
         "[BadStrings]\nzzz\naaa\nzzz\n"
         "[FTN]\nPrimaryAddr 2:5020/1\nRobotAddr 2:5020/1.5\nUTC 3\nInbound " + dir + "\nOutbound " + dir +
         "\nNetmail " + dir + "\nPktPassword PKT\n"
         "[Poster]\nFILES.NEW, Arbolet, 2:5020/1.5, All, 2:5020/1, New files, 'It''s.Scr'\n"
         "[Finder]\nRobot Finder\nArea R50.FIND, Finder, 2:5020/1.5, 'Finder.Scr'\n"
         "[FileEcho]\nOutTicPath " + dir + "\nBadTicPath " + dir + "\nAutoCreate " + dir + "\nPassthrough " +
         dir + "\nHatchPw hatch\nAreaFixHelp AreaMgr.Hlp\nRobot FileFix\nRobot Arbolet\n"
         "[Links]\n2:5020/10, 'pa''ss, word', Imm, Pause, AutoCreate, Notify, AutoLink\n2:5020/2, 'x', Normal\n"
         "[Avail]\n2:5020/10, 'Bob''s list.txt', Inactive\n2:5020/2, 'list.txt'\n";
}

TEST_F(ConfigTest, LoadSaveLoadRoundTripIsStable) {
  Config first = LoadText(EveryKeyFile(home_));
  ASSERT_FALSE(log_.log().HasWarnings());
  EXPECT_EQ(first.Links[1].Password, "pa'ss, word");
  EXPECT_EQ(first.Posters[0].Script, "It's.Scr");
  first.Modified = true;
  first.Save(home_.File("one.Cfg"));
  EXPECT_FALSE(first.Modified);

  Config second;
  second.Load(home_.File("one.Cfg"));
  ASSERT_FALSE(log_.log().HasWarnings());
  second.Save(home_.File("two.Cfg"));
  EXPECT_EQ(home_.Read("one.Cfg"), home_.Read("two.Cfg"));
  EXPECT_EQ(second.Links[1].Password, "pa'ss, word");
  EXPECT_EQ(second.Avail[0].FileName, "Bob's list.txt");
  EXPECT_EQ(second.BadStrings, (SortedTextSet{"aaa", "zzz"}));
  EXPECT_EQ(second.Formatting, 2);
  EXPECT_EQ(second.FileNameApi, 1);
  EXPECT_EQ(second.HatchPw, "hatch");
}

TEST_F(ConfigTest, WrittenLayoutIsCanonical) {
  Config config = LoadText(
      "; a comment that is dropped\n[FTN]\nPrimaryAddr 2:5020/1\n[Links]\n2:5020/3, 'p', Crash, Pause, Notify\n");
  config.Save(home_.File("out.Cfg"));
  const std::string out = home_.Read("out.Cfg");
  EXPECT_EQ(out.rfind("\r\n[System]\r\nFileNameApi      0\r\n\r\n[Files.Bbs]\r\nFormatting       0\r\n", 0), 0u)
      << out;
  EXPECT_NE(out.find("\r\n[FTN]\r\nPrimaryAddr      2:5020/1\r\nRobotAddr        0:0/0\r\nUTC              0\r\n\r\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\r\n[Links]\r\n2:5020/3, 'p', Crash, Notify, Pause\r\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("comment"), std::string::npos);
  EXPECT_EQ(out.find("Inbound"), std::string::npos);  // empty texts are left out
  EXPECT_EQ(out.find("[Poster]"), std::string::npos);
  EXPECT_NE(out.find("\r\n[FileEcho]\r\n"), std::string::npos);
}

TEST_F(ConfigTest, DefaultsLoadAgainWithoutErrors) {
  home_.Write("AllFiles.Scr", "");
  home_.Write("NewFiles.Scr", "");
  Config config;
  config.SetDefaults();
  EXPECT_TRUE(config.WrapSingle);
  EXPECT_EQ(config.NewFilesAge, 10);
  EXPECT_EQ(config.Inbound, home_.File("fido/inbound"));
  EXPECT_EQ(FindCommand(config.Fetch, "song.mp3"), "melodex");
  config.Save(home_.File("arbolet.Cfg"));
  Config again;
  again.Load(home_.File("arbolet.Cfg"));
  EXPECT_FALSE(log_.log().HasWarnings());
  EXPECT_EQ(again.Robots, config.Robots);
  EXPECT_EQ(again.Outbound, config.Outbound);
}

}  // namespace
}  // namespace arbolet
