// Scripts without areas: output lines, expression statements, declarations,
// conditions, While, Break and the control stack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/script_test_support.h"
#include "script/translator_texts.h"
#include "shell/catalogue.h"

namespace arbolet {
namespace {

using testing_support::ScriptResult;
using testing_support::Taken;
using testing_support::Unknown;
using Lines = std::vector<std::string>;

struct ScriptCase {
  std::string Script;
  Lines Output;
  std::string Error;  // the reported text; empty when none
};

class ScriptRuntime : public testing_support::ScriptTest {
 protected:
  // Output is compared for failing scripts too, so a case with an error also fixes which lines
  // were written before it.
  void Check(const std::vector<ScriptCase>& cases) {
    for (const ScriptCase& c : cases) {
      const ScriptResult result = Run(c.Script);
      EXPECT_EQ(result.Lines, c.Output) << c.Script;
      const Lines errors = c.Error.empty() ? Lines{} : Lines{c.Error};
      EXPECT_EQ(result.Errors, errors) << c.Script;
    }
  }
};

std::string Text(int number) { return GetText(number); }

// The innermost line shows whether all levels were opened. 21 open blocks are accepted; the 22nd
// fails with text 1037 before 'deep' is reached.
std::string Nested(int depth) {
  std::string script;
  for (int i = 0; i < depth; ++i) script += "//If TRUE\n";
  script += "'deep'\n";
  for (int i = 0; i < depth; ++i) script += "//EndIf\n";
  return script;
}

// A Float without a fraction prints without a decimal point, so 2.0 * 3 gives 6. The character
// 0x7F is not trimmed as a control character: it remains as a line of its own and fails there. An
// error ends the script, which is why 'c' is not written after the faulty 2 +.
TEST_F(ScriptRuntime, OutputLinesWriteTheirValues) {
  Check({
      {"'text'", {"text"}, ""},
      {"\"it's\"", {"it's"}, ""},
      {"1 + 2", {"3"}, ""},
      {"7 / 2.0", {"3.5"}, ""},
      {"2.0 * 3", {"6"}, ""},
      {"TRUE", {"True"}, ""},
      {"1 > 2", {"False"}, ""},
      {"  'trimmed'  \r\n\n\n'two'", {"trimmed", "two"}, ""},
      {"\t 'tabs and controls' \x01\x1f\n\x7f", {"tabs and controls"}, std::string(kUnknownOperator)},
      {"SoftName + ' ' + SoftVer", {"Arbolet 2.20"}, ""},
      {"PrimaryAddr", {"2:5020/1"}, ""},
      {"Today", {"05-Feb-03"}, ""},
      {"Age", {"14"}, ""},
      {"'a'\n'b'\n'c'", {"a", "b", "c"}, ""},
      {"//", {}, std::string(kOperatorMisplaced)},
      {"'a'\n2 +\n'c'", {"a"}, std::string(kUnknownToken)},
      {"'x' + 5", {}, std::string(kIncompatibleTypes)},
  });
}

// 7 / 2 is an integer division, so f receives 3 and not 3.5. Names ignore case, which makes A
// clash with a. Empty pieces between commas are passed over, but a declaration without a single
// name fails with text 1023. If opens no scope of its own: j outlives its EndIf.
TEST_F(ScriptRuntime, ExpressionStatementsAndDeclarations) {
  Check({
      {"//Integer a\n//a := 5\na * 2", {"10"}, ""},
      {"//Integer a\n//x := 1", {}, Unknown("x")},
      {"//Integer x\n//x := 1\n// x += 1\nx", {"2"}, ""},
      {"//Integer a, b ,c\n//a := 1\n//b := 2\n//c := 3\na + b + c", {"6"}, ""},
      {"//Float f\n//f := 7 / 2\nf", {"3"}, ""},
      {"//String s\n//s := 'ab'\n//s += 'cd'\ns", {"abcd"}, ""},
      {"//Bool t\nt", {"False"}, ""},
      {"//Integer a,,b\n//b := 1\nb", {"1"}, ""},
      {"//Integer", {}, Text(1023)},
      {"//String , ,", {}, Text(1023)},
      {"//Integer a\n//String A", {}, Taken("A")},
      {"//Integer Today", {}, Taken("Today")},
      {"//Integer i\n//If TRUE\n//Integer j\n//EndIf\n//j := 4\nj", {"4"}, ""},
  });
}

// An If that is taken may stay open at the end of the script, but one that is not taken must find
// its end, so the same omission fails with text 1036. The search keeps track of nested blocks: an
// inner Else does not answer the outer If, and an Else directly inside a skipped While is still
// refused with text 1021.
TEST_F(ScriptRuntime, IfElseAndEndIf) {
  Check({
      {"//If TRUE\n'yes'\n//Else\n'no'\n//EndIf\n'after'", {"yes", "after"}, ""},
      {"//If FALSE\n'yes'\n//Else\n'no'\n//EndIf\n'after'", {"no", "after"}, ""},
      {"//If FALSE\n'yes'\n//EndIf\n'after'", {"after"}, ""},
      {"//If 1 < 2\n'yes'\n//EndIf", {"yes"}, ""},
      {"//If FALSE\n//If TRUE\n'a'\n//Else\n'b'\n//EndIf\n'c'\n//Else\n'd'\n//EndIf", {"d"}, ""},
      {"//If TRUE\n//If FALSE\n'a'\n//Else\n'b'\n//EndIf\n'c'\n//Else\n'd'\n//EndIf", {"b", "c"}, ""},
      {"//If FALSE\n//While TRUE\n//EndWhile\n//EndIf\n'x'", {"x"}, ""},
      {"//If TRUE\n'open'", {"open"}, ""},
      {"//If 1", {}, Text(1020)},
      {"//If 'yes'", {}, Text(1020)},
      {"//EndIf", {}, Text(1022)},
      {"//Else", {}, Text(1021)},
      {"//Integer i\n//While i < 1\n//i++\n//Else\n//EndWhile", {}, Text(1021)},
      {"//If FALSE\n'a'", {}, Text(1036)},
      {"//If FALSE\n//While TRUE\n//EndIf", {}, Text(1036)},
      {"//If FALSE\n//EndWhile", {}, Text(1036)},
      {"//If FALSE\n//While TRUE\n//Else\n//EndWhile\n//EndIf", {}, Text(1021)},
      {Nested(21), {"deep"}, ""},
      {Nested(22), {}, Text(1037)},
  });
}

// Break with 0 or a negative count does nothing, even outside a loop, while a count above the
// number of open loops fails. Its argument is read as a plain number and not as an expression, so
// x is rejected as text. A wrong EndIf gives text 1022 when the While body was entered, but 1036
// when it is met while skipping.
TEST_F(ScriptRuntime, WhileAndBreak) {
  Check({
      {"//Integer i\n//While i < 3\ni\n//i++\n//EndWhile\n'done'", {"0", "1", "2", "done"}, ""},
      {"//While FALSE\n'never'\n//EndWhile\n'done'", {"done"}, ""},
      {"//Integer i\n//While TRUE\n//i++\n//If i = 3\n//Break\n//EndIf\ni\n//EndWhile\n'end'",
       {"1", "2", "end"},
       ""},
      {"//Integer i, j\n//While i < 2\n//i++\n//j := 0\n//While TRUE\n//j++\n//If j > 2\n//Break\n"
       "//EndIf\nIntToStr(i) + '.' + IntToStr(j)\n//EndWhile\n//EndWhile",
       {"1.1", "1.2", "2.1", "2.2"},
       ""},
      {"//Integer i\n//While TRUE\n//While TRUE\n//Break 2\n//EndWhile\n//EndWhile\n'out'", {"out"}, ""},
      {"//Break 0\n'still here'", {"still here"}, ""},
      {"//Break -1\n'still here'", {"still here"}, ""},
      {"//Break", {}, Text(1026)},
      {"//While TRUE\n//Break 2\n//EndWhile", {}, Text(1026)},
      {"//While TRUE\n//Break x\n//EndWhile", {}, "'x' is not a valid integer value"},
      {"//While 1", {}, Text(1024)},
      {"//EndWhile", {}, Text(1025)},
      {"//While TRUE\n//EndIf", {}, Text(1022)},
      {"//While FALSE\n//EndIf", {}, Text(1036)},
  });
}

// Cancel reaches the caller in two ways: the output is told once, and the run also ends with an
// error carrying text 1039.
TEST_F(ScriptRuntime, CancelStopsTheScriptAndTellsTheSink) {
  const ScriptResult result = Run("'a'\n//Cancel\n'b'");
  EXPECT_EQ(result.Lines, Lines{"a"});
  EXPECT_EQ(result.Cancels, 1);
  EXPECT_EQ(result.Errors, Lines{Text(1039)});
}

TEST_F(ScriptRuntime, VariablesKeepWhatWasDoneBeforeAnError) {
  // The assignment before the failing division stays; the next run starts
  // with a fresh symbol table.
  const ScriptResult result = Run("//Integer a\n//a := 3\n//a := a / 0\na");
  // The last line would have written a value, so empty output shows that the failed division ended
  // the run.
  EXPECT_TRUE(result.Lines.empty());
  EXPECT_EQ(result.Errors, Lines{"Division by zero"});
  // A leftover a would make this declaration fail as taken; 0 is the value an Integer starts with.
  EXPECT_EQ(Run("//Integer a\na").Lines, Lines{"0"});
}

}  // namespace
}  // namespace arbolet
