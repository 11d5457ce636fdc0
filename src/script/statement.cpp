/*
 * Sorts script lines into kinds by the word after the two slashes and finds the part to evaluate.
 * ClassifyLine returns an offset into the line and not a copy, so ExpressionOf must be given the
 * same line. An unknown word is no error here: "//i := 0" becomes an Expression that starts at the
 * word itself.
 */
#include "script/statement.h"

#include "text/case_table.h"

namespace arbolet {

namespace {

struct Keyword {
  std::string_view Word;
  StatementKind Kind;
};

constexpr Keyword kKeywords[] = {
    {"If", StatementKind::If},
    {"Else", StatementKind::Else},
    {"EndIf", StatementKind::EndIf},
    {"While", StatementKind::While},
    {"EndWhile", StatementKind::EndWhile},
    {"AreaLoop", StatementKind::AreaLoop},
    {"EndAreaLoop", StatementKind::EndAreaLoop},
    {"FileLoop", StatementKind::FileLoop},
    {"EndFileLoop", StatementKind::EndFileLoop},
    {"Break", StatementKind::Break},
    {"Integer", StatementKind::DeclareInteger},
    {"Float", StatementKind::DeclareFloat},
    {"Bool", StatementKind::DeclareBool},
    {"String", StatementKind::DeclareString},
    {"Include", StatementKind::Include},
    {"NewArea", StatementKind::NewArea},
    {"Copy", StatementKind::Copy},
    {"Reformat", StatementKind::Reformat},
    {"Cancel", StatementKind::Cancel},
};

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  return at;
}

}  // namespace

Statement ClassifyLine(std::string_view line) {
  // Two slashes alone are too short for a statement and count as Output.
  if (line.size() < 3 || line[0] != '/' || line[1] != '/') return {StatementKind::Output, 0};
  const std::size_t word_at = SkipBlanks(line, 2);
  std::size_t word_end = word_at;
  while (word_end < line.size() && line[word_end] != ' ') ++word_end;
  const std::string_view word = line.substr(word_at, word_end - word_at);
  for (const Keyword& keyword : kKeywords) {
    // For "//While i < 3" the word runs from 2 to 7 and the argument starts at 8.
    if (keyword.Word.size() == word.size() && SameText(keyword.Word, word))
      return {keyword.Kind, SkipBlanks(line, word_end)};
  }
  return {StatementKind::Expression, word_at};
}

std::string_view ExpressionOf(std::string_view line, const Statement& statement) {
  switch (statement.Kind) {
    case StatementKind::Output: return line;
    case StatementKind::Expression:
    case StatementKind::If:
    // With no argument the offset equals the line's length, which substr accepts and answers with
    // an empty view.
    case StatementKind::While: return line.substr(statement.ArgumentAt);
    default: return {};
  }
}

}  // namespace arbolet
