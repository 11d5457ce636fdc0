/*
 * Defines how script operators rank and what they compute. The two priority functions rank an
 * operator while it waits on the operator stack and when it has just been read. ApplyOperator
 * brings both operands to a common type and leaves the result in the left one, going through
 * Compute to Arithmetic, Logic or a comparison. ApplyAssignment instead converts the right value
 * to the type already stored, then shares Arithmetic. Operands that an operator does not accept
 * end in an Error with a translator text.
 */
#include "script/operators.h"

#include <string>

#include "script/translator_texts.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

// Higher numbers bind tighter. Not, at 7, lies between the comparisons and And, so a comparison
// after it belongs to its operand. And ranks above Or and Xor, which are equals.
int WaitingPriority(Operator op) {
  switch (op) {
    case Operator::Increment:
    case Operator::Decrement: return 11;
    case Operator::Multiply:
    case Operator::Divide:
    case Operator::UnaryPlus:
    case Operator::UnaryMinus: return 10;
    case Operator::Add:
    case Operator::Subtract: return 9;
    case Operator::Equal:
    case Operator::NotEqual:
    case Operator::Less:
    case Operator::Greater:
    case Operator::LessEqual:
    case Operator::GreaterEqual: return 8;
    case Operator::Not: return 7;
    case Operator::And: return 6;
    case Operator::Or:
    case Operator::Xor: return 5;
    case Operator::Assign:
    case Operator::AddAssign:
    case Operator::SubtractAssign:
    case Operator::MultiplyAssign:
    case Operator::DivideAssign: return 2;
    case Operator::LeftParenthesis:
    case Operator::RightParenthesis:
    case Operator::Comma: return 0;
  }
  return 0;
}

// Differs from the waiting rank in two cases. An assignment arrives at 12, above every waiting
// rank, but waits at 2, so in a chain the later assignment is not held back by the earlier one. A
// closing parenthesis arrives at 2, level with a waiting assignment and above the opening
// parenthesis at 0.
int ArrivingPriority(Operator op) {
  if (IsAssignment(op)) return 12;
  if (op == Operator::RightParenthesis) return 2;
  return WaitingPriority(op);
}

// Assignments count as binary; prefix operators, increments, parentheses and the comma do not.
bool IsBinary(Operator op) {
  switch (op) {
    case Operator::Add:
    case Operator::Subtract:
    case Operator::Multiply:
    case Operator::Divide:
    case Operator::Equal:
    case Operator::NotEqual:
    case Operator::Less:
    case Operator::Greater:
    case Operator::LessEqual:
    case Operator::GreaterEqual:
    case Operator::And:
    case Operator::Or:
    case Operator::Xor: return true;
    default: return IsAssignment(op);
  }
}

bool IsAssignment(Operator op) {
  return op == Operator::Assign || op == Operator::AddAssign ||
         op == Operator::SubtractAssign || op == Operator::MultiplyAssign ||
         op == Operator::DivideAssign;
}

bool IsPrefix(Operator op) {
  return op == Operator::UnaryPlus || op == Operator::UnaryMinus || op == Operator::Not;
}

