#include "config/config_keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>

#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/test_support.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;

constexpr KeyDefault Bool(bool value) { return KeyDefault(std::in_place_type<bool>, value); }
constexpr KeyDefault Number(int value) { return KeyDefault(std::in_place_type<int>, value); }
constexpr KeyDefault NoItems() { return KeyDefault(std::in_place_type<std::span<const std::string_view>>); }

TEST(ConfigKeys, TheProgramsTableIsSound) { EXPECT_EQ(TableProblem(MainConfigTable()), std::nullopt); }

// A small sound table and, row by row, what breaks it.
TEST(ConfigKeys, UnsoundTablesAreNamedWithSectionAndKey) {
  static constexpr std::string_view kTwo[] = {"a", "b"};
  const std::vector<ConfigSection> sections = {
      {"Keys", SectionBody::kKeywords, SectionWritten::kAlways},
      {"Items", SectionBody::kItems, SectionWritten::kWhenNotEmpty},
  };
  const ConfigKey flag{"Flag", "Keys", KeyType::kBool, &Config::Force, Bool(true), KeyWritten::kAlways};
  const ConfigKey items{"", "Items", KeyType::kPatternList, &Config::Forget, NoItems(), KeyWritten::kEachItem};
  ASSERT_EQ(TableProblem({sections, std::vector<ConfigKey>{flag, items}}), std::nullopt);

  struct Case {
    ConfigKey Extra;
    std::string Problem;
  };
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
  for (const Case& c : cases) {
    const std::vector<ConfigKey> keys = {flag, items, c.Extra};
    EXPECT_EQ(TableProblem({sections, keys}), c.Problem) << c.Problem;
  }

  std::vector<ConfigSection> twice = sections;
  twice.push_back({"keys", SectionBody::kKeywords, SectionWritten::kAlways});
  EXPECT_EQ(TableProblem({twice, std::vector<ConfigKey>{flag, items}}), "[keys]: the section is named twice");
  EXPECT_EQ(TableProblem({sections, std::vector<ConfigKey>{flag}}), "[Items]: an item section has no row");
}

// The keys of the file as its sysops know them, written out here apart
// from the table.
TEST(ConfigKeys, ListingGivesEveryKeyWithItsSectionTypeAndNewFileValue) {
  using enum KeyWritten;
  struct Expected {
    std::string_view Section;
    std::string_view Name;
    std::string_view Type;
    std::vector<std::string> Default;
    KeyWritten Written;
  };
  const std::string p = "<program directory>/";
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
  ASSERT_EQ(listed.size(), std::size(expected));
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const Expected& e = expected[i];
    const KeyListing& key = listed[i];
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
  EXPECT_EQ(FindSection(table, "files.BBS")->Name, "Files.Bbs");
  EXPECT_EQ(FindSection(table, "Files"), nullptr);
  ASSERT_NE(FindKey(table, "FileEcho", "robot"), nullptr);
  EXPECT_TRUE(FindKey(table, "FileEcho", "robot")->Field == KeyField(&Config::Robots));
  EXPECT_TRUE(FindKey(table, "Finder", "ROBOT")->Field == KeyField(&Config::FinderRobots));
  EXPECT_EQ(FindKey(table, "FTN", "Robot"), nullptr);
  EXPECT_TRUE(FindKey(table, "Links", "")->Field == KeyField(&Config::Links));
  for (const ConfigSection& section : table.Sections) EXPECT_EQ(FindKey(table, section.Name, "TempPath"), nullptr);
}

class ConfigKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    setenv("ARBOLET_HOME", home_.Path().c_str(), 1);
    SetBaseAddress({});
  }
  void TearDown() override {
    unsetenv("ARBOLET_HOME");
    SetBaseAddress({});
  }

  std::string Error(int number, std::initializer_list<FormatArg> args = {}) { return FormatText(number, args); }

  // "! arbolet.Cfg (n) message" followed by "> line".
  void ExpectLineError(int line_number, const std::string& message, const std::string& line) {
    const std::string head =
        "! " + home_.File("arbolet.Cfg") + " (" + std::to_string(line_number) + ") " + message;
    EXPECT_TRUE(log_.Has(head.substr(0, 255))) << head;
    // The log cuts its lines to 255 characters.
    EXPECT_TRUE(log_.Has(("> " + line).substr(0, 255))) << line;
  }

  TempDir home_;
  TestLog log_;
};

// The program's table with two keys of this test's own, held in fields
// that the file does not carry: a switch in Files.Bbs between BAK_Level and
// DropMissing, held in Force, and a directory at the end of FTN, held in
// TempPath.
class ExtendedTable {
 public:
  ExtendedTable() {
    for (const ConfigKey& key : MainConfigTable().Keys) {
      keys_.push_back(key);
      if (key.Name == "BAK_Level")
        keys_.push_back({"ForceScan", "Files.Bbs", KeyType::kBool, &Config::Force, Bool(true), KeyWritten::kAlways});
      if (key.Name == "PktPassword")
        keys_.push_back({"ScratchPath", "FTN", KeyType::kDirectory, &Config::TempPath,
                         InProgramDirectory{"fido/scratch", PlaceMade::kDirectory}, KeyWritten::kUnlessEmpty});
    }
    table_ = {MainConfigTable().Sections, keys_};
  }
  const ConfigTable& table() const { return table_; }

