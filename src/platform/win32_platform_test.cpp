// The Win32 files of the platform layer on the behaviours the program
// relies on, with fixtures made through the wide API: CP866 names on disk
// as Unicode, lookups without regard to case, whole-file replacement, new
// files that never take a name, mapping, processes and their quoting,
// flags, short names, time, the environment.
#include <windows.h>
// The platform layer's functions of these names, not the API's macros.
#undef CreateDirectory
#undef RemoveDirectory

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/flag_file.h"
#include "platform/mapped_file.h"
#include "platform/new_file.h"
#include "platform/private_directory.h"
#include "platform/process.h"
#include "platform/replacement_file.h"
#include "platform/test_directory.h"
#include "text/cp866_literal.h"

namespace arbolet::platform {
namespace {

using testing::ExistsRaw;
using testing::NamesRaw;
using testing::ReadRaw;
using testing::TestDirectory;
using testing::WriteRaw;

// value() throws when a name has no CP866 form, so a bad fixture ends its test at once and no
// wrong name is used.
std::string Cp866(std::string_view utf8) { return FromSystem(utf8).value(); }

// For a missing file this returns INVALID_FILE_ATTRIBUTES, which has every bit set and so passes a
// test for any single mark. Check that the file exists first.
DWORD AttributesOf(const std::string& utf8) {
  const std::wstring wide = std::filesystem::u8path(utf8).wstring();
  return GetFileAttributesW(wide.c_str());
}

TEST(Win32CodePages, EveryCp866CharacterCrossesToTheSystemAndBack) {
  // Starts at 1, leaving out the NUL character. Values from 128 up cover the half of the code page
  // where Cyrillic and box-drawing characters live.
  for (int c = 1; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    const auto system = ToSystemExact(one);
    // ASSERT and not EXPECT, because the next line dereferences the result.
    ASSERT_TRUE(system) << c;
    EXPECT_EQ(FromSystem(*system), one) << c;
  }
  EXPECT_EQ(ToSystem("Привет"_oem), "Привет");
  // "€" has no CP866 form: refused exactly, "?" where a text must appear.
  EXPECT_FALSE(FromSystem("€"));
  // The sign takes three bytes in UTF-8 but is replaced as one character, so a single "?" stands
  // between the letters.
  EXPECT_EQ(FromSystemLossy("a€b"), "a?b");
  EXPECT_EQ(Cp1251ToCp866("\xcf\xf0\xe8\xe2\xe5\xf2"), "Привет"_oem);
  EXPECT_EQ(SystemCharset(), "UTF-8");
}

// The fixtures are written by their UTF-8 names and looked up by CP866 names in another case.
// ResolveExisting must answer with the spelling on disk, not the one asked for, while FileExists
// and DirectoryExists just have to find the entry.
TEST(Win32Files, CyrillicNamesReachTheDiskAsUnicodeAndAreFoundInAnyCase) {
  TestDirectory dir;
  WriteRaw(dir / "Привет.txt", "p");
  WriteRaw(dir / "file.zip", "zz");
  const std::string root = Cp866(dir.Path());
  EXPECT_TRUE(FileExists(root + "/" + std::string("ПРИВЕТ.TXT"_oem)));
  EXPECT_EQ(ResolveExisting(root + "/" + std::string("привет.TXT"_oem)), root + "/" + std::string("Привет.txt"_oem));
  EXPECT_EQ(ResolveExisting(root + "/FILE.ZIP"), root + "/file.zip");
  EXPECT_FALSE(ResolveExisting(root + "/missing.zip"));
  auto entries = ListDirectory(root, Entries::kFilesOnly);
  std::vector<std::string> names;
  for (const FileInfo& entry : entries) names.push_back(entry.Name);
  // Sorted so that the order of the listing does not matter. Bytes compare as unsigned, so "f"
  // (0x66) comes before the CP866 letter "П" (0x8F).
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"file.zip", std::string("Привет.txt"_oem)}));
  // The directory is made through the platform layer and checked with the raw helper, the reverse
  // of the files above, so both directions of the name conversion are covered.
  ASSERT_TRUE(CreateDirectory(root + "/" + std::string("Каталог"_oem)));
  EXPECT_TRUE(DirectoryExists(root + "/" + std::string("КАТАЛОГ"_oem)));
  EXPECT_TRUE(ExistsRaw(dir / "Каталог"));
}

