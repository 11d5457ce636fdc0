// The library source against a fake library: which names are description
// files for which format, when an archive counts as handled, what is logged,
// and that the found line of each library comes once a run.

#include "filebase/description_sources.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "filebase/file_entry_operations.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using testing_support::TestLog;

// The "* " in front is how a level 3 line appears in the captured log; "  " stands for level 1 and
// "? " for level 4. The name in the text is what FakeLibrary::Name() returns.
const std::string kZipFound = "* " + std::string("Архивы .zip читает библиотека fake 1.0"_oem);
const std::string kRarFound = "* " + std::string("Архивы .rar читает библиотека fake 1.0"_oem);

// The sources log only the file-name part, so for a stored "SUB\FILE_ID.DIZ" the name to pass here
// is "FILE_ID.DIZ".
std::string TakenFrom(const std::string& name) {
  return "  " + std::string("Описание взято из файла "_oem) + name;
}

// The lines logged, without the found lines of the libraries.
std::vector<std::string> Logged(const TestLog& log) {
  // A found line depends on which formats earlier cases of the same test have loaded, so a loop
  // over cases can only compare what is left without it.
  std::vector<std::string> lines;
  for (const std::string& line : log.Lines())
    if (line != kZipFound && line != kRarFound) lines.push_back(line);
  return lines;
}

// An archive library whose archives are what the test says.
class FakeLibrary final : public ArchiveLibrary {
 public:
  struct Entry {
    std::string Name;
    std::string Data;
    // Any value but 0 makes the source give up the entry, although Data is handed over all the
    // same.
    std::int32_t ReadResult = 0;
  };

  bool Loads = true;
  bool Opens = true;
  std::vector<Entry> Entries;
  // Next() reports the archive damaged at this position instead of an entry.
  std::optional<std::size_t> DamagedAt;

  // Counts failed loads too, which is how a test tells a retry from a remembered success.
  int LoadCalls = 0;
  // Paths are recorded before Opens is looked at, so an archive that is refused still shows up
  // here.
  std::vector<std::string> Opened;
  std::vector<std::size_t> Limits;

  std::string Name() const override { return "fake 1.0"; }
  // The format is ignored: Loads answers for .zip and .rar alike, and keeping the two apart is
  // left to the code under test.
  bool Load(LibraryFormat) override {
    ++LoadCalls;
    return Loads;
  }
  std::unique_ptr<LibraryArchive> Open(std::string_view path, LibraryFormat) override {
    Opened.emplace_back(path);
    if (!Opens) return nullptr;
    return std::make_unique<Archive>(*this);
  }

 private:
  // Keeps a reference to the library instead of a copy of its entries, so the library must outlive
  // it. Each Open makes a new one, which starts again at the first entry.
  class Archive final : public LibraryArchive {
   public:
    explicit Archive(FakeLibrary& library) : library_(library) {}
    LibraryStep Next() override {
      // current_ stays on the entry just reported, because Read has to unpack that one; next_ is
      // already one ahead. The first call gives current_ 0 and next_ 1.
      current_ = next_++;
      // An unset DamagedAt equals no position. The check comes before the one for the end, so
      // position 0 is damaged even in an archive without entries.
      if (library_.DamagedAt == current_) return {LibraryStep::kDamaged, {}};
      if (current_ >= library_.Entries.size()) return {LibraryStep::kEnd, {}};
      return {LibraryStep::kEntry, library_.Entries[current_].Name};
    }
    std::int32_t Read(std::size_t limit, std::string& data) override {
      library_.Limits.push_back(limit);
      // at() throws when the walk has passed the last entry, where plain indexing would read
      // beyond the vector.
      const Entry& entry = library_.Entries.at(current_);
      data = entry.Data.substr(0, limit);
      return entry.ReadResult;
    }

   private:
    FakeLibrary& library_;
    std::size_t current_ = 0;
    std::size_t next_ = 0;
  };
};

class LibrarySourceTest : public ::testing::Test {
 protected:
  // The order matters little, but all of it is needed: log texts come from the catalogue, the
  // entry operations use the current configuration, and the record of loaded libraries is a static
  // that would carry over from the test before.
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    SetCurrentConfig(&config_);
    config_.DIZ = {"FILE_ID.DIZ"};
    ReleaseArchiveLibraries();
  }
  // config_ goes with the fixture, so the current configuration must not keep pointing to it.
  void TearDown() override {
    ReleaseArchiveLibraries();
    SetCurrentConfig(nullptr);
  }

  // Runs the library source on a file of that name; the entry is kept in
  // entry_.
  bool Describe(const std::string& file_name) {
    // A new entry for each call, so lines loaded by an earlier one cannot pass for a result of
    // this one. The path under /area need not exist: the fake only records it.
    entry_ = NewEntry(file_name);
    return DescribeFromLibrary(config_, library_, "/area/" + file_name, *entry_);
  }

  Config config_;
  TestLog log_;
  FakeLibrary library_;
  std::unique_ptr<FileEntry> entry_;
};

