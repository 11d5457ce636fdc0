// The archive library on real archives: zips made by zip, RAR 2.9 and RAR 5
// archives built byte by byte, and files it must refuse.

#include "filebase/archive_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filebase/describe_test_support.h"
#include "filebase/filebase_test_support.h"
#include "shell/test_support.h"

namespace arbolet {
namespace {

using testing_support::TempDir;

// Runs the process-wide archive library on real files in a temporary directory, some made by the
// zip program and others built in memory. WalkAll gathers the names and how the walk ended;
// ReadNamed walks to one entry and unpacks it. A walk only moves forward, so a test that wants
// both the list and the contents opens the archive a second time. Tests that need zip are skipped
// where it is not installed.
struct Walk {
  std::vector<std::string> Names;
  LibraryStep::Kind End = LibraryStep::kEnd;
};

// The loop has no condition of its own: it returns at the first step that is not an entry, be it
// the end or damage. The archive is used up afterwards.
Walk WalkAll(LibraryArchive& archive) {
  Walk walk;
  for (LibraryStep step = archive.Next();; step = archive.Next()) {
    if (step.Step != LibraryStep::kEntry) {
      walk.End = step.Step;
      return walk;
    }
    walk.Names.push_back(step.Name);
  }
}

// The contents of the first entry named `name`, as Read gives them.
std::string ReadNamed(LibraryArchive& archive, const std::string& name, std::size_t limit,
                      std::int32_t* result = nullptr) {
  for (LibraryStep step = archive.Next(); step.Step == LibraryStep::kEntry; step = archive.Next()) {
    if (step.Name != name) continue;
    std::string data;
    const std::int32_t got = archive.Read(limit, data);
    // Set only when the entry was found. Callers therefore start with a value that their check
    // refuses, 1 where 0 is expected and 0 where a negative result is, so a result left unset
    // fails too.
    if (result) *result = got;
    return data;
  }
  ADD_FAILURE() << name << " not in the archive";
  return {};
}

TEST(ArchiveLibraryName, IsTheLibraryReallyUsedWithItsVersion) {
  const std::string name = SystemArchiveLibrary().Name();
  EXPECT_EQ(name.rfind("libarchive ", 0), 0u) << name;
  EXPECT_GT(name.size(), std::string("libarchive ").size());
  EXPECT_EQ(name.find("DLL"), std::string::npos);
}

// GoogleTest builds a new fixture object for each test, so each has its own directory, while the
// library behind the reference is shared by them all.
class ArchiveLibraryTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteBytes(dir_.File(name), bytes);
    return dir_.File(name);
  }
  // A zip made by zip of the files given, entered in that order.
  std::string Zip(const std::vector<StoredFile>& files,
                  const std::vector<std::string>& options = {}) {
    // An empty path tells the caller that zip is missing, and the caller then skips its test.
    if (!ToolInstalled("zip")) return {};
    std::vector<std::string> arguments = options;
    arguments.push_back("-q");
    arguments.push_back(dir_.File("made.zip"));
    for (const auto& [name, contents] : files) {
      // The files go below "in", where zip also runs, so the names are stored relative to it and
      // the archive lies outside. Call this once per test: zip adds to a made.zip that already
      // exists.
      WriteFixtureFile(dir_.File("in"), name, contents);
      arguments.push_back(name);
    }
    EXPECT_EQ(RunIn(dir_.File("in"), "zip", arguments), 0);
    return dir_.File("made.zip");
  }

  ArchiveLibrary& library_ = SystemArchiveLibrary();
  TempDir dir_;
};

