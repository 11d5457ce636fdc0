#include "script/expression_reader.h"

#include <string>

#include "script/translator_texts.h"
#include "text/error.h"

namespace arbolet {

namespace {

[[noreturn]] void Fail(std::string_view text) { throw Error(std::string(text)); }

bool IsOperator(const Token& token, Operator code) {
  return token.Kind == TokenKind::Operator && token.Code == code;
}

}  // namespace

ExpressionReader::ExpressionReader(SymbolTable& symbols)
    : tokens_(symbols), operators_(kOperatorStackOverflow, kOperatorStackUnderflow) {}

void ExpressionReader::Read(std::string_view text, ExpressionSteps& steps, NameLookups* lookups) {
  operators_.Clear();
  steps_ = &steps;
  // Whatever happens, the next text starts with an empty stack.
  struct ClearStack {
    ExpressionReader& self;
    ~ClearStack() {
      self.operators_.Clear();
      self.steps_ = nullptr;
    }
  } clear_stack{*this};

  tokens_.Start(text, lookups);
  ReadExpression();
  if (tokens_.Current().Kind != TokenKind::End) Fail(kEndOfExpressionExpected);
  while (!operators_.Empty()) ApplyTop();
  steps.Finish(Position());
}

// expression = operand-group [binary-operator expression]
void ExpressionReader::ReadExpression() {
  for (;;) {
    ReadOperandGroup();
    const Token& token = tokens_.Current();
    if (token.Kind != TokenKind::Operator || !IsBinary(token.Code)) return;
    Arrive(token.Code);
    tokens_.Advance();
  }
}

// operand-group = ["+" | "-" | NOT] primary. The prefix waits on the stack
// without applying anything, since its operand is still to be read.
void ExpressionReader::ReadOperandGroup() {
  const Token& token = tokens_.Current();
  if (token.Kind == TokenKind::Operator) {
    if (token.Code == Operator::Add) {
      operators_.Push(Operator::UnaryPlus);
      tokens_.Advance();
    } else if (token.Code == Operator::Subtract) {
      operators_.Push(Operator::UnaryMinus);
      tokens_.Advance();
    } else if (token.Code == Operator::Not) {
      operators_.Push(Operator::Not);
      tokens_.Advance();
    }
  }
  ReadPrimary();
}

void ExpressionReader::ReadPrimary() {
  const Token& token = tokens_.Current();
  switch (token.Kind) {
    case TokenKind::Literal:
      steps_->PushLiteral(token.Literal, Position());
      tokens_.Advance();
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
void ExpressionReader::ReadVariable() {
  Symbol& variable = *tokens_.Current().Entry;
  steps_->PushVariable(variable, Position());
  tokens_.Advance();
  const Token& next = tokens_.Current();
  if (IsOperator(next, Operator::Increment) || IsOperator(next, Operator::Decrement)) {
    steps_->StepAfter(variable, next.Code, Position());
    tokens_.Advance();
  }
}

// "++" or "--" before a variable changes it at once and pushes the new value,
// plain, so that an increment can never stand left of an assignment.
void ExpressionReader::ReadPrefixIncrement() {
  const Operator op = tokens_.Current().Code;
  tokens_.Advance();
  if (tokens_.Current().Kind != TokenKind::Variable) Fail(kVariableNameExpected);
  steps_->StepBefore(*tokens_.Current().Entry, op, Position());
  tokens_.Advance();
}

void ExpressionReader::ReadParenthesized() {
  operators_.Push(Operator::LeftParenthesis);
  tokens_.Advance();
  ReadExpression();
  if (!IsOperator(tokens_.Current(), Operator::RightParenthesis)) Fail(kRightParenthesisExpected);
  ApplyUntilParenthesis();
  operators_.Pop();
  tokens_.Advance();
}

// The token reader has consumed the name and its "(". Each argument is read
// as if it stood in parentheses; commas between arguments may be left out.
void ExpressionReader::ReadCall() {
  Symbol& function = *tokens_.Current().Entry;
  operators_.Push(Operator::LeftParenthesis);
  tokens_.Advance();
  std::size_t count = 0;
  while (!IsOperator(tokens_.Current(), Operator::RightParenthesis)) {
    ReadExpression();
    ApplyUntilParenthesis();
    ++count;
    if (IsOperator(tokens_.Current(), Operator::Comma)) tokens_.Advance();
  }
  operators_.Pop();
  steps_->Call(function, count, Position());
  tokens_.Advance();
}

// Applies the waiting operators that bind at least as tightly as the
// arriving one, then lets it wait.
void ExpressionReader::Arrive(Operator op) {
  while (!operators_.Empty() && ArrivingPriority(op) <= WaitingPriority(operators_.Top()))
    ApplyTop();
  operators_.Push(op);
}

// What ")" does: applies everything above the nearest "(", which stays.
void ExpressionReader::ApplyUntilParenthesis() {
  while (operators_.Top() != Operator::LeftParenthesis) ApplyTop();
}

void ExpressionReader::ApplyTop() {
  const Operator op = operators_.Pop();
  steps_->Apply(op, Position());
}

}  // namespace arbolet
