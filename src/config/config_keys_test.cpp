/*
 * Tests the table of configuration keys: the check of its soundness, the listing and lookup of its
 * rows, and the reading and writing that follow it. Small hand-made tables, and the program's
 * table with two rows added, show that the behaviour comes from the rows passed in. The random
 * tests fill a Config, either in its fields or through SetKeyValue, save it, load it into a new
 * Config and compare the values, the names as given and the bytes. Each random round starts from
 * its own seed, which the failure messages name, and sets the process's base address before
 * anything is read.
 */
#include "config/config_keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>

#include "config/config_test_support.h"
#include "config/program_path.h"
#include "config/quoted_field.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/test_support.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;

// These helpers name the alternative of KeyDefault outright, since a bool and an int are separate
// alternatives and TableProblem tells them apart: Number(1) on a kBool key is a problem,
// Bool(true) is not.
constexpr KeyDefault Bool(bool value) { return KeyDefault(std::in_place_type<bool>, value); }
constexpr KeyDefault Number(int value) { return KeyDefault(std::in_place_type<int>, value); }
// An empty span is a value, the list without items, and is not the same as KeyDefault(), which
// holds no value at all and belongs to keys that are never written.
constexpr KeyDefault NoItems() { return KeyDefault(std::in_place_type<std::span<const std::string_view>>); }

TEST(ConfigKeys, TheProgramsTableIsSound) { EXPECT_EQ(TableProblem(MainConfigTable()), std::nullopt); }

// A small sound table and, row by row, what breaks it.
TEST(ConfigKeys, UnsoundTablesAreNamedWithSectionAndKey) {
  // A span does not own its texts, so the array is static and outlives the rows that refer to it.
  static constexpr std::string_view kTwo[] = {"a", "b"};
  // ConfigTable only holds spans, so this vector has to live as long as the tables built on it.
  // The temporary vectors of keys further down last until the end of their full expression, which
  // is enough because TableProblem returns a string of its own.
  const std::vector<ConfigSection> sections = {
      {"Keys", SectionBody::kKeywords, SectionWritten::kAlways},
      {"Items", SectionBody::kItems, SectionWritten::kWhenNotEmpty},
  };
  // The two rows that every table of cases below starts with: one plain keyword, and the single
  // row that the item section needs. Without the second one, TableProblem would report the item
  // section itself.
  const ConfigKey flag{"Flag", "Keys", KeyType::kBool, &Config::Force, Bool(true), KeyWritten::kAlways};
  const ConfigKey items{"", "Items", KeyType::kPatternList, &Config::Forget, NoItems(), KeyWritten::kEachItem};
  // The base has to be sound first; otherwise a problem reported below could come from these two
  // rows and not from the added one.
  ASSERT_EQ(TableProblem({sections, std::vector<ConfigKey>{flag, items}}), std::nullopt);

  // Extra is the row added to the sound base, and Problem is the whole text expected, so the
  // section, the key and the reason are all checked.
  struct Case {
    ConfigKey Extra;
    std::string Problem;
  };
  // Some rows break two rules at once and so fix which one is reported. "Item" in Items is also a
  // second row of that section, but the keyword is named. The second "Old" has a bool for a text
  // key, but the missing field is named. Number(3) for a kChoice key has the right alternative and
  // fails on its range, 0 to 2. A kEmptyFile place does not fit a directory key, nor a kDirectory
  // place a text key.
  const Case cases[] = {
      {{"Count", "Keys", KeyType::kInteger, &Config::Force, Number(1), KeyWritten::kAlways},
       "[Keys] Count: the field does not fit the type"},
      {{"Mode", "Keys", KeyType::kChoice, &Config::UTC, Number(1), KeyWritten::kAlways},
       "[Keys] Mode: the field does not fit the type"},
      {{"Flag", "Nowhere", KeyType::kBool, &Config::Force, Bool(true), KeyWritten::kAlways},
       "[Nowhere] Flag: no such section"},
      {{"FLAG", "Keys", KeyType::kBool, &Config::Update, Bool(true), KeyWritten::kAlways},
       "[Keys] FLAG: the keyword is twice in its section"},
      {{"", "Keys", KeyType::kBool, &Config::Update, Bool(true), KeyWritten::kAlways},
       "[Keys]: a row of a keyword section has no keyword"},
      {{"Item", "Items", KeyType::kPatternList, &Config::DIZ, NoItems(), KeyWritten::kEachItem},
       "[Items] Item: the row of an item section has a keyword"},
      {{"", "Items", KeyType::kPatternList, &Config::DIZ, NoItems(), KeyWritten::kEachItem},
       "[Items]: an item section has more than one row"},
      {{"Flags", "Keys", KeyType::kBool, &Config::Update, Bool(true), KeyWritten::kEachItem},
       "[Keys] Flags: the way of writing does not fit the type"},
      {{"Flags", "Keys", KeyType::kBool, &Config::Update, Bool(true), KeyWritten::kUnlessEmpty},
       "[Keys] Flags: the way of writing does not fit the type"},
      {{"Masks", "Keys", KeyType::kPatternList, &Config::DIZ, NoItems(), KeyWritten::kAlways},
       "[Keys] Masks: the way of writing does not fit the type"},
      {{"Flags", "Keys", KeyType::kBool, &Config::Update, Number(1), KeyWritten::kAlways},
       "[Keys] Flags: the new-file value does not fit the type"},
      {{"Mode", "Keys", KeyType::kChoice, &Config::Formatting, Number(3), KeyWritten::kAlways},
       "[Keys] Mode: the new-file value does not fit the type"},
      {{"Where", "Keys", KeyType::kDirectory, &Config::Inbound, Number(3), KeyWritten::kUnlessEmpty},
       "[Keys] Where: the new-file value does not fit the type"},
      {{"Where", "Keys", KeyType::kDirectory, &Config::Inbound, InProgramDirectory{"in", PlaceMade::kEmptyFile},
        KeyWritten::kUnlessEmpty},
       "[Keys] Where: the new-file value does not fit the type"},
      {{"List", "Keys", KeyType::kText, &Config::AllFilesList, InProgramDirectory{"in", PlaceMade::kDirectory},
        KeyWritten::kUnlessEmpty},
       "[Keys] List: the new-file value does not fit the type"},
      {{"Posts", "Keys", KeyType::kPoster, &Config::Posters, KeyDefault(std::span<const std::string_view>(kTwo)),
        KeyWritten::kEachItem},
       "[Keys] Posts: the new-file value does not fit the type"},
      {{"Flags", "Keys", KeyType::kBool, &Config::Update, KeyDefault(), KeyWritten::kAlways},
       "[Keys] Flags: the new-file value does not fit the type"},
      {{"Old", "Keys", KeyType::kBool, &Config::Update, Bool(false), KeyWritten::kNever},
       "[Keys] Old: a key never written has a new-file value"},
      {{"Old", "Keys", KeyType::kText, KeyField(), Bool(false), KeyWritten::kAlways},
       "[Keys] Old: a key without a field is written"},
  };
  // The extra row goes last, so with a duplicate keyword it is the later row that is named, in its
  // own spelling: "FLAG" after "Flag" gives "[Keys] FLAG".
  for (const Case& c : cases) {
    const std::vector<ConfigKey> keys = {flag, items, c.Extra};
    EXPECT_EQ(TableProblem({sections, keys}), c.Problem) << c.Problem;
  }

  // Section names are compared without letter case too: "keys" repeats "Keys", and the message
  // shows the spelling of the second entry.
  std::vector<ConfigSection> twice = sections;
  twice.push_back({"keys", SectionBody::kKeywords, SectionWritten::kAlways});
  EXPECT_EQ(TableProblem({twice, std::vector<ConfigKey>{flag, items}}), "[keys]: the section is named twice");
  // Leaving out the items row is enough to break the table, since an item section needs exactly
  // one row to say where its lines go.
  EXPECT_EQ(TableProblem({sections, std::vector<ConfigKey>{flag}}), "[Items]: an item section has no row");
}