TEST(Win32Files, AttributesTimesAndForcedDeletion) {
  TestDirectory dir;
  WriteRaw(dir / "a.txt", "abc");
  const std::string path = Cp866(dir / "a.txt");
  // DOS times count seconds in steps of two. The even 8 survives packing; an odd second could not
  // come back the same.
  const std::uint32_t dos_time = PackDosTime(LocalTime{2003, 4, 5, 6, 7, 8, 0});
  ASSERT_TRUE(SetFileTime(path, dos_time));
  auto info = GetFileInfo(path);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Time, dos_time);
  EXPECT_EQ(info->Size, 3u);
  EXPECT_EQ(info->Attributes & kReadOnly, 0);
  // The mark is set directly through the API, so the test shows that GetFileInfo reads what is on
  // disk. It also prepares the deletion below, which has to get past the mark and find the file by
  // a name in other case.
  SetFileAttributesW(std::filesystem::u8path(dir / "a.txt").wstring().c_str(), FILE_ATTRIBUTE_READONLY);
  info = GetFileInfo(path);
  ASSERT_TRUE(info);
  EXPECT_NE(info->Attributes & kReadOnly, 0);
  EXPECT_TRUE(DeleteFileForced(Cp866(dir / "A.TXT")));
  EXPECT_FALSE(ExistsRaw(dir / "a.txt"));
}

TEST(Win32Files, AReplacementTakesThePlaceOfAReadOnlyFileAndKeepsItsMark) {
  TestDirectory dir;
  WriteRaw(dir / "Files.bbs", "old");
  SetFileAttributesW(std::filesystem::u8path(dir / "Files.bbs").wstring().c_str(), FILE_ATTRIBUTE_READONLY);
  {
    // Opened as "FILES.BBS" on purpose: after Commit the directory must still hold one entry with
    // its old spelling, "Files.bbs".
    ReplacementFile file(Cp866(dir / "FILES.BBS"));
    file.Write("new\r\n");
    EXPECT_EQ(ReadRaw(dir / "Files.bbs"), "old");  // untouched until Commit
    file.Commit();
  }
  EXPECT_EQ(ReadRaw(dir / "Files.bbs"), "new\r\n");
  // A single name also shows that no temporary file was left beside the target.
  EXPECT_EQ(NamesRaw(dir.Path()), std::vector<std::string>{"Files.bbs"});
  EXPECT_NE(AttributesOf(dir / "Files.bbs") & FILE_ATTRIBUTE_READONLY, 0u);
  {
    // Leaves its scope without Commit, so the destructor has to drop the new text and its
    // temporary and leave the target alone.
    ReplacementFile abandoned(Cp866(dir / "Files.bbs"));
    abandoned.Write("lost");
  }
  EXPECT_EQ(ReadRaw(dir / "Files.bbs"), "new\r\n");
  EXPECT_EQ(NamesRaw(dir.Path()), std::vector<std::string>{"Files.bbs"});
}