TEST_F(ArchiveLibraryTest, ZipNamesAreStoredWithTheirDirectories) {
  const std::string zip = Zip({{"README.TXT", "read me\r\n"}, {"sub/FILE_ID.DIZ", "in sub\r\n"}});
  if (zip.empty()) ARBOLET_SKIP_WITHOUT_PEER("zip");
  ASSERT_TRUE(library_.Load(LibraryFormat::kZip));
  auto archive = library_.Open(zip, LibraryFormat::kZip);
  ASSERT_TRUE(archive);
  const Walk walk = WalkAll(*archive);
  EXPECT_EQ(walk.Names, (std::vector<std::string>{"README.TXT", "sub/FILE_ID.DIZ"}));
  EXPECT_EQ(walk.End, LibraryStep::kEnd);

  archive = library_.Open(zip, LibraryFormat::kZip);
  EXPECT_EQ(ReadNamed(*archive, "sub/FILE_ID.DIZ", 16384), "in sub\r\n");
}

TEST_F(ArchiveLibraryTest, ReadStopsAtTheLimit) {
  const std::string big(40000, 'x');
  const std::string zip = Zip({{"FILE_ID.DIZ", big}});  // deflated by zip
  if (zip.empty()) ARBOLET_SKIP_WITHOUT_PEER("zip");
  // A limit of 1 asks for a single byte, 16384 takes four blocks of 4096, and 100000 lies beyond
  // the 40000 bytes, where substr likewise gives just what there is. Stopping at the limit is no
  // failure, so the result is 0 each time.
  for (std::size_t limit : {std::size_t{1}, std::size_t{16384}, std::size_t{100000}}) {
    auto archive = library_.Open(zip, LibraryFormat::kZip);
    std::int32_t result = 1;
    EXPECT_EQ(ReadNamed(*archive, "FILE_ID.DIZ", limit, &result), big.substr(0, limit)) << limit;
    EXPECT_EQ(result, 0);
  }
}

TEST_F(ArchiveLibraryTest, StoredNamesComeBackAsStored) {
  const std::string zip = Write(
      "odd.zip", ZipArchive({{"../FILE_ID.DIZ", "up\r\n"}, {"/etc/FILE_ID.DIZ", "root\r\n"}}));
  auto archive = library_.Open(zip, LibraryFormat::kZip);
  ASSERT_TRUE(archive);
  EXPECT_EQ(WalkAll(*archive).Names,
            (std::vector<std::string>{"../FILE_ID.DIZ", "/etc/FILE_ID.DIZ"}));
  archive = library_.Open(zip, LibraryFormat::kZip);
  EXPECT_EQ(ReadNamed(*archive, "/etc/FILE_ID.DIZ", 100), "root\r\n");
}

TEST_F(ArchiveLibraryTest, ReadsRarOfBothGenerations) {
  const std::vector<StoredFile> files = {{"README.TXT", "read me\r\n"},
                                         {"SUB\\FILE_ID.DIZ", "Line one\r\nLine two\r\n"}};
  struct Case {
    const char* Kind;
    std::string Bytes;
  };
  for (const Case& test :
       {Case{"RAR 2.9", Rar4Archive(files)}, Case{"RAR 5", Rar5Archive(files)}}) {
    SCOPED_TRACE(test.Kind);
    // Both rounds write the same file. The archive of the first round is destroyed at the end of
    // the loop body, so its mapping is gone before the file is written again.
    const std::string rar = Write("test.rar", test.Bytes);
    ASSERT_TRUE(library_.Load(LibraryFormat::kRar));
    auto archive = library_.Open(rar, LibraryFormat::kRar);
    ASSERT_TRUE(archive);
    const Walk walk = WalkAll(*archive);
    ASSERT_EQ(walk.Names.size(), 2u);
    EXPECT_EQ(walk.Names[0], "README.TXT");
    // Whatever separator the library shows, the name part is the same.
    EXPECT_TRUE(walk.Names[1] == "SUB\\FILE_ID.DIZ" || walk.Names[1] == "SUB/FILE_ID.DIZ")
        << walk.Names[1];
    EXPECT_EQ(walk.End, LibraryStep::kEnd);

    archive = library_.Open(rar, LibraryFormat::kRar);
    std::int32_t result = 1;
    EXPECT_EQ(ReadNamed(*archive, walk.Names[1], 1 << 20, &result), "Line one\r\nLine two\r\n");
    EXPECT_EQ(result, 0);
  }
}