// Four archives in two formats make two loads. After the release the .zip library counts as not
// found, so e.zip loads it and logs its line a second time.
TEST_F(LibrarySourceTest, EachLibraryIsFoundOnceARun) {
  library_.Entries = {{"FILE_ID.DIZ", "text"}};
  EXPECT_TRUE(Describe("a.zip"));
  EXPECT_TRUE(Describe("b.zip"));
  EXPECT_TRUE(Describe("c.rar"));
  EXPECT_TRUE(Describe("d.rar"));
  EXPECT_EQ(library_.LoadCalls, 2);
  ReleaseArchiveLibraries();
  EXPECT_TRUE(Describe("e.zip"));
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{kZipFound, TakenFrom("FILE_ID.DIZ"), TakenFrom("FILE_ID.DIZ"),
                                      kRarFound, TakenFrom("FILE_ID.DIZ"), TakenFrom("FILE_ID.DIZ"),
                                      kZipFound, TakenFrom("FILE_ID.DIZ")}));
}

// LoadLibrary remembers only success. Two failures and one success make three loads, the failures
// log nothing, and no archive is opened until a load succeeds.
TEST_F(LibrarySourceTest, ALibraryThatDoesNotLoadIsTriedAgainNextTime) {
  library_.Entries = {{"FILE_ID.DIZ", "text"}};
  library_.Loads = false;
  EXPECT_FALSE(Describe("a.zip"));
  EXPECT_FALSE(Describe("b.zip"));
  EXPECT_TRUE(library_.Opened.empty());
  library_.Loads = true;
  EXPECT_TRUE(Describe("c.zip"));
  EXPECT_EQ(library_.LoadCalls, 3);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{kZipFound, TakenFrom("FILE_ID.DIZ")}));
}

// Only the part from the last dot counts: "a.zip.bak" gives ".bak", "a." gives ".", and "zip" has
// no dot at all.
TEST_F(LibrarySourceTest, OnlyZipAndRarNamesGoToTheLibrary) {
  library_.Entries = {{"FILE_ID.DIZ", "text"}};
  struct Case {
    const char* Name;
    bool Handled;
  };
  for (const Case& test :
       {Case{"a.zip", true}, Case{"A.ZIP", true}, Case{"a.RaR", true}, Case{"a.arj", false},
        Case{"zip", false}, Case{"a.zip.bak", false}, Case{"a.zipx", false}, Case{"a.", false}})
    EXPECT_EQ(Describe(test.Name), test.Handled) << test.Name;
  // The other names never reached the library; the paths that did keep their letter case.
  EXPECT_EQ(library_.Opened,
            (std::vector<std::string>{"/area/a.zip", "/area/A.ZIP", "/area/a.RaR"}));
}

TEST_F(LibrarySourceTest, ZipMatchesTheStoredNameRarTheNameWithoutItsDirectory) {
  config_.DIZ = {"FILE_ID.DIZ", "INFO/*.TXT"};
  struct Case {
    const char* Archive;
    const char* Stored;
    const char* Logged;  // null: not a description file
  };
  const Case cases[] = {
      {"a.zip", "FILE_ID.DIZ", "FILE_ID.DIZ"},     {"a.zip", "file_id.diz", "file_id.diz"},
      {"a.zip", "SUB/FILE_ID.DIZ", nullptr},       {"a.zip", "SUB\\FILE_ID.DIZ", nullptr},
      {"a.zip", "info/read.txt", "read.txt"},      {"a.zip", "read.txt", nullptr},
      {"a.rar", "FILE_ID.DIZ", "FILE_ID.DIZ"},     {"a.rar", "SUB\\FILE_ID.DIZ", "FILE_ID.DIZ"},
      {"a.rar", "SUB/file_id.diz", "file_id.diz"}, {"a.rar", "..\\..\\FILE_ID.DIZ", "FILE_ID.DIZ"},
      {"a.rar", "INFO\\READ.TXT", nullptr},        {"a.rar", "SUB\\", nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.Archive) + " " + test.Stored);
    TestLog log;
    // The README in front makes the walk go past an entry that does not match, and gives the .zip
    // a readable first entry, so each case counts as handled whatever the second name is.
    library_.Entries = {{"README.TXT", "not this"}, {test.Stored, "Found it"}};
    EXPECT_TRUE(Describe(test.Archive));
    if (test.Logged) {
      EXPECT_EQ(entry_->Lines, std::vector<std::string>{"Found it"});
      EXPECT_TRUE(log.Has(TakenFrom(test.Logged)));
    } else {
      EXPECT_TRUE(entry_->Lines.empty());
      EXPECT_TRUE(Logged(log).empty());
    }
  }
}

// Both walks return after the first match, so a later entry of the same name neither replaces the
// text nor adds to it.
TEST_F(LibrarySourceTest, TheFirstDescriptionFileIsTaken) {
  library_.Entries = {{"FILE_ID.DIZ", "first"}, {"FILE_ID.DIZ", "second"}};
  for (const char* name : {"a.zip", "a.rar"}) {
    EXPECT_TRUE(Describe(name));
    EXPECT_EQ(entry_->Lines, std::vector<std::string>{"first"}) << name;
  }
}