TEST(Win32Files, ANewFileNeverTakesANameThatIsThere) {
  TestDirectory dir;
  WriteRaw(dir / "1.msg", "theirs");
  // The name differs from the file on disk in case alone, which must already count as taken; the
  // next line checks that the existing contents were not touched.
  EXPECT_EQ(CreateNewFile(Cp866(dir / "1.MSG"), "ours"), NewFileResult::kNameTaken);
  EXPECT_EQ(ReadRaw(dir / "1.msg"), "theirs");
  EXPECT_EQ(CreateNewFile(Cp866(dir / "2.msg"), "ours"), NewFileResult::kCreated);
  EXPECT_EQ(ReadRaw(dir / "2.msg"), "ours");
  // A date far in the past tells a time carried over by the copy from the moment of copying. The
  // even second again fits the DOS format.
  ASSERT_TRUE(SetFileTime(Cp866(dir / "2.msg"), PackDosTime(LocalTime{2010, 1, 2, 3, 4, 6, 0})));
  EXPECT_EQ(CopyToNewFile(Cp866(dir / "2.msg"), Cp866(dir / "3.msg")), NewFileResult::kCreated);
  EXPECT_EQ(GetFileInfo(Cp866(dir / "3.msg"))->Time, GetFileInfo(Cp866(dir / "2.msg"))->Time);
  EXPECT_EQ(CopyToNewFile(Cp866(dir / "2.msg"), Cp866(dir / "3.MSG")), NewFileResult::kNameTaken);
  EXPECT_EQ(NamesRaw(dir.Path()), (std::vector<std::string>{"1.msg", "2.msg", "3.msg"}));
}

TEST(Win32Files, AnEmptyFileCannotBeMapped) {
  TestDirectory dir;
  WriteRaw(dir / "empty.pkt", "");
  WriteRaw(dir / "full.pkt", "packet");
  MappedFile file;
  // Windows cannot map a file of size zero, so opening succeeds and mapping fails. A missing file
  // fails one step earlier, with kOpen. The same object is used for all three calls, which shows
  // that a failure leaves it usable.
  EXPECT_EQ(file.Open(Cp866(dir / "empty.pkt")), MappedFile::Failure::kMap);
  EXPECT_EQ(file.Open(Cp866(dir / "missing.pkt")), MappedFile::Failure::kOpen);
  ASSERT_EQ(file.Open(Cp866(dir / "FULL.PKT")), MappedFile::Failure::kNone);
  EXPECT_EQ(file.View(), "packet");
}

TEST(Win32Files, PathsWithDrivesAreAbsoluteAndPlain) {
  EXPECT_TRUE(IsAbsolutePath("C:/Fido"));
  EXPECT_TRUE(IsAbsolutePath("c:\\Fido"));
  EXPECT_TRUE(IsAbsolutePath("/fido"));
  EXPECT_FALSE(IsAbsolutePath("fido/inbound"));
  // "." and the empty part between the slashes drop out, ".." takes "In" away, and the last slash
  // goes, which leaves "C:/Fido/Out".
  EXPECT_EQ(FullPath("C:/Fido/./In//../Out/"), "C:/Fido/Out");
  EXPECT_EQ(FullPath("C:\\Fido\\In"), "C:/Fido/In");
  // ".." cannot climb above the root of the drive, and the root keeps its slash.
  EXPECT_EQ(FullPath("C:/.."), "C:/");
  const std::string current = CurrentDirectory();
  // Guards the index below: even the shortest result, a drive root such as "C:/", has three
  // characters.
  ASSERT_GE(current.size(), 3u);
  EXPECT_EQ(current[1], ':');
  EXPECT_EQ(FullPath("x"), current + "/x");
}

TEST(Win32Files, APrivateDirectoryGoesWithWhatIsInItReadOnlyOrNot) {
  TestDirectory dir;
  // Declared outside the block, because the path is needed after the object that owns the
  // directory is gone.
  std::string made;
  {
    PrivateDirectory scratch(Cp866(dir.Path()));
    made = scratch.Path();
    ASSERT_TRUE(CreateDirectories(made + "/deep/er"));
    ASSERT_EQ(CreateNewFile(made + "/deep/er/file.diz", "x"), NewFileResult::kCreated);
    // Path() gives a CP866 name, so it goes through ToSystem before the wide API can use it. A
    // read-only file two levels down is the hard case for the removal, which must both descend and
    // clear the mark.
    SetFileAttributesW(std::filesystem::u8path(ToSystem(made + "/deep/er/file.diz")).wstring().c_str(),
                       FILE_ATTRIBUTE_READONLY);
  }
  EXPECT_FALSE(DirectoryExists(made));
  EXPECT_TRUE(NamesRaw(dir.Path()).empty());
}