namespace {

[[noreturn]] void Fail(std::string_view text) { throw Error(std::string(text)); }

[[noreturn]] void OperandMismatch() { Fail(kOperandTypeMismatch); }

// Two's-complement wrapping, done in unsigned arithmetic where it is defined.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  // For example, 2147483647 + 1 gives -2147483648; adding as signed numbers would be undefined
  // behaviour.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t WrapSubtract(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t WrapMultiply(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// Both failing cases must be caught before the division, where they are undefined in C++: a zero
// divisor, and -2147483648 / -1, whose quotient does not fit. Otherwise the quotient is cut toward
// zero, so -7 / 2 is -3.
std::int32_t TruncatingDivide(std::int32_t a, std::int32_t b) {
  if (b == 0) Fail(kDivisionByZero);
  if (a == INT32_MIN && b == -1) Fail(kIntegerOverflow);
  return a / b;
}

// Where a value stands in its type's order: numbers by value, false before
// true, texts by their upper-cased bytes. Negative, zero or positive.
int Compare(const Value& left, const Value& right) {
  // Only the left type is looked at, so the caller must have brought both values to the same type.
  switch (left.Type()) {
    case ValueType::Integer:
      return left.Integer() < right.Integer() ? -1 : left.Integer() > right.Integer() ? 1 : 0;
    case ValueType::Float:
      return left.Float() < right.Float() ? -1 : left.Float() > right.Float() ? 1 : 0;
    case ValueType::Bool: return int(left.Bool()) - int(right.Bool());
    case ValueType::String: return CompareNoCase(left.String(), right.String());
  }
  return 0;
}

bool Equal(const Value& left, const Value& right) {
  switch (left.Type()) {
    case ValueType::Integer: return left.Integer() == right.Integer();
    case ValueType::Float: return left.Float() == right.Float();
    case ValueType::Bool: return left.Bool() == right.Bool();
    case ValueType::String: return SameText(left.String(), right.String());
  }
  return false;
}

Value Concatenate(const Value& left, const Value& right) {
  Value sum = Value::OfString(left.String());
  sum.AppendString(right.String());
  return sum;
}

// Expects operands of one type and one of the four arithmetic operators; the default branches
// therefore mean division. Texts accept only Add, and booleans nothing, so both otherwise reach
// the mismatch error.
Value Arithmetic(Operator op, const Value& l, const Value& r) {
  const ValueType type = l.Type();
  if (type == ValueType::String && op == Operator::Add) return Concatenate(l, r);
  if (type == ValueType::Integer) {
    switch (op) {
      case Operator::Add: return Value::OfInteger(WrapAdd(l.Integer(), r.Integer()));
      case Operator::Subtract: return Value::OfInteger(WrapSubtract(l.Integer(), r.Integer()));
      case Operator::Multiply: return Value::OfInteger(WrapMultiply(l.Integer(), r.Integer()));
      default: return Value::OfInteger(TruncatingDivide(l.Integer(), r.Integer()));
    }
  }
  if (type == ValueType::Float) {
    switch (op) {
      case Operator::Add: return Value::OfFloat(l.Float() + r.Float());
      case Operator::Subtract: return Value::OfFloat(l.Float() - r.Float());
      case Operator::Multiply: return Value::OfFloat(l.Float() * r.Float());
      default: return Value::OfFloat(l.Float() / r.Float());
    }
  }
  OperandMismatch();
}

// Integers are combined bit by bit: 6 and 3 give 2 with And, 7 with Or and 5 with Xor. Booleans
// are combined as truth values. Both operands are already computed by now, so neither is skipped.
Value Logic(Operator op, const Value& l, const Value& r) {
  if (l.Type() == ValueType::Integer) {
    const std::int32_t a = l.Integer(), b = r.Integer();
    return Value::OfInteger(op == Operator::And ? (a & b) : op == Operator::Or ? (a | b) : (a ^ b));
  }
  if (l.Type() == ValueType::Bool) {
    const bool a = l.Bool(), b = r.Bool();
    return Value::OfBool(op == Operator::And ? (a && b) : op == Operator::Or ? (a || b) : (a != b));
  }
  OperandMismatch();
}

bool IsComparison(Operator op) {
  return op == Operator::Equal || op == Operator::NotEqual || op == Operator::Less ||
         op == Operator::Greater || op == Operator::LessEqual || op == Operator::GreaterEqual;
}

// A comparison of two values of the same type.
bool Compared(Operator op, const Value& l, const Value& r) {
  switch (op) {
    case Operator::Equal: return Equal(l, r);
    case Operator::NotEqual: return !Equal(l, r);
    case Operator::Less: return Compare(l, r) < 0;
    case Operator::Greater: return Compare(l, r) > 0;
    case Operator::LessEqual: return Compare(l, r) <= 0;
    // Stands for GreaterEqual: Compute lets only the six comparisons through.
    default: return Compare(l, r) >= 0;
  }
}

Value Compute(Operator op, const Value& l, const Value& r) {
  switch (op) {
    case Operator::Add:
    case Operator::Subtract:
    case Operator::Multiply:
    case Operator::Divide: return Arithmetic(op, l, r);
    case Operator::And:
    case Operator::Or:
    case Operator::Xor: return Logic(op, l, r);
    default:
      if (IsComparison(op)) return Value::OfBool(Compared(op, l, r));
      // Reached by operators that take no part in a two-operand computation, such as an assignment
      // or a parenthesis.
      Fail(kApplyOperatorConfused);
  }
}

}  // namespace

