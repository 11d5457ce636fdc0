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

// The library that is really used is named, with its version.
const std::string kZipFound =
    "* " + std::string("Архивы .zip читает библиотека "_oem) + SystemArchiveLibrary().Name();
const std::string kRarFound =
    "* " + std::string("Архивы .rar читает библиотека "_oem) + SystemArchiveLibrary().Name();
std::string TakenFrom(const std::string& name) {
  return Detail("Описание взято из файла "_oem) + name;
}
std::string Command(const std::string& command) { return Detail("Команда: "_oem) + command; }
const std::string kFromTool = Detail("Описание получено от программы"_oem);

// Stands in for an archiver: "<archiver> <mode> <record> <archive> <name>".
// It writes its working directory and arguments to <record>, then
//   flat:    extracts <name> into the working directory by its name part;
//   naive:   writes <name> where it points, directories and all;
//   litter:  extracts <name> and much else beside it, as arj does with
//            names of other directories: directories (one of them made
//            read-only), a link out, a FIFO;
//   link:    leaves <name> as a link to the file <record>.secret;
//   fifo:    leaves <name> as a FIFO;
//   bomb:    extracts <name> with a line and 20 million empty lines;
//   nothing: writes nothing and ends with exit code 0;
//   empty:   leaves <name> empty and ends with exit code 0, as Debian's lha
//            does with a damaged archive;
//   fail:    ends with exit code 1.
constexpr std::string_view kArchiver = R"sh(#!/bin/sh
mode=$1; record=$2; shift 2
{ pwd; for a in "$@"; do printf '[%s]\n' "$a"; done; } > "$record"
name=$(printf '%s' "$2" | sed 's/.*[\\/]//')
case "$mode" in
  flat) printf 'From the archiver\r\n' > "$name" ;;
  naive) name=$(printf '%s' "$2" | tr '\\' /); mkdir -p "$(dirname "$name")"
         printf 'Escaped\r\n' > "$name" ;;
  litter) printf 'From the top\r\n' > "$name"; mkdir -p cc/dd locked
          printf 'From below\r\n' > "cc/dd/$name"; printf 'x' > locked/file; chmod 500 locked
          ln -s "$record.secret" outside; mkfifo pipe ;;
  link) ln -s "$record.secret" "$name" ;;
  fifo) mkfifo "$name" ;;
  empty) : > "$name" ;;
  bomb) { printf 'Bomb\r\n'; head -c 20000000 /dev/zero | tr '\0' '\n'; } > "$name" ;;
  fail) exit 1 ;;
esac
)sh";