TEST(Win32Flags, AFlagIsTakenOnceAndRemovedOnlyWhenMeant) {
  TestDirectory dir;
  const std::string flag = Cp866(dir / "Arbolet.Bsy");
  FlagIdentity ours;
  ASSERT_EQ(CreateFlagFile(flag, &ours), FlagCreation::kCreated);
  // The second attempt spells the flag in capitals: two spellings must not give two owners.
  EXPECT_EQ(CreateFlagFile(Cp866(dir / "ARBOLET.BSY")), FlagCreation::kTaken);
  const auto seen = FlagIdentityOf(flag);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(seen->SameFile(ours));
  // The predicate decides about the removal. Refusing leaves the file, matching our own identity
  // removes it, and once the file is gone the answer is kMissing even though the predicate would
  // agree.
  EXPECT_EQ(RemoveFlagFileIf(flag, [](const FlagIdentity&) { return false; }), FlagRemoval::kNotMeant);
  EXPECT_TRUE(ExistsRaw(dir / "Arbolet.Bsy"));
  EXPECT_EQ(RemoveFlagFileIf(flag, [&](const FlagIdentity& f) { return f.SameFile(ours); }), FlagRemoval::kRemoved);
  EXPECT_EQ(RemoveFlagFileIf(flag, [](const FlagIdentity&) { return true; }), FlagRemoval::kMissing);
}

TEST(Win32Processes, ExitCodesAndAMissingProgram) {
  // The child's exit code comes through as the return value, while a program that does not exist
  // gives -2.
  EXPECT_EQ(StartAndWait("C:/windows/system32/cmd.exe", {"/c", "exit", "7"}, ChildOutput::kDiscarded), 7);
  EXPECT_EQ(StartAndWait("C:/no/such/program.exe", {}, ChildOutput::kDiscarded), -2);
  EXPECT_TRUE(ProcessRuns(CurrentProcessId()));
  EXPECT_TRUE(ProcessStartTime(CurrentProcessId()));
  EXPECT_FALSE(ProcessRuns(-1));
  // A bare name is also tried with ".exe"; a name that already ends so is not extended twice.
  EXPECT_EQ(ProgramFileNames("unzip"), (std::vector<std::string>{"unzip", "unzip.exe"}));
  EXPECT_EQ(ProgramFileNames("tar.exe"), std::vector<std::string>{"tar.exe"});
  // No slash here, but a drive prefix already says where to look, so it counts as a directory
  // part.
  EXPECT_TRUE(HasDirectoryPart("C:tools"));
  EXPECT_EQ(SearchPathSeparator(), ';');
}

// The child (argument_echo.exe, beside the test) writes the arguments it
// received, one a line, into the file named by its first one.
TEST(Win32Processes, EveryArgumentArrivesWholeWhateverItHolds) {
  TestDirectory dir;
  const std::string echo = std::string(ARBOLET_TEST_PROGRAM_DIR) + "/argument_echo.exe";
  // Each odd entry strikes a quoting rule: a space and an empty string need quotes, a quote inside
  // must be escaped, a backslash at the end must not escape a closing quote, and the two
  // backslashes before a quote must be doubled to arrive as two.
  const std::vector<std::string> arguments = {
      Cp866(dir / "out.txt"),        "plain", "two words", "", "a\"quote", "trailing\\", "back\\\\\"slash",
      std::string("Привет мир"_oem), "-o"};
  ASSERT_EQ(StartAndWait(echo, arguments, ChildOutput::kDiscarded), 0);
  std::string expected;
  // Starts at 1, as the first argument names the output file and is not echoed. The child's text
  // is compared in UTF-8, hence ToSystem.
  for (std::size_t i = 1; i < arguments.size(); ++i) expected += ToSystem(arguments[i]) + "\n";
  EXPECT_EQ(ReadRaw(dir / "out.txt"), expected);
}

