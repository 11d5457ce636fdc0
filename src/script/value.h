#pragma once
// The values that script expressions compute: a type tag and a value of one
// of the four types of the script language, plus the variable the value was
// read from, if any. Only a value that still names its variable can stand
// left of an assignment; every computed value is plain. Values hold their
// strings in place, so copying one never allocates.

#include <cstdint>
#include <optional>
#include <string_view>

#include "script/short_text.h"

namespace arbolet {

struct Symbol;

enum class ValueType : std::uint8_t { Integer, Float, Bool, String };

class Value {
 public:
  // The zero value of `Integer`.
  Value() = default;

  // The type's zero value: 0, 0.0, false or the empty text.
  static Value Zero(ValueType type);
  // Inline: built-in functions make one of these for every call.
  static Value OfInteger(std::int32_t number) {
    Value value;
    value.type_ = ValueType::Integer;
    value.integer_ = number;
    return value;
  }
  static Value OfFloat(double number) {
    Value value;
    value.type_ = ValueType::Float;
    value.float_ = number;
    return value;
  }
  static Value OfBool(bool truth) {
    Value value;
    value.type_ = ValueType::Bool;
    value.bool_ = truth;
    return value;
  }
  // A longer text is cut to 255 bytes.
  static Value OfString(std::string_view text) {
    Value value;
    value.type_ = ValueType::String;
    value.text_.Assign(text);
    return value;
  }

  ValueType Type() const { return type_; }
  // Each accessor reads the field of its own type; asking a value of another
  // type gives that field's zero.
  std::int32_t Integer() const { return integer_; }
  double Float() const { return float_; }
  bool Bool() const { return bool_; }
  std::string_view String() const { return text_.View(); }

  // Make this in place the plain value that OfBool, OfInteger, OfFloat or
  // OfString would make.
  void SetBool(bool truth) {
    SetPlain(ValueType::Bool);
    bool_ = truth;
  }
  void SetInteger(std::int32_t number) {
    SetPlain(ValueType::Integer);
    integer_ = number;
  }
  void SetFloat(double number) {
    SetPlain(ValueType::Float);
    float_ = number;
  }
  void SetString(std::string_view text) {
    SetPlain(ValueType::String);
    text_.Assign(text);
  }

  // Appends to a String value as much as still fits in 255 bytes.
  void AppendString(std::string_view text) { text_.Append(text); }

  // The variable this value was read from, or null for a computed value.
  Symbol* Variable() const { return variable_; }
  Value& SetVariable(Symbol* variable) {
    variable_ = variable;
    return *this;
  }
  // The same value without its variable.
  Value Plain() const {
    Value copy = *this;
    copy.variable_ = nullptr;
    return copy;
  }

 private:
  void SetPlain(ValueType type) {
    type_ = type;
    bool_ = false;
    integer_ = 0;
    float_ = 0.0;
    variable_ = nullptr;
    text_.Clear();
  }

  // The fixed fields first and the text last, so that a copy of a short
  // text moves one small block.
  ValueType type_ = ValueType::Integer;
  bool bool_ = false;
  std::int32_t integer_ = 0;
  double float_ = 0.0;
  Symbol* variable_ = nullptr;
  ShortText text_;
};

// "Integer", "Float", "Bool" or "String": the names declarations use.
std::string_view TypeName(ValueType type);
// The type of a signature letter I, F, B or S (upper case only). Inline:
// every argument of every call is converted to its letter's type.
inline std::optional<ValueType> TypeOfLetter(char letter) {
  switch (letter) {
    case 'I': return ValueType::Integer;
    case 'F': return ValueType::Float;
    case 'B': return ValueType::Bool;
    case 'S': return ValueType::String;
    default: return std::nullopt;
  }
}

// Whether Convert can bring a value of type `from` to type `to`: equal types,
// and Integer and Float in either direction.
bool CanConvert(ValueType from, ValueType to);
// The value as type `to`, plain. Integer to Float is exact; Float to Integer
// rounds to the nearest whole number, halves away from zero. Raises Error with
// "Непpиводимые типы в выpажении" for any other pair of types, and with
// "Invalid floating point operation" for a Float that has no 32-bit whole
// number nearby (infinite, not a number, or out of range).
Value Convert(const Value& value, ValueType to);

// The type both operands of a binary operator are brought to. Raises Error
// with "Несовместимые типы в выpажении" for a pair that has none. A Bool on the
// left of a String gives String, whose conversion then fails.
ValueType CommonType(ValueType left, ValueType right);

// The value as an output line shows it: an Integer in decimal, a Float as
// "%g" prints it, a Bool as "True" or "False", a String as it is.
ShortText ValueText(const Value& value);

}  // namespace arbolet
