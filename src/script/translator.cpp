#include "script/translator.h"

#include <string>

#include "script/translator_texts.h"
#include "shell/log.h"
#include "text/error.h"

namespace arbolet {

namespace {

[[noreturn]] void Fail(std::string_view text) { throw Error(std::string(text)); }

}  // namespace

Translator::Translator()
    : reader_(symbols_), operands_(kOperandStackOverflow, kOperandStackUnderflow) {}

void Translator::Translate(std::string_view text) {
  operands_.Clear();
  // Whatever happens, the next evaluation starts with an empty stack, and
  // the position tells where reading stopped.
  struct Done {
    Translator& self;
    ~Done() {
      self.operands_.Clear();
      self.position_ = self.reader_.Position();
    }
  } done{*this};
  reader_.Read(text.substr(0, kMaxTextLength), *this);
}

void Translator::Translate(ExpressionCode& code) {
  code.Prepare(reader_, symbols_);
  Run(code);
}

// The steps of the translated form, carried out as reading the text would
// carry them out; a failing step leaves its position.
void Translator::Run(const ExpressionCode& code) {
  using enum ExpressionCode::StepKind;
  operands_.Clear();
  struct ClearStack {
    Translator& self;
    ~ClearStack() { self.operands_.Clear(); }
  } clear_stack{*this};
  const ExpressionCode::Step* step = code.Steps().data();
  // Where a failure leaves the caret: the failing step's position, or the
  // position of the push that a step took over.
  std::size_t failed_at = 0;
  try {
    for (;; ++step) {
      failed_at = step->Position;
      switch (step->Kind) {
        case kLiteral: operands_.Push(code.Literal(step->Index)); break;
        case kVariable: PushVariableValue(code.Name(step->Index)); break;
        case kStepAfter:
          Step(code.Name(step->Index), step->Code);
          operands_.Top().SetVariable(nullptr);
          break;
        case kStepBefore: {
          Symbol& variable = code.Name(step->Index);
          Step(variable, step->Code);
          operands_.Push(variable.Stored.Plain());
          break;
        }
        case kApply: ApplyOnStack(step->Code); break;
        case kCall: CallFunction(code.Name(step->Index), step->Count); break;
        case kApplyLiteral:
        case kApplyVariable: {
          const Value& right = step->Kind == kApplyLiteral ? code.Literal(step->Index) : code.Name(step->Index).Stored;
          if (operands_.Size() == kStackCapacity) failed_at = step->PushPosition;
          ApplyTaking(step->Code, right);
          break;
        }
        case kLiteralResult:
        case kVariableResult:
          if (operands_.Size() == kStackCapacity) failed_at = step->PushPosition;
          TakeResult(step->Kind == kLiteralResult ? code.Literal(step->Index) : code.Name(step->Index).Stored);
          position_ = step->Position;
          return;
        case kFinish:
          TakeResult();
          position_ = step->Position;
          return;
        case kFail: code.RaiseFailure();
      }
    }
  } catch (...) {
    position_ = failed_at;
    throw;
  }
}

const Value& Translator::Evaluate(std::string_view text) {
  return Logged(text, [&] { Translate(text); });
}

const Value& Translator::Evaluate(ExpressionCode& code) {
  return Logged(code.Text(), [&] { Translate(code); });
}

template <typename Evaluation>
const Value& Translator::Logged(std::string_view text, Evaluation evaluation) {
  try {
    evaluation();
  } catch (...) {
    LogLine(text, 2);
    LogLine(std::string(Position() - 1, '.') + "^", 2);
    throw;
  }
  return result_;
}

void Translator::PushLiteral(const Value& literal, std::size_t) { operands_.Push(literal); }

void Translator::PushVariable(Symbol& variable, std::size_t) { PushVariableValue(variable); }

void Translator::StepAfter(Symbol& variable, Operator op, std::size_t) {
  Step(variable, op);
  operands_.Top().SetVariable(nullptr);
}

void Translator::StepBefore(Symbol& variable, Operator op, std::size_t) {
  Step(variable, op);
  operands_.Push(variable.Stored.Plain());
}

void Translator::Apply(Operator op, std::size_t) { ApplyOnStack(op); }

void Translator::Call(Symbol& function, std::size_t count, std::size_t) { CallFunction(function, count); }

void Translator::Finish(std::size_t) { TakeResult(); }

// A variable pushes its value together with the variable, so that an
// assignment can find it.
void Translator::PushVariableValue(Symbol& variable) {
  Value& pushed = operands_.PushSlot();
  pushed = variable.Stored;
  pushed.SetVariable(&variable);
}

void Translator::Step(Symbol& variable, Operator op) {
  if (variable.Stored.Type() != ValueType::Integer) Fail(kIncrementNeedsOrdinalVariable);
  const std::int32_t delta = op == Operator::Increment ? 1 : -1;
  ApplyAssignment(Operator::AddAssign, variable.Stored, Value::OfInteger(delta));
}

void Translator::ApplyOnStack(Operator op) {
  if (IsAssignment(op)) {
    ApplyAssignmentOnStack(op);
  } else if (IsPrefix(op)) {
    Value& operand = operands_.Top();
    operand = ApplyUnary(op, operand);
  } else if (IsBinary(op)) {
    // Computed in place: the operands stay on the stack until the result
    // replaces them.
    const Value& right = operands_.FromTop(0);
    ApplyOperator(op, operands_.FromTop(1), right);
    operands_.Drop(1);
  } else {
    Fail(kApplyOperatorConfused);
  }
}

// A binary operator whose right operand is `right` where it stands rather
// than pushed: what pushing it and applying the operator would do, the
// failures included.
void Translator::ApplyTaking(Operator op, const Value& right) {
  if (operands_.Size() == kStackCapacity) Fail(kOperandStackOverflow);
  Value& left = operands_.Top();
  if (IsAssignment(op)) {
    AssignInPlace(op, left, right);
  } else {
    ApplyOperator(op, left, right);
  }
}

void Translator::ApplyAssignmentOnStack(Operator op) {
  const Value& right = operands_.FromTop(0);
  AssignInPlace(op, operands_.FromTop(1), right);
  operands_.Drop(1);
}

// The old value of the variable takes the place of its operand.
void Translator::AssignInPlace(Operator op, Value& left, const Value& right) {
  Symbol* variable = left.Variable();
  if (!variable) Fail(kNotAnLvalue);
  // The value is the variable's as the assignment finds it: an increment or
  // an assignment on the right may have changed it since it was read.
  left = variable->Stored;
  left.SetVariable(nullptr);
  ApplyAssignment(op, variable->Stored, right);
}

void Translator::CallFunction(const Symbol& function, std::size_t argument_count) {
  if (argument_count != function.Signature.size()) Fail(kArgumentCountMismatch);
  if (argument_count > operands_.Size()) Fail(kOperandStackUnderflow);
  const std::size_t first = operands_.Size() - argument_count;
  for (std::size_t i = 0; i < argument_count; ++i) {
    Value& argument = operands_.At(first + i);
    const ValueType type = *TypeOfLetter(function.Signature[i]);
    if (argument.Type() == type) continue;
    if (!CanConvert(argument.Type(), type)) Fail(kArgumentTypeMismatch);
    argument = Convert(argument, type);
  }
  Value result = function.Compute(std::span<const Value>(&operands_.At(first), argument_count));
  operands_.Drop(argument_count);
  if (result.Type() != function.ResultType) result = Convert(result, function.ResultType);
  operands_.Push(result.SetVariable(nullptr));
}

void Translator::TakeResult() {
  if (operands_.Size() > 1) Fail(kTranslateConfused);
  result_ = operands_.Top();
  result_.SetVariable(nullptr);
}

// The result is `value`, which pushing would have made the only value on
// the stack.
void Translator::TakeResult(const Value& value) {
  if (operands_.Size() == kStackCapacity) Fail(kOperandStackOverflow);
  if (!operands_.Empty()) Fail(kTranslateConfused);
  result_ = value;
  result_.SetVariable(nullptr);
}

}  // namespace arbolet