TEST(Win32ShortNames, ALongNameHasAnAliasThatOpensTheSameFile) {
  TestDirectory dir;
  WriteRaw(dir / "a long file name.text", "long");
  std::string alias;
  ASSERT_TRUE(ShortName(Cp866(dir / "a long file name.text"), alias));
  EXPECT_NE(alias, "a long file name.text");
  // Eight characters, a dot and three more make 12. The test needs a volume on which Windows
  // creates short names.
  EXPECT_LE(alias.size(), 12u);
  EXPECT_EQ(alias.find(' '), std::string::npos);
  EXPECT_EQ(ReadWholeFile(Cp866(dir.Path()) + "/" + alias), "long");
}

TEST(Win32ShortNames, AnEightDotThreeNameHasNone) {
  TestDirectory dir;
  WriteRaw(dir / "SHORT.TXT", "x");
  // Filled beforehand to show that a failed call empties the result, so a caller cannot mistake
  // old text for an alias.
  std::string alias = "left over";
  EXPECT_FALSE(ShortName(Cp866(dir / "SHORT.TXT"), alias));
  EXPECT_TRUE(alias.empty());
  EXPECT_FALSE(ShortName(Cp866(dir / "missing file name.text"), alias));
}

TEST(Win32Time, LocalTimesRoundTripAndFormatsAreTheUsers) {
  for (const std::int64_t seconds : {0LL, 1000000000LL, 1700000000LL, 2000000000LL})
    EXPECT_EQ(FromLocalTime(ToLocalTime(seconds)), seconds) << seconds;
  // January 32 must count as February 1, so fields beyond their range carry over into the next
  // month.
  const LocalTime overflow{2024, 1, 32, 0, 0, 0, 0};
  EXPECT_EQ(FromLocalTime(overflow), FromLocalTime(LocalTime{2024, 2, 1, 0, 0, 0, 0}));
  // The text depends on the user's regional settings, so the test asks just that there is some.
  EXPECT_FALSE(ShortDateText(LocalTime{2024, 2, 29, 0, 0, 0, 4}).empty());
  EXPECT_FALSE(LongTimeText(LocalTime{2024, 2, 29, 13, 14, 15, 4}).empty());
  const std::uint64_t before = TickCount();
  Sleep(100);
  // The tick count moves in steps of roughly 10 to 16 milliseconds, so a sleep of 100 can measure
  // shorter; 80 leaves room for that.
  EXPECT_GE(TickCount() - before, 80u);
  EXPECT_LE(std::abs(NowSeconds() - static_cast<std::int64_t>(std::time(nullptr))), 2);
}

TEST(Win32Environment, ValuesInCp866AndTheProgramDirectoryBesideTheExecutable) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"ARBOLET_TEST_VALUE", L"\u041f\u0440\u0438\u0432\u0435\u0442"));
  EXPECT_EQ(GetEnvironment("ARBOLET_TEST_VALUE"), std::string("Привет"_oem));
  EXPECT_FALSE(GetEnvironment("ARBOLET_TEST_UNSET_VALUE"));
  EXPECT_EQ(kPlatformTag, "[Win32]");
  // A value set by the user would win over the executable's directory, so it is saved and removed
  // for this check. The checks that follow are EXPECT, which lets the test go on to put it back
  // even when one fails.
  const auto home = GetEnvironment("ARBOLET_HOME");
  SetEnvironmentVariableW(L"ARBOLET_HOME", nullptr);
  const ProgramPlace place = LocateProgramDirectory();
  EXPECT_EQ(place.Home, ProgramHome::kExecutable);
  EXPECT_TRUE(FileExists(place.Directory + "/" + ProgramName() + ".exe"));
  EXPECT_EQ(ProgramName(), "platform_test");
  if (home) SetEnvironmentVariableW(L"ARBOLET_HOME", std::filesystem::u8path(ToSystem(*home)).wstring().c_str());
  EXPECT_EQ(OperatingSystem().Name, "Windows");
}

}  // namespace
}  // namespace arbolet::platform