// Stands in for a description tool: "<tool> <mode> <record> <file> <output>".
// It writes its arguments to <record>, then
//   write:  writes two description lines to <output>;
//   dirty:  writes a line with control characters, as an uploaded file's
//           tags may hold them;
//   link:   leaves <output> as a link to the file <record>.secret;
//   silent: writes nothing;
//   fail:   writes a line, then ends with exit code 3.
constexpr std::string_view kTool = R"sh(#!/bin/sh
mode=$1; record=$2; shift 2
for a in "$@"; do printf '[%s]\n' "$a"; done > "$record"
case "$mode" in
  write) printf 'Described by the tool  \r\nsecond line\r\n' > "$2" ;;
  dirty) printf 'Title\rAREA:NETMAIL\001INTL 1:1/1 2:2/2\000end\033[31m red\r\n' > "$2" ;;
  link) ln -s "$record.secret" "$2" ;;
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
  // The arguments an archiver recorded, after the directory it worked in;
  // that directory must have been a fresh one of its own in TempPath,
  // gone by now.
  std::string ArchiverArguments() const {
    const std::string record = Record();
    const std::size_t end = record.find('\n');
    if (end == std::string::npos) return record;
    const std::string worked_in = record.substr(0, end);
    EXPECT_EQ(worked_in.rfind(temp_ + "/.arbolet.", 0), 0u) << worked_in;
    EXPECT_FALSE(fs::exists(worked_in)) << worked_in;
    return record.substr(end + 1);
  }
  // The output file a tool was given: in a fresh directory of its own in
  // TempPath, gone by now.
  std::string ToolOutput() const {
    const std::string record = Record();
    const std::size_t start = record.rfind("\n[", record.size() - 2);
    if (start == std::string::npos) return {};
    const std::string output = record.substr(start + 2, record.size() - start - 4);
    EXPECT_EQ(output.rfind(temp_ + "/.arbolet.", 0), 0u) << output;
    EXPECT_EQ(fs::path(output).filename(), "FILE_ID.DIZ");
    EXPECT_FALSE(fs::exists(fs::path(output).parent_path())) << output;
    return record.substr(0, start + 1);
  }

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
      names.push_back(fs::relative(item.path(), temp_).generic_string());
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
    ARBOLET_SKIP_WITHOUT_PEER("zip");
  config_.Archive = {ArchiverLine("*.zip", "flat")};
  config_.Fetch = {"*.zip " + ToolCommand("write")};
  EXPECT_EQ(Described("cool.zip"), (std::vector<std::string>{"Cool program", "version 1.0"}));
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{kZipFound, TakenFrom("FILE_ID.DIZ")}));
  EXPECT_EQ(Record(), "");
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(DescribeTest, AZipWhoseDescriptionLiesInADirectoryGoesToTheToolNotTheArchiver) {
  if (!MadeByZip("sub.zip", {{"sub/FILE_ID.DIZ", "not found by the library\r\n"}}))
    ARBOLET_SKIP_WITHOUT_PEER("zip");
  config_.Archive = {ArchiverLine("*.zip", "flat")};
  config_.Fetch = {"*.zip " + ToolCommand("write")};
  EXPECT_EQ(Described("sub.zip"),
            (std::vector<std::string>{"Described by the tool", "second line"}));
  EXPECT_EQ(ToolOutput(), "[" + area_ + "/sub.zip]\n");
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
    ARBOLET_SKIP_WITHOUT_PEER("arj");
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
    ARBOLET_SKIP_WITHOUT_PEER("arj");
  config_.Archive = {"*.zip,*.rar arj x -y"};
  EXPECT_EQ(Described("arj.zip"), std::vector<std::string>{"Disguised arj"});
  EXPECT_EQ(Described("arj.rar"), std::vector<std::string>{"Disguised arj"});
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                              kZipFound, Command("arj x -y"), TakenFrom("FILE_ID.DIZ"), kRarFound,
                              Warning("Библиотека "_oem) + SystemArchiveLibrary().Name() +
                                  std::string(" не может открыть архив "_oem) + area_ + "/arj.rar",
                              Command("arj x -y"), TakenFrom("FILE_ID.DIZ")}));
}

TEST_F(DescribeTest, AnArchiveWithoutAListedDescriptionIsNotExtracted) {
  if (!MadeByArj("empty.arj", {{"FILE_ID.DIZ", ""}, {"README.TXT", "x"}}))
    ARBOLET_SKIP_WITHOUT_PEER("arj");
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
  const std::string archive = area_ + "/prog.pak";
  // Each names the program and the archive.
  const Case cases[] = {
      {ArchiverCommand("fail"), Warning("Программа "_oem) + archiver_ + std::string(" на файле "_oem) +
                                    archive + std::string(" завершилась с кодом 1"_oem)},
      {dir_.File("bin/missing") + " x", Warning("Не удалось запустить "_oem) + dir_.File("bin/missing") +
                                            std::string(" для "_oem) + archive +
                                            std::string(", код ошибки 2"_oem)},
      {"\"" + not_executable + "\"", Warning("Не удалось запустить "_oem) + not_executable +
                                         std::string(" для "_oem) + archive +
                                         std::string(", код ошибки 13"_oem)},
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
  // The archiver ran in a directory of its own with the archive and the
  // name as listed.
  EXPECT_EQ(ArchiverArguments(), "[" + area_ + "/prog.pak]\n[FILE_ID.DIZ]\n");
  // A file of TempPath itself is none of this run's business.
  EXPECT_EQ(TempFiles(), std::vector<std::string>{"FILE_ID.DIZ"});
  EXPECT_EQ(ReadBytes(temp_ + "/FILE_ID.DIZ"), "stale\r\n");
}

// lha on a damaged archive ends with exit code 0 and writes nothing: that
// archive has no description, it is no failure of the program.
TEST_F(DescribeTest, AnArchiverThatWritesNothingFindsNoDescription) {
  AreaFile("prog.pak", ZipArchive({{"FILE_ID.DIZ", "inside\r\n"}}));
  config_.Fetch = {"*.pak " + ToolCommand("write")};
  // The listed entry is not empty (empty ones are never asked for): an empty
  // file is one the archiver did not unpack.
  for (const std::string mode : {"nothing", "empty"}) {
    SCOPED_TRACE(mode);
    TestLog log;
    config_.Archive = {ArchiverLine("*.pak", mode)};
    EXPECT_EQ(Described("prog.pak"), (std::vector<std::string>{"Described by the tool", "second line"}));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{Command(ArchiverCommand(mode)),
                                        Detail("Архиватор "_oem) + archiver_ + std::string(" не извлёк "_oem) +
                                            "FILE_ID.DIZ" + std::string(" из архива "_oem) + area_ +
                                            "/prog.pak" + std::string(": описания нет"_oem),
                                        Command(ToolCommand("write")), kFromTool}));
  }
}