// The left operand is both input and result, which lets the common cases work in place. A left
// value that came from a variable must not stay linked to it once it holds a result.
void ApplyOperator(Operator op, Value& left, const Value& right) {
  // Joining texts is the commonest operation of all.
  if (op == Operator::Add && left.Type() == ValueType::String && right.Type() == ValueType::String) {
    left.AppendString(right.String());
    left.SetVariable(nullptr);
    return;
  }
  const ValueType type = CommonType(left.Type(), right.Type());
  // Most operands already have the common type; copying them is the cost
  // worth saving here.
  if (left.Type() == type && right.Type() == type) {
    // A comparison needs no new value: its result takes the left operand's
    // place where it stands.
    if (IsComparison(op)) {
      // The comparison is evaluated before SetBool overwrites the left value it reads.
      left.SetBool(Compared(op, left, right));
    } else {
      left = Compute(op, left, right);
    }
  } else {
    // Once converted, mixed operands take the same path through Compute as operands that matched
    // from the start.
    left = Compute(op, Convert(left, type), Convert(right, type));
  }
}

// Nothing is converted here: signs take only numbers and Not only a boolean, although And, Or and
// Xor also take integers. A type that does not fit breaks out of the switch into the mismatch
// error.
Value ApplyUnary(Operator op, const Value& operand) {
  const ValueType type = operand.Type();
  switch (op) {
    case Operator::UnaryPlus:
      if (type == ValueType::Integer || type == ValueType::Float) return operand.Plain();
      break;
    case Operator::UnaryMinus:
      // Negation wraps like subtraction, so -2147483648 stays as it is.
      if (type == ValueType::Integer) return Value::OfInteger(WrapSubtract(0, operand.Integer()));
      if (type == ValueType::Float) return Value::OfFloat(-operand.Float());
      break;
    case Operator::Not:
      if (type == ValueType::Bool) return Value::OfBool(!operand.Bool());
      break;
    default: Fail(kApplyOperatorConfused);
  }
  OperandMismatch();
}

// The stored value keeps its type whatever is assigned, because the right side is always the one
// converted. An integer 7 divided by an integer 2 through DivideAssign therefore becomes 3.
void ApplyAssignment(Operator op, Value& stored, const Value& right) {
  if (!IsAssignment(op)) Fail(kApplyAssignmentConfused);
  const ValueType type = stored.Type();
  if (op == Operator::Assign) {
    if (right.Type() == type) {
      stored = right;
      // The copy may bring along the link to the variable that the right value was read from,
      // which the stored value must not carry.
      stored.SetVariable(nullptr);
    } else {
      stored = Convert(right, type);
    }
    return;
  }
  const Value r = Convert(right, type);
  const bool numeric = type == ValueType::Integer || type == ValueType::Float;
  if (op == Operator::AddAssign && type == ValueType::String) {
    stored.AppendString(r.String());
    return;
  }
  // Texts have left above with AddAssign, so this turns away their other compound assignments and
  // every one on a boolean.
  if (!numeric) OperandMismatch();
  // Assign has already returned and IsAssignment let only five operators in, so the last branch
  // can only be DivideAssign.
  const Operator arithmetic = op == Operator::AddAssign        ? Operator::Add
                              : op == Operator::SubtractAssign ? Operator::Subtract
                              : op == Operator::MultiplyAssign ? Operator::Multiply
                                                               : Operator::Divide;
  // When the arithmetic raises, as on an integer division by zero, the assignment does not happen
  // and the old value stays.
  stored = Arithmetic(arithmetic, stored, r);
}

}  // namespace arbolet
