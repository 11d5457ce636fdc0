// Describe on real files: zips made by zip and RAR archives read by the
// library, ARJ archives extracted by the real arj, stand-in archivers and
// description tools written as shell scripts, and the default description.

#include "filebase/describe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "filebase/describe_test_support.h"
#include "filebase/description_sources.h"
#include "filebase/file_entry_operations.h"
#include "filebase/filebase_test_support.h"
#include "platform/file_system.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::TestLog;

std::string Detail(std::string_view text) { return "  " + std::string(text); }
std::string Warning(std::string_view text) { return "? " + std::string(text); }

const std::string kZipFound = "* " + std::string("Обнаружен UNZIP.DLL, линкуемся..."_oem);
const std::string kRarFound = "* " + std::string("Обнаружен UNRAR.DLL, линкуемся..."_oem);
std::string TakenFrom(const std::string& name) {
  return Detail("Описание взято из файла "_oem) + name;
}
std::string Command(const std::string& command) { return Detail("Команда: "_oem) + command; }
const std::string kFromTool = Detail("Описание получено от программы"_oem);

// Stands in for an archiver: "<archiver> <mode> <record> <archive> <name>".
// It writes its working directory and arguments to <record>, then
//   flat:    extracts <name> into the working directory by its name part;
//   naive:   writes <name> where it points, directories and all;
//   nothing: writes nothing;
//   fail:    ends with exit code 1.
constexpr std::string_view kArchiver = R"sh(#!/bin/sh
mode=$1; record=$2; shift 2
{ pwd; for a in "$@"; do printf '[%s]\n' "$a"; done; } > "$record"
case "$mode" in
  flat) name=$(printf '%s' "$2" | sed 's/.*[\\/]//'); printf 'From the archiver\r\n' > "$name" ;;
  naive) name=$(printf '%s' "$2" | tr '\\' /); mkdir -p "$(dirname "$name")"
         printf 'Escaped\r\n' > "$name" ;;
  fail) exit 1 ;;
esac
)sh";

// Stands in for a description tool: "<tool> <mode> <record> <file> <output>".
// It writes its arguments to <record>, then
//   write:  writes two description lines to <output>;
//   silent: writes nothing;
//   fail:   writes a line, then ends with exit code 3.
constexpr std::string_view kTool = R"sh(#!/bin/sh
mode=$1; record=$2; shift 2
for a in "$@"; do printf '[%s]\n' "$a"; done > "$record"
case "$mode" in
  write) printf 'Described by the tool  \r\nsecond line\r\n' > "$2" ;;
  fail) printf 'half a line\r\n' > "$2"; exit 3 ;;
esac
)sh";

class DescribeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    SetCurrentConfig(&config_);
    ReleaseArchiveLibraries();
    fs::create_directories(area_);
    fs::create_directories(temp_);
    config_.TempPath = temp_;
    config_.DIZ = {"FILE_ID.DIZ"};
    archiver_ = WriteScript(dir_.File("bin/archiver"), std::string(kArchiver));
    tool_ = WriteScript(dir_.File("bin/tool"), std::string(kTool));
    start_directory_ = platform::CurrentDirectory();
  }
  void TearDown() override {
    EXPECT_EQ(platform::CurrentDirectory(), start_directory_);
    ReleaseArchiveLibraries();
    SetCurrentConfig(nullptr);
    platform::ForgetDirectoryCache();
  }

  // An Archive line (or Fetch line) that runs the stand-in in `mode`.
  std::string ArchiverLine(const std::string& masks, const std::string& mode) {
    return masks + " " + ArchiverCommand(mode);
  }
  std::string ArchiverCommand(const std::string& mode) {
    return "\"" + archiver_ + "\" " + mode + " \"" + record_ + "\"";
  }
  std::string ToolCommand(const std::string& mode) {
    return "\"" + tool_ + "\" " + mode + " \"" + record_ + "\"";
  }
  // What the stand-in recorded; empty when it did not run.
  std::string Record() const { return fs::exists(record_) ? ReadBytes(record_) : std::string(); }

  std::string AreaFile(const std::string& name, const std::string& bytes) {
    WriteBytes(area_ + "/" + name, bytes);
    platform::ForgetDirectoryCache();
    return area_ + "/" + name;
  }
  // A zip made by zip in the area, of files entered in that order.
  bool MadeByZip(const std::string& name, const std::vector<StoredFile>& files) {
    return MadeBy("zip", {"-q", area_ + "/" + name}, files);
  }
  // An arj made by arj in the area.
  bool MadeByArj(const std::string& name, const std::vector<StoredFile>& files) {
    return MadeBy("arj", {"a", "-2d", "-y", area_ + "/" + name}, files);
  }
  bool MadeBy(const std::string& packer, std::vector<std::string> arguments,
              const std::vector<StoredFile>& files) {
    if (!ToolInstalled(packer)) return false;
    const std::string input = dir_.File("in-" + std::to_string(++made_));
    for (const auto& [name, contents] : files) {
      WriteFixtureFile(input, name, contents);
      arguments.push_back(name);
    }
    EXPECT_EQ(RunIn(input, packer, arguments), 0) << packer;
    platform::ForgetDirectoryCache();
    return true;
  }

  // Describes the area's file `name` (listed as `name` upper-cased, as
  // FileNameApi 0 lists it) that had a hand-written description.
  std::vector<std::string> Described(const std::string& name) {
    entry_ = NewEntry(name);
    entry_->Lines = {"Hand-written description"};
    Describe(area_, *entry_);
    return entry_->Lines;
  }

  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(temp_))
      names.push_back(fs::relative(item.path(), temp_).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  Config config_;
  TempDir dir_;
  TestLog log_;
  const std::string area_ = dir_.File("area");
  const std::string temp_ = dir_.File("tmp");
  const std::string record_ = dir_.File("record.txt");
  std::string archiver_;
  std::string tool_;
  std::string start_directory_;
  std::unique_ptr<FileEntry> entry_;
  int made_ = 0;
};

