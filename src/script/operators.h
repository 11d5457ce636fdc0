#pragma once
// The operators of script expressions: their codes, their two priorities
// (one while an operator waits on the operator stack, one when it arrives),
// and what each does to its operands. All failures raise Error with the text
// the sysop reads in the log.

#include <cstdint>

#include "script/value.h"

namespace arbolet {

enum class Operator : std::uint8_t {
  Increment,       // ++
  Decrement,       // --
  Add,             // +
  Subtract,        // -
  Multiply,        // *
  Divide,          // /
  Equal,           // =
  NotEqual,        // <>
  Less,            // <
  Greater,         // >
  LessEqual,       // <=
  GreaterEqual,    // >=
  And,             // AND
  Or,              // OR
  Xor,             // XOR
  Not,             // NOT
  UnaryPlus,       // + before an operand
  UnaryMinus,      // - before an operand
  Assign,          // :=
  AddAssign,       // +=
  SubtractAssign,  // -=
  MultiplyAssign,  // *=
  DivideAssign,    // /=
  LeftParenthesis,
  RightParenthesis,
  Comma,
};

// The priority an operator has while it waits on the stack, and the one it
// has when it arrives. An arriving operator first applies every waiting one
// whose waiting priority is not below its own arriving priority, so equal
// priorities group from the left, and assignments (waiting 2, arriving 12)
// group from the right and bind loosest.
int WaitingPriority(Operator op);
int ArrivingPriority(Operator op);

bool IsBinary(Operator op);
bool IsAssignment(Operator op);
bool IsPrefix(Operator op);  // UnaryPlus, UnaryMinus, Not

// Brings both operands to their common type, computes a binary operator
// other than an assignment and leaves the result, plain, in `left` (joining
// two texts appends to the left one where it stands). Integer arithmetic
// wraps in 32 bits; an Integer division by zero raises "Division by zero" and
// the one quotient that does not fit, -2147483648 / -1, raises "Integer
// overflow".
void ApplyOperator(Operator op, Value& left, const Value& right);

// Unary plus and minus on Integer and Float, NOT on Bool.
Value ApplyUnary(Operator op, const Value& operand);

// Converts `right` to the type of `stored` (a variable's value), combines
// the two as `op` says and stores the outcome, plain, in `stored`. The
// translator keeps what `stored` held before as the assignment's value.
void ApplyAssignment(Operator op, Value& stored, const Value& right);

}  // namespace arbolet