TEST_F(DescribeTest, WhateverTheArchiverLeavesIsRemovedAndOnlyTheTopFileRead) {
  AreaFile("prog.pak", ZipArchive({{"FILE_ID.DIZ", "inside\r\n"}}));
  dir_.Write("record.txt.secret", "secret\r\n");
  config_.Archive = {ArchiverLine("*.pak", "litter")};
  EXPECT_EQ(Described("prog.pak"), std::vector<std::string>{"From the top"});
  EXPECT_EQ(ArchiverArguments(), "[" + area_ + "/prog.pak]\n[FILE_ID.DIZ]\n");
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_EQ(ReadBytes(dir_.File("record.txt.secret")), "secret\r\n");
  // Two archives, two directories: nothing of the first is there for the
  // second to find.
  config_.Archive = {ArchiverLine("*.pak", "nothing")};
  EXPECT_EQ(Described("prog.pak"), std::vector<std::string>{std::string(kDefaultDescription)});
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(DescribeTest, ADescriptionFileThatIsNoRegularFileIsNotRead) {
  AreaFile("prog.pak", ZipArchive({{"FILE_ID.DIZ", "inside\r\n"}}));
  AreaFile("song.mp3", "music");
  dir_.Write("record.txt.secret", "root:x:0:0:root:/root:/bin/sh\r\n");
  for (const std::string mode : {"link", "fifo"}) {
    SCOPED_TRACE(mode);
    TestLog log;
    config_.Archive = {ArchiverLine("*.pak", mode)};
    EXPECT_EQ(Described("prog.pak"), std::vector<std::string>{std::string(kDefaultDescription)});
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               Command(ArchiverCommand(mode)),
                               Warning("Файл "_oem) + "FILE_ID.DIZ" +
                                   std::string(", который оставила программа "_oem) + archiver_ +
                                   std::string(", не обычный файл и не читается"_oem)}));
    EXPECT_TRUE(TempFiles().empty());
  }
  TestLog log;
  config_.Fetch = {"*.mp3 " + ToolCommand("link")};
  EXPECT_EQ(Described("song.mp3"), std::vector<std::string>{std::string(kDefaultDescription)});
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             Command(ToolCommand("link")),
                             Warning("Файл "_oem) + "FILE_ID.DIZ" +
                                 std::string(", который оставила программа "_oem) + tool_ +
                                 std::string(", не обычный файл и не читается"_oem)}));
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_EQ(ReadBytes(dir_.File("record.txt.secret")), "root:x:0:0:root:/root:/bin/sh\r\n");
}

// A name that begins with "-" would reach the archiver as an option
// ("unzip -o archive -d.diz" unpacks everything into .diz).
TEST_F(DescribeTest, ANameThatLooksLikeAnOptionNeverReachesTheArchiver) {
  config_.DIZ = {"*.DIZ"};
  config_.Archive = {ArchiverLine("*.pak", "flat")};
  const std::string archive = area_ + "/odd.pak";
  const auto skipped = [&](const std::string& name) {
    return Warning("Имя "_oem) + name + std::string(" в архиве "_oem) + archive +
           std::string(" начинается с \"-\": архиватору оно не передаётся"_oem);
  };
  AreaFile("odd.pak", ZipArchive({{"-d.diz", "option\r\n"}, {"FILE_ID.DIZ", "inside\r\n"}}));
  EXPECT_EQ(Described("odd.pak"), std::vector<std::string>{"From the archiver"});
  EXPECT_EQ(ArchiverArguments(), "[" + archive + "]\n[FILE_ID.DIZ]\n");
  EXPECT_TRUE(log_.Has(skipped("-d.diz")));

  fs::remove(record_);
  TestLog log;
  AreaFile("odd.pak", ZipArchive({{"--help.diz", "option\r\n"}}));
  EXPECT_EQ(Described("odd.pak"), std::vector<std::string>{std::string(kDefaultDescription)});
  EXPECT_EQ(Record(), "");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             Command(ArchiverCommand("flat")), skipped("--help.diz"),
                             Detail("В архиве "_oem) + archive + std::string(" нет файла описания"_oem)}));
}

