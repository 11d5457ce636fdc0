/*
 * Gives script values their type rules: CommonType picks the type for two operands, Convert brings
 * a value to a type, and ValueText prints a result. A pair that CommonType accepts can still fail
 * in Convert. The functions keep no state between calls and report failure by throwing Error.
 */
#include "script/value.h"

#include <cmath>
#include <cstdio>

#include "script/translator_texts.h"
#include "text/error.h"

namespace arbolet {

Value Value::Zero(ValueType type) {
  switch (type) {
    case ValueType::Integer: return OfInteger(0);
    case ValueType::Float: return OfFloat(0.0);
    case ValueType::Bool: return OfBool(false);
    case ValueType::String: return OfString({});
  }
  return Value();
}

std::string_view TypeName(ValueType type) {
  switch (type) {
    case ValueType::Integer: return "Integer";
    case ValueType::Float: return "Float";
    case ValueType::Bool: return "Bool";
    case ValueType::String: return "String";
  }
  return {};
}

bool CanConvert(ValueType from, ValueType to) {
  const auto numeric = [](ValueType type) {
    return type == ValueType::Integer || type == ValueType::Float;
  };
  return from == to || (numeric(from) && numeric(to));
}

namespace {

std::int32_t RoundToInteger(double number) {
  // Rounding comes before the range test: 2147483647.4 becomes 2147483647 and passes, while
  // 2147483647.5 becomes 2147483648 and is refused.
  const double rounded = std::round(number);
  // Written so that a value that is not a number fails the test as well.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
    throw Error(std::string(kInvalidFloatOperation));
  // Casting a number outside the range would be undefined behaviour, hence the test above.
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

Value Convert(const Value& value, ValueType to) {
  // Even an unchanged type loses its variable here, so a converted value cannot stand left of an
  // assignment.
  if (value.Type() == to) return value.Plain();
  if (value.Type() == ValueType::Integer && to == ValueType::Float)
    return Value::OfFloat(value.Integer());
  if (value.Type() == ValueType::Float && to == ValueType::Integer)
    return Value::OfInteger(RoundToInteger(value.Float()));
  throw Error(std::string(kUnconvertibleTypes));
}

ValueType CommonType(ValueType left, ValueType right) {
  using enum ValueType;
  if ((left == Integer || left == Float) && (right == Integer || right == Float))
    return left == Float || right == Float ? Float : Integer;
  if (left == Bool && right == Bool) return Bool;
  // Accepted in this order only; a String on the left of a Bool falls through to the throw.
  if (left == Bool && right == String) return String;
  if (left == String && right == String) return String;
  throw Error(std::string(kIncompatibleTypes));
}

ShortText ValueText(const Value& value) {
  char buffer[64];
  switch (value.Type()) {
    case ValueType::Integer:
      std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value.Integer()));
      return ShortText(buffer);
    case ValueType::Float:
      std::snprintf(buffer, sizeof buffer, "%g", value.Float());
      return ShortText(buffer);
    case ValueType::Bool:
      return ShortText(value.Bool() ? "True" : "False");
    case ValueType::String:
      return ShortText(value.String());
  }
  return ShortText();
}

}  // namespace arbolet
