#pragma once
// The expression translator of the script language. It evaluates one
// expression at a time, reading the text once from left to right and
// computing as it reads, with an operand stack and an operator stack of 21
// entries each; nothing is compiled or kept between two evaluations except
// the variables of its symbol table, which also holds the functions that
// expressions may call. A script is a translator with lines, loops and
// output added.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/fixed_stack.h"
#include "script/operators.h"
#include "script/symbol_table.h"
#include "script/token_reader.h"
#include "script/value.h"

namespace arbolet {

class Translator {
 public:
  static constexpr std::size_t kStackCapacity = 21;
  // Expressions are texts of at most this many bytes; the rest of a longer
  // text is not read.
  static constexpr std::size_t kMaxTextLength = 255;

  Translator();
  virtual ~Translator() = default;
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  // Evaluates `text` as one expression and keeps the value as Result().
  // Raises Error (ConvertError for a whole number beyond 32 bits) with the
  // translator's text. Both stacks are empty afterwards, also after an
  // error; changes made to variables before an error stay. A routine called
  // from the expression must not translate with this same translator.
  void Translate(std::string_view text);
  // Translate, returning the result. On an error it first logs, at level 2,
  // the text and under it a run of full stops ending in "^" beneath the
  // first character after the point where the error was found; then the
  // error travels on unchanged.
  const Value& Evaluate(std::string_view text);

  // The value of the last successful evaluation (plain).
  const Value& Result() const { return result_; }
  // The 1-based position in the text where reading stands: after an error,
  // the first character after the point where it was found.
  std::size_t Position() const { return reader_.Position(); }

  SymbolTable& Symbols() { return symbols_; }
  const SymbolTable& Symbols() const { return symbols_; }

  // The symbol-table operations, as SymbolTable describes them.
  void CreateVar(ValueType type, std::string_view name) { symbols_.CreateVar(type, name); }
  void DropVar(std::string_view name) { symbols_.DropVar(name); }
  template <typename T>
  void SetVar(std::string_view name, const T& value) {
    symbols_.SetVar(name, value);
  }
  void CreateFunction(std::string_view name, ValueType result, std::string_view signature,
                      Routine routine) {
    symbols_.CreateFunction(name, result, signature, std::move(routine));
  }

 private:
  void ReadExpression();
  void ReadOperandGroup();
  void ReadPrimary();
  void ReadVariable();
  void ReadPrefixIncrement();
  void ReadParenthesized();
  void ReadCall();
  void CallFunction(const Symbol& function, std::size_t argument_count);

  void Arrive(Operator op);
  void ApplyUntilParenthesis();
  void ApplyTop();
  void ApplyAssignmentOnStack(Operator op);
  void Step(Symbol& variable, Operator op);

  SymbolTable symbols_;
  TokenReader reader_;
  FixedStack<Value, kStackCapacity> operands_;
  FixedStack<Operator, kStackCapacity> operators_;
  Value result_;
};

}  // namespace arbolet
