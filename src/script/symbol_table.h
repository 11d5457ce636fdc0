#pragma once
// The symbol table of a translator: the script's variables and the functions
// its expressions may call, ordered by name. Names are kept in upper case
// (CP866 case table), so every lookup ignores letter case.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "script/value.h"

namespace arbolet {

// Computes a function from its arguments, which arrive in order and already
// converted to the types of the function's signature. Returns one value of
// the function's result type; may raise Error, which ends the evaluation.
using Routine = std::function<Value(std::span<const Value> arguments)>;

enum class SymbolKind : std::uint8_t { Variable, Function };

struct Symbol {
  std::string Name;  // upper case
  SymbolKind Kind = SymbolKind::Variable;
  // A variable's type and current value (always plain).
  Value Stored;
  // A function's result type, signature (at most 10 of the letters I, F, B,
  // S, upper case) and routine.
  ValueType ResultType = ValueType::Integer;
  std::string Signature;
  Routine Compute;
};

class SymbolTable {
 public:
  static constexpr std::size_t kMaxParameters = 10;

  // Adds a variable of `type` holding the type's zero value. Raises Error
  // "CreateVar: "<name>" уже существует" when a variable or function has
  // that name.
  void CreateVar(ValueType type, std::string_view name);
  // Removes a variable. Raises Error "DropVar: "<name>" не существует" when
  // there is no variable of that name (a function does not count).
  void DropVar(std::string_view name);

  // Stores a value in an existing variable of the same type; no conversion is
  // made. Raises Error "SetVar: пеpеменная "<name>" не существует" when there
  // is no such variable, and "... не того типа" when its type differs. A text
  // longer than 255 bytes is cut.
  void SetVar(std::string_view name, std::int32_t number);
  void SetVar(std::string_view name, double number);
  void SetVar(std::string_view name, bool truth);
  void SetVar(std::string_view name, std::string_view text);
  void SetVar(std::string_view name, const char* text) { SetVar(name, std::string_view(text)); }
  void SetVar(std::string_view name, const std::string& text) {
    SetVar(name, std::string_view(text));
  }

  // Adds a function, replacing any variable or function of that name (the
  // old entry is removed even when the signature is then refused). The
  // signature is upper-cased; more than 10 letters raise Error
  // "CreateFunction: слишком много фоpмальных паpаметpов", a letter other
  // than I, F, B, S raises "CreateFunction: неизвестный тип фоpмального
  // паpаметpа".
  void CreateFunction(std::string_view name, ValueType result, std::string_view signature,
                      Routine routine);

  // The entry of that name in any letter case, or null. Entries stay where
  // they are until they are removed, so a pointer to one stays good while the
  // entry exists. Does not allocate for names of up to 255 bytes.
  Symbol* Find(std::string_view name);
  const Symbol* Find(std::string_view name) const;

 private:
  void Store(std::string_view name, const Value& value);

  std::map<std::string, Symbol, std::less<>> entries_;
};

}  // namespace arbolet
