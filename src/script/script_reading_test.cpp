// A script runs the same whether its lines' expressions are read from
// their text every time or from the translated form each line keeps: the
// same output, the same error, the same log lines (the script trace
// included) and the same changes to the areas.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "script/script.h"
#include "script/script_lines.h"
#include "script/script_test_support.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::FileTimeOf;

class ScriptReading : public testing_support::ScriptTest {
 protected:
  ScriptReading() {
    config_.UseDLC = true;
    config_.DebugFlags = kDebugScript;
    home_.Write("inner.inc", "'inner ' + AreaName\n//Integer InnerCount\n\nIntToStr(AreaNo) + FileName\n");
  }

  // Two areas with files and a comment, and an empty one; made again before
  // each run, since scripts change the areas.
  void MakeBase() {
    base_.Areas().clear();
    FileArea& tools = AddArea("Tools", "SOFT");
    AddComment(tools, {" ---- archivers ----"});
    AddFile(tools, "ARJ.EXE", 245678, {"ARJ 2.86", "Robert Jung"}, 12, FileTimeOf(12, 1, 2003));
    AddFile(tools, "RAR.EXE", 1234567,
            {"RAR 3.20 for DOS and Windows: an archiver with recovery records, volumes and encryption"}, 40,
            FileTimeOf(1, 2, 2003));
    AddFile(tools, "GONE.ZIP", 77, {"Missing"}, 0, 0);
    FileArea& games = AddArea("Games", "GAMES");
    AddFile(games, "DOOM.ZIP", 2394117, {"Doom"}, 99, FileTimeOf(10, 12, 1993));
    AddArea("Empty", "");
  }

  // Output, error, log lines and areas of one run.
  std::string RunOnce(const std::vector<std::string>& lines, ExpressionReading reading) {
    MakeBase();
    statistics_ = ComputeStatistics(base_);
    const std::size_t logged = log_.Lines().size();
    testing_support::CollectedOutput output;
    HeadlessScriptProgress progress;
    PostRequest request;
    request.To = "Ivan Petrov";
    request.Subject = "*.ZIP";
    std::string outcome;
    try {
      Script script(lines, output, ScriptModel{base_, statistics_, testing_support::kTestToday}, config_,
                    &request, progress, reading);
      script.Run();
      outcome = "ran to its end";
    } catch (const Error& error) {
      outcome = "error: " + error.Text();
    }
    for (const std::string& line : output.Lines) outcome += "\nout: " + line;
    outcome += "\ncancels: " + std::to_string(output.Cancels);
    const std::vector<std::string> log = log_.Lines();
    for (std::size_t i = logged; i < log.size(); ++i) outcome += "\nlog: " + log[i];
    for (const auto& area : base_.Areas())
      outcome += "\narea: " + area->Name + " " + std::to_string(area->Entries.Size());
    return outcome;
  }

  void ExpectSameBothWays(const std::string& text) {
    const std::vector<std::string> lines = ScriptLines(text);
    const std::string from_text = RunOnce(lines, ExpressionReading::kFromText);
    EXPECT_EQ(RunOnce(lines, ExpressionReading::kTranslated), from_text) << text;
  }

  static std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(ScriptReading, TheDefaultScriptsRunTheSameBothWays) {
  for (const char* name : {"AllFiles.Scr", "AllFiles.Html.Scr", "NewFiles.Scr", "NewRep.Scr", "Finder.Scr"}) {
    const std::string text = FileText(std::string(ARBOLET_BIN_DIR) + "/" + name);
    ASSERT_FALSE(text.empty()) << name;
    ExpectSameBothWays(text);
  }
}

// Loops make and remove their variables again and again, so a line in a
// loop meets new entries of the same names; past the loop the names are
// gone, and a line that still names one fails there.
TEST_F(ScriptReading, LoopVariablesComeAndGoTheSameWay) {
  const char* const scripts[] = {
      // Every area and entry, twice over, with a counter across loops.
      "//Integer n\n//AreaLoop\n//FileLoop\n//n++\nIntToStr(n) + ' ' + AreaName + ' ' + FileName\n"
      "//EndFileLoop\n//EndAreaLoop\n//AreaLoop\nAreaName + IntToStr(AreaFiles)\n//EndAreaLoop\n",
      // A file variable named after its loop has ended.
      "//AreaLoop\n//FileLoop\nFileName\n//EndFileLoop\n'after ' + FileName\n//EndAreaLoop\n",
      // An area variable after the area loop.
      "//AreaLoop\nAreaName\n//EndAreaLoop\nAreaName\n",
      // A declaration inside a loop is made again on the second pass.
      "//AreaLoop\n//Integer k\nAreaName\n//EndAreaLoop\n",
      // Breaks, Else branches, While loops with side effects in conditions.
      "//Integer i\n//AreaLoop\n//FileLoop\n//If AloneCmt\nFileComment()\n//Else\n//i := 0\n"
      "//While (i := i + 1) <= FD_Lines\nIntToStr(i) + ': ' + FileComment()\n//EndWhile\n//EndIf\n"
      "//If FileDLC > 30\n//Break 2\n//EndIf\n//EndFileLoop\n//EndAreaLoop\n'done ' + IntToStr(i)\n",
      // Reformat and copies into a virtual area.
      "//NewArea 'Best' Group 'V' Sorted\n//AreaLoop\n//FileLoop\n//If NOT AloneCmt AND NOT Virtual\n"
      "//Reformat 30\nFileName + ' ' + IntToStr(FD_Lines) + ' ' + IntToStr(TextWidth)\n"
      "//Copy 'Best'\n//EndIf\n//EndFileLoop\n//EndAreaLoop\n",
      // An error in the second area only, after output of the first.
      "//AreaLoop\n//If AreaNo = 2\nAreaName + AreaNo\n//EndIf\nAreaName\n//EndAreaLoop\n",
      // Errors of every kind on a line that ran cleanly before.
      "//Integer i\n//While i < 3\n//i++\n//If i = 3\n1 / (i - 3)\n//EndIf\nIntToStr(i)\n//EndWhile\n",
      "//String s\n//Integer i\n//While i < 30\n//i++\n//s := s + 'abcdefghij'\nLength(s)\n//EndWhile\n",
      // Include brings lines that run in the loop's later passes too.
      "//AreaLoop\n//Include 'inner.inc'\n//EndAreaLoop\n",
      "//AreaLoop\n//FileLoop\n//Include 'inner.inc'\n//EndFileLoop\n//EndAreaLoop\n",
      // Message variables and Cancel.
      "FirstName + '/' + LastName + '/' + Subj\n//If Match(Subj, '*.ZIP')\n//Cancel\n//EndIf\n",
      // Faulty lines that never run never fail.
      "//If FALSE\n'unclosed\nzzz\n//EndIf\n'fine'\n",
      "'one'\n'unclosed\n'never'\n",
  };
  for (const char* script : scripts) ExpectSameBothWays(script);
}

}  // namespace
}  // namespace arbolet