// The keys of the file as its sysops know them, written out here apart
// from the table.
TEST(ConfigKeys, ListingGivesEveryKeyWithItsSectionTypeAndNewFileValue) {
  using enum KeyWritten;
  // Holds the same five values as KeyListing, so that a row of the listing can be compared value
  // by value and a failure tells which one differs.
  struct Expected {
    std::string_view Section;
    std::string_view Name;
    std::string_view Type;
    std::vector<std::string> Default;
    KeyWritten Written;
  };
  // The listing writes this prefix in place of the real directory, so the expected texts are the
  // same wherever the test runs.
  const std::string p = "<program directory>/";
  // The order counts, because the listing follows the order of the table. A Default of {} means no
  // line at all, as for a key never written or a list that starts empty, while {""} is one value
  // that is empty. WebFilesList is of the second kind: it has a value, but with kUnlessEmpty it
  // gets no line.
  const Expected expected[] = {
      {"System", "FileNameApi", "0, 1 or 2", {"0"}, kAlways},
      {"Files.Bbs", "Formatting", "0, 1 or 2", {"0"}, kAlways},
      {"Files.Bbs", "AllfixMode", "bool", {}, kNever},
      {"Files.Bbs", "WrapSingle", "bool", {"Yes"}, kAlways},
      {"Files.Bbs", "UseAloneCmt", "bool", {"No"}, kAlways},
      {"Files.Bbs", "Sorted", "bool", {"Yes"}, kAlways},
      {"Files.Bbs", "UseDLC", "bool", {"No"}, kAlways},
      {"Files.Bbs", "AlignDLC", "bool", {"Yes"}, kAlways},
      {"Files.Bbs", "ReadOnly", "bool", {"No"}, kAlways},
      {"Files.Bbs", "BAK_Level", "whole number", {"0"}, kAlways},
      {"Files.Bbs", "DropMissing", "bool", {"Yes"}, kAlways},
      {"Files.Bbs", "TouchNew", "bool", {"Yes"}, kAlways},
      {"Files.Bbs", "KeepOldCmt", "bool", {"No"}, kAlways},
      {"Files.Bbs", "NewFilesAge", "whole number", {"10"}, kAlways},
      {"Files.Bbs", "BestCount", "whole number", {"20"}, kAlways},
      {"Files.Bbs", "CD_Timeout", "whole number", {"30"}, kAlways},
      {"FileList", "ScanNewFiles", "bool", {"Yes"}, kAlways},
      {"FileList", "BuildAllList", "bool", {"Yes"}, kAlways},
      {"FileList", "BuildNewList", "bool", {"Yes"}, kAlways},
      {"FileList", "BuildNewRep", "bool", {"Yes"}, kAlways},
      {"FileList", "BuildBestArea", "bool", {"No"}, kAlways},
      {"FileList", "FileAreaCtl", "file", {p + "FileArea.Ctl"}, kUnlessEmpty},
      {"FileList", "AllFilesList", "file name", {"AllFiles.Txt"}, kUnlessEmpty},
      {"FileList", "NewFilesList", "file name", {"NewFiles.Txt"}, kUnlessEmpty},
      {"FileList", "FreqDirList", "file name", {p + "fido/freq.dir"}, kUnlessEmpty},
      {"FileList", "MagicFiles", "file name", {p + "fido/freq.als"}, kUnlessEmpty},
      {"FileList", "AllFilesScript", "file", {"AllFiles.Scr"}, kUnlessEmpty},
      {"FileList", "NewFilesScript", "file", {"NewFiles.Scr"}, kUnlessEmpty},
      {"FileList", "WebFilesList", "file name", {""}, kUnlessEmpty},
      {"FileList", "WebFilesScript", "file", {""}, kUnlessEmpty},
      {"FileList", "NewRepScript", "text", {}, kNever},
      {"FileList", "FinderScript", "text", {}, kNever},
      {"DIZ", "", "pattern", {"FILE_ID.DIZ"}, kEachItem},
      {"Viewer", "", "masks and command", {"* less"}, kEachItem},
      {"Archive", "", "masks and command",
       {"*.zip unzip -o", "*.arj arj x -y", "*.rar unar -f", "*.lzh,*.lha lha xf"}, kEachItem},
      {"Fetch", "", "masks and command", {"*.mp3,*.xm,*.mod melodex"}, kEachItem},
      {"DefComment", "", "masks and command", {}, kEachItem},
      {"Exclude", "", "pattern", {"files.bbs"}, kEachItem},
      {"Forget", "", "pattern", {}, kEachItem},
      {"BadStrings", "", "text", {}, kEachItem},
      {"FTN", "PrimaryAddr", "address", {"0:0/0"}, kAlways},
      {"FTN", "RobotAddr", "address", {"0:0/0"}, kAlways},
      {"FTN", "UTC", "whole number", {"2"}, kAlways},
      {"FTN", "Inbound", "directory", {p + "fido/inbound"}, kUnlessEmpty},
      {"FTN", "Outbound", "directory", {p + "fido/outbound"}, kUnlessEmpty},
      {"FTN", "Netmail", "directory", {p + "fido/netmail"}, kUnlessEmpty},
      {"FTN", "PktPassword", "text", {""}, kUnlessEmpty},
      {"Poster", "", "Area, From, Orig, To, Dest, Subject[, 'Script']", {}, kEachItem},
      {"Finder", "Robot", "pattern", {}, kEachItem},
      {"Finder", "Area", "Area, From, Orig[, 'Script']", {}, kEachItem},
      {"FileEcho", "OutTicPath", "directory", {p + "fido/tic"}, kUnlessEmpty},
      {"FileEcho", "BadTicPath", "directory", {p + "fido/badtic"}, kUnlessEmpty},
      {"FileEcho", "AutoCreate", "directory", {p + "files/fileecho"}, kUnlessEmpty},
      {"FileEcho", "Passthrough", "directory", {p + "fido/pass"}, kUnlessEmpty},
      {"FileEcho", "HatchPw", "text", {"Replace_me_at_setup!!!!"}, kUnlessEmpty},
      {"FileEcho", "AreaFixHelp", "file name", {"AreaMgr.Hlp"}, kUnlessEmpty},
      {"FileEcho", "Robot", "pattern", {"AllFix", "FileFix", "T-Fix", "Arbolet"}, kEachItem},
      {"Links", "", "address, 'password'[, flavour and flags]", {}, kEachItem},
      {"Avail", "", "address, 'file'[, Inactive]", {}, kEachItem},
  };
  const std::vector<KeyListing> listed = ListConfigKeys(MainConfigTable());
  // Stops the test when the counts differ, since the loop uses one index for both lists and would
  // otherwise read past the shorter one.
  ASSERT_EQ(listed.size(), std::size(expected));
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const Expected& e = expected[i];
    const KeyListing& key = listed[i];
    // Names the row in the messages, because an index alone would not tell which key is wrong. For
    // DIZ, whose keyword is empty, it reads "[DIZ] ".
    const std::string row = "[" + std::string(e.Section) + "] " + std::string(e.Name);
    EXPECT_EQ(key.Section, e.Section) << row;
    EXPECT_EQ(key.Name, e.Name) << row;
    EXPECT_EQ(key.Type, e.Type) << row;
    EXPECT_EQ(key.Default, e.Default) << row;
    EXPECT_EQ(key.Written, e.Written) << row;
  }
}

