// RunScript: finding the script, reporting errors, the trace and the
// progress window.

#include "script/run_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/script_progress.h"
#include "script/script_test_support.h"
#include "script/translator_texts.h"
#include "shell/catalogue.h"

namespace arbolet {
namespace {

using testing_support::ScriptResult;
using testing_support::Taken;
using testing_support::Unknown;
using Lines = std::vector<std::string>;

class RunScriptTest : public testing_support::ScriptTest {};

TEST_F(RunScriptTest, AMissingScriptIsReportedAndNothingRuns) {
  // The path is logged before the file is looked for, so text 1038 is expected beside the error
  // 402.
  const ScriptResult result = RunFile("none.Scr");
  const std::string path = home_.Path() + "/none.Scr";
  EXPECT_TRUE(result.Lines.empty());
  EXPECT_EQ(result.Errors, Lines{FormatText(402, {path})});
  // Level 1 lines appear behind two spaces and level 0 lines behind five dots; the trace tests
  // below filter on that prefix.
  EXPECT_TRUE(log_.Has("  " + FormatText(1038, {path})));
}

TEST_F(RunScriptTest, ANameWithADirectoryIsTakenAsItIs) {
  testing_support::TempDir elsewhere;
  const std::string path = elsewhere.Write("list.scr", "'from elsewhere'");
  EXPECT_EQ(RunFile(path).Lines, Lines{"from elsewhere"});
  // The logged path must be the given one, not one joined to the program directory.
  EXPECT_TRUE(log_.Has("  " + FormatText(1038, {path})));
}

// Relative names are the program directory's, not the working
// directory's, with the directories inside them.
TEST_F(RunScriptTest, ARelativeNameWithADirectoryIsOneOfTheProgramDirectory) {
  home_.Write("scripts/list.scr", "'from the program directory'");
  EXPECT_EQ(RunFile("scripts/list.scr").Lines, Lines{"from the program directory"});
  // The log shows the full path, which proves where the relative name was resolved.
  EXPECT_TRUE(log_.Has("  " + FormatText(1038, {home_.File("scripts/list.scr")})));
}

TEST_F(RunScriptTest, TheScriptFileIsFoundInAnyLetterCase) {
  // Where the file system tells letter case apart, this passes only if the lookup itself ignores
  // case.
  home_.Write("allfiles.scr", "'found'");
  EXPECT_EQ(RunFile("AllFiles.Scr").Lines, Lines{"found"});
}

TEST_F(RunScriptTest, LongLinesAreCutAt255Characters) {
  // With its quotes the line has 302 characters; the first 255 are the opening quote and 254 of
  // the x's.
  const std::string text = "'" + std::string(300, 'x') + "'";
  // Cut, the literal loses its closing quote.
  EXPECT_EQ(Run(text).Errors, Lines{std::string(kUnclosedLiteral)});
  // 253 characters and two quotes make exactly 255, the longest line that stays whole.
  const std::string fits = "'" + std::string(253, 'y') + "'";
  EXPECT_EQ(Run(fits).Lines, Lines{std::string(253, 'y')});
}

TEST_F(RunScriptTest, ATranslatorErrorLeavesTheExpressionAndACaretInTheLog) {
  EXPECT_EQ(Run("1 + * 2").Errors, Lines{std::string(kOperatorMisplaced)});
  EXPECT_TRUE(log_.Has("> 1 + * 2"));
  // Five dots put the caret in the sixth column, just past the misplaced asterisk in the fifth.
  EXPECT_TRUE(log_.Has("> .....^"));
}

TEST_F(RunScriptTest, TheScriptTraceLogsEveryLineAndTheVariables) {
  config_.DebugFlags = kDebugScript;
  FileArea& area = AddArea("Soft");
  AddFile(area, "ARJ.EXE", 100);
  AddComment(area, {" note"});
  Run("//AreaLoop\n//FileLoop\n//EndFileLoop\n//EndAreaLoop");
  // Two entries make FileLoop appear three times: once for the file, once for the comment, and
  // once to find the list used up. That last pass skips to its end without tracing EndFileLoop,
  // because only lines that Run carries out are traced, so EndAreaLoop comes next. AreaLoop
  // appears twice for its single area in the same way. Text 1001 closes the list when RunScript
  // discards the script.
  const Lines expected = {
      "....." + GetText(1000),
      ".....Trace: {//AreaLoop}",
      "....." + GetText(1010),
      "....." + GetText(1011),
      "....." + FormatText(1012, {"Soft"}),
      "....." + GetText(1013),
      ".....Trace: {//FileLoop}",
      "....." + GetText(1003),
      "....." + GetText(1004),
      "....." + FormatText(1005, {"ARJ.EXE"}),
      "....." + GetText(1007),
      ".....Trace: {//EndFileLoop}",
      ".....Trace: {//FileLoop}",
      "....." + FormatText(1006, {""}),
      "....." + GetText(1007),
      ".....Trace: {//EndFileLoop}",
      ".....Trace: {//FileLoop}",
      "....." + GetText(1008),
      "....." + GetText(1009),
      ".....Trace: {//EndAreaLoop}",
      ".....Trace: {//AreaLoop}",
      "....." + GetText(1014),
      "....." + GetText(1015),
      "....." + GetText(1001),
  };
  // Keeps the level 0 lines alone, which leaves out the level 1 line with the path; the comparison
  // then checks order as well as content.
  Lines traced;
  for (const std::string& line : log_.Lines())
    if (line.rfind(".....", 0) == 0) traced.push_back(line);
  EXPECT_EQ(traced, expected);
}

TEST_F(RunScriptTest, WithoutTheTraceNothingIsLoggedAtLevelZero) {
  // The declaration makes the variable code run too, so its trace would show up here.
  Run("'a'\n//Integer i");
  for (const std::string& line : log_.Lines()) EXPECT_NE(line.rfind(".....", 0), 0u) << line;
}

// A window that asks to stop at its n-th poll and records what it was shown.
class StoppingProgress : public ScriptProgress {
 public:
  // The object is handed over to SetScriptProgress, so the polls are recorded in a vector that the
  // test owns and can read afterwards. A stop_at of 0 never stops the script, since the count is
  // at least 1 when compared.
  StoppingProgress(int stop_at, std::vector<ScriptPosition>& polls) : stop_at_(stop_at), polls_(polls) {}
  void Open(std::string_view) override { ++opened_; }
  void Close() override { --opened_; }
  bool Poll(const ScriptPosition& position) override {
    // Holds only between one Open and its Close, so a poll outside the window fails the test.
    EXPECT_EQ(opened_, 1);
    polls_.push_back(position);
    return static_cast<int>(polls_.size()) == stop_at_;
  }

