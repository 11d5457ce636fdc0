/*
 * Checks loading, saving and querying of the configuration by feeding small texts to Config::Load
 * and comparing the fields and log lines that result. LoadText writes each text to arbolet.Cfg in
 * the test's home directory and reads it into a new Config. A bad line does not end the load, so
 * errors are looked up in the log by line number, message and raw line. Round trips save a loaded
 * Config, load it again and compare values or whole files. A PrimaryAddr line also sets the
 * process-wide base address, which outlives the Config and completes the shortened addresses read
 * after it.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "config/area_base.h"
#include "config/config_test_support.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::LongDirectory;
using testing_support::TempDir;
using testing_support::TestLog;

class ConfigTest : public testing_support::ConfigFileTest {
 protected:
  // Loads the text as a configuration file.
  Config LoadText(const std::string& text) {
    // The Config starts with its constructor values and SetDefaults is not called, so a field that
    // no line sets shows the constructor's value. A second call in one test overwrites the same
    // arbolet.Cfg.
    Config config;
    config.Load(home_.Write("arbolet.Cfg", text));
    return config;
  }
};

// The two sets of starting values differ: SetDefaults gives WrapSingle true and NewFilesAge 10,
// the constructor false and 0. A key absent from an existing file must give the constructor's
// value, or an old file would change its meaning when loaded.
TEST_F(ConfigTest, MissingKeysKeepConstructorValuesNotNewFileDefaults) {
  const Config config = LoadText("[Files.Bbs]\r\nSorted Yes\r\n");
  EXPECT_FALSE(config.WrapSingle);
  EXPECT_TRUE(config.Sorted);
  EXPECT_EQ(config.NewFilesAge, 0);
  EXPECT_FALSE(log_.log().HasWarnings());
}

// Section names and keywords match in any case. A leading ";#" is taken off and the rest of the
// line is read, while a ";" after a blank cuts the line there, so "3 ; three backups" gives 3. A
// line of blanks is skipped before any key is looked up.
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
  // The value is the whole rest of the line after the keyword, so the blank inside the file name
  // stays; only the blanks before the comment are dropped.
  EXPECT_EQ(config.AllFilesList, home_.File("All Files.Txt"));
  EXPECT_FALSE(log_.log().HasWarnings());
}

// Each bad line is caught on its own inside the loop of Load, so the lines after it are still
// read. The numbers count every raw line from 1, blank and header lines included.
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
  ExpectLineError(3, Error(517, {"3"}), "Formatting 3");
  ExpectLineError(4, Error(550, {"maybe"}), "Sorted maybe");
  ExpectLineError(5, Error(752), "PrimaryAddr 2:5020/1");
  ExpectLineError(6, Error(751), "[NoSuch]");
  ExpectLineError(9, Error(553, {"/no/such/directory"}), "Inbound /no/such/directory");
  // The failed address is compared by its text in the OEM encoding instead of a catalogue number.
  // ParseBaseAddress puts the earlier base address back before this error is raised.
  ExpectLineError(10, std::string("Коpявый адpес"_oem), "PrimaryAddr 2:5020");
  ExpectLineError(11, Error(752), "TempPath /tmp");
  // The keyword lookup fails before the value is converted, so the error is 752 for the key and
  // not a complaint about "ten".
  ExpectLineError(12, Error(752), "NewFilesAge ten");
}

// Whether the file must exist depends on the key's type: the missing script is refused with 554
// and its field stays empty. The error carries the name as written, not the resolved path.
TEST_F(ConfigTest, PathValuesAreResolvedInTheProgramDirectory) {
  home_.Write("FileArea.Ctl", "");
  const Config config = LoadText("[FileList]\nFileAreaCtl FileArea.Ctl\nAllFilesScript Missing.Scr\n");
  EXPECT_EQ(config.FileAreaCtl, home_.File("FileArea.Ctl"));
  EXPECT_EQ(config.AllFilesScript, "");
  ExpectLineError(3, Error(554, {"Missing.Scr"}), "AllFilesScript Missing.Scr");
}

// ParseBaseAddress makes the new address the base as a side effect of the load. ToText leaves out
// a point of 0, so 2:5020/1.0 shows as 2:5020/1.
TEST_F(ConfigTest, PrimaryAddressBecomesTheBaseAddress) {
  const Config config = LoadText("[FTN]\nPrimaryAddr 2:5020/1.0\nRobotAddr 2:5020/1.1\n");
  EXPECT_EQ(BaseAddress().ToText(), "2:5020/1");
  EXPECT_EQ(config.RobotAddr.ToText(), "2:5020/1.1");
}

// PrimaryAddr and RobotAddr have to come before the records: "1.2" takes its zone and net from the
// base address, and each new request copies both addresses from the Config as its starting values.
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
  // An apostrophe inside an unquoted field is plain text; it does not open a quoted part.
  EXPECT_EQ(config.Posters[0].Subject, "Bob's new files");
  // The line has six fields and no script, so the request keeps its default script name.
  EXPECT_EQ(config.Posters[0].Script, "NewRep.Scr");
  EXPECT_EQ(config.Posters[1].Orig.ToText(), "2:5020/1.2");
  EXPECT_EQ(config.Posters[1].Script, "My.Scr");
  EXPECT_EQ(config.FinderRobots, PatternList{"Find*"});
  ASSERT_EQ(config.FinderAreas.size(), 1u);
  EXPECT_EQ(config.FinderAreas[0].Script, "Finder.Scr");
  // A Finder area line has no destination field; this is the PrimaryAddr that NewRequest put in.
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

// Links are kept sorted by address, so "5", completed to 2:5020/5 from the base, becomes Links[0]
// although it is second in the file.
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
  // The password counts only when it is quoted: the bare word nopass leaves it empty and raises no
  // error.
  EXPECT_EQ(config.Links[0].Password, "");
  EXPECT_EQ(config.Links[0].Flavour, kHold);
  EXPECT_EQ(config.Links[1].Flavour, kCrash);
  EXPECT_EQ(config.Links[1].Flags, kNotify | kAutoLink);
  // The link is stored before its words are read. Pause is applied, Bogus raises 757 and ends the
  // line, so AutoCreate is not reached, yet the link stays with what it had by then.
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

// The three entries cover an inactive list, a list whose file is missing and a usable one. Areas
// is unset until a search needs the file, and is then set even when there was nothing to read.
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
  // An unset value shows that the file of the inactive entry was not opened, even after a search
  // that found nothing and so went through the other lists.
  EXPECT_FALSE(config.Avail[0].Areas.has_value());
  // The missing file leaves an empty set, not an unset one, and raises no error.
  EXPECT_TRUE(config.Avail[1].Areas->empty());
  // "books\tdesc" is one word: only blanks separate words.
  EXPECT_EQ(config.Avail[2].Areas->count("BOOKS\tDESC"), 1u);
}

// In a command line the masks up to the first blank may be separated by ";" or ",", and the blanks
// before the command are dropped. The first line that matches decides: x.mod also matches "* less"
// but gets melodex from the line before it.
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
  // The script keys refuse a name whose file does not exist, so these files must be there before
  // the text is loaded. NewRepScript is not held to that: X is not created, and the round trip
  // still expects a load without warnings.
  home.Write("FileArea.Ctl", "");
  home.Write("AllFiles.Scr", "");
  home.Write("NewFiles.Scr", "");
  const std::string dir = home.Path();
  // The text is deliberately not in the form Save writes: BadStrings has a duplicate and is
  // unsorted, link 10 stands before link 2, and the quoted texts hold doubled apostrophes and a
  // comma.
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

// The comparison is between the first and the second saved file, not with the input, since Save
// sorts and lays out the text anew. A value that is lost or changed on either way shows up as a
// difference.
TEST_F(ConfigTest, LoadSaveLoadRoundTripIsStable) {
  Config first = LoadText(EveryKeyFile(home_));
  ASSERT_FALSE(log_.log().HasWarnings());
  EXPECT_EQ(first.Links[1].Password, "pa'ss, word");
  EXPECT_EQ(first.Posters[0].Script, "It's.Scr");
  first.Modified = true;
  first.Save(home_.File("one.Cfg"));
  // A successful Save clears the flag; a refused one has to leave it set, as
  // SaveRefusesValuesThatWouldReadBackAsOthers checks.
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
  // rfind with position 0 can only match at the very start, so this tests the beginning of the
  // file. Numbers are written even when they are 0, unlike empty texts.
  EXPECT_EQ(out.rfind("\r\n[System]\r\nFileNameApi      0\r\n\r\n[Files.Bbs]\r\nFormatting       0\r\n", 0), 0u)
      << out;
  EXPECT_NE(out.find("\r\n[FTN]\r\nPrimaryAddr      2:5020/1\r\nRobotAddr        0:0/0\r\nUTC              0\r\n\r\n"),
            std::string::npos)
      << out;
  // The flags are written in a fixed order, not in that of the input, which had Pause before
  // Notify.
  EXPECT_NE(out.find("\r\n[Links]\r\n2:5020/3, 'p', Crash, Notify, Pause\r\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("comment"), std::string::npos);
  EXPECT_EQ(out.find("Inbound"), std::string::npos);  // empty texts are left out
  EXPECT_EQ(out.find("[Poster]"), std::string::npos);
  // This section header is written although the input had no such section, while the empty Poster
  // section is left out.
  EXPECT_NE(out.find("\r\n[FileEcho]\r\n"), std::string::npos);
}

// The default script names are checked for existence when the saved file is loaded, so both files
// are made first.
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

// The writer pads keywords to 16 columns, so a value of up to 255
// characters makes a longer line; the reader takes such lines whole.
TEST_F(ConfigTest, ValuesOfUpTo255CharactersSurviveASaveAndALoad) {
  // Both must be real directories, because the reader checks that they exist. With 255 characters
  // Outbound is exactly at the limit, and its saved line has 16 + 1 + 255 = 272.
  const std::string inbound = LongDirectory(home_, 240);
  const std::string outbound = LongDirectory(home_, 255);
  // The ";" does not follow a blank, so it starts no comment. The password has 254 characters.
  const std::string password = std::string(250, 'p') + "p;ss";
  home_.Write("FileArea.Ctl", "");
  const std::string control = home_.File("FileArea.Ctl");
  Config config = LoadText("[FileList]\nFileAreaCtl " + control + "\nAllFilesList " + inbound + "/All.Txt\n"
                           "[FTN]\nInbound " + inbound + "\nOutbound " + outbound + "\nPktPassword " + password +
                           "\n[Forget]\n" + std::string(255, 'f') + "\n");
  ASSERT_FALSE(log_.log().HasWarnings()) << testing::PrintToString(log_.Lines());
  ASSERT_EQ(config.Inbound, inbound);
  ASSERT_EQ(config.PktPassword, password);
  config.Save(home_.File("saved.Cfg"));
  Config again;
  again.Load(home_.File("saved.Cfg"));
  EXPECT_FALSE(log_.log().HasWarnings());
  EXPECT_EQ(again.Inbound, inbound);
  EXPECT_EQ(again.Outbound, outbound);
  EXPECT_EQ(again.PktPassword, password);
  EXPECT_EQ(again.FileAreaCtl, control);
  EXPECT_EQ(again.Forget, PatternList{std::string(255, 'f')});
  again.Save(home_.File("again.Cfg"));
  EXPECT_EQ(home_.Read("again.Cfg"), home_.Read("saved.Cfg"));
}

// A value that the file could not carry back is refused with the line, as
// any other bad value: the field keeps what it had.
TEST_F(ConfigTest, AValueLongerThan255CharactersIsRefusedWithTheLine) {
  // Each text is one character over the limit of 255. For the poster it is the script alone that
  // counts, not the length of the line, and the whole record is refused because it is checked
  // before it is added.
  const std::string long_password(256, 'p');
  const std::string long_item(256, 'f');
  const std::string long_script(256, 's');
  const std::string poster = "FILES, Robot, 2:5020/1.5, All, 2:5020/1, Subject, '" + long_script + "'";
  const Config config = LoadText("[FTN]\nPktPassword short\nPktPassword " + long_password + "\n[Forget]\n" +
                                 long_item + "\n*.bak\n[Poster]\n" + poster + "\n");
  EXPECT_EQ(config.PktPassword, "short");
  EXPECT_EQ(config.Forget, PatternList{"*.bak"});
  EXPECT_TRUE(config.Posters.empty());
  ExpectLineError(3, Error(515), "PktPassword " + long_password);
  ExpectLineError(5, Error(515), long_item);
  ExpectLineError(8, Error(515), poster);
}

// Values set in memory that no line would give back: Save refuses them,
// naming the key, and leaves the old file as it was.
TEST_F(ConfigTest, SaveRefusesValuesThatWouldReadBackAsOthers) {
  // The key is what the error must name: the keyword for a keyword's value, or the section in
  // brackets for an item or a record. The reason is 515 for a text that is too long and 516 for
  // one that would read back differently.
  struct Case {
    std::string what;
    void (*set)(Config&);
    std::string key;
    int reason;
  };
  // Each 516 case breaks a step of the reader: outer blanks are trimmed, " ;" starts a comment, a
  // line feed splits the line, an empty item is a skipped line, and an item "[Links]" would switch
  // the section for the lines after it.
  const Case cases[] = {
      {"too long", [](Config& c) { c.PktPassword = std::string(256, 'p'); }, "PktPassword", 515},
      {"leading blank", [](Config& c) { c.PktPassword = " pw"; }, "PktPassword", 516},
      {"trailing blank", [](Config& c) { c.HatchPw = "pw "; }, "HatchPw", 516},
      {"comment", [](Config& c) { c.AllFilesList = "/lists/all ;old"; }, "AllFilesList", 516},
      {"line feed", [](Config& c) { c.PktPassword = "a\nb"; }, "PktPassword", 516},
      {"empty item", [](Config& c) { c.Forget = {"*.bak", ""}; }, "[Forget]", 516},
      {"comment item", [](Config& c) { c.DIZ = {"; x"}; }, "[DIZ]", 516},
      {"header item", [](Config& c) { c.Exclude = {"[Links]"}; }, "[Exclude]", 516},
      {"long item", [](Config& c) { c.BadStrings = {std::string(256, 'b')}; }, "[BadStrings]", 515},
      {"comma in a field",
       [](Config& c) {
         // Written bare, this area would come back as two fields, A and B, and shift the ones
         // after it.
         c.Posters.emplace_back();
         c.Posters.back().Area = "A, B";
       },
       "[Poster]", 516},
      {"long password",
       [](Config& c) { c.Links = {Link{.Address = {2, 5020, 2, 0}, .Password = std::string(256, 'x')}}; },
       "[Links]", 515},
      {"line feed in a file name",
       [](Config& c) {
         c.Avail.emplace_back();
         c.Avail.back().FileName = "a\nb";
       },
       "[Avail]", 516},
      {"robot", [](Config& c) { c.Robots = {"Fix ;me"}; }, "Robot", 516},
  };
  const std::string file = home_.Write("arbolet.Cfg", "old contents");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Config for each case keeps one bad value from hiding another.
    Config config;
    c.set(config);
    config.Modified = true;
    try {
      config.Save(file);
      ADD_FAILURE() << "saved";
    } catch (const arbolet::Error& error) {
      // The unqualified Error is a helper that gives the catalogue text, which is why the
      // exception type above is written with its namespace. Text 518 takes the key and, nested in
      // it, the text of the reason.
      EXPECT_EQ(error.Text(), Error(518, {c.key, Error(c.reason)}));
    }
    EXPECT_TRUE(config.Modified);
    // The old contents must survive, so Save may not touch the file before the values have passed
    // their checks.
    EXPECT_EQ(home_.Read("arbolet.Cfg"), "old contents");
  }
}

// The node's address is written first and read on its own; every other
// address is read relative to it, so while the node is a point an address
// without a point is written with ".0".
TEST_F(ConfigTest, AddressesOfAPointNodeReadBackAsWritten) {
  Config config = LoadText(
      "[FTN]\nPrimaryAddr 2:5020/100.5\nRobotAddr 0:0/0.0\n"
      "[Poster]\nNetmail, Robot, 2:5020/100.0, Sysop, 1:2/3.0, Subject\n"
      "[Finder]\nArea R50.FIND, Finder, 2:5020/100.0\n"
      "[Links]\n2:5020/100.0, 'boss'\n2:5020/100.7, 'brother'\n3:1/1.0, 'zone'\n"
      "[Avail]\n2:5020/100.0, 'list'\n");
  ASSERT_FALSE(log_.log().HasWarnings());
  // This is the boss node, with point 0. Read relative to 2:5020/100.5, the text "2:5020/100"
  // would give point 5, the node itself, so the ".0" has to be in the file.
  const FtnAddress node{2, 5020, 100, 0};
  ASSERT_EQ(config.Links.size(), 3u);
  ASSERT_EQ(config.Links[0].Address, node);
  config.Save(home_.File("saved.Cfg"));
  const std::string saved = home_.Read("saved.Cfg");
  // Even the zero RobotAddr gets its ".0", or it would come back as 0:0/0.5.
  EXPECT_NE(saved.find("PrimaryAddr      2:5020/100.5\r\nRobotAddr        0:0/0.0\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\n2:5020/100.0, 'boss', Hold\r\n2:5020/100.7, 'brother', Hold\r\n"), std::string::npos)
      << saved;

  // Read again in a process whose base address is another point.
  SetBaseAddress({7, 7, 7, 7});
  Config again;
  again.Load(home_.File("saved.Cfg"));
  EXPECT_FALSE(log_.log().HasWarnings());
  EXPECT_EQ(again.PrimaryAddr, (FtnAddress{2, 5020, 100, 5}));
  EXPECT_EQ(again.RobotAddr, FtnAddress{});
  ASSERT_EQ(again.Links.size(), 3u);
  EXPECT_EQ(again.Links[0].Address, node);
  EXPECT_EQ(again.Links[1].Address, (FtnAddress{2, 5020, 100, 7}));
  EXPECT_EQ(again.Links[2].Address, (FtnAddress{3, 1, 1, 0}));
  ASSERT_EQ(again.Posters.size(), 1u);
  EXPECT_EQ(again.Posters[0].Orig, node);
  EXPECT_EQ(again.Posters[0].Dest, (FtnAddress{1, 2, 3, 0}));
  EXPECT_EQ(again.FinderAreas.at(0).Orig, node);
  EXPECT_EQ(again.Avail.at(0).Address, node);
  again.Save(home_.File("again.Cfg"));
  EXPECT_EQ(home_.Read("again.Cfg"), saved);

  // A node's address that leaves its point out has none, whatever point
  // the base address of the process has.
  EXPECT_EQ(LoadText("[FTN]\nPrimaryAddr 2:5020/1\n").PrimaryAddr, (FtnAddress{2, 5020, 1, 0}));
  EXPECT_EQ(BaseAddress(), (FtnAddress{2, 5020, 1, 0}));
  // The LoadText above moved the base to 2:5020/1. It is put back to 2:5020/100.5 so that ".7" in
  // the area file means 2:5020/100.7.
  SetBaseAddress(again.PrimaryAddr);

  // The echoes of the boss node keep it as their downlink.
  home_.Write("FileArea.Ctl", "[FileEcho]\nEchoTag 'E'\nDownlink 2:5020/100.0 .7\n");
  again.FileAreaCtl = home_.File("FileArea.Ctl");
  AreaBase base;
  base.Load(again);
  // Both downlinks have an entry in Links. Had 2:5020/100.0 been read as point 5, it would match
  // none of them; an unmodified base with two downlinks shows that neither was lost.
  EXPECT_FALSE(base.Modified);
  EXPECT_EQ(base.FindEcho("E")->Downlinks.size(), 2u);
}

// Names without a directory, and names below the program directory, are
// the program directory's wherever the run is started; the file keeps them
// as the sysop wrote them.
TEST_F(ConfigTest, RelativeNamesAreOfTheProgramDirectoryAndWrittenBackAsGiven) {
  home_.Write("FileArea.Ctl", "");
  home_.Write("scripts/All.Scr", "");
  home_.Write("New.Scr", "");
  // The file serves only to make the directory fido/in exist, which Inbound requires. The list
  // files need not exist, as their keys take any file name.
  home_.Write("fido/in/.keep", "");
  home_.Write("lists/up.lst", "BOOKS\n");
  const std::string text =
      "[FileList]\nFileAreaCtl FileArea.Ctl\nAllFilesList AllFiles.Txt\nNewFilesList lists/New.Txt\n"
      "FreqDirList freq.dir\nMagicFiles fido/freq.als\nAllFilesScript scripts/All.Scr\nNewFilesScript New.Scr\n"
      "[FTN]\nPrimaryAddr 2:5020/1\nInbound fido/in\nOutbound /tmp\n"
      "[FileEcho]\nAreaFixHelp AreaMgr.Hlp\n"
      "[Links]\n2:5020/2, 'pw'\n[Avail]\n2:5020/2, 'lists/up.lst'\n";
  Config config = LoadText(text);
  ASSERT_FALSE(log_.log().HasWarnings());
  EXPECT_EQ(config.FileAreaCtl, home_.File("FileArea.Ctl"));
  EXPECT_EQ(config.AllFilesList, home_.File("AllFiles.Txt"));
  EXPECT_EQ(config.NewFilesList, home_.File("lists/New.Txt"));
  EXPECT_EQ(config.FreqDirList, home_.File("freq.dir"));
  EXPECT_EQ(config.MagicFiles, home_.File("fido/freq.als"));
  EXPECT_EQ(config.AllFilesScript, home_.File("scripts/All.Scr"));
  EXPECT_EQ(config.NewFilesScript, home_.File("New.Scr"));
  EXPECT_EQ(config.Inbound, home_.File("fido/in"));
  EXPECT_EQ(config.Outbound, "/tmp");
  EXPECT_EQ(config.AreaFixHelp, home_.File("AreaMgr.Hlp"));
  // The list is found only if the name in the Avail line is also resolved in the program
  // directory, as it is relative there too.
  ASSERT_NE(config.FindUplink("books"), nullptr);

  // The fields hold full paths now, so the short names can only come from what KeepNameAsGiven
  // stored while the file was loaded.
  config.Save(home_.File("saved.Cfg"));
  const std::string saved = home_.Read("saved.Cfg");
  for (const char* line :
       {"FileAreaCtl      FileArea.Ctl\r\n", "AllFilesList     AllFiles.Txt\r\n", "NewFilesList     lists/New.Txt\r\n",
        "FreqDirList      freq.dir\r\n", "MagicFiles       fido/freq.als\r\n", "AllFilesScript   scripts/All.Scr\r\n",
        "NewFilesScript   New.Scr\r\n", "Inbound          fido/in\r\n", "Outbound         /tmp\r\n",
        "AreaFixHelp      AreaMgr.Hlp\r\n", "2:5020/2, 'lists/up.lst'\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << saved;

  // A path set anew is written as it now is.
  config.AllFilesList = "/srv/lists/All.Txt";
  // Assigning the field directly bypasses SetKeyValue, so the stored name fido/in no longer stands
  // for this path. The full path is written, although it lies below the program directory.
  config.Inbound = home_.File("other");
  config.Save(home_.File("changed.Cfg"));
  const std::string changed = home_.Read("changed.Cfg");
  EXPECT_NE(changed.find("AllFilesList     /srv/lists/All.Txt\r\n"), std::string::npos) << changed;
  EXPECT_NE(changed.find("Inbound          " + home_.File("other") + "\r\n"), std::string::npos) << changed;
  // An untouched key keeps its short name in the same save: the choice is made for each key by
  // itself.
  EXPECT_NE(changed.find("FileAreaCtl      FileArea.Ctl\r\n"), std::string::npos) << changed;
}

// Relative names are looked for in the program directory, and named in
// errors as they were written.
TEST_F(ConfigTest, RelativeNamesThatNameNothingAreErrorsWithTheNameAsWritten) {
  const Config config = LoadText("[FileList]\nAllFilesScript scripts/Missing.Scr\n[FTN]\nInbound fido/none\n");
  EXPECT_EQ(config.AllFilesScript, "");
  EXPECT_EQ(config.Inbound, "");
  // The name in the message is relative, though the check was made on the full path: PathOf raises
  // its errors with the name it was given.
  ExpectLineError(2, Error(554, {"scripts/Missing.Scr"}), "AllFilesScript scripts/Missing.Scr");
  ExpectLineError(4, Error(553, {"fido/none"}), "Inbound fido/none");
}

}  // namespace
}  // namespace arbolet