 private:
  std::vector<ConfigKey> keys_;
  ConfigTable table_;
};

// Index of the listed key, or -1.
int ListedAt(const std::vector<KeyListing>& listed, std::string_view section, std::string_view name) {
  for (std::size_t i = 0; i < listed.size(); ++i)
    if (listed[i].Section == section && listed[i].Name == name) return static_cast<int>(i);
  return -1;
}

TEST_F(ConfigKeysTest, AddedKeysAreReadWrittenBackAndListed) {
  const ExtendedTable extended;
  ASSERT_EQ(TableProblem(extended.table()), std::nullopt);
  home_.Write("scratch dir/.keep", "");
  const std::string scratch = home_.File("scratch dir");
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
  const std::string force_line = "ForceScan        Yes\r\n";
  const std::string scratch_line = "ScratchPath      " + scratch + "\r\n";
  EXPECT_NE(written.find("BAK_Level        2\r\n" + force_line + "DropMissing      No\r\n"), std::string::npos)
      << written;
  EXPECT_NE(written.find("UTC              0\r\n" + scratch_line + "\r\n[FileEcho]\r\n"), std::string::npos)
      << written;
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
  ASSERT_GE(force, 0);
  EXPECT_EQ(force, ListedAt(listed, "Files.Bbs", "BAK_Level") + 1);
  EXPECT_EQ(listed[force].Type, "bool");
  EXPECT_EQ(listed[force].Default, std::vector<std::string>{"Yes"});
  EXPECT_EQ(listed[force].Written, KeyWritten::kAlways);
  const int path = ListedAt(listed, "FTN", "ScratchPath");
  ASSERT_GE(path, 0);
  EXPECT_EQ(listed[path].Type, "directory");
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
  EXPECT_EQ(config.TempPath, before);

  Config own;
  own.Load(home_.Write("arbolet.Cfg", "[Files.Bbs]\nForceScan Yes\n[FTN]\nScratchPath " + home_.Path() + "\n"));
  ExpectLineError(2, Error(752), "ForceScan Yes");
  ExpectLineError(4, Error(752), "ScratchPath " + home_.Path());
  EXPECT_FALSE(own.Force);
  EXPECT_EQ(own.TempPath, before);
}

TEST_F(ConfigKeysTest, AddedKeysTakeTheirNewFileValues) {
  const ExtendedTable extended;
  home_.Write("AllFiles.Scr", "");
  home_.Write("NewFiles.Scr", "");
  Config config;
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

// Values of every type in the forms the file can carry: no ";" (a comment
// starts there), no control characters, no blanks at the ends of what is
// trimmed, no "," in unquoted record fields, no leading quote where a
// quote would open a quoted field, no item that looks like a header.
class RandomValues {
 public:
  RandomValues(std::uint32_t seed, const TempDir& dir) : random_(seed), dir_(dir) {}

  int Below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random_); }
  bool Coin() { return Below(2) == 0; }

  // 0..max characters; any of them may be a quote, a blank inside, ">" or
  // CP866 Cyrillic.
  std::string Text(int max, std::string_view forbidden = "") {
    static constexpr std::string_view kPool =
        "abzABZ09 _-.*?!@#$%^&()+=<>/\\'\"[]{}|~`,:\x80\x8f\x9f\xa0\xaf\xe0\xef\xf0\xf1\xfc";
    std::string text;
    const int length = Below(max + 1);
    while (static_cast<int>(text.size()) < length) {
      const char c = kPool[static_cast<std::size_t>(Below(static_cast<int>(kPool.size())))];
      if (forbidden.find(c) == std::string_view::npos) text += c;
    }
    return text;
  }
  // 1..max characters, trimmed, not opening with a quote or a bracket.
  std::string Word(int max, std::string_view forbidden = "") {
    std::string text = Text(max - 1, forbidden);
    while (!text.empty() && (text.back() == ' ')) text.pop_back();
    if (text.empty() || text.front() == ' ' || text.front() == '\'' || text.front() == '"' || text.front() == '[')
      text.insert(0, "w");
    return text;
  }
  std::string MaybeWord(int max) { return Coin() ? std::string() : Word(max); }

  FtnAddress Address() {
    const auto number = [&] { return static_cast<std::uint16_t>(Below(65536)); };
    return {number(), number(), number(), Coin() ? std::uint16_t(0) : number()};
  }

  int Integer() {
    switch (Below(4)) {
      case 0: return std::numeric_limits<int>::min();
      case 1: return std::numeric_limits<int>::max();
      default: return std::uniform_int_distribution<int>()(random_);
    }
  }

  // An existing directory or file under a random name; sometimes none.
  std::string Directory() {
    if (Coin()) return {};
    const std::string path = dir_.File("d" + std::to_string(++made_) + Word(20, "/"));
    platform::CreateDirectories(path);
    return path;
  }
  std::string File() {
    if (Coin()) return {};
    const std::string path = dir_.File("f" + std::to_string(++made_) + Word(20, "/"));
    platform::ReplaceFileContents(path, "");
    return path;
  }

  PostRequest Request() {
    PostRequest request;
    request.Area = Word(12, ",");
    request.From = Word(12, ",");
    request.Orig = Address();
    request.To = Word(12, ",");
    request.Dest = Address();
    request.Subject = Word(20, ",");
    request.Script = Text(20);
    return request;
  }

 private:
  std::mt19937 random_;
  const TempDir& dir_;
  int made_ = 0;
};