// TempPath is not a key of the file: it always comes from the environment.
TEST(ConfigKeys, LookupIgnoresLetterCaseAndKnowsNoTempPath) {
  const ConfigTable& table = MainConfigTable();
  ASSERT_NE(FindSection(table, "files.BBS"), nullptr);
  // The lookup returns the entry of the table, with the table's own spelling and not the one asked
  // for. FindKey needs exactly that spelling for its section argument.
  EXPECT_EQ(FindSection(table, "files.BBS")->Name, "Files.Bbs");
  // Only a whole name matches: "Files" is the beginning of "Files.Bbs" and still finds nothing. In
  // the same way "Robot" in FTN does not find RobotAddr.
  EXPECT_EQ(FindSection(table, "Files"), nullptr);
  ASSERT_NE(FindKey(table, "FileEcho", "robot"), nullptr);
  // Comparing the variants checks both the type of field and which member it is. The keyword Robot
  // stands in two sections with fields of the same type, so only the member tells whether the
  // section was taken into account.
  EXPECT_TRUE(FindKey(table, "FileEcho", "robot")->Field == KeyField(&Config::Robots));
  EXPECT_TRUE(FindKey(table, "Finder", "ROBOT")->Field == KeyField(&Config::FinderRobots));
  EXPECT_EQ(FindKey(table, "FTN", "Robot"), nullptr);
  EXPECT_TRUE(FindKey(table, "Links", "")->Field == KeyField(&Config::Links));
  for (const ConfigSection& section : table.Sections) EXPECT_EQ(FindKey(table, section.Name, "TempPath"), nullptr);
}

class ConfigKeysTest : public testing_support::ConfigFileTest {};

// The program's table with two keys of this test's own, held in fields
// that the file does not carry: a switch in Files.Bbs between BAK_Level and
// DropMissing, held in Force, and a directory at the end of FTN, held in
// TempPath.
class ExtendedTable {
 public:
  // Copies the program's rows in order and puts each added row straight after the one it is to
  // follow. PktPassword is the last row of FTN, so ScratchPath becomes the end of that section.
  ExtendedTable() {
    for (const ConfigKey& key : MainConfigTable().Keys) {
      keys_.push_back(key);
      if (key.Name == "BAK_Level")
        keys_.push_back({"ForceScan", "Files.Bbs", KeyType::kBool, &Config::Force, Bool(true), KeyWritten::kAlways});
      if (key.Name == "PktPassword")
        keys_.push_back({"ScratchPath", "FTN", KeyType::kDirectory, &Config::TempPath,
                         InProgramDirectory{"fido/scratch", PlaceMade::kDirectory}, KeyWritten::kUnlessEmpty});
    }
    // The spans are taken only when keys_ is complete, because a push_back may move the rows and
    // leave an earlier span pointing at freed memory.
    table_ = {MainConfigTable().Sections, keys_};
  }
  // The returned table refers to rows held in this object, so the object has to outlive every use
  // of it.
  const ConfigTable& table() const { return table_; }