TEST_F(DescribeTest, AZipIsDescribedByTheLibraryAlone) {
  if (!MadeByZip("cool.zip", {{"README.TXT", "read me\r\n"},
                              {"FILE_ID.DIZ", "Cool program   \r\nversion 1.0\r\n"}}))
    GTEST_SKIP() << "zip is not installed";
  config_.Archive = {ArchiverLine("*.zip", "flat")};
  config_.Fetch = {"*.zip " + ToolCommand("write")};
  EXPECT_EQ(Described("cool.zip"), (std::vector<std::string>{"Cool program", "version 1.0"}));
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{kZipFound, TakenFrom("FILE_ID.DIZ")}));
  EXPECT_EQ(Record(), "");
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(DescribeTest, AZipWhoseDescriptionLiesInADirectoryGoesToTheToolNotTheArchiver) {
  if (!MadeByZip("sub.zip", {{"sub/FILE_ID.DIZ", "not found by the library\r\n"}}))
    GTEST_SKIP() << "zip is not installed";
  config_.Archive = {ArchiverLine("*.zip", "flat")};
  config_.Fetch = {"*.zip " + ToolCommand("write")};
  EXPECT_EQ(Described("sub.zip"),
            (std::vector<std::string>{"Described by the tool", "second line"}));
  EXPECT_EQ(Record(), "[" + area_ + "/sub.zip]\n[" + temp_ + "/FILE_ID.DIZ]\n");
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{kZipFound, Command(ToolCommand("write")), kFromTool}));
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(DescribeTest, ARarIsDescribedFromTheDescriptionInItsDirectory) {
  const std::string text = "Rar program\r\n";
  struct Case {
    const char* Kind;
    std::string Bytes;
  };
  for (const Case& test :
       {Case{"RAR 2.9", Rar4Archive({{"README.TXT", "x"}, {"DOCS\\FILE_ID.DIZ", text}})},
        Case{"RAR 5", Rar5Archive({{"README.TXT", "x"}, {"DOCS/FILE_ID.DIZ", text}})}}) {
    SCOPED_TRACE(test.Kind);
    AreaFile("prog.rar", test.Bytes);
    config_.Archive = {ArchiverLine("*.rar", "flat")};
    EXPECT_EQ(Described("prog.rar"), std::vector<std::string>{"Rar program"});
    EXPECT_TRUE(log_.Has(TakenFrom("FILE_ID.DIZ")));
    EXPECT_EQ(Record(), "");
    EXPECT_TRUE(TempFiles().empty());
  }
  const std::vector<std::string> lines = log_.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kRarFound), 1);
}

