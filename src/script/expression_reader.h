#pragma once
// The grammar of script expressions, read once from left to right with an
// operator stack of 21 entries. The reader decides what is computed and in
// which order, and hands each step to its steps object as soon as it has
// read far enough to know it: a value to push, an operator to apply, a
// function to call. The translator either carries each step out at once
// (reading the text is then evaluating it) or keeps the steps of a text to
// carry them out again without reading it (see ExpressionCode); both see
// the same steps in the same order, with the position that reading had
// reached at each, so both fail with the same text at the same place.

#include <cstddef>
#include <string_view>

#include "script/fixed_stack.h"
#include "script/operators.h"
#include "script/symbol_table.h"
#include "script/token_reader.h"
#include "script/value.h"

namespace arbolet {

// Expressions are texts of at most this many bytes; the rest of a longer
// text is not read.
inline constexpr std::size_t kMaxExpressionLength = 255;

// What an expression computes, one step at a time. `position` is the
// 1-based position of the first character not yet read when the step is
// due: where the caret stands when the step fails.
class ExpressionSteps {
 public:
  virtual ~ExpressionSteps() = default;
  // A literal's value.
  virtual void PushLiteral(const Value& literal, std::size_t position) = 0;
  // A variable's current value together with the variable.
  virtual void PushVariable(Symbol& variable, std::size_t position) = 0;
  // "++" or "--" after the variable just pushed: changes it and leaves the
  // pushed value from before the change, plain.
  virtual void StepAfter(Symbol& variable, Operator op, std::size_t position) = 0;
  // "++" or "--" before a variable: changes it and pushes the new value,
  // plain.
  virtual void StepBefore(Symbol& variable, Operator op, std::size_t position) = 0;
  // A binary, prefix or assignment operator taken off the operator stack.
  virtual void Apply(Operator op, std::size_t position) = 0;
  // A function with `count` arguments on top of the operand stack.
  virtual void Call(Symbol& function, std::size_t count, std::size_t position) = 0;
  // The text is read and every operator applied: the one value left is the
  // result.
  virtual void Finish(std::size_t position) = 0;
};

class ExpressionReader {
 public:
  static constexpr std::size_t kStackCapacity = 21;

  // The table is looked up for every word read; it must outlive the reader.
  explicit ExpressionReader(SymbolTable& symbols);

  // Reads `text` as one expression, giving its steps to `steps`, and ends
  // with Finish. Raises Error with the translator's text when the text
  // cannot be read (and whatever a step raises); the operator stack is
  // empty afterwards, also after an error. `lookups`, when given, is told of
  // every name looked up.
  void Read(std::string_view text, ExpressionSteps& steps, NameLookups* lookups = nullptr);

  // The 1-based position of the first character not yet read.
  std::size_t Position() const { return tokens_.Position(); }

 private:
  void ReadExpression();
  void ReadOperandGroup();
  void ReadPrimary();
  void ReadVariable();
  void ReadPrefixIncrement();
  void ReadParenthesized();
  void ReadCall();

  void Arrive(Operator op);
  void ApplyUntilParenthesis();
  void ApplyTop();

  TokenReader tokens_;
  FixedStack<Operator, kStackCapacity> operators_;
  ExpressionSteps* steps_ = nullptr;
};

}  // namespace arbolet