TEST_F(ArchiveLibraryTest, AFileHeaderThatFailsItsCheckIsDamaged) {
  std::string bytes = Rar4Archive({{"FILE_ID.DIZ", "text\r\n"}});
  const std::size_t name = bytes.find("FILE_ID");
  bytes[name] = 'X';  // the header's checksum no longer fits
  auto archive = library_.Open(Write("bad.rar", bytes), LibraryFormat::kRar);
  // Opening still succeeds, since the format is recognised; the damage shows at the first call of
  // Next.
  ASSERT_TRUE(archive);
  const Walk walk = WalkAll(*archive);
  EXPECT_TRUE(walk.Names.empty());
  EXPECT_EQ(walk.End, LibraryStep::kDamaged);
}

TEST_F(ArchiveLibraryTest, DataThatFailsItsCheckCannotBeRead) {
  std::string bytes = ZipArchive({{"FILE_ID.DIZ", "text\r\n"}});
  // The length stays the same, so the headers still fit and just the checksum of the data does
  // not. The text that ReadNamed returns is ignored below, because Read may hand over bytes before
  // it fails.
  bytes[bytes.find("text")] = 'T';
  auto archive = library_.Open(Write("bad.zip", bytes), LibraryFormat::kZip);
  ASSERT_TRUE(archive);
  std::int32_t result = 0;
  ReadNamed(*archive, "FILE_ID.DIZ", 100, &result);
  EXPECT_LT(result, 0);
}

TEST_F(ArchiveLibraryTest, AnEncryptedEntryCannotBeRead) {
  const std::string zip = Zip({{"FILE_ID.DIZ", "secret\r\n"}}, {"-P", "password"});
  if (zip.empty()) ARBOLET_SKIP_WITHOUT_PEER("zip");
  auto archive = library_.Open(zip, LibraryFormat::kZip);
  ASSERT_TRUE(archive);
  std::int32_t result = 0;
  // ZIP encryption leaves the names readable, so the entry is found and it is Read that has to
  // fail.
  EXPECT_NE(ReadNamed(*archive, "FILE_ID.DIZ", 100, &result), "secret\r\n");
  EXPECT_LT(result, 0);
}

TEST_F(ArchiveLibraryTest, RefusesWhatIsNotAnArchiveOfTheFormat) {
  const std::string rar = Write("a.rar", Rar4Archive({{"FILE_ID.DIZ", "text\r\n"}}));
  const std::string zip = Write("a.zip", ZipArchive({{"FILE_ID.DIZ", "text\r\n"}}));
  struct Case {
    std::string Path;
    LibraryFormat Format;
  };
  // The first two are sound archives asked for as the other format: Open enables only the formats
  // that belong to its argument.
  const Case cases[] = {
      {rar, LibraryFormat::kZip},
      {zip, LibraryFormat::kRar},
      {Write("empty.zip", ""), LibraryFormat::kZip},
      {Write("text.rar", "just some text, no archive at all\r\n"), LibraryFormat::kRar},
      {Write("text.zip", "just some text, no archive at all\r\n"), LibraryFormat::kZip},
      {dir_.File("missing.zip"), LibraryFormat::kZip},
      {dir_.Path(), LibraryFormat::kZip},
  };
  for (const Case& test : cases)
    EXPECT_EQ(library_.Open(test.Path, test.Format), nullptr) << test.Path;
}

TEST_F(ArchiveLibraryTest, FindsTheArchiveWithoutRegardToCase) {
  Write("upper.zip", ZipArchive({{"FILE_ID.DIZ", "text\r\n"}}));
  // The file on disk has a lower-case name, so on a case-sensitive file system this path matches
  // only if the lookup ignores case.
  auto archive = library_.Open(dir_.File("UPPER.ZIP"), LibraryFormat::kZip);
  ASSERT_TRUE(archive);
  EXPECT_EQ(ReadNamed(*archive, "FILE_ID.DIZ", 100), "text\r\n");
}

}  // namespace
}  // namespace arbolet