TEST_F(DescribeTest, ARarWithoutADescriptionIsHandledSoTheToolFollows) {
  AreaFile("plain.rar", Rar4Archive({{"README.TXT", "x"}}));
  config_.Archive = {ArchiverLine("*.rar", "flat")};
  config_.Fetch = {"*.rar " + ToolCommand("write")};
  EXPECT_EQ(Described("plain.rar"),
            (std::vector<std::string>{"Described by the tool", "second line"}));
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{kRarFound, Command(ToolCommand("write")), kFromTool}));
}

TEST_F(DescribeTest, AnArjIsExtractedByArj) {
  if (!MadeByArj("prog.arj", {{"README.TXT", "x"}, {"FILE_ID.DIZ", "Arj program\r\nline 2\r\n"}}))
    GTEST_SKIP() << "arj is not installed";
  config_.Archive = {"*.arj arj x -y"};
  EXPECT_EQ(Described("prog.arj"), (std::vector<std::string>{"Arj program", "line 2"}));
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{Command("arj x -y"), TakenFrom("FILE_ID.DIZ")}));
  EXPECT_TRUE(TempFiles().empty());
}

// What libarchive cannot open as the format its name says is not handled:
// the Archive line of that name is tried, here with an ARJ in disguise.
TEST_F(DescribeTest, AnArchiveTheLibraryCannotOpenGoesToTheArchiver) {
  const std::vector<StoredFile> files = {{"FILE_ID.DIZ", "Disguised arj\r\n"}};
  if (!MadeByArj("arj.zip", files) || !MadeByArj("arj.rar", files))
    GTEST_SKIP() << "arj is not installed";
  config_.Archive = {"*.zip,*.rar arj x -y"};
  EXPECT_EQ(Described("arj.zip"), std::vector<std::string>{"Disguised arj"});
  EXPECT_EQ(Described("arj.rar"), std::vector<std::string>{"Disguised arj"});
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                              kZipFound, Command("arj x -y"), TakenFrom("FILE_ID.DIZ"), kRarFound,
                              Warning("Библиотека unrar не может открыть архив"_oem),
                              Command("arj x -y"), TakenFrom("FILE_ID.DIZ")}));
}

TEST_F(DescribeTest, AnArchiveWithoutAListedDescriptionIsNotExtracted) {
  if (!MadeByArj("empty.arj", {{"FILE_ID.DIZ", ""}, {"README.TXT", "x"}}))
    GTEST_SKIP() << "arj is not installed";
  AreaFile("junk.zip", "this is no archive of any kind");
  config_.Archive = {ArchiverLine("*.arj,*.zip", "flat")};
  for (const std::string name : {"empty.arj", "junk.zip"}) {
    SCOPED_TRACE(name);
    TestLog log;
    EXPECT_EQ(Described(name), std::vector<std::string>{std::string(kDefaultDescription)});
    EXPECT_TRUE(log.Has(Command(ArchiverCommand("flat"))));
    EXPECT_TRUE(log.Has(Detail("В архиве "_oem) + area_ + "/" + name +
                        std::string(" нет файла описания"_oem)));
    EXPECT_EQ(Record(), "");
  }
}

TEST_F(DescribeTest, ArchiverFailuresAreLoggedAndTheToolFollows) {
  AreaFile("prog.pak", ZipArchive({{"FILE_ID.DIZ", "inside\r\n"}}));
  const std::string not_executable = dir_.Write("bin/plain-file", "no program\n");
  struct Case {
    std::string Command;
    std::string Logged;
  };
  const Case cases[] = {
      {ArchiverCommand("fail"), Warning("Программа завершилась с кодом 1"_oem)},
      {dir_.File("bin/missing") + " x",
       Warning("Не удалось запустить программу, код ошибки 2"_oem)},
      {"\"" + not_executable + "\"", Warning("Не удалось запустить программу, код ошибки 13"_oem)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Command);
    TestLog log;
    config_.Archive = {"*.pak " + test.Command};
    config_.Fetch = {"*.pak " + ToolCommand("write")};
    EXPECT_EQ(Described("prog.pak"),
              (std::vector<std::string>{"Described by the tool", "second line"}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{Command(test.Command), test.Logged,
                                                     Command(ToolCommand("write")), kFromTool}));
    EXPECT_EQ(platform::CurrentDirectory(), start_directory_);
    EXPECT_TRUE(TempFiles().empty());
  }
}

