// Reformat, NewArea, Copy and Include.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/group_statistics.h"
#include "script/script_test_support.h"
#include "shell/catalogue.h"

namespace arbolet {
namespace {

using testing_support::ScriptResult;
using Lines = std::vector<std::string>;

std::string Text(int number) { return GetText(number); }

// A one-line description of 100 characters.
const std::string kLong =
    "The archiver that everybody uses, with a very long description which needs wrapping to fit in lists!";

// Soft holds three files and a comment block, Games a single file, so in these tests Areas()[0] is
// Soft, [1] is Games and [2] is whatever a script adds. The download counts 3, 7, 1 and 9 are
// chosen so that FileDLC > 2 leaves out ARC.EXE and the comment block.
class ScriptStatements : public testing_support::ScriptTest {
 protected:
  ScriptStatements() {
    FileArea& soft = AddArea("Soft", "SOFT");
    AddFile(soft, "ZIP.EXE", 100, {kLong}, 3);
    AddFile(soft, "ARJ.EXE", 200, {"Archiver", kLong}, 7);
    AddComment(soft, {" comment"});
    AddFile(soft, "ARC.EXE", 50, {"Short one"}, 1);
    FileArea& games = AddArea("Games", "GAMES");
    AddFile(games, "DOOM.ZIP", 1000, {"Shooter"}, 9);
  }
  // Looks in the statistics of the latest run, which also hold the groups that the script itself
  // brought in.
  const GroupStatistics* FindGroupOf(const std::string& tag) const { return FindGroup(statistics_, tag); }
};

// Every entry with its line count, width and lines, after a Reformat of
// the given width.
std::string ReformatScript(const std::string& width) {
  // The counter is declared once ahead of the loops, so it has to go back to 0 for each entry.
  // FD_Lines is read after Reformat, and FileComment() is called once per line to step through the
  // description.
  return "//Integer i\n//AreaLoop\n//FileLoop\n//Reformat " + width +
         "\n"
         "FileName + ' ' + IntToStr(FD_Lines) + ' ' + IntToStr(TextWidth)\n"
         "//i := 0\n//While i < FD_Lines\n'  ' + FileComment()\n//i++\n//EndWhile\n"
         "//EndFileLoop\n//EndAreaLoop\n";
}

// At width 40 the first piece fills the line exactly, the second stops at 33 because " wrapping"
// would make 42, and the rest is 25. ARJ.EXE keeps its width of 100 since it already has two
// lines. The comment block has no file name, hence the line that starts with a blank.
TEST_F(ScriptStatements, ReformatWrapsOnlyALongOneLineDescription) {
  ASSERT_EQ(kLong.size(), 100u);
  const ScriptResult result = Run(ReformatScript("40"));
  EXPECT_EQ(result.Lines, (Lines{
                              "ZIP.EXE 3 40",
                              "  The archiver that everybody uses, with a",
                              "  very long description which needs",
                              "  wrapping to fit in lists!",
                              "ARJ.EXE 2 100",
                              "  Archiver",
                              "  " + kLong,
                              " 1 8",
                              "   comment",
                              "ARC.EXE 1 9",
                              "  Short one",
                              "DOOM.ZIP 1 7",
                              "  Shooter",
                          }));
  // The streamed Errors[0] is evaluated only when the check fails, that is, when there is an
  // element to read.
  EXPECT_TRUE(result.Errors.empty()) << result.Errors[0];
  // The entries of the list stay as they were.
  EXPECT_EQ(base_.Areas()[0]->Entries.At(0).Lines, Lines{kLong});
}

// The first word has 34 letters: three pieces of 10 leave "ious", and "ious word" with its 9
// characters still fits on one line. EntryNo = 1 limits the output to the changed entry, and the
// Break ends the AreaLoop after Soft.
TEST_F(ScriptStatements, ReformatCutsAWordLongerThanTheWidth) {
  base_.Areas()[0]->Entries.At(0).Lines = {"Supercalifragilisticexpialidocious word"};
  const ScriptResult result = Run(
      "//AreaLoop\n//FileLoop\n//Reformat 10\n//If EntryNo = 1\nFileComment()\nFileComment()\n"
      "FileComment()\nFileComment()\n//EndIf\n//EndFileLoop\n//Break\n//EndAreaLoop");
  EXPECT_EQ(result.Lines, (Lines{"Supercalif", "ragilistic", "expialidoc", "ious word"}));
}

// Of the three pieces at width 40 the middle one ends in "needs" and is dropped, which leaves 2.
// "Break 2" leaves both loops at once, so only ZIP.EXE is printed.
TEST_F(ScriptStatements, ReformatDropsPiecesHoldingBadStrings) {
  config_.BadStrings = {"needs"};
  const ScriptResult result =
      Run("//AreaLoop\n//FileLoop\n//Reformat 40\nIntToStr(FD_Lines)\n//Break 2\n//EndFileLoop\n//EndAreaLoop");
  EXPECT_EQ(result.Lines, Lines{"2"});
}

// Wrapping the original text at 20 would give six lines. The result stays at 3 because after the
// first Reformat the entry no longer has a single line, so the second leaves it alone. Widths of
// zero or less change nothing, while a Reformat outside a FileLoop or with a word for a width is
// an error.
TEST_F(ScriptStatements, ReformatTwiceInOneStepAndMisuse) {
  EXPECT_EQ(Run("//AreaLoop\n//FileLoop\n//Reformat 40\n//Reformat 20\nIntToStr(FD_Lines)\n"
                "//Break 2\n//EndFileLoop\n//EndAreaLoop")
                .Lines,
            Lines{"3"});
  EXPECT_EQ(Run(ReformatScript("0")).Lines.front(), "ZIP.EXE 1 100");
  EXPECT_EQ(Run(ReformatScript("-5")).Lines.front(), "ZIP.EXE 1 100");
  EXPECT_EQ(Run("//Reformat 40").Errors, Lines{Text(1016)});
  EXPECT_EQ(Run("//AreaLoop\n//FileLoop\n//Reformat wide\n//EndFileLoop\n//EndAreaLoop").Errors,
            Lines{"'wide' is not a valid integer value"});
}

// The new area goes to the end of the base, so the loop passes Soft and Games first and copies
// from them in the Else branch. It then reaches Best, where Virtual is true, and prints what was
// gathered. Tests replace the first line by its length, so a change there must be matched in them.
const char* const kBestScript =
    "//NewArea 'Best' Group 'TOP' Sorted\n"
    "//AreaLoop\n"
    "//If Virtual\n"
    "'[' + AreaName + '|' + GroupTag + '|' + IntToStr(AreaFiles) + '|' + ASRF(AreaBytes) + '|' + "
    "IntToStr(GroupFiles) + ']'\n"
    "//FileLoop\n"
    "FileName\n"
    "//EndFileLoop\n"
    "//Else\n"
    "//FileLoop\n"
    "//If FileDLC > 2\n"
    "//Copy 'Best'\n"
    "//EndIf\n"
    "//EndFileLoop\n"
    "//EndIf\n"
    "//EndAreaLoop\n";

// The copies have 100, 200 and 1000 bytes, together 1300, and 1300 / 1024 gives the 1.27K. Best
// stays in base_ after the run, which is why the second script meets it, and "best" shows that the
// name is compared without regard to case.
TEST_F(ScriptStatements, NewAreaAndCopyFillASortedVirtualAreaThatTheLoopReaches) {
  const ScriptResult result = Run(kBestScript);
  EXPECT_EQ(result.Lines, (Lines{"[Best|TOP|3|1.27K|3]", "ARJ.EXE", "DOOM.ZIP", "ZIP.EXE"}));
  EXPECT_TRUE(result.Errors.empty()) << result.Errors[0];
  ASSERT_EQ(base_.Areas().size(), 3u);
  const FileArea& best = *base_.Areas()[2];
  EXPECT_TRUE(best.Virtual);
  EXPECT_EQ(best.Sorted, TriState::kYes);
  EXPECT_EQ(best.AloneCmt, TriState::kNo);
  // An area made by a script must not mark the base as changed.
  EXPECT_FALSE(base_.Modified);
  // The group made by NewArea carries the copies.
  ASSERT_NE(FindGroupOf("TOP"), nullptr);
  EXPECT_EQ(FindGroupOf("TOP")->Files, 3u);
  EXPECT_EQ(FindGroupOf("TOP")->Bytes, 1300u);
  // A second NewArea of that name is refused.
  EXPECT_EQ(Run("//NewArea \"best\"").Errors, Lines{FormatText(1027, {"best"})});
}

TEST_F(ScriptStatements, AnUnsortedVirtualAreaKeepsTheOrderOfCopying) {
  // The first line is 35 characters long without its line feed, so the replacement leaves the line
  // feed in place. With no Group the tag is empty, yet GroupFiles is still 3: the copies count for
  // the group with the empty tag.
  const ScriptResult result = Run(std::string(kBestScript).replace(0, 35, "//NewArea 'Best'"));
  EXPECT_EQ(result.Lines, (Lines{"[Best||3|1.27K|3]", "ZIP.EXE", "ARJ.EXE", "DOOM.ZIP"}));
}

TEST_F(ScriptStatements, NewAreaArguments) {
  struct Case {
    std::string Line;
    std::string Error;
  };
  // A name or group that is absent, unquoted or not closed gives text 555 with the whole line; an
  // empty name or an unknown option gives 1028. The last case shows that options come in any order
  // and case, and that double quotes work too.
  const Case cases[] = {
      {"//NewArea Best", FormatText(555, {"//NewArea Best"})},
      {"//NewArea 'Best", FormatText(555, {"//NewArea 'Best"})},
      {"//NewArea ''", Text(1028)},
      {"//NewArea 'Best' Fast", Text(1028)},
      {"//NewArea 'Best' Group", FormatText(555, {"//NewArea 'Best' Group"})},
      {"//NewArea 'Soft'", FormatText(1027, {"Soft"})},
      {"//NewArea 'Best' sorted GROUP \"X\"", ""},
  };
  for (const Case& c : cases) {
    const ScriptResult result = Run(c.Line);
    EXPECT_EQ(result.Errors, c.Error.empty() ? Lines{} : Lines{c.Error}) << c.Line;
    // base_ lives on between runs, so an area made by one case is cut off before the next.
    base_.Areas().resize(2);
  }
}

TEST_F(ScriptStatements, CopyRefusals) {
  struct Case {
    std::string Script;
    std::string Error;
  };
  const std::string loop = "//AreaLoop\n//FileLoop\n";
  const std::string end = "\n//EndFileLoop\n//EndAreaLoop";
  // The loop stands in Soft at ZIP.EXE when a Copy is refused: first to Soft itself, then to
  // Games, which is not virtual. In the last case AreaNo < 3 keeps the Copy out of Best, and the
  // second Copy of the same file fails. Each script reports one error although the loop has more
  // entries to visit.
  const Case cases[] = {
      {"//Copy 'Best'", Text(1030)},
      {loop + "//Copy 'Nowhere'" + end, FormatText(1031, {"Nowhere"})},
      {loop + "//Copy 'Soft'" + end, Text(1032)},
      {loop + "//Copy 'Games'" + end, Text(1033)},
      {"//NewArea 'Best'\n" + loop + "//If AreaNo < 3\n//Copy 'Best'\n//Copy 'Best'\n//EndIf" + end,
       FormatText(1034, {"ZIP.EXE"})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.Script).Errors, Lines{c.Error}) << c.Script;
    base_.Areas().resize(2);
  }
}

// Break without a number leaves just the FileLoop; the AreaLoop goes on, and AreaNo = 1 keeps the
// other areas from copying.
TEST_F(ScriptStatements, CopyOfAReformattedEntryCopiesTheWrappedLines) {
  const ScriptResult result = Run(
      "//NewArea 'Best'\n//AreaLoop\n//If AreaNo = 1\n//FileLoop\n//Reformat 40\n//Copy 'Best'\n"
      "//Break\n//EndFileLoop\n//EndIf\n//EndAreaLoop");
  EXPECT_TRUE(result.Errors.empty()) << result.Errors[0];
  EXPECT_EQ(base_.Areas()[2]->Entries.At(0).Lines.size(), 3u);
}

// The empty line of the file comes out as an empty line, the carriage return and the blanks before
// an expression do not show, and the last line feed adds no line. An Include inside the included
// file is carried out in its turn.
TEST_F(ScriptStatements, IncludeInsertsTheFileAsItStands) {
  home_.Write("head.inc", "'included'\n\n  'indented'\r\n//Include \"tail.inc\"\n");
  home_.Write("tail.inc", "'tail'");
  const ScriptResult result = Run("'before'\n//Include 'head.inc'\n'after'");
  EXPECT_EQ(result.Lines, (Lines{"before", "included", "", "indented", "tail", "after"}));
  EXPECT_TRUE(result.Errors.empty()) << result.Errors[0];
  EXPECT_TRUE(log_.Has("  " + FormatText(1029, {"head.inc"})));
  EXPECT_TRUE(log_.Has("  " + FormatText(1029, {"tail.inc"})));
}

// A second insertion on the second pass would print "Games" twice.
TEST_F(ScriptStatements, IncludedLinesRunEveryTimeTheLoopComesBack) {
  home_.Write("name.inc", "AreaName");
  EXPECT_EQ(Run("//AreaLoop\n//Include 'name.inc'\n//EndAreaLoop").Lines, (Lines{"Soft", "Games"}));
}

// A name without quotes is read as an empty one. A file that includes itself must end in an error
// and not go on for ever.
TEST_F(ScriptStatements, IncludeOfAMissingFileAndOfItself) {
  EXPECT_EQ(Run("//Include 'none.inc'").Errors, Lines{FormatText(554, {"none.inc"})});
  EXPECT_EQ(Run("//Include none.inc").Errors, Lines{FormatText(554, {""})});
  home_.Write("self.inc", "//Include 'self.inc'");
  EXPECT_EQ(Run("//Include 'self.inc'").Errors, Lines{Text(1037)});
}

}  // namespace
}  // namespace arbolet
