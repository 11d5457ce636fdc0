#pragma once
// Splits an expression text into tokens, one at a time, as the translator
// asks for them: numbers, Bool literals, quoted strings, the word operators
// AND, OR, NOT and XOR, the names of variables and functions (looked up in
// the symbol table as they are read) and the operator signs. Only the blank
// separates tokens. A token that cannot be read raises Error with the
// translator's text; the position then shows where reading stopped.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/operators.h"
#include "script/symbol_table.h"
#include "script/value.h"

namespace arbolet {

enum class TokenKind : std::uint8_t { End, Variable, FunctionCall, Literal, Operator };

// Told of every word the reader looks up in the symbol table, with what it
// found (null: nothing), before the reader goes on or fails.
class NameLookups {
 public:
  virtual ~NameLookups() = default;
  virtual void LookedUp(std::string_view upper, std::size_t hash, Symbol* found) = 0;
};

struct Token {
  TokenKind Kind = TokenKind::End;
  arbolet::Operator Code = arbolet::Operator::Add;  // for an operator
  Symbol* Entry = nullptr;                          // for a variable or a function call
  Value Literal;                                    // for a literal
};

class TokenReader {
 public:
  // The table is looked up for every word read; it must outlive the reader.
  explicit TokenReader(SymbolTable& symbols) : symbols_(symbols) {}

  // Starts reading `text` (which must stay alive while it is read) and reads
  // its first token. `lookups`, when given, is told of every name looked up
  // until the next Start.
  void Start(std::string_view text, NameLookups* lookups = nullptr);
  // Reads the next token in place of the current one. At the end of the
  // text the token is the end token, again and again.
  void Advance();

  const Token& Current() const { return token_; }
  // The 1-based position of the first character not yet read.
  std::size_t Position() const { return next_ + 1; }

 private:
  void ReadNumber();
  void ReadWord();
  void ReadString();
  void ReadOperator();

  SymbolTable& symbols_;
  NameLookups* lookups_ = nullptr;
  std::string_view text_;
  std::size_t next_ = 0;
  Token token_;
};

}  // namespace arbolet
