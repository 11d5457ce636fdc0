// The written layout byte for byte: a configuration with every field, list
// and record set, the configuration of a new file, and an empty one are
// written and compared with testdata/*.Cfg (CP866, lines ended by CR LF).
// The files pin the layout that sysops' files already have; with
// ARBOLET_UPDATE_GOLDEN set in the environment the test writes them instead.

#include <gtest/gtest.h>

#include <cstdlib>

#include "config/config.h"
#include "ftn/ftn_address.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::TempDir;

std::string GoldenPath(std::string_view name) {
  return std::string(ARBOLET_SOURCE_DIR) + "/src/config/testdata/" + std::string(name);
}

// Compares the text with the golden file, or writes the file when asked to.
void ExpectGolden(std::string_view name, const std::string& text) {
  const std::string path = GoldenPath(name);
  // Only the presence of the variable counts: an empty value or 0 also selects writing. Nothing is
  // compared in that mode, so a passing run then says nothing about the layout.
  if (std::getenv("ARBOLET_UPDATE_GOLDEN")) {
    platform::ReplaceFileContents(path, text);
    return;
  }
  std::string golden;
  try {
    golden = platform::ReadWholeFile(path);
  } catch (const IoError&) {
    // FAIL() returns from this function alone, which is why it has to return void. The calling
    // test goes on, so its later checks still run.
    FAIL() << "no golden file " << path;
  }
  EXPECT_EQ(text, golden) << name;
}

// The flavour is a plain byte, so a link can be made with a value that has no name, as EveryField
// does with 7.
Link MakeLink(FtnAddress address, std::string password, std::uint8_t flavour, std::uint8_t flags) {
  Link link;
  link.Address = address;
  link.Password = std::move(password);
  link.Flavour = flavour;
  link.Flags = flags;
  return link;
}

PostRequest MakeRequest(std::string area, std::string from, FtnAddress orig, std::string to, FtnAddress dest,
                        std::string subject, std::string script) {
  PostRequest request;
  request.Area = std::move(area);
  request.From = std::move(from);
  request.Orig = orig;
  request.To = std::move(to);
  request.Dest = dest;
  request.Subject = std::move(subject);
  // PosterLine and FinderAreaValue leave Reply out. Should it get into a written line, this marker
  // shows up in the golden comparison.
  request.Reply = "never written";
  request.Script = std::move(script);
  return request;
}