 private:
  // table_ points into this vector. A copied ExtendedTable would get a vector of its own, but its
  // table_ would still point at the rows of the original; the tests therefore construct it in
  // place and do not copy it.
  std::vector<ConfigKey> keys_;
  ConfigTable table_;
};

// Index of the listed key, or -1.
int ListedAt(const std::vector<KeyListing>& listed, std::string_view section, std::string_view name) {
  // Compares the names in their exact spelling, unlike FindKey, because the listing has to give
  // them as the table spells them.
  for (std::size_t i = 0; i < listed.size(); ++i)
    if (listed[i].Section == section && listed[i].Name == name) return static_cast<int>(i);
  return -1;
}

// Follows the two added keys through one cycle: read from a file, written in the places of their
// rows, read again, written again with the same bytes, and listed.
TEST_F(ConfigKeysTest, AddedKeysAreReadWrittenBackAndListed) {
  const ExtendedTable extended;
  ASSERT_EQ(TableProblem(extended.table()), std::nullopt);
  // A kDirectory value must name an existing directory, and the file put into it makes it exist.
  // The blank in the name checks that the value is taken up to the end of the line.
  home_.Write("scratch dir/.keep", "");
  const std::string scratch = home_.File("scratch dir");
  // The keyword is in lower case and stands before BAK_Level, against the order of the table. The
  // file saved below still has "ForceScan" after BAK_Level, so the writer follows the rows and not
  // the order of reading.
  const std::string file =
      home_.Write("arbolet.Cfg", "[Files.Bbs]\nforcescan Yes\nBAK_Level 2\n[FTN]\nScratchPath " + scratch + "\n");
  Config config;
  config.Load(file, extended.table());
  EXPECT_FALSE(log_.log().HasWarnings());
  EXPECT_TRUE(config.Force);
  EXPECT_EQ(config.TempPath, scratch);
  EXPECT_EQ(config.BAK_Level, 2);

  // Written in the places of their rows; apart from their lines the layout
  // is the program's own.
  config.Save(home_.File("extended.Cfg"), extended.table());
  const std::string written = home_.Read("extended.Cfg");
  // A value starts after 17 characters: "ForceScan" has 9 and is followed by 8 blanks,
  // "ScratchPath" has 11 and is followed by 6. Lines end in CR LF.
  const std::string force_line = "ForceScan        Yes\r\n";
  const std::string scratch_line = "ScratchPath      " + scratch + "\r\n";
  // DropMissing was not in the file and comes out as No, the value of a newly constructed Config,
  // although a new configuration file would say Yes. Load alone does not put in the values of a
  // new file.
  EXPECT_NE(written.find("BAK_Level        2\r\n" + force_line + "DropMissing      No\r\n"), std::string::npos)
      << written;
  // The rows between UTC and ScratchPath are three directories and the password. They are empty
  // here and written with kUnlessEmpty, so the two lines follow each other directly; the blank
  // line then ends the section.
  EXPECT_NE(written.find("UTC              0\r\n" + scratch_line + "\r\n[FileEcho]\r\n"), std::string::npos)
      << written;
  // Saved without a table argument, the same Config gives a file without the two keys. Once their
  // lines are cut out of the extended file the two must match byte for byte, so the added rows
  // changed nothing else.
  config.Save(home_.File("own.Cfg"));
  std::string without = written;
  without.erase(without.find(force_line), force_line.size());
  without.erase(without.find(scratch_line), scratch_line.size());
  EXPECT_EQ(without, home_.Read("own.Cfg"));

  Config again;
  again.Load(home_.File("extended.Cfg"), extended.table());
  EXPECT_FALSE(log_.log().HasWarnings());
  EXPECT_TRUE(again.Force);
  EXPECT_EQ(again.TempPath, scratch);
  again.Save(home_.File("again.Cfg"), extended.table());
  EXPECT_EQ(home_.Read("again.Cfg"), written);

  const std::vector<KeyListing> listed = ListConfigKeys(extended.table());
  const int force = ListedAt(listed, "Files.Bbs", "ForceScan");
  // ListedAt gives -1 for a missing key, so the test has to stop here before the result is used as
  // an index.
  ASSERT_GE(force, 0);
  EXPECT_EQ(force, ListedAt(listed, "Files.Bbs", "BAK_Level") + 1);
  EXPECT_EQ(listed[force].Type, "bool");
  EXPECT_EQ(listed[force].Default, std::vector<std::string>{"Yes"});
  EXPECT_EQ(listed[force].Written, KeyWritten::kAlways);
  const int path = ListedAt(listed, "FTN", "ScratchPath");
  ASSERT_GE(path, 0);
  EXPECT_EQ(listed[path].Type, "directory");
  // The listing shows the place in the row and not the current value of the field, which at this
  // point is the scratch directory made above.
  EXPECT_EQ(listed[path].Default, std::vector<std::string>{"<program directory>/fido/scratch"});
  EXPECT_EQ(listed.size(), MainConfigTable().Keys.size() + 2);
  EXPECT_EQ(ListedAt(ListConfigKeys(MainConfigTable()), "Files.Bbs", "ForceScan"), -1);
}

