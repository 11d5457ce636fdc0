#pragma once
// What a script line is. A line that begins with "//" and is at least three
// characters long is a statement: "//", optional blanks, a word and, after
// blanks, its argument. When the word is one of the keywords (in any letter
// case, followed by a blank or the end of the line) the line is that
// statement; otherwise everything after "//" from its first non-blank
// character is an expression whose value is dropped. Every other line,
// "//" alone included, is an output line.
//
// Lines are classified every time they run or are skipped, so classifying
// does not allocate.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace arbolet {

enum class StatementKind : std::uint8_t {
  Output,
  Expression,
  If,
  Else,
  EndIf,
  While,
  EndWhile,
  AreaLoop,
  EndAreaLoop,
  FileLoop,
  EndFileLoop,
  Break,
  DeclareInteger,
  DeclareFloat,
  DeclareBool,
  DeclareString,
  Include,
  NewArea,
  Copy,
  Reformat,
  Cancel,
};

struct Statement {
  StatementKind Kind = StatementKind::Output;
  // Index of the argument's first character: for a keyword the first
  // non-blank character after it, for an expression statement the
  // expression's first character, for an output line 0. Equal to the line's
  // length when the argument is empty.
  std::size_t ArgumentAt = 0;
};

Statement ClassifyLine(std::string_view line);

// The expression a line of that kind evaluates: the whole of an output
// line, the argument of an expression statement, an If or a While; empty
// for the others.
std::string_view ExpressionOf(std::string_view line, const Statement& statement);

}  // namespace arbolet