// Every field away from its zero, texts with blanks, quotes, a leading ">",
// Cyrillic and a long line; some texts empty, whose lines are left out.
Config EveryField() {
  Config c;
  c.FileNameApi = 2;
  c.Formatting = 1;
  c.WrapSingle = true;
  c.UseAloneCmt = true;
  c.UseDLC = true;
  c.ReadOnly = true;
  c.BAK_Level = -3;
  c.DropMissing = true;
  c.KeepOldCmt = true;
  c.CD_Timeout = 2147483647;
  c.BuildNewList = true;
  c.BuildBestArea = true;
  // The smallest 32-bit value is spelled as a difference because 2147483648 does not fit a 32-bit
  // int, so negating it would give a wider type. CD_Timeout above holds the other limit.
  c.NewFilesAge = -2147483647 - 1;
  c.BestCount = 7;
  c.FileAreaCtl = "/srv/fido/File Area.Ctl";
  c.AllFilesList = std::string("Все файлы.Txt"_oem);
  c.NewFilesList = "> New 'files'.Txt";
  c.FreqDirList = "c:\\Fido\\T-Mail\\Freq.Dir";
  c.MagicFiles = "";
  c.AllFilesScript = "AllFiles.Scr";
  // This text is 213 bytes long: 9 before the run of n, 200 in it and 4 after.
  c.NewFilesScript = "/scripts/" + std::string(200, 'n') + ".Scr";
  c.WebFilesList = "/var/www/html/files.html";
  c.WebFilesScript = "AllFiles.Html.Scr";
  c.PrimaryAddr = {2, 5020, 1, 0};
  // 65535 is the largest 16-bit number, while the primary address has point 0, so both ends of
  // that range are written.
  c.RobotAddr = {2, 5020, 1, 65535};
  c.UTC = -11;
  c.Inbound = "/fido/in bound";
  c.Outbound = "";
  c.Netmail = std::string("/фидо/почта"_oem);
  c.TempPath = "/tmp/never written";
  c.PktPassword = "PKT pw";
  c.OutTicPath = "/fido/tic";
  c.BadTicPath = "/fido/bad tic";
  c.AutoCreate = "";
  c.Passthrough = "/fido/pass";
  c.HatchPw = "\"hatch\"";
  c.AreaFixHelp = "AreaMgr.Hlp";
  c.Archive = {"*.zip unzip -o", "*.lzh,*.lha   lha xf"};
  c.Fetch = {"*.mp3,*.xm,*.mod melodex"};
  c.DefComment = {std::string("* Нет описания"_oem), "*.txt   text, 'quoted'"};
  c.Viewer = {"* less"};
  // The repeated entry makes the golden file show whether a list keeps duplicates and their
  // positions.
  c.DIZ = {"FILE_ID.DIZ", "DESC.SDI", "FILE_ID.DIZ"};
  c.Exclude = {"files.bbs"};
  c.Forget = {">*.bak", std::string(250, 'f')};
  // Given out of alphabetical order, so that the golden file fixes the order in which the strings
  // are written.
  c.BadStrings = {"zzz", "aaa", std::string("Спам"_oem)};
  // The apostrophe in It's.Scr exercises the quoting of the script, the one field that PosterLine
  // passes through SingleQuoted.
  c.Posters = {
      MakeRequest("FILES.NEW", "Arbolet", {2, 5020, 1, 5}, "All", {2, 5020, 1, 0}, "New files", "It's.Scr"),
      MakeRequest("Netmail", std::string("Робот"_oem), {2, 5020, 1, 5}, "Sysop", {1, 2, 3, 4},
                  std::string("Новые файлы"_oem), "NewRep.Scr"),
  };
  // To, Dest and Subject stay empty because FinderAreaValue writes just area, sender, origin and
  // script.
  c.FinderAreas = {MakeRequest("R50.FIND", "Finder", {2, 5020, 1, 5}, "", {}, "", "Find 'me'.Scr")};
  c.FinderRobots = {"Find*", std::string("Поиск"_oem)};
  c.Robots = {"AllFix", "FileFix"};
  // The links cover the five named flavours, no flags, single flags and all four flags together.
  // The second password holds both a quote and the field separator. Flavour 7 takes the default
  // branch of FlavourWord, so it is written as Hold.
  c.Links = {
      MakeLink({2, 5020, 2, 0}, "x", kNormal, 0),
      MakeLink({2, 5020, 10, 0}, "pa'ss, word", kImm, kAutoLink | kNotify | kAutoCreate | kPause),
      MakeLink({2, 5020, 20, 3}, "", kDirect, kPause),
      MakeLink({2, 5020, 30, 0}, "c", kCrash, kAutoCreate),
      MakeLink({2, 5020, 40, 0}, "h", kHold, kNotify),
      MakeLink({3, 1, 1, 0}, "odd", 7, 0),
  };
  // The entries stand out of address order, 10 before 2. Both states are needed because AvailLine
  // adds a word just for the inactive one.
  AvailEntry inactive;
  inactive.Address = {2, 5020, 10, 0};
  inactive.FileName = "Bob's list.txt";
  inactive.Inactive = true;
  AvailEntry active;
  active.Address = {2, 5020, 2, 0};
  active.FileName = "/fido/lists/x.lst";
  c.Avail = {inactive, active};
  c.Batch = c.DoGen = c.DoFind = c.DoTic = c.DoAfix = c.Update = c.Force = true;
  c.DebugFlags = kDebugScript;
  c.Modified = true;
  return c;
}

// Goes through a real file, so the bytes compared are those that Save left on disk.
std::string Written(Config& config, const TempDir& dir) {
  config.Save(dir.File("out.Cfg"));
  return dir.Read("out.Cfg");
}

// Every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty: it would match at every position and the loop would
  // not end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class ConfigLayout : public ::testing::Test {
 protected:
  // The test framework calls this before each test of the fixture, so the catalogue is open before
  // a configuration is loaded or saved.
  void SetUp() override { testing_support::OpenBuiltCatalogue(); }
};

TEST_F(ConfigLayout, EveryFieldIsWrittenAsBefore) {
  TempDir dir;
  Config config = EveryField();
  ExpectGolden("every_field.Cfg", Written(config, dir));
}

TEST_F(ConfigLayout, EmptyConfigurationIsWrittenAsBefore) {
  TempDir dir;
  // SetDefaults is not called here, so this pins what the bare initial members produce, unlike the
  // test for a new file.
  Config config;
  ExpectGolden("empty.Cfg", Written(config, dir));
}