TEST_F(ConfigKeysTest, AddedKeysAreCheckedByTheirTypeAndUnknownToTheProgramsTable) {
  const ExtendedTable extended;
  const std::string text = "[Files.Bbs]\nForceScan maybe\n[FTN]\nScratchPath /no/such/dir\n";
  Config config;
  const std::string before = config.TempPath;
  config.Load(home_.Write("arbolet.Cfg", text), extended.table());
  ExpectLineError(2, Error(550, {"maybe"}), "ForceScan maybe");
  ExpectLineError(4, Error(553, {"/no/such/dir"}), "ScratchPath /no/such/dir");
  // A refused value leaves the field as it was, so the path still has its constructed value.
  EXPECT_EQ(config.TempPath, before);

  Config own;
  // Both values would be valid for the extended table, as Yes is a bool and the home directory
  // exists. The errors can therefore only come from the keywords, which the program's own table
  // does not have.
  own.Load(home_.Write("arbolet.Cfg", "[Files.Bbs]\nForceScan Yes\n[FTN]\nScratchPath " + home_.Path() + "\n"));
  ExpectLineError(2, Error(752), "ForceScan Yes");
  ExpectLineError(4, Error(752), "ScratchPath " + home_.Path());
  EXPECT_FALSE(own.Force);
  EXPECT_EQ(own.TempPath, before);
}

TEST_F(ConfigKeysTest, AddedKeysTakeTheirNewFileValues) {
  const ExtendedTable extended;
  // The two script keys need existing files, but their values in a new file are plain names and
  // not places that SetDefaults makes. Without these files the load at the end would not be free
  // of warnings.
  home_.Write("AllFiles.Scr", "");
  home_.Write("NewFiles.Scr", "");
  Config config;
  // Sets the fields and also makes the places on disk. The directory has to exist before the saved
  // file is read again, because a kDirectory value that names nothing is refused.
  config.SetDefaults(extended.table());
  EXPECT_TRUE(config.Force);
  EXPECT_EQ(config.TempPath, home_.File("fido/scratch"));
  EXPECT_TRUE(platform::DirectoryExists(home_.File("fido/scratch")));
  EXPECT_EQ(config.Robots, (PatternList{"AllFix", "FileFix", "T-Fix", "Arbolet"}));
  config.Save(home_.File("arbolet.Cfg"), extended.table());
  EXPECT_NE(home_.Read("arbolet.Cfg").find("ScratchPath      " + home_.File("fido/scratch") + "\r\n"),
            std::string::npos);
  Config again;
  again.Load(home_.File("arbolet.Cfg"), extended.table());
  EXPECT_FALSE(log_.log().HasWarnings());
  EXPECT_TRUE(again.Force);
}

// --- every key of the table, with random values, through a write and a read ---

using testing_support::PathOfLength;
using testing_support::RandomTexts;

// What lies under the program directory for path values: made on demand,
// under names that hold blanks, quotes and ";", some near 255 characters.
class RandomPlaces {
 public:
  // Keeps references to both arguments, so the source of random texts and the home directory have
  // to outlive this object.
  RandomPlaces(RandomTexts& r, const TempDir& home) : r_(r), home_(home) {}

  // A relative name of up to 255 characters, often near the limit.
  std::string Relative() { return OfLength(First()); }
  // The same under the program directory, named in full (at most 255).
  std::string Absolute() { return OfLength(home_.Path() + "/" + First()); }
  // Gives a relative or a full name equally often, since a value given as text may be either; both
  // are made through ProgramPath, which turns them into the path to create.
  std::string Name() { return r_.Coin() ? Relative() : Absolute(); }

  // `name` made as a directory or a file of the program directory.
  static void MakeDirectory(const std::string& name) { platform::CreateDirectories(ProgramPath(name)); }
  // The directory that is to hold the file comes first, because the name may have components that
  // do not exist yet. The part before the last "/" of the full path is that directory.
  static void MakeFile(const std::string& name) {
    const std::string path = ProgramPath(name);
    platform::CreateDirectories(path.substr(0, path.rfind('/')));
    platform::ReplaceFileContents(path, "");
  }

 private:
  // A new first component: a number that keeps it apart from the others,
  // and a text of blanks, quotes, ";" and Cyrillic.
  std::string First() {
    // The number goes up with each call, so the names of one object differ even when the random
    // texts are equal: "p1 ...", then "p2 ...".
    std::string first = "p" + std::to_string(++made_) + " " + r_.Text(12);
    // A "/" in the random text would split the name into two components, so it becomes "_".
    for (char& c : first)
      if (c == '/') c = '_';
    return first;
  }
  std::string OfLength(const std::string& prefix) {
    // A length that leaves no room for a separator and one character after it gives the prefix
    // unchanged. With a prefix of 20 characters, 21 returns it as it is, and 22 is the first
    // length that reaches PathOfLength.
    const std::size_t length = static_cast<std::size_t>(r_.Length(255));
    return length <= prefix.size() + 1 ? prefix : PathOfLength(prefix, length);
  }

  RandomTexts& r_;
  const TempDir& home_;
  int made_ = 0;
};

// Half of the draws are the smallest or the largest int, so both ends of the range go through the
// conversion to text and back in nearly every round.
int RandomInteger(RandomTexts& r) {
  switch (r.Below(4)) {
    case 0: return std::numeric_limits<int>::min();
    case 1: return std::numeric_limits<int>::max();
    default: return static_cast<int>(r.Number());
  }
}

// A text of a quoted field: anything but a line feed, at most 255.
std::string QuotedFieldText(RandomTexts& r) {
  // The line feed has to go because it would end the line of the file in the middle of the value.
  // The cut keeps the text within the 255 characters that a value may have.
  std::string text = r.AnyText();
  std::erase(text, '\n');
  if (text.size() > 255) text.resize(255);
  return text;
}

// The texts outside quotes have at least one character and no quotes of their own; only the
// script, which is written as a quoted field, may be empty or hold quotes. The limit of 255 holds
// for each text and not for the line: four long texts together make a line far beyond it, and that
// line has to read back.
PostRequest RandomRequest(RandomTexts& r) {
  PostRequest request;
  request.Area = r.Text(1 + r.Length(254), false);
  request.From = r.Text(1 + r.Length(254), false);
  request.Orig = r.Address();
  request.To = r.Text(1 + r.Length(254), false);
  request.Dest = r.Address();
  request.Subject = r.Text(1 + r.Length(254), false);
  request.Script = QuotedFieldText(r);
  return request;
}