// A line with a bad string goes as a whole, blank lines at either end and trailing blanks go too,
// but the indent of "  Great tool" stays. When nothing is left, the entry gets the default
// description instead of no lines.
TEST_F(LibrarySourceTest, TheDescriptionIsFilteredAndTidied) {
  config_.BadStrings = {"http://"};
  library_.Entries = {
      {"FILE_ID.DIZ", "\r\n\r\n  Great tool   \r\nsee http://spam\nversion 2\r\n\r\n"}};
  EXPECT_TRUE(Describe("a.zip"));
  EXPECT_EQ(entry_->Lines, (std::vector<std::string>{"  Great tool", "version 2"}));

  library_.Entries = {{"FILE_ID.DIZ", "\r\nhttp://only spam\r\n"}};
  EXPECT_TRUE(Describe("a.rar"));
  EXPECT_EQ(entry_->Lines, std::vector<std::string>{std::string(kDefaultDescription)});
}

// The limit is the one handed to Read, so it holds while unpacking and not just for the text kept
// afterwards.
TEST_F(LibrarySourceTest, EitherLibraryUnpacksSixteenKilobytesAtMost) {
  library_.Entries = {{"FILE_ID.DIZ", "text"}};
  Describe("a.zip");
  Describe("a.rar");
  EXPECT_EQ(library_.Limits, (std::vector<std::size_t>{16384, 16384}));
}

// The first Next() decides: anything but an entry returns false and leaves the file to the next
// source. Damage at position 1 comes after that decision, so it ends the loop but the answer stays
// true, and the FILE_ID.DIZ behind it is not reached.
TEST_F(LibrarySourceTest, AZipIsHandledWhenItsFirstEntryCanBeRead) {
  struct Case {
    const char* What;
    bool Opens;
    std::vector<FakeLibrary::Entry> Entries;
    std::optional<std::size_t> DamagedAt;
    bool Handled;
  };
  const Case cases[] = {
      {"cannot be opened", false, {{"FILE_ID.DIZ", "x"}}, std::nullopt, false},
      {"has no entries", true, {}, std::nullopt, false},
      {"first header damaged", true, {{"FILE_ID.DIZ", "x"}}, 0, false},
      {"second header damaged", true, {{"README", "x"}, {"FILE_ID.DIZ", "x"}}, 1, true},
      {"no description file", true, {{"README", "x"}}, std::nullopt, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.What);
    library_.Opens = test.Opens;
    library_.Entries = test.Entries;
    library_.DamagedAt = test.DamagedAt;
    TestLog log;
    EXPECT_EQ(Describe("a.zip"), test.Handled);
    EXPECT_TRUE(entry_->Lines.empty());
    // A damaged zip directory ends the walk quietly.
    EXPECT_TRUE(Logged(log).empty());
  }
}

// Unlike a .zip, a .rar without entries is handled, since opening it is enough. The found line
// comes before the warning because the library is loaded before the archive is opened.
TEST_F(LibrarySourceTest, ARarIsHandledWhenItOpens) {
  library_.Opens = false;
  EXPECT_FALSE(Describe("a.rar"));
  library_.Opens = true;
  EXPECT_TRUE(Describe("b.rar"));  // no entries at all
  EXPECT_TRUE(entry_->Lines.empty());
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{
                kRarFound, "? " + std::string("Библиотека fake 1.0 не может открыть архив /area/a.rar"_oem)}));
}

// The walk raises the damage as an Error, which the guard inside DescribeFromRar logs; the
// function then still returns true.
TEST_F(LibrarySourceTest, ADamagedRarIsLoggedAndHandled) {
  library_.Entries = {{"README", "x"}, {"FILE_ID.DIZ", "x"}};
  library_.DamagedAt = 1;
  EXPECT_TRUE(Describe("a.rar"));
  EXPECT_TRUE(entry_->Lines.empty());
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{
                kRarFound, "? " + std::string("Библиотека fake 1.0: данные архива /area/a.rar повреждены"_oem)}));
}

// The fake hands over "half of it" together with the result -25. TakeEntry raises before it loads
// the data, so the partial text stays out of the entry, and the line saying where the description
// was taken from is not logged either.
TEST_F(LibrarySourceTest, AnEntryThatCannotBeUnpackedIsLoggedWithTheResult) {
  for (const char* name : {"a.zip", "a.rar"}) {
    SCOPED_TRACE(name);
    library_.Entries = {{"FILE_ID.DIZ", "half of it", -25}};
    TestLog log;
    EXPECT_TRUE(Describe(name));
    EXPECT_TRUE(entry_->Lines.empty());
    EXPECT_TRUE(log.Has("? " + std::string("Ошибка библиотеки fake 1.0 в архиве /area/"_oem) + name +
                        std::string(", код -25"_oem)));
    EXPECT_FALSE(log.Has(TakenFrom("FILE_ID.DIZ")));
  }
}

}  // namespace
}  // namespace arbolet