TEST_F(DescribeTest, AMissingTempPathStopsTheArchiverBeforeItRuns) {
  AreaFile("prog.pak", ZipArchive({{"FILE_ID.DIZ", "inside\r\n"}}));
  config_.TempPath = dir_.File("no-such-directory");
  config_.Archive = {ArchiverLine("*.pak", "flat")};
  EXPECT_EQ(Described("prog.pak"), std::vector<std::string>{std::string(kDefaultDescription)});
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{
                Command(ArchiverCommand("flat")),
                Warning("Не удалось перейти во временный каталог "_oem) + config_.TempPath}));
  EXPECT_EQ(Record(), "");
}

TEST_F(DescribeTest, AStaleFileInTempPathIsNeverTakenForTheDescription) {
  AreaFile("prog.pak", ZipArchive({{"FILE_ID.DIZ", "inside\r\n"}}));
  dir_.Write("tmp/FILE_ID.DIZ", "stale\r\n");
  config_.Archive = {ArchiverLine("*.pak", "nothing")};
  EXPECT_EQ(Described("prog.pak"), std::vector<std::string>{std::string(kDefaultDescription)});
  // The archiver ran in TempPath with the archive and the name as listed.
  EXPECT_EQ(Record(), temp_ + "\n[" + area_ + "/prog.pak]\n[FILE_ID.DIZ]\n");
  EXPECT_TRUE(TempFiles().empty());
  // Reading what is not there fails with the system's words; it is logged.
  const std::vector<std::string> lines = log_.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], TakenFrom("FILE_ID.DIZ"));
  EXPECT_EQ(lines[2].substr(0, 2), "? ");
}

TEST_F(DescribeTest, RelativePathsKeepTheirMeaningWhileTheArchiverRuns) {
  AreaFile("prog.pak", ZipArchive({{"FILE_ID.DIZ", "inside\r\n"}}));
  ASSERT_TRUE(platform::SetCurrentDirectory(dir_.Path()));
  config_.TempPath = "tmp";
  config_.Archive = {ArchiverLine("*.pak", "flat")};
  entry_ = NewEntry("prog.pak");
  Describe("area", *entry_);
  EXPECT_EQ(entry_->Lines, std::vector<std::string>{"From the archiver"});
  EXPECT_EQ(platform::CurrentDirectory(), dir_.Path());
  EXPECT_TRUE(TempFiles().empty());
  ASSERT_TRUE(platform::SetCurrentDirectory(start_directory_));
}