// Values that the file must carry back, set in the fields: texts near the
// limit with quotes, ";" and Cyrillic, paths named in full, addresses of
// any zone and point.
void FillRandomly(Config& c, const ConfigKey& key, RandomTexts& r, RandomPlaces& places) {
  // From none to three items, so empty lists, which write no line at all, are among the values.
  const int count = r.Below(4);
  switch (key.Type) {
    case KeyType::kBool: FieldOf<bool>(c, key) = r.Coin(); break;
    case KeyType::kInteger: FieldOf<int>(c, key) = RandomInteger(r); break;
    case KeyType::kChoice: FieldOf<std::uint8_t>(c, key) = static_cast<std::uint8_t>(r.Below(3)); break;
    // An empty text gets no line with kUnlessEmpty, so it comes back only because the field of a
    // new Config is empty as well.
    case KeyType::kText: FieldOf<std::string>(c, key) = r.Coin() ? std::string() : r.Text(); break;
    case KeyType::kDirectory:
    case KeyType::kProgramFile:
    case KeyType::kFileName: {
      // One path in three stays as constructed, so that keys without a line are tried too.
      if (r.OneIn(3)) break;
      const std::string path = places.Absolute();
      // Reading checks that directories and program files exist, so they are made here. A
      // kFileName may name a file that is not there yet, and nothing is made for it.
      if (key.Type == KeyType::kDirectory) places.MakeDirectory(path);
      if (key.Type == KeyType::kProgramFile) places.MakeFile(path);
      FieldOf<std::string>(c, key) = path;
      break;
    }
    case KeyType::kAddress:
    case KeyType::kBaseAddress: FieldOf<FtnAddress>(c, key) = r.Address(); break;
    case KeyType::kPatternList:
    case KeyType::kCommandList:
      for (int i = 0; i < count; ++i) FieldOf<std::vector<std::string>>(c, key).push_back(r.Text());
      break;
    case KeyType::kSortedTextSet:
      // A set drops duplicates and sorts, so it may end up with fewer than `count` texts; Carried
      // reads them in the order of the set.
      for (int i = 0; i < count; ++i) FieldOf<SortedTextSet>(c, key).insert(r.Text());
      break;
    case KeyType::kPoster:
    case KeyType::kFinderArea:
      for (int i = 0; i < count; ++i) FieldOf<std::vector<PostRequest>>(c, key).push_back(RandomRequest(r));
      break;
    case KeyType::kLink:
      for (int i = 0; i < count; ++i) {
        // The flags take 16 values, which is every combination of four bits, and the flavour takes
        // 5.
        const Link link{r.Address(), static_cast<std::uint8_t>(r.Below(16)), static_cast<std::uint8_t>(r.Below(5)),
                        QuotedFieldText(r)};
        InsertLink(FieldOf<std::vector<Link>>(c, key), link);
      }
      break;
    case KeyType::kAvail:
      for (int i = 0; i < count; ++i) {
        AvailEntry entry;
        entry.Address = r.Address();
        entry.Inactive = r.Coin();
        entry.FileName = QuotedFieldText(r);
        FieldOf<std::vector<AvailEntry>>(c, key).push_back(std::move(entry));
      }
      break;
  }
}

// One value of the key, set in its field, that the file may or may not be
// able to carry: any text where the key holds texts. False for the keys
// whose values are always written in a form that reads back.
bool SpoilRandomly(Config& c, const ConfigKey& key, RandomTexts& r) {
  switch (key.Type) {
    case KeyType::kText: FieldOf<std::string>(c, key) = r.AnyText(); return true;
    // The leading "/" makes it a full path, so the field holds what the key expects whatever text
    // follows. A file name of this kind need not exist, so only the text itself can cause a
    // refusal.
    case KeyType::kFileName: FieldOf<std::string>(c, key) = "/" + r.AnyText(); return true;
    case KeyType::kPatternList:
    case KeyType::kCommandList: FieldOf<std::vector<std::string>>(c, key).push_back(r.AnyText()); return true;
    case KeyType::kSortedTextSet: FieldOf<SortedTextSet>(c, key).insert(r.AnyText()); return true;
    case KeyType::kPoster:
    case KeyType::kFinderArea: {
      PostRequest request = RandomRequest(r);
      // Area, From and Script are the texts that both kinds of line carry. A Finder line has no To
      // or Subject, so a bad text there would never reach the file and the round would prove
      // nothing.
      std::string* texts[] = {&request.Area, &request.From, &request.Script};
      *texts[r.Below(3)] = r.AnyText();
      FieldOf<std::vector<PostRequest>>(c, key).push_back(request);
      return true;
    }
    case KeyType::kLink: {
      std::vector<Link>& links = FieldOf<std::vector<Link>>(c, key);
      // Clearing first leaves a list of one link, so appending it directly cannot put it in a
      // wrong place among others.
      links.clear();
      links.push_back(Link{r.Address(), 0, kCrash, r.AnyText()});
      return true;
    }
    case KeyType::kAvail: {
      AvailEntry entry;
      entry.Address = r.Address();
      entry.FileName = r.AnyText();
      FieldOf<std::vector<AvailEntry>>(c, key).push_back(std::move(entry));
      return true;
    }
    default: return false;
  }
}

