// Area and file loops, the model's variables, and Break out of loops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/magic_list.h"
#include "script/script_test_support.h"
#include "script/translator_texts.h"
#include "shell/catalogue.h"

namespace arbolet {
namespace {

using testing_support::FileTimeOf;
using testing_support::ScriptResult;
using testing_support::Taken;
using testing_support::Unknown;
using Lines = std::vector<std::string>;

class ScriptLoops : public testing_support::ScriptTest {
 protected:
  // Soft has three entries but two files, because a comment is an entry and not a file. Empty
  // shares the group SOFT with it. The whole base comes to 3 files and 1000 + 2000 + 300 = 3300
  // bytes, which the tests of totals rely on.
  ScriptLoops() {
    FileArea& soft = AddArea("Soft", "SOFT");
    AddFile(soft, "ARJ.EXE", 1000, {"Archiver"}, 5);
    AddComment(soft, {" --- Games below ---"});
    AddFile(soft, "DOOM.ZIP", 2000, {"Shooter", "by id"}, 9);
    FileArea& text = AddArea("Texts", "TEXT");
    AddFile(text, "FAQ.TXT", 300, {"Questions"});
    AddArea("Empty", "SOFT");
  }
};

std::string Text(int number) { return GetText(number); }

// The two numbers after the area name are files and entries: AreaCount counts the entries of the
// current area, comments included, not the areas. Soft therefore prints 2/3 and Empty 0/0.
// FileComment() is called once per entry, so only the first line of a longer description appears.
const char* const kListing =
    "//AreaLoop\n"
    "IntToStr(AreaNo) + ' ' + AreaName + ' ' + IntToStr(AreaFiles) + '/' + IntToStr(AreaCount)\n"
    "//FileLoop\n"
    "'  ' + IntToStr(EntryNo) + ' ' + FileName + ' ' + FileComment()\n"
    "//EndFileLoop\n"
    "//EndAreaLoop\n";

TEST_F(ScriptLoops, FileLoopInsideAreaLoopVisitsEveryEntryInOrder) {
  const ScriptResult result = Run(kListing);
  EXPECT_EQ(result.Lines, (Lines{"1 Soft 2/3", "  1 ARJ.EXE Archiver", "  2   --- Games below ---",
                                 "  3 DOOM.ZIP Shooter", "2 Texts 1/1", "  1 FAQ.TXT Questions",
                                 "3 Empty 0/0"}));
  EXPECT_TRUE(result.Errors.empty());
}

TEST_F(ScriptLoops, TwoAreaLoopsInARowBothStartAtTheFirstArea) {
  const ScriptResult result =
      Run("//AreaLoop\nAreaName\n//EndAreaLoop\n'--'\n//AreaLoop\nAreaName\n//EndAreaLoop");
  EXPECT_EQ(result.Lines, (Lines{"Soft", "Texts", "Empty", "--", "Soft", "Texts", "Empty"}));
}

// Break has to drop the open If together with the file loop around it, or the following
// EndFileLoop and EndAreaLoop would no longer match. Soft prints entry 1 and breaks at entry 2;
// Texts has a single entry and never breaks; Empty skips the inner loop but still reaches its 'end
// of' line.
TEST_F(ScriptLoops, BreakInsideIfLeavesTheFileLoopAndTheNextOneStartsAfresh) {
  const ScriptResult result = Run(
      "//AreaLoop\n"
      "//FileLoop\n"
      "//If EntryNo = 2\n"
      "//Break\n"
      "//EndIf\n"
      "AreaName + ':' + IntToStr(EntryNo)\n"
      "//EndFileLoop\n"
      "'end of ' + AreaName\n"
      "//EndAreaLoop");
  EXPECT_EQ(result.Lines, (Lines{"Soft:1", "end of Soft", "Texts:1", "end of Texts", "end of Empty"}));
  EXPECT_TRUE(result.Errors.empty());
}

// The second AreaLoop also checks the cleanup: a loop cannot start while a variable with one of
// its names exists, so Break 2 must have removed AreaName. The last line then fails because the
// plain Break removed it again.
TEST_F(ScriptLoops, BreakTwoLeavesBothLoopsAndTheirVariables) {
  const ScriptResult result = Run(
      "//AreaLoop\n//FileLoop\nFileName\n//Break 2\n//EndFileLoop\n//EndAreaLoop\n'out'\n"
      "//AreaLoop\nAreaName\n//Break\n//EndAreaLoop\nAreaName");
  EXPECT_EQ(result.Lines, (Lines{"ARJ.EXE", "out", "Soft"}));
  EXPECT_EQ(result.Errors, Lines{Unknown("AreaName")});
}

TEST_F(ScriptLoops, LoopVariablesExistOnlyInsideTheirLoops) {
  EXPECT_EQ(Run("//AreaLoop\n//EndAreaLoop\nAreaName").Errors,
            Lines{Unknown("AreaName")});
  EXPECT_EQ(Run("FileName").Errors, Lines{Unknown("FileName")});
  // The file variables go at EndFileLoop, even though the area loop around it is still open. The
  // error in the first pass ends the run, so it is reported once and not once per area.
  EXPECT_EQ(Run("//AreaLoop\n//FileLoop\n//EndFileLoop\nFileName\n//EndAreaLoop").Errors,
            Lines{Unknown("FileName")});
}

// An end statement must close the innermost open block. EndAreaLoop with a FileLoop or an If still
// open gives the same text, 1036, as one with nothing open at all. The last case fails because the
// loop creates AreaName itself and finds the name in use.
TEST_F(ScriptLoops, MisplacedLoopStatements) {
  struct Case {
    std::string Script;
    std::string Error;
  };
  const Case cases[] = {
      {"//AreaLoop\n//AreaLoop\n//EndAreaLoop\n//EndAreaLoop", Text(1019)},
      {"//AreaLoop\n//FileLoop\n//FileLoop\n//EndFileLoop\n//EndFileLoop\n//EndAreaLoop", Text(1017)},
      {"//FileLoop\n//EndFileLoop", Text(1018)},
      {"//EndAreaLoop", Text(1036)},
      {"//EndFileLoop", Text(1036)},
      {"//AreaLoop\n//FileLoop\n//EndAreaLoop", Text(1036)},
      {"//AreaLoop\n//If TRUE\n//EndAreaLoop", Text(1036)},
      {"//Integer AreaName\n//AreaLoop\n//EndAreaLoop", Taken("AreaName")},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.Script).Errors, Lines{c.Error}) << c.Script;
}

// Skipping the body has to step over the nested file loop to reach the matching EndAreaLoop, after
// which 'b' runs.
TEST_F(ScriptLoops, AnAreaLoopOverNoAreasSkipsItsBody) {
  base_.Areas().clear();
  EXPECT_EQ(Run("'a'\n//AreaLoop\nAreaName\n//FileLoop\n//EndFileLoop\n//EndAreaLoop\n'b'").Lines,
            (Lines{"a", "b"}));
}

// AreaBytes covers Soft alone, 1000 + 2000 = 3000, while the group figures add the 300 bytes of
// Texts, whose group now differs from SOFT only in case: 3300 / 1024 gives 3.22K. A comparison
// that minded case would yield 2 files. The volume label is what makes Removable true, and the
// totals are readable outside the loop.
TEST_F(ScriptLoops, AreaVariables) {
  FileArea& soft = *base_.Areas()[0];
  soft.VolumeLabel = "CD1";
  base_.Areas()[1]->Group = "soft";  // groups compare without regard to case
  const ScriptResult result = Run(
      "//AreaLoop\n"
      "//If AreaNo = 1\n"
      "AreaName + '|' + GroupTag + '|' + IntToStr(AreaFiles) + '|' + IntToStr(AreaCount)\n"
      "AreaBytes\n"
      "Removable\n"
      "Virtual\n"
      "IntToStr(GroupFiles) + '|' + ASRF(GroupBytes)\n"
      "HomeDir\n"
      "//EndIf\n"
      "//EndAreaLoop\n"
      "IntToStr(TotalFiles) + '|' + ASRF(TotalBytes)");
  EXPECT_EQ(result.Lines, (Lines{"Soft|SOFT|2|3", "3000", "True", "False", "3|3.22K",
                                 home_.Path() + "/files/Soft/", "3|3.22K"}));
  EXPECT_TRUE(result.Errors.empty()) << result.Errors[0];
}

// The error arises in the third pass, so the lines of the first two areas are already written when
// the run ends.
TEST_F(ScriptLoops, AVirtualAreaHasNoHomeButAnAreaWithoutDirectoryIsAnError) {
  base_.Areas()[1]->Virtual = true;
  base_.Areas()[2]->DLPath.clear();
  const ScriptResult result = Run("//AreaLoop\nHomeDir\n//EndAreaLoop");
  EXPECT_EQ(result.Lines, (Lines{home_.Path() + "/files/Soft/", "<virtual>"}));
  EXPECT_EQ(result.Errors, Lines{FormatText(805, {"Empty"})});
}

TEST_F(ScriptLoops, FileVariablesOfFilesAndComments) {
  FileArea& soft = *base_.Areas()[0];
  FileEntry& arj = soft.Entries.At(0);
  arj.LongName = "arj-2.86.exe";
  // The entry keeps only a pointer to this record, so the record must live until the run is over.
  MagicRecord magic{"ARJ", "/files/ARJ.EXE", false};
  arj.Magic = &magic;
  arj.Time = FileTimeOf(7, 3, 1999);
  FileEntry& doom = soft.Entries.At(2);
  doom.Time = 0;  // missing
  doom.LongName = "doom.zip";
  const char* const line =
      "FileName + '|' + LongName + '|' + IntToStr(FileSize) + '|' + IntToStr(FileDLC) + '|' + "
      "FileDate + '|' + Magic + '|' + IntToStr(FD_Lines) + '|' + IntToStr(EntryNo) + '|' + "
      "IntToStr(TextWidth)\n"
      "HasLongName\nMissing\nAloneCmt\n";
  const ScriptResult result =
      Run(std::string("//AreaLoop\n//If AreaNo = 1\n//FileLoop\n") + line +
          "//EndFileLoop\n//EndIf\n//EndAreaLoop");
  // The last three numbers are description lines, entry number and width of the longest line:
  // DOOM.ZIP has 2 lines, is entry 3 and is 7 wide, from "Shooter". Its zero time empties the date
  // and sets Missing but leaves the size of 2000. Its long name differs from the file name only in
  // case, so LongName is empty too.
  EXPECT_EQ(result.Lines, (Lines{
                              "ARJ.EXE|arj-2.86.exe|1000|5|07-Mar-99|ARJ|1|1|8",
                              "True", "False", "False",
                              // A comment keeps the magic name of the file before it.
                              "||0|0||ARJ|1|2|20",
                              "False", "False", "True",
                              "DOOM.ZIP||2000|9|||2|3|7",
                              "False", "True", "False",
                          }));
  EXPECT_TRUE(result.Errors.empty()) << result.Errors[0];
}

// FileSize is an Integer of 32 bits and stops at 2 GiB less a byte; FileBytes
// holds every size.
TEST_F(ScriptLoops, FileBytesHoldsTheTrueSizeOfFilesOf2GiBAndMore) {
  FileArea& soft = *base_.Areas()[0];
  AddFile(soft, "DVD.ISO", 4700000000u);
  // 2147483648 is the first size that a 32-bit Integer cannot hold.
  AddFile(soft, "EDGE.BIN", 2147483648u);
  const ScriptResult result = Run(
      "//AreaLoop\n//If AreaNo = 1\n//FileLoop\n"
      "FileName + '|' + ASRF(FileBytes) + '|' + IntToStr(FileSize)\nFileBytes\n"
      "//EndFileLoop\n//EndIf\n//EndAreaLoop");
  ASSERT_TRUE(result.Errors.empty()) << result.Errors[0];
  // FileBytes is a Float and prints six significant digits, so 2147483648 appears as 2.14748e+09.
  // ASRF scales by 1024: 4700000000 / 1024 / 1024 / 1024 is about 4.38, hence 4.38G, while 1000
  // stays below 1024 and is given in bytes.
  EXPECT_EQ(result.Lines, (Lines{"ARJ.EXE|1000B|1000", "1000",  // ASRF gives four places
                                 "|   0B|0", "0",              // a comment has no size
                                 "DOOM.ZIP|1.95K|2000", "2000",
                                 "DVD.ISO|4.38G|2147483647", "4.7e+09",
                                 "EDGE.BIN|2.00G|2147483647", "2.14748e+09"}));
}

TEST_F(ScriptLoops, ALongNameThatDiffersOnlyInCaseIsNoLongName) {
  base_.Areas()[1]->Entries.At(0).LongName = "faq.txt";
  const ScriptResult result =
      Run("//AreaLoop\n//FileLoop\n//If AreaNo = 2\nHasLongName\n//EndIf\n//EndFileLoop\n//EndAreaLoop");
  EXPECT_EQ(result.Lines, Lines{"False"});
}

// Each call hands out the next line of the current entry's description and empty text once they
// run out. The second area loop gets "Shooter" again, so a new visit starts from the first line.
// Unlike the loop variables, the function can be called outside the loops, where it yields empty
// text.
TEST_F(ScriptLoops, FileCommentYieldsEachLineOnceThenEmptyText) {
  const ScriptResult result = Run(
      "FileComment() + '|'\n"
      "//AreaLoop\n//FileLoop\n//If FileName = 'DOOM.ZIP'\n"
      "FileComment()\nFileComment()\nFileComment() + '|'\n"
      "//EndIf\n//EndFileLoop\n//EndAreaLoop\n"
      "//AreaLoop\n//FileLoop\n//If FileName = 'DOOM.ZIP'\nFileComment()\n//EndIf\n//EndFileLoop\n"
      "//EndAreaLoop");
  EXPECT_EQ(result.Lines, (Lines{"|", "Shooter", "by id", "|", "Shooter"}));
}

// An assignment lasts until the end of the pass. In the second script it comes after the output,
// and the next pass fills AreaName anew before anything could show 'changed'.
TEST_F(ScriptLoops, AssignedModelVariablesAreOverwrittenByTheNextFill) {
  const ScriptResult result = Run(
      "//AreaLoop\n//AreaName := 'changed'\nAreaName\n//EndAreaLoop");
  EXPECT_EQ(result.Lines, (Lines{"changed", "changed", "changed"}));
  const ScriptResult second = Run("//AreaLoop\nAreaName\n//AreaName := 'changed'\n//EndAreaLoop");
  EXPECT_EQ(second.Lines, (Lines{"Soft", "Texts", "Empty"}));
}

// FirstName and LastName are the first and last words of To; words between them are dropped, a
// single word serves as both, and an empty To leaves both empty. Without a request the variables
// do not exist, so naming one is an error and not empty text.
TEST_F(ScriptLoops, MessageVariablesComeFromTheRequest) {
  PostRequest request;
  request.To = "Ivan Petrovich Sidorov";
  request.Subject = "*.ZIP \"sound blaster\"";
  request.Orig = FtnAddress{2, 5020, 100, 7};
  const ScriptResult result = Run("FirstName + '|' + LastName + '|' + Subj + '|' + OrigAddr", &request);
  EXPECT_EQ(result.Lines, Lines{"Ivan|Sidorov|*.ZIP \"sound blaster\"|2:5020/100.7"});
  request.To = "Sysop";
  EXPECT_EQ(Run("FirstName + '|' + LastName", &request).Lines, Lines{"Sysop|Sysop"});
  request.To = "";
  EXPECT_EQ(Run("FirstName + '|' + LastName", &request).Lines, Lines{"|"});
  EXPECT_EQ(Run("FirstName").Errors, Lines{Unknown("FirstName")});
}

}  // namespace
}  // namespace arbolet