 private:
  int stop_at_;
  int opened_ = 0;
  std::vector<ScriptPosition>& polls_;
};

TEST_F(RunScriptTest, TheProgressWindowIsPolledEvery101LinesAndMayStopTheScript) {
  std::vector<ScriptPosition> polls;
  SetScriptProgress(std::make_unique<StoppingProgress>(2, polls));
  std::string script;
  // Each line is a number that the script writes out, so the last output tells which line ran
  // last.
  for (int i = 1; i <= 300; ++i) script += std::to_string(i) + "\n";
  const ScriptResult result = Run(script);
  // Takes the window away before polls goes out of scope, as the window holds a reference to it.
  SetScriptProgress(nullptr);
  // Polled before line 101 and line 202 run; the second poll stops it.
  ASSERT_EQ(result.Lines.size(), 201u);
  EXPECT_EQ(result.Lines.back(), "201");
  // Stopping through the window takes the same way as a Cancel statement: the sink is told once,
  // then text 1039 is raised.
  EXPECT_EQ(result.Cancels, 1);
  EXPECT_EQ(result.Errors, Lines{GetText(1039)});
  EXPECT_EQ(polls.size(), 2u);
}

TEST_F(RunScriptTest, SkippedLinesCountForThePollAndThePositionIsShown) {
  FileArea& area = AddArea("Soft");
  // The names count from 0, so the entry numbered 17 is F16.ZIP.
  for (int i = 0; i < 60; ++i) AddFile(area, "F" + std::to_string(i) + ".ZIP", 1);
  std::vector<ScriptPosition> polls;
  SetScriptProgress(std::make_unique<StoppingProgress>(0, polls));
  const ScriptResult result =
      Run("//AreaLoop\n//FileLoop\n//If FALSE\n'a'\n'b'\n//EndIf\n//EndFileLoop\n//EndAreaLoop");
  SetScriptProgress(nullptr);
  EXPECT_TRUE(result.Errors.empty());
  // Six lines classified per entry: the first poll comes in the 17th entry.
  ASSERT_FALSE(polls.empty());
  EXPECT_EQ(polls[0].AreaName, "Soft");
  EXPECT_EQ(polls[0].AreaNo, 1u);
  EXPECT_EQ(polls[0].AreaCount, 1u);
  // AreaLoop is the first line classified and 16 full entries add 96, which makes 97. In the next
  // entry FileLoop, If and the two skipped outputs bring the count to 101, so the poll falls
  // inside the skipped block.
  EXPECT_EQ(polls[0].EntryNo, 17u);
  EXPECT_EQ(polls[0].EntryCount, 60u);
  EXPECT_EQ(polls[0].FileName, "F16.ZIP");
}

TEST_F(RunScriptTest, WithoutConfigurationTheScriptIsNotRun) {
  SetCurrentConfig(nullptr);
  // The file is there, so a missing script cannot be why nothing runs.
  home_.Write("x.Scr", "'x'");
  const ScriptResult result = RunFile("x.Scr");
  EXPECT_TRUE(result.Lines.empty());
  EXPECT_EQ(result.Errors, Lines{"File entries: no configuration"});
}

}  // namespace
}  // namespace arbolet