// The values the file carries of the key, as one text per value.
std::vector<std::string> Carried(const Config& c, const ConfigKey& key) {
  // Adds the point even when it is 0, so addresses that differ only in their point give different
  // texts.
  const auto address = [](const FtnAddress& a) { return a.ToText() + "." + std::to_string(a.Point); };
  std::vector<std::string> values;
  switch (key.Type) {
    case KeyType::kBool: return {FieldOf<bool>(c, key) ? "true" : "false"};
    case KeyType::kInteger: return {std::to_string(FieldOf<int>(c, key))};
    case KeyType::kChoice: return {std::to_string(FieldOf<std::uint8_t>(c, key))};
    case KeyType::kText: case KeyType::kDirectory: case KeyType::kProgramFile: case KeyType::kFileName:
      return {FieldOf<std::string>(c, key)};
    case KeyType::kAddress: case KeyType::kBaseAddress: return {address(FieldOf<FtnAddress>(c, key))};
    case KeyType::kPatternList: case KeyType::kCommandList: return FieldOf<std::vector<std::string>>(c, key);
    case KeyType::kSortedTextSet: {
      const SortedTextSet& texts = FieldOf<SortedTextSet>(c, key);
      return std::vector<std::string>(texts.begin(), texts.end());
    }
    case KeyType::kPoster:
      for (const PostRequest& r : FieldOf<std::vector<PostRequest>>(c, key))
        values.push_back(r.Area + "|" + r.From + "|" + address(r.Orig) + "|" + r.To + "|" + address(r.Dest) + "|" +
                         r.Subject + "|" + r.Script);
      return values;
    case KeyType::kFinderArea:
      // A Finder line has no To, Dest or Subject. FillRandomly sets them all the same, and
      // comparing them would report values that the file was never meant to hold.
      for (const PostRequest& r : FieldOf<std::vector<PostRequest>>(c, key))
        values.push_back(r.Area + "|" + r.From + "|" + address(r.Orig) + "|" + r.Script);
      return values;
    case KeyType::kLink:
      for (const Link& link : FieldOf<std::vector<Link>>(c, key))
        values.push_back(address(link.Address) + "|" + std::to_string(link.Flags) + "|" +
                         std::to_string(link.Flavour) + "|" + link.Password);
      return values;
    case KeyType::kAvail:
      for (const AvailEntry& entry : FieldOf<std::vector<AvailEntry>>(c, key))
        values.push_back(address(entry.Address) + "|" + (entry.Inactive ? "inactive" : "active") + "|" +
                         entry.FileName);
      return values;
  }
  return values;
}

// The key in the writer's refusal.
std::string KeyLabel(const ConfigKey& key) {
  // The writer names a keyword without its section, as "HatchPw", and items by their section
  // alone, as "[DIZ]".
  return key.Name.empty() ? "[" + std::string(key.Section) + "]" : std::string(key.Name);
}

class ConfigRoundTrip : public ConfigKeysTest {
 protected:
  // Saves `written`, loads it back into a new configuration, saves that, and
  // expects the same values, the same names as given and the same bytes.
  void ExpectRoundTrip(const Config& written, const std::string& what) {
    const std::string file = home_.File("round.Cfg");
    // Save works on a copy, so whatever it may change in the configuration does not touch the
    // values compared below.
    Config copy = written;
    ASSERT_NO_THROW(copy.Save(file)) << what;
    // A new Config, so a value whose line is missing shows up as the constructed one and cannot be
    // left over from the configuration that was saved.
    Config read;
    read.Load(file);
    // Long header texts are warned of (the message writers cut them); no
    // line may be in error.
    ASSERT_FALSE(log_.log().HasErrors()) << what << ":\n"
                                           << testing::PrintToString(log_.Lines()) << platform::ReadWholeFile(file);
    for (const ConfigKey& key : MainConfigTable().Keys) {
      // A key that is only read has no line in the saved file, so its value cannot come back.
      if (key.Written == KeyWritten::kNever) continue;
      EXPECT_EQ(Carried(read, key), Carried(written, key)) << what << " [" << key.Section << "] " << key.Name;
    }
    EXPECT_EQ(read.NamesAsGiven, written.NamesAsGiven) << what;
    // The second write catches what the comparison of fields does not: a value that reads back
    // equal but is then written in another form.
    read.Save(file + ".again");
    EXPECT_EQ(platform::ReadWholeFile(file + ".again"), platform::ReadWholeFile(file)) << what;
  }

  // The writable keys of the table.
  static std::vector<const ConfigKey*> WrittenKeys() {
    std::vector<const ConfigKey*> keys;
    for (const ConfigKey& key : MainConfigTable().Keys)
      if (key.Written != KeyWritten::kNever) keys.push_back(&key);
    return keys;
  }
};

// Values set in the fields: what the file can carry is written and read back
// as it was, whatever base address the process had; one value that it may
// not carry is either written and read back too, or refused by Save, which
// names its key.
TEST_F(ConfigRoundTrip, EveryKeySurvivesAWriteAndAReadOrIsRefusedByTheWriter) {
  const std::vector<const ConfigKey*> keys = WrittenKeys();
  int refused = 0;
  int carried = 0;
  // At least 60 rounds, and on until both outcomes were seen often enough:
  // which keys are spoilt depends on the seed and on the rows of the table.
  for (std::uint32_t seed = 1; seed <= 60 || ((refused <= 5 || carried <= 5) && seed <= 600); ++seed) {
    RandomTexts random(seed);
    RandomPlaces places(random, home_);
    // The base address belongs to the process and not to a Config, and reading a kBaseAddress key
    // changes it. Setting it here frees each seed from what the round before left behind, and a
    // partial or wrongly completed address would show.
    SetBaseAddress(random.Address());
    Config config;
    for (const ConfigKey* key : keys) FillRandomly(config, *key, random, places);
    const std::string what = "seed " + std::to_string(seed);
    ExpectRoundTrip(config, what);
    // An ASSERT inside ExpectRoundTrip only leaves that function, so the loop has to look for the
    // failure itself. Otherwise one fault would be reported again for the seeds that follow.
    if (HasFailure()) return;

    const ConfigKey* spoilt = keys[static_cast<std::size_t>(random.Below(static_cast<int>(keys.size())))];
    // Keys whose type has no spoilt form, such as bools and addresses, count neither as refused
    // nor as carried, which is why a seed may add to neither count.
    if (!SpoilRandomly(config, *spoilt, random)) continue;
    try {
      Config copy = config;
      copy.Save(home_.File("spoilt.Cfg"));
    } catch (const arbolet::Error& error) {
      ++refused;
      const std::string label = KeyLabel(*spoilt);
      // The refusal is text 518 with the label of the key and the reason inside it, and only two
      // reasons are allowed: 515 for a text that is too long and 516 for one that would read back
      // as another value. A different reason, or the label of another key, fails.
      EXPECT_TRUE(error.Text() == Error(518, {label, Error(515)}) || error.Text() == Error(518, {label, Error(516)}))
          << what << ": " << error.Text();
      continue;
    }
    ++carried;
    // Save accepted the value, so now it must come back unchanged; a value that is written but
    // read differently fails here.
    ExpectRoundTrip(config, what + " spoilt [" + std::string(spoilt->Section) + "] " + std::string(spoilt->Name));
    if (HasFailure()) return;
  }
  // The loop gives up after seed 600, so these fail when one of the outcomes stayed too rare for
  // the test to mean anything.
  EXPECT_GT(refused, 5);
  EXPECT_GT(carried, 5);
}