// A name inside an archive is only ever read from TempPath by its name part:
// neither the library, nor the archiver step, reads or deletes anything
// elsewhere, even when an archiver writes where the name points.
TEST_F(DescribeTest, ANameInsideAnArchiveCannotLeadOutOfTempPath) {
  config_.DIZ = {"*FILE_ID.DIZ"};
  const std::string outside = dir_.Write("FILE_ID.DIZ", "outside\r\n");
  struct Case {
    std::string Stored;
    std::string Listed;
    std::string Mode;
    std::vector<std::string> Description;
    std::string Outside;
  };
  const std::vector<std::string> by_default = {std::string(kDefaultDescription)};
  const Case cases[] = {
      {"../FILE_ID.DIZ", "..\\FILE_ID.DIZ", "flat", {"From the archiver"}, "outside\r\n"},
      {"/etc/FILE_ID.DIZ", "etc\\FILE_ID.DIZ", "flat", {"From the archiver"}, "outside\r\n"},
      {"../FILE_ID.DIZ", "..\\FILE_ID.DIZ", "naive", by_default, "Escaped\r\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Stored + " " + test.Mode);
    AreaFile("odd.pak", ZipArchive({{test.Stored, "inside\r\n"}}));
    config_.Archive = {ArchiverLine("*.pak", test.Mode)};
    EXPECT_EQ(Described("odd.pak"), test.Description);
    EXPECT_EQ(Record(), temp_ + "\n[" + area_ + "/odd.pak]\n[" + test.Listed + "]\n");
    EXPECT_EQ(ReadBytes(outside), test.Outside);
    EXPECT_TRUE(TempFiles().empty());
  }

  // The library reads such an entry in memory and writes nothing anywhere.
  dir_.Write("FILE_ID.DIZ", "outside\r\n");
  AreaFile("odd.zip", ZipArchive({{"../FILE_ID.DIZ", "inside\r\n"}}));
  AreaFile("odd.rar", Rar4Archive({{"..\\..\\FILE_ID.DIZ", "inside\r\n"}}));
  for (const std::string name : {"odd.zip", "odd.rar"}) {
    EXPECT_EQ(Described(name), std::vector<std::string>{"inside"}) << name;
    EXPECT_EQ(ReadBytes(outside), "outside\r\n");
    EXPECT_TRUE(TempFiles().empty());
  }
}

TEST_F(DescribeTest, AToolDescribesWhatItIsGiven) {
  AreaFile("song.mp3", "ID3 and music");
  config_.Fetch = {"*.xm,*.mp3 " + ToolCommand("write")};
  EXPECT_EQ(Described("song.mp3"),
            (std::vector<std::string>{"Described by the tool", "second line"}));
  EXPECT_EQ(Record(), "[" + area_ + "/song.mp3]\n[" + temp_ + "/FILE_ID.DIZ]\n");
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{Command(ToolCommand("write")), kFromTool}));
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(DescribeTest, MelodexDescribesAModule) {
  ::setenv("ARBOLET_HOME", ARBOLET_BIN_DIR, 1);
  std::string module = "Extended Module: Demo tune           ";
  module.resize(60, '\0');
  AreaFile("tune.xm", module);
  config_.Fetch = {"*.mp3,*.xm,*.mod melodex.exe"};
  const std::vector<std::string> lines = Described("tune.xm");
  ::unsetenv("ARBOLET_HOME");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("Demo tune"), std::string::npos) << lines[0];
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{Command("melodex.exe"), kFromTool}));
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(DescribeTest, ToolFailuresAreLoggedAndLeaveTheDefault) {
  AreaFile("song.mp3", "ID3 and music");
  const std::string not_executable = dir_.Write("bin/plain-file", "no program\n");
  struct Case {
    std::string Command;
    std::string Logged;
  };
  const Case cases[] = {
      {ToolCommand("fail"), Warning("Программа завершилась с кодом 3"_oem)},
      {ToolCommand("silent"), Warning("Программа описания не создала выходной файл"_oem)},
      {"missing-description-tool.exe", Warning("Не удалось запустить программу, код ошибки 2"_oem)},
      {"\"" + not_executable + "\"", Warning("Не удалось запустить программу, код ошибки 13"_oem)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Command);
    // A file of an earlier run stays from nothing that a failed tool does.
    dir_.Write("tmp/FILE_ID.DIZ", "stale\r\n");
    TestLog log;
    config_.Fetch = {"*.mp3 " + test.Command};
    EXPECT_EQ(Described("song.mp3"), std::vector<std::string>{std::string(kDefaultDescription)});
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{Command(test.Command), test.Logged}));
    EXPECT_TRUE(TempFiles().empty());
  }
}

TEST_F(DescribeTest, WithoutAnySourceTheDefaultReplacesTheOldDescription) {
  AreaFile("song.mp3", "music");
  AreaFile("notes.txt", "text");
  config_.DefComment = {"*.mp3,*.ogg Music file"};
  EXPECT_EQ(Described("song.mp3"), std::vector<std::string>{"Music file"});
  EXPECT_EQ(Described("notes.txt"), std::vector<std::string>{std::string(kDefaultDescription)});
  // A file that is not there at all is described just the same.
  EXPECT_EQ(Described("gone.zip"), std::vector<std::string>{std::string(kDefaultDescription)});
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{kZipFound});
}

TEST_F(DescribeTest, TheLibraryReadsTheLongNameTheProgramsGetTheListedName) {
  AreaFile("A Long Name.zip", ZipArchive({{"FILE_ID.DIZ", "by its long name\r\n"}}));
  entry_ = NewEntry("LONGNA~1.ZIP");
  entry_->LongName = "A Long Name.zip";
  Describe(area_, *entry_);
  EXPECT_EQ(entry_->Lines, std::vector<std::string>{"by its long name"});
}

TEST_F(DescribeTest, ADescriptionWithOnlyTheDefaultTextCountsAsNone) {
  AreaFile("prog.rar", Rar4Archive({{"FILE_ID.DIZ", std::string(kDefaultDescription) + "\r\n"}}));
  config_.Fetch = {"*.rar " + ToolCommand("write")};
  EXPECT_EQ(Described("prog.rar"),
            (std::vector<std::string>{"Described by the tool", "second line"}));
}

}  // namespace
}  // namespace arbolet
