/*
 * Checks line classification through one table of script lines, each paired with the kind and
 * argument text it must give. The rows cover short lines, blanks after the slashes, letter case
 * and words that only begin like a keyword. No state passes between rows, so a new case needs just
 * one more row.
 */
#include "script/statement.h"

#include <gtest/gtest.h>

#include <string>

namespace arbolet {
namespace {

// Argument is the text from ArgumentAt to the end of Line, so a row needs no hand-counted index.
struct ClassifyCase {
  std::string Line;
  StatementKind Kind;
  std::string Argument;
};

TEST(ClassifyLine, TellsStatementsFromOutputLines) {
  const ClassifyCase cases[] = {
      {"'text'", StatementKind::Output, "'text'"},
      {"//", StatementKind::Output, "//"},
      {"/ /If", StatementKind::Output, "/ /If"},
      {"//x := 1", StatementKind::Expression, "x := 1"},
      {"// x := 1", StatementKind::Expression, "x := 1"},
      {"//   x++", StatementKind::Expression, "x++"},
      {"//If a = 1", StatementKind::If, "a = 1"},
      {"//if   a", StatementKind::If, "a"},
      {"// IF a", StatementKind::If, "a"},
      {"//If(a)", StatementKind::Expression, "If(a)"},
      {"//Ifa", StatementKind::Expression, "Ifa"},
      {"//Else", StatementKind::Else, ""},
      {"//ENDIF", StatementKind::EndIf, ""},
      {"//While i < 3", StatementKind::While, "i < 3"},
      {"//EndWhile", StatementKind::EndWhile, ""},
      {"//AreaLoop", StatementKind::AreaLoop, ""},
      {"//endarealoop", StatementKind::EndAreaLoop, ""},
      {"//FileLoop", StatementKind::FileLoop, ""},
      {"//EndFileLoop", StatementKind::EndFileLoop, ""},
      {"//Break 2", StatementKind::Break, "2"},
      {"//Break", StatementKind::Break, ""},
      {"//Integer a, b", StatementKind::DeclareInteger, "a, b"},
      {"//Float x", StatementKind::DeclareFloat, "x"},
      {"//Bool t", StatementKind::DeclareBool, "t"},
      {"//String s", StatementKind::DeclareString, "s"},
      {"//Include 'head.scr'", StatementKind::Include, "'head.scr'"},
      {"//NewArea 'Best' Sorted", StatementKind::NewArea, "'Best' Sorted"},
      {"//Copy \"Best\"", StatementKind::Copy, "\"Best\""},
      {"//Reformat 40", StatementKind::Reformat, "40"},
      {"//Cancel", StatementKind::Cancel, ""},
  };
  for (const ClassifyCase& c : cases) {
    const Statement statement = ClassifyLine(c.Line);
    EXPECT_EQ(statement.Kind, c.Kind) << c.Line;
    // For "//If a = 1" ArgumentAt is 5, which leaves "a = 1". With an empty argument it equals the
    // length, 6 for "//Else", and substr gives an empty string; a larger index would make substr
    // throw.
    EXPECT_EQ(c.Line.substr(statement.ArgumentAt), c.Argument) << c.Line;
  }
}

}  // namespace
}  // namespace arbolet
