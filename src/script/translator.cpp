#include "script/translator.h"

#include <string>

#include "script/translator_texts.h"
#include "shell/log.h"
#include "text/error.h"

namespace arbolet {

namespace {

[[noreturn]] void Fail(std::string_view text) { throw Error(std::string(text)); }

bool IsOperator(const Token& token, Operator code) {
  return token.Kind == TokenKind::Operator && token.Code == code;
}

}  // namespace

Translator::Translator()
    : reader_(symbols_),
      operands_(kOperandStackOverflow, kOperandStackUnderflow),
      operators_(kOperatorStackOverflow, kOperatorStackUnderflow) {}

void Translator::Translate(std::string_view text) {
  operands_.Clear();
  operators_.Clear();
  // Whatever happens, the next evaluation starts with empty stacks.
  struct ClearStacks {
    Translator& self;
    ~ClearStacks() {
      self.operands_.Clear();
      self.operators_.Clear();
    }
  } clear_stacks{*this};

  reader_.Start(text.substr(0, kMaxTextLength));
  ReadExpression();
  if (reader_.Current().Kind != TokenKind::End) Fail(kEndOfExpressionExpected);
  while (!operators_.Empty()) ApplyTop();
  if (operands_.Size() > 1) Fail(kTranslateConfused);
  result_ = operands_.Top();
  result_.SetVariable(nullptr);
}

const Value& Translator::Evaluate(std::string_view text) {
  try {
    Translate(text);
  } catch (...) {
    LogLine(text, 2);
    LogLine(std::string(Position() - 1, '.') + "^", 2);
    throw;
  }
  return result_;
}

// expression = operand-group [binary-operator expression]
void Translator::ReadExpression() {
  for (;;) {
    ReadOperandGroup();
    const Token& token = reader_.Current();
    if (token.Kind != TokenKind::Operator || !IsBinary(token.Code)) return;
    Arrive(token.Code);
    reader_.Advance();
  }
}

// operand-group = ["+" | "-" | NOT] primary. The prefix waits on the stack
// without applying anything, since its operand is still to be read.
void Translator::ReadOperandGroup() {
  const Token& token = reader_.Current();
  if (token.Kind == TokenKind::Operator) {
    if (token.Code == Operator::Add) {
      operators_.Push(Operator::UnaryPlus);
      reader_.Advance();
    } else if (token.Code == Operator::Subtract) {
      operators_.Push(Operator::UnaryMinus);
      reader_.Advance();
    } else if (token.Code == Operator::Not) {
      operators_.Push(Operator::Not);
      reader_.Advance();
    }
  }
  ReadPrimary();
}

void Translator::ReadPrimary() {
  const Token& token = reader_.Current();
  switch (token.Kind) {
    case TokenKind::Literal:
      operands_.Push(token.Literal);
      reader_.Advance();
      return;
    case TokenKind::Variable: ReadVariable(); return;
    case TokenKind::FunctionCall: ReadCall(); return;
    case TokenKind::Operator:
      if (token.Code == Operator::Increment || token.Code == Operator::Decrement) {
        ReadPrefixIncrement();
      } else if (token.Code == Operator::LeftParenthesis) {
        ReadParenthesized();
      } else {
        Fail(kOperatorMisplaced);
      }
      return;
    case TokenKind::End: break;
  }
  Fail(kUnknownToken);
}

// A variable pushes its value together with the variable, so that an
// assignment can find it; a postfix "++" or "--" leaves the value from
// before the change, plain.
void Translator::ReadVariable() {
  Symbol& variable = *reader_.Current().Entry;
  Value& pushed = operands_.PushSlot();
  pushed = variable.Stored;
  pushed.SetVariable(&variable);
  reader_.Advance();
  const Token& next = reader_.Current();
  if (IsOperator(next, Operator::Increment) || IsOperator(next, Operator::Decrement)) {
    Step(variable, next.Code);
    operands_.Top().SetVariable(nullptr);
    reader_.Advance();
  }
}

// "++" or "--" before a variable changes it at once and pushes the new value,
// plain, so that an increment can never stand left of an assignment.
void Translator::ReadPrefixIncrement() {
  const Operator op = reader_.Current().Code;
  reader_.Advance();
  if (reader_.Current().Kind != TokenKind::Variable) Fail(kVariableNameExpected);
  Symbol& variable = *reader_.Current().Entry;
  Step(variable, op);
  operands_.Push(variable.Stored.Plain());
  reader_.Advance();
}

void Translator::Step(Symbol& variable, Operator op) {
  if (variable.Stored.Type() != ValueType::Integer) Fail(kIncrementNeedsOrdinalVariable);
  const std::int32_t delta = op == Operator::Increment ? 1 : -1;
  ApplyAssignment(Operator::AddAssign, variable.Stored, Value::OfInteger(delta));
}

void Translator::ReadParenthesized() {
  operators_.Push(Operator::LeftParenthesis);
  reader_.Advance();
  ReadExpression();
  if (!IsOperator(reader_.Current(), Operator::RightParenthesis)) Fail(kRightParenthesisExpected);
  ApplyUntilParenthesis();
  operators_.Pop();
  reader_.Advance();
}

// The reader has consumed the name and its "(". Each argument is evaluated as
// if it stood in parentheses; commas between arguments may be left out.
void Translator::ReadCall() {
  const Symbol& function = *reader_.Current().Entry;
  operators_.Push(Operator::LeftParenthesis);
  reader_.Advance();
  std::size_t count = 0;
  while (!IsOperator(reader_.Current(), Operator::RightParenthesis)) {
    ReadExpression();
    ApplyUntilParenthesis();
    ++count;
    if (IsOperator(reader_.Current(), Operator::Comma)) reader_.Advance();
  }
  operators_.Pop();
  CallFunction(function, count);
  reader_.Advance();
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

// Applies the waiting operators that bind at least as tightly as the
// arriving one, then lets it wait.
void Translator::Arrive(Operator op) {
  while (!operators_.Empty() && ArrivingPriority(op) <= WaitingPriority(operators_.Top()))
    ApplyTop();
  operators_.Push(op);
}

// What ")" does: applies everything above the nearest "(", which stays.
void Translator::ApplyUntilParenthesis() {
  while (operators_.Top() != Operator::LeftParenthesis) ApplyTop();
}

void Translator::ApplyTop() {
  const Operator op = operators_.Pop();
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

// The old value of the variable takes the place of both operands.
void Translator::ApplyAssignmentOnStack(Operator op) {
  const Value& right = operands_.FromTop(0);
  Value& left = operands_.FromTop(1);
  Symbol* variable = left.Variable();
  if (!variable) Fail(kNotAnLvalue);
  // The value is the variable's as the assignment finds it: an increment or
  // an assignment on the right may have changed it since it was read.
  left = variable->Stored;
  left.SetVariable(nullptr);
  ApplyAssignment(op, variable->Stored, right);
  operands_.Drop(1);
}

}  // namespace arbolet