// The program directory shows as "<home>" in the golden file.
TEST_F(ConfigLayout, NewFileIsWrittenAsBeforeAndItsPlacesExist) {
  TempDir home;
  // Set before SetDefaults, so that the default places fall under the temporary directory. The
  // last argument, 1, replaces a value that is already present.
  setenv("ARBOLET_HOME", home.Path().c_str(), 1);
  Config config;
  config.SetDefaults();
  const std::string text = Written(config, home);
  unsetenv("ARBOLET_HOME");
  // The temporary path can differ from run to run, so it becomes a constant before the text is
  // compared or stored.
  ExpectGolden("new_file.Cfg", ReplaceAll(text, home.Path(), "<home>"));
  for (const char* directory :
       {"fido/inbound", "fido/outbound", "fido/netmail", "fido/tic", "fido/badtic", "fido/pass", "files/fileecho"})
    EXPECT_TRUE(platform::DirectoryExists(home.File(directory))) << directory;
  EXPECT_TRUE(platform::FileExists(home.File("FileArea.Ctl")));
  EXPECT_TRUE(platform::FileExists(home.File("fido/freq.als")));
  // Absence is pinned as well: creating either of these two files along with the defaults would
  // fail the test.
  EXPECT_FALSE(platform::FileExists(home.File("fido/freq.dir")));
  EXPECT_FALSE(platform::FileExists(home.File("AllFiles.Scr")));
}

// A file as sysops write them: any letter case, comments, keys in any order,
// keys read and ignored, records that take their defaults, lines in error.
// Directories and files are under "<home>".
constexpr std::string_view kHandWritten =
    "; written by hand\n"
    "Sorted Yes\n"
    "[files.BBS]\n"
    "formatting 2\n"
    "ALLFIXMODE yes\n"
    ";#UseDLC Y ; counters\n"
    "BAK_Level 4\n"
    "AlignDLC maybe\n"
    "CD_Timeout\t5\n"
    "TouchNew T\n"
    "NewFilesAge 21   ; three weeks\n"
    "PrimaryAddr 2:5020/1\n"
    "[System]\n"
    "FileNameApi 1\n"
    "FileNameApi 3\n"
    "[FileList]\n"
    "FinderScript Finder.Scr\n"
    "NewRepScript Whatever.Scr\n"
    "FileAreaCtl FileArea.Ctl\n"
    "AllFilesScript <home>/AllFiles.Scr\n"
    "NewFilesScript Missing.Scr\n"
    "AllFilesList   All files.Txt\n"
    "BuildBestArea 1\n"
    "[ftn]\n"
    "RobotAddr 2:5020/1.5\n"
    "PrimaryAddr 2:5020/1\n"
    "UTC -3\n"
    "Inbound <home>/in\n"
    "Outbound <home>/missing\n"
    "TempPath /tmp\n"
    "PktPassword  secret word\n"
    "[Fetch]\n"
    "*.mp3 melodex\n"
    "[Archive]\n"
    "*.zip unzip -o\n"
    "[NoSuchSection]\n"
    "*.arj arj x -y\n"
    "[BadStrings]\n"
    "zz\nAA\nzz\n"
    "[FileEcho]\n"
    "Robot FileFix\n"
    "HatchPw pw\n"
    "Robot AllFix\n"
    "Area R50.FIND, Finder, 1.5\n"
    "[Finder]\n"
    "Area R50.FIND, Finder, 1.5\n"
    "robot Find*\n"
    "HatchPw no\n"
    "[Poster]\n"
    "FILES.NEW, Arbolet, .5, All, 1, New files\n"
    "[Links]\n"
    "20, 'b', crash, pause\n"
    "3/10, \"a\", NOTIFY\n"
    "[Avail]\n"
    "20, '<home>/l.lst'\n";

TEST_F(ConfigLayout, HandWrittenFileIsReadAndWrittenAsBefore) {
  TempDir home;
  setenv("ARBOLET_HOME", home.Path().c_str(), 1);
  // The base address lives outside the Config object. It is cleared here so that one left by an
  // earlier test cannot complete short addresses such as "20" or ".5", and again below so that
  // this file's base does not reach later tests.
  SetBaseAddress({});
  // These must exist before Load, since the text names them; writing in/.keep is what brings the
  // directory "in" into being. Missing.Scr and <home>/missing are named too but not created, so
  // the file mixes present and absent places.
  home.Write("FileArea.Ctl", "");
  home.Write("AllFiles.Scr", "");
  home.Write("in/.keep", "");
  Config config;
  config.Load(home.Write("arbolet.Cfg", ReplaceAll(std::string(kHandWritten), "<home>", home.Path())));
  const std::string text = Written(config, home);
  unsetenv("ARBOLET_HOME");
  SetBaseAddress({});
  // The reverse of the replacement made before Load: the real path goes back to the placeholder.
  ExpectGolden("hand_written.Cfg", ReplaceAll(text, home.Path(), "<home>"));
}

}  // namespace
}  // namespace arbolet