TEST_F(DescribeTest, ADescriptionBombIsCutToItsFirstLines) {
  AreaFile("bomb.pak", ZipArchive({{"FILE_ID.DIZ", "small\r\n"}}));
  config_.Archive = {ArchiverLine("*.pak", "bomb")};
  EXPECT_EQ(Described("bomb.pak"), std::vector<std::string>{"Bomb"});
  EXPECT_TRUE(TempFiles().empty());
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

// A name inside an archive is only ever read from the archiver's directory
// by its name part: neither the library, nor the archiver step, reads or
// deletes anything elsewhere. An archiver that writes where the name points
// ("../x") reaches TempPath itself, one level up, and no further here.
TEST_F(DescribeTest, ANameInsideAnArchiveCannotLeadOutOfTempPath) {
  config_.DIZ = {"*FILE_ID.DIZ"};
  const std::string outside = dir_.Write("FILE_ID.DIZ", "outside\r\n");
  struct Case {
    std::string Stored;
    std::string Listed;
    std::string Mode;
    std::vector<std::string> Description;
    std::vector<std::string> LeftInTempPath;
  };
  const std::vector<std::string> by_default = {std::string(kDefaultDescription)};
  const Case cases[] = {
      {"../FILE_ID.DIZ", "..\\FILE_ID.DIZ", "flat", {"From the archiver"}, {}},
      {"/etc/FILE_ID.DIZ", "etc\\FILE_ID.DIZ", "flat", {"From the archiver"}, {}},
      {"../FILE_ID.DIZ", "..\\FILE_ID.DIZ", "naive", by_default, {"FILE_ID.DIZ"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Stored + " " + test.Mode);
    AreaFile("odd.pak", ZipArchive({{test.Stored, "inside\r\n"}}));
    config_.Archive = {ArchiverLine("*.pak", test.Mode)};
    EXPECT_EQ(Described("odd.pak"), test.Description);
    EXPECT_EQ(ArchiverArguments(), "[" + area_ + "/odd.pak]\n[" + test.Listed + "]\n");
    EXPECT_EQ(ReadBytes(outside), "outside\r\n");
    EXPECT_EQ(TempFiles(), test.LeftInTempPath);
    fs::remove(temp_ + "/FILE_ID.DIZ");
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
  EXPECT_EQ(ToolOutput(), "[" + area_ + "/song.mp3]\n");
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{Command(ToolCommand("write")), kFromTool}));
}

TEST_F(DescribeTest, WhatAToolWritesIsTakenAsTextOnly) {
  AreaFile("song.mp3", "ID3 and music");
  config_.Fetch = {"*.mp3 " + ToolCommand("dirty")};
  EXPECT_EQ(Described("song.mp3"),
            (std::vector<std::string>{"Title", "AREA:NETMAILINTL 1:1/1 2:2/2end red"}));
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
  const std::string song = area_ + "/song.mp3";
  const Case cases[] = {
      {ToolCommand("fail"), Warning("Программа "_oem) + tool_ + std::string(" на файле "_oem) + song +
                                std::string(" завершилась с кодом 3"_oem)},
      {ToolCommand("silent"), Warning("Программа описания "_oem) + tool_ +
                                  std::string(" не создала выходной файл для "_oem) + song},
      {"missing-description-tool.exe", Warning("Не удалось запустить missing-description-tool.exe для "_oem) +
                                           song + std::string(", код ошибки 2"_oem)},
      {"\"" + not_executable + "\"", Warning("Не удалось запустить "_oem) + not_executable +
                                         std::string(" для "_oem) + song +
                                         std::string(", код ошибки 13"_oem)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Command);
    // A file of an earlier run stays from nothing that a failed tool does.
    dir_.Write("tmp/FILE_ID.DIZ", "stale\r\n");
    TestLog log;
    config_.Fetch = {"*.mp3 " + test.Command};
    EXPECT_EQ(Described("song.mp3"), std::vector<std::string>{std::string(kDefaultDescription)});
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{Command(test.Command), test.Logged}));
    EXPECT_EQ(TempFiles(), std::vector<std::string>{"FILE_ID.DIZ"});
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