// What a line of a file or an editor may give for the key: valid and
// invalid texts of its type, and any text where the key holds texts.
// `clean` is set for a text that must be accepted.
std::string RandomValueText(const ConfigKey& key, RandomTexts& r, RandomPlaces& places, bool& clean) {
  // Gives an address in full, as net and node only, or as a point alone; the parts left out depend
  // on the base address at the time. For a text that need not be accepted it may also be "2:5020",
  // which has no node. The lambdas refer to `clean` itself, so they follow the value it has when
  // they are called and not when they are defined.
  const auto address = [&] {
    const FtnAddress a = r.Address();
    switch (r.Below(4)) {
      case 0: return a.ToText();
      case 1: return std::to_string(a.Net) + "/" + std::to_string(a.Node);
      case 2: return "." + std::to_string(a.Point);
      default:
        if (!clean && r.Coin()) return std::string("2:5020");
        return a.Point == 0 ? a.ToText() + ".0" : a.ToText();
    }
  };
  const auto text = [&](bool quotes) { return clean ? r.Text(1 + r.Length(254), quotes) : r.AnyText(); };
  const auto quoted = [&] { return SingleQuoted(clean ? QuotedFieldText(r) : r.AnyText()); };
  // Drawn before any of the lambdas is called. The cases below that set it back to false mix valid
  // and invalid texts, and then a refusal is no failure.
  clean = r.Coin();
  switch (key.Type) {
    case KeyType::kBool: clean = false; return r.Coin() ? "Yes" : (r.Coin() ? "n" : "perhaps");
    // "1e3" is a number to some readers, but not the decimal whole number that the type asks for.
    case KeyType::kInteger: clean = false; return r.Coin() ? std::to_string(RandomInteger(r)) : "1e3";
    // Gives -1 to 3, so both neighbours of the valid range 0 to 2 are offered.
    case KeyType::kChoice: clean = false; return std::to_string(r.Below(5) - 1);
    case KeyType::kAddress: case KeyType::kBaseAddress: clean = false; return address();
    case KeyType::kText: case KeyType::kPatternList: case KeyType::kCommandList: case KeyType::kSortedTextSet:
      return text(true);
    case KeyType::kDirectory:
    case KeyType::kProgramFile:
    case KeyType::kFileName: {
      // A clean name names what exists; another may name nothing, or be
      // any text.
      if (!clean && r.Coin()) return r.AnyText();
      // The name may be relative, unlike the paths of FillRandomly, so NamesAsGiven gets entries
      // that the round trip has to keep.
      const std::string name = places.Name();
      if (clean || r.Coin()) {
        if (key.Type == KeyType::kDirectory) places.MakeDirectory(name);
        if (key.Type == KeyType::kProgramFile) places.MakeFile(name);
      }
      return name;
    }
    case KeyType::kPoster:
      return text(false) + ", " + text(false) + ", " + address() + ", " + text(false) + ", " + address() + ", " +
             text(false) + (r.Coin() ? ", " + quoted() : std::string());
    case KeyType::kFinderArea:
      return text(false) + ", " + text(false) + ", " + address() + (r.Coin() ? ", " + quoted() : std::string());
    case KeyType::kLink: clean = false; return address() + ", " + quoted() + (r.Coin() ? ", Crash, Notify" : "");
    // `clean` keeps its value here, so the address is then one of the valid forms and the quoted
    // text one that the file can carry, and the whole line must be accepted.
    case KeyType::kAvail: return address() + ", " + quoted() + (r.Coin() ? ", Inactive" : "");
  }
  return {};
}

// Values set as texts, as a file or an editor gives them: each is refused
// or accepted, a text that the file can carry is always accepted, and what
// was accepted is written and read back as it was.
TEST_F(ConfigRoundTrip, ValuesSetAsTextsAreRefusedOrSurviveAWriteAndARead) {
  // The table has 59 keys, three of them only read, so 56 are left. With one to three offers each
  // over 60 seeds that makes between 3360 and 10080 texts, well above the two counts asked for at
  // the end.
  const std::vector<const ConfigKey*> keys = WrittenKeys();
  int refused = 0;
  int accepted = 0;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    RandomTexts random(seed);
    RandomPlaces places(random, home_);
    SetBaseAddress(random.Address());
    Config config;
    const std::string what = "seed " + std::to_string(seed);
    for (const ConfigKey* key : keys) {
      const int offers = 1 + random.Below(3);
      // For a key with one value a later accepted offer replaces the earlier one, and for a list
      // it adds an item. A refused offer leaves the field alone, so the configuration holds only
      // accepted values when it is saved.
      for (int i = 0; i < offers; ++i) {
        bool clean = false;
        const std::string text = RandomValueText(*key, random, places, clean);
        try {
          SetKeyValue(config, *key, text);
          ++accepted;
        } catch (const arbolet::Error& error) {
          ++refused;
          // Refusing is right only for a text that was not marked as one the file can carry.
          EXPECT_FALSE(clean) << what << " [" << key->Section << "] " << key->Name << " refused " << text << ": "
                              << error.Text();
        }
      }
    }
    // Runs once per seed, after all the keys are set, so values that were accepted one by one must
    // also stand together in one file.
    ExpectRoundTrip(config, what);
    if (HasFailure()) return;
  }
  // Keeps the test from passing without having tried much, for instance if SetKeyValue refused
  // nearly everything or accepted any text.
  EXPECT_GT(refused, 100);
  EXPECT_GT(accepted, 1000);
}

}  // namespace
}  // namespace arbolet
