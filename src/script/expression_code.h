#pragma once
// The translated form of one expression text: the steps that reading the
// text gives (ExpressionReader), kept so that a script line that runs again
// and again is read once. Carrying the steps out does what reading the text
// does, step for step: the same values, the same changes to variables and
// calls of functions in the same order, the same error at the same position.
//
// What the text reads as depends on the symbol table: a word is a variable,
// a function (whose "(" is then part of the call) or unknown (an error).
// The form keeps every name it read with what the name stood for, and the
// table's version; when the table has changed since, each name is looked up
// again, and the text is read afresh as soon as one of them stands for
// something of another kind. An error met while reading (an unknown name, an
// unclosed literal, a full operator stack) is kept as the last step, so it
// is raised when the steps before it have been carried out, as reading
// would raise it, and never before the line runs.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "script/expression_reader.h"
#include "script/operators.h"
#include "script/symbol_table.h"
#include "script/value.h"

namespace arbolet {

class ExpressionCode {
 public:
  // The form of `text` (cut to 255 bytes), made when it first runs.
  explicit ExpressionCode(std::string_view text = {});

  const std::string& Text() const { return text_; }

  enum class StepKind : std::uint8_t {
    kLiteral,     // push Literal(Index)
    kVariable,    // push the value of Name(Index) with the variable
    kStepAfter,   // postfix "++"/"--" (Code) on Name(Index)
    kStepBefore,  // prefix "++"/"--" (Code) on Name(Index)
    kApply,       // apply Code
    kCall,        // call Name(Index) with Count arguments
    kFinish,      // the one value left is the result
    kFail,        // raise the error that reading met
    // A value pushed and at once taken by the next step, which then reads
    // it where it is: kLiteral or kVariable followed by kApply of a binary
    // operator (Code), or by kFinish. PushPosition is where the push stood.
    kApplyLiteral,
    kApplyVariable,
    kLiteralResult,
    kVariableResult,
  };

  struct Step {
    StepKind Kind = StepKind::kFinish;
    Operator Code = Operator::Add;
    std::uint16_t Index = 0;
    std::uint16_t Count = 0;
    std::uint16_t Position = 0;  // as ExpressionSteps gives it
    std::uint16_t PushPosition = 0;
  };

  // Makes the steps those of the text as `symbols` now reads it: kept as
  // they are while the table has not changed, linked to the table's
  // entries again when it has, and read afresh with `reader` when a name
  // now stands for something of another kind. Never raises what the
  // text's reading raises: that is the last step.
  void Prepare(ExpressionReader& reader, SymbolTable& symbols) {
    if (made_ && version_ == symbols.Version()) return;
    if (made_ && Link(symbols)) return;
    Make(reader, symbols);
  }

  const std::vector<Step>& Steps() const { return steps_; }
  const Value& Literal(std::size_t index) const { return literals_[index]; }
  Symbol& Name(std::size_t index) const { return *bindings_[index].Entry; }
  // Raises the error that reading met (the kFail step).
  [[noreturn]] void RaiseFailure() const { std::rethrow_exception(failure_); }

 private:
  class Recorder;

  // Looks every name up again; false when one stands for something of
  // another kind now.
  bool Link(SymbolTable& symbols);
  void Make(ExpressionReader& reader, SymbolTable& symbols);

  // A name the text read, and what it stood for: a variable or a function
  // (Entry), or nothing (Entry null: the reading failed at this name).
  struct Binding {
    std::string Upper;
    std::size_t Hash = 0;
    Symbol* Entry = nullptr;
    SymbolKind Kind = SymbolKind::Variable;
  };

  bool made_ = false;
  std::uint64_t version_ = 0;
  std::string text_;
  std::vector<Step> steps_;
  std::vector<Value> literals_;
  std::vector<Binding> bindings_;
  std::exception_ptr failure_;
};

}  // namespace arbolet