void FillRandomly(Config& c, const ConfigKey& key, RandomValues& r) {
  const int count = r.Below(4);
  switch (key.Type) {
    case KeyType::kBool: FieldOf<bool>(c, key) = r.Coin(); break;
    case KeyType::kInteger: FieldOf<int>(c, key) = r.Integer(); break;
    case KeyType::kChoice: FieldOf<std::uint8_t>(c, key) = static_cast<std::uint8_t>(r.Below(3)); break;
    case KeyType::kText: FieldOf<std::string>(c, key) = r.MaybeWord(120); break;
    case KeyType::kDirectory: FieldOf<std::string>(c, key) = r.Directory(); break;
    case KeyType::kProgramFile: FieldOf<std::string>(c, key) = r.File(); break;
    case KeyType::kFileName: FieldOf<std::string>(c, key) = r.Coin() ? std::string() : "/" + r.Word(120); break;
    case KeyType::kAddress: FieldOf<FtnAddress>(c, key) = r.Address(); break;
    // Addresses are written without a zero point, which reads as the point
    // of the base address: the node's own address has none.
    case KeyType::kBaseAddress:
      FieldOf<FtnAddress>(c, key) = r.Address();
      FieldOf<FtnAddress>(c, key).Point = 0;
      break;
    case KeyType::kPatternList:
    case KeyType::kCommandList:
      for (int i = 0; i < count; ++i) FieldOf<std::vector<std::string>>(c, key).push_back(r.Word(80));
      break;
    case KeyType::kSortedTextSet:
      for (int i = 0; i < count; ++i) FieldOf<SortedTextSet>(c, key).insert(r.Word(80));
      break;
    case KeyType::kPoster:
    case KeyType::kFinderArea:
      for (int i = 0; i < count; ++i) FieldOf<std::vector<PostRequest>>(c, key).push_back(r.Request());
      break;
    case KeyType::kLink:
      for (int i = 0; i < count; ++i) {
        const Link link{r.Address(), static_cast<std::uint8_t>(r.Below(16)), static_cast<std::uint8_t>(r.Below(5)),
                        r.Text(20)};
        InsertLink(FieldOf<std::vector<Link>>(c, key), link);
      }
      break;
    case KeyType::kAvail:
      for (int i = 0; i < count; ++i) {
        AvailEntry entry;
        entry.Address = r.Address();
        entry.Inactive = r.Coin();
        entry.FileName = r.Text(30);
        FieldOf<std::vector<AvailEntry>>(c, key).push_back(std::move(entry));
      }
      break;
  }
}

// The values the file carries of the key, as one text per value.
std::vector<std::string> Carried(const Config& c, const ConfigKey& key) {
  const auto address = [](const FtnAddress& a) { return a.ToText(); };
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

TEST_F(ConfigKeysTest, EveryKeySurvivesAWriteAndARead) {
  const ConfigTable& table = MainConfigTable();
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    RandomValues random(seed, home_);
    Config written;
    for (const ConfigKey& key : table.Keys)
      if (key.Written != KeyWritten::kNever) FillRandomly(written, key, random);
    const std::string file = home_.File("round" + std::to_string(seed) + ".Cfg");
    written.Save(file);

    SetBaseAddress({});
    Config read;
    read.Load(file);
    ASSERT_FALSE(log_.log().HasWarnings()) << "seed " << seed << ":\n" << platform::ReadWholeFile(file);
    for (const ConfigKey& key : table.Keys) {
      if (key.Written == KeyWritten::kNever) continue;
      EXPECT_EQ(Carried(read, key), Carried(written, key))
          << "seed " << seed << " [" << key.Section << "] " << key.Name;
    }
    read.Save(file + ".again");
    EXPECT_EQ(platform::ReadWholeFile(file + ".again"), platform::ReadWholeFile(file)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace arbolet
