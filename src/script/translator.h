#pragma once
// The expression translator of the script language. It evaluates one
// expression at a time with an operand stack and an operator stack of 21
// entries each, either reading the text from left to right and computing as
// it reads, or from the text's translated form (ExpressionCode), which a
// script keeps for each of its lines so that a line is read once however
// often it runs. Both ways compute the same values with the same side
// effects in the same order and fail with the same text at the same
// position. The symbol table holds the variables and the functions that
// expressions may call. A script is a translator with lines, loops and
// output added.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/expression_code.h"
#include "script/expression_reader.h"
#include "script/fixed_stack.h"
#include "script/operators.h"
#include "script/symbol_table.h"
#include "script/token_reader.h"
#include "script/value.h"

namespace arbolet {

class Translator : private ExpressionSteps {
 public:
  static constexpr std::size_t kStackCapacity = 21;
  static constexpr std::size_t kMaxTextLength = kMaxExpressionLength;

  Translator();
  ~Translator() override = default;
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  // Evaluates `text` as one expression and keeps the value as Result().
  // Raises Error (ConvertError for a whole number beyond 32 bits) with the
  // translator's text. Both stacks are empty afterwards, also after an
  // error; changes made to variables before an error stay. A routine called
  // from the expression must neither translate with this same translator
  // nor add or remove symbols.
  void Translate(std::string_view text);
  // The same for the text of `code`, carried out from its translated form,
  // which is made (or brought up to date) first when it is not that of the
  // text as the symbol table now reads it. `code` belongs to this
  // translator.
  void Translate(ExpressionCode& code);
  // Translate, returning the result. On an error it first logs, at level 2,
  // the text and under it a run of full stops ending in "^" beneath the
  // first character after the point where the error was found; then the
  // error travels on unchanged.
  const Value& Evaluate(std::string_view text);
  const Value& Evaluate(ExpressionCode& code);

  // The value of the last successful evaluation (plain).
  const Value& Result() const { return result_; }
  // The 1-based position in the text where the last evaluation stopped:
  // after an error, the first character after the point where it was found.
  std::size_t Position() const { return position_; }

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
  // The steps as reading the text gives them, carried out at once.
  void PushLiteral(const Value& literal, std::size_t position) override;
  void PushVariable(Symbol& variable, std::size_t position) override;
  void StepAfter(Symbol& variable, Operator op, std::size_t position) override;
  void StepBefore(Symbol& variable, Operator op, std::size_t position) override;
  void Apply(Operator op, std::size_t position) override;
  void Call(Symbol& function, std::size_t count, std::size_t position) override;
  void Finish(std::size_t position) override;

  void Run(const ExpressionCode& code);
  template <typename Evaluation>
  const Value& Logged(std::string_view text, Evaluation evaluation);

  void PushVariableValue(Symbol& variable);
  void Step(Symbol& variable, Operator op);
  void ApplyOnStack(Operator op);
  void ApplyAssignmentOnStack(Operator op);
  void ApplyTaking(Operator op, const Value& right);
  void AssignInPlace(Operator op, Value& left, const Value& right);
  void CallFunction(const Symbol& function, std::size_t argument_count);
  void TakeResult();
  void TakeResult(const Value& value);

  SymbolTable symbols_;
  ExpressionReader reader_;
  FixedStack<Value, kStackCapacity> operands_;
  Value result_;
  std::size_t position_ = 1;
};

}  // namespace arbolet
